#pragma once

#include "Brannox/Foundation/ComponentsRepresentable.h"
#include "Brannox/Weather/DayForecast.h"
#include "Brannox/Weather/HourForecast.h"

#include <QList>
#include <QString>

#include <optional>

namespace Brannox {

struct Location;

/// Current conditions, today's range and the hourly and daily forecast of one place, as the
/// weather widget shows it. Temperatures are degrees Celsius; views convert when they format.
struct Forecast
{
    /// The place's name shown as the title.
    QString locationName;
    /// English text of the current condition; empty for an unknown code.
    QString condition;
    double temperature = 0;
    double temperatureMax = 0;
    double temperatureMin = 0;
    QList<HourForecast> hours;
    QList<DayForecast> days;
    /// For daylight or night as the service marks the current weather; none when unknown.
    std::optional<QString> icon;

    /// "city", "condition", "temperature", "temperatureMax", "temperatureMin", "hours",
    /// "days", and "icon" when there is one.
    Components components() const;
    /// Never fails: a missing or mistyped entry takes its default; "hours" or "days" with an
    /// element that is not a dictionary read as empty.
    static Forecast fromComponents(const Components& components);

    /// The sample shown while no real forecast has arrived: six hours and four days from now,
    /// every temperature 20, "Mostly sunny", "sun.max.fill". Only the place's name is used.
    static Forecast preview(const Location& location);

    friend bool operator==(const Forecast&, const Forecast&) = default;
};

} // namespace Brannox
