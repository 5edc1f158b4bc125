#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

namespace Brannox {

class WindowDragArea;

/// What a view inside a modal window calls to close it: `ModalWindow.modalDismiss()` from any
/// item. Outside a modal window it does nothing.
class ModalDismissAttached : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    using QObject::QObject;
    Q_INVOKABLE void modalDismiss();
};

/// A frameless, transparent window above ordinary windows that hosts one view and takes its
/// size from it, movable by its background, and kept (not destroyed) when closed. Its owner
/// places and shows it. `modalDismiss()` closes it and then runs the finish action, once per
/// call; closing it any other way does not.
class ModalWindow : public QQuickWindow
{
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(ModalDismissAttached)
    Q_PROPERTY(QQuickItem* content READ content WRITE setContent NOTIFY contentChanged)
    Q_PROPERTY(bool movableByWindowBackground READ isMovableByWindowBackground WRITE
                   setMovableByWindowBackground NOTIFY movableByWindowBackgroundChanged)

public:
    explicit ModalWindow(QWindow* parent = nullptr);
    ~ModalWindow() override;

    /// The window for `content`, configured but neither placed nor shown. `onFinish` runs after
    /// each `modalDismiss()`.
    static ModalWindow* makeModal(QQuickItem* content, std::function<void()> onFinish);

    QQuickItem* content() const { return m_content; }
    void setContent(QQuickItem* content);
    bool isMovableByWindowBackground() const;
    void setMovableByWindowBackground(bool movable);
    void setOnFinish(std::function<void()> onFinish) { m_onFinish = std::move(onFinish); }

    /// Closes the window, then runs the finish action.
    Q_INVOKABLE void modalDismiss();

    static ModalDismissAttached* qmlAttachedProperties(QObject* object);

Q_SIGNALS:
    void contentChanged();
    void movableByWindowBackgroundChanged();
    /// After the window was closed through `modalDismiss()`.
    void finished();

private:
    void fitContent();

    QPointer<QQuickItem> m_content;
    WindowDragArea* m_dragArea;
    std::function<void()> m_onFinish;
    QMetaObject::Connection m_widthConnection;
    QMetaObject::Connection m_heightConnection;
};

} // namespace Brannox
