#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace Tirvelle {

/// The picture library as the option rows see it: whether it may be read, its albums, and
/// "Enable". Read afresh on `refresh()` (each time a row appears) and after enabling.
class PhotoLibraryAccess : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isAuthorized READ isAuthorized NOTIFY changed)
    Q_PROPERTY(bool isNotDetermined READ isNotDetermined NOTIFY changed)
    /// Each album as {identifier, title}, "Favorites" first.
    Q_PROPERTY(QVariantList albums READ albums NOTIFY changed)

public:
    using QObject::QObject;

    bool isAuthorized() const;
    bool isNotDetermined() const;
    QVariantList albums() const;

    Q_INVOKABLE void refresh() { Q_EMIT changed(); }
    /// Makes the library's folder when there is none.
    Q_INVOKABLE void requestAuthorization();
    /// The library's folder, and showing it in the file manager.
    Q_INVOKABLE QString folder() const;
    Q_INVOKABLE void showFolder() const;

Q_SIGNALS:
    void changed();
};

} // namespace Tirvelle
