/*
 * Converts a widget placement to and from a components dictionary. The origin is written as a
 * nested point dictionary, and the screen and space identifiers are written as plain texts only
 * when they are set.
 */
#include "Brannox/Foundation/WidgetPosition.h"

namespace Brannox {

namespace {
const QString originKey = QStringLiteral("origin");
const QString screenKey = QStringLiteral("screen");
const QString spaceKey = QStringLiteral("space");
} // namespace

Components WidgetPosition::components() const
{
    Components result{{originKey, pointComponents(origin)}};
    if (screenID)
        result.insert(screenKey, *screenID);
    if (spaceID)
        result.insert(spaceKey, *spaceID);
    return result;
}

WidgetPosition WidgetPosition::fromComponents(const Components& components)
{
    // The braced values follow the struct's field order of screen, origin and space. A missing or
    // non-dictionary origin is converted from an empty dictionary.
    return {componentString(components.value(screenKey)),
            pointFromComponents(componentMap(components.value(originKey)).value_or(Components())),
            componentString(components.value(spaceKey))};
}

} // namespace Brannox
