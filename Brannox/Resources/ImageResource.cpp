#include "Brannox/Resources/ImageResource.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace Brannox {

namespace {
const QString folder = QStringLiteral(":/qt/qml/Brannox/Resources/Images/");
const QStringList suffixes = {QStringLiteral(".svg"), QStringLiteral(".png")};
} // namespace

QString ImageResource::path() const
{
    // A name is a file name, never a path.
    if (name.isEmpty() || name.contains(u'/'))
        return {};
    for (const QString& suffix : suffixes) {
        const QString candidate = folder + name + suffix;
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return {};
}

bool ImageResource::exists() const
{
    return !path().isEmpty();
}

QUrl ImageResource::url() const
{
    const QString file = path();
    return file.isEmpty() ? QUrl() : QUrl(QStringLiteral("qrc") + file);
}

QImage ImageResource::image(QSize size) const
{
    QImageReader reader(path());
    if (size.isValid())
        reader.setScaledSize(size);
    return reader.read();
}

QStringList ImageResource::allNames()
{
    QStringList names;
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    for (const QString& file : files) {
        const QFileInfo info(file);
        if (suffixes.contains(QLatin1Char('.') + info.suffix()))
            names.append(info.completeBaseName());
    }
    return names;
}

QList<ImageResource> ImageResource::cats()
{
    QList<ImageResource> list;
    for (int i = 1; i <= 16; ++i)
        list.append(ImageResource{QString::number(i)});
    return list;
}

} // namespace Brannox
