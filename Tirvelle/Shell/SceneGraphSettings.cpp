#include "Tirvelle/Shell/SceneGraphSettings.h"

#include <QQuickWindow>

namespace Tirvelle {

SceneGraphSettings::Choice SceneGraphSettings::choose(const QProcessEnvironment& environment)
{
    auto pick = [&](const char* name, const char* fallback) {
        const QString value = environment.value(QString::fromLatin1(name)).trimmed();
        return value.isEmpty() ? QString::fromLatin1(fallback) : value;
    };
    return {pick("QT_QUICK_BACKEND", "software"), pick("QSG_RENDER_LOOP", "basic")};
}

void SceneGraphSettings::applyForProcess()
{
    const Choice choice = choose(QProcessEnvironment::systemEnvironment());
    qputenv("QSG_RENDER_LOOP", choice.renderLoop.toUtf8());
    // Window contents go to the X server through its socket, not through shared memory: for
    // the few changed pixels of a widget's frame a shared-memory upload costs the process a
    // wait and its X reader thread a wake-up per frame (about four context switches a frame,
    // against one), for no gain. Qt's own variable, when set, is left as it is.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    QQuickWindow::setSceneGraphBackend(choice.backend);
}

} // namespace Tirvelle
