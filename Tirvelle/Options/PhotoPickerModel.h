#pragma once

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

public:
    using QObject::QObject;

    bool isVideo() const { return m_isVideo; }
    void setVideo(bool video);
    QVariantList items() const;
    bool isLoading() const { return m_isLoading; }

    /// Loads the item; an empty address clears the choice (delivers empty data).
    Q_INVOKABLE void pick(const QUrl& url);
    Q_INVOKABLE void refresh() { Q_EMIT itemsChanged(); }

Q_SIGNALS:
    void itemsChanged();
    void isLoadingChanged();
    /// The picked item's bytes; empty when cleared or when it could not be read.
    void loaded(const QByteArray& data);

private:
    void setLoading(bool loading);

    bool m_isVideo = false;
    bool m_isLoading = false;
    quint64 m_generation = 0;
};

} // namespace Tirvelle
