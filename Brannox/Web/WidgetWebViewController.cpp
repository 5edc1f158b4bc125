/*
 * Connects one QML web view to its holder. The holder calls load, evaluate and the setters. The
 * QML item attaches, reports URL, history, loading and navigation back, and carries out the loads
 * and scripts this object emits as signals. Counters for loads and scripts let stale ones be
 * dropped after a newer load or a detach. While attached, the controller filters its window's
 * events to take history keys, feed keys and sideways wheel before the page sees them.
 */
#include "Brannox/Web/WidgetWebViewController.h"

#include "Brannox/Foundation/NetworkStatusMonitor.h"

#include <QDesktopServices>
#include <QJSValue>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariantMap>
#include <QWheelEvent>

namespace Brannox {

namespace {

std::function<bool(const QUrl&)>& externalOpener()
{
    // Process-wide: every controller shares it, and setExternalOpener replaces it.
    static std::function<bool(const QUrl&)> opener = [](const QUrl& url) {
        return QDesktopServices::openUrl(url);
    };
    return opener;
}

bool isInside(const QQuickItem* item, const QQuickItem* ancestor)
{
    // Walks up the visual parents; a null item, meaning nothing has focus, gives false.
    for (; item; item = item->parentItem()) {
        if (item == ancestor)
            return true;
    }
    return false;
}

// The key a thrown error comes back under; no page's own value has it.
constexpr QLatin1StringView scriptErrorKey{"brannoxScriptError"};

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
    // A mailto link needs an address in its path; http and https need a host.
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
    // An empty function restores the desktop handler rather than leaving no opener.
    externalOpener() =
        opener ? std::move(opener) : [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

void WidgetWebViewController::load(const QString& text)
{
    const auto url = addressOf(text);
    if (!url)
        return;
    NetworkStatusMonitor& network = NetworkStatusMonitor::shared();
    // Only the overlay appears here; the load is not dropped but waits below until the network
    // returns.
    if (!network.isReachable()) {
        showOverlay(QStringLiteral("wifi.slash"), tr("No internet connection"));
    }
    // Example: two loads typed while offline get 1 and 2. When the network returns, the first sees
    // m_generation 2 and returns, and only the second emits loadRequested.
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
    // Ignored while detached, so a view that is gone gets no overlay state change.
    if (!m_attached)
        return;
    m_pageVisible = false;
    m_overlayImage = image;
    m_overlayText = text;
    Q_EMIT stateChanged();
}

void WidgetWebViewController::hideOverlay()
{
    // Returns early when the page is already shown with no overlay; otherwise one stateChanged
    // covers all the overlay properties.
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

QVariantList WidgetWebViewController::userScriptsForPage() const
{
    QVariantList scripts;
    // Turned into maps with name and source keys, which the QML side reads.
    for (const UserScript& script : m_userScripts)
        scripts.append(QVariantMap{{QStringLiteral("name"), script.name},
                                   {QStringLiteral("source"), script.source}});
    return scripts;
}

QString WidgetWebViewController::wrappedScript(const QString& source)
{
    // A try statement's value is its block's last statement's, so the script's own value comes
    // back unchanged; no eval, which a page's content policy may forbid. The new line keeps a
    // closing line comment from swallowing the brace.
    return QStringLiteral("try {\n") + source + QStringLiteral("\n} catch (error) { ({\"") +
           scriptErrorKey + QStringLiteral("\": String(error)}) }");
}

WidgetWebViewController::ScriptResult WidgetWebViewController::resultOf(const QVariant& given)
{
    // From QML a page's object may come as a script value.
    const QVariant pageResult =
        given.typeId() == qMetaTypeId<QJSValue>() ? given.value<QJSValue>().toVariant() : given;
    if (pageResult.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = pageResult.toMap();
        // Only a one-entry map holding exactly this key counts as an error; a page value with this
        // key among others comes back as a value.
        if (map.size() == 1 && map.contains(scriptErrorKey))
            return {.value = {}, .error = map.value(scriptErrorKey).toString()};
    }
    return {.value = pageResult, .error = std::nullopt};
}

void WidgetWebViewController::evaluate(const QString& source,
                                       std::function<void(const ScriptResult&)> done)
{
    if (!m_attached)
        return;
    // Ids start at 1 and rise with each call. A script without done is still sent, and its result
    // is dropped when reported.
    const int id = ++m_nextScript;
    if (done)
        m_pendingScripts.insert(id, std::move(done));
    Q_EMIT scriptRequested(wrappedScript(source), id);
}

void WidgetWebViewController::reportScriptResult(int id, const QVariant& result)
{
    // take removes the entry, so a second report for the same id, or one after detach emptied the
    // table, calls nothing.
    const auto done = m_pendingScripts.take(id);
    if (done)
        done(resultOf(result));
}

void WidgetWebViewController::setNavigationFilter(std::function<bool(const QUrl&)> filter)
{
    m_navigationFilter = std::move(filter);
}

bool WidgetWebViewController::takesNavigation(const QUrl& url)
{
    // Without a filter, every navigation stays with the page.
    return m_navigationFilter && m_navigationFilter(url);
}

void WidgetWebViewController::setPageHidden(bool hidden)
{
    if (m_pageHidden == hidden)
        return;
    m_pageHidden = hidden;
    Q_EMIT stateChanged();
}

void WidgetWebViewController::attach(QQuickItem* item)
{
    // Re-attaching moves the event filter from the old window to the new item's window. An item
    // without a window yet gets no filter.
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
    // Bumping the generation makes any load still waiting for the network drop itself.
    ++m_generation;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = nullptr;
    m_item = nullptr;
    // Pending callbacks are discarded without being called.
    m_pendingScripts.clear();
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

void WidgetWebViewController::reportNavigationFailed()
{
    Q_EMIT navigationFailed();
}

bool WidgetWebViewController::hasKeyboardFocus() const
{
    // True only when the window's focused item is the web view or lies inside it, so keys typed in
    // other items of the same window pass through.
    return m_window && m_item && isInside(m_window->activeFocusItem(), m_item);
}

bool WidgetWebViewController::eventFilter(QObject* watched, QEvent* event)
{
    // Checked in this order; the first filter that claims the event wins, and a claimed event is
    // accepted and goes no further.
    if (watched == m_window &&
        (filterHistoryKey(event) || filterFeedKey(event) || filterWheel(event))) {
        event->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool WidgetWebViewController::filterHistoryKey(QEvent* event)
{
    if (!m_handlesHistoryKeys ||
        (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Meta must be held, and other modifiers are not checked. ShortcutOverride is claimed too, so
    // no window shortcut takes the key, but only KeyPress emits.
    if (!key->modifiers().testFlag(Qt::MetaModifier) || !hasKeyboardFocus())
        return false;
    const bool back = key->key() == Qt::Key_BracketLeft || key->key() == Qt::Key_Left;
    const bool forward = key->key() == Qt::Key_BracketRight || key->key() == Qt::Key_Right;
    if (!back && !forward)
        return false;
    if (event->type() == QEvent::KeyPress)
        Q_EMIT(back ? goBackRequested() : goForwardRequested());
    return true;
}

bool WidgetWebViewController::filterFeedKey(QEvent* event)
{
    // KeyRelease is claimed as well, so neither the press nor the release of these keys reaches
    // the page. With history keys on, a Meta-held Left or Right has already been taken above.
    if (!m_handlesFeedKeys ||
        (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride &&
         event->type() != QEvent::KeyRelease) ||
        !hasKeyboardFocus())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool press = event->type() == QEvent::KeyPress;
    // Modifiers are not looked at: Shift-Space is Space.
    switch (key->key()) {
    case Qt::Key_Space:
    case Qt::Key_Down:
        if (press)
            Q_EMIT feedKeyPressed(FeedKey::next);
        return true;
    case Qt::Key_Up:
        if (press)
            Q_EMIT feedKeyPressed(FeedKey::previous);
        return true;
    case Qt::Key_BracketRight:
    case Qt::Key_Right:
        if (press)
            Q_EMIT goForwardRequested();
        return true;
    case Qt::Key_BracketLeft:
    case Qt::Key_Left:
        if (press)
            Q_EMIT goBackRequested();
        return true;
    default:
        return false;
    }
}

bool WidgetWebViewController::filterWheel(QEvent* event)
{
    // Only wheel events over the attached item count; the scene position is mapped into the item's
    // own coordinates for the test.
    if (!m_dropsSidewaysWheel || event->type() != QEvent::Wheel || !m_item)
        return false;
    const auto* wheel = static_cast<QWheelEvent*>(event);
    if (!m_item->contains(m_item->mapFromScene(wheel->position())))
        return false;
    // Either delta counts, whichever one the device fills.
    return wheel->angleDelta().x() != 0 || wheel->pixelDelta().x() != 0;
}

} // namespace Brannox
