// The video floor of the desktop benchmark: N windows the size of a small widget, each playing
// one clip in a VideoOutput over and over, with the basic render loop like desktop-floor. On
// Qt's default scene graph: VideoOutput draws nothing on the software one, so a bare program
// that shows its video pays for OpenGL.
//
//   desktop-video-floor COUNT CLIP

#include "Tirvelle/Shell/FirstFrameLog.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QUrl>

#include <memory>
#include <vector>

int main(int argc, char* argv[])
{
    qputenv("QSG_RENDER_LOOP", "basic");
    QGuiApplication app(argc, argv);
    Tirvelle::FirstFrameLog::installFromEnvironment();

    bool ok = false;
    const int count = argc > 1 ? QByteArray(argv[1]).toInt(&ok) : 0;
    if (!ok || count < 1 || argc != 3) {
        qCritical("usage: desktop-video-floor COUNT CLIP");
        return 2;
    }
    const QUrl clip = QUrl::fromLocalFile(QString::fromLocal8Bit(argv[2]));
    QQmlEngine engine;
    QQmlComponent component(
        &engine, QUrl(QStringLiteral("qrc:/qt/qml/DesktopVideoFloor/VideoFloorWindow.qml")));
    if (!component.isReady()) {
        qCritical("%s", qPrintable(component.errorString()));
        return 1;
    }
    std::vector<std::unique_ptr<QObject>> windows;
    for (int i = 0; i < count; ++i)
        windows.emplace_back(component.createWithInitialProperties(
            {{QStringLiteral("index"), i}, {QStringLiteral("clip"), clip}}));
    return QGuiApplication::exec();
}
