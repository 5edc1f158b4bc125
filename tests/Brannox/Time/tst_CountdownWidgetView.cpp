/*
 * Tests the QML view of CountdownWidget, hosted in HostedWidgetView with one shared QQmlEngine and
 * a ManualClock. It checks that long labels are cut, that gauge sizes and the label font follow
 * the widget size, that gallery samples show their picture under a veil, and that text contrast
 * holds against that picture. Items are looked up by name through the view. Colours are read from
 * a grab of the window: WCAG luminance gives the contrast ratio, and a per-channel median gives
 * the colour behind each text.
 */
#include "Brannox/Controls/AppearancePalette.h"
#include "Brannox/Foundation/WidgetLabel.h"
#include "Brannox/Resources/ImageResource.h"
#include "Brannox/Time/CountdownWidget.h"
#include "tests/Support/HostedWidgetView.h"
#include "tests/Support/ItemTree.h"
#include "tests/Support/ManualClock.h"
#include "tests/Support/TestMain.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <vector>

using Brannox::CountdownWidget;
using Brannox::WidgetSizeType;
using Tirvelle::Test::HostedWidgetView;
using namespace std::chrono_literals;

namespace {

// WCAG's relative luminance and contrast ratio.
double luminance(const QColor& color)
{
    // The sRGB channel is linearised the way WCAG defines it: a straight division at or below
    // 0.04045, and the 2.4-power curve above that.
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
           0.0722 * linear(color.blueF());
}

// std::minmax gives the smaller luminance first, so light holds the lower value and dark the
// higher. The ratio is therefore at least 1. White on black gives 1.05 / 0.05 = 21.
double contrast(const QColor& a, const QColor& b)
{
    const auto [light, dark] = std::minmax(luminance(a), luminance(b));
    return (dark + 0.05) / (light + 0.05);
}

// The colour most of the area shows: the median of each channel. Thin text covers little of
// its own line, so this is the colour behind it.
QColor backgroundOf(const QImage& image, const QRect& area)
{
    std::vector<int> red, green, blue;
    // QRect's right and bottom are inclusive, so every pixel of the area is sampled.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            red.push_back(pixel.red());
            green.push_back(pixel.green());
            blue.push_back(pixel.blue());
        }
    }
    // nth_element puts the middle element in place. For an even count this is the upper of the two
    // middle values. The vector must not be empty; the caller checks that its area has pixels.
    const auto median = [](std::vector<int>& values) {
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        return values[values.size() / 2];
    };
    // Each channel's median is taken on its own, so the result can mix channels from different
    // pixels.
    return QColor(median(red), median(green), median(blue));
}

} // namespace

// The countdown's view at each size, hosted the way a widget window hosts it.
class CountdownWidgetViewTest : public QObject
{
    Q_OBJECT

private:
    QQmlEngine m_engine;
    // Members are built in declaration order, so the clock exists before the scope that takes it.
    // They are destroyed in reverse order, so the scope goes first.
    Tirvelle::Test::ManualClock m_clock{
        QDateTime(QDate(2026, 6, 1), QTime(9, 0), QTimeZone::utc())};
    Tirvelle::Test::SharedClockScope m_scope{m_clock};

private Q_SLOTS:
    // The view's QML modules are loaded from Qt resources under this path.
    void initTestCase() { m_engine.addImportPath(QStringLiteral("qrc:/qt/qml")); }

    // A label longer than the options field takes (another program's, a damaged file's) is
    // shown cut, never half a character, and kept whole.
    void aLongLabelIsShownCutAndKeptWhole_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("shown");
        const QString hundred(Brannox::WidgetLabel::kMaximumLength, u'a');
        QTest::newRow("ten megabytes")
            << QString(10'000'000, u'x') << QString(Brannox::WidgetLabel::kMaximumLength, u'x');
        QTest::newRow("exactly the bound") << hundred << hundred;
        // A thumb with a skin tone: four UTF-16 units across the bound.
        QTest::newRow("a character across the bound")
            << hundred.left(98) + QStringLiteral("\U0001F44D\U0001F3FD") + u'b' << hundred.left(98);
    }
    void aLongLabelIsShownCutAndKeptWhole()
    {
        QFETCH(QString, label);
        QFETCH(QString, shown);
        QCOMPARE(Brannox::WidgetLabel::shown(label), shown);
        CountdownWidget widget(false, true);
        widget.setLabel(label);
        widget.setDate(m_clock.now().addDays(2));
        HostedWidgetView view(m_engine, widget, QSize(330, 155));
        QVERIFY(view.isReady());
        QQuickItem* text = view.find(QStringLiteral("label"));
        QVERIFY(text);
        // The view shows the cut text while the model keeps the label as it was set.
        QCOMPARE(text->property("text").toString(), shown);
        QCOMPARE(widget.label(), label);
    }

    void gaugesBySize_data()
    {
        QTest::addColumn<WidgetSizeType>("size");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<double>("daysSide");
        QTest::addColumn<double>("secondsSide");
        QTest::addColumn<double>("labelFont");
        // Each row gives the frame for a size, the expected widths of the day and second gauges,
        // and the label's pixel font size.
        QTest::newRow("small") << WidgetSizeType::small << QSize(155, 155) << 58.0 << 33.0 << 15.0;
        QTest::newRow("medium") << WidgetSizeType::medium << QSize(330, 155) << 90.0 << 50.0
                                << 22.0;
        QTest::newRow("large") << WidgetSizeType::large << QSize(330, 330) << 130.0 << 75.0 << 26.0;
    }

    void gaugesBySize()
    {
        QFETCH(WidgetSizeType, size);
        QFETCH(QSize, frame);
        CountdownWidget widget(false, true);
        widget.editWindow([size](Brannox::WidgetWindow& window) { window.setSizeType(size); });
        widget.setLabel(QStringLiteral("Launch"));
        // 2 days, 3 hours, 4 minutes and 5 seconds ahead, so the numbers below read 2, 3, 4, 5.
        widget.setDate(m_clock.now().addSecs(2 * 86400 + 3 * 3600 + 4 * 60 + 5));

        HostedWidgetView view(m_engine, widget, frame);
        QVERIFY(view.isReady());
        // Each call looks the item up again rather than keeping a pointer.
        const auto find = [&](const QString& name) { return view.find(name); };
        // QTRY_VERIFY waits until the gauges exist before their sizes are read.
        QTRY_VERIFY(find(QStringLiteral("days")));
        QTEST(find(QStringLiteral("days"))->width(), "daysSide");
        QTEST(find(QStringLiteral("seconds"))->width(), "secondsSide");
        QTEST(find(QStringLiteral("label"))->property("font").value<QFont>().pixelSize() * 1.0,
              "labelFont");
        QStringList numbers;
        for (QQuickItem* number : Tirvelle::Test::findItems(view.item(), QStringLiteral("number")))
            numbers.append(number->property("text").toString());
        QCOMPARE(numbers, (QStringList{"2", "3", "4", "5"}));
        QCOMPARE(find(QStringLiteral("label"))->property("text").toString(), "Launch");
        // With no photo set, the gradient that shades a picture stays hidden.
        QVERIFY(!find(QStringLiteral("photoGradient"))->isVisible());
        // Every gauge inside the widget.
        for (const char* unit : {"days", "hours", "minutes", "seconds"}) {
            const QRectF box = find(QLatin1String(unit))
                                   ->mapRectToScene(QRectF(0, 0, find(QLatin1String(unit))->width(),
                                                           find(QLatin1String(unit))->height()));
            // Each gauge's box, mapped to scene coordinates, must lie inside the frame. The unit
            // name labels a failure.
            QVERIFY2(QRectF(QPointF(0, 0), QSizeF(frame)).contains(box), unit);
        }

        // Ticks fall just after the shown seconds turn.
        m_clock.advance(1ms);
        QTRY_COMPARE(find(QStringLiteral("seconds"))->property("number").toString(), "4");
        m_clock.advance(1s);
        QTRY_COMPARE(find(QStringLiteral("seconds"))->property("number").toString(), "3");
    }

    // The gallery's samples show their picture behind the shade that keeps the texts readable.
    void gallerySamplesShowTheirPicture_data()
    {
        QTest::addColumn<bool>("isCountdown");
        QTest::newRow("countdown") << true;
        QTest::newRow("count-up") << false;
    }

    // The gallery's samples, light and dark, at every size: the label and the date stand out
    // from the picture behind them by 4:1 or more. (Under the fixed veil no sky gives the date
    // line WCAG's 4.5:1 in both appearances at every size; the best reach about 4.4:1.)
    void gallerySamplesKeepTheirTextsReadable_data()
    {
        QTest::addColumn<bool>("isCountdown");
        QTest::addColumn<WidgetSizeType>("size");
        QTest::addColumn<bool>("dark");
        // Two modes, three sizes and two appearances make twelve rows, each named by mode, raw
        // size and appearance.
        for (const bool isCountdown : {true, false}) {
            for (const WidgetSizeType size :
                 {WidgetSizeType::small, WidgetSizeType::medium, WidgetSizeType::large}) {
                for (const bool dark : {false, true}) {
                    const QString name = QStringLiteral("%1 %2 %3")
                                             .arg(isCountdown ? "countdown" : "count-up")
                                             .arg(Brannox::toRaw(size))
                                             .arg(dark ? "dark" : "light");
                    QTest::newRow(qPrintable(name)) << isCountdown << size << dark;
                }
            }
        }
    }

    void gallerySamplesKeepTheirTextsReadable()
    {
        QFETCH(bool, isCountdown);
        QFETCH(WidgetSizeType, size);
        QFETCH(bool, dark);
        const QPalette before = QGuiApplication::palette();
        QGuiApplication::setPalette(Brannox::AppearancePalette::paletteFor(
            dark ? Brannox::ColorScheme::dark : Brannox::ColorScheme::light, Qt::blue));
        // The scope guard puts the application palette back even when a QVERIFY returns early.
        const auto restore = qScopeGuard([&] { QGuiApplication::setPalette(before); });
        CountdownWidget widget(true, isCountdown);
        widget.editWindow([size](Brannox::WidgetWindow& window) { window.setSizeType(size); });

        HostedWidgetView view(m_engine, widget);
        QVERIFY(view.isReady());
        // The contrast is measured only once the picture has loaded. Before that, the background
        // is not the picture.
        QTRY_COMPARE(view.find(QStringLiteral("photoBackground"))->property("status").toInt(),
                     1 /* Image.Ready */);
        const QImage shown = view.window().grabWindow();
        for (const QString& name : {QStringLiteral("label"), QStringLiteral("date")}) {
            QQuickItem* text = view.find(name);
            QVERIFY(text);
            const QRect area =
                text->mapRectToScene(text->boundingRect()).toAlignedRect() & shown.rect();
            QVERIFY(!area.isEmpty());
            const QColor ink = text->property("color").value<QColor>();
            const QColor behind = backgroundOf(shown, area);
            // The ink is the text item's own color property, compared with the median colour of
            // its line.
            const double ratio = contrast(ink, behind);
            QVERIFY2(ratio >= 4.0, qPrintable(QStringLiteral("%1: %2 on %3 is %4:1")
                                                  .arg(name, ink.name(), behind.name())
                                                  .arg(ratio, 0, 'f', 2)));
        }
    }

    void gallerySamplesShowTheirPicture()
    {
        QFETCH(bool, isCountdown);
        CountdownWidget widget(true, isCountdown);
        widget.editWindow(
            [](Brannox::WidgetWindow& window) { window.setSizeType(WidgetSizeType::small); });

        HostedWidgetView view(m_engine, widget);
        QVERIFY(view.isReady());
        const auto find = [&](const QString& name) { return view.find(name); };
        QQuickItem* background = find(QStringLiteral("photoBackground"));
        QVERIFY(background);
        QVERIFY(background->isVisible());
        QVERIFY(!find(QStringLiteral("autoDarkMode"))->isVisible());
        QTRY_COMPARE(background->property("status").toInt(), 1 /* Image.Ready */);
        QTRY_VERIFY(find(QStringLiteral("photoGradient")));
        QVERIFY(find(QStringLiteral("photoGradient"))->isVisible());
        // At the small size the gradient is 53 px tall.
        QCOMPARE(find(QStringLiteral("photoGradient"))->height(), 53.0);
        // The picture fills the square frame: its corner is the picture's corner.
        const QImage picture = Brannox::ImageResource{isCountdown ? QStringLiteral("countdown")
                                                                  : QStringLiteral("countup")}
                                   .image();
        // The picture's pixel 8 px in from its corner is compared with the grab's pixel 3 px in. A
        // summed channel difference under 24 allows for scaling and filtering.
        const QColor expected = picture.pixelColor(picture.width() - 8, picture.height() - 8);
        const QImage shown = view.window().grabWindow();
        const QColor corner = shown.pixelColor(shown.width() - 3, shown.height() - 3);
        const int distance = std::abs(corner.red() - expected.red()) +
                             std::abs(corner.green() - expected.green()) +
                             std::abs(corner.blue() - expected.blue());
        QVERIFY2(distance < 24, qPrintable(corner.name() + " " + expected.name()));
        // At the top edge, "TextReversed" (white when light) at 0.6 veils the picture.
        const QColor top = picture.pixelColor(8, 0);
        const QColor veiled = shown.pixelColor(3, 0);
        // At 0.6 opacity over white, a shown channel is 0.6·255 + 0.4·picture. A picture channel
        // of 100 gives 153 + 40 = 193, and each channel may be off by less than 12.
        const auto channel = [](int picture) { return qRound(0.6 * 255 + 0.4 * picture); };
        QVERIFY2(std::abs(veiled.red() - channel(top.red())) < 12 &&
                     std::abs(veiled.green() - channel(top.green())) < 12 &&
                     std::abs(veiled.blue() - channel(top.blue())) < 12,
                 qPrintable(veiled.name() + " over " + top.name()));
    }
};

TIRVELLE_TEST_MAIN(CountdownWidgetViewTest)
#include "tst_CountdownWidgetView.moc"
