#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

class QKeyEvent;

namespace Brannox {

/// A view's keyboard: watches the key presses its window receives and, while that window is the
/// key window, hands each to `handleKeyPress()`, which swallows the ones the view uses. One per
/// view; it stops watching when it goes, so views made again do not pile up filters.
class WindowKeyMonitor : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QWindow* window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(bool isKeyWindow READ isKeyWindow WRITE setKeyWindow NOTIFY isKeyWindowChanged)

public:
    using QObject::QObject;
    ~WindowKeyMonitor() override;

    QWindow* window() const { return m_window.data(); }
    void setWindow(QWindow* window);
    bool isKeyWindow() const { return m_isKeyWindow; }
    void setKeyWindow(bool isKeyWindow);

Q_SIGNALS:
    void windowChanged();
    void isKeyWindowChanged();

protected:
    /// True when the view used the key (it goes no further).
    virtual bool handleKeyPress(const QKeyEvent& event);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWindow> m_window;
    bool m_isKeyWindow = false;
};

} // namespace Brannox
