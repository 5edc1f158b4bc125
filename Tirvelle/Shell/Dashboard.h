#pragma once

#include "Tirvelle/Shell/DashboardContext.h"

#include <QObject>

#include <memory>

class QQuickWindow;

namespace Tirvelle {

class WidgetsScreen;

/// The dashboard: darkens the screen under the mouse and lifts that screen's widget windows
/// above every other window until it is closed (the hot key again, or a click on the veil).
class Dashboard : public QObject
{
    Q_OBJECT

public:
    /// `screen` outlives the dashboard.
    explicit Dashboard(WidgetsScreen& screen, QObject* parent = nullptr);
    ~Dashboard() override;

    bool isOpen() const { return m_context != nullptr; }
    QQuickWindow* window() const { return m_context ? m_context->window.get() : nullptr; }

    void show();
    void hide();
    /// `hide()` when open, else `show()`.
    void toggle();

private:
    WidgetsScreen& m_screen;
    std::unique_ptr<DashboardContext> m_context;
};

} // namespace Tirvelle
