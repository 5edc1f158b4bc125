/*
 * Exposes LibraryManager's authorization state, album list and root folder to QML. The properties
 * are read afresh on each `changed()` signal, and the class keeps no state of its own.
 */
#include "Tirvelle/Options/PhotoLibraryAccess.h"

#include "Brannox/Media/LibraryManager.h"

namespace Tirvelle {

using Brannox::LibraryManager;

bool PhotoLibraryAccess::isAuthorized() const
{
    return LibraryManager::isAuthorized();
}

bool PhotoLibraryAccess::isNotDetermined() const
{
    return LibraryManager::isNotDetermined();
}

QVariantList PhotoLibraryAccess::albums() const
{
    QVariantList result;
    // Albums keep LibraryManager's order, each as a two-key map.
    for (const Brannox::LibraryAlbum& album : LibraryManager::albums())
        result.append(QVariantMap{{QStringLiteral("identifier"), album.identifier},
                                  {QStringLiteral("title"), album.title}});
    return result;
}

QString PhotoLibraryAccess::folder() const
{
    return LibraryManager::root();
}

void PhotoLibraryAccess::showFolder() const
{
    LibraryManager::showFolder();
}

void PhotoLibraryAccess::requestAuthorization()
{
    LibraryManager::requestAuthorizationIfNeeded();
    // `changed()` is emitted whatever the request did, so every bound property is read again.
    Q_EMIT changed();
}

} // namespace Tirvelle
