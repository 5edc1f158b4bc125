/*
 * Resolves the application's named colours through one palette loaded from the Qt resource
 * Colors.json on first use and shared by every AppColor value. Each lookup goes by the colour's
 * name and a light or dark scheme.
 */
#include "Tirvelle/Shell/AppColor.h"

#include "Brannox/Resources/NamedColors.h"

namespace Tirvelle {
namespace {

const Brannox::NamedColors& palette()
{
    // Loaded once, on the first call from any method below; all later lookups reuse it.
    static const Brannox::NamedColors colors(
        QStringLiteral(":/qt/qml/Tirvelle/Resources/Colors.json"));
    return colors;
}

} // namespace

bool AppColor::exists() const
{
    return palette().contains(name);
}

QColor AppColor::color(Brannox::ColorScheme scheme) const
{
    return palette().color(name, scheme);
}

QColor AppColor::color() const
{
    // The scheme is read at each call and nothing is cached, so after an appearance change the
    // next call gives the other value.
    return color(Brannox::Appearance::current().colorScheme());
}

QStringList AppColor::allNames()
{
    return palette().names();
}

} // namespace Tirvelle
