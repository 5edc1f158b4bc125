#pragma once

#include "Brannox/Foundation/BackgroundSource.h"
#include "Brannox/Foundation/ComponentsRepresentable.h"
#include "Brannox/Foundation/WidgetColor.h"
#include "Brannox/Foundation/WidgetPosition.h"
#include "Brannox/Foundation/WidgetSizeType.h"

#include <QList>

namespace Brannox {

/// A widget's window settings: size, colour, photo background, pinning and one position per
/// screen; the first position is the main one. Persisted under the keys "positions", "size",
/// "color", "pinToTop", "photoOverlay", "photoBlur" and the photo source's own keys, flat in
/// the widget's components.
class WidgetWindow
{
    Q_GADGET
    Q_PROPERTY(QString size READ sizeText CONSTANT)
    Q_PROPERTY(Brannox::GridSize gridSize READ gridSize CONSTANT)
    Q_PROPERTY(bool pinToTop READ pinToTop CONSTANT)
    Q_PROPERTY(bool photoOverlay READ photoOverlay CONSTANT)
    Q_PROPERTY(bool photoBlur READ photoBlur CONSTANT)
    Q_PROPERTY(bool isGlobalColor READ isGlobalColor CONSTANT)
    Q_PROPERTY(bool isCustomColor READ isCustomColor CONSTANT)

public:
    /// Medium, no colour, no photo background, all flags off, no positions.
    static const WidgetWindow& defaultWindow();

    WidgetSizeType sizeType() const { return m_sizeType; }
    void setSizeType(WidgetSizeType sizeType) { m_sizeType = sizeType; }
    QString sizeText() const { return toRaw(m_sizeType); }
    GridSize gridSize() const { return Brannox::gridSize(m_sizeType); }

    /// None means the global default colour.
    const std::optional<WidgetColor>& color() const { return m_color; }
    void setColor(const std::optional<WidgetColor>& color) { m_color = color; }
    bool isGlobalColor() const { return !m_color; }
    bool isCustomColor() const { return m_color && m_color->isCustom(); }
    std::optional<PaletteColor> paletteColor() const;
    /// None clears the colour entirely, a custom one included.
    void setPaletteColor(std::optional<PaletteColor> color);

    /// The photo background; a picture source of `Brannox/Media/`.
    const BackgroundSourcePointer& photoSource() const { return m_photoSource; }
    void setPhotoSource(BackgroundSourcePointer source) { m_photoSource = std::move(source); }

    bool pinToTop() const { return m_pinToTop; }
    void setPinToTop(bool pin) { m_pinToTop = pin; }
    bool photoOverlay() const { return m_photoOverlay; }
    void setPhotoOverlay(bool overlay) { m_photoOverlay = overlay; }
    bool photoBlur() const { return m_photoBlur; }
    void setPhotoBlur(bool blur) { m_photoBlur = blur; }

    const QList<WidgetPosition>& positions() const { return m_positions; }
    /// The first position; none while the list is empty.
    std::optional<WidgetPosition> mainPosition() const;
    /// Replaces the first position, or makes it the only one.
    void setMainPosition(const WidgetPosition& position);
    /// The first position on that screen. Screens compare as exact text; a position without
    /// a screen never matches.
    std::optional<WidgetPosition> position(const QString& screenID) const;
    /// Appends, even when the screen already has a position.
    void add(const WidgetPosition& position);
    void updateOrigin(QPointF origin, const QString& screenID);
    void updateSpaceID(const QString& spaceID, const QString& screenID);
    void move(const QString& fromScreenID, const QString& toScreenID, const QString& spaceID,
              QPointF origin);
    void shiftAllPositions(double x, double y);
    void resetPositions() { m_positions.clear(); }

    Components components() const;
    /// Never fails: every missing or mistyped entry keeps its default.
    static WidgetWindow fromComponents(const Components& components);

private:
    WidgetPosition* firstOn(const QString& screenID);

    WidgetSizeType m_sizeType = WidgetSizeType::medium;
    std::optional<WidgetColor> m_color;
    BackgroundSourcePointer m_photoSource;
    bool m_pinToTop = false;
    bool m_photoOverlay = false;
    bool m_photoBlur = false;
    QList<WidgetPosition> m_positions;
};

} // namespace Brannox
