#pragma once

#include <QObject>

#include <memory>

class QWidget;

namespace Tirvelle {

/// The side panel's window. Until the gallery is built it is a plain window in the top-right
/// corner of the screen under the mouse, opened and closed at once.
class MenuWindowController : public QObject
{
    Q_OBJECT

public:
    explicit MenuWindowController(QObject* parent = nullptr);
    ~MenuWindowController() override;

    bool isOpen() const { return m_isOpen; }
    QWidget* window() const { return m_window.get(); }

    void openMenu();
    void closeMenu();
    /// `closeMenu()` when open, else `openMenu()`.
    void toggle();

Q_SIGNALS:
    /// The panel starts closing.
    void menuWillClose();
    void isOpenChanged(bool open);

private:
    std::unique_ptr<QWidget> m_window;
    bool m_isOpen = false;
};

} // namespace Tirvelle
