#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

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
    bool isPageVisible() const { return m_pageVisible; }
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
    void detached();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hideOverlay();
    bool hasKeyboardFocus() const;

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
    // Each load's number: a load that waited for the network goes through only if no later one
    // came.
    quint64 m_generation = 0;
};

} // namespace Brannox
