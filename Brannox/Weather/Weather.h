#pragma once

#include "Brannox/Foundation/ComponentsRepresentable.h"

#include <QString>

#include <optional>

namespace Brannox {

/// The current condition of one place, as the clock's weather line shows it.
struct Weather
{
    /// English condition text; empty for a code the condition table does not know.
    QString condition;
    /// Icon (and animation) name; none for an unknown code.
    std::optional<QString> icon;

    /// "condition", and "icon" when there is one.
    Components components() const;
    /// Never fails: a missing or mistyped entry takes its default.
    static Weather fromComponents(const Components& components);

    friend bool operator==(const Weather&, const Weather&) = default;
};

} // namespace Brannox
