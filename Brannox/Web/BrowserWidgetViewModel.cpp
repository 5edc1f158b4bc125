/*
 * Keeps one browser widget and the web views of its windows in step. The model owns each view it
 * makes and folds the views' history and loading signals into shared properties, where the view
 * that reported last wins. An address a view reports goes into m_address and the widget's url, and
 * the widget's url change sends the other views to that page. A repeating clock timer reloads
 * while refresh is on, and a single-shot timer restarted by each navigation start shows "No server
 * found" unless a navigation finishes first.
 */
#include "Brannox/Web/BrowserWidgetViewModel.h"

#include "Brannox/Foundation/TimerInterval.h"
#include "Brannox/Web/BrowserWidget.h"
#include "Brannox/Web/WidgetWebViewController.h"

#include <QQmlEngine>

namespace Brannox {

BrowserWidgetViewModel::BrowserWidgetViewModel(BrowserWidget& widget, QObject* parent)
    : QObject(parent)
    , m_widget(&widget)
{
    // A switch of the desktop version reloads every view at the address the views last reported.
    connect(&widget, &BrowserWidget::desktopVersionChanged, this,
            &BrowserWidgetViewModel::reloadAll);
    connect(&widget, &BrowserWidget::refreshEnabledChanged, this, [this] {
        if (m_widget && m_widget->refreshEnabled())
            startRefreshing();
        else
            stopRefreshing();
    });
    // startRefreshing returns early while a timer exists, so the old timer is dropped first.
    // Without that, a period changed from 300 to 60 s would keep reloading every 300 s.
    connect(&widget, &BrowserWidget::refreshChanged, this, [this] {
        if (m_widget && m_widget->refreshEnabled()) {
            stopRefreshing();
            startRefreshing();
        }
    });
    connect(&widget, &BrowserWidget::urlChanged, this, &BrowserWidgetViewModel::widgetUrlChanged);
    // Starts only if the stored widget already has refresh enabled.
    startRefreshing();
}

BrowserWidgetViewModel::~BrowserWidgetViewModel() = default;

// Views deleted after detaching leave null pointers in m_webViews; only live views are returned.
QList<WidgetWebViewController*> BrowserWidgetViewModel::webViews() const
{
    QList<WidgetWebViewController*> views;
    for (const auto& view : m_webViews) {
        if (view)
            views.append(view);
    }
    return views;
}

WidgetWebViewController* BrowserWidgetViewModel::makeWebView()
{
    auto* view = new WidgetWebViewController(QString(BrowserWidget::type), this);
    // The model is the parent; C++ ownership keeps QML's garbage collector from deleting a view
    // that QML holds.
    QQmlEngine::setObjectOwnership(view, QQmlEngine::CppOwnership);
    view->setHandlesHistoryKeys(true);
    connect(view, &WidgetWebViewController::urlChanged, this,
            [this, view] { viewReportedUrl(view); });
    // One flag pair serves every view: each history change copies the reporting view's values and
    // notifies only on a real change.
    connect(view, &WidgetWebViewController::historyChanged, this, [this, view] {
        if (m_canGoBack != view->canGoBack()) {
            m_canGoBack = view->canGoBack();
            Q_EMIT canGoBackChanged();
        }
        if (m_canGoForward != view->canGoForward()) {
            m_canGoForward = view->canGoForward();
            Q_EMIT canGoForwardChanged();
        }
    });
    connect(view, &WidgetWebViewController::isLoadingChanged, this, [this, view] {
        if (m_isLoading != view->isLoading()) {
            m_isLoading = view->isLoading();
            Q_EMIT isLoadingChanged();
        }
    });
    connect(view, &WidgetWebViewController::navigationStarted, this,
            &BrowserWidgetViewModel::navigationStarted);
    connect(view, &WidgetWebViewController::navigationFinished, this,
            &BrowserWidgetViewModel::navigationFinished);
    // A closed window's page must not go on loading, reloading and playing.
    connect(view, &WidgetWebViewController::detached, this, [this, view] {
        // The view leaves the list before it is deleted, so no later loop reaches it; deleteLater
        // lets the current signal finish first.
        m_webViews.removeAll(view);
        view->deleteLater();
        Q_EMIT webViewsChanged();
    });
    m_webViews.append(view);
    Q_EMIT webViewsChanged();
    return view;
}

void BrowserWidgetViewModel::reloadAll()
{
    for (WidgetWebViewController* view : webViews())
        view->load(m_address);
}

void BrowserWidgetViewModel::loadAll(const QString& text)
{
    for (WidgetWebViewController* view : webViews())
        view->load(text);
}

void BrowserWidgetViewModel::goBackAll()
{
    for (WidgetWebViewController* view : webViews())
        view->goBack();
}

void BrowserWidgetViewModel::goForwardAll()
{
    for (WidgetWebViewController* view : webViews())
        view->goForward();
}

void BrowserWidgetViewModel::viewAppeared()
{
    if (!m_widget)
        return;
    loadAll(m_widget->url());
}

void BrowserWidgetViewModel::startRefreshing()
{
    if (!m_widget || !m_widget->refreshEnabled() || m_refreshTimer)
        return;
    // The QPointer drops a tick that arrives after the model is gone. The reload is queued to the
    // event loop rather than run inside the timer's callback.
    m_refreshTimer = Clock::shared().startRepeating(
        TimerInterval::period(m_widget->refresh(), BrowserWidget::defaultRefresh),
        [alive = QPointer(this)] {
            if (alive)
                QMetaObject::invokeMethod(alive, &BrowserWidgetViewModel::reloadAll,
                                          Qt::QueuedConnection);
        });
}

void BrowserWidgetViewModel::stopRefreshing()
{
    m_refreshTimer.reset();
}

void BrowserWidgetViewModel::viewReportedUrl(WidgetWebViewController* view)
{
    if (!m_widget || view->url().isEmpty())
        return;
    // Uses the fully encoded form, the same one widgetUrlChanged compares against, so the view
    // that navigated counts as already there.
    const QString reported = view->url().toString(QUrl::FullyEncoded);
    if (m_address != reported) {
        m_address = reported;
        Q_EMIT addressChanged();
    }
    // Writing the widget's url runs widgetUrlChanged, which brings the other views to this page.
    m_widget->setUrl(reported);
}

void BrowserWidgetViewModel::widgetUrlChanged()
{
    if (!m_widget)
        return;
    // Each view follows by itself: the one that navigated is there already, the others load
    // the page once (not once per view that hears the change).
    const QString url = m_widget->url();
    for (WidgetWebViewController* view : webViews()) {
        // Example: view A navigates to X and reports it. A's url equals X, so A is skipped, while
        // view B, still on Y, loads X once. A view with no url yet also loads.
        if (view->url().isEmpty() || view->url().toString(QUrl::FullyEncoded) != url)
            view->load(url);
    }
}

void BrowserWidgetViewModel::navigationStarted()
{
    // Each navigation start replaces the timer, dropping the earlier one, so the 60 s count from
    // the latest start in any view.
    m_serverCheck = Clock::shared().startSingleShot(serverCheckDelay, [this] {
        // Deferred: the timer is reset here, which may not happen inside its own call.
        QMetaObject::invokeMethod(this, &BrowserWidgetViewModel::showNoServerFound,
                                  Qt::QueuedConnection);
    });
}

void BrowserWidgetViewModel::navigationFinished()
{
    m_serverCheck.reset();
}

void BrowserWidgetViewModel::showNoServerFound()
{
    // Drops the spent timer, then shows the overlay on every live view, not only the one whose
    // navigation stalled.
    m_serverCheck.reset();
    for (WidgetWebViewController* view : webViews())
        view->showOverlay(QStringLiteral("square.stack.3d.up.trianglebadge.exclamationmark"),
                          tr("No server found"));
}

} // namespace Brannox
