#include "Brannox/Web/ChatGPTWidget.h"
#include "Brannox/Web/TikTokWidget.h"
#include "Brannox/Web/TikTokWidgetViewModel.h"
#include "Brannox/Web/WebSites.h"
#include "Brannox/Web/WidgetWebViewController.h"
#include "tests/Support/FakeNetworkStatusMonitor.h"
#include "tests/Support/HostedWidgetView.h"
#include "tests/Support/LoopbackServer.h"
#include "tests/Support/TestMain.h"

#include <QFile>
#include <QGuiApplication>
#include <QJSValue>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTcpServer>

#include <algorithm>
#include <memory>
#include <optional>

using Brannox::ChatGPTWidget;
using Brannox::TikTokWidget;
using Brannox::WidgetWebViewController;
using Tirvelle::Test::FakeNetworkStatusMonitor;
using Tirvelle::Test::HostedWidgetView;
using Tirvelle::Test::LoopbackServer;

namespace {

// Pages load in another process: generous, but only ever waited on, never slept.
constexpr int pageTimeout = 30000;

LoopbackServer::Answer fixture(const QString& name)
{
    QFile file(QStringLiteral(TIRVELLE_WEB_PAGES "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no fixture page %s", qPrintable(name));
    return {.status = 200, .contentType = "text/html", .body = file.readAll(), .headers = ""};
}

// What `source` comes to in the page: its value, or "error: ..." for what it threw.
QVariant run(WidgetWebViewController& page, const QString& source)
{
    std::optional<WidgetWebViewController::ScriptResult> got;
    page.evaluate(source,
                  [&got](const WidgetWebViewController::ScriptResult& result) { got = result; });
    if (!QTest::qWaitFor([&got] { return got.has_value(); }, pageTimeout))
        return u"<no result>"_qs;
    return got->error ? QVariant(u"error: "_qs + *got->error) : got->value;
}

// A click that leaves the page: its script's answer may never come, so none is awaited.
void clickAway(WidgetWebViewController& page, const QString& id)
{
    page.evaluate(u"document.getElementById('%1').click()"_qs.arg(id),
                  [](const WidgetWebViewController::ScriptResult&) {});
}

bool runsTrue(WidgetWebViewController& page, const QString& source)
{
    return run(page, source) == QVariant(true);
}

} // namespace

// The chat and short-video pages in the real web engine, against the fixture pages of a
// loopback server that reproduce the markup the sites' scripts expect.
class TestSitePages : public QObject
{
    Q_OBJECT

public:
    TestSitePages()
    {
        m_server.answer(u"/feed/"_qs, fixture(u"feed.html"_qs));
        m_server.answer(u"/feed/two"_qs, fixture(u"feed-two.html"_qs));
        m_server.answer(u"/redirect"_qs, fixture(u"feed-two.html"_qs));
        m_server.answer(u"/chat/"_qs, fixture(u"chat.html"_qs));
        // The widgets' start pages are this server's.
        qputenv("TIRVELLE_WEB_SITE_ROOT", m_server.url(u"/"_qs).toString().toUtf8());
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_previousNetwork = Brannox::NetworkStatusMonitor::setShared(&m_network);
        QCOMPARE(Brannox::WebSites::shortVideoStartPage(), m_server.url(u"/feed/"_qs).toString());
    }
    void cleanupTestCase() { Brannox::NetworkStatusMonitor::setShared(m_previousNetwork); }
    void init() { m_network.setReachable(true); }

    // A thrown error comes back as a value, and a script's own value as it is.
    void scriptsGiveTheirValueOrTheirError_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QVariant>("result");
        QTest::newRow("expression") << u"1 + 1"_qs << QVariant(2);
        QTest::newRow("last statement") << u"var a = 5;\na * 2;"_qs << QVariant(10);
        QTest::newRow("closing comment") << u"'kept' // a comment"_qs << QVariant(u"kept"_qs);
        QTest::newRow("empty text") << u"document.title;\n\"\""_qs << QVariant(u""_qs);
        QTest::newRow("thrown") << u"throw new Error('broken')"_qs
                                << QVariant(u"error: Error: broken"_qs);
        QTest::newRow("missing element")
            << u"document.querySelector('.none').remove()"_qs
            << QVariant(u"error: TypeError: Cannot read properties of null (reading 'remove')"_qs);
        QTest::newRow("functions stay")
            << u"function twice(x) { return 2 * x; }\ntwice(4)"_qs << QVariant(8);
    }
    void scriptsGiveTheirValueOrTheirError()
    {
        QFETCH(QString, source);
        QFETCH(QVariant, result);
        ChatGPTWidget widget(false);
        HostedWidgetView host(m_engine, widget);
        QVERIFY(host.isReady());
        // The page's view is made once the window has drawn its first frame.
        WidgetWebViewController* page = nullptr;
        QTRY_VERIFY((page = widget.findChild<WidgetWebViewController*>()));
        QTRY_VERIFY_WITH_TIMEOUT(page->isPageVisible() && !page->url().isEmpty(), pageTimeout);
        QCOMPARE(run(*page, source).toString(), result.toString());
    }

    // Shown only with its style in place; a failed navigation shows the page again (the
    // engine's error page), never a blank widget.
    void theChatPageIsShownStyledOrFailed()
    {
        ChatGPTWidget widget(false);
        HostedWidgetView host(m_engine, widget);
        QVERIFY(host.isReady());
        // The page's view is made once the window has drawn its first frame.
        WidgetWebViewController* page = nullptr;
        QTRY_VERIFY((page = widget.findChild<WidgetWebViewController*>()));
        QObject* view = host.find(u"page"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(view->property("title") == u"Chat"_qs, pageTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(view->property("visible").toBool(), pageTimeout);
        QCOMPARE(run(*page, u"getComputedStyle(document.body).overflowX"_qs).toString(),
                 u"hidden"_qs);
        QCOMPARE(run(*page, u"getComputedStyle(document.getElementById('notice')).display"_qs)
                     .toString(),
                 u"none"_qs);

        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QUrl nowhere(u"http://127.0.0.1:%1/"_qs.arg(closed.serverPort()));
        closed.close();
        QSignalSpy failed(page, &WidgetWebViewController::navigationFailed);
        page->load(nowhere.toString());
        QVERIFY(failed.wait(pageTimeout));
        QTRY_VERIFY(view->property("visible").toBool());
        QVERIFY(page->isPageVisible());
    }

    // In the page's own world, in order: the site's pop-ups are hidden, the media muted, and
    // the feed moves on through the slider's own controls when the video ends.
    void theFeedPageRunsItsScripts()
    {
        TikTokWidget widget(false);
        HostedWidgetView host(m_engine, widget);
        QVERIFY(host.isReady());
        WidgetWebViewController* page = nullptr;
        QTRY_VERIFY((page = widget.viewModel()->webViews().value(0)));
        QObject* view = host.find(u"page"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(view->property("title") == u"Feed"_qs, pageTimeout);

        // Installed in the page in their order (a new widget: sound off, autoscroll on).
        QObject* scripts = view->property("userScripts").value<QObject*>();
        QVERIFY(scripts);
        const QJSValue collection = scripts->property("collection").value<QJSValue>();
        QStringList names;
        for (int i = 0; i < collection.property(u"length"_qs).toInt(); ++i)
            names.append(collection.property(quint32(i)).property(u"name"_qs).toString());
        QCOMPARE(names, (QStringList{u"hide-elements"_qs, u"muting"_qs, u"autoplay"_qs}));
        QTRY_COMPARE_WITH_TIMEOUT(
            run(*page,
                u"['#popup', '#footer', '#openApp'].map(function (s) {"
                u"  return getComputedStyle(document.querySelector(s)).display; }).join()"_qs)
                .toString(),
            u"none,none,none"_qs, pageTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(runsTrue(*page, u"document.getElementById('clip').muted"_qs),
                                 pageTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(runsTrue(*page, u"typeof onVideoEnded === 'function'"_qs),
                                 pageTimeout);
        QCOMPARE(run(*page, u"clip.dispatchEvent(new Event('ended')); slides.join()"_qs).toString(),
                 u"next:500"_qs);

        // The toolbar's commands reach the slider too.
        widget.viewModel()->swipeNextVideo();
        widget.viewModel()->swipePreviousVideo();
        QTRY_COMPARE_WITH_TIMEOUT(run(*page, u"slides.join()"_qs).toString(),
                                  u"next:500,next,previous"_qs, pageTimeout);
    }

    // However often the address changes, the video has one "ended" handler, and turning
    // autoscroll off takes it away.
    void autoplayKeepsOneHandler()
    {
        TikTokWidget widget(false);
        HostedWidgetView host(m_engine, widget);
        QVERIFY(host.isReady());
        WidgetWebViewController* page = widget.viewModel()->webViews().value(0);
        QTRY_VERIFY_WITH_TIMEOUT(page->url().path() == u"/feed/", pageTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(run(*page, u"endedAdds"_qs).toInt() >= 1, pageTimeout);
        const int before = run(*page, u"endedAdds"_qs).toInt();
        for (const QString& address : {u"/feed/?2"_qs, u"/feed/?3"_qs}) {
            run(*page, u"history.pushState({}, '', '%1')"_qs.arg(address));
            QTRY_COMPARE_WITH_TIMEOUT(page->url().toString(), m_server.url(address).toString(),
                                      pageTimeout);
        }
        QTRY_VERIFY_WITH_TIMEOUT(run(*page, u"endedAdds"_qs).toInt() >= before + 2, pageTimeout);
        const QString ended = u"clip.dispatchEvent(new Event('ended')); slides.length"_qs;
        const int settled = run(*page, u"endedAdds"_qs).toInt();
        QCOMPARE(run(*page, ended).toInt(), 1);
        // The slide moved the address on, which sets the handler up once more.
        QTRY_VERIFY_WITH_TIMEOUT(run(*page, u"endedAdds"_qs).toInt() > settled, pageTimeout);

        widget.setAutoscrollEnabled(false);
        QTRY_VERIFY_WITH_TIMEOUT(run(*page, ended).toInt() == 1, pageTimeout);
        QCOMPARE(run(*page, ended).toInt(), 1);

        const int off = run(*page, u"endedAdds"_qs).toInt();
        widget.setAutoscrollEnabled(true);
        QTRY_VERIFY_WITH_TIMEOUT(run(*page, u"endedAdds"_qs).toInt() > off, pageTimeout);
        QCOMPARE(run(*page, ended).toInt(), 2);
    }

    // Every finished navigation applies the sound setting to the new page's media.
    void soundAfterEveryNavigation_data()
    {
        QTest::addColumn<bool>("sound");
        QTest::newRow("sound off") << false;
        QTest::newRow("sound on") << true;
    }
    void soundAfterEveryNavigation()
    {
        QFETCH(bool, sound);
        TikTokWidget widget(false);
        widget.setSoundEnabled(sound);
        HostedWidgetView host(m_engine, widget);
        QVERIFY(host.isReady());
        WidgetWebViewController* page = widget.viewModel()->webViews().value(0);
        QObject* view = host.find(u"page"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(view->property("title") == u"Feed"_qs, pageTimeout);
        const QString muted = u"document.getElementById('clip').muted"_qs;
        QTRY_COMPARE_WITH_TIMEOUT(run(*page, muted), QVariant(!sound), pageTimeout);

        // The second page's video starts muted; with sound on it is unmuted once it is there.
        clickAway(*page, u"next"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(view->property("title") == u"Feed two"_qs, pageTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(run(*page, muted), QVariant(!sound), pageTimeout);

        // A switch reaches the page shown.
        widget.setSoundEnabled(!sound);
        QTRY_COMPARE_WITH_TIMEOUT(run(*page, muted), QVariant(sound), pageTimeout);
    }

    // Each new address starts a muting loop while the last may still run (here: the video is
    // away, so none ends by itself); sound turned on stops them all, and nothing mutes the
    // video afterwards.
    void soundOnStopsEveryMutingLoop()
    {
        TikTokWidget widget(false);
        HostedWidgetView host(m_engine, widget);
        QVERIFY(host.isReady());
        WidgetWebViewController* page = widget.viewModel()->webViews().value(0);
        QObject* view = host.find(u"page"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(view->property("title") == u"Feed"_qs, pageTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(runsTrue(*page, u"document.getElementById('clip').muted"_qs),
                                 pageTimeout);
        QVERIFY(runsTrue(*page, u"window.keptClip = document.getElementById('clip');"
                                u"keptClip.remove(); true"_qs));
        for (const QString& address : {u"/feed/?a"_qs, u"/feed/?b"_qs}) {
            run(*page, u"history.pushState({}, '', '%1')"_qs.arg(address));
            QTRY_COMPARE_WITH_TIMEOUT(page->url().toString(), m_server.url(address).toString(),
                                      pageTimeout);
        }
        // The new addresses' muting scripts were sent before anything below.
        widget.setSoundEnabled(true);
        // Scripts run in turn: this one after the switch's.
        QVERIFY(runsTrue(*page, u"document.body.appendChild(keptClip);"
                                u"keptClip.muted = false; true"_qs));
        QVERIFY(!QTest::qWaitFor([&] { return runsTrue(*page, u"keptClip.muted"_qs); }, 1500));
    }

    // The site's app links open in the user's browser, exactly for the app-link host.
    void appLinksLeave()
    {
        QList<QUrl> opened;
        WidgetWebViewController::setExternalOpener([&opened](const QUrl& url) {
            opened.append(url);
            return true;
        });
        TikTokWidget widget(false);
        widget.viewModel()->setAppRedirect({.scheme = u"http"_qs,
                                            .host = u"127.0.0.1"_qs,
                                            .port = m_server.port(),
                                            .pathPrefix = u"/redirect"_qs});
        HostedWidgetView host(m_engine, widget);
        QVERIFY(host.isReady());
        WidgetWebViewController* page = widget.viewModel()->webViews().value(0);
        QObject* view = host.find(u"page"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(view->property("title") == u"Feed"_qs, pageTimeout);

        run(*page, u"document.getElementById('appLink').click()"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(opened, QList{m_server.url(u"/redirect?to=app"_qs)}, pageTimeout);
        QCOMPARE(m_server.requests(u"/redirect?to=app"_qs), 0);
        QCOMPARE(view->property("title").toString(), u"Feed"_qs);

        // The same path on another host is an ordinary page.
        clickAway(*page, u"lookAlike"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(view->property("title") == u"Feed two"_qs, pageTimeout);
        QCOMPARE(m_server.requests(u"/redirect?to=app"_qs), 1);
        QCOMPARE(opened.size(), 1);
        WidgetWebViewController::setExternalOpener({});
    }

    // The feed is asked for as a phone would, from a profile of its own; other web widgets
    // keep the engine's own User-Agent.
    void theFeedSendsAPhonesUserAgent()
    {
        TikTokWidget widget(false);
        const qsizetype start = m_server.log().size();
        HostedWidgetView host(m_engine, widget);
        QVERIFY(host.isReady());
        WidgetWebViewController* page = widget.viewModel()->webViews().value(0);
        // An earlier page's late requests (its icon) may still come in: look for the start page's.
        const auto askedFor = [this](qsizetype from, const QString& target) {
            const QList<LoopbackServer::Logged> log = m_server.log().mid(from);
            const auto found = std::ranges::find(log, target, &LoopbackServer::Logged::target);
            return found == log.end() ? std::optional<LoopbackServer::Logged>() : *found;
        };
        QTRY_VERIFY_WITH_TIMEOUT(askedFor(start, u"/feed/"_qs), pageTimeout);
        QCOMPARE(QString::fromLatin1(askedFor(start, u"/feed/"_qs)->userAgent),
                 Brannox::WebSites::shortVideoUserAgent());
        // The URL changes when the load starts; the page's own scripts see the feed only once
        // its document is in.
        QObject* view = host.find(u"page"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(view->property("title") == u"Feed"_qs, pageTimeout);
        QCOMPARE(run(*page, u"navigator.userAgent"_qs).toString(),
                 Brannox::WebSites::shortVideoUserAgent());

        ChatGPTWidget chat(false);
        const qsizetype chatStart = m_server.log().size();
        HostedWidgetView chatHost(m_engine, chat);
        QTRY_VERIFY_WITH_TIMEOUT(askedFor(chatStart, u"/chat/"_qs), pageTimeout);
        QVERIFY(askedFor(chatStart, u"/chat/"_qs)->userAgent.contains("Chrome/"));
    }

private:
    QQmlEngine m_engine;
    FakeNetworkStatusMonitor m_network;
    Brannox::NetworkStatusMonitor* m_previousNetwork = nullptr;
    LoopbackServer m_server;
};

// A program of its own: the web engine must start in a running application that did not ask
// for it at start, as in the app.
int main(int argc, char* argv[])
{
    Tirvelle::Test::prepareEnvironment();
    QGuiApplication app(argc, argv);
    Tirvelle::Test::prepareApplication();
    TestSitePages test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_SitePages.moc"
