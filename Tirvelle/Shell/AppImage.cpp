#include "Tirvelle/Shell/AppImage.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace Tirvelle {
namespace {

const QString imagesFolder = QStringLiteral(":/qt/qml/Tirvelle/Resources/Images");
// The application icon sits beside the images rather than among them.
const QString resourcesFolder = QStringLiteral(":/qt/qml/Tirvelle/Resources");

} // namespace

QString AppImage::path() const
{
    // Names are matched exactly; a name that reaches outside the folders finds nothing.
    if (name.isEmpty() || name.contains(u'/'))
        return {};
    for (const QString& folder : {imagesFolder, resourcesFolder}) {
        const QString candidate = folder + u'/' + name + QStringLiteral(".svg");
        if (QFile::exists(candidate))
            return candidate;
    }
    return {};
}

bool AppImage::exists() const
{
    return !path().isEmpty();
}

QUrl AppImage::url() const
{
    const QString resource = path();
    return resource.isEmpty() ? QUrl() : QUrl(QStringLiteral("qrc") + resource);
}

QIcon AppImage::icon() const
{
    const QString resource = path();
    return resource.isEmpty() ? QIcon() : QIcon(resource);
}

QImage AppImage::image(QSize size) const
{
    QSvgRenderer renderer(path());
    if (!renderer.isValid())
        return {};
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
    QStringList names;
    for (const QString& file : QDir(imagesFolder).entryList({QStringLiteral("*.svg")}))
        names.append(file.chopped(4));
    return names;
}

} // namespace Tirvelle
