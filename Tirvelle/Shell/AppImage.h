#pragma once

#include <QHashFunctions>
#include <QIcon>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace Tirvelle {

/// One of the application's own named images (the gallery's preview pictures, the intro
/// pictures and buttons, the feature-notice layers, the tray icon, ...), compiled into the
/// application as SVG and looked up by the same name.
struct AppImage
{
    QString name;

    bool exists() const;
    /// The resource path (":/..."), empty when there is no such image.
    QString path() const;
    /// For QML image sources.
    QUrl url() const;
    QIcon icon() const;
    /// Rendered at `size` (the image's own size when empty).
    QImage image(QSize size = {}) const;

    /// Every named image of the application (the icon, which is found by name too, aside).
    static QStringList allNames();

    friend bool operator==(const AppImage&, const AppImage&) = default;
};

inline size_t qHash(const AppImage& image, size_t seed = 0)
{
    return ::qHash(image.name, seed);
}

} // namespace Tirvelle
