#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <QHash>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <optional>

class QQuickItem;
class QQuickWindow;

namespace Brannox {

/// The C++ side of one web view of a web widget (`WidgetWebView.qml`): what the page is asked to
/// load and what it reports back. A holder (a view model) makes one per window that shows the
/// widget; the QML item attaches to it when it comes and detaches when it goes, and the holder
/// drops it then (`detached()`), so a closed window's page never loads or plays again.
///
/// `load()` takes an address as typed: without the leading "http" it gets "https://"; while the
/// network cannot be reached the page makes way for "No internet connection" and the load waits.
/// Only the newest load goes through: one that waited for the network and was overtaken is
/// dropped.
class WidgetWebViewController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the web widgets' view models")
    Q_PROPERTY(bool isPageVisible READ isPageVisible NOTIFY stateChanged)
    Q_PROPERTY(bool isOverlayShown READ isOverlayShown NOTIFY stateChanged)
    Q_PROPERTY(QString overlayImage READ overlayImage NOTIFY stateChanged)
    Q_PROPERTY(QString overlayText READ overlayText NOTIFY stateChanged)
    Q_PROPERTY(QUrl url READ url NOTIFY urlChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY historyChanged)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY historyChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    // The name of the web profile the page keeps its cookies and cache in (`WidgetWebEngine`).
    Q_PROPERTY(QString profileName READ profileName CONSTANT)
    // Meta-[ / Meta-Left go back and Meta-] / Meta-Right forward in this view alone.
    Q_PROPERTY(bool handlesHistoryKeys READ handlesHistoryKeys WRITE setHandlesHistoryKeys NOTIFY
                   handlesHistoryKeysChanged)
    // The scripts the page runs as each document is made (`UserScript`), in order; fixed before
    // the view comes.
    Q_PROPERTY(QVariantList userScripts READ userScriptsForPage CONSTANT)
    // The User-Agent the view's profile sends; empty for the engine's own.
    Q_PROPERTY(QString userAgent READ userAgent CONSTANT)

public:
    /// A script the page runs when each of its documents is made, in the main frame only and in
    /// the page's own world (so it sees what the page's scripts put on their elements).
    struct UserScript
    {
        QString name;
        QString source;
    };
    /// What a script evaluated in the page came to: its last statement's value, or what it threw.
    struct ScriptResult
    {
        QVariant value;
        std::optional<QString> error;
    };
    /// Keys a feed page takes for itself (`handlesFeedKeys`).
    enum class FeedKey
    {
        next,
        previous,
    };

public:
    /// `profileName` names the widget kind's web profile (`WidgetWebProfile`).
    explicit WidgetWebViewController(QString profileName, QObject* parent = nullptr);
    ~WidgetWebViewController() override;

    /// The address a typed text stands for: "https://" in front unless it begins with "http"
    /// (case-sensitive); none when the result is no address.
    static std::optional<QUrl> addressOf(const QString& text);
    /// Whether a link may leave for the user's own programs: http, https and mailto only.
    static bool mayOpenExternally(const QUrl& url);
    /// Hands `url` to the desktop when `mayOpenExternally`; false otherwise.
    static bool openExternally(const QUrl& url);
    /// Tests replace what opens links outside (the desktop's handler by default).
    static void setExternalOpener(std::function<bool(const QUrl&)> opener);

    Q_INVOKABLE void load(const QString& text);
    /// Puts a symbol over a line of text in the page's place, while the view is on screen.
    Q_INVOKABLE void showOverlay(const QString& image, const QString& text);
    Q_INVOKABLE void goBack();
    Q_INVOKABLE void goForward();

    bool isAttached() const { return m_attached; }
    bool isPageVisible() const { return m_pageVisible && !m_pageHidden; }
    bool isOverlayShown() const { return !m_overlayText.isEmpty() || !m_overlayImage.isEmpty(); }
    QString overlayImage() const { return m_overlayImage; }
    QString overlayText() const { return m_overlayText; }
    QUrl url() const { return m_url; }
    bool canGoBack() const { return m_canGoBack; }
    bool canGoForward() const { return m_canGoForward; }
    bool isLoading() const { return m_loading; }
    QString profileName() const { return m_profileName; }
    bool handlesHistoryKeys() const { return m_handlesHistoryKeys; }
    void setHandlesHistoryKeys(bool handles);

    /// Fixed before the QML view is made; later calls change nothing on a page already made.
    void setUserScripts(QList<UserScript> scripts) { m_userScripts = std::move(scripts); }
    const QList<UserScript>& userScripts() const { return m_userScripts; }
    QVariantList userScriptsForPage() const;
    void setUserAgent(QString userAgent) { m_userAgent = std::move(userAgent); }
    QString userAgent() const { return m_userAgent; }

    /// Evaluates `source` in the page's main world; `done` gets the value of its last statement,
    /// or the error it threw (none comes while no view is attached or after it went).
    void evaluate(const QString& source, std::function<void(const ScriptResult&)> done = {});
    /// The source the page runs for `source`: a thrown error comes back as a value.
    static QString wrappedScript(const QString& source);
    static ScriptResult resultOf(const QVariant& pageResult);

    /// Sees every navigation of the page and its pop-ups first; true keeps it from the page.
    void setNavigationFilter(std::function<bool(const QUrl&)> filter);
    /// Without any modifier: Space and Down ask for the next item, Up for the previous one,
    /// ] and Right go forward, [ and Left back; none of them reaches the page.
    void setHandlesFeedKeys(bool handles) { m_handlesFeedKeys = handles; }
    bool handlesFeedKeys() const { return m_handlesFeedKeys; }
    /// A wheel event with any sideways part is dropped whole over the page.
    void setDropsSidewaysWheel(bool drops) { m_dropsSidewaysWheel = drops; }
    bool dropsSidewaysWheel() const { return m_dropsSidewaysWheel; }
    /// Keeps the page out of sight (the state view is not shown for it).
    void setPageHidden(bool hidden);
    bool isPageHidden() const { return m_pageHidden; }

    // What the QML view calls.
    /// The view is on screen; `item` is the web view, whose window's keys it watches.
    Q_INVOKABLE void attach(QQuickItem* item);
    /// The view went away: nothing waits or loads for it any more.
    Q_INVOKABLE void detach();
    Q_INVOKABLE void reportUrl(const QUrl& url);
    Q_INVOKABLE void reportHistory(bool canGoBack, bool canGoForward);
    Q_INVOKABLE void reportLoading(bool loading);
    /// A navigation of this view (or of a pop-up over it) started, or finished with its page.
    Q_INVOKABLE void reportNavigationStarted();
    Q_INVOKABLE void reportNavigationFinished();
    /// A navigation failed or was stopped before its page was there.
    Q_INVOKABLE void reportNavigationFailed();
    Q_INVOKABLE void reportScriptResult(int id, const QVariant& result);
    /// Whether the page must not go to `url` (the holder took it).
    Q_INVOKABLE bool takesNavigation(const QUrl& url);

Q_SIGNALS:
    void stateChanged();
    void urlChanged();
    void historyChanged();
    void isLoadingChanged();
    void handlesHistoryKeysChanged();
    /// To the QML view: load this address now.
    void loadRequested(const QUrl& url);
    void goBackRequested();
    void goForwardRequested();
    /// To the holder.
    void navigationStarted();
    void navigationFinished();
    void navigationFailed();
    void feedKeyPressed(Brannox::WidgetWebViewController::FeedKey key);
    void detached();
    /// To the QML view: run `source` and report its result under `id`.
    void scriptRequested(const QString& source, int id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hideOverlay();
    bool hasKeyboardFocus() const;
    bool filterHistoryKey(QEvent* event);
    bool filterFeedKey(QEvent* event);
    bool filterWheel(QEvent* event);

    QString m_profileName;
    QPointer<QQuickItem> m_item;
    QPointer<QQuickWindow> m_window;
    bool m_attached = false;
    bool m_pageVisible = true;
    QString m_overlayImage;
    QString m_overlayText;
    QUrl m_url;
    bool m_canGoBack = false;
    bool m_canGoForward = false;
    bool m_loading = false;
    bool m_handlesHistoryKeys = false;
    bool m_handlesFeedKeys = false;
    bool m_dropsSidewaysWheel = false;
    bool m_pageHidden = false;
    QList<UserScript> m_userScripts;
    QString m_userAgent;
    std::function<bool(const QUrl&)> m_navigationFilter;
    int m_nextScript = 0;
    QHash<int, std::function<void(const ScriptResult&)>> m_pendingScripts;
    // Each load's number: a load that waited for the network goes through only if no later one
    // came.
    quint64 m_generation = 0;
};

} // namespace Brannox
