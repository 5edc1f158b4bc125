#pragma once

#include "Brannox/Foundation/ComponentsRepresentable.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace Brannox {

/// One day of a forecast; temperatures in degrees Celsius.
struct DayForecast
{
    /// Start of the day; also the entry's identity in lists.
    QDateTime date;
    /// English condition text; empty for an unknown code.
    QString condition;
    double temperatureMax = 0;
    double temperatureMin = 0;
    /// The condition's daylight icon; none for an unknown code.
    std::optional<QString> icon;

    QDateTime id() const { return date; }

    /// "condition", "date" (seconds since 1970), "temperatureMax", "temperatureMin", and
    /// "icon" when there is one.
    Components components() const;
    /// Never fails: a missing or mistyped entry takes its default (the date: now).
    static DayForecast fromComponents(const Components& components);

    friend bool operator==(const DayForecast&, const DayForecast&) = default;
};

} // namespace Brannox
