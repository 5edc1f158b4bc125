#pragma once

#include "Brannox/Foundation/ComponentsRepresentable.h"

#include <QPointF>
#include <QString>

#include <optional>

namespace Brannox {

/// One placement of a widget: the screen and the desktop (Space) it sits on, and its origin
/// relative to that screen.
struct WidgetPosition
{
    std::optional<QString> screenID;
    QPointF origin;
    std::optional<QString> spaceID;

    /// "origin" always; "screen" and "space" only when known.
    Components components() const;
    /// Never fails: a missing or mistyped entry takes its empty value.
    static WidgetPosition fromComponents(const Components& components);

    /// Origins compare exactly, not with QPointF's fuzzy comparison.
    friend bool operator==(const WidgetPosition& a, const WidgetPosition& b)
    {
        return a.screenID == b.screenID && a.spaceID == b.spaceID && a.origin.x() == b.origin.x() &&
               a.origin.y() == b.origin.y();
    }
};

} // namespace Brannox
