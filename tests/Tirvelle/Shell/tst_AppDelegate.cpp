/*
 * Tests the application delegate, which decides when to create the AppContext and passes launch
 * requests on to it. uptimeOf turns a fixed number into the uptime callback the delegate consults;
 * below 120 seconds of uptime the start waits 30 seconds on the manual clock. Reopen, URL and
 * preferences requests made during that wait, or while a launch-time question is open, take effect
 * only once the context exists. The other tests cover parsing btime from /proc/stat, the system
 * uptime, which URLs produce a support mail, and where the review card goes among stored widgets.
 */
#include "Tirvelle/Shell/AppDelegate.h"

#include "Tirvelle/Shell/PreferencesWindowController.h"
#include "Tirvelle/Shell/RequestReviewCard.h"
#include "Tirvelle/Shell/RequestReviewPlugin.h"
#include "Tirvelle/Shell/ScreenGrid.h"
#include "Tirvelle/Shell/WidgetQuickWindow.h"
#include "Tirvelle/Shell/WidgetWindowController.h"
#include "Tirvelle/Shell/WindowManager.h"
#include "Tirvelle/SidePanel/MenuWindowController.h"

#include "tests/Support/ManualClock.h"
#include "tests/Support/TestMain.h"
#include "tests/Tirvelle/Shell/AppFixture.h"

#include <QFile>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QUrlQuery>

#include "Brannox/Foundation/WidgetsContext.h"

#include <QtQml/qqmlextensionplugin.h>

// Imports the statically linked QML plugin so that its QML types are registered for the windows
// these tests create.
Q_IMPORT_QML_PLUGIN(TirvellePlugin)

using namespace Tirvelle;
using namespace std::chrono_literals;

namespace {

// The lambda captures the value, and each call returns it; nullopt stands for an uptime that
// cannot be read.
AppDelegate::Uptime uptimeOf(std::optional<double> seconds)
{
    return [seconds] { return seconds; };
}

// The support mails the application handed to the user's mail program.
int supportMails(const Test::AppFixture& app)
{
    // Counts the opened URLs that are mailto URLs to the support address; for a mailto URL the
    // address is the URL's path.
    return int(std::count_if(app.opened.cbegin(), app.opened.cend(), [](const QUrl& url) {
        return url.scheme() == u"mailto" && url.path() == u"support@tirvelle.org";
    }));
}

bool isCard(const Brannox::BaseWidget* widget)
{
    // qobject_cast gives null for any widget that is not a review card.
    return qobject_cast<const RequestReviewCard*>(widget) != nullptr;
}

} // namespace

class AppDelegateTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Only a line whose key is exactly btime counts: a longer key such as btimes, a non-numeric
    // value or a missing line gives nullopt.
    void bootTimeComesFromProcStat_data()
    {
        QTest::addColumn<QByteArray>("stat");
        QTest::addColumn<std::optional<qint64>>("expected");
        QTest::newRow("among other lines")
            << QByteArray("cpu  1 2 3\nintr 5\nctxt 9\nbtime 1797247217\nprocesses 12\n")
            << std::optional<qint64>(1797247217);
        QTest::newRow("missing") << QByteArray("cpu 1\nctxt 2\n") << std::optional<qint64>();
        QTest::newRow("not a number") << QByteArray("btime soon\n") << std::optional<qint64>();
        QTest::newRow("a longer key") << QByteArray("btimes 5\n") << std::optional<qint64>();
    }
    void bootTimeComesFromProcStat()
    {
        QFETCH(QByteArray, stat);
        QFETCH(std::optional<qint64>, expected);
        QCOMPARE(AppDelegate::bootTime(stat), expected);
    }

    void uptimeAgreesWithTheKernel()
    {
        QFile file(QStringLiteral("/proc/uptime"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The first field of /proc/uptime is the number of seconds since boot.
        const double kernel = file.readLine().split(' ').value(0).toDouble();
        const auto uptime = AppDelegate::systemUptime();
        QVERIFY(uptime);
        // Whole seconds of two clocks read a moment apart.
        QVERIFY2(std::abs(*uptime - kernel) <= 2.0, qPrintable(QString::number(*uptime - kernel)));
    }

    // Below 120 seconds of uptime the start is deferred, 0 included; exactly 120, longer uptimes
    // and an unknown uptime start at once.
    void aFreshBootDefersTheStart_data()
    {
        QTest::addColumn<std::optional<double>>("uptime");
        QTest::addColumn<bool>("deferred");
        QTest::newRow("119 s") << std::optional(119.0) << true;
        QTest::newRow("0 s") << std::optional(0.0) << true;
        QTest::newRow("120 s") << std::optional(120.0) << false;
        QTest::newRow("a day") << std::optional(86400.0) << false;
        QTest::newRow("unknown") << std::optional<double>() << false;
    }
    void aFreshBootDefersTheStart()
    {
        QFETCH(std::optional<double>, uptime);
        QFETCH(bool, deferred);
        Test::ManualClock clock;
        Test::SharedClockScope scope(clock);
        Test::AppFixture app;
        app.storeLaterStart();
        AppDelegate delegate(app.services(), uptimeOf(uptime));
        delegate.applicationDidFinishLaunching();
        QCOMPARE(delegate.isStarted(), !deferred);
        if (!deferred) {
            QVERIFY(app.statusItem.visible);
            return;
        }
        // The deferred start fires exactly at 30 seconds: at 29,999 ms there is no context, no
        // status item and no grabbed hot key, and one more millisecond brings all four hot keys
        // and the current context.
        clock.advance(29'999ms);
        QVERIFY(!delegate.context());
        QVERIFY(!app.statusItem.visible);
        QVERIFY(app.hotKeys.grabbed.isEmpty());
        clock.advance(1ms);
        QVERIFY(delegate.isStarted());
        QVERIFY(app.statusItem.visible);
        QCOMPARE(app.hotKeys.grabbed.size(), 4);
        QCOMPARE(AppContext::current(), delegate.context());
    }

    void terminationDuringTheWaitKeepsTheStoredList()
    {
        Test::ManualClock clock;
        Test::SharedClockScope scope(clock);
        Test::AppFixture app;
        app.storeLaterStart();
        {
            AppDelegate delegate(app.services(), uptimeOf(119));
            delegate.applicationDidFinishLaunching();
            delegate.applicationShouldHandleReopen();
            // Terminating while the start is still pending and destroying the delegate must leave
            // the stored widget list as the fixture wrote it, even after a clock jump long enough
            // for any pending start to fire.
            delegate.applicationWillTerminate();
        }
        clock.advance(60s);
        QCOMPARE(app.store.object(QStringLiteral("kUserdefaultsWidgets")).toString(),
                 Test::AppFixture::storedList());
    }

    void requestsDuringTheWaitRunAfterTheStart()
    {
        Test::ManualClock clock;
        Test::SharedClockScope scope(clock);
        Test::AppFixture app;
        app.storeLaterStart();
        AppDelegate delegate(app.services(), uptimeOf(10));
        delegate.applicationDidFinishLaunching();
        delegate.applicationShouldHandleReopen();
        delegate.openUrls({QStringLiteral("tirvelle://contact-us")});
        delegate.openPreferences();
        // Nothing runs during the wait; after the 30-second start and the panel's open delay, the
        // queued reopen, contact mail and settings window all appear, with settings on General.
        QCOMPARE(supportMails(app), 0);
        clock.advance(30s);
        // The panel slides in after its short wait.
        clock.advance(std::chrono::milliseconds(MenuWindowController::openDelayMs));
        QTRY_VERIFY(delegate.context()->windowManager().menuWindowController().isOpen());
        QCOMPARE(supportMails(app), 1);
        PreferencesWindowController& settings =
            delegate.context()->windowManager().preferencesWindowController();
        QVERIFY(settings.window()->isVisible());
        QCOMPARE(settings.preferenceRouter().currentTab(), PreferenceTab::general);
    }

    void requestsDuringTheLaunchQuestionWaitForTheStart()
    {
        Test::AppFixture app;
        app.storeLaterStart();
        app.store.setObject(QStringLiteral("kUserdefaultsHideWidgets"), true);
        // The delegate's address is filled in after construction but before
        // applicationDidFinishLaunching, which is when the question lambda runs.
        AppDelegate* running = nullptr;
        bool startedWhileAsked = true;
        // The fixture calls this lambda for the launch question that the stored hide-widgets flag
        // triggers; the requests made inside it must wait until the delegate has started.
        app.question = [&] {
            // The question's own event loop lets a second launch's calls in.
            startedWhileAsked = running->isStarted();
            running->applicationShouldHandleReopen();
            running->openUrls({QStringLiteral("tirvelle://contact-us")});
            return WidgetsScreen::HiddenWidgetsAnswer{true, false};
        };
        AppDelegate delegate(app.services(), uptimeOf(std::nullopt));
        running = &delegate;
        delegate.applicationDidFinishLaunching();
        QVERIFY(!startedWhileAsked);
        QVERIFY(delegate.isStarted());
        QTRY_VERIFY(delegate.context()->windowManager().menuWindowController().isOpen());
        QCOMPARE(supportMails(app), 1);
    }

    void reopeningTogglesTheSidePanel()
    {
        Test::AppFixture app;
        app.storeLaterStart();
        AppDelegate delegate(app.services(), uptimeOf(std::nullopt));
        delegate.applicationDidFinishLaunching();
        // Each reopen toggles the side panel, which opens and closes through the event loop.
        MenuWindowController& panel = delegate.context()->windowManager().menuWindowController();
        delegate.applicationShouldHandleReopen();
        QTRY_VERIFY(panel.isOpen());
        delegate.applicationShouldHandleReopen();
        QTRY_VERIFY(!panel.isOpen());
    }

    void onlyTheContactAddressDoesAnything_data()
    {
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<int>("mails");
        QTest::newRow("contact-us") << QStringList{"tirvelle://contact-us"} << 1;
        // Path and query do not matter; only the scheme and the host are checked.
        // "contact-us@other" parses with host "other", so it sends nothing.
        QTest::newRow("with a path") << QStringList{"tirvelle://contact-us/now?x=1"} << 1;
        // One flow per call: each copy would make a mail of its own.
        QTest::newRow("twice") << QStringList{"tirvelle://contact-us", "tirvelle://contact-us"}
                               << 1;
        QTest::newRow("another host") << QStringList{"tirvelle://other"} << 0;
        QTest::newRow("no host") << QStringList{"tirvelle:contact-us"} << 0;
        QTest::newRow("another scheme") << QStringList{"https://contact-us"} << 0;
        QTest::newRow("not an address") << QStringList{"--verbose"} << 0;
        // Scheme and host are compared exactly, as written.
        QTest::newRow("upper case") << QStringList{"TIRVELLE://CONTACT-US"} << 0;
        QTest::newRow("upper-case host") << QStringList{"tirvelle://Contact-Us"} << 0;
        QTest::newRow("upper-case scheme") << QStringList{"Tirvelle://contact-us"} << 0;
        QTest::newRow("host as user") << QStringList{"tirvelle://contact-us@other"} << 0;
    }
    void onlyTheContactAddressDoesAnything()
    {
        QFETCH(QStringList, urls);
        QFETCH(int, mails);
        Test::AppFixture app;
        app.storeLaterStart();
        AppDelegate delegate(app.services(), uptimeOf(std::nullopt));
        delegate.applicationDidFinishLaunching();
        delegate.openUrls(urls);
        QCOMPARE(supportMails(app), mails);
        if (mails > 0) {
            // The mail itself: the support address, its subject and the system report.
            const QUrlQuery query(app.opened.constLast());
            QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                     QStringLiteral("Tirvelle Support"));
            QVERIFY(!query.queryItemValue(QStringLiteral("body")).isEmpty());
        }
    }

    void manyContactAddressesMakeOneMail()
    {
        Test::AppFixture app;
        app.storeLaterStart();
        AppDelegate delegate(app.services(), uptimeOf(std::nullopt));
        delegate.applicationDidFinishLaunching();
        // A hundred thousand copies in one call still make one mail. The second call leads with
        // maximumUrls other URLs, so its contact URL at position maximumUrls is not acted on and
        // the count stays at one.
        delegate.openUrls(QStringList(100000, QStringLiteral("tirvelle://contact-us")));
        delegate.openUrls(
            QStringList(AppDelegate::maximumUrls, QStringLiteral("tirvelle://other")) +
            QStringList{QStringLiteral("tirvelle://contact-us")});
        QCOMPARE(supportMails(app), 1);
    }

    void theReviewCardComesAfterTheStoredWidgets()
    {
        Test::AppFixture app;
        app.storeLaterStart();
        // A stopwatch stored at the first free cell, where a card placed first would go too.
        const QPointF first =
            ScreenGrid(app.server.screens().first(), GridMetrics::tirvelle()).freeOrigin(1, 1, {});
        app.store.setObject(
            QStringLiteral("kUserdefaultsWidgets"),
            QStringLiteral(R"([{"type":"stopwatch","size":"small","positions":[{"screen":"%1",)"
                           R"("space":"","origin":{"x":%2,"y":%3}}]}])")
                .arg(app.server.screens().first().displayUuid)
                .arg(first.x(), 0, 'g', 17)
                .arg(first.y(), 0, 'g', 17));
        // An initial date two days back, with the sandbox variable set, is the setting in which
        // the card is expected to appear.
        app.store.setObject(QString(RequestReviewPlugin::kInitialDateKey),
                            QDateTime::currentDateTimeUtc().addDays(-2));
        QProcessEnvironment sandbox;
        sandbox.insert(QStringLiteral("APP_SANDBOX_CONTAINER_ID"), QStringLiteral("tirvelle"));
        AppDelegate delegate(app.services(sandbox), uptimeOf(std::nullopt));
        delegate.applicationDidFinishLaunching();
        WidgetsScreen& screen = *delegate.context()->widgetsScreen();
        QTRY_VERIFY(screen.isLoaded());
        QTRY_VERIFY(std::ranges::any_of(screen.widgets(), isCard));
        QVERIFY(screen.widgets().size() > 1);
        // Every widget has its window, and none covers another's footprint.
        QCOMPARE(screen.containers().size(), screen.widgets().size());
        // The footprint leaves out the overlay strip at the bottom of each frame, so windows may
        // overlap only in that strip.
        const auto footprint = [](const WidgetWindowController* container) {
            return container->frame().adjusted(0, 0, 0, -WidgetWindowController::overlayStrip);
        };
        for (const WidgetWindowController* one : screen.containers()) {
            for (const WidgetWindowController* other : screen.containers()) {
                if (one != other)
                    QVERIFY(!footprint(one).intersects(footprint(other)));
            }
        }
        Brannox::BaseWidget* card = *std::ranges::find_if(screen.widgets(), isCard);
        // Closes the card by calling its close slot by name; afterwards every remaining widget
        // must still have exactly one container.
        QMetaObject::invokeMethod(card, "close");
        QTRY_VERIFY(std::ranges::none_of(screen.widgets(), isCard));
        QCOMPARE(screen.containers().size(), screen.widgets().size());
        // This class has no cleanup, so the shared sandbox flag that the environment set is
        // cleared here by hand.
        Brannox::WidgetsContext::shared().setSandboxed(false);
    }
};

TIRVELLE_TEST_MAIN(AppDelegateTest)
#include "tst_AppDelegate.moc"
