#pragma once

#include <QMetaType>
#include <QRectF>
#include <QString>

namespace Tirvelle {

/// A snapshot of one connected screen (a RandR monitor). Frames are in desktop coordinates:
/// origin at the bottom-left of the primary screen, y growing upwards. A snapshot stays valid
/// after its screen is gone; ask the `DesktopServer` again for the present.
struct Screen
{
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString localizedName MEMBER localizedName)
    Q_PROPERTY(QString displayUuid MEMBER displayUuid)
    Q_PROPERTY(QRectF frame MEMBER frame)
    Q_PROPERTY(QRectF visibleFrame MEMBER visibleFrame)

public:
    /// The display server's name of the monitor ("HDMI-1").
    QString name;
    /// What a person calls the display: its model where it tells one, else its name.
    QString localizedName;
    /// Text of the display's UUID; empty when the display has none.
    QString displayUuid;
    /// The whole screen.
    QRectF frame;
    /// The part of the frame that docks and panels leave free.
    QRectF visibleFrame;

    /// Whether both snapshots show the same display on the same connector, whatever its
    /// geometry: this is what tells screens apart when the list changes.
    bool isSameDisplay(const Screen& other) const
    {
        return name == other.name && displayUuid == other.displayUuid;
    }

    bool operator==(const Screen&) const = default;
};

} // namespace Tirvelle

Q_DECLARE_METATYPE(Tirvelle::Screen)
