#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace Tirvelle {

/// Picks the scene-graph backend and render loop before the application object exists.
/// The software backend with the basic loop is the default: it costs a fraction of the
/// memory of OpenGL per window. Frames reach the X server without shared memory. The standard
/// Qt variables still override it.
class SceneGraphSettings
{
public:
    struct Choice
    {
        QString backend;    // "software" or whatever QT_QUICK_BACKEND names
        QString renderLoop; // "basic" or whatever QSG_RENDER_LOOP names
        bool operator==(const Choice&) const = default;
    };

    static Choice choose(const QProcessEnvironment& environment);
    /// Applies choose() for this process; call before constructing the application. Never sets
    /// Qt::AA_ShareOpenGLContexts: its context maps Mesa and LLVM (about 55 MiB and 17 threads)
    /// at start whatever the backend; the first web view makes it (`Brannox::WebEngineStart`).
    static void applyForProcess();
};

} // namespace Tirvelle
