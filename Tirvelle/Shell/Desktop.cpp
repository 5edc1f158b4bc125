/*
 * Builds a desktop's log description from the last four characters of its screen and Space
 * identifiers.
 */
#include "Tirvelle/Shell/Desktop.h"

#include "Tirvelle/Shell/GeometryText.h"

namespace Tirvelle {

QString Desktop::description() const
{
    return QStringLiteral("Desktop: [ScreenID: ") + GeometryText::lastFour(screenID) +
           QStringLiteral(" SpaceID: ") + GeometryText::lastFour(spaceID) + u']';
}

} // namespace Tirvelle
