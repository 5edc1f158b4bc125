/*
 * Converts a ScreenGridStyle to and from its raw name through the shared name table, and to and
 * from JSON as that name string.
 */
#include "Tirvelle/Shell/ScreenGridStyle.h"

#include "Tirvelle/Shell/RawValueTable.h"

namespace Tirvelle {

QString toRaw(ScreenGridStyle style)
{
    return RawValueTable::nameOf(screenGridStyleNames, style);
}

std::optional<ScreenGridStyle> screenGridStyleFromRaw(QStringView raw)
{
    return RawValueTable::caseNamed(screenGridStyleNames, raw);
}

QJsonValue toJson(ScreenGridStyle style)
{
    return QJsonValue(toRaw(style));
}

std::optional<ScreenGridStyle> screenGridStyleFromJson(const QJsonValue& json)
{
    // A value that is not a string gives no style, rather than an error.
    if (!json.isString())
        return std::nullopt;
    return screenGridStyleFromRaw(json.toString());
}

} // namespace Tirvelle
