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
        /// Qt::AA_ShareOpenGLContexts: Qt then makes a global OpenGL context at start, which
        /// maps Mesa and LLVM (about 55 MiB and 17 threads) whatever the backend. Qt WebEngine
        /// 6.4 cannot show a view without such a context (it crashes); the app leaves this off
        /// and the first web view makes the context itself (`Brannox::WebEngineStart`).
        bool shareOpenGLContexts = false;
        bool operator==(const Choice&) const = default;
    };

    static Choice choose(const QProcessEnvironment& environment, bool showsWebViews);
    /// Applies choose() for this process; call before constructing the application.
    static void applyForProcess(bool showsWebViews = false);
};

} // namespace Tirvelle
