#pragma once

#include <QJSValue>
#include <QObject>
#include <QQuickItem>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace Brannox {

/// What web widget views ask before they show a page (QML singleton `WidgetWebEngine`).
/// Views load `WidgetWebView.qml` (or a file of their own holding it) only through `viewUrl()`,
/// never by naming the type: naming it would load the web engine with the file that names it,
/// before the engine can run (`WebEngineStart`).
class WidgetWebEngine : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // False where the engine cannot run (`WebEngineStart::canRun`): views show why instead.
    Q_PROPERTY(bool canRun READ canRun CONSTANT)
    // The card's frame around a page that would fill a widget: a page takes every press, so
    // the frame is where the widget is moved from.
    Q_PROPERTY(qreal pageFrame READ pageFrame CONSTANT)

public:
    using QObject::QObject;

    static constexpr qreal pageFrame() { return 8; }

    static bool canRun();
    /// Starts the engine's needs, then gives the web view's QML file (`WidgetWebView.qml`, or
    /// the one named `view` in this folder, without ".qml"); none where the engine cannot run.
    Q_INVOKABLE QUrl viewUrl(const QString& view = QString());
    /// Calls `start` once `item`'s window has drawn a frame on screen, or at once when the
    /// engine runs already. The engine's first start holds the application for seconds: the
    /// window shows first, in its loading state. Nothing is called for an item that goes first.
    Q_INVOKABLE void afterFirstFrame(QQuickItem* item, const QJSValue& start);
    /// The web profile named `name` (`WidgetWebProfile`), made with this engine the first time.
    Q_INVOKABLE QObject* profile(const QString& name);
};

} // namespace Brannox
