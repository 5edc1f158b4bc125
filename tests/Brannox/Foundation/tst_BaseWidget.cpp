/*
 * Tests the widget base class through SampleWidget and a ClashingWidget kind, both registered once
 * in the shared WidgetRegistry before any test runs. The registry turns a widget into its stored
 * component list tagged with a "type" name, and rebuilds a widget from such a list, including
 * after a JSON round trip. Other tests cover preview and deleted flags, colour fallback to the
 * shared WidgetsContext, how many `changed()` signals edits emit, and what `realCopy` keeps. The
 * NotificationWidget card is checked too: it is never stored, it marks itself deleted before
 * running its close action, and its QML view closes it.
 */
#include "tests/Support/ControlledPhotoSource.h"
#include "tests/Support/SampleWidget.h"
#include "tests/Support/TestMain.h"

#include "Brannox/Foundation/NotificationWidget.h"
#include "Brannox/Foundation/WidgetRegistry.h"
#include "Brannox/Foundation/WidgetsContext.h"

#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>

using namespace Brannox;
using Tirvelle::Test::ControlledPhotoSource;
using Tirvelle::Test::SampleWidget;

// Registering WidgetSizeType as a metatype lets compactness_data use it as a QTest column and
// compactness read it back with QFETCH.
Q_DECLARE_METATYPE(Brannox::WidgetSizeType)

namespace {

// A kind whose own keys include one the window also writes.
class ClashingWidget : public SampleWidget
{
    Q_OBJECT

public:
    using SampleWidget::SampleWidget;
    // "size" appears in both the window's list and this kind's list; windowKeysWinOverAKindsOwn
    // expects the window's value to be the one kept.
    Components components() const override
    {
        return appending(window().components(), {{"size", "xLarge"}, {"mood", "calm"}});
    }
};

// Maps a row name to one of the three SampleWidget constructors; any other text, such as
// "components", takes the stored-components one with size "large" and label "Stored".
std::unique_ptr<BaseWidget> madeWith(const QString& initialiser)
{
    if (initialiser == QLatin1String("preview"))
        return std::make_unique<SampleWidget>(true);
    if (initialiser == QLatin1String("real"))
        return std::make_unique<SampleWidget>(false);
    return std::make_unique<SampleWidget>(Components{{"size", "large"}, {"label", "Stored"}});
}

} // namespace

class BaseWidgetTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Both kinds are registered before the first test, because storedComponents and
    // fromStoredComponents find a kind by its type name ("sample" or "clashing").
    void initTestCase()
    {
        SampleWidget::registerKind();
        WidgetRegistry::add(WidgetKind::of<ClashingWidget>("clashing", SampleWidget::view()));
    }

    void everyInitialiserStartsAsAPreview_data()
    {
        QTest::addColumn<QString>("initialiser");
        QTest::newRow("for preview") << "preview";
        QTest::newRow("for real use") << "real";
        QTest::newRow("from components") << "components";
    }
    // Every constructor is expected to give a preview, not deleted, widget, even
    // SampleWidget(false), where false is the preview argument.
    void everyInitialiserStartsAsAPreview()
    {
        QFETCH(QString, initialiser);
        const auto widget = madeWith(initialiser);
        QCOMPARE(widget->isPreview(), true);
        QCOMPARE(widget->isDeleted(), false);
    }

    // The preview argument leaves the window alone: both widgets carry the default window's
    // components, and a non-preview widget's size is medium.
    void previewFlagLeavesTheBaseAlone()
    {
        const SampleWidget preview(true);
        const SampleWidget real(false);
        QCOMPARE(preview.window().components(), WidgetWindow::defaultWindow().components());
        QCOMPARE(real.window().components(), WidgetWindow::defaultWindow().components());
        QCOMPARE(real.window().sizeType(), WidgetSizeType::medium);
    }

    // Until the window has its own colour, the widget shows the context's default colour and
    // follows changes to it.
    void colourFallsBackToTheDefaultColour()
    {
        WidgetsContext& context = WidgetsContext::shared();
        const QColor original = context.defaultColor();
        SampleWidget widget(false);
        QCOMPARE(widget.color(), original);

        // A default-colour change emits colorChanged but not changed, since nothing the widget
        // stores has changed.
        QSignalSpy colorChanged(&widget, &BaseWidget::colorChanged);
        QSignalSpy changed(&widget, &BaseWidget::changed);
        context.setDefaultColor(QColor(0x12, 0x34, 0x56));
        QCOMPARE(widget.color(), QColor(0x12, 0x34, 0x56));
        QCOMPARE(colorChanged.count(), 1);
        QCOMPARE(changed.count(), 0); // the widget itself did not change

        widget.editWindow([](WidgetWindow& window) {
            window.setColor(WidgetColor::palette(PaletteColor::appGreen));
        });
        QCOMPARE(widget.color(), platformColor(PaletteColor::appGreen));
        context.setDefaultColor(QColor(0x65, 0x43, 0x21));
        QCOMPARE(widget.color(), platformColor(PaletteColor::appGreen));

        widget.editWindow(
            [](WidgetWindow& window) { window.setColor(WidgetColor::raw(QColor(255, 0, 0))); });
        QCOMPARE(widget.color(), QColor(255, 0, 0));
        // WidgetsContext is shared by every test, so the original default colour is put back.
        context.setDefaultColor(original);
    }

    // Expected compactness by size: small is compact both ways, medium only in height, large and
    // bigger in neither.
    void compactness_data()
    {
        QTest::addColumn<WidgetSizeType>("size");
        QTest::addColumn<bool>("compactWidth");
        QTest::addColumn<bool>("compactHeight");
        QTest::newRow("small") << WidgetSizeType::small << true << true;
        QTest::newRow("medium") << WidgetSizeType::medium << false << true;
        QTest::newRow("large") << WidgetSizeType::large << false << false;
        QTest::newRow("xLarge") << WidgetSizeType::xLarge << false << false;
        QTest::newRow("xLandscapeLarge") << WidgetSizeType::xLandscapeLarge << false << false;
    }
    void compactness()
    {
        QFETCH(WidgetSizeType, size);
        QFETCH(bool, compactWidth);
        QFETCH(bool, compactHeight);
        SampleWidget widget(false);
        widget.editWindow([size](WidgetWindow& window) { window.setSizeType(size); });
        QCOMPARE(widget.isCompactWidth(), compactWidth);
        QCOMPARE(widget.isCompactHeight(), compactHeight);
    }

    // One published change, one `changed()`; an equal value is no change.
    void everyPublishedChangeIsAnnounced()
    {
        // Counted changes: setPreview(false) on a preview (1), the repeat (none), setDeleted(true)
        // (2), the new label (3), the repeat (none), the window edit (4).
        SampleWidget widget(true);
        QSignalSpy changed(&widget, &BaseWidget::changed);
        widget.setPreview(false);
        widget.setPreview(false);
        widget.setDeleted(true);
        widget.setLabel(QStringLiteral("Other"));
        widget.setLabel(QStringLiteral("Other"));
        widget.editWindow([](WidgetWindow& window) { window.setPhotoBlur(true); });
        QCOMPARE(changed.count(), 4);
    }

    // realCopy is expected to copy the window (size, colour, photo source, screen positions) but
    // not the edited label, which is back to "Sample", and the copy starts as a preview.
    void realCopyKeepsTheWindowOnly()
    {
        SampleWidget preview(true);
        preview.setLabel(QStringLiteral("Edited"));
        const auto source = std::make_shared<ControlledPhotoSource>(MediaSourceKind::album);
        preview.editWindow([&](WidgetWindow& window) {
            window.setSizeType(WidgetSizeType::xLandscapeLarge);
            window.setColor(WidgetColor::palette(PaletteColor::appPink));
            window.setPhotoSource(source);
            window.setPhotoBlur(true);
            window.add({QStringLiteral("SCREEN-A"), QPointF(10, 20), QStringLiteral("SPACE-1")});
            window.add({QStringLiteral("SCREEN-B"), QPointF(-5, 7.5), std::nullopt});
        });

        const std::unique_ptr<BaseWidget> copy = preview.realCopy();
        QVERIFY(copy);
        QCOMPARE(copy->metaObject(), &SampleWidget::staticMetaObject);
        QCOMPARE(copy->window().components(), preview.window().components());
        QCOMPARE(copy->window().photoSource()->id(), source->id());
        QCOMPARE(copy->window().positions(), preview.window().positions());
        QCOMPARE(static_cast<SampleWidget*>(copy.get())->label(), QStringLiteral("Sample"));
        QCOMPARE(copy->isPreview(), true);
    }

    void componentsRoundTripThroughTheStoredList()
    {
        SampleWidget widget(false);
        widget.setLabel(QStringLiteral("Kitchen"));
        widget.editWindow([](WidgetWindow& window) {
            window.setSizeType(WidgetSizeType::large);
            window.setColor(WidgetColor::raw(QColor(0x33, 0x66, 0x99)));
            window.setPinToTop(true);
            window.add({QStringLiteral("SCREEN-A"), QPointF(155, 330), std::nullopt});
        });

        // The stored list adds "type" to the widget's components; a raw colour is kept as six hex
        // digits with no '#', here "336699".
        const auto stored = WidgetRegistry::storedComponents(widget);
        QVERIFY(stored);
        QCOMPARE(stored->value("type").toString(), QStringLiteral("sample"));
        QCOMPARE(stored->value("label").toString(), QStringLiteral("Kitchen"));
        QCOMPARE(stored->value("color").toString(), QStringLiteral("336699"));

        // Through the JSON text the list is kept as.
        const QByteArray text = QJsonDocument(toJsonObject(*stored)).toJson();
        // The list is read back from the JSON text, so the rebuilt widget must equal the original
        // after that conversion, and it starts as a preview.
        const Components read = componentsFromJson(QJsonDocument::fromJson(text).object());
        const std::unique_ptr<BaseWidget> rebuilt = WidgetRegistry::fromStoredComponents(read);
        QVERIFY(rebuilt);
        QCOMPARE(rebuilt->metaObject(), &SampleWidget::staticMetaObject);
        QCOMPARE(rebuilt->components(), widget.components());
        QCOMPARE(rebuilt->isPreview(), true);
    }

    // The "other letter case" row expects "Sample" not to match the registered "sample"; the "not
    // a text" row gives the integer 3.
    void unknownStoredTypesMakeNothing_data()
    {
        QTest::addColumn<QVariant>("type");
        QTest::newRow("missing") << QVariant();
        QTest::newRow("unknown kind") << QVariant("weatherStation");
        QTest::newRow("other letter case") << QVariant("Sample");
        QTest::newRow("not a text") << QVariant(3);
    }
    void unknownStoredTypesMakeNothing()
    {
        QFETCH(QVariant, type);
        // Without a "type" key, or with a value that names no registered kind,
        // fromStoredComponents is expected to give a null pointer.
        Components components{{"size", "small"}};
        if (type.isValid())
            components.insert("type", type);
        QVERIFY(!WidgetRegistry::fromStoredComponents(components));
    }

    void windowKeysWinOverAKindsOwn()
    {
        // The window's "small" is expected to replace the kind's "xLarge", while the kind's other
        // key "mood" is kept and the stored type is "clashing".
        ClashingWidget widget(false);
        widget.editWindow([](WidgetWindow& window) { window.setSizeType(WidgetSizeType::small); });
        const Components components = widget.components();
        QCOMPARE(components.value("size").toString(), QStringLiteral("small"));
        QCOMPARE(components.value("mood").toString(), QStringLiteral("calm"));
        QCOMPARE(WidgetRegistry::storedComponents(widget)->value("type").toString(),
                 QStringLiteral("clashing"));
    }

    void notificationCardIsNeverStored()
    {
        NotificationWidget card(nullptr);
        SampleWidget first(false);
        ClashingWidget second(false);
        QList<Components> stored;
        // storedComponents gives nothing for the card, so collecting over the list skips it and
        // keeps the other two in their order.
        for (const BaseWidget* widget : QList<const BaseWidget*>{&first, &card, &second}) {
            if (const auto components = WidgetRegistry::storedComponents(*widget))
                stored.append(*components);
        }
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored[0].value("type").toString(), QStringLiteral("sample"));
        QCOMPARE(stored[1].value("type").toString(), QStringLiteral("clashing"));
        QVERIFY(!card.realCopy());
    }

    void notificationCardIsAMediumCard()
    {
        // A card with no content still has empty titles, supports only the medium size and uses
        // the default window, so it is compact in height and not in width.
        NotificationWidget card(nullptr);
        QCOMPARE(card.title(), QString());
        QCOMPARE(card.subtitle(), QString());
        QCOMPARE(card.shortSubtitle(), QString());
        QCOMPARE(card.supportedSizeTypes(), QList<WidgetSizeType>{WidgetSizeType::medium});
        QCOMPARE(card.window().components(), WidgetWindow::defaultWindow().components());
        QCOMPARE(card.isPreview(), true);
        QCOMPARE(card.isCompactWidth(), false);
        QCOMPARE(card.isCompactHeight(), true);
        QCOMPARE(card.hasSonomaSupport(), false);
        QVERIFY(!card.onClose());
    }

    // The close action reads isDeleted while it runs; true there shows the card is marked deleted
    // before the action is called.
    void closingACardDeletesItThenRunsItsAction()
    {
        bool deletedWhenRun = false;
        int runs = 0;
        NotificationWidget card(nullptr);
        card.setOnClose([&] {
            ++runs;
            deletedWhenRun = card.isDeleted();
        });
        card.close();
        QCOMPARE(runs, 1);
        QVERIFY(deletedWhenRun);

        // A card with no close action is still marked deleted by close, and emits exactly one
        // `changed()`.
        NotificationWidget silent(nullptr);
        QSignalSpy changed(&silent, &BaseWidget::changed);
        silent.close();
        QVERIFY(silent.isDeleted());
        QCOMPARE(changed.count(), 1);
    }

    // The owner may drop the card as soon as it is marked deleted; the action still runs.
    void closeSurvivesTheCardBeingDropped()
    {
        int runs = 0;
        // The card deletes itself from its own isDeletedChanged handler while close runs; the
        // action is still expected to run once after that.
        auto* card = new NotificationWidget(nullptr, [&runs] { ++runs; });
        connect(card, &BaseWidget::isDeletedChanged, card, [card] { delete card; });
        card->close();
        QCOMPARE(runs, 1);
    }

    // The card's view: the content, and the close button in the top-trailing corner over it.
    void cardViewClosesTheCard()
    {
        // Content is a plain QML Rectangle named "message"; the card's view wraps it in a frame
        // that also holds the "closeButton".
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent content(&engine);
        content.setData("import QtQuick\nRectangle { objectName: 'message'; color: 'teal' }",
                        QUrl::fromLocalFile("/probe/Content.qml"));
        QVERIFY2(content.isReady(), qPrintable(content.errorString()));
        int closed = 0;
        auto card = std::make_unique<NotificationWidget>(&content, [&closed] { ++closed; });
        std::unique_ptr<QQuickItem> frame = card->makeWidgetView(engine);
        QVERIFY(frame);
        // Frame sized 330 by 155; the message must fill all of it, so the button overlays the
        // content and takes no room from it.
        frame->setSize(QSizeF(330, 155));

        auto* message = frame->findChild<QQuickItem*>("message");
        QVERIFY(message);
        QCOMPARE(message->size(), QSizeF(330, 155)); // the button does not take its room
        auto* button = frame->findChild<QQuickItem*>("closeButton");
        QVERIFY(button);
        // The button's top-right point, (width, 0), maps to (330, 0) in the frame, which puts it
        // in the top-trailing corner.
        const QPointF corner = button->mapToItem(frame.get(), QPointF(button->width(), 0));
        QCOMPARE(corner, QPointF(330, 0));
        QVERIFY(button->z() >= message->z());

        // Calling the button's clicked signal runs the close action once and marks the card
        // deleted.
        QVERIFY(QMetaObject::invokeMethod(button, "clicked"));
        QCOMPARE(closed, 1);
        QVERIFY(card->isDeleted());

        // After the card is destroyed, the view still exists; another click must not run the
        // action again.
        card.reset(); // released: the button has nothing left to close
        QVERIFY(QMetaObject::invokeMethod(button, "clicked"));
        QCOMPARE(closed, 1);
    }
};

TIRVELLE_TEST_MAIN(BaseWidgetTest)
#include "tst_BaseWidget.moc"
