#pragma once

#include <QImage>
#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace Tirvelle {

/// The picker over the picture library: its pictures (or videos) for a grid of thumbnails, and
/// the picked one loaded as data off the interface thread. Only the newest pick delivers: a
/// slow earlier load never replaces a later choice.
class PhotoPickerModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isVideo READ isVideo WRITE setVideo NOTIFY itemsChanged)
    /// File addresses, in the library's order.
    Q_PROPERTY(QVariantList items READ items NOTIFY itemsChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    /// For videos: the desktop's shared thumbnail of each listed video that has a current one,
    /// by its address, as a small PNG data address. Filled by `loadThumbnails()`.
    Q_PROPERTY(QVariantMap thumbnails READ thumbnails NOTIFY thumbnailsChanged)

public:
    using QObject::QObject;

    bool isVideo() const { return m_isVideo; }
    void setVideo(bool video);
    QVariantList items() const;
    bool isLoading() const { return m_isLoading; }

    /// Loads the item; an empty address clears the choice (delivers empty data).
    Q_INVOKABLE void pick(const QUrl& url);
    Q_INVOKABLE void refresh() { Q_EMIT itemsChanged(); }
    QVariantMap thumbnails() const { return m_thumbnails; }
    /// Looks up the videos' thumbnails off the interface thread, in the cache that file
    /// managers share (freedesktop.org's thumbnail rules: a PNG named by the MD5 of the file's
    /// address, current when its "Thumb::MTime" is the file's). Nothing is decoded or made
    /// here when there is none: no video is opened.
    Q_INVOKABLE void loadThumbnails();

    /// The address the shared cache names a file by, escaped as GLib escapes it.
    static QByteArray thumbnailUri(const QString& path);
    /// The shared cache's thumbnail of `path` scaled to fit `side`, or null when it has none
    /// that is current.
    static QImage sharedThumbnail(const QString& path, int side);

Q_SIGNALS:
    void itemsChanged();
    void isLoadingChanged();
    void thumbnailsChanged();
    /// The picked item's bytes; empty when cleared or when it could not be read.
    void loaded(const QByteArray& data);

private:
    void setLoading(bool loading);

    bool m_isVideo = false;
    bool m_isLoading = false;
    quint64 m_generation = 0;
    quint64 m_thumbnailGeneration = 0;
    QVariantMap m_thumbnails;
};

} // namespace Tirvelle
