/*
 * Tests the browser widget, its view model and its web-view controllers without a web engine: a
 * spy on each controller's loadRequested stands for the page that would be loaded, while a fake
 * network monitor and a manual clock drive offline waits, automatic reloads and the navigation
 * timeout. init installs the monitor and clock as the shared instances before each test, and
 * cleanup restores the previous ones. The Browser helper builds a widget with an address and
 * attaches views the way its windows would. The tests cover decoding stored components, parsing
 * typed addresses, which links open outside, mirroring a navigation across windows, toolbar
 * commands, refresh timing and the history keys.
 */
#include "Brannox/Foundation/WidgetRegistry.h"
#include "Brannox/Media/RemoteURLSource.h"
#include "Brannox/Web/BrowserWidget.h"
#include "Brannox/Web/BrowserWidgetViewModel.h"
#include "Brannox/Web/WidgetWebViewController.h"
#include "tests/Support/FakeNetworkStatusMonitor.h"
#include "tests/Support/ManualClock.h"
#include "tests/Support/TestMain.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include <memory>

using Brannox::BrowserWidget;
using Brannox::BrowserWidgetViewModel;
using Brannox::Components;
using Brannox::WidgetSizeType;
using Brannox::WidgetWebViewController;
using Tirvelle::Test::FakeNetworkStatusMonitor;
using Tirvelle::Test::ManualClock;
using Tirvelle::Test::SharedClockScope;
using namespace std::chrono_literals;

namespace {

// The addresses each view was asked to load, in order.
class LoadLog
{
public:
    // The spy connects when the log is made, so it records only loads requested afterwards; tests
    // create the log after their set-up calls so that those calls are not counted.
    explicit LoadLog(WidgetWebViewController* view)
        : m_spy(view, &WidgetWebViewController::loadRequested)
    {}
    QStringList loads() const
    {
        QStringList urls;
        // Each recorded emission carries the requested QUrl as its first argument; it is turned
        // into a string so it can be compared with plain string lists.
        for (const QList<QVariant>& call : m_spy)
            urls.append(call.first().toUrl().toString());
        return urls;
    }
    void clear() { m_spy.clear(); }

private:
    QSignalSpy m_spy;
};

// A browser with views on screen, as its windows would make them (the QML view attaches each).
struct Browser
{
    // An empty QString gives a browser stored without a page of its own, as
    // aBrowserWithoutAPageLoadsNothing uses.
    explicit Browser(const QString& url = QStringLiteral("https://example.org/"))
    {
        widget.setUrl(url);
    }
    WidgetWebViewController* addView()
    {
        // Attaching with no item still counts as being on screen, while a view that is made but
        // never attached shows no overlay (see aViewOffScreenShowsNoStateView).
        WidgetWebViewController* view = widget.viewModel()->makeWebView();
        view->attach(nullptr);
        return view;
    }
    BrowserWidget widget{false};
};

} // namespace

class TestBrowserWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function; the monitor starts reachable, setShared hands back the
    // monitor it replaces so cleanup can put it back, and the scope makes the manual clock the
    // shared clock for as long as it lives.
    void init()
    {
        m_network = std::make_unique<FakeNetworkStatusMonitor>(true);
        m_previousNetwork = Brannox::NetworkStatusMonitor::setShared(m_network.get());
        m_clock = std::make_unique<ManualClock>();
        m_clockScope = std::make_unique<SharedClockScope>(*m_clock);
    }
    void cleanup()
    {
        // The scope goes first because it refers to the clock, and the previous monitor is
        // restored before the fake is destroyed, so the shared monitor never points at a deleted
        // object.
        m_clockScope.reset();
        m_clock.reset();
        Brannox::NetworkStatusMonitor::setShared(m_previousNetwork);
        m_network.reset();
    }

    void aNewBrowserShowsTheDefaultPage()
    {
        // A preview made through the registry by its type name must already be a BrowserWidget,
        // and its real copy must show the same default page.
        const auto widget = Brannox::WidgetRegistry::makePreview(u"browser", true);
        auto* browser = qobject_cast<BrowserWidget*>(widget.get());
        QVERIFY(browser);
        QCOMPARE(browser->url(), BrowserWidget::defaultAddress());
        QCOMPARE(qobject_cast<BrowserWidget*>(browser->realCopy().get())->url(),
                 BrowserWidget::defaultAddress());
        QCOMPARE(browser->window().sizeType(), WidgetSizeType::xLarge);
        QVERIFY(!browser->refreshEnabled());
        // The default period is 300 seconds; automaticReloads relies on it by expecting no reload
        // at 299 s and one at 300 s.
        QCOMPARE(browser->refresh(), 300.0);
        QVERIFY(!browser->desktopVersion());
        QVERIFY(!browser->showToolbar());
        QCOMPARE(browser->supportedSizeTypes(),
                 (QList<WidgetSizeType>{WidgetSizeType::large, WidgetSizeType::xLarge}));
        // Every setting is written even when it still has its default value.
        const Components stored = browser->components();
        for (const char* key :
             {"url", "refreshEnabled", "refresh", "desktopVersion", "showToolbar"})
            QVERIFY2(stored.contains(QLatin1StringView(key)), key);
    }

    // A missing, zero or negative period falls back to 300 with refreshing off, and an address
    // that is not a string decodes as no address at all.
    void decoding_data()
    {
        QTest::addColumn<Components>("components");
        QTest::addColumn<QString>("url");
        QTest::addColumn<double>("refresh");
        QTest::addColumn<bool>("refreshEnabled");
        QTest::newRow("every minute")
            << Components{{"refresh", 60}, {"refreshEnabled", true}, {"url", "https://a.test/"}}
            << "https://a.test/" << 60.0 << true;
        QTest::newRow("no period")
            << Components{{"url", "https://a.test/"}} << "https://a.test/" << 300.0 << false;
        // A period no timer can keep (it would reload without pause) takes the default.
        QTest::newRow("zero period") << Components{{"refresh", 0}, {"url", "https://a.test/"}}
                                     << "https://a.test/" << 300.0 << false;
        QTest::newRow("negative period") << Components{{"refresh", -5}, {"url", "https://a.test/"}}
                                         << "https://a.test/" << 300.0 << false;
        // A stored browser without a page of its own shows none, not the default page.
        QTest::newRow("nothing") << Components{} << "" << 300.0 << false;
        // A number such as 12 is not turned into text: the address comes out empty.
        QTest::newRow("address as a number") << Components{{"url", 12}} << "" << 300.0 << false;
        QTest::newRow("address as a list")
            << Components{{"url", QVariantList{"https://a.test/"}}} << "" << 300.0 << false;
    }
    void decoding()
    {
        QFETCH(Components, components);
        QFETCH(QString, url);
        QFETCH(double, refresh);
        QFETCH(bool, refreshEnabled);
        // Decoding happens in the constructor that takes stored components.
        const BrowserWidget widget(components);
        QCOMPARE(widget.url(), url);
        QCOMPARE(widget.refresh(), refresh);
        QCOMPARE(widget.refreshEnabled(), refreshEnabled);
    }

    // The page's "url" is also the web-address background's key: read alone, it would give every
    // restored browser a background of its own page, written back with its kind at the next save.
    void thePageIsNoBackground()
    {
        // No photoSource key is stored, so the "url" key must be read as the page only.
        const Components stored{{"url", "https://news.test/page"}, {"showToolbar", true}};
        const BrowserWidget widget(stored);
        QCOMPARE(widget.url(), u"https://news.test/page"_qs);
        QVERIFY(!widget.window().photoSource());
        const Components written = widget.components();
        QVERIFY(!written.contains(u"photoSource"_qs));
        QCOMPARE(written.value(u"url"_qs).toString(), u"https://news.test/page"_qs);
        // Decoding what was written and writing it again gives the same components, so saving does
        // not change a browser from one session to the next.
        QCOMPARE(BrowserWidget(written).components(), written);
    }
    void aBackgroundWrittenWithItsKindStays()
    {
        // With photoSource set to "url", the same "url" value is read as the background too.
        const Components stored{{"url", "https://pictures.test/cat.jpg"}, {"photoSource", "url"}};
        const BrowserWidget widget(stored);
        QVERIFY(widget.window().photoSource());
        QCOMPARE(widget.components().value(u"photoSource"_qs).toString(), u"url"_qs);
    }

    void typedAddresses_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("address");
        QTest::newRow("bare name") << "example.org"
                                   << "https://example.org";
        QTest::newRow("plain http stays") << "http://example.org/a"
                                          << "http://example.org/a";
        // No prefix, and no scheme: nothing to load.
        QTest::newRow("name starting with http") << "httpbin.org"
                                                 << "";
        // The test is case-sensitive: the prefix comes in front of the capital scheme.
        QTest::newRow("capital scheme") << "HTTPS://example.org"
                                        << "https://https//example.org";
        // A space inside the name makes the text unparseable, so no address comes back.
        QTest::newRow("space") << "exa mple.org"
                               << "";
        // An empty address (a stored browser without a page) is no page to load.
        QTest::newRow("nothing") << ""
                                 << "";
    }
    void typedAddresses()
    {
        QFETCH(QString, typed);
        QFETCH(QString, address);
        // addressOf yields either an address or nothing; nothing is compared as an empty string.
        const auto url = WidgetWebViewController::addressOf(typed);
        QCOMPARE(url ? url->toString() : QString(), address);
    }

    // Only http and https links with a host, and mailto links with an address, are handed on; any
    // other scheme, and those two cases without a host or address, stay inside.
    void linksLeaveOnlyForTheWeb_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("leaves");
        QTest::newRow("https") << "https://example.org/a" << true;
        QTest::newRow("http") << "http://example.org/" << true;
        QTest::newRow("mail") << "mailto:someone@example.org" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("own scheme") << "tirvelle://contact-us" << false;
        QTest::newRow("other program") << "steam://run/1" << false;
        QTest::newRow("no host") << "https:///path" << false;
        QTest::newRow("empty mail") << "mailto:" << false;
    }
    void linksLeaveOnlyForTheWeb()
    {
        QFETCH(QString, link);
        QFETCH(bool, leaves);
        QList<QUrl> opened;
        // The recorder replaces the real opener, so no link leaves the test, and returning true
        // reports each handed-on link as opened.
        WidgetWebViewController::setExternalOpener([&opened](const QUrl& url) {
            opened.append(url);
            return true;
        });
        // The result must match whether the opener was called, checked by counting what it
        // recorded.
        QCOMPARE(WidgetWebViewController::openExternally(QUrl(link)), leaves);
        QCOMPARE(opened.size(), leaves ? 1 : 0);
        WidgetWebViewController::setExternalOpener({});
    }

    // Offline loads wait; when the network comes back only the newest goes through.
    void onlyTheNewestOfflineLoadRuns()
    {
        Browser browser;
        WidgetWebViewController* view = browser.addView();
        LoadLog log(view);
        // Going offline before the load is what makes it wait instead of being requested.
        m_network->setReachable(false);
        view->load(u"first.test"_qs);
        QVERIFY(view->isOverlayShown());
        QCOMPARE(view->overlayText(), u"No internet connection"_qs);
        QCOMPARE(view->overlayImage(), u"wifi.slash"_qs);
        QVERIFY(!view->isPageVisible());
        view->load(u"second.test"_qs);
        // Nothing is emitted while offline, even though two loads have been made.
        QCOMPARE(log.loads(), QStringList());
        m_network->setReachable(true);
        QCOMPARE(log.loads(), QStringList{u"https://second.test"_qs});
        QVERIFY(!view->isOverlayShown());
        QVERIFY(view->isPageVisible());
    }

    void aLoadTheParserRefusesChangesNothing()
    {
        Browser browser;
        WidgetWebViewController* view = browser.addView();
        // The overlay is shown by hand, so the test can see that a refused address leaves it in
        // place.
        view->showOverlay(u"wifi.slash"_qs, u"No internet connection"_qs);
        LoadLog log(view);
        view->load(u"exa mple.org"_qs);
        QVERIFY(view->isOverlayShown());
        QCOMPARE(log.loads(), QStringList());
    }

    void aViewOffScreenShowsNoStateView()
    {
        Browser browser;
        // The view is made but not attached, so it counts as off screen.
        WidgetWebViewController* view = browser.widget.viewModel()->makeWebView();
        m_network->setReachable(false);
        view->load(u"example.org"_qs);
        QVERIFY(!view->isOverlayShown());
        QVERIFY(view->isPageVisible());
    }

    // A browser stored without a page shows none until the user types one.
    void aBrowserWithoutAPageLoadsNothing()
    {
        Browser browser(QString{});
        WidgetWebViewController* view = browser.addView();
        LoadLog log(view);
        // With an empty address, neither the view appearing nor a reload-all has a page to load;
        // only a typed address does.
        browser.widget.viewModel()->viewAppeared();
        browser.widget.viewModel()->reloadAll();
        QCOMPARE(log.loads(), QStringList());
        browser.widget.viewModel()->loadAll(u"a.test"_qs);
        QCOMPARE(log.loads(), QStringList{u"https://a.test"_qs});
    }

    // A closed window's view leaves the list: nothing it waited for runs, no reload reaches it.
    void aClosedWindowsViewStops()
    {
        Browser browser;
        WidgetWebViewController* stays = browser.addView();
        // A QPointer becomes null when the view is deleted, which the last check waits for.
        QPointer<WidgetWebViewController> closes = browser.addView();
        BrowserWidgetViewModel& model = *browser.widget.viewModel();
        QCOMPARE(model.webViewCount(), 2);
        LoadLog closedLog(closes);
        m_network->setReachable(false);
        closes->load(u"waiting.test"_qs);
        // Detaching takes the view out of the model's list at once, so the later reload-all and
        // the return of the network reach only the view that stays.
        closes->detach();
        QCOMPARE(model.webViewCount(), 1);
        QCOMPARE(model.webViews(), QList<WidgetWebViewController*>{stays});
        m_network->setReachable(true);
        model.reloadAll();
        QCOMPARE(closedLog.loads(), QStringList());
        // The view is not deleted inside detach, so the check polls until the pointer becomes
        // null.
        QTRY_VERIFY(!closes);
    }

    // Every window follows a navigation, each loading the page once; the one that navigated
    // is there already.
    void mirrorsFollowANavigationOnce()
    {
        Browser browser(u"https://start.test/"_qs);
        QList<WidgetWebViewController*> views{browser.addView(), browser.addView(),
                                              browser.addView()};
        // Every view first reports the start page, so all agree on what they show before one of
        // them navigates.
        for (WidgetWebViewController* view : views)
            view->reportUrl(QUrl(u"https://start.test/"_qs));
        std::vector<std::unique_ptr<LoadLog>> logs;
        for (WidgetWebViewController* view : views)
            logs.push_back(std::make_unique<LoadLog>(view));

        // The navigating view's address becomes the widget's and the model's; the other two views
        // each get exactly one load of it, and the view that navigated gets none.
        views[0]->reportUrl(QUrl(u"https://start.test/next"_qs));
        QCOMPARE(browser.widget.url(), u"https://start.test/next"_qs);
        QCOMPARE(browser.widget.viewModel()->address(), u"https://start.test/next"_qs);
        QCOMPARE(logs[0]->loads(), QStringList());
        QCOMPARE(logs[1]->loads(), QStringList{u"https://start.test/next"_qs});
        QCOMPARE(logs[2]->loads(), QStringList{u"https://start.test/next"_qs});

        // The followers arrive: nothing more is loaded anywhere.
        views[1]->reportUrl(QUrl(u"https://start.test/next"_qs));
        views[2]->reportUrl(QUrl(u"https://start.test/next"_qs));
        // The followers report the address the model already has, so the total stays at the two
        // loads from the navigation.
        QCOMPARE(logs[0]->loads().size() + logs[1]->loads().size() + logs[2]->loads().size(), 2);
    }

    void theToolbarActsOnEveryWindow()
    {
        Browser browser;
        WidgetWebViewController* first = browser.addView();
        WidgetWebViewController* second = browser.addView();
        QSignalSpy backs1(first, &WidgetWebViewController::goBackRequested);
        QSignalSpy backs2(second, &WidgetWebViewController::goBackRequested);
        QSignalSpy forwards2(second, &WidgetWebViewController::goForwardRequested);
        BrowserWidgetViewModel& model = *browser.widget.viewModel();
        // Each toolbar command is emitted once on every view, not only on the first.
        model.goBackAll();
        model.goForwardAll();
        QCOMPARE(backs1.size(), 1);
        QCOMPARE(backs2.size(), 1);
        QCOMPARE(forwards2.size(), 1);
        LoadLog log(second);
        model.loadAll(u"typed.test"_qs);
        QCOMPARE(log.loads(), QStringList{u"https://typed.test"_qs});
    }

    void theDesktopVersionReloadsTheShownPage()
    {
        Browser browser;
        WidgetWebViewController* view = browser.addView();
        // The view reports a page other than the widget's start address; switching to the desktop
        // version reloads that reported page.
        view->reportUrl(QUrl(u"https://shown.test/page"_qs));
        LoadLog log(view);
        browser.widget.setDesktopVersion(true);
        QCOMPARE(log.loads(), QStringList{u"https://shown.test/page"_qs});
    }

    void automaticReloads()
    {
        Browser browser;
        // Refreshing is turned on before any view exists; the timer counts from the manual clock.
        browser.widget.setRefreshEnabled(true);
        WidgetWebViewController* view = browser.addView();
        view->reportUrl(QUrl(u"https://shown.test/"_qs));
        LoadLog log(view);
        m_clock->advance(299s);
        // processEvents lets any due timer work run before the check that nothing has been loaded;
        // the positive checks use QTRY to poll.
        QCoreApplication::processEvents();
        QCOMPARE(log.loads().size(), 0);
        m_clock->advance(1s);
        QTRY_COMPARE(log.loads(), QStringList{u"https://shown.test/"_qs});

        // A new period counts from the change.
        m_clock->advance(100s);
        // The change comes at 400 s, 100 s after the first reload at 300 s. Counted from that
        // reload, the next one would come at 900 s, after the following 500 s; counted from the
        // change it comes at 1000 s, so exactly one load is seen at 900 s and the second only
        // after another 100 s.
        browser.widget.setRefresh(600);
        m_clock->advance(500s);
        QCoreApplication::processEvents();
        QCOMPARE(log.loads().size(), 1);
        m_clock->advance(100s);
        QTRY_COMPARE(log.loads().size(), 2);

        // Turning refreshing off stops the timer: an hour later the count is still two.
        browser.widget.setRefreshEnabled(false);
        QVERIFY(!browser.widget.viewModel()->isRefreshing());
        m_clock->advance(3600s);
        QCoreApplication::processEvents();
        QCOMPARE(log.loads().size(), 2);
    }

    // A stored period far below what the options offer is kept at the shortest interval: a
    // stored 0.001 would reload the page a thousand times a second.
    void aTinyStoredPeriodReloadsOnceASecond_data()
    {
        // Every row is below one second, down to the smallest subnormal double.
        QTest::addColumn<double>("stored");
        QTest::newRow("a millisecond") << 0.001;
        QTest::newRow("the smallest double") << 4.9e-324;
        QTest::newRow("half a second") << 0.5;
    }
    void aTinyStoredPeriodReloadsOnceASecond()
    {
        QFETCH(double, stored);
        BrowserWidget widget(
            Components{{"url", "https://a.test/"}, {"refreshEnabled", true}, {"refresh", stored}});
        // refresh() still reports the stored value; only the timer's interval is held at one
        // second.
        QCOMPARE(widget.refresh(), stored);
        WidgetWebViewController* view = widget.viewModel()->makeWebView();
        view->attach(nullptr);
        view->reportUrl(QUrl(u"https://a.test/"_qs));
        LoadLog log(view);
        // At 999 ms nothing has reloaded, at 1000 ms one reload, at 2000 ms two, and no extra
        // reload is waiting in the event queue.
        m_clock->advance(999ms);
        QCoreApplication::processEvents();
        QCOMPARE(log.loads().size(), 0);
        m_clock->advance(1ms);
        QTRY_COMPARE(log.loads().size(), 1);
        m_clock->advance(1s);
        QTRY_COMPARE(log.loads().size(), 2);
        QCoreApplication::processEvents();
        QCOMPARE(log.loads().size(), 2);
    }

    void aNavigationThatNeverFinishesShowsNoServerFound()
    {
        Browser browser;
        WidgetWebViewController* first = browser.addView();
        WidgetWebViewController* offScreen = browser.widget.viewModel()->makeWebView();
        // A started navigation that does not finish within 60 s shows the overlay: at 59 s it is
        // still hidden, at 60 s it appears.
        first->reportNavigationStarted();
        m_clock->advance(59s);
        QCoreApplication::processEvents();
        QVERIFY(!first->isOverlayShown());
        m_clock->advance(1s);
        QTRY_VERIFY(first->isOverlayShown());
        QCOMPARE(first->overlayText(), u"No server found"_qs);
        QCOMPARE(first->overlayImage(), u"square.stack.3d.up.trianglebadge.exclamationmark"_qs);
        // Only the view whose navigation is waiting gets the overlay; the unattached view shows
        // none.
        QVERIFY(!offScreen->isOverlayShown());

        // The next load clears it.
        first->load(u"example.org"_qs);
        // A new load clears the overlay at once.
        QVERIFY(!first->isOverlayShown());

        // A finished navigation ends the wait.
        first->reportNavigationStarted();
        // Finishing at 30 s stops the wait, so 90 s after the start there is still no overlay.
        m_clock->advance(30s);
        first->reportNavigationFinished();
        m_clock->advance(60s);
        QCoreApplication::processEvents();
        QVERIFY(!first->isOverlayShown());
    }

    // Meta with [ or Left goes back, Meta with Shift and ] or with Right goes forward; the same
    // keys without Meta, with Control, or other Meta keys do nothing.
    void historyKeysMoveOnlyTheFocusedView_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("backs");
        QTest::addColumn<int>("forwards");
        QTest::newRow("meta [") << int(Qt::Key_BracketLeft) << int(Qt::MetaModifier) << 1 << 0;
        QTest::newRow("meta left") << int(Qt::Key_Left) << int(Qt::MetaModifier) << 1 << 0;
        QTest::newRow("meta shift ]")
            << int(Qt::Key_BracketRight) << int(Qt::MetaModifier | Qt::ShiftModifier) << 0 << 1;
        QTest::newRow("meta right") << int(Qt::Key_Right) << int(Qt::MetaModifier) << 0 << 1;
        QTest::newRow("plain [") << int(Qt::Key_BracketLeft) << int(Qt::NoModifier) << 0 << 0;
        QTest::newRow("control left") << int(Qt::Key_Left) << int(Qt::ControlModifier) << 0 << 0;
        QTest::newRow("meta a") << int(Qt::Key_A) << int(Qt::MetaModifier) << 0 << 0;
    }
    void historyKeysMoveOnlyTheFocusedView()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, backs);
        QFETCH(int, forwards);
        // A real window is needed so that the key click is delivered to whichever item has active
        // focus.
        QQuickWindow window;
        QQuickItem page(window.contentItem());
        QQuickItem elsewhere(window.contentItem());
        // The item holding the focused view is made a focus scope so that forceActiveFocus below
        // gives it active focus.
        page.setFlag(QQuickItem::ItemIsFocusScope);
        window.show();
        // Keys reach the items only once the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Browser browser;
        WidgetWebViewController* focused = browser.widget.viewModel()->makeWebView();
        WidgetWebViewController* other = browser.widget.viewModel()->makeWebView();
        // Each controller is attached to its own item, so it can react only to keys sent to that
        // item.
        focused->attach(&page);
        other->attach(&elsewhere);
        page.forceActiveFocus();
        QSignalSpy back(focused, &WidgetWebViewController::goBackRequested);
        QSignalSpy forward(focused, &WidgetWebViewController::goForwardRequested);
        QSignalSpy otherBack(other, &WidgetWebViewController::goBackRequested);
        QSignalSpy otherForward(other, &WidgetWebViewController::goForwardRequested);
        QTest::keyClick(&window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(back.size(), backs);
        QCOMPARE(forward.size(), forwards);
        // The view whose item has no focus must receive neither command.
        QCOMPARE(otherBack.size() + otherForward.size(), 0);
    }

private:
    std::unique_ptr<FakeNetworkStatusMonitor> m_network;
    // Holds whatever monitor was shared before init, so cleanup can put it back.
    Brannox::NetworkStatusMonitor* m_previousNetwork = nullptr;
    std::unique_ptr<ManualClock> m_clock;
    // Declared after the clock it refers to, and reset before it in cleanup.
    std::unique_ptr<SharedClockScope> m_clockScope;
};

TIRVELLE_TEST_MAIN(TestBrowserWidget)
#include "tst_BrowserWidget.moc"
