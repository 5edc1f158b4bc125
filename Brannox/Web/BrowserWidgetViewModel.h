#pragma once

#include "Brannox/Foundation/Clock.h"
#include "Brannox/Web/WidgetWebViewController.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace Brannox {

class BrowserWidget;

/// Drives every web view of one browser widget (one per window that shows it): makes them,
/// follows their address, history and loading for the toolbar, writes the page's address into
/// the widget's "url" (so that every window follows a navigation, and the next launch opens the
/// page), reloads on the desktop-version switch, on a timer and on the toolbar's request, and
/// shows "No server found" when a navigation has not finished within a minute.
///
/// A window's view leaves the list when its view goes, so a closed window's page stops. When
/// the address changes, each view whose page is elsewhere loads the new address itself; the
/// view that navigated is already there.
class BrowserWidgetViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each browser widget makes its own")
    Q_PROPERTY(QString address READ address NOTIFY addressChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY canGoBackChanged)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY canGoForwardChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(int webViewCount READ webViewCount NOTIFY webViewsChanged)

public:
    /// How long a navigation may take before the views show "No server found".
    static constexpr std::chrono::seconds serverCheckDelay{60};

    explicit BrowserWidgetViewModel(BrowserWidget& widget, QObject* parent = nullptr);
    ~BrowserWidgetViewModel() override;

    QString address() const { return m_address; }
    bool canGoBack() const { return m_canGoBack; }
    bool canGoForward() const { return m_canGoForward; }
    bool isLoading() const { return m_isLoading; }
    int webViewCount() const { return int(m_webViews.size()); }
    QList<WidgetWebViewController*> webViews() const;

    /// A new view's controller, listed until its view goes. The profile is the browser's own
    /// (null where no QML engine is given: tests of the model alone).
    Q_INVOKABLE Brannox::WidgetWebViewController* makeWebView();
    /// Every view loads `address`, the page they last reported.
    Q_INVOKABLE void reloadAll();
    /// Every view loads `text` (typed in the toolbar).
    Q_INVOKABLE void loadAll(const QString& text);
    Q_INVOKABLE void goBackAll();
    Q_INVOKABLE void goForwardAll();
    /// A window appeared: every view loads the widget's address.
    Q_INVOKABLE void viewAppeared();

    bool isRefreshing() const { return m_refreshTimer != nullptr; }

Q_SIGNALS:
    void addressChanged();
    void canGoBackChanged();
    void canGoForwardChanged();
    void isLoadingChanged();
    void webViewsChanged();

private:
    void startRefreshing();
    void stopRefreshing();
    void widgetUrlChanged();
    void viewReportedUrl(WidgetWebViewController* view);
    void navigationStarted();
    void navigationFinished();
    void showNoServerFound();

    QPointer<BrowserWidget> m_widget;
    QList<QPointer<WidgetWebViewController>> m_webViews;
    QString m_address;
    bool m_canGoBack = false;
    bool m_canGoForward = false;
    bool m_isLoading = false;
    std::unique_ptr<ClockTimer> m_refreshTimer;
    std::unique_ptr<ClockTimer> m_serverCheck;
};

} // namespace Brannox
