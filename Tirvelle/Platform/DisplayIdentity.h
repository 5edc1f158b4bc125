#pragma once

#include <QString>

namespace Tirvelle {

/// Stable UUIDs for what X11 names only by index or connector: displays and virtual desktops.
/// Both are name-based (version 5) UUIDs, so the same display or desktop index gives the same
/// text in every run, written in the canonical upper-case form.
class DisplayIdentity
{
public:
    /// The UUID of a display: from its EDID maker, model and serial number when the display
    /// tells a serial, else from its connector's name.
    static QString displayUuid(const QString& maker, const QString& model, const QString& serial,
                               const QString& connectorName);
    /// The UUID of the virtual desktop with this index (0 is the first).
    static QString spaceUuid(int desktopIndex);
};

} // namespace Tirvelle
