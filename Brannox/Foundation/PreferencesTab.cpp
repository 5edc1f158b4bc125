/*
 * Maps PreferencesTab values to their texts and back by a linear search of preferencesTabNames; an
 * unlisted tab gives an empty string, an unknown text nullopt.
 */
#include "Brannox/Foundation/PreferencesTab.h"

namespace Brannox {

QString toRaw(PreferencesTab tab)
{
    for (const auto& [value, name] : preferencesTabNames) {
        if (value == tab)
            return QString::fromUtf16(name);
    }
    return {};
}

std::optional<PreferencesTab> preferencesTabFromRaw(QStringView raw)
{
    for (const auto& [value, name] : preferencesTabNames) {
        if (raw == QStringView(name))
            return value;
    }
    return std::nullopt;
}

} // namespace Brannox
