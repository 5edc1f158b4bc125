/*
 * Gives each settings page its display title.
 */
#include "Tirvelle/Shell/PreferenceTab.h"

namespace Tirvelle {

QString preferenceTabTitle(PreferenceTab tab)
{
    switch (tab) {
    case PreferenceTab::update:
        return QStringLiteral("Update available");
    case PreferenceTab::general:
        return QStringLiteral("General");
    case PreferenceTab::appearance:
        return QStringLiteral("Appearance");
    case PreferenceTab::shortcuts:
        return QStringLiteral("Shortcuts");
    case PreferenceTab::support:
        return QStringLiteral("Support");
    case PreferenceTab::about:
        return QStringLiteral("About");
    }
    // Reached only by a value outside the six cases, which gets an empty title.
    return {};
}

} // namespace Tirvelle
