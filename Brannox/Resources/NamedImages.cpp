/*
 * Finds an image name's file by trying each folder in turn and, within a folder, each suffix in
 * order, and returns the first file that exists; url() wraps that path for QML, and names() reads
 * only the first folder.
 */
#include "Brannox/Resources/NamedImages.h"

#include <QDir>
#include <QFileInfo>

namespace Brannox {

NamedImages::NamedImages(QStringList folders, QStringList suffixes)
    : m_folders(std::move(folders))
    , m_suffixes(std::move(suffixes))
{}

const NamedImages& NamedImages::framework()
{
    static const NamedImages images({QStringLiteral(":/qt/qml/Brannox/Resources/Images")},
                                    {QStringLiteral(".svg"), QStringLiteral(".png")});
    return images;
}

QString NamedImages::path(const QString& name) const
{
    // A slash could reach a file in another folder, so such a name finds nothing, and neither does
    // the empty name.
    if (name.isEmpty() || name.contains(u'/'))
        return {};
    for (const QString& folder : m_folders) {
        for (const QString& suffix : m_suffixes) {
            const QString candidate = folder + u'/' + name + suffix;
            if (QFileInfo::exists(candidate))
                return candidate;
        }
    }
    return {};
}

QUrl NamedImages::url(const QString& name) const
{
    const QString file = path(name);
    // The path begins with ':', so prefixing "qrc" gives a "qrc:/..." address, e.g. ":/a/b.svg"
    // becomes "qrc:/a/b.svg".
    return file.isEmpty() ? QUrl() : QUrl(QStringLiteral("qrc") + file);
}

QStringList NamedImages::names() const
{
    QStringList names;
    if (m_folders.isEmpty())
        return names;
    const QStringList files = QDir(m_folders.first()).entryList(QDir::Files, QDir::Name);
    for (const QString& file : files) {
        const QFileInfo info(file);
        // The suffix is taken after the last dot and the base name before it, e.g. "a.b.svg" lists
        // as "a.b" when ".svg" is a suffix.
        if (m_suffixes.contains(QLatin1Char('.') + info.suffix()))
            names.append(info.completeBaseName());
    }
    return names;
}

} // namespace Brannox
