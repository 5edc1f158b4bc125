/*
 * Builds what a WidgetWindowController needs on one fake 1920x1080 screen. It provides a desktop
 * server holding that screen, a monitor and preferences built over the fakes, a QML engine, and a
 * sample widget whose window already sits on the screen. Tests call makeController for each
 * controller they need, and every controller is given the same fixture members.
 */
#pragma once

#include "tests/Support/FakeCompositingManager.h"
#include "tests/Support/FakeDesktopServer.h"
#include "tests/Support/FakeLaunchAtLogin.h"
#include "tests/Support/SampleWidget.h"

#include "Tirvelle/Shell/DesktopMonitor.h"
#include "Tirvelle/Shell/Preferences.h"
#include "Tirvelle/Shell/WidgetWindowController.h"

#include <QQmlEngine>
#include <memory>

namespace Tirvelle::Test {

/// A sample widget placed on one fake 1920x1080 screen, and what its window controllers need.
struct WidgetWindowFixture
{
    // The flag goes to the fake compositing manager, so tests can run with or without a
    // compositor.
    explicit WidgetWindowFixture(bool compositor)
        : compositing(compositor)
    {
        server.setCoordinates(DesktopCoordinates(1080));
        server.setScreens({FakeDesktopServer::makeScreen(u"L"_qs, screenID, {0, 0, 1920, 1080})});
        // Heap-allocated so it is built here, after the server already holds its screen.
        monitor = std::make_unique<DesktopMonitor>(server);
        preferences = std::make_unique<Preferences>(launchAtLogin);
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        widget.editWindow([this](Brannox::WidgetWindow& window) {
            // Places the widget's window at (100, 100) on the fixture's screen, so controllers
            // start with a placement.
            window.add({screenID, {100, 100}, QString()});
        });
    }

    std::unique_ptr<WidgetWindowController> makeController()
    {
        // Each call returns a new controller for the same widget and screen.
        return std::make_unique<WidgetWindowController>(
            widget, screenID, std::nullopt,
            WidgetWindowEnvironment{server, *monitor, *preferences, engine, compositing});
    }

    const QString screenID = u"6E0F1B4C-0000-4000-8000-000000000001"_qs;
    FakeDesktopServer server;
    FakeCompositingManager compositing;
    FakeLaunchAtLogin launchAtLogin;
    std::unique_ptr<DesktopMonitor> monitor;
    std::unique_ptr<Preferences> preferences;
    QQmlEngine engine;
    SampleWidget widget{false};
};

} // namespace Tirvelle::Test
