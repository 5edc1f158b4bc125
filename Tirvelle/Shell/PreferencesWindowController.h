#pragma once

#include "Tirvelle/Shell/PreferencesRouter.h"

#include <QObject>

#include <memory>

class QQuickItem;
class QQuickWindow;

namespace Tirvelle {

class SettingsContext;
class SettingsQmlEngine;

/// Owns the settings window and the router that chooses its page. The window manager makes
/// one on first use and keeps it, so a closed window keeps its place and history.
class PreferencesWindowController : public QObject
{
    Q_OBJECT

public:
    explicit PreferencesWindowController(SettingsContext& context, QObject* parent = nullptr);
    ~PreferencesWindowController() override;

    PreferencesRouter& preferenceRouter() { return m_router; }
    QQuickWindow* window() const { return m_window.get(); }
    /// The window's content: `PreferencesView`.
    QQuickItem* view() const { return m_view.get(); }

    /// Shows the window, or brings it back to the front when it is open.
    void showWindow();
    /// Centres the window on the screen it is on.
    void centerWindow();

private:
    void updateTitle();

    PreferencesRouter m_router;
    std::unique_ptr<SettingsQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QQuickItem> m_view;
};

} // namespace Tirvelle
