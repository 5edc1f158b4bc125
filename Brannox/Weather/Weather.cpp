/*
 * Converts a Weather to and from a Components map under the keys "condition" and "icon", reading
 * with an empty condition and no icon as defaults.
 */
#include "Brannox/Weather/Weather.h"

#include "Brannox/Weather/ComponentsReaders.h"

namespace Brannox {

namespace {
const QString conditionKey = QStringLiteral("condition");
const QString iconKey = QStringLiteral("icon");
} // namespace

Components Weather::components() const
{
    return appending(Components{{conditionKey, condition}}, iconKey, icon);
}

Weather Weather::fromComponents(const Components& components)
{
    return {valueString(components, conditionKey, {}),
            valueOptionalString(components, iconKey, std::nullopt)};
}

} // namespace Brannox
