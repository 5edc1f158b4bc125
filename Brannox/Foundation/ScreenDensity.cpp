/*
 * Reads the primary screen's device pixel ratio, using 2.0 when there is none.
 */
#include "Brannox/Foundation/ScreenDensity.h"

#include <QGuiApplication>
#include <QScreen>

namespace Brannox {

double screenDensity()
{
    // The cast fails without a QGuiApplication, so a console process never asks for a screen.
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    return screen ? screen->devicePixelRatio() : 2.0;
}

} // namespace Brannox
