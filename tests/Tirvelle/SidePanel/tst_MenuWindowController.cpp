#include "tests/Support/FakeDesktopServer.h"
#include "tests/Support/FakeLaunchAtLogin.h"
#include "tests/Support/FakePointerPressMonitor.h"
#include "tests/Support/ItemTree.h"
#include "tests/Support/ManualClock.h"
#include "tests/Support/TestMain.h"

#include "Tirvelle/Shell/AnalyticsEvent.h"
#include "Tirvelle/Shell/AnalyticsSink.h"
#include "Tirvelle/Shell/Preferences.h"
#include "Tirvelle/Shell/ScreenGridStyle.h"
#include "Tirvelle/SidePanel/MenuUpdateCard.h"
#include "Tirvelle/SidePanel/MenuVisibility.h"
#include "Tirvelle/SidePanel/MenuWindowController.h"

#include "Brannox/Foundation/UserDefaults.h"
#include "Brannox/Weather/WeatherServiceAccount.h"
#include "Brannox/Weather/WeatherWidget.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using namespace Tirvelle;
using namespace Tirvelle::Test;
using namespace std::chrono_literals;

namespace {

// Counts only the events named "Active Window", so menuOpenings tells how many times a slide-in
// was recorded, whatever else the controller reports.
class RecordingSink : public AnalyticsSink
{
public:
    void record(const AnalyticsEvent& event) override
    {
        if (event.name() == u"Active Window"_qs)
            ++menuOpenings;
    }
    int menuOpenings = 0;
};

/// Two 1920x1080 screens side by side; the right one has a 40 px dock at its bottom.
struct Panel
{
    Panel()
    {
        server.setCoordinates(DesktopCoordinates(1080));
        // The right screen's visible area leaves out a 40 px band, so a frame opened there spans y
        // 40 to 1080 (height 1040), as opensAtTheRightEdgeOfTheScreenUnderTheMouse expects.
        server.setScreens({FakeDesktopServer::makeScreen(u"L"_qs, u"L"_qs, {0, 0, 1920, 1080}),
                           FakeDesktopServer::makeScreen(u"R"_qs, u"R"_qs, {1920, 0, 1920, 1080},
                                                         {1920, 40, 1920, 1040})});
        // x 2500 lies between 1920 and 3840, so the screen under the mouse is R, not L.
        server.setMouseLocation({2500, 500});
        // The earlier sinks are kept so the destructor can restore them. Installing this sink
        // alone means no other sink sees the test's events.
        previousSinks = AnalyticsSink::installed();
        AnalyticsSink::install({sink});
        controller = std::make_unique<MenuWindowController>(MenuWindowController::Environment{
            {preferences, Brannox::UserDefaults::standard(), &server}, nullptr, &presses});
        // The server is told about the window's id; the operations it records for that window are
        // read back through windowOperations.
        server.addWindow(controller->window()->winId());
    }
    ~Panel()
    {
        // The controller is destroyed while the recording sink is still installed; the earlier
        // sinks come back only after that.
        controller.reset();
        AnalyticsSink::install(previousSinks);
    }
    /// The window's frame in desktop coordinates.
    QRectF frame() const
    {
        // The window's geometry is in native coordinates; converting it through the server's
        // coordinates gives the desktop coordinates that the expected frames use.
        return server.coordinates().fromNative(QRectF(controller->window()->geometry()));
    }
    void open()
    {
        controller->openMenu();
        // openMenu only starts the wait and the slide, so isOpen is polled until the slide has
        // ended.
        QTRY_VERIFY(controller->isOpen());
    }

    FakeDesktopServer server;
    FakeLaunchAtLogin launchAtLogin;
    // launchAtLogin is declared above, so it already exists when Preferences is built from it.
    Preferences preferences{launchAtLogin};
    FakePointerPressMonitor presses;
    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
    QList<std::shared_ptr<AnalyticsSink>> previousSinks;
    // Declared last, after everything its Environment takes from the panel.
    std::unique_ptr<MenuWindowController> controller;
};

/// A view of the side panel's made on its own, with the panel's engine and context.
std::unique_ptr<QQuickItem> makeView(Panel& panel, const QString& file,
                                     const QVariantMap& properties)
{
    // The engine comes from the panel's "gallery" item, so the new view resolves the same imports
    // and types as the panel. If that item is missing, the result is null and the caller's QVERIFY
    // fails.
    QQmlEngine* engine =
        qmlEngine(findItem(panel.controller->window()->contentItem(), u"gallery"_qs));
    if (!engine)
        return nullptr;
    QQmlComponent component(engine, QUrl(u"qrc:/qt/qml/Tirvelle/SidePanel/"_qs + file));
    QVariantMap all = properties;
    // The controller's context is always passed as "menu", replacing any "menu" the caller gave.
    all.insert(u"menu"_qs, QVariant::fromValue(&panel.controller->context()));
    std::unique_ptr<QQuickItem> view(
        qobject_cast<QQuickItem*>(component.createWithInitialProperties(all)));
    // A null view means creation failed; the component's error string is logged so the failing
    // QVERIFY has a cause.
    if (!view)
        qWarning("%s", qPrintable(component.errorString()));
    else
        view->setParentItem(panel.controller->window()->contentItem());
    return view;
}

/// The first item below `root` whose class name starts with `type`.
QQuickItem* findOfType(QQuickItem* root, const char* type)
{
    if (!root)
        return nullptr;
    // Uses a prefix match because the class names of types declared in QML carry a generated
    // suffix. The search is depth first, and the item itself is checked before its children.
    if (QByteArray(root->metaObject()->className()).startsWith(type))
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findOfType(child, type))
            return found;
    }
    return nullptr;
}

} // namespace

class MenuWindowControllerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row of the panel's menu: its title at the leading side, its symbol after it.
    void theContextMenusRowsShowTheTitleThenTheSymbol_data()
    {
        QTest::addColumn<QString>("title");
        // One data row per menu entry, named by its title.
        for (const char* title : {"General", "Appearance", "Shortcuts", "Support", "About", "Quit"})
            QTest::newRow(title) << QString::fromLatin1(title);
    }
    void theContextMenusRowsShowTheTitleThenTheSymbol()
    {
        QFETCH(QString, title);
        Panel panel;
        const auto menu = makeView(panel, u"MenuContextMenu.qml"_qs, {});
        QVERIFY(menu);
        QQuickItem* row = findItem(menu.get(), u"row-"_qs + title);
        QVERIFY(row);
        QQuickItem* text = findItem(row, u"title"_qs);
        QVERIFY(text);
        QCOMPARE(text->property("text").toString(), title);
        QQuickItem* symbol = findOfType(row, "SymbolImage");
        QVERIFY(symbol);
        // Compares the right edge of the title and the left edge of the symbol in scene x. They
        // may not touch, because the comparison is strict.
        const qreal textEnd = text->mapToScene(QPointF(text->width(), 0)).x();
        const qreal symbolStart = symbol->mapToScene(QPointF()).x();
        QVERIFY2(
            textEnd < symbolStart,
            qPrintable(u"%1 ends at %2, its symbol starts at %3"_qs.arg(title).arg(textEnd).arg(
                symbolStart)));
    }

    // The weather's description: no private-use character (Linux fonts draw a box for it),
    // and its attribution a link, not Markdown source.
    void theWeatherCellsAttributionIsALink()
    {
        Panel panel;
        // The host is stored before the widget is made, and the guard removes it when the test
        // returns, whether it passed or failed.
        Brannox::UserDefaults::standard().setObject(
            QString(Brannox::WeatherServiceAccount::kHostKey), u"weather.example.org"_qs);
        Brannox::WeatherWidget weather(true);
        const auto forgetHost = qScopeGuard([] {
            Brannox::UserDefaults::standard().removeObject(
                QString(Brannox::WeatherServiceAccount::kHostKey));
        });
        const QString subtitle = weather.subtitle();
        // U+E000 to U+F8FF is Unicode's private use area in the Basic Multilingual Plane.
        for (const QChar c : subtitle)
            QVERIFY2(c.unicode() < 0xE000 || c.unicode() > 0xF8FF, qPrintable(subtitle));
        const auto cell = makeView(panel, u"MenuWidgetCell.qml"_qs,
                                   {{u"widget"_qs, QVariant::fromValue(&weather)}});
        QVERIFY(cell);
        // The cell only lays out its subtitle once it has a width, which is why the next step
        // waits for a height above zero.
        cell->setWidth(panel.controller->context().cellWidth());
        QQuickItem* text = findItem(cell.get(), u"subtitle"_qs);
        QVERIFY(text);
        QTRY_VERIFY(text->height() > 0);
        QString link;
        // Text.linkAt is probed on a 3 px grid starting 1 px inside the item, and the search stops
        // at the first hit. Where no link is found, link stays empty and the comparison fails.
        for (qreal y = 1; y < text->height() && link.isEmpty(); y += 3) {
            for (qreal x = 1; x < text->width() && link.isEmpty(); x += 3) {
                QMetaObject::invokeMethod(text, "linkAt", Q_RETURN_ARG(QString, link),
                                          Q_ARG(qreal, x), Q_ARG(qreal, y));
            }
        }
        // The expected link is built from the host stored above, which shows that the attribution
        // follows the configured host.
        QCOMPARE(link, u"https://weather.example.org/legal-attribution.html"_qs);
    }

    void frames_data()
    {
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<QRectF>("visible");
        QTest::addColumn<double>("width");
        QTest::addColumn<QRectF>("tray");
        QTest::addColumn<QRectF>("open");
        QTest::addColumn<QRectF>("closed");
        // With a full screen, the open frame's x is 1920 - 426 = 1494. The closed frame has zero
        // width on x 1919, the screen's last column.
        QTest::newRow("no dock") << QRectF(0, 0, 1920, 1080) << QRectF(0, 0, 1920, 1080) << 426.0
                                 << QRectF() << QRectF(1494, 0, 426, 1080)
                                 << QRectF(1919, 0, 0, 1080);
        QTest::newRow("dock at the bottom")
            << QRectF(1920, 0, 1920, 1080) << QRectF(1920, 40, 1920, 1040) << 410.0 << QRectF()
            << QRectF(3430, 40, 410, 1040) << QRectF(3839, 40, 0, 1040);
        // Only the visible height changes here, 1052, and both frames take it.
        QTest::newRow("panel at the top")
            << QRectF(0, 0, 1920, 1080) << QRectF(0, 0, 1920, 1052) << 426.0 << QRectF()
            << QRectF(1494, 0, 426, 1052) << QRectF(1919, 0, 0, 1052);
        // With the visible area 1856 wide, the open frame starts at 1856 - 426 = 1430 and the
        // closed one sits at 1855.
        QTest::newRow("dock on the right")
            << QRectF(0, 0, 1920, 1080) << QRectF(0, 0, 1856, 1080) << 426.0 << QRectF()
            << QRectF(1430, 0, 426, 1080) << QRectF(1855, 0, 0, 1080);
        // A tray without a strut, in the panel's way: its edge is left free.
        QTest::newRow("tray at the bottom right")
            << QRectF(0, 0, 1920, 1080) << QRectF(0, 0, 1920, 1080) << 426.0
            << QRectF(1840, 0, 80, 32) << QRectF(1494, 32, 426, 1048) << QRectF(1919, 32, 0, 1048);
        // Here the tray's x span, 1500 to 1700, overlaps the panel's columns and it starts at y
        // 1056, so the frame keeps only 0 to 1056.
        QTest::newRow("tray at the top right")
            << QRectF(0, 0, 1920, 1080) << QRectF(0, 0, 1920, 1080) << 426.0
            << QRectF(1500, 1056, 200, 24) << QRectF(1494, 0, 426, 1056)
            << QRectF(1919, 0, 0, 1056);
        // This tray ends at x 300, far left of 1494, so the frame is the same as with no tray.
        QTest::newRow("tray out of the way")
            << QRectF(0, 0, 1920, 1080) << QRectF(0, 0, 1920, 1080) << 426.0
            << QRectF(0, 0, 300, 32) << QRectF(1494, 0, 426, 1080) << QRectF(1919, 0, 0, 1080);
        // The tray's x 1840 lies outside this screen's frame, which starts at 1920, so it is
        // ignored and the frame spans the full visible area.
        QTest::newRow("tray on the other monitor")
            << QRectF(1920, 0, 1920, 1080) << QRectF(1920, 0, 1920, 1080) << 426.0
            << QRectF(1840, 0, 80, 32) << QRectF(3414, 0, 426, 1080) << QRectF(3839, 0, 0, 1080);
        // The tray's y 4 to 36 lies inside the band the visible area already leaves out, so only
        // that area counts.
        QTest::newRow("tray in its own reserved room")
            << QRectF(0, 0, 1920, 1080) << QRectF(0, 40, 1920, 1040) << 426.0
            << QRectF(1840, 4, 80, 32) << QRectF(1494, 40, 426, 1040) << QRectF(1919, 40, 0, 1040);
    }
    void frames()
    {
        QFETCH(QRectF, frame);
        QFETCH(QRectF, visible);
        QFETCH(double, width);
        QFETCH(QRectF, tray);
        QFETCH(QRectF, open);
        QFETCH(QRectF, closed);
        const auto screen = FakeDesktopServer::makeScreen(u"S"_qs, u"S"_qs, frame, visible);
        // An empty data cell, QRectF(), is null and stands for no tray area.
        const auto area = tray.isNull() ? std::nullopt : std::optional<QRectF>(tray);
        QCOMPARE(MenuWindowController::menuFrame(screen, true, width, area), open);
        QCOMPARE(MenuWindowController::menuFrame(screen, false, width, area), closed);
        // Without a screen the result is an empty rectangle, whatever the other arguments.
        QCOMPARE(MenuWindowController::menuFrame(std::nullopt, true, width, area), QRectF());
    }

    void opensAtTheRightEdgeOfTheScreenUnderTheMouse()
    {
        Panel panel;
        panel.preferences.setScreenGridStyle(ScreenGridStyle::sonoma);
        const MenuVisibility& visibility = *panel.controller->context().menuVisibility();
        // Before any opening, the visibility is both hidden and about to stay hidden.
        QVERIFY(visibility.isHidden() && visibility.willBeHidden());
        panel.open();
        QCOMPARE(panel.frame(), QRectF(3840 - 426, 40, 426, 1040));
        QVERIFY(panel.controller->window()->isVisible());
        QVERIFY(!visibility.isHidden() && !visibility.willBeHidden());
        QCOMPARE(panel.sink->menuOpenings, 1);
        // The recorded operations are joined so that each can be searched for as a substring. On
        // failure the whole list is printed.
        const QString state = panel.server.windowOperations().join(u", "_qs);
        QVERIFY2(state.contains(u"layer above"_qs) && state.contains(u"all desktops"_qs) &&
                     state.contains(u"skip taskbar"_qs),
                 qPrintable(state));
        QTRY_COMPARE(panel.controller->contentItem()->width(), 426.0);
    }

    void aSecondOpenDuringTheWaitSlidesInOnce()
    {
        // The manual clock is shared before the panel exists, so the controller's wait is timed
        // only by advance.
        ManualClock clock;
        SharedClockScope scope(clock);
        Panel panel;
        QList<int> widths;
        // Records every width the window takes during the slides; checking that the list is sorted
        // proves the slide never restarted or shrank.
        connect(panel.controller->window(), &QWindow::widthChanged, this,
                [&](int width) { widths.append(width); });
        panel.controller->openMenu();
        clock.advance(30ms);
        panel.controller->openMenu();
        clock.advance(20ms);
        // The slide starts 0.05 s after the first request: the second neither restarts the
        // wait nor schedules a slide of its own.
        QVERIFY(panel.controller->isAnimating());
        QTRY_VERIFY(!widths.isEmpty() && widths.last() > 100);
        // The second request's moment comes while the first slide runs.
        clock.advance(30ms);
        QTRY_VERIFY(panel.controller->isOpen());
        QVERIFY2(std::ranges::is_sorted(widths), qPrintable(QString::number(widths.size())));
        // Waits 350 ms of real time so that a second slide, if one had been scheduled, would have
        // run and been recorded before the count is checked.
        QTest::qWait(350);
        QCOMPARE(panel.sink->menuOpenings, 1);
    }

    void requestsDuringASlideAreDropped()
    {
        Panel panel;
        panel.controller->toggle();
        QTRY_VERIFY(panel.controller->isAnimating());
        // This toggle arrives during the opening slide and is dropped, so the panel still ends
        // open.
        panel.controller->toggle();
        QTRY_VERIFY(panel.controller->isOpen());
        QVERIFY(!panel.controller->isAnimating());

        panel.controller->closeMenu();
        // Closing starts its slide at once, without the wait that opening has; the open and close
        // that follow during it are both dropped.
        QVERIFY(panel.controller->isAnimating());
        panel.controller->openMenu();
        panel.controller->closeMenu();
        QTRY_VERIFY(!panel.controller->isAnimating());
        QVERIFY(!panel.controller->isOpen());
    }

    void closesOnAPressOutsideTheApplicationOnly()
    {
        Panel panel;
        QVERIFY(!panel.presses.isWatching());
        panel.open();
        QVERIFY(panel.presses.isWatching());
        const WId own = panel.controller->window()->winId();
        // A press reported with the panel's own window id leaves it open and starts no slide.
        panel.presses.press({0x5000001, own});
        QVERIFY(!panel.controller->isAnimating());
        QVERIFY(panel.controller->isOpen());

        panel.presses.press({0x5000001, 0x5000002});
        QTRY_VERIFY(panel.controller->context().menuVisibility()->willBeHidden());
        QTRY_VERIFY(!panel.controller->isOpen());
        const MenuVisibility& visibility = *panel.controller->context().menuVisibility();
        QVERIFY(visibility.isHidden());
        QVERIFY(!panel.controller->window()->isVisible());
        // The monitor is watched only while the panel is open: it starts on opening and stops once
        // the panel has closed.
        QVERIFY(!panel.presses.isWatching());
        QTRY_COMPARE(panel.controller->contentItem()->width(), 0.0);
    }

    // A press read when the pointer is no longer over the window it went down on (a drag out
    // of the panel; a popover's "Delete" that took the popover and its widget away): the
    // window's own copy of the press, stamped by the window system a little apart, tells.
    void aPressReadAfterItsWindowLeftTheMarkIsJudgedByTheWindowsCopy_data()
    {
        QTest::addColumn<bool>("onThePanel");
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<qint64>("copyLater");
        QTest::addColumn<bool>("staysOpen");
        QTest::newRow("on the panel") << true << QPointF(4, 4) << qint64(0) << true;
        QTest::newRow("on the panel, its copy stamped later")
            << true << QPointF(4, 4) << qint64(6) << true;
        QTest::newRow("on a popover gone since") << false << QPointF(20, 30) << qint64(0) << true;
        QTest::newRow("on a popover gone since, its copy stamped later")
            << false << QPointF(20, 30) << qint64(6) << true;
        // A popover's pointer grab brings it a press on the desktop, outside its own rectangle.
        QTest::newRow("on the desktop, brought to a popover by its grab")
            << false << QPointF(-300, 40) << qint64(0) << false;
        // The window's copy is stamped 900 ms before the monitor's press, too far apart to count
        // as the same press, so the panel closes.
        QTest::newRow("long after a press on the panel")
            << true << QPointF(4, 4) << qint64(-900) << false;
    }
    void aPressReadAfterItsWindowLeftTheMarkIsJudgedByTheWindowsCopy()
    {
        QFETCH(bool, onThePanel);
        QFETCH(QPointF, at);
        QFETCH(qint64, copyLater);
        QFETCH(bool, staysOpen);
        Panel panel;
        panel.open();
        QWindow popover;
        popover.resize(300, 400);
        // The panel's window or a 300x400 window playing the gone popover, depending on the row;
        // (-300, 40) falls outside that window's rectangle.
        QWindow* window = onThePanel ? static_cast<QWindow*>(panel.controller->window()) : &popover;
        // The shared time for all the stamps: the window's copy gets it plus copyLater, and the
        // monitor reports the press at this time itself.
        const quint64 time = 7110745;
        QMouseEvent down(QEvent::MouseButtonPress, at, window->mapToGlobal(at), Qt::LeftButton,
                         Qt::LeftButton, {});
        down.setTimestamp(time + copyLater);
        QCoreApplication::sendEvent(window, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, at, window->mapToGlobal(at), Qt::LeftButton,
                       Qt::NoButton, {});
        up.setTimestamp(time + copyLater + 40);
        QCoreApplication::sendEvent(window, &up);

        // Read while the pointer is over another program's window.
        panel.presses.press({0x5000001, 0x5000002}, time);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        if (staysOpen) {
            QVERIFY(!panel.controller->context().menuVisibility()->willBeHidden());
            QVERIFY(panel.controller->isOpen());
            // A later press out there closes it.
            panel.presses.press({0x5000001, 0x5000002}, time + 900);
        }
        QTRY_VERIFY(panel.controller->context().menuVisibility()->willBeHidden());
        QTRY_VERIFY(!panel.controller->isOpen());
    }

    void theUpdateCardsSkipFlagIsReadAtTheFirstShowing()
    {
        // Both flags are stored before the panel is made, and both are removed at the end, so
        // later tests start without them.
        Brannox::UserDefaults::standard().setObject(u"update-card-2.1"_qs, true);
        Brannox::UserDefaults::standard().setObject(u"update-card-2.2"_qs, true);
        Panel panel;
        MenuUpdateCard& card = *panel.controller->context().updateCard();
        card.setAvailableVersion(u"2.1"_qs);
        // Before the first opening no flag has been read yet, so the card for 2.1 shows.
        QVERIFY(card.isShown());
        panel.open();
        // The first opening reads the flag for 2.1, which is true, so the card hides.
        QVERIFY(!card.isShown());
        panel.controller->closeMenu();
        QTRY_VERIFY(!panel.controller->isOpen());

        // Read once: a version published later meets the flag as it is by then.
        Panel later;
        MenuUpdateCard& laterCard = *later.controller->context().updateCard();
        // Here the panel opens before any version is known, so the reading at the first showing
        // finds none. After that, 2.2 shows in spite of its stored flag, even across a second
        // opening.
        later.open();
        laterCard.setAvailableVersion(u"2.2"_qs);
        QVERIFY(laterCard.isShown());
        later.controller->closeMenu();
        QTRY_VERIFY(!later.controller->isOpen());
        later.open();
        QVERIFY(laterCard.isShown());
        Brannox::UserDefaults::standard().removeObject(u"update-card-2.1"_qs);
        Brannox::UserDefaults::standard().removeObject(u"update-card-2.2"_qs);
    }

    void thePanelFollowsTheGridStyleWhileOpen()
    {
        Panel panel;
        panel.preferences.setScreenGridStyle(ScreenGridStyle::tirvelle);
        panel.open();
        // With the tirvelle grid style the open panel is 410 wide; switching to sonoma while open
        // slides it to 426 on the same screen.
        QCOMPARE(panel.frame().width(), 410.0);
        panel.preferences.setScreenGridStyle(ScreenGridStyle::sonoma);
        QVERIFY(panel.controller->isAnimating());
        QTRY_VERIFY(!panel.controller->isAnimating());
        QCOMPARE(panel.frame(), QRectF(3840 - 426, 40, 426, 1040));
        QTRY_COMPARE(panel.controller->contentItem()->width(), 426.0);
    }
};

TIRVELLE_TEST_MAIN(MenuWindowControllerTest)
#include "tst_MenuWindowController.moc"
