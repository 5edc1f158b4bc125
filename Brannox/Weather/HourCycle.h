#pragma once

#include <QString>

namespace Brannox {

/// Whether the current locale prefers a 24-hour clock: its pattern for the hour ("j") has no
/// AM/PM field. Asked afresh on every call.
bool is24HourClock();
/// The same for an ICU locale name ("en_US"); true when the locale gives no pattern.
bool is24HourClock(const QString& icuLocale);

} // namespace Brannox
