/*
 * Builds and drives the pages of one short-video widget. makeWebView gives each page a user agent,
 * user scripts chosen from the widget's settings at that moment, feed keys and a filter that hands
 * app links to the user's browser. Later setting changes reach every live page by evaluating
 * scripts. Address changes and finished navigations apply the settings again, and history signals
 * feed the shared canGoBack and canGoForward, where the last report wins.
 */
#include "Brannox/Web/TikTokWidgetViewModel.h"

#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Web/TikTokWidget.h"

#include <QQmlEngine>

namespace Brannox {

namespace {

void evaluate(WidgetWebViewController& page, const QString& script)
{
    // Script results are ignored except errors, which are only logged.
    page.evaluate(script, [](const WidgetWebViewController::ScriptResult& result) {
        if (result.error)
            Sherlog::info(QStringLiteral("A short-video page script failed: ") + *result.error);
    });
}

} // namespace

TikTokWidgetViewModel::TikTokWidgetViewModel(TikTokWidget& widget, QObject* parent)
    : QObject(parent)
    , m_widget(&widget)
    , m_appRedirect(WebSites::shortVideoAppRedirect())
{
    // A settings change is applied to every live page at once, with the widget's new value.
    connect(&widget, &TikTokWidget::isSoundEnabledChanged, this, [this] {
        for (WidgetWebViewController* page : webViews())
            applySound(m_widget->isSoundEnabled(), *page);
    });
    connect(&widget, &TikTokWidget::isAutoscrollEnabledChanged, this, [this] {
        for (WidgetWebViewController* page : webViews())
            applyAutoscroll(m_widget->isAutoscrollEnabled(), *page);
    });
}

TikTokWidgetViewModel::~TikTokWidgetViewModel() = default;

QList<WidgetWebViewController*> TikTokWidgetViewModel::webViews() const
{
    QList<WidgetWebViewController*> views;
    for (const auto& view : m_webViews) {
        if (view)
            views.append(view);
    }
    return views;
}

WidgetWebViewController* TikTokWidgetViewModel::makeWebView()
{
    auto* page = new WidgetWebViewController(QString(TikTokWidget::type), this);
    QQmlEngine::setObjectOwnership(page, QQmlEngine::CppOwnership);
    page->setUserAgent(WebSites::shortVideoUserAgent());
    connect(page, &WidgetWebViewController::detached, page, &QObject::deleteLater);
    // Without the widget there are no settings to read: the page gets only its user agent and
    // self-deletion on detach, and it is not listed.
    if (!m_widget)
        return page;

    // Chosen once, for the page's life, in this order.
    QList<WidgetWebViewController::UserScript> scripts{
        {QStringLiteral("hide-elements"), WebSites::hideElementsScript()}};
    // Example: sound off and autoscroll on give three scripts in this order: hide-elements,
    // muting, autoplay. With sound on and autoscroll off, only hide-elements is set.
    if (!m_widget->isSoundEnabled())
        scripts.append({QStringLiteral("muting"), WebSites::mutingScript()});
    if (m_widget->isAutoscrollEnabled())
        scripts.append({QStringLiteral("autoplay"), WebSites::autoplayScript()});
    page->setUserScripts(scripts);
    page->setHandlesFeedKeys(true);
    // The filter returns true only for app links, after opening them externally.
    page->setNavigationFilter([this](const QUrl& url) { return takesNavigation(url); });

    connect(page, &WidgetWebViewController::urlChanged, this,
            [this, page] { addressChanged(*page); });
    connect(page, &WidgetWebViewController::historyChanged, this,
            [this, page] { historyChanged(*page); });
    // Sound is applied again after every navigation, because installed scripts cannot follow a
    // later change of the setting.
    connect(page, &WidgetWebViewController::navigationFinished, this, [this, page] {
        if (m_widget)
            applySound(m_widget->isSoundEnabled(), *page);
    });
    connect(page, &WidgetWebViewController::feedKeyPressed, this,
            [page](WidgetWebViewController::FeedKey key) {
                // The next key swipes forward; any other feed key swipes back.
                evaluate(*page, key == WidgetWebViewController::FeedKey::next
                                    ? WebSites::swipeNextScript()
                                    : WebSites::swipePreviousScript());
            });
    // A closed window's page must not go on playing.
    connect(page, &WidgetWebViewController::detached, this, [this, page] {
        // Deletion comes from the earlier detached connection; this connection only removes the
        // page from the list and notifies.
        m_webViews.removeAll(page);
        Q_EMIT webViewsChanged();
    });
    m_webViews.append(page);
    Q_EMIT webViewsChanged();
    return page;
}

void TikTokWidgetViewModel::swipeNextVideo()
{
    for (WidgetWebViewController* page : webViews())
        evaluate(*page, WebSites::swipeNextScript());
}

void TikTokWidgetViewModel::swipePreviousVideo()
{
    for (WidgetWebViewController* page : webViews())
        evaluate(*page, WebSites::swipePreviousScript());
}

void TikTokWidgetViewModel::goBackAll()
{
    for (WidgetWebViewController* page : webViews())
        page->goBack();
}

void TikTokWidgetViewModel::goForwardAll()
{
    for (WidgetWebViewController* page : webViews())
        page->goForward();
}

void TikTokWidgetViewModel::applySound(bool on, WidgetWebViewController& page)
{
    evaluate(page, on ? WebSites::unmuteScript() : WebSites::muteScript());
}

void TikTokWidgetViewModel::applyAutoscroll(bool on, WidgetWebViewController& page)
{
    evaluate(page, on ? WebSites::autoplayScript() : WebSites::autoplayOffScript());
}

void TikTokWidgetViewModel::addressChanged(WidgetWebViewController& page)
{
    if (!m_widget)
        return;
    // Only the muting and autoplay scripts run again on a new address, and only when the settings
    // call for them; turning autoscroll off relies on applyAutoscroll.
    if (!m_widget->isSoundEnabled())
        evaluate(page, WebSites::mutingScript());
    if (m_widget->isAutoscrollEnabled())
        evaluate(page, WebSites::autoplayScript());
}

void TikTokWidgetViewModel::historyChanged(const WidgetWebViewController& page)
{
    // The page that reported last wins.
    if (m_canGoBack != page.canGoBack()) {
        m_canGoBack = page.canGoBack();
        Q_EMIT canGoBackChanged();
    }
    if (m_canGoForward != page.canGoForward()) {
        m_canGoForward = page.canGoForward();
        Q_EMIT canGoForwardChanged();
    }
}

bool TikTokWidgetViewModel::takesNavigation(const QUrl& url) const
{
    // Any link other than an app link is left to the page.
    if (!isAppLink(url))
        return false;
    WidgetWebViewController::openExternally(url);
    return true;
}

} // namespace Brannox
