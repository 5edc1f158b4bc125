/*
 * Answers two colour questions for QML: whether a palette's window colour is dark, and which
 * colour to use when one is too close to another.
 */
#include "Brannox/Controls/ViewExtensions.h"

#include "Brannox/Foundation/WidgetColor.h"

namespace Brannox {

bool ViewExtensions::isDark(const QColor& windowColor)
{
    // A lightness of exactly 0.5 counts as light.
    return windowColor.lightnessF() < 0.5f;
}

QColor ViewExtensions::checkingInterference(const QColor& receiver, const QColor& color,
                                            const QColor& alternative)
{
    return isSimilar(receiver, color) ? alternative : receiver;
}

} // namespace Brannox
