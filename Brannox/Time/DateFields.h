#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace Brannox {

/// Dates and times typed field by field (the countdown's date, the alarm's time). What was
/// typed is taken as it stands or refused: a field never wraps into its neighbour, so day 31
/// of a 30-day month, month 13, hour 25 or minute 60 are refused rather than turned into the
/// 1st, January, 01 or :00, and a two-digit year is that year, not one of the 1900s.
class DateFields : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    static constexpr int firstYear = 1;
    static constexpr int lastYear = 9999;

    /// The first field out of range ("year", "month", "day", "hour", "minute"; the day against
    /// that month of that year), or "" when every field is in range.
    Q_INVOKABLE static QString rejectedDateField(int year, int month, int day, int hour,
                                                 int minute);
    /// The local moment the fields name, or an invalid date when one is refused. A wall time
    /// that a clock change skips moves on by the jump; one that occurs twice is the first.
    Q_INVOKABLE static QDateTime localDate(int year, int month, int day, int hour, int minute);
    /// "hour", "minute" or "" as above, for a time of day.
    Q_INVOKABLE static QString rejectedTimeField(int hour, int minute);
    /// A step of one field (Up, Down, the wheel) from `date`'s local fields: the month, hour
    /// and minute go round their cycle, the day round its month, the year stays within
    /// 1...9999; a day past the new month's end becomes its last day.
    Q_INVOKABLE static QDateTime stepped(const QDateTime& date, const QString& field, int delta);
};

} // namespace Brannox
