#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

class QKeyEvent;

namespace Brannox {

/// The calculator view's keyboard: watches the key presses its window receives and, while the
/// window is the key window, turns those the calculator knows into its keys and swallows them.
/// Everything else passes on. One per view; it stops watching when it goes.
class CalculatorWidgetKeyMonitor : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QWindow* window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(bool isKeyWindow READ isKeyWindow WRITE setKeyWindow NOTIFY isKeyWindowChanged)

public:
    using QObject::QObject;
    ~CalculatorWidgetKeyMonitor() override;

    QWindow* window() const { return m_window.data(); }
    void setWindow(QWindow* window);
    bool isKeyWindow() const { return m_isKeyWindow; }
    void setKeyWindow(bool isKeyWindow);

    /// The calculator key of a key press, or an empty text when the calculator does not use it.
    /// By key, not by text: X11 sends U+007F for Delete and U+0008 for Backspace.
    static QString keyFor(const QKeyEvent& event);

Q_SIGNALS:
    void windowChanged();
    void isKeyWindowChanged();
    /// A used key press, as the calculator's key.
    void keyPressed(const QString& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWindow> m_window;
    bool m_isKeyWindow = false;
};

} // namespace Brannox
