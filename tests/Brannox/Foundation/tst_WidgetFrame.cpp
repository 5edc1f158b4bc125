/*
 * Tests the view frame a widget builds for a QML engine: its size from the size type, the colour
 * handed to its content, the photo background that the frame's modifier fetches from the window's
 * photo source, and how frames make the widget count as shown. Each test makes a SampleWidget or
 * one of the two local subclasses, changes its window through editWindow, builds a frame with
 * frameFor and reads the modifier from the frame's "modifier" property. ControlledPhotoSource
 * keeps fetches pending until a test answers them by index, so the order in which answers arrive
 * is set by the test. initTestCase must run first: it adds the QML import path and registers the
 * sample kind and the two kinds that draw their own background.
 */
#include "tests/Support/ControlledPhotoSource.h"
#include "tests/Support/SampleWidget.h"
#include "tests/Support/TestMain.h"

#include "Brannox/Foundation/WidgetModifier.h"
#include "Brannox/Foundation/WidgetRegistry.h"
#include "Brannox/Foundation/WidgetsContext.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

using namespace Brannox;
using Tirvelle::Test::ControlledPhotoSource;
using Tirvelle::Test::SampleWidget;

// These declarations let the two types be used as QTest data columns and read back with QFETCH.
Q_DECLARE_METATYPE(Brannox::WidgetSizeType)
Q_DECLARE_METATYPE(std::optional<Brannox::MediaSourceKind>)

namespace {

// Registered as the photos and the video kind, which show pictures themselves: their frames
// must never fetch a background.
class PhotosLikeWidget : public SampleWidget
{
    Q_OBJECT

public:
    using SampleWidget::SampleWidget;
};

// This is a class of its own so that WidgetRegistry::kindOf can tell the "video" kind from
// "photos" by the widget's class, which photosAndVideoWidgetsNeverFetchABackground checks.
class VideoLikeWidget : public SampleWidget
{
    Q_OBJECT

public:
    using SampleWidget::SampleWidget;
};

// Builds a 64×48 image of one colour, so a test can read pixel (0, 0) to tell which answer's
// picture was kept.
QImage solid(QColor color)
{
    // RGB32 has no alpha, so the colour read back is exactly the one filled in.
    QImage image(QSize(64, 48), QImage::Format_RGB32);
    image.fill(color);
    return image;
}

} // namespace

class WidgetFrameTest : public QObject
{
    Q_OBJECT

private:
    QQmlEngine m_engine;

    // An item with no parent or layout has a zero size, so the frame is given its implicit size
    // here; the null check covers a widget that makes no view, but most callers go on without
    // checking.
    std::unique_ptr<QQuickItem> frameFor(BaseWidget& widget)
    {
        std::unique_ptr<QQuickItem> frame = widget.makeWidgetView(m_engine);
        if (frame)
            frame->setSize(QSizeF(frame->implicitWidth(), frame->implicitHeight()));
        return frame;
    }
    // The frame must not be null; this reads the modifier that the frame exposes to QML.
    static WidgetModifier* modifierOf(QQuickItem* frame)
    {
        return frame->property("modifier").value<WidgetModifier*>();
    }
    // The source goes through editWindow like any other window change, so the frame learns of it
    // in the same way.
    static void setSource(BaseWidget& widget, PhotoSourcePointer source)
    {
        widget.editWindow([&](WidgetWindow& window) { window.setPhotoSource(std::move(source)); });
    }
    // Lets what is queued now be delivered: fetch answers, fetches started on the next turn.
    void letTheQueuePass()
    {
        // The lambda is posted behind everything already queued, so once it has run, every earlier
        // queued call has run too; QTRY_VERIFY spins the event loop until then.
        bool passed = false;
        QMetaObject::invokeMethod(
            this, [&passed] { passed = true; }, Qt::QueuedConnection);
        QTRY_VERIFY(passed);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The frame's QML view is loaded from the resource tree under this import path.
        m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        SampleWidget::registerKind();
        // Both kinds use the sample view; what sets them apart is the flag below and their own
        // classes.
        for (WidgetKind kind : {WidgetKind::of<PhotosLikeWidget>("photos", SampleWidget::view()),
                                WidgetKind::of<VideoLikeWidget>("video", SampleWidget::view())}) {
            // The flag is set on a copy before it is added, so only the registered row carries it.
            kind.drawsOwnBackground = true;
            WidgetRegistry::add(kind);
        }
    }

    void sizeComesFromTheSizeType_data()
    {
        QTest::addColumn<WidgetSizeType>("size");
        QTest::addColumn<QSizeF>("expected");
        // Each side is 155 per cell plus 20 per gap between cells: medium is 2×155+20 = 330 wide,
        // and xLarge is 4×155+3×20 = 680 tall.
        QTest::newRow("small") << WidgetSizeType::small << QSizeF(155, 155);
        QTest::newRow("medium") << WidgetSizeType::medium << QSizeF(330, 155);
        QTest::newRow("large") << WidgetSizeType::large << QSizeF(330, 330);
        QTest::newRow("xLarge") << WidgetSizeType::xLarge << QSizeF(330, 680);
        QTest::newRow("xLandscapeLarge") << WidgetSizeType::xLandscapeLarge << QSizeF(680, 330);
    }
    void sizeComesFromTheSizeType()
    {
        QFETCH(WidgetSizeType, size);
        QFETCH(QSizeF, expected);
        SampleWidget widget(false);
        widget.editWindow([size](WidgetWindow& window) { window.setSizeType(size); });
        const auto frame = frameFor(widget);
        QVERIFY(frame);
        QCOMPARE(QSizeF(frame->implicitWidth(), frame->implicitHeight()), expected);
        // The content item must take the same size as the frame rather than keep its own.
        auto* content = frame->property("content").value<QQuickItem*>();
        QVERIFY(content);
        QCOMPARE(content->size(), expected);
    }

    // The view gets the widget's colour; a change reaches it through a 1-second animation.
    void contentGetsTheAnimatedColour()
    {
        SampleWidget widget(false);
        widget.editWindow(
            [](WidgetWindow& window) { window.setColor(WidgetColor::raw(QColor(255, 0, 0))); });
        const auto frame = frameFor(widget);
        auto* content = frame->property("content").value<QQuickItem*>();
        QCOMPARE(content->property("widgetColor").value<QColor>(), QColor(255, 0, 0));
        // The content is also handed the widget itself, not a copy.
        QCOMPARE(content->property("widget").value<BaseWidget*>(), &widget);

        widget.editWindow(
            [](WidgetWindow& window) { window.setColor(WidgetColor::raw(QColor(0, 0, 255))); });
        // After 300 ms of the 1-second animation the colour must be at neither end; QVERIFY2
        // prints its name if it is.
        QTest::qWait(300);
        const QColor midway = content->property("widgetColor").value<QColor>();
        QVERIFY2(midway != QColor(0, 0, 255) && midway != QColor(255, 0, 0),
                 qPrintable(midway.name()));
        // The 3-second timeout leaves room beyond the animation's 1 second.
        QTRY_COMPARE_WITH_TIMEOUT(content->property("widgetColor").value<QColor>(),
                                  QColor(0, 0, 255), 3000);

        // Without a colour of its own the widget follows the default colour.
        widget.editWindow([](WidgetWindow& window) { window.setColor(std::nullopt); });
        // The default colour lives in the shared context, so it is set after the widget's own
        // colour is cleared and the content follows it.
        WidgetsContext::shared().setDefaultColor(QColor(0, 128, 0));
        QTRY_COMPARE_WITH_TIMEOUT(content->property("widgetColor").value<QColor>(),
                                  QColor(0, 128, 0), 3000);
    }

    void backgroundFollowsTheSourceKind_data()
    {
        QTest::addColumn<std::optional<MediaSourceKind>>("kind");
        QTest::addColumn<bool>("photo");
        // Only album, embedded image and file sources call for a photo background; no source,
        // built-in pictures and a web address do not.
        QTest::newRow("no source") << std::optional<MediaSourceKind>() << false;
        QTest::newRow("built-in pictures") << std::optional(MediaSourceKind::cats) << false;
        QTest::newRow("web address") << std::optional(MediaSourceKind::url) << false;
        QTest::newRow("album") << std::optional(MediaSourceKind::album) << true;
        QTest::newRow("embedded data") << std::optional(MediaSourceKind::image) << true;
        QTest::newRow("file or folder") << std::optional(MediaSourceKind::file) << true;
    }
    void backgroundFollowsTheSourceKind()
    {
        QFETCH(std::optional<MediaSourceKind>, kind);
        QFETCH(bool, photo);
        SampleWidget widget(false);
        // The "no source" row leaves the window without any source.
        if (kind)
            setSource(widget, std::make_shared<ControlledPhotoSource>(*kind, solid(Qt::red)));
        const auto frame = frameFor(widget);
        auto* modifier = modifierOf(frame.get());
        QCOMPARE(modifier->showsPhotoBackground(), photo);
        // The auto dark mode item is shown exactly when there is no photo background.
        QCOMPARE(frame->findChild<QQuickItem*>("autoDarkMode")->isVisible(), !photo);
        QCOMPARE(modifier->fetchCount(), photo ? 1 : 0);
        // The source built with an image gives it without an explicit answer, yet the picture
        // still arrives later, so it is waited for.
        QTRY_COMPARE(modifier->picture().isEmpty(), !photo);
    }

    void pictureArrivesAndFollowsTheFlags()
    {
        SampleWidget widget(false);
        auto album = std::make_shared<ControlledPhotoSource>(MediaSourceKind::album);
        setSource(widget, album);
        const auto frame = frameFor(widget);
        auto* modifier = modifierOf(frame.get());
        // Making the frame starts exactly one fetch, and it asks the album for a random picture.
        QCOMPARE(album->pendingCount(), 1);
        QCOMPARE(album->randomRequests(), 1);
        QVERIFY(modifier->picture().isEmpty()); // no background at all until it arrives
        // While the fetch is pending the auto dark mode item stays hidden, because the source kind
        // already calls for a photo.
        QVERIFY(!frame->findChild<QQuickItem*>("autoDarkMode")->isVisible());

        // Index 0 answers the first pending fetch.
        album->answer(0, solid(Qt::red));
        QTRY_VERIFY(!modifier->picture().isEmpty());
        // The picture without blur is kept to show that turning on blur changes the URL and not
        // the fetched image.
        const QUrl plain = modifier->picture();

        widget.editWindow([](WidgetWindow& window) { window.setPhotoBlur(true); });
        QVERIFY(modifier->picture() != plain);
        QVERIFY(modifier->picture().path().contains(QStringLiteral("/2/0")));
        // Overlay, size and an added position change in one edit, and none of them may start a new
        // fetch.
        widget.editWindow([](WidgetWindow& window) {
            window.setPhotoOverlay(true);
            window.setSizeType(WidgetSizeType::large);
            window.add({QStringLiteral("SCREEN"), QPointF(1, 2), std::nullopt});
        });
        // Letting queued calls run first means a fetch started late by this edit would be counted
        // in the checks below.
        QCoreApplication::processEvents();
        QCOMPARE(modifier->fetchCount(), 1);
        QCOMPARE(album->pendingCount(), 0);

        // Only a new source starts a new fetch, which raises the count to 2.
        auto other = std::make_shared<ControlledPhotoSource>(MediaSourceKind::album);
        setSource(widget, other);
        QCOMPARE(other->pendingCount(), 0); // on the next turn, not inside the change
        QTRY_COMPARE(other->pendingCount(), 1);
        QCOMPARE(modifier->fetchCount(), 2);

        // With no source the background is turned off inside the change, while the held image is
        // cleared later.
        setSource(widget, nullptr);
        QVERIFY(!modifier->showsPhotoBackground()); // at once
        QVERIFY(frame->findChild<QQuickItem*>("autoDarkMode")->isVisible());
        QTRY_VERIFY(modifier->pictureImage().isNull());
    }

    // A fetch from a source that has been replaced answers last: its picture must not stay.
    void lateAnswersOfReplacedSourcesAreDropped()
    {
        SampleWidget widget(false);
        auto first = std::make_shared<ControlledPhotoSource>(MediaSourceKind::album);
        setSource(widget, first);
        const auto frame = frameFor(widget);
        auto* modifier = modifierOf(frame.get());
        // The second source is a file, another kind that calls for a photo, so the frame fetches
        // again.
        auto second = std::make_shared<ControlledPhotoSource>(MediaSourceKind::file);
        setSource(widget, second);
        // The new source's fetch starts on the next turn, hence the wait.
        QTRY_COMPARE(second->pendingCount(), 1);

        second->answer(0, solid(Qt::blue));
        QTRY_VERIFY(!modifier->pictureImage().isNull());
        QCOMPARE(modifier->pictureImage().pixelColor(0, 0), QColor(Qt::blue));
        // The first source answers only after its replacement has already been shown.
        first->answer(0, solid(Qt::red));
        // The red answer is delivered here, and the checked pixel must still be blue.
        letTheQueuePass();
        QCOMPARE(modifier->pictureImage().pixelColor(0, 0), QColor(Qt::blue));
    }

    void failedFetchesShowNoPicture_data()
    {
        QTest::addColumn<bool>("error");
        QTest::newRow("fetch failed") << true;
        QTest::newRow("nothing to show") << false;
    }
    // An error and an empty result both leave the picture empty, while auto dark mode stays hidden
    // because the source kind still calls for a photo.
    void failedFetchesShowNoPicture()
    {
        QFETCH(bool, error);
        SampleWidget widget(false);
        auto album = std::make_shared<ControlledPhotoSource>(MediaSourceKind::album);
        setSource(widget, album);
        const auto frame = frameFor(widget);
        album->answer(0, error ? PhotoFetch(std::unexpected(QStringLiteral("no access")))
                               : PhotoFetch(std::nullopt));
        letTheQueuePass();
        QVERIFY(modifierOf(frame.get())->picture().isEmpty());
        QVERIFY(!frame->findChild<QQuickItem*>("autoDarkMode")->isVisible());
    }

    void photosAndVideoWidgetsNeverFetchABackground_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("photos") << "photos";
        QTest::newRow("video") << "video";
    }
    void photosAndVideoWidgetsNeverFetchABackground()
    {
        QFETCH(QString, type);
        // One pointer holds either subclass, chosen by the row's type.
        std::unique_ptr<SampleWidget> widget;
        if (type == u"photos")
            widget = std::make_unique<PhotosLikeWidget>(false);
        else
            widget = std::make_unique<VideoLikeWidget>(false);
        // The registry maps each class to its own kind, so this guards against the wrong row being
        // tested.
        QCOMPARE(WidgetRegistry::kindOf(*widget)->type, type);
        auto album = std::make_shared<ControlledPhotoSource>(MediaSourceKind::album);
        setSource(*widget, album);
        const auto frame = frameFor(*widget);
        auto replacement = std::make_shared<ControlledPhotoSource>(MediaSourceKind::album);
        setSource(*widget, replacement);
        letTheQueuePass(); // a replaced source is fetched on the next turn
        // Neither the first source nor its replacement gets a fetch, and the modifier counts none.
        QCOMPARE(modifierOf(frame.get())->fetchCount(), 0);
        QCOMPARE(album->pendingCount(), 0);
        QCOMPARE(replacement->pendingCount(), 0);
    }

    // Every window of a widget (main and mirrors) has a frame of its own, with its own fetch.
    void everyFrameFetchesItsOwnPicture()
    {
        SampleWidget widget(false);
        auto album = std::make_shared<ControlledPhotoSource>(MediaSourceKind::album);
        setSource(widget, album);
        // Both frames come from the same widget and window.
        const auto main = frameFor(widget);
        const auto mirror = frameFor(widget);
        // Each frame starts its own fetch, in the order the frames were made, so index 1 belongs
        // to the mirror.
        QCOMPARE(album->pendingCount(), 2);
        album->answer(1, solid(Qt::green));
        QTRY_VERIFY(!modifierOf(mirror.get())->picture().isEmpty());
        // Answering the mirror's fetch leaves the main frame without a picture.
        QVERIFY(modifierOf(main.get())->picture().isEmpty());
    }

    // Models tick and refresh only while shown: every frame in a shown window counts, and the
    // widget is shown until the last of them goes. A frame whose window is hidden (the widgets
    // hidden from the side panel) does not count, so an alarm leaves its ring to the
    // notification.
    void framesCountTheWidgetShown()
    {
        SampleWidget widget(false);
        // The spy counts every change of the shown state, to show that each change is reported
        // once.
        QSignalSpy turns(&widget, &BaseWidget::isShownChanged);
        QVERIFY(!widget.isShown());
        QQuickWindow mainWindow;
        QQuickWindow mirrorWindow;
        auto main = frameFor(widget);
        QVERIFY(main);
        // A frame that exists but is in no window does not count.
        QVERIFY(!widget.isShown());
        main->setParentItem(mainWindow.contentItem());
        mainWindow.show();
        QTRY_VERIFY(widget.isShown());
        auto mirror = frameFor(widget);
        mirror->setParentItem(mirrorWindow.contentItem());
        mirrorWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mirrorWindow));
        // The mirror being shown too causes no second signal.
        QCOMPARE(turns.size(), 1);
        mainWindow.hide();
        // One frame in a shown window is enough to keep the widget shown.
        QVERIFY(widget.isShown());
        mirrorWindow.hide();
        QTRY_VERIFY(!widget.isShown());
        mainWindow.show();
        mirrorWindow.show();
        QTRY_VERIFY(widget.isShown());
        // Hiding both and showing them again adds exactly two changes, for 3 in all.
        QCOMPARE(turns.size(), 3);
        // Destroying a frame also removes it from the count: the widget stays shown until the last
        // frame goes, giving the fourth change.
        main.reset();
        QVERIFY(widget.isShown());
        mirror.reset();
        QVERIFY(!widget.isShown());
        QCOMPARE(turns.size(), 4);
        // A view that goes twice takes no other view with it.
        widget.viewShown();
        widget.viewHidden();
        widget.viewHidden();
        widget.viewShown();
        QVERIFY(widget.isShown());
    }

    // What the window shows: the picture filling the frame, dimmed by the overlay.
    void backgroundIsDrawnDimmed_data()
    {
        QTest::addColumn<bool>("overlay");
        QTest::addColumn<QColor>("expected");
        // With the overlay each channel is dimmed to 80%: 200, 100, 50 becomes 160, 80, 40.
        QTest::newRow("overlay") << true << QColor(160, 80, 40);
        QTest::newRow("no overlay") << false << QColor(200, 100, 50);
    }
    void backgroundIsDrawnDimmed()
    {
        QFETCH(bool, overlay);
        QFETCH(QColor, expected);
        SampleWidget widget(false);
        widget.editWindow([&](WidgetWindow& window) {
            window.setSizeType(WidgetSizeType::large);
            window.setPhotoSource(std::make_shared<ControlledPhotoSource>(
                MediaSourceKind::image, solid(QColor(200, 100, 50))));
            window.setPhotoBlur(true);
            window.setPhotoOverlay(overlay);
        });
        QQuickWindow window;
        // 330×330 matches the large size set below, so the frame fills the window.
        window.resize(330, 330);
        const auto frame = frameFor(widget);
        frame->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QImage shot;
        // The comma expression grabs a fresh shot on every try until the red channel is within 2
        // of the expected value, waiting for both the picture and the blur to be drawn.
        QTRY_VERIFY_WITH_TIMEOUT(
            (shot = window.grabWindow(),
             std::abs(QColor(shot.pixel(250, 250)).red() - expected.red()) <= 2),
            5000);
        const QColor centre = shot.pixelColor(250, 250);
        // Green and blue get the same tolerance of 2 as red.
        QVERIFY2(std::abs(centre.green() - expected.green()) <= 2, qPrintable(centre.name()));
        QVERIFY2(std::abs(centre.blue() - expected.blue()) <= 2, qPrintable(centre.name()));
        QCOMPARE(QColor(shot.pixel(1, 328)).red(), centre.red()); // filled to the edges
    }
};

TIRVELLE_TEST_MAIN(WidgetFrameTest)
#include "tst_WidgetFrame.moc"
