/*
 * Lays out a contact sheet of widgets in one window, four rows: palette colours, custom colours, a
 * blurred and dimmed photo, and a folder of pictures. Each row places one widget per size at a
 * fixed slot. The sample kind is registered first. Every widget builds its own view item under the
 * window's content item, and vectors keep the models and frames alive for the whole run. With a
 * screenshot, a timer polls until every photo background has loaded, then saves the window and
 * exits; a 20-second timer exits with 1 if they never load.
 */
#include "SampleWidgets.h"

#include "tests/Support/ControlledPhotoSource.h"
#include "tests/Support/SampleWidget.h"

#include "Brannox/Foundation/WidgetRegistry.h"
#include "Brannox/Media/LocalURLSource.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

using namespace Brannox;

namespace WidgetHost {

namespace {

// Layout unit in pixels: a small widget is one cell square, and gap separates widgets and rows
// alike.
constexpr qreal cell = 155;
constexpr qreal gap = 20;
constexpr qreal margin = 30;

// The span of several cells, including the gaps between them: side(2) = 2*155 + 20 = 330, and
// side(4) = 4*155 + 3*20 = 680.
qreal side(qint64 cells)
{
    return cells * cell + (cells - 1) * gap;
}

// Where each size sits in one row of the sheet: small above medium, then large, the wide
// size, and the tall one; a row is as tall as the tall size.
QPointF slot(WidgetSizeType size)
{
    switch (size) {
    case WidgetSizeType::small:
        return {0, 0};
    case WidgetSizeType::medium:
        return {0, cell + gap};
    case WidgetSizeType::large:
        return {side(2) + gap, 0};
    case WidgetSizeType::xLandscapeLarge:
        return {2 * (side(2) + gap), 0};
    case WidgetSizeType::xLarge:
        // Worked offsets: medium sits at y = 175 under small, large at x = 350, the wide size at x
        // = 700 and the tall one at x = 700 + 680 + 20 = 1400.
        return {2 * (side(2) + gap) + side(4) + gap, 0};
    }
    // Reached only for a value outside the enum, which then sits at the row's origin.
    return {};
}

// A landscape with sharp edges, so that the blur and the dimming show.
QImage landscape()
{
    QImage picture(QSize(960, 640), QImage::Format_RGB32);
    QPainter painter(&picture);
    // The gradient spans the top 420 pixels, and below that its end colour pads the fill. The hill
    // and posts are drawn over it.
    QLinearGradient sky(0, 0, 0, 420);
    sky.setColorAt(0, QColor(0x2B, 0x6C, 0xB0));
    sky.setColorAt(1, QColor(0xF6, 0xB2, 0x6B));
    painter.fillRect(picture.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xFF, 0xE0, 0x82));
    painter.drawEllipse(QPointF(640, 250), 90, 90);
    painter.setBrush(QColor(0x2F, 0x5D, 0x3A));
    painter.drawPolygon(
        QPolygonF{{0, 640}, {0, 420}, {260, 300}, {520, 460}, {960, 360}, {960, 640}});
    painter.setBrush(QColor(0xF5, 0xF5, 0xF5));
    // Twelve posts 76 px apart; the last one starts at x = 40 + 11*76 = 876.
    for (int i = 0; i < 12; ++i)
        painter.drawRect(QRectF(40 + i * 76, 560, 30, 60));
    return picture;
}

// A frame is ready when its modifier shows no photo background, or when its image item named
// photoBackground has a source and has finished loading. Both the modifier property and that child
// are read without null checks.
bool backgroundReady(const std::unique_ptr<QQuickItem>& frame)
{
    const auto* modifier = frame->property("modifier").value<QObject*>();
    if (!modifier->property("showsPhotoBackground").toBool())
        return true;
    const QQuickItem* image = frame->findChild<QQuickItem*>(QStringLiteral("photoBackground"));
    return !image->property("source").toUrl().isEmpty() &&
           image->property("status").toInt() == 1; // Image.Ready
}

} // namespace

int runSampleWidgets(const QString& screenshot)
{
    Tirvelle::Test::SampleWidget::registerKind();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));

    // One photo source, shared by every widget in the Photo row.
    const auto photo = std::make_shared<Tirvelle::Test::ControlledPhotoSource>(
        MediaSourceKind::image, landscape());
    // Five colours per coloured row, indexed by each widget's place in the row.
    constexpr std::array<PaletteColor, 5> palette{PaletteColor::appYellow, PaletteColor::appRed,
                                                  PaletteColor::appPink, PaletteColor::appCyan,
                                                  PaletteColor::appGreen};
    const std::array<QColor, 5> custom{QColor(0xFF, 0x6B, 0x00), QColor(0x7C, 0x4D, 0xFF),
                                       QColor(0x00, 0xB8, 0x94), QColor(0xE8, 0x43, 0x93),
                                       QColor(0x34, 0x98, 0xDB)};
    const std::array<QString, 4> rows{QStringLiteral("Palette"), QStringLiteral("Custom"),
                                      QStringLiteral("Photo"), QStringLiteral("Folder")};
    // The last row: stopwatches showing pictures of a folder, as a user's chosen folder would.
    QTemporaryDir folder;
    // The folder holds the landscape and a horizontally mirrored copy. If either save fails, or
    // the temporary directory is invalid, the run returns 1 before any window exists.
    if (!folder.isValid() || !landscape().save(folder.filePath(QStringLiteral("a.png"))) ||
        !landscape().mirrored(true, false).save(folder.filePath(QStringLiteral("b.png"))))
        return 1;
    const auto folderSource =
        std::make_shared<LocalURLSource>(FilesSource::fromPath(folder.path()));

    QQuickWindow window;
    window.setTitle(QStringLiteral("widget-host: sample widgets"));
    window.setColor(QColor(QStringLiteral("#3B4252")));
    // Every row is as tall as the tallest size (680). That makes the window 60 + 3*350 + 680 =
    // 1790 wide and 60 + 4*680 + 3*20 = 2840 tall.
    const qreal rowHeight = side(4);
    window.resize(int(2 * margin + 3 * (side(2) + gap) + side(4)),
                  int(2 * margin + rows.size() * rowHeight + (rows.size() - 1) * gap));

    std::vector<std::unique_ptr<BaseWidget>> widgets;
    std::vector<std::unique_ptr<QQuickItem>> frames;
    for (size_t row = 0; row < rows.size(); ++row) {
        // index counts only the widgets placed in this row. In the folder row, a skipped size does
        // not advance it.
        size_t index = 0;
        for (const WidgetSizeType size : allCases<WidgetSizeType>()) {
            std::unique_ptr<BaseWidget> widget;
            if (row == 3) {
                // The folder row uses stopwatches. A size the stopwatch does not offer is skipped,
                // as is a null model.
                widget = WidgetRegistry::makePreview(u"stopwatch", false);
                if (!widget || !widget->supportedSizeTypes().contains(size))
                    continue;
            } else {
                auto sample = std::make_unique<Tirvelle::Test::SampleWidget>(false);
                sample->setLabel(rows[row]);
                widget = std::move(sample);
            }
            widget->setPreview(false);
            // The window parameter here shadows the sheet's QQuickWindow; it is the model's window
            // settings.
            widget->editWindow([&](WidgetWindow& window) {
                window.setSizeType(size);
                if (row == 3)
                    window.setPhotoSource(folderSource);
                else if (row == 0)
                    window.setColor(WidgetColor::palette(palette[index]));
                else if (row == 1)
                    window.setColor(WidgetColor::raw(custom[index]));
                else {
                    window.setPhotoSource(photo);
                    window.setPhotoBlur(true);
                    window.setPhotoOverlay(true);
                }
            });
            // A missing view returns 1 before the window is shown.
            std::unique_ptr<QQuickItem> frame = widget->makeWidgetView(engine);
            if (!frame)
                return 1;
            frame->setParentItem(window.contentItem());
            frame->setSize(QSizeF(frame->implicitWidth(), frame->implicitHeight()));
            // Worked example: the medium widget in row 1 lands at (30, 30 + 700 + 175) = (30,
            // 905).
            frame->setPosition(QPointF(margin, margin + row * (rowHeight + gap)) + slot(size));
            frames.push_back(std::move(frame));
            widgets.push_back(std::move(widget));
            ++index;
        }
    }
    window.show();

    if (!screenshot.isEmpty()) {
        // The backgrounds are rendered off the GUI thread: wait for every one of them.
        auto* poll = new QTimer(&window);
        QObject::connect(poll, &QTimer::timeout, &window, [&window, &frames, screenshot] {
            if (!std::all_of(frames.begin(), frames.end(), backgroundReady))
                return;
            QCoreApplication::exit(window.grabWindow().save(screenshot) ? 0 : 1);
        });
        // The check runs every 100 ms until all frames report ready.
        poll->start(100);
        // A timeout in case a background never loads; exit 1 ends the run with a failure.
        QTimer::singleShot(20000, &window, [] {
            qWarning("The photo backgrounds did not appear");
            QCoreApplication::exit(1);
        });
    }
    const int status = QGuiApplication::exec();
    // The frames are destroyed here, while the window and the models they display still exist.
    frames.clear();
    return status;
}

} // namespace WidgetHost
