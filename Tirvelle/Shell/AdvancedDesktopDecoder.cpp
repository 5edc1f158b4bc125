/*
 * Decodes the JSON list of display records, each with an optional current Space and an optional
 * list of Spaces, into `Display` values. Decoding stops at the first bad record, with an error
 * that names where in the list it is. `desktops` then flattens the decoded displays into one
 * desktop for each Space: keyed by the display's id when some display has its own id, otherwise
 * repeated once for each identified screen.
 */
#include "Tirvelle/Shell/AdvancedDesktopDecoder.h"

#include "Brannox/Foundation/Sherlog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace Tirvelle {

namespace {

// Wraps a message as the error branch of any of the decoders.
std::unexpected<Error> failure(const QString& text)
{
    return std::unexpected(Error{text});
}

std::expected<AdvancedDesktopDecoder::Space, Error> decodeSpace(const QJsonValue& value,
                                                                const QString& where)
{
    if (!value.isObject())
        return failure(where + QStringLiteral(" is not a dictionary"));
    const QJsonObject object = value.toObject();
    const QJsonValue uuid = object.value(QStringLiteral("uuid"));
    if (!uuid.isString())
        return failure(where + QStringLiteral(" has no text under \"uuid\""));
    const QJsonValue tiles = object.value(QStringLiteral("TileLayoutManager"));
    // The tiling flag is set when "TileLayoutManager" is present and not null, whatever its type.
    return AdvancedDesktopDecoder::Space{uuid.toString(), !tiles.isUndefined() && !tiles.isNull()};
}

std::expected<AdvancedDesktopDecoder::Display, Error> decodeDisplay(const QJsonValue& value,
                                                                    qsizetype index)
{
    // Indices count from zero, giving messages such as "Display record 2 is not a dictionary".
    const QString where = QStringLiteral("Display record %1").arg(index);
    if (!value.isObject())
        return failure(where + QStringLiteral(" is not a dictionary"));
    const QJsonObject object = value.toObject();

    AdvancedDesktopDecoder::Display display;
    const QJsonValue id = object.value(QStringLiteral("Display Identifier"));
    if (!id.isString())
        return failure(where + QStringLiteral(" has no text under \"Display Identifier\""));
    display.id = id.toString();

    const QJsonValue current = object.value(QStringLiteral("Current Space"));
    // A missing or null current Space leaves it unset; a malformed one fails the whole decode.
    if (!current.isUndefined() && !current.isNull()) {
        auto space = decodeSpace(current, QStringLiteral("The current Space of ") + where);
        if (!space)
            return std::unexpected(space.error());
        display.currentSpace = *space;
    }

    const QJsonValue spaces = object.value(QStringLiteral("Spaces"));
    // A missing list leaves `spaces` unset, which differs from an empty list: `desktops` skips
    // such a display.
    if (!spaces.isUndefined() && !spaces.isNull()) {
        if (!spaces.isArray())
            return failure(QStringLiteral("The Spaces of ") + where +
                           QStringLiteral(" are not a list"));
        QList<AdvancedDesktopDecoder::Space> list;
        const QJsonArray array = spaces.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            // A bad entry reports, for instance, "Space 1 of Display record 0 has no text under
            // "uuid"".
            auto space = decodeSpace(array.at(i), QStringLiteral("Space %1 of ").arg(i) + where);
            if (!space)
                return std::unexpected(space.error());
            list.append(*space);
        }
        display.spaces = list;
    }
    return display;
}

} // namespace

std::expected<QList<AdvancedDesktopDecoder::Display>, Error>
AdvancedDesktopDecoder::decode(const QJsonValue& list)
{
    if (!list.isArray())
        return failure(QStringLiteral("The display list is not a list"));
    QList<Display> displays;
    const QJsonArray array = list.toArray();
    // The first failing record ends the loop; nothing decoded before it is returned.
    for (qsizetype i = 0; i < array.size(); ++i) {
        auto display = decodeDisplay(array.at(i), i);
        if (!display)
            return std::unexpected(display.error());
        displays.append(*display);
    }
    return displays;
}

std::expected<QList<AdvancedDesktopDecoder::Display>, Error>
AdvancedDesktopDecoder::decode(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // The parser's own message follows the prefix.
    if (error.error != QJsonParseError::NoError)
        return failure(QStringLiteral("The display list is not JSON: ") + error.errorString());
    // Valid JSON whose top level is an object or a scalar is rejected here.
    if (!document.isArray())
        return failure(QStringLiteral("The display list is not a list"));
    return decode(QJsonValue(document.array()));
}

QList<Desktop> AdvancedDesktopDecoder::desktops(const QList<Display>& displays,
                                                const QList<IdentifiedScreen>& screens)
{
    const auto isActive = [](const Display& display, const Space& space) {
        // A Space is active when its uuid equals the display's current Space's; a display without
        // a current Space has none active.
        return display.currentSpace && display.currentSpace->id == space.id;
    };
    // Per display as soon as one id is not "main" in any letter case; if every id is "main", or
    // the list is empty, desktops are keyed by screen.
    const bool perDisplay = std::any_of(displays.begin(), displays.end(), [](const Display& d) {
        return d.id.toLower() != QStringLiteral("main");
    });

    QList<Desktop> result;
    for (const Display& display : displays) {
        if (!display.spaces)
            continue;
        for (const Space& space : *display.spaces) {
            if (perDisplay) {
                // Per display, each Space gives exactly one desktop, keyed by the display's id as
                // written.
                result.append({display.id, space.id, isActive(display, space)});
                continue;
            }
            // One "Main" display with 2 Spaces and 3 identified screens gives 6 desktops, each
            // Space once on each screen.
            for (const IdentifiedScreen& screen : screens) {
                // A screen without an identifier is left out, and it is logged once for every
                // Space.
                if (!screen.identifier) {
                    Brannox::Sherlog::error(QStringLiteral("No id for Screen ") +
                                                screen.localizedName,
                                            QStringLiteral("Tirvelle/AdvancedDesktopDecoder"),
                                            QStringLiteral("advancedDesktops"), __LINE__);
                    continue;
                }
                result.append({*screen.identifier, space.id, isActive(display, space)});
            }
        }
    }
    return result;
}

} // namespace Tirvelle
