/*
 * Default behaviour for the desktop backend: window hooks that do nothing or report nothing, and a
 * Spaces description built only from what the subclass's virtualDesktops() reports.
 */
#include "Tirvelle/Platform/DesktopServer.h"

#include "Tirvelle/Platform/DisplayIdentity.h"

#include <QJsonObject>

namespace Tirvelle {

DesktopServer::~DesktopServer() = default;

// Does nothing here; a backend that can leave close requests unanswered overrides it.
void DesktopServer::setWindowIgnoresCloseRequests(WId, bool)
{}

std::optional<QPoint> DesktopServer::windowPosition(WId) const
{
    // None, so the toolkit's idea of the position stands unless a backend overrides this.
    return std::nullopt;
}

std::expected<QJsonArray, Error> DesktopServer::managedDisplaySpaces() const
{
    const std::optional<VirtualDesktops> desktops = virtualDesktops();
    if (!desktops)
        return std::unexpected(Error{QStringLiteral("The window manager publishes no desktops")});

    QJsonArray spaces;
    for (int index = 0; index < desktops->count; ++index)
        spaces.append(QJsonObject{{QStringLiteral("uuid"), DisplayIdentity::spaceUuid(index)}});

    QJsonObject display{{QStringLiteral("Display Identifier"), QStringLiteral("Main")},
                        {QStringLiteral("Spaces"), spaces}};
    // A current index outside 0..count-1 (e.g. 4 with count 4) is left out, and the record then
    // has no "Current Space".
    if (desktops->current && *desktops->current >= 0 && *desktops->current < desktops->count) {
        display.insert(
            QStringLiteral("Current Space"),
            QJsonObject{{QStringLiteral("uuid"), DisplayIdentity::spaceUuid(*desktops->current)}});
    }
    return QJsonArray{display};
}

} // namespace Tirvelle
