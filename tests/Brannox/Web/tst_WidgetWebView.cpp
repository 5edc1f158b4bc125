/*
 * Runs the browser widget in the real web engine, hosted in QML through HostedWidgetView, against
 * a LoopbackServer whose request log shows what each page asked for. initTestCase puts the
 * server's pages in place and installs a FakeNetworkStatusMonitor as the shared monitor, which
 * cleanupTestCase puts back. init makes the network reachable before each test. Tests wait, up to
 * pageTimeout, on page titles, the view model's loading and history state, and slices of the
 * server log. main builds the application itself, so the engine is not started before the first
 * hosted web view.
 */
#include "Brannox/Web/BrowserWidget.h"
#include "Brannox/Web/BrowserWidgetViewModel.h"
#include "Brannox/Web/WebEngineStart.h"
#include "Brannox/Web/WidgetWebProfile.h"
#include "Brannox/Web/WidgetWebViewController.h"
#include "tests/Support/FakeNetworkStatusMonitor.h"
#include "tests/Support/HostedWidgetView.h"
#include "tests/Support/LoopbackHttpsServer.h"
#include "tests/Support/LoopbackServer.h"
#include "tests/Support/TestMain.h"

#include <QDir>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QQmlEngine>
#include <QSignalSpy>

#include <memory>

using Brannox::BrowserWidget;
using Brannox::WidgetWebViewController;
using Tirvelle::Test::FakeNetworkStatusMonitor;
using Tirvelle::Test::HostedWidgetView;
using Tirvelle::Test::LoopbackServer;

namespace {

// Pages load in another process: generous, but only ever waited on, never slept.
constexpr int pageTimeout = 30000;

// Every answer is a 200 HTML page with no extra headers.
LoopbackServer::Answer page(const QByteArray& body)
{
    return {.status = 200, .contentType = "text/html", .body = body, .headers = ""};
}

// The pages asked for, in order (the engine's own favicon requests left out).
QStringList pagesAsked(const LoopbackServer& server, qsizetype from = 0)
{
    // The log keeps growing over the whole run, so from lets a test look only at requests made
    // after a known log size.
    QStringList pages = server.loggedTargets().mid(from);
    pages.removeAll(QStringLiteral("/favicon.ico"));
    return pages;
}

// Finds the hosted web view item by the name "page". It can be null before the view exists, which
// is why some waits test it before reading a property.
QObject* webView(const HostedWidgetView& host)
{
    return host.find(QStringLiteral("page"));
}

} // namespace

// The browser's pages in the real web engine, against pages of a loopback server: what is
// requested and in which order, what the page may do, and how the windows of one widget follow
// each other.
class TestWidgetWebView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Lets the QML engine find modules built into the resource file.
        m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // The engine starts with the first web view, not with the application.
        QVERIFY(!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
        QVERIFY(!Brannox::WebEngineStart::isStarted());
        // setShared returns the monitor it replaces, which is kept so cleanupTestCase can put it
        // back.
        m_previousNetwork = Brannox::NetworkStatusMonitor::setShared(&m_network);
        m_server.answer(u"/"_qs, page("<html><head><title>One</title></head><body>one "
                                      "<a id='next' href='/two.html'>two</a></body></html>"));
        m_server.answer(u"/two.html"_qs,
                        page("<html><head><title>Two</title></head><body>two</body></html>"));
        // The page writes the permission answer into its title, which is the only thing
        // permissionsAreDenied reads.
        m_server.answer(u"/ask.html"_qs,
                        page("<html><body><script>"
                             "Notification.requestPermission().then(function(answer) {"
                             "  document.title = 'notifications ' + answer; });"
                             "</script></body></html>"));
    }
    void cleanupTestCase() { Brannox::NetworkStatusMonitor::setShared(m_previousNetwork); }
    // Each test starts online even if an earlier one failed while offline.
    void init() { m_network.setReachable(true); }

    void aBrowserShowsItsPage()
    {
        BrowserWidget widget(false);
        widget.setUrl(m_server.url(u"/"_qs).toString());
        HostedWidgetView host(m_engine, widget);
        QVERIFY(host.isReady());
        QTRY_VERIFY(Brannox::WebEngineStart::isStarted());
        QTRY_VERIFY_WITH_TIMEOUT(webView(host) && webView(host)->property("title") == u"One"_qs,
                                 pageTimeout);
        QCOMPARE(widget.viewModel()->address(), m_server.url(u"/"_qs).toString());
        QVERIFY(m_server.loggedTargets().contains(u"/"_qs));
        QTRY_VERIFY(!widget.viewModel()->isLoading());
        QVERIFY(!widget.viewModel()->canGoBack());
        // The loading indicator is hidden once loading has ended.
        QVERIFY(!host.shows(u"loadingIndicator"_qs));

        // The desktop version reloads the page and keeps the engine's own user agent.
        const qsizetype before = m_server.log().size();
        widget.setDesktopVersion(true);
        QTRY_COMPARE_WITH_TIMEOUT(pagesAsked(m_server, before), QStringList{u"/"_qs}, pageTimeout);
        // The reload made exactly one request for "/", and it carries the same user agent as the
        // run's first request.
        QCOMPARE(m_server.log().last().userAgent, m_server.log().first().userAgent);
        QVERIFY(m_server.log().first().userAgent.contains("Chrome/"));
    }

    // A navigation in one window takes the other windows along, each loading the page once,
    // and the page's address is what the widget stores. Back goes back in every window.
    void windowsFollowANavigation()
    {
        BrowserWidget widget(false);
        widget.setUrl(m_server.url(u"/"_qs).toString());
        HostedWidgetView first(m_engine, widget);
        HostedWidgetView second(m_engine, widget);
        QVERIFY(first.isReady() && second.isReady());
        QTRY_VERIFY_WITH_TIMEOUT(webView(first)->property("title") == u"One"_qs &&
                                     webView(second)->property("title") == u"One"_qs,
                                 pageTimeout);
        const qsizetype start = m_server.log().size();
        // Only the first window clicks the link; the second has to follow on its own.
        QMetaObject::invokeMethod(webView(first), "runJavaScript",
                                  Q_ARG(QString, u"document.getElementById('next').click()"_qs));
        const QString two = m_server.url(u"/two.html"_qs).toString();
        QTRY_COMPARE_WITH_TIMEOUT(widget.url(), two, pageTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(webView(second)->property("title") == u"Two"_qs, pageTimeout);
        QTRY_VERIFY(!widget.viewModel()->isLoading());
        // Exactly two requests for "/two.html", one per window, and no request for "/" again.
        QCOMPARE(pagesAsked(m_server, start), (QStringList{u"/two.html"_qs, u"/two.html"_qs}));

        QTRY_VERIFY(widget.viewModel()->canGoBack());
        widget.viewModel()->goBackAll();
        QTRY_VERIFY_WITH_TIMEOUT(webView(first)->property("title") == u"One"_qs &&
                                     webView(second)->property("title") == u"One"_qs,
                                 pageTimeout);
        QTRY_COMPARE(widget.url(), m_server.url(u"/"_qs).toString());
    }

    void aClosedWindowStopsItsPage()
    {
        BrowserWidget widget(false);
        widget.setUrl(m_server.url(u"/"_qs).toString());
        HostedWidgetView stays(m_engine, widget);
        auto closes = std::make_unique<HostedWidgetView>(m_engine, widget);
        QTRY_VERIFY_WITH_TIMEOUT(
            webView(*closes) && webView(*closes)->property("title") == u"One"_qs, pageTimeout);
        QCOMPARE(widget.viewModel()->webViewCount(), 2);
        // Destroying the host takes its page out of the count straight away, with no wait.
        closes.reset();
        QCOMPARE(widget.viewModel()->webViewCount(), 1);
        const qsizetype start = m_server.log().size();
        // The reload reaches only the remaining page, so a single request for "/" is expected.
        widget.viewModel()->reloadAll();
        QTRY_VERIFY_WITH_TIMEOUT(!pagesAsked(m_server, start).isEmpty(), pageTimeout);
        // Waiting for loading to end before the exact comparison lets a late request from the
        // closed window show up as a second entry.
        QTRY_VERIFY(!widget.viewModel()->isLoading());
        QCOMPARE(pagesAsked(m_server, start), QStringList{u"/"_qs});
    }

    void offlineThePageWaits()
    {
        // The network is unreachable before the view is hosted, so the page must not ask the
        // server for anything.
        m_network.setReachable(false);
        BrowserWidget widget(false);
        widget.setUrl(m_server.url(u"/two.html"_qs).toString());
        const qsizetype start = m_server.log().size();
        HostedWidgetView host(m_engine, widget);
        QVERIFY(host.isReady());
        QVERIFY(host.shows(u"overlay"_qs));
        QVERIFY(!webView(host)->property("visible").toBool());
        QCOMPARE(m_server.log().size(), start);
        // Once the network is reachable the overlay and page visibility change at once, with no
        // wait; only the load itself is awaited.
        m_network.setReachable(true);
        QVERIFY(!host.shows(u"overlay"_qs));
        QVERIFY(webView(host)->property("visible").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(webView(host)->property("title") == u"Two"_qs, pageTimeout);
    }

    void permissionsAreDenied()
    {
        BrowserWidget widget(false);
        widget.setUrl(m_server.url(u"/ask.html"_qs).toString());
        HostedWidgetView host(m_engine, widget);
        QTRY_VERIFY_WITH_TIMEOUT(webView(host) &&
                                     webView(host)->property("title") == u"notifications denied"_qs,
                                 pageTimeout);
    }

    void certificateErrorsAreRefused()
    {
        // The test expects no request ever to reach this handler, so its title must never appear.
        Tirvelle::Test::LoopbackHttpsServer server([](const Tirvelle::Test::HttpRequest&) {
            return Tirvelle::Test::HttpResponse{.status = 200, .body = "<title>Trusted</title>"};
        });
        BrowserWidget widget(false);
        widget.setUrl(server.url(u"/"_qs));
        HostedWidgetView host(m_engine, widget);
        QVERIFY(host.isReady());
        QSignalSpy finished(widget.viewModel(), &Brannox::BrowserWidgetViewModel::isLoadingChanged);
        // At least two loading changes, a start and an end, with loading now false, mean the
        // attempt is over before checking the server saw nothing.
        QTRY_VERIFY_WITH_TIMEOUT(finished.size() >= 2 && !widget.viewModel()->isLoading(),
                                 pageTimeout);
        QVERIFY(server.requests().isEmpty());
        QVERIFY(webView(host)->property("title") != u"Trusted"_qs);
    }

    void thePageKeepsToTheSafeSettings()
    {
        BrowserWidget widget(false);
        widget.setUrl(m_server.url(u"/"_qs).toString());
        HostedWidgetView host(m_engine, widget);
        QVERIFY(host.isReady());
        // The web view's settings object, read through properties by name.
        const QObject* settings = webView(host)->property("settings").value<QObject*>();
        QVERIFY(settings);
        // DisallowUnknownUrlSchemes: no local program is started for another scheme.
        QCOMPARE(settings->property("unknownUrlSchemePolicy").toInt(), 1);
        QCOMPARE(settings->property("screenCaptureEnabled").toBool(), false);
        QCOMPARE(settings->property("localContentCanAccessFileUrls").toBool(), false);

        const QObject* profile = webView(host)->property("profile").value<QObject*>();
        QVERIFY(profile);
        // The profile keeps data on disk, in the "browser" folders from WidgetWebProfile.
        QCOMPARE(profile->property("offTheRecord").toBool(), false);
        QCOMPARE(profile->property("persistentStoragePath").toString(),
                 Brannox::WidgetWebProfile::storageFolder(u"browser"_qs));
        QCOMPARE(profile->property("cachePath").toString(),
                 Brannox::WidgetWebProfile::cacheFolder(u"browser"_qs));
        // The storage folder may be created only after the page starts, so its existence is
        // awaited.
        QTRY_VERIFY_WITH_TIMEOUT(
            QDir(Brannox::WidgetWebProfile::storageFolder(u"browser"_qs)).exists(), pageTimeout);
    }

private:
    // One QML engine is shared by every hosted view in the run.
    QQmlEngine m_engine;
    FakeNetworkStatusMonitor m_network;
    Brannox::NetworkStatusMonitor* m_previousNetwork = nullptr;
    // One server for the whole run; tests compare log slices, never the whole log.
    LoopbackServer m_server;
};

// A program of its own: the web engine must start in a running application that did not ask
// for it at start, as in the app.
int main(int argc, char* argv[])
{
    // Environment preparation comes before the application object is created, and application
    // preparation after it.
    Tirvelle::Test::prepareEnvironment();
    QGuiApplication app(argc, argv);
    Tirvelle::Test::prepareApplication();
    TestWidgetWebView test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_WidgetWebView.moc"
