/*
 * Checks the short-video widget and its view model without a web engine. Each
 * WidgetWebViewController the view model makes is driven by hand through attach, reportUrl,
 * reportNavigationFinished and reportHistory. The scripts it is asked to evaluate are caught from
 * its scriptRequested signal and turned back into readable names by nameOf. Page drains those
 * names on each read, so every check sees only what ran since the previous one. The tests cover
 * settings read from stored Components, the user scripts a page starts with, what runs on setting
 * changes, swipes and new addresses, and which URLs takesNavigation hands to the external opener.
 */
#include "Brannox/Foundation/WidgetRegistry.h"
#include "Brannox/Web/TikTokWidget.h"
#include "Brannox/Web/TikTokWidgetViewModel.h"
#include "Brannox/Web/WebSites.h"
#include "Brannox/Web/WidgetWebViewController.h"
#include "tests/Support/TestMain.h"

#include <QSignalSpy>

#include <memory>

using Brannox::AppRedirectRule;
using Brannox::Components;
using Brannox::TikTokWidget;
using Brannox::WidgetSizeType;
using Brannox::WidgetWebViewController;
namespace WebSites = Brannox::WebSites;

namespace {

// The evaluated scripts by name, as a page is asked to run them.
QString nameOf(const QString& source)
{
    // Matching is by exact equality with the output of wrappedScript, so a script evaluated
    // unwrapped, or with any other text, comes back as "unknown".
    const QList<std::pair<QString, QString>> scripts{
        {u"muting"_qs, WebSites::mutingScript()},
        {u"autoplay"_qs, WebSites::autoplayScript()},
        {u"autoplay off"_qs, WebSites::autoplayOffScript()},
        {u"mute"_qs, WebSites::muteScript()},
        {u"unmute"_qs, WebSites::unmuteScript()},
        {u"next"_qs, WebSites::swipeNextScript()},
        {u"previous"_qs, WebSites::swipePreviousScript()},
    };
    // The first equal entry wins, so the order of the list only matters if two wrapped sources
    // were the same text.
    for (const auto& [name, script] : scripts) {
        if (source == WidgetWebViewController::wrappedScript(script))
            return name;
    }
    // A name rather than an empty string, so an unexpected script still shows up in a failed
    // QCOMPARE of the name lists.
    return u"unknown"_qs;
}

// One window's page as its QML view drives it: on screen, running what it is asked to.
class Page
{
public:
    // The spy is built in the initializer list, before the body attaches the controller, so a
    // script requested during attach is already recorded.
    explicit Page(WidgetWebViewController* controller)
        : controller(controller)
        , m_scripts(controller, &WidgetWebViewController::scriptRequested)
    {
        // Attaching with no view item stands in for the QML view taking the page;
        // aClosedWindowsPageLeaves shows that only attached, undetached controllers are counted
        // and sent scripts.
        controller->attach(nullptr);
    }
    QStringList scripts()
    {
        QStringList names;
        // Each spy entry is the argument list of one scriptRequested emission, whose first
        // argument is the script source.
        for (const QList<QVariant>& call : m_scripts)
            names.append(nameOf(call.first().toString()));
        // Clearing makes each read cover only what ran since the last one. In
        // settingsReachEveryPage the second page is not read after "autoplay off", so its next
        // read holds both "autoplay off" and "autoplay".
        m_scripts.clear();
        return names;
    }
    // Only reports an address as the view would; nothing is loaded.
    void goesTo(const QString& url) { controller->reportUrl(QUrl(url)); }

    WidgetWebViewController* controller;

private:
    QSignalSpy m_scripts;
};

// The names in the order the page holds them, so the comparisons check order as well as content.
QStringList userScriptNames(const WidgetWebViewController& page)
{
    QStringList names;
    for (const auto& script : page.userScripts())
        names.append(script.name);
    return names;
}

} // namespace

// The short-video widget's settings, and what its view model asks of each page: the scripts a
// page is made with, what runs when a setting or the address changes, the keys, and which
// links leave for the user's browser.
class TestTikTokWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storedSettings_data()
    {
        QTest::addColumn<Components>("stored");
        QTest::addColumn<bool>("sound");
        QTest::addColumn<bool>("autoscroll");
        // With nothing stored, sound starts off and autoscroll on.
        QTest::newRow("nothing") << Components{} << false << true;
        QTest::newRow("both flipped")
            << Components{{u"isSoundEnabled"_qs, true}, {u"isAutoscrollEnabled"_qs, false}} << true
            << false;
        // Texts are not Booleans.
        QTest::newRow("texts") << Components{{u"isSoundEnabled"_qs, u"true"_qs},
                                             {u"isAutoscrollEnabled"_qs, u"false"_qs}}
                               << false << true;
    }
    void storedSettings()
    {
        QFETCH(Components, stored);
        QFETCH(bool, sound);
        QFETCH(bool, autoscroll);
        const TikTokWidget widget(stored);
        QCOMPARE(widget.isSoundEnabled(), sound);
        QCOMPARE(widget.isAutoscrollEnabled(), autoscroll);
        // components() hands back the values in effect, so the "texts" row reads back real
        // Booleans false and true, not the stored strings.
        QCOMPARE(widget.components().value(u"isSoundEnabled"_qs), QVariant(sound));
        QCOMPARE(widget.components().value(u"isAutoscrollEnabled"_qs), QVariant(autoscroll));
        QCOMPARE(widget.window().sizeType(), WidgetSizeType::xLarge);
    }

    void previewsAndRealOnesAreAlike()
    {
        for (const bool forPreview : {true, false}) {
            // The Boolean constructor argument is forPreview, and both kinds get the same size and
            // defaults.
            const TikTokWidget widget(forPreview);
            QCOMPARE(widget.window().sizeType(), WidgetSizeType::xLarge);
            QVERIFY(!widget.isSoundEnabled());
            QVERIFY(widget.isAutoscrollEnabled());
        }
        const auto kind = Brannox::WidgetRegistry::kind(QString(TikTokWidget::type));
        QVERIFY(kind);
        // The registered kind offers large and xLarge, although a new widget is always made
        // xLarge.
        QCOMPARE(kind->sizes, (QList{WidgetSizeType::large, WidgetSizeType::xLarge}));
    }

    // Chosen once, in this order, from the settings when the page is made.
    void pagesAreMadeWithTheirScripts_data()
    {
        QTest::addColumn<bool>("sound");
        QTest::addColumn<bool>("autoscroll");
        QTest::addColumn<QStringList>("scripts");
        // "hide-elements" comes first in every row. "muting" is added only with sound off, and
        // "autoplay" only with autoscroll on.
        QTest::newRow("new widget")
            << false << true << QStringList{u"hide-elements"_qs, u"muting"_qs, u"autoplay"_qs};
        QTest::newRow("sound on") << true << true
                                  << QStringList{u"hide-elements"_qs, u"autoplay"_qs};
        QTest::newRow("autoscroll off")
            << false << false << QStringList{u"hide-elements"_qs, u"muting"_qs};
        QTest::newRow("both") << true << false << QStringList{u"hide-elements"_qs};
    }
    void pagesAreMadeWithTheirScripts()
    {
        QFETCH(bool, sound);
        QFETCH(bool, autoscroll);
        QFETCH(QStringList, scripts);
        TikTokWidget widget(false);
        widget.setSoundEnabled(sound);
        widget.setAutoscrollEnabled(autoscroll);
        WidgetWebViewController* page = widget.viewModel()->makeWebView();
        QCOMPARE(userScriptNames(*page), scripts);
        QCOMPARE(page->userAgent(), WebSites::shortVideoUserAgent());
        QCOMPARE(page->profileName(), u"tiktok"_qs);
        // A later change adds or removes none.
        widget.setSoundEnabled(!sound);
        widget.setAutoscrollEnabled(!autoscroll);
        QCOMPARE(userScriptNames(*page), scripts);
    }

    void settingsReachEveryPage()
    {
        TikTokWidget widget(false);
        Page first(widget.viewModel()->makeWebView());
        Page second(widget.viewModel()->makeWebView());
        // One setting change is sent to every attached page. The same order follows on both pages:
        // unmute, "autoplay off", "autoplay", then "mute".
        widget.setSoundEnabled(true);
        QCOMPARE(first.scripts(), QStringList{u"unmute"_qs});
        QCOMPARE(second.scripts(), QStringList{u"unmute"_qs});
        widget.setAutoscrollEnabled(false);
        QCOMPARE(first.scripts(), QStringList{u"autoplay off"_qs});
        widget.setAutoscrollEnabled(true);
        QCOMPARE(second.scripts(), (QStringList{u"autoplay off"_qs, u"autoplay"_qs}));
        widget.setSoundEnabled(false);
        QCOMPARE(first.scripts(), (QStringList{u"autoplay"_qs, u"mute"_qs}));
    }

    // A new address runs the muting and autoplay scripts as the settings say now; a finished
    // navigation applies the sound.
    void addressesAndNavigations_data()
    {
        QTest::addColumn<bool>("sound");
        QTest::addColumn<bool>("autoscroll");
        QTest::addColumn<QStringList>("onAddress");
        QTest::addColumn<QStringList>("onFinish");
        QTest::newRow("new widget") << false << true << QStringList{u"muting"_qs, u"autoplay"_qs}
                                    << QStringList{u"mute"_qs};
        QTest::newRow("sound on") << true << true << QStringList{u"autoplay"_qs}
                                  << QStringList{u"unmute"_qs};
        QTest::newRow("autoscroll off")
            << false << false << QStringList{u"muting"_qs} << QStringList{u"mute"_qs};
        QTest::newRow("both") << true << false << QStringList{} << QStringList{u"unmute"_qs};
    }
    void addressesAndNavigations()
    {
        QFETCH(bool, sound);
        QFETCH(bool, autoscroll);
        QFETCH(QStringList, onAddress);
        QFETCH(QStringList, onFinish);
        TikTokWidget widget(false);
        widget.setSoundEnabled(sound);
        widget.setAutoscrollEnabled(autoscroll);
        Page page(widget.viewModel()->makeWebView());
        page.goesTo(u"https://example.org/one"_qs);
        QCOMPARE(page.scripts(), onAddress);
        page.goesTo(u"https://example.org/two"_qs);
        // A second, different address runs the same scripts again, so they are not limited to the
        // first address.
        QCOMPARE(page.scripts(), onAddress);
        // A finished navigation runs only the sound script, "mute" or "unmute", never the autoplay
        // ones.
        page.controller->reportNavigationFinished();
        QCOMPARE(page.scripts(), onFinish);
    }

    void swipesAndHistory()
    {
        TikTokWidget widget(false);
        auto* viewModel = widget.viewModel();
        Page first(viewModel->makeWebView());
        Page second(viewModel->makeWebView());
        // View model swipes go to every page; the first page is left undrained so its next read
        // also holds "previous".
        viewModel->swipeNextVideo();
        QCOMPARE(first.scripts(), QStringList{u"next"_qs});
        QCOMPARE(second.scripts(), QStringList{u"next"_qs});
        viewModel->swipePreviousVideo();
        QCOMPARE(second.scripts(), QStringList{u"previous"_qs});
        // A key swipes in its own page only.
        Q_EMIT first.controller->feedKeyPressed(WidgetWebViewController::FeedKey::next);
        QCOMPARE(first.scripts(), (QStringList{u"previous"_qs, u"next"_qs}));
        QCOMPARE(second.scripts(), QStringList{});

        // goBackAll asks each page through goBackRequested; only the second page is spied, and it
        // is asked once.
        QSignalSpy back(second.controller, &WidgetWebViewController::goBackRequested);
        viewModel->goBackAll();
        QCOMPARE(back.size(), 1);
        // The page that reported last wins.
        first.controller->reportHistory(true, false);
        QVERIFY(viewModel->canGoBack());
        // The second page's report replaces the first's, so canGoBack turns false and canGoForward
        // true.
        second.controller->reportHistory(false, true);
        QVERIFY(!viewModel->canGoBack());
        QVERIFY(viewModel->canGoForward());
    }

    void aClosedWindowsPageLeaves()
    {
        TikTokWidget widget(false);
        auto* viewModel = widget.viewModel();
        Page stays(viewModel->makeWebView());
        // A QPointer becomes null when the controller is destroyed, which the final QTRY_VERIFY
        // waits for while events are processed.
        QPointer<WidgetWebViewController> closes = viewModel->makeWebView();
        closes->attach(nullptr);
        QSignalSpy scripts(closes.data(), &WidgetWebViewController::scriptRequested);
        // After detach the page is no longer counted, and neither the swipe nor the sound change
        // below requests a script from it.
        closes->detach();
        QCOMPARE(viewModel->webViewCount(), 1);
        viewModel->swipeNextVideo();
        widget.setSoundEnabled(true);
        QCOMPARE(scripts.size(), 0);
        QTRY_VERIFY(!closes);
    }

    void aPageAfterTheWidgetIsPlain()
    {
        auto widget = std::make_unique<TikTokWidget>(false);
        // The view model outlives its widget only where something else holds it.
        Brannox::TikTokWidgetViewModel viewModel(*widget);
        widget.reset();
        // Without its widget the view model still makes pages. Here it has no user scripts,
        // doesn't take feed keys and isn't counted, and the unique_ptr owns the page.
        std::unique_ptr<WidgetWebViewController> page(viewModel.makeWebView());
        QVERIFY(page->userScripts().isEmpty());
        QVERIFY(!page->handlesFeedKeys());
        QCOMPARE(viewModel.webViewCount(), 0);
    }

    void appLinksLeaveForTheBrowser_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("appLink");
        const AppRedirectRule rule = WebSites::shortVideoAppRedirect();
        // Every row is built from the rule's own scheme, host and pathPrefix, joined as scheme +
        // "://" + host + pathPrefix.
        const QString prefix = rule.scheme + u"://"_qs + rule.host + rule.pathPrefix;
        QTest::newRow("the prefix") << prefix << true;
        QTest::newRow("with a query") << prefix + u"?url=https%3A%2F%2Fapp"_qs << true;
        // The path must match whole segments: "/open" below the prefix counts, while the "ion"
        // appended in a later row does not.
        QTest::newRow("below it") << prefix + u"/open"_qs << true;
        QTest::newRow("host in capitals")
            << u"https://"_qs + rule.host.toUpper() + rule.pathPrefix << true;
        QTest::newRow("same host, other path")
            << u"https://"_qs + rule.host + u"/foryou"_qs << false;
        QTest::newRow("path only begins alike") << prefix + u"ion"_qs << false;
        // Each row below that keeps the host and prefix somewhere in the text is still refused
        // when the scheme, host, user info or port differ.
        QTest::newRow("http") << u"http://"_qs + rule.host + rule.pathPrefix << false;
        QTest::newRow("look-alike host")
            << u"https://"_qs + rule.host + u".example.com"_qs + rule.pathPrefix << false;
        QTest::newRow("host in the path")
            << u"https://example.com/"_qs + rule.host + rule.pathPrefix << false;
        QTest::newRow("user info")
            << u"https://"_qs + rule.host + u"@example.com"_qs + rule.pathPrefix << false;
        QTest::newRow("other port")
            << u"https://"_qs + rule.host + u":8443"_qs + rule.pathPrefix << false;
        QTest::newRow("javascript") << u"javascript:alert(1)//"_qs + prefix << false;
        QTest::newRow("nothing") << QString() << false;
    }
    void appLinksLeaveForTheBrowser()
    {
        QFETCH(QString, url);
        QFETCH(bool, appLink);
        QList<QUrl> opened;
        // The opener records each link it is given and reports success, so the test sees exactly
        // what was handed on.
        WidgetWebViewController::setExternalOpener([&opened](const QUrl& link) {
            opened.append(link);
            return true;
        });
        TikTokWidget widget(false);
        WidgetWebViewController* page = widget.viewModel()->makeWebView();
        QCOMPARE(page->takesNavigation(QUrl(url)), appLink);
        // An app link is taken by the page and handed to the opener exactly once; any other URL
        // reaches no opener.
        QCOMPARE(opened, appLink ? QList{QUrl(url)} : QList<QUrl>{});
        // The lambda refers to the local list by reference, so the opener is reset before that
        // list goes out of scope.
        WidgetWebViewController::setExternalOpener({});
    }
};

TIRVELLE_TEST_MAIN(TestTikTokWidget)
#include "tst_TikTokWidget.moc"
