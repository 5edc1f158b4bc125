#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace Tirvelle {

/// Picks the scene-graph backend and render loop before the application object exists.
/// The software backend with the basic loop is the default: it costs a fraction of the
/// memory of OpenGL per window. The standard Qt variables still override it.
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
    /// Applies choose() for this process; call before constructing the application.
    static void applyForProcess();
};

} // namespace Tirvelle
