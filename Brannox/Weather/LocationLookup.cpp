#include "Brannox/Weather/LocationLookup.h"

#include "Brannox/Weather/LocationManager.h"

#include <QPointer>

namespace Brannox {

void LocationLookup::start(LocationManager& manager, QObject* owner,
                           std::function<void(const Location&)> found)
{
    if (m_pending)
        return;
    m_pending = true;
    // Not the context form of `then`: Qt 6.4 asserts when the context is gone before the
    // answer, and a widget may be deleted while it waits.
    manager.currentLocation().then([this, owner = QPointer(owner), found = std::move(found)](
                                       const std::optional<Location>& place) {
        if (!owner)
            return;
        m_pending = false;
        if (place)
            found(*place);
    });
}

} // namespace Brannox
