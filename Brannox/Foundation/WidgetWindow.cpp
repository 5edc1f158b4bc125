/*
 * Holds a widget's window settings and converts them to and from a flat components dictionary.
 * Positions live in a list whose first entry is the main one. Per-screen edits find the first
 * entry whose screen text matches and change only that entry. Reading never fails: each key falls
 * back to its default, and a single legacy "position" point is read when no usable "positions"
 * list exists.
 */
#include "Brannox/Foundation/WidgetWindow.h"

namespace Brannox {

namespace {
const QString positionsKey = QStringLiteral("positions");
const QString legacyPositionKey = QStringLiteral("position");
const QString sizeKey = QStringLiteral("size");
const QString colorKey = QStringLiteral("color");
const QString pinToTopKey = QStringLiteral("pinToTop");
const QString photoOverlayKey = QStringLiteral("photoOverlay");
const QString photoBlurKey = QStringLiteral("photoBlur");

// "positions" when it is a list of dictionaries (empty included), else one position from the
// legacy "position" point, else none.
QList<WidgetPosition> readPositions(const Components& components)
{
    const QVariant stored = components.value(positionsKey);
    // Only a real list counts. A single non-dictionary element discards the whole list and falls
    // back to the legacy key, so for example a list holding a dictionary and the number 5 yields
    // at most the legacy position.
    if (stored.typeId() == QMetaType::QVariantList) {
        QList<WidgetPosition> positions;
        bool allDictionaries = true;
        for (const QVariant& element : stored.toList()) {
            const auto dictionary = componentMap(element);
            if (!dictionary) {
                allDictionaries = false;
                break;
            }
            positions.append(WidgetPosition::fromComponents(*dictionary));
        }
        if (allDictionaries)
            return positions;
    }
    // The legacy point carries no screen or space, so it becomes one position that no per-screen
    // lookup ever matches.
    if (const auto point = componentMap(components.value(legacyPositionKey)))
        return {WidgetPosition{std::nullopt, pointFromComponents(*point), std::nullopt}};
    return {};
}

} // namespace

const WidgetWindow& WidgetWindow::defaultWindow()
{
    // Built once with the member defaults and shared by every caller.
    static const WidgetWindow window;
    return window;
}

std::optional<PaletteColor> WidgetWindow::paletteColor() const
{
    return m_color ? m_color->paletteColor() : std::nullopt;
}

void WidgetWindow::setPaletteColor(std::optional<PaletteColor> color)
{
    // A palette colour replaces whatever colour was set, a custom one included.
    if (color)
        m_color = WidgetColor::palette(*color);
    else
        m_color.reset();
}

std::optional<WidgetPosition> WidgetWindow::mainPosition() const
{
    if (m_positions.isEmpty())
        return std::nullopt;
    return m_positions.first();
}

void WidgetWindow::setMainPosition(const WidgetPosition& position)
{
    // With an empty list the position is appended and becomes the main one. Otherwise only the
    // first entry changes.
    if (m_positions.isEmpty())
        m_positions.append(position);
    else
        m_positions.first() = position;
}

WidgetPosition* WidgetWindow::firstOn(const QString& screenID)
{
    // A position with no screen never equals screenID, because an empty optional differs from
    // every text, even an empty one.
    const auto found =
        std::find_if(m_positions.begin(), m_positions.end(),
                     [&](const WidgetPosition& p) { return p.screenID == screenID; });
    return found == m_positions.end() ? nullptr : &*found;
}

std::optional<WidgetPosition> WidgetWindow::position(const QString& screenID) const
{
    const auto found =
        std::find_if(m_positions.cbegin(), m_positions.cend(),
                     [&](const WidgetPosition& p) { return p.screenID == screenID; });
    if (found == m_positions.cend())
        return std::nullopt;
    return *found;
}

void WidgetWindow::add(const WidgetPosition& position)
{
    m_positions.append(position);
}

void WidgetWindow::updateOrigin(QPointF origin, const QString& screenID)
{
    // Does nothing when no position is on that screen. updateSpaceID and move behave the same way.
    if (WidgetPosition* found = firstOn(screenID))
        found->origin = origin;
}

void WidgetWindow::updateSpaceID(const QString& spaceID, const QString& screenID)
{
    if (WidgetPosition* found = firstOn(screenID))
        found->spaceID = spaceID;
}

void WidgetWindow::move(const QString& fromScreenID, const QString& toScreenID,
                        const QString& spaceID, QPointF origin)
{
    // The whole entry is overwritten in its list place, so its old screen, space and origin are
    // all dropped.
    if (WidgetPosition* found = firstOn(fromScreenID))
        *found = WidgetPosition{toScreenID, origin, spaceID};
}

void WidgetWindow::shiftAllPositions(double x, double y)
{
    // Moves every position on every screen by the same offset. For example, origin (-3, 2) shifted
    // by (10, 5) becomes (7, 7).
    for (WidgetPosition& position : m_positions)
        position.origin += QPointF(x, y);
}

Components WidgetWindow::components() const
{
    QVariantList positions;
    for (const WidgetPosition& position : m_positions)
        positions.append(position.components());
    // Every key except colour and photo source is always written, so an empty position list is
    // stored as an empty list. readPositions reads that back as no positions.
    Components result{
        {positionsKey, positions},         {sizeKey, toRaw(m_sizeType)}, {pinToTopKey, m_pinToTop},
        {photoOverlayKey, m_photoOverlay}, {photoBlurKey, m_photoBlur},
    };
    if (m_color)
        result.insert(colorKey, m_color->rawValue());
    // The photo source's keys are merged flat into the same dictionary rather than nested under a
    // key of their own.
    if (m_photoSource)
        result = appending(result, m_photoSource->components());
    return result;
}

WidgetWindow WidgetWindow::fromComponents(const Components& components)
{
    WidgetWindow window;
    window.m_positions = readPositions(components);
    // A missing or unrecognised size text falls back to medium.
    window.m_sizeType = rawRepresentable(components, sizeKey, WidgetSizeType::medium);
    if (const auto text = componentString(components.value(colorKey)))
        window.m_color = WidgetColor::fromRaw(*text);
    // Decoded from the whole dictionary, since the photo source's keys sit beside the window's own
    // keys.
    window.m_photoSource = BackgroundSource::decode(components);
    window.m_pinToTop = componentBool(components.value(pinToTopKey)).value_or(false);
    window.m_photoBlur = componentBool(components.value(photoBlurKey)).value_or(false);
    window.m_photoOverlay = componentBool(components.value(photoOverlayKey)).value_or(false);
    return window;
}

} // namespace Brannox
