#include "Tirvelle/Shell/Dashboard.h"

#include "Brannox/Foundation/Clock.h"
#include "Tirvelle/Platform/DesktopServer.h"
#include "Tirvelle/Shell/DashboardOverlay.h"
#include "Tirvelle/Shell/Preferences.h"
#include "Tirvelle/Shell/WidgetQuickWindow.h"
#include "Tirvelle/Shell/WidgetWindowController.h"
#include "Tirvelle/Shell/WidgetsScreen.h"

#include "Brannox/Foundation/CompositingManager.h"

namespace Tirvelle {

Dashboard::Dashboard(WidgetsScreen& screen, QObject* parent)
    : QObject(parent)
    , m_screen(screen)
{}

Dashboard::~Dashboard() = default;

void Dashboard::toggle()
{
    isOpen() ? hide() : show();
}

void Dashboard::show()
{
    const WidgetWindowEnvironment& env = m_screen.environment();
    const Screens& directory = env.monitor.screenDirectory();
    const auto screen = directory.screenUnderMouse();
    if (!screen)
        return;
    const auto screenID = directory.screenIdentifier(*screen);
    auto overlay = std::make_unique<DashboardOverlay>(env.compositing.isRunning());
    connect(overlay.get(), &DashboardOverlay::tapped, this, &Dashboard::hide, Qt::QueuedConnection);
    // One pixel taller than the screen, upwards: window managers take an undecorated window
    // that exactly fills a monitor for an old-style fullscreen one and stack it over every
    // window we lift above it.
    overlay->setGeometry(
        env.server.coordinates().toNative(screen->frame).toRect().adjusted(0, -1, 0, 0));
    const WId overlayId = overlay->winId();
    (void)env.server.setWindowSkipsTaskbarAndPager(overlayId, true);
    (void)env.server.setWindowLayer(overlayId, WindowLayer::Above);
    overlay->show();
    overlay->requestActivate();

    if (env.preferences.isWidgetsHidden()) {
        for (WidgetWindowController* container : std::as_const(m_screen.containers()))
            container->showWindow();
    }
    auto context = std::make_unique<DashboardContext>();
    QList<QPointer<WidgetWindowController>> onScreen;
    for (WidgetWindowController* container : std::as_const(m_screen.containers())) {
        if (!screenID || container->screenID() != *screenID)
            continue;
        onScreen.append(container);
        if (!container->isRaisedAbove()) {
            container->setRaisedAbove(true);
            context->affectedContainers.append(container);
        }
    }
    // All lifted windows share the overlay's layer: put this screen's widgets on top of it,
    // again once the overlay is mapped.
    const auto raise = [&server = env.server, onScreen, overlayId] {
        for (const auto& container : onScreen) {
            if (container && container->isVisible())
                (void)server.stackWindowAbove(container->window()->winId(), overlayId);
        }
    };
    raise();
    Brannox::Clock::shared().singleShot(std::chrono::milliseconds(150), overlay.get(), raise);
    connect(overlay.get(), &QWindow::visibleChanged, overlay.get(), raise);
    context->window = std::move(overlay);
    context->wasHidden = env.preferences.isWidgetsHidden();
    m_context = std::move(context);
}

void Dashboard::hide()
{
    const WidgetWindowEnvironment& env = m_screen.environment();
    if (!m_context)
        return;
    std::unique_ptr<DashboardContext> context = std::move(m_context);
    context->window->close();
    for (const auto& container : std::as_const(context->affectedContainers)) {
        if (container)
            container->setRaisedAbove(false);
    }
    // What counts is whether widgets are hidden now: the user may have shown them meanwhile.
    if (env.preferences.isWidgetsHidden()) {
        for (WidgetWindowController* container : std::as_const(m_screen.containers()))
            container->close();
    }
    context->window.release()->deleteLater();
}

} // namespace Tirvelle
