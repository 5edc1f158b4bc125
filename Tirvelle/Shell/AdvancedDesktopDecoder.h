#pragma once

#include "Brannox/Foundation/Error.h"
#include "Tirvelle/Shell/Desktop.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <expected>
#include <optional>

namespace Tirvelle {

using Brannox::Error;

/// Reads the window server's description of displays and their Spaces and turns it into the
/// advanced desktop list: one desktop per Space and screen.
class AdvancedDesktopDecoder
{
public:
    struct Space
    {
        /// "uuid", used verbatim as the Space identifier.
        QString id;
        /// Whether "TileLayoutManager" held anything; nothing reads it.
        bool hasTileLayoutManager = false;

        bool operator==(const Space&) const = default;
    };

    struct Display
    {
        /// "Display Identifier".
        QString id;
        /// "Current Space".
        std::optional<Space> currentSpace;
        /// "Spaces".
        std::optional<QList<Space>> spaces;

        bool operator==(const Display&) const = default;
    };

    /// A connected screen as the list needs it: its identifier, if it has one, and its name.
    struct IdentifiedScreen
    {
        std::optional<QString> identifier;
        QString localizedName;
    };

    /// All or nothing: fails when any display lacks a text "Display Identifier", any Space a
    /// text "uuid", or a named key holds a value of another kind. Other keys are ignored; a
    /// null counts as a missing optional key.
    static std::expected<QList<Display>, Error> decode(const QJsonValue& list);
    /// The same from JSON text.
    static std::expected<QList<Display>, Error> decode(const QByteArray& json);

    /// The desktops of the records. When every display is "main" (in any case), its Spaces are
    /// shared by all screens and listed once per identified screen (a screen without an
    /// identifier is logged and left out); otherwise each display stands for itself and its
    /// identifier becomes the desktops' screen identifier.
    static QList<Desktop> desktops(const QList<Display>& displays,
                                   const QList<IdentifiedScreen>& screens);
};

} // namespace Tirvelle
