/*
 * Answers questions about the connected screens by asking the DesktopServer on every call. A
 * screen's identifier comes from its display UUID, but only while that display is connected. The
 * desktop lists are built from these identifiers. Point tests find the screen under a location.
 */
#include "Tirvelle/Shell/Screens.h"

#include "Brannox/Foundation/Sherlog.h"
#include "Tirvelle/Platform/DesktopServer.h"
#include "Tirvelle/Shell/AdvancedDesktopDecoder.h"
#include "Tirvelle/Shell/GeometryText.h"

#include <QUuid>

namespace Tirvelle {

namespace {

// Only the hyphenated 36-character form counts as a UUID text.
bool isUuidText(const QString& text)
{
    // 32 hex digits plus hyphens at 8, 13, 18 and 23 make 36 characters. Braced or unhyphenated
    // forms are rejected.
    if (text.size() != 36)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != u'-')
                return false;
        } else if (!c.isDigit() && !(c >= u'a' && c <= u'f') && !(c >= u'A' && c <= u'F')) {
            return false;
        }
    }
    return true;
}

} // namespace

Screens::Screens(const DesktopServer& server)
    : m_server(server)
{}

QList<Screen> Screens::screens() const
{
    return m_server.screens();
}

std::optional<QString> Screens::canonicalIdentifier(const Screen& screen)
{
    if (!isUuidText(screen.displayUuid))
        return std::nullopt;
    // QUuid parses the text and upper-case output is forced, so the same display yields the same
    // identifier whatever case its UUID text used.
    return QUuid::fromString(screen.displayUuid).toString(QUuid::WithoutBraces).toUpper();
}

QList<std::optional<QString>> Screens::screenIdentifiers(const QList<Screen>& screens) const
{
    const QList<Screen> connected = m_server.screens();
    QList<std::optional<QString>> result;
    result.reserve(screens.size());
    for (const Screen& screen : screens) {
        // A snapshot counts as online only if it is the same display as one from a fresh read; a
        // disconnected screen gets no identifier.
        const bool online = std::any_of(connected.begin(), connected.end(),
                                        [&](const Screen& c) { return c.isSameDisplay(screen); });
        result.append(online ? canonicalIdentifier(screen) : std::nullopt);
    }
    return result;
}

std::optional<QString> Screens::screenIdentifier(const Screen& screen) const
{
    // The result has one entry per input, so first() always exists.
    return screenIdentifiers({screen}).first();
}

std::expected<QString, Error> Screens::requireScreenIdentifier(const Screen& screen) const
{
    if (std::optional<QString> identifier = screenIdentifier(screen))
        return *identifier;
    return std::unexpected(Error{QStringLiteral("No id for Screen ") + screen.localizedName});
}

QList<Desktop> Screens::desktops() const
{
    QList<Desktop> result;
    for (const Screen& screen : m_server.screens()) {
        if (std::optional<QString> identifier = canonicalIdentifier(screen))
            result.append({*identifier, QString(), true});
    }
    return result;
}

QList<Desktop> Screens::advancedDesktops() const
{
    const std::expected<QJsonArray, Error> records = m_server.managedDisplaySpaces();
    // A failed read of the display records takes the same error path as a failed decode.
    const auto displays = records ? AdvancedDesktopDecoder::decode(QJsonValue(*records))
                                  : std::unexpected(records.error());
    if (!displays) {
        Brannox::Sherlog::error(displays.error().text, QStringLiteral("Tirvelle/Screens"),
                                QStringLiteral("advancedDesktops"), __LINE__);
        // After logging, the plain per-screen list stands in for the advanced one.
        return desktops();
    }
    QList<AdvancedDesktopDecoder::IdentifiedScreen> identified;
    // Screens without an identifier are passed along too, with only their name.
    for (const Screen& screen : m_server.screens())
        identified.append({canonicalIdentifier(screen), screen.localizedName});
    return AdvancedDesktopDecoder::desktops(*displays, identified);
}

// Two screens side by side at x 0 and 1920, each 1920 wide: the point at x = 1920 belongs only to
// the right one. The bottom edge is excluded and the top included.
bool Screens::contains(const QRectF& frame, const QPointF& point)
{
    // Frames are y-up: y() is the bottom edge.
    return point.x() >= frame.x() && point.x() < frame.x() + frame.width() &&
           point.y() > frame.y() && point.y() <= frame.y() + frame.height();
}

std::optional<Screen> Screens::screenUnderMouse() const
{
    return screenAt(m_server.mouseLocation());
}

std::optional<Screen> Screens::screenAt(const QPointF& point) const
{
    for (const Screen& screen : m_server.screens()) {
        // The first match in the server's order wins.
        if (contains(screen.frame, point))
            return screen;
    }
    return std::nullopt;
}

std::optional<Screen> Screens::screen(const QString& screenID, const QList<Screen>& among) const
{
    // All of `among` is identified with one read of the connected screens.
    const QList<std::optional<QString>> identifiers = screenIdentifiers(among);
    for (qsizetype i = 0; i < among.size(); ++i) {
        if (identifiers[i] && *identifiers[i] == screenID)
            return among[i];
    }
    return std::nullopt;
}

QString Screens::description(const Screen& screen) const
{
    const std::optional<QString> identifier = screenIdentifier(screen);
    return QStringLiteral("Screen [id: ") +
           (identifier ? GeometryText::lastFour(*identifier) : screen.localizedName) +
           QStringLiteral(" frame: ") + GeometryText::rect(screen.frame) + u']';
}

QPointF Screens::centeredOrigin(const QRectF& screenFrame, const QSizeF& windowSize)
{
    // For frame (0, 0, 1920, 1080) and a 400 x 300 window: (760, 390).
    return {screenFrame.x() + (screenFrame.width() - windowSize.width()) * 0.5,
            screenFrame.y() + (screenFrame.height() - windowSize.height()) * 0.5};
}

} // namespace Tirvelle
