// The bare floor of the desktop benchmark: N plain Qt Quick windows the size of a small widget,
// on the software scene graph with the basic render loop, and nothing else.
//
//   desktop-floor COUNT

#include "Tirvelle/Shell/FirstFrameLog.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

#include <memory>
#include <vector>

int main(int argc, char* argv[])
{
    qputenv("QSG_RENDER_LOOP", "basic");
    QQuickWindow::setSceneGraphBackend(QStringLiteral("software"));
    QGuiApplication app(argc, argv);
    Tirvelle::FirstFrameLog::installFromEnvironment();

    bool ok = false;
    const int count = argc > 1 ? QByteArray(argv[1]).toInt(&ok) : 0;
    if (!ok || count < 1) {
        qCritical("usage: desktop-floor COUNT");
        return 2;
    }
    QQmlEngine engine;
    QQmlComponent component(
        &engine, QUrl(QStringLiteral("qrc:/qt/qml/DesktopFloor/DesktopFloorWindow.qml")));
    if (!component.isReady()) {
        qCritical("%s", qPrintable(component.errorString()));
        return 1;
    }
    std::vector<std::unique_ptr<QObject>> windows;
    for (int i = 0; i < count; ++i)
        windows.emplace_back(component.createWithInitialProperties({{QStringLiteral("index"), i}}));
    return QGuiApplication::exec();
}
