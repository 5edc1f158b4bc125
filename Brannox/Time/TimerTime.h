#pragma once

#include <QString>

namespace Brannox {

/// The timer's arithmetic: the fields' limits, the text of a remaining time and when that text
/// next changes. Kept apart from the model so that every rule is checked without Qt's object
/// machinery.
struct TimerTime
{
    static constexpr int hoursLimit = 99;
    static constexpr int minutesLimit = 59;
    static constexpr int secondsLimit = 59;
    /// Texts show at most this many seconds (a hand-edited store may hold more); beyond it the
    /// conversion to whole seconds would not be defined.
    static constexpr double longest = 1e9;

    /// "m:ss" below an hour, else "h:mm:ss", of the time rounded so that a second turns 0.8 s
    /// early: 60 s reads "1:00" until 59.2 s. A time below zero (a run that ended while the
    /// machine slept) reads "0:00"; NaN too.
    static QString formatted(double seconds);
    /// Seconds from `remaining` until `formatted` changes or, once it reads "0:00", until the
    /// run is over (the time falls below zero); in whole milliseconds, never more than 1.001 s.
    static double untilNextChange(double remaining);
    /// The field's value after typing `digit` (0...9) at `value`, when it stays within `limit`.
    static int appendingDigit(int value, int digit, int limit, bool* accepted);
    /// One up with wrap to 0, or one down with wrap to `limit`.
    static int stepped(int value, int limit, bool up);
};

} // namespace Brannox
