#pragma once

#include <QHash>
#include <QList>
#include <QtGlobal>
#include <optional>

namespace Brannox {

class WeekCalendar;

/// A set of days of the week in one integer: the day with weekday number n (0 = Sunday ...
/// 6 = Saturday) is the bit 1 << n. Any raw value is kept as it is; bits above bit 6 are
/// carried along but never listed as days.
class Weekdays
{
public:
    static const Weekdays never;
    static const Weekdays sunday;
    static const Weekdays monday;
    static const Weekdays tuesday;
    static const Weekdays wednesday;
    static const Weekdays thursday;
    static const Weekdays friday;
    static const Weekdays saturday;

    constexpr Weekdays() = default;
    constexpr explicit Weekdays(qint64 rawValue)
        : m_rawValue(rawValue)
    {}
    /// The single day with weekday number `number` (0 to 6).
    static constexpr Weekdays day(int number) { return Weekdays(qint64(1) << number); }
    /// Qt numbers the days 1 = Monday ... 7 = Sunday.
    static constexpr Weekdays fromQtDay(Qt::DayOfWeek qtDay) { return day(int(qtDay) % 7); }
    /// ICU numbers them 1 = Sunday ... 7 = Saturday.
    static constexpr Weekdays fromIcuDay(int icuDay) { return day(icuDay - 1); }

    constexpr qint64 rawValue() const { return m_rawValue; }
    constexpr bool isEmpty() const { return m_rawValue == 0; }
    /// Every bit of `other` is in the set.
    constexpr bool contains(Weekdays other) const
    {
        return (m_rawValue & other.m_rawValue) == other.m_rawValue;
    }
    constexpr bool isSubset(Weekdays other) const { return other.contains(*this); }
    constexpr bool isSuperset(Weekdays other) const { return contains(other); }
    constexpr bool isDisjoint(Weekdays other) const { return (m_rawValue & other.m_rawValue) == 0; }

    constexpr Weekdays operator|(Weekdays other) const
    {
        return Weekdays(m_rawValue | other.m_rawValue);
    }
    constexpr Weekdays operator&(Weekdays other) const
    {
        return Weekdays(m_rawValue & other.m_rawValue);
    }
    constexpr Weekdays operator^(Weekdays other) const
    {
        return Weekdays(m_rawValue ^ other.m_rawValue);
    }
    constexpr Weekdays subtracting(Weekdays other) const
    {
        return Weekdays(m_rawValue & ~other.m_rawValue);
    }
    constexpr void insert(Weekdays other) { m_rawValue |= other.m_rawValue; }
    constexpr void remove(Weekdays other) { m_rawValue &= ~other.m_rawValue; }
    constexpr bool operator==(const Weekdays&) const = default;

    /// The seven single days in the order of `calendar`'s week.
    static QList<Weekdays> orderedDays(const WeekCalendar& calendar);
    static QList<Weekdays> orderedDays();
    /// The single days in the set, in the order of `calendar`'s week.
    QList<Weekdays> days(const WeekCalendar& calendar) const;
    QList<Weekdays> days() const;
    /// The weekday number of a set of exactly one day; none for anything else.
    std::optional<int> weekdayIndex() const;

private:
    qint64 m_rawValue = 0;
};

inline constexpr Weekdays Weekdays::never{0};
inline constexpr Weekdays Weekdays::sunday{1};
inline constexpr Weekdays Weekdays::monday{2};
inline constexpr Weekdays Weekdays::tuesday{4};
inline constexpr Weekdays Weekdays::wednesday{8};
inline constexpr Weekdays Weekdays::thursday{16};
inline constexpr Weekdays Weekdays::friday{32};
inline constexpr Weekdays Weekdays::saturday{64};

inline size_t qHash(Weekdays days, size_t seed = 0)
{
    return ::qHash(days.rawValue(), seed);
}

} // namespace Brannox
