#pragma once

#include <QDateTime>
#include <QVariant>

namespace Brannox {

/// A forecast date in components: seconds since 1970 as a double, the fraction kept.
double forecastDateComponent(const QDateTime& date);
/// A stored number of seconds since 1970; anything else (missing, text) is the current date.
QDateTime forecastDateFromComponent(const QVariant& value);

} // namespace Brannox
