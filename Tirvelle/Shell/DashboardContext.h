#pragma once

#include <QList>
#include <QPointer>
#include <QQuickWindow>

#include <memory>

namespace Tirvelle {

class WidgetWindowController;

/// The open dashboard: the darkening overlay of one screen, the widget windows it lifted above
/// ordinary windows, and whether widgets were hidden when it opened.
struct DashboardContext
{
    std::unique_ptr<QQuickWindow> window;
    QList<QPointer<WidgetWindowController>> affectedContainers;
    bool wasHidden = false;
};

} // namespace Tirvelle
