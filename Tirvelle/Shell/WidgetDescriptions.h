#pragma once

#include "Brannox/Foundation/WidgetPosition.h"

#include <QString>

namespace Brannox {
class BaseWidget;
}

namespace Tirvelle {

/// The text forms of widgets and positions that the placement code's log messages use.
class WidgetDescriptions
{
public:
    /// "Position: [Screen: ABCD Space:  Origin: (15.0, 696.65)]"; "NULL" for a missing part.
    static QString position(const Brannox::WidgetPosition& position);
    /// The class name and a number steady for the object's life, then one line per position,
    /// ending with a line break.
    static QString widget(const Brannox::BaseWidget& widget);
};

} // namespace Tirvelle
