/*
 * Looks up named colours in the framework's colour table. Without a scheme, the current
 * appearance's scheme is used.
 */
#include "Brannox/Resources/ColorResource.h"

#include "Brannox/Resources/NamedColors.h"

namespace Brannox {

bool ColorResource::exists() const
{
    return NamedColors::framework().contains(name);
}

QColor ColorResource::color(ColorScheme scheme) const
{
    return NamedColors::framework().color(name, scheme);
}

QColor ColorResource::color() const
{
    // Uses the scheme at the time of the call, so the result does not follow later appearance
    // changes.
    return color(Appearance::current().colorScheme());
}

QStringList ColorResource::allNames()
{
    return NamedColors::framework().names();
}

} // namespace Brannox
