#include "Brannox/Web/WebEngineStart.h"

#include "Brannox/Foundation/Sherlog.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#include <unistd.h>

// Qt's own setter of the context it makes at start for Qt::AA_ShareOpenGLContexts (exported by
// QtGui, declared only in its private headers).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace Brannox {

void WebEngineStart::ensureStarted()
{
    if (isStarted())
        return;
    // As QGuiApplication does at start: the context is installed even when it cannot be made.
    auto* context = new QOpenGLContext(QCoreApplication::instance());
    context->setFormat(QSurfaceFormat::defaultFormat());
    if (!context->create())
        Sherlog::warning(QStringLiteral("Web pages draw without OpenGL: no context"));
    qt_gl_set_global_share_context(context);
}

bool WebEngineStart::canRun()
{
    return geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX") ||
           qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(u"--no-sandbox");
}

bool WebEngineStart::isStarted()
{
    return QOpenGLContext::globalShareContext() != nullptr;
}

} // namespace Brannox
