#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace Brannox {

/// Named images compiled into the build: a name is a file's base name in one of the folders,
/// with one of the suffixes, looked for in that order. The framework's images and the
/// application's each have one.
class NamedImages
{
public:
    /// `folders` are resource folders without the trailing slash; only the first is listed
    /// by names().
    NamedImages(QStringList folders, QStringList suffixes);

    /// The framework's images (SVG symbols and PNG pictures).
    static const NamedImages& framework();

    /// The resource path (":/..."), empty when there is no such image. A name is a file name,
    /// never a path.
    QString path(const QString& name) const;
    /// The same as a "qrc:" address, for QML.
    QUrl url(const QString& name) const;
    /// The names in the first folder, sorted.
    QStringList names() const;

private:
    QStringList m_folders;
    QStringList m_suffixes;
};

} // namespace Brannox
