// Runs the widgets screen on the real X display, as the application does, and takes commands
// line by line from its standard input, answering each with one JSON object per line:
//
//   load                         loads the stored widgets or makes the first-run set
//   state                        widgets (positions) and containers (window id, frame, shown)
//   pin I 1|0                    pins widget I on top, or not
//   pref NAME 1|0                hidden, mirrorAllSpaces, mirrorAllMonitors, snapGrid,
//                                pinWidgetsToScreen
//   views                        each container's shown time text and its buttons' screen
//                                centres, as the views in the real windows draw them
//   dashboard | gather | reset | save | quit

#include "Tirvelle/Platform/XcbDesktopServer.h"
#include "Tirvelle/Platform/XdgAutostartLaunchAtLogin.h"
#include "Tirvelle/Shell/Dashboard.h"
#include "Tirvelle/Shell/DesktopShell.h"
#include "Tirvelle/Shell/Preferences.h"
#include "Tirvelle/Shell/WidgetQuickWindow.h"
#include "Tirvelle/Shell/WidgetWindowController.h"
#include "tests/Support/ProbeBackends.h"

#include "Brannox/Foundation/BaseWidget.h"
#include "Brannox/Foundation/UserDefaults.h"
#include "Brannox/Foundation/WidgetRegistry.h"
#include "Brannox/Platform/SystemClock.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

using namespace Tirvelle;

namespace {

void print(const QJsonObject& object)
{
    std::fputs(QJsonDocument(object).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QJsonArray rect(const QRectF& r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}

QJsonObject state(WidgetsScreen& screen)
{
    QJsonArray widgets;
    for (const Brannox::BaseWidget* widget : screen.widgets()) {
        QJsonArray positions;
        for (const auto& position : widget->window().positions())
            positions.append(
                QJsonObject{{u"screen"_qs, position.screenID.value_or(QString())},
                            {u"space"_qs, position.spaceID.value_or(u"NULL"_qs)},
                            {u"origin"_qs, QJsonArray{position.origin.x(), position.origin.y()}}});
        widgets.append(QJsonObject{{u"title"_qs, widget->title()},
                                   {u"pinToTop"_qs, widget->window().pinToTop()},
                                   {u"positions"_qs, positions}});
    }
    QJsonArray containers;
    for (const WidgetWindowController* container : screen.containers()) {
        containers.append(QJsonObject{
            {u"widget"_qs, int(screen.widgets().indexOf(&container->widget()))},
            {u"screen"_qs, container->screenID()},
            {u"window"_qs, u"0x"_qs + QString::number(container->window()->winId(), 16)},
            {u"frame"_qs, rect(container->frame())},
            {u"shown"_qs, container->isVisible()}});
    }
    QJsonObject answer{{u"widgets"_qs, widgets}, {u"containers"_qs, containers}};
    if (QQuickWindow* overlay = screen.dashboard().window())
        answer.insert(u"dashboard"_qs, u"0x"_qs + QString::number(overlay->winId(), 16));
    return answer;
}

// Delegates of loaders and layouts are found through the visual tree.
QQuickItem* findItem(QQuickItem* root, QStringView name)
{
    if (!root || root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

QJsonObject views(WidgetsScreen& screen)
{
    QJsonArray list;
    for (const WidgetWindowController* container : screen.containers()) {
        QQuickWindow* window = container->window();
        QJsonObject view{{u"window"_qs, u"0x"_qs + QString::number(window->winId(), 16)}};
        if (QQuickItem* text = findItem(window->contentItem(), u"timeText"))
            view.insert(u"time"_qs, text->property("text").toString());
        for (const QString& name : {u"leftButton"_qs, u"rightButton"_qs}) {
            QQuickItem* button = findItem(window->contentItem(), name);
            if (!button)
                continue;
            const QPoint global = window->mapToGlobal(
                button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
            view.insert(name, QJsonArray{global.x(), global.y()});
        }
        list.append(view);
    }
    return {{u"views"_qs, list}};
}

} // namespace

int main(int argc, char* argv[])
{
    Brannox::SystemClock clock;
    Brannox::Clock::setShared(&clock);
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("tirvelle"));
    QGuiApplication::setQuitOnLastWindowClosed(false);
    auto server = XcbDesktopServer::create();
    if (!server) {
        std::fprintf(stderr, "%s\n", qPrintable(server.error().text));
        return 1;
    }
    // The app's backends, but the palette's appearance: the views look the same on every desktop.
    Brannox::UserDefaults settings(Brannox::UserDefaults::standardFilePath());
    Brannox::UserDefaults::setStandard(&settings);
    Tirvelle::Test::ProbeBackends backends;
    // The first run makes the stopwatch alone: these checks follow one widget through screens,
    // Spaces and mirroring (the whole first-run set is the real app's test).
    for (const Brannox::WidgetKind& kind : Brannox::WidgetRegistry::kinds()) {
        if (kind.type != u"stopwatch" && !kind.firstRun.isEmpty()) {
            Brannox::WidgetKind placesNothing = kind;
            placesNothing.firstRun.clear();
            Brannox::WidgetRegistry::add(placesNothing);
        }
    }
    XdgAutostartLaunchAtLogin launchAtLogin;
    Preferences preferences(launchAtLogin);
    DesktopShell shell(**server, backends.compositing, preferences, [] {
        return WidgetsScreen::HiddenWidgetsAnswer{true, false};
    });
    WidgetsScreen& screen = shell.widgetsScreen();

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[512];
        if (!std::fgets(buffer, sizeof buffer, stdin)) {
            QCoreApplication::quit();
            return;
        }
        const QStringList words = QString::fromUtf8(buffer).simplified().split(u' ');
        const QString command = words.value(0);
        const bool on = words.value(words.size() - 1) == u"1";
        if (command == u"load") {
            if (!screen.isDefaultWidgetsWasCreated())
                preferences.setScreenGridStyle(ScreenGridStyle::sonoma);
            // Answered once every stored widget has its window.
            QObject::connect(
                &screen, &WidgetsScreen::loaded, &app,
                [&] { QTimer::singleShot(300, &app, [&] { print(state(screen)); }); },
                Qt::SingleShotConnection);
            screen.loadOrMakeDefaultContainers();
            return;
        } else if (command == u"pin") {
            if (auto* widget = screen.widgets().value(words.value(1).toInt()))
                widget->editWindow([on](Brannox::WidgetWindow& window) { window.setPinToTop(on); });
        } else if (command == u"pref") {
            const QString name = words.value(1);
            if (name == u"hidden")
                preferences.setIsWidgetsHidden(on);
            else if (name == u"mirrorAllSpaces")
                preferences.setMirrorAllSpaces(on);
            else if (name == u"mirrorAllMonitors")
                preferences.setMirrorAllMonitors(on);
            else if (name == u"snapGrid")
                preferences.setSnapGrid(on);
            else if (name == u"pinWidgetsToScreen")
                preferences.setPinWidgetsToScreen(on);
        } else if (command == u"views") {
            print(views(screen));
            return;
        } else if (command == u"dashboard") {
            screen.dashboard().toggle();
        } else if (command == u"gather") {
            screen.gatherWidgets();
        } else if (command == u"reset") {
            screen.resetWidgets();
        } else if (command == u"save") {
            screen.saveWidgetsOnQuit();
        } else if (command == u"quit") {
            screen.saveWidgetsOnQuit();
            print(state(screen));
            QCoreApplication::quit();
            return;
        }
        // Let queued preference handlers and the window manager catch up before answering.
        QTimer::singleShot(300, &app, [&] { print(state(screen)); });
    });
    return QGuiApplication::exec();
}
