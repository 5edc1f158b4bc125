/*
 * Converts AppIconPlacement to and from its raw string and its JSON form; both directions go
 * through the appIconPlacementNames table, so the text and the JSON always agree.
 */
#include "Tirvelle/Shell/AppIconPlacement.h"

#include "Tirvelle/Shell/RawValueTable.h"

namespace Tirvelle {

QString toRaw(AppIconPlacement placement)
{
    return RawValueTable::nameOf(appIconPlacementNames, placement);
}

std::optional<AppIconPlacement> appIconPlacementFromRaw(QStringView raw)
{
    return RawValueTable::caseNamed(appIconPlacementNames, raw);
}

QJsonValue toJson(AppIconPlacement placement)
{
    return QJsonValue(toRaw(placement));
}

std::optional<AppIconPlacement> appIconPlacementFromJson(const QJsonValue& json)
{
    // A JSON value that is not a string, such as null or a number, yields no placement without
    // reaching the raw lookup.
    if (!json.isString())
        return std::nullopt;
    return appIconPlacementFromRaw(json.toString());
}

} // namespace Tirvelle
