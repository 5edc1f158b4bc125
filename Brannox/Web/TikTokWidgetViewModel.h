#pragma once

#include "Brannox/Web/WebSites.h"
#include "Brannox/Web/WidgetWebViewController.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace Brannox {

class TikTokWidget;

/// Drives every page of one short-video widget (one per window that shows it). Each page is
/// made with its scripts (the site's pop-ups hidden; muted while the sound is off; the feed
/// moving on while autoscroll is on), sends a phone's User-Agent from a profile of its own, and
/// takes the feed keys. The widget's settings reach every page at once; each new address of a
/// page runs the muting and autoplay scripts again as the settings say, and each finished
/// navigation applies the sound. The site's app links leave for the user's browser. A window's
/// page leaves the list when its view goes.
class TikTokWidgetViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each short-video widget makes its own")
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY canGoBackChanged)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY canGoForwardChanged)
    Q_PROPERTY(int webViewCount READ webViewCount NOTIFY webViewsChanged)
    // What each window loads when it appears.
    Q_PROPERTY(QString startPage READ startPage CONSTANT)

public:
    explicit TikTokWidgetViewModel(TikTokWidget& widget, QObject* parent = nullptr);
    ~TikTokWidgetViewModel() override;

    /// The site's app links; tests point it at their own server.
    void setAppRedirect(AppRedirectRule rule) { m_appRedirect = std::move(rule); }
    const AppRedirectRule& appRedirect() const { return m_appRedirect; }

    static QString startPage() { return WebSites::shortVideoStartPage(); }
    bool canGoBack() const { return m_canGoBack; }
    bool canGoForward() const { return m_canGoForward; }
    int webViewCount() const { return int(m_webViews.size()); }
    QList<WidgetWebViewController*> webViews() const;

    /// A new window's page, listed until its view goes; a plain page without scripts or
    /// listing once the widget is gone.
    Q_INVOKABLE Brannox::WidgetWebViewController* makeWebView();
    /// The feed moves on (or back) in every page.
    Q_INVOKABLE void swipeNextVideo();
    Q_INVOKABLE void swipePreviousVideo();
    Q_INVOKABLE void goBackAll();
    Q_INVOKABLE void goForwardAll();
    /// Whether `url` is one of the site's app links, which the user's browser gets instead.
    bool isAppLink(const QUrl& url) const { return m_appRedirect.matches(url); }

Q_SIGNALS:
    void canGoBackChanged();
    void canGoForwardChanged();
    void webViewsChanged();

private:
    void applySound(bool on, WidgetWebViewController& page);
    void applyAutoscroll(bool on, WidgetWebViewController& page);
    void addressChanged(WidgetWebViewController& page);
    void historyChanged(const WidgetWebViewController& page);
    bool takesNavigation(const QUrl& url) const;

    QPointer<TikTokWidget> m_widget;
    QList<QPointer<WidgetWebViewController>> m_webViews;
    AppRedirectRule m_appRedirect;
    bool m_canGoBack = false;
    bool m_canGoForward = false;
};

} // namespace Brannox
