#include "Brannox/Web/WidgetWebViewController.h"

#include "Brannox/Foundation/NetworkStatusMonitor.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace Brannox {

namespace {

std::function<bool(const QUrl&)>& externalOpener()
{
    static std::function<bool(const QUrl&)> opener = [](const QUrl& url) {
        return QDesktopServices::openUrl(url);
    };
    return opener;
}

bool isInside(const QQuickItem* item, const QQuickItem* ancestor)
{
    for (; item; item = item->parentItem()) {
        if (item == ancestor)
            return true;
    }
    return false;
}

} // namespace

WidgetWebViewController::WidgetWebViewController(QString profileName, QObject* parent)
    : QObject(parent)
    , m_profileName(std::move(profileName))
{}

WidgetWebViewController::~WidgetWebViewController() = default;

std::optional<QUrl> WidgetWebViewController::addressOf(const QString& text)
{
    const QString full =
        text.startsWith(QLatin1StringView("http")) ? text : QStringLiteral("https://") + text;
    const QUrl url(full, QUrl::StrictMode);
    // Every address here is a web address; one without a host ("https://" of an empty text)
    // is no page.
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

bool WidgetWebViewController::mayOpenExternally(const QUrl& url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"mailto")
        return !url.path().isEmpty();
    return (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

bool WidgetWebViewController::openExternally(const QUrl& url)
{
    if (!mayOpenExternally(url))
        return false;
    return externalOpener()(url);
}

void WidgetWebViewController::setExternalOpener(std::function<bool(const QUrl&)> opener)
{
    externalOpener() =
        opener ? std::move(opener) : [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

void WidgetWebViewController::load(const QString& text)
{
    const auto url = addressOf(text);
    if (!url)
        return;
    NetworkStatusMonitor& network = NetworkStatusMonitor::shared();
    if (!network.isReachable()) {
        showOverlay(QStringLiteral("wifi.slash"), tr("No internet connection"));
    }
    const quint64 generation = ++m_generation;
    network.whenReachable(this, [this, generation, url = *url] {
        // Overtaken by a later load, or the view went away while this one waited.
        if (generation != m_generation || !m_attached)
            return;
        hideOverlay();
        Q_EMIT loadRequested(url);
    });
}

void WidgetWebViewController::showOverlay(const QString& image, const QString& text)
{
    if (!m_attached)
        return;
    m_pageVisible = false;
    m_overlayImage = image;
    m_overlayText = text;
    Q_EMIT stateChanged();
}

void WidgetWebViewController::hideOverlay()
{
    if (m_pageVisible && !isOverlayShown())
        return;
    m_pageVisible = true;
    m_overlayImage.clear();
    m_overlayText.clear();
    Q_EMIT stateChanged();
}

void WidgetWebViewController::goBack()
{
    Q_EMIT goBackRequested();
}

void WidgetWebViewController::goForward()
{
    Q_EMIT goForwardRequested();
}

void WidgetWebViewController::setHandlesHistoryKeys(bool handles)
{
    if (m_handlesHistoryKeys == handles)
        return;
    m_handlesHistoryKeys = handles;
    Q_EMIT handlesHistoryKeysChanged();
}

void WidgetWebViewController::attach(QQuickItem* item)
{
    m_item = item;
    m_attached = true;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = item ? item->window() : nullptr;
    // The page's own item has the keyboard before any QML handler, so keys are taken at the
    // window, shortcut overrides included.
    if (m_window)
        m_window->installEventFilter(this);
}

void WidgetWebViewController::detach()
{
    if (!m_attached)
        return;
    m_attached = false;
    ++m_generation;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = nullptr;
    m_item = nullptr;
    Q_EMIT detached();
}

void WidgetWebViewController::reportUrl(const QUrl& url)
{
    if (m_url == url)
        return;
    m_url = url;
    Q_EMIT urlChanged();
}

void WidgetWebViewController::reportHistory(bool canGoBack, bool canGoForward)
{
    if (m_canGoBack == canGoBack && m_canGoForward == canGoForward)
        return;
    m_canGoBack = canGoBack;
    m_canGoForward = canGoForward;
    Q_EMIT historyChanged();
}

void WidgetWebViewController::reportLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT isLoadingChanged();
}

void WidgetWebViewController::reportNavigationStarted()
{
    Q_EMIT navigationStarted();
}

void WidgetWebViewController::reportNavigationFinished()
{
    Q_EMIT navigationFinished();
}

bool WidgetWebViewController::hasKeyboardFocus() const
{
    return m_window && m_item && isInside(m_window->activeFocusItem(), m_item);
}

bool WidgetWebViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_handlesHistoryKeys || watched != m_window ||
        (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!key->modifiers().testFlag(Qt::MetaModifier) || !hasKeyboardFocus())
        return QObject::eventFilter(watched, event);
    const bool back = key->key() == Qt::Key_BracketLeft || key->key() == Qt::Key_Left;
    const bool forward = key->key() == Qt::Key_BracketRight || key->key() == Qt::Key_Right;
    if (!back && !forward)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress)
        Q_EMIT(back ? goBackRequested() : goForwardRequested());
    event->accept();
    return true;
}

} // namespace Brannox
