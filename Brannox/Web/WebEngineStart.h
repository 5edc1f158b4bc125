#pragma once

namespace Brannox {

/// Starts what the web engine needs in a running application, the first time a web view is
/// about to be made, so that a run without web widgets never maps the OpenGL stack.
///
/// Qt WebEngine draws through a global shared OpenGL context. Qt makes one when the application
/// starts only with `Qt::AA_ShareOpenGLContexts`, which costs every run Mesa and LLVM (about
/// 58 MiB and 17 threads). Made here instead, the context exists from the first web view on,
/// and the engine takes it as if it had been made at start: nothing restarts.
class WebEngineStart
{
public:
    /// Makes the shared context unless one exists (from the attribute or an earlier call).
    static void ensureStarted();
    static bool isStarted();
    /// Whether the engine can run in this process. Chromium refuses its sandbox to root and then
    /// ends the whole process, so as root it runs only where the sandbox was turned off on
    /// purpose (`QTWEBENGINE_DISABLE_SANDBOX`, or "--no-sandbox" in
    /// `QTWEBENGINE_CHROMIUM_FLAGS`).
    static bool canRun();
};

} // namespace Brannox
