/*
 * Resolves an AppImage's name to a compiled-in SVG resource through one shared lookup, which
 * searches the Images folder and then the Resources folder above it for ".svg" files. The path,
 * URL, icon and rendered image are all derived from that lookup.
 */
#include "Tirvelle/Shell/AppImage.h"

#include "Brannox/Resources/NamedImages.h"

#include <QPainter>
#include <QSvgRenderer>

namespace Tirvelle {
namespace {

// The application icon sits beside the images rather than among them.
const Brannox::NamedImages& images()
{
    // This is a function-local static, so it is built on first use and then shared by every
    // AppImage.
    static const Brannox::NamedImages named({QStringLiteral(":/qt/qml/Tirvelle/Resources/Images"),
                                             QStringLiteral(":/qt/qml/Tirvelle/Resources")},
                                            {QStringLiteral(".svg")});
    return named;
}

} // namespace

QString AppImage::path() const
{
    return images().path(name);
}

bool AppImage::exists() const
{
    return !path().isEmpty();
}

QUrl AppImage::url() const
{
    return images().url(name);
}

QIcon AppImage::icon() const
{
    const QString resource = path();
    // An unknown name gives a null QIcon rather than an icon built from an empty path.
    return resource.isEmpty() ? QIcon() : QIcon(resource);
}

QImage AppImage::image(QSize size) const
{
    QSvgRenderer renderer(path());
    if (!renderer.isValid())
        return {};
    // A default-constructed QSize is empty, so `image()` with no argument renders the SVG at its
    // own default size.
    if (size.isEmpty())
        size = renderer.defaultSize();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

QStringList AppImage::allNames()
{
    return images().names();
}

} // namespace Tirvelle
