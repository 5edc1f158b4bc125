// The bare web floor of the desktop benchmark: one window with one WebEngineView showing a
// page, set up the plain way (the shared OpenGL context asked for at start), on the software
// scene graph with the basic render loop, frames through the X socket as the application
// sends them.
//
//   desktop-web-floor URL

#include "Tirvelle/Shell/FirstFrameLog.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QUrl>

#include <memory>

int main(int argc, char* argv[])
{
    qputenv("QSG_RENDER_LOOP", "basic");
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    QQuickWindow::setSceneGraphBackend(QStringLiteral("software"));
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    Tirvelle::FirstFrameLog::installFromEnvironment();

    const QUrl page = argc == 2 ? QUrl(QString::fromLocal8Bit(argv[1])) : QUrl();
    if (!page.isValid() || page.scheme().isEmpty()) {
        qCritical("usage: desktop-web-floor URL");
        return 2;
    }
    QQmlEngine engine;
    QQmlComponent component(
        &engine, QUrl(QStringLiteral("qrc:/qt/qml/DesktopWebFloor/DesktopWebFloorWindow.qml")));
    if (!component.isReady()) {
        qCritical("%s", qPrintable(component.errorString()));
        return 1;
    }
    const std::unique_ptr<QObject> window(
        component.createWithInitialProperties({{QStringLiteral("page"), page}}));
    if (!window) {
        qCritical("%s", qPrintable(component.errorString()));
        return 1;
    }
    return QGuiApplication::exec();
}
