#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

namespace Brannox {

/// The arrow keys of a media view: watches the key presses of its window and, while that window
/// is the key window, turns Left and Right into steps and swallows them. Every other key, and
/// every key while another window is key, passes on. One per view; it stops watching when the
/// view (its parent) goes, so views made again do not pile up filters.
class PhotoKeyMonitor : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QWindow* window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(bool isKeyWindow READ isKeyWindow WRITE setKeyWindow NOTIFY isKeyWindowChanged)

public:
    using QObject::QObject;
    ~PhotoKeyMonitor() override;

    QWindow* window() const { return m_window.data(); }
    void setWindow(QWindow* window);
    bool isKeyWindow() const { return m_isKeyWindow; }
    void setKeyWindow(bool isKeyWindow);

Q_SIGNALS:
    void windowChanged();
    void isKeyWindowChanged();
    void previousPressed();
    void nextPressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWindow> m_window;
    bool m_isKeyWindow = false;
};

} // namespace Brannox
