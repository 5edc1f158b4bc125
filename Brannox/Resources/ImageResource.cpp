/*
 * Resolves framework images by name through the framework's image table. The path serves exists
 * and image, and the url comes from the table directly.
 */
#include "Brannox/Resources/ImageResource.h"

#include "Brannox/Resources/NamedImages.h"

#include <QImageReader>

namespace Brannox {

QString ImageResource::path() const
{
    return NamedImages::framework().path(name);
}

bool ImageResource::exists() const
{
    // A name not in the table gives an empty path.
    return !path().isEmpty();
}

QUrl ImageResource::url() const
{
    return NamedImages::framework().url(name);
}

QImage ImageResource::image(QSize size) const
{
    QImageReader reader(path());
    // An invalid size, such as the default QSize(), loads at the stored size. A valid size scales
    // while decoding.
    if (size.isValid())
        reader.setScaledSize(size);
    return reader.read();
}

QStringList ImageResource::allNames()
{
    return NamedImages::framework().names();
}

QList<ImageResource> ImageResource::cats()
{
    QList<ImageResource> list;
    // The names "1" to "16", in that order.
    for (int i = 1; i <= 16; ++i)
        list.append(ImageResource{QString::number(i)});
    return list;
}

} // namespace Brannox
