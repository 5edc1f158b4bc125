/*
 * Exposes named colours and images to QML. The shared appearance's `changed` signal is forwarded
 * as `appearanceChanged`, so bindings that read `dark` are re-evaluated.
 */
#include "Tirvelle/Shell/AppResources.h"

#include "Tirvelle/Shell/AppColor.h"
#include "Tirvelle/Shell/AppImage.h"

namespace Tirvelle {

AppResources::AppResources(QObject* parent)
    : QObject(parent)
{
    connect(&Brannox::Appearance::current(), &Brannox::Appearance::changed, this,
            &AppResources::appearanceChanged);
}

bool AppResources::isDark() const
{
    return Brannox::Appearance::current().colorScheme() == Brannox::ColorScheme::dark;
}

QColor AppResources::color(const QString& name, bool dark) const
{
    // `dark` comes from the caller rather than from the current scheme, so a QML binding that
    // passes `AppResources.dark` updates whenever that property changes.
    return AppColor{name}.color(dark ? Brannox::ColorScheme::dark : Brannox::ColorScheme::light);
}

QUrl AppResources::image(const QString& name) const
{
    return AppImage{name}.url();
}

} // namespace Tirvelle
