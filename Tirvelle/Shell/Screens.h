#pragma once

#include "Brannox/Foundation/Error.h"
#include "Tirvelle/Platform/Screen.h"
#include "Tirvelle/Shell/Desktop.h"

#include <QList>
#include <QPointF>
#include <QSizeF>

#include <expected>
#include <optional>

namespace Tirvelle {

using Brannox::Error;

class DesktopServer;

/// The application's names for places on the desktop, read from the desktop server on every
/// call (nothing is cached): screen identifiers, the plain desktop list (one active desktop per
/// screen, Space identifier ""), the advanced list (one desktop per Space and screen), and the
/// screen under the mouse or with an identifier.
class Screens
{
public:
    explicit Screens(const DesktopServer& server);

    /// The connected screens, the primary first.
    QList<Screen> screens() const;

    /// The screen's identifier: the canonical upper-case text of its display's UUID. A screen
    /// has one only while it is connected, so a snapshot of a screen that is gone has none.
    std::optional<QString> screenIdentifier(const Screen& screen) const;
    /// The identifier, or the error "No id for Screen " and the screen's name.
    std::expected<QString, Error> requireScreenIdentifier(const Screen& screen) const;
    /// The identifiers of several screens, with one read of the connected screens.
    QList<std::optional<QString>> screenIdentifiers(const QList<Screen>& screens) const;

    /// One active desktop with Space identifier "" for each connected screen that has an
    /// identifier, in screen order.
    QList<Desktop> desktops() const;
    /// One desktop per Space and screen from the window server's description; the plain list
    /// when that cannot be read.
    QList<Desktop> advancedDesktops() const;

    /// The first screen whose frame holds the mouse pointer.
    std::optional<Screen> screenUnderMouse() const;
    /// The first screen whose frame holds the point (desktop coordinates).
    std::optional<Screen> screenAt(const QPointF& point) const;
    /// The first screen of `among` whose identifier is `screenID`.
    std::optional<Screen> screen(const QString& screenID, const QList<Screen>& among) const;

    /// "Screen [id: ABCD frame: (0.0, 0.0, 1920.0, 1080.0)]", with the screen's name for the
    /// identifier when it has none.
    QString description(const Screen& screen) const;

    /// The canonical form of the display UUID a snapshot carries, without asking whether the
    /// screen is still connected; none when it is not a UUID.
    static std::optional<QString> canonicalIdentifier(const Screen& screen);
    /// Whether a point lies in a frame, counting the left and top edges in and the right and
    /// bottom edges out, as a pointer pixel lies in exactly one of two screens side by side.
    static bool contains(const QRectF& frame, const QPointF& point);
    /// The origin that centres a window of this size on a screen frame.
    static QPointF centeredOrigin(const QRectF& screenFrame, const QSizeF& windowSize);

private:
    const DesktopServer& m_server;
};

} // namespace Tirvelle
