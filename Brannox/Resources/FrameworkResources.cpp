/*
 * Serves the framework's named colours and images to QML. appearanceChanged is relayed from the
 * current Appearance's changed signal, so bindings that read dark are evaluated again.
 */
#include "Brannox/Resources/FrameworkResources.h"

#include "Brannox/Resources/ColorResource.h"
#include "Brannox/Resources/ImageResource.h"

namespace Brannox {

FrameworkResources::FrameworkResources(QObject* parent)
    : QObject(parent)
{
    connect(&Appearance::current(), &Appearance::changed, this,
            &FrameworkResources::appearanceChanged);
}

bool FrameworkResources::isDark() const
{
    return Appearance::current().colorScheme() == ColorScheme::dark;
}

// Uses the current scheme, but a binding on this call alone is not notified when the scheme
// changes.
QColor FrameworkResources::color(const QString& name) const
{
    return ColorResource{name}.color();
}

QColor FrameworkResources::color(const QString& name, bool dark) const
{
    return ColorResource{name}.color(dark ? ColorScheme::dark : ColorScheme::light);
}

QUrl FrameworkResources::image(const QString& name) const
{
    return ImageResource{name}.url();
}

} // namespace Brannox
