#pragma once

#include "Brannox/Foundation/ComponentsRepresentable.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace Brannox {

/// One hour of a forecast; temperatures in degrees Celsius.
struct HourForecast
{
    /// Start of the hour; also the entry's identity in lists.
    QDateTime date;
    double temperature = 0;
    /// For daylight or night as the service marks the hour; none for an unknown code.
    std::optional<QString> icon;

    QDateTime id() const { return date; }

    /// "date" (seconds since 1970), "temperature", and "icon" when there is one.
    Components components() const;
    /// Never fails: a missing or mistyped entry takes its default (the date: now).
    static HourForecast fromComponents(const Components& components);

    friend bool operator==(const HourForecast&, const HourForecast&) = default;
};

} // namespace Brannox
