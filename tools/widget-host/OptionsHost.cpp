/*
 * Shows the options page of one widget kind twice, light on the left and dark on the right, each
 * pane bound to its own model. runOptions looks the kind up in the registry and builds the
 * preferences and options context the pages reach through the engine. It makes two models, from
 * the stored components when given and as previews otherwise, and describes each as a map of
 * appearance, widget and page. The inline QML window lays those maps out in a row with one Loader
 * per pane. A screenshot, when asked for, is saved after a fixed wait, and then the run quits.
 */
#include "OptionsHost.h"

#include "Tirvelle/Options/CustomOptionsWidget.h"
#include "Tirvelle/Options/OptionsContext.h"
#include "Tirvelle/Shell/Preferences.h"
#include "tests/Support/FakeLaunchAtLogin.h"

#include "Brannox/Foundation/BaseWidget.h"
#include "Brannox/Foundation/WidgetRegistry.h"
#include "Brannox/Media/LocalURLSource.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>

namespace WidgetHost {

namespace {

// The Loader hands widget, useColor and useBackground to the page as initial properties, so the
// page has them when it is created. A pane is at least 220 tall (200 plus 10 padding on each
// side), even when the page is shorter.
const QByteArray kPanes = R"(
import QtQuick
import Brannox
import Tirvelle

Window {
    id: window
    required property var panes
    title: "widget-host: options"
    width: row.width
    height: row.height
    color: "#808080"

    Row {
        id: row
        Repeater {
            model: window.panes
            Rectangle {
                id: pane
                required property var modelData
                palette.window: modelData.dark ? "#323232" : "#ECECEC"
                palette.windowText: modelData.dark ? "#F2F2F7" : "#1C1C1E"
                palette.highlight: modelData.widget.color
                color: modelData.dark ? "#2C2C2E" : "#F6F6F6"
                width: page.width + 20
                height: Math.max(page.height, 200) + 20
                Loader {
                    id: page
                    x: 10
                    y: 10
                    Component.onCompleted: setSource(pane.modelData.page, {
                        "widget": pane.modelData.widget,
                        "useColor": pane.modelData.useColor,
                        "useBackground": pane.modelData.useBackground
                    })
                }
            }
        }
    }
}
)";

} // namespace

int runOptions(const QString& type, const QString& folder, const QString& screenshot,
               const Brannox::Components& stored)
{
    // "simple": the page of a kind without one of its own, on a stopwatch.
    const bool simple = type == u"simple";
    // A "simple" run still needs a registered kind to build its models from, so it uses the
    // stopwatch. An unknown type returns 2 before any engine or window exists.
    const auto kind = Brannox::WidgetRegistry::kind(simple ? QStringLiteral("stopwatch") : type);
    if (!kind) {
        qWarning("No widget kind \"%s\"", qPrintable(type));
        return 2;
    }
    // Declared before the engine, these are destroyed after it, so the context that install hands
    // to the engine outlives every page that uses it.
    Tirvelle::Test::FakeLaunchAtLogin launchAtLogin;
    Tirvelle::Preferences preferences(launchAtLogin);
    Tirvelle::OptionsContext context(preferences);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    Tirvelle::OptionsContext::install(engine, &context);

    // models owns the widgets and panes holds bare pointers into them. The pointers stay valid as
    // the vector grows, because the widgets themselves never move.
    std::vector<std::unique_ptr<Brannox::BaseWidget>> models;
    QVariantList panes;
    for (const bool dark : {false, true}) {
        // One model per appearance, so the light and dark panes keep separate state. Either way
        // the model leaves preview mode next.
        models.push_back(stored.isEmpty() ? kind->makePreview(false) : kind->make(stored));
        Brannox::BaseWidget& widget = *models.back();
        widget.setPreview(false);
        // The folder is made absolute before it becomes a source, so a relative path given on the
        // command line still resolves.
        if (!folder.isEmpty()) {
            widget.editWindow([&](Brannox::WidgetWindow& window) {
                window.setPhotoSource(std::make_shared<Brannox::LocalURLSource>(
                    Brannox::FilesSource::fromPath(QFileInfo(folder).absoluteFilePath())));
            });
        }
        const Tirvelle::OptionsPage page =
            simple ? Tirvelle::OptionsPage{Tirvelle::CustomOptionsWidget::pageUrl(
                                               QStringLiteral("SimpleWidgetOptionsView.qml")),
                                           true, false}
                   : Tirvelle::CustomOptionsWidget::pageFor(widget);
        panes.append(QVariantMap{{QStringLiteral("dark"), dark},
                                 {QStringLiteral("widget"), QVariant::fromValue(&widget)},
                                 {QStringLiteral("page"), page.view},
                                 {QStringLiteral("useColor"), page.useColor},
                                 {QStringLiteral("useBackground"), page.useBackground}});
    }
    QQmlComponent component(&engine);
    // The URL gives the inline QML a base and a name for error messages; setData compiles it
    // straight away.
    component.setData(kPanes, QUrl(QStringLiteral("qrc:/widget-host/OptionsPanes.qml")));
    std::unique_ptr<QObject> root(
        component.createWithInitialProperties({{QStringLiteral("panes"), panes}}));
    // A failed create yields null. It, or any root that is not a window, reports the component's
    // errors and returns 1.
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    if (!window) {
        qWarning("%s", qPrintable(component.errorString()));
        return 1;
    }
    window->setPosition(40, 40);
    window->show();
    if (!screenshot.isEmpty()) {
        // The grab is saved 800 ms after showing, and the loop exits with 0 on success or 1 on
        // failure. Without a screenshot the window stays until it is closed.
        QTimer::singleShot(800, window, [window, screenshot] {
            QCoreApplication::exit(window->grabWindow().save(screenshot) ? 0 : 1);
        });
    }
    return QGuiApplication::exec();
}

} // namespace WidgetHost
