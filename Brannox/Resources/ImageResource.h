#pragma once

#include <QHashFunctions>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace Brannox {

/// One of the framework's named images, compiled into the library (an SVG symbol or a
/// picture). The name is matched exactly.
struct ImageResource
{
    QString name;

    bool exists() const;
    /// The resource path (":/qt/qml/Brannox/Resources/Images/..."), empty when there is none.
    QString path() const;
    /// The same as a "qrc:" address, for QML.
    QUrl url() const;
    /// Loaded, at `size` when given (symbols scale), else at their own size.
    QImage image(QSize size = {}) const;

    /// Every named image of the framework.
    static QStringList allNames();
    /// The sixteen built-in cat pictures, "1" to "16", in order.
    static QList<ImageResource> cats();

    friend bool operator==(const ImageResource&, const ImageResource&) = default;
};

inline size_t qHash(const ImageResource& resource, size_t seed = 0)
{
    return ::qHash(resource.name, seed);
}

} // namespace Brannox
