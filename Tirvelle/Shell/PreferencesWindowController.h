#pragma once

#include "Tirvelle/Shell/PreferencesRouter.h"

#include <QObject>

#include <memory>

class QWidget;

namespace Tirvelle {

/// Owns the settings window and the router that chooses its page. The window manager makes
/// one on first use and keeps it, so a closed window keeps its place and history.
class PreferencesWindowController : public QObject
{
    Q_OBJECT

public:
    explicit PreferencesWindowController(QObject* parent = nullptr);
    ~PreferencesWindowController() override;

    PreferencesRouter& preferenceRouter() { return m_router; }
    QWidget* window() const { return m_window.get(); }

    /// Shows the window, or brings it back to the front when it is open.
    void showWindow();
    /// Centres the window on the screen it is on.
    void centerWindow();

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void updateTitle();

    PreferencesRouter m_router;
    std::unique_ptr<QWidget> m_window;
};

} // namespace Tirvelle
