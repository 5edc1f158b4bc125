/*
 * Tests the time arithmetic of CountdownTime. difference splits the span between two instants into
 * days, hours, minutes and seconds, and span counts that span in one unit alone. gauge pairs each
 * unit's shown value with the cap it is measured against, and numberText shortens large counts.
 * The fixtures read wall-clock text in a zone, so the Rome rows cross daylight-saving changes,
 * where a calendar day is not 24 hours long. Each slot takes its rows from the matching _data
 * function through QTest columns.
 */
#include "tests/Support/TestMain.h"

#include "Brannox/Time/CountdownTime.h"

using namespace Brannox;
using Unit = CountdownTime::Unit;
using Difference = CountdownTime::Difference;
using Gauge = CountdownTime::Gauge;

// Difference has to be a registered metatype before it can be a QTest column type and be read back
// with QFETCH.
Q_DECLARE_METATYPE(Difference)

namespace {

const QTimeZone utc(QTimeZone::utc());
// Rows that use this zone cross its daylight-saving changes. The UTC rows never do.
const QTimeZone rome("Europe/Rome");

// The ISO text is used only for its date and time, so "12:00" with rome means noon on Rome's
// clock, whatever offset the text might carry.
QDateTime at(const QString& local, const QTimeZone& zone = utc)
{
    return QDateTime(QDateTime::fromString(local, Qt::ISODate).date(),
                     QDateTime::fromString(local, Qt::ISODate).time(), zone);
}

// Builds the gauges in the fixed order days, hours, minutes, seconds, which is the order the
// expected lists in gauges_data use.
QList<Gauge> gauges(bool isCountdown, const std::optional<QDateTime>& start,
                    const std::optional<QDateTime>& date, const QDateTime& now,
                    const QTimeZone& zone = utc)
{
    QList<Gauge> list;
    for (Unit unit : {Unit::days, Unit::hours, Unit::minutes, Unit::seconds})
        list.append(CountdownTime::gauge(unit, isCountdown, start, date, now, zone));
    return list;
}

} // namespace

class CountdownTimeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Days are calendar days on the zone's wall clock; the rest is elapsed time.
    void difference_data()
    {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<Difference>("expected");
        QTest::newRow("plain") << at("2026-01-01T00:00:00") << at("2026-01-03T03:04:05")
                               << Difference{2, 3, 4, 5};
        // 1.9 s gives 1 second: the fraction is cut off, not rounded.
        QTest::newRow("fraction of a second dropped")
            << at("2026-01-01T00:00:00") << at("2026-01-01T00:00:01.900") << Difference{0, 0, 0, 1};
        // Going backwards makes every part negative together. The 49 hours back split into -2 days
        // and -1 hour.
        QTest::newRow("backwards")
            << at("2026-01-03T00:00:00") << at("2025-12-31T23:00:00") << Difference{-2, -1, 0, 0};
        // Days keep counting past a year. They are never folded into months or years.
        QTest::newRow("400 days") << at("2025-01-01T00:00:00") << at("2026-02-05T01:02:03")
                                  << Difference{400, 1, 2, 3};
        // 29 March 2026 in Rome has 23 hours, 25 October 25.
        QTest::newRow("23-hour day") << at("2026-03-28T12:00:00", rome)
                                     << at("2026-03-29T12:00:00", rome) << Difference{1, 0, 0, 0};
        // Only 22.5 hours pass because one hour is skipped. The target is short of the same wall
        // time on the next day, so no day is counted.
        QTest::newRow("23-hour day, short of a day")
            << at("2026-03-28T12:00:00", rome) << at("2026-03-29T11:30:00", rome)
            << Difference{0, 22, 30, 0};
        QTest::newRow("25-hour day") << at("2026-10-24T12:00:00", rome)
                                     << at("2026-10-25T12:00:00", rome) << Difference{1, 0, 0, 0};
        // 25.5 hours pass: one calendar day, then the 30 minutes past the same wall time on the
        // next day.
        QTest::newRow("25-hour day, and a bit")
            << at("2026-10-24T12:00:00", rome) << at("2026-10-25T12:30:00", rome)
            << Difference{1, 0, 30, 0};
        // 24 elapsed hours, yet still short of the next day's noon, so the result is 0 days and 24
        // hours.
        QTest::newRow("25-hour day, short of a day")
            << at("2026-10-24T12:00:00", rome) << at("2026-10-25T11:00:00", rome)
            << Difference{0, 24, 0, 0};
    }

    void difference()
    {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(Difference, expected);
        // The zone is taken from the from instant, so the Rome rows are split on Rome's calendar.
        const QTimeZone zone = from.timeZone();
        const Difference found = CountdownTime::difference(from, to, zone);
        QCOMPARE(found.days, expected.days);
        QCOMPARE(found.hours, expected.hours);
        QCOMPARE(found.minutes, expected.minutes);
        QCOMPARE(found.seconds, expected.seconds);
    }

    // In one unit alone, days counts calendar days and the smaller units count elapsed time.
    // Across the 23-hour day that gives 1 day, but 23 hours, 1380 minutes and 82800 seconds.
    void spanCountsOneUnitAlone()
    {
        const QDateTime from = at("2026-03-28T12:00:00", rome);
        const QDateTime to = at("2026-03-29T12:00:00", rome);
        QCOMPARE(CountdownTime::span(Unit::days, from, to, rome), 1);
        QCOMPARE(CountdownTime::span(Unit::hours, from, to, rome), 23);
        QCOMPARE(CountdownTime::span(Unit::minutes, from, to, rome), 23 * 60);
        QCOMPARE(CountdownTime::span(Unit::seconds, from, to, rome), 23 * 3600);
    }

    void gauges_data()
    {
        const QDateTime now = at("2026-06-01T09:00:00");
        using Dates = std::optional<QDateTime>;
        QTest::addColumn<bool>("isCountdown");
        QTest::addColumn<Dates>("start");
        QTest::addColumn<Dates>("date");
        QTest::addColumn<QDateTime>("now");
        // Each Gauge pair reads as {value, cap}, the same order fraction divides in. The caps that
        // follow are the span's own total in that unit, held to at most 365, 24, 60 and 60.
        QTest::addColumn<QList<Gauge>>("expected");
        QTest::addColumn<QString>("zone");
        QTest::newRow("countdown just set")
            << true << Dates(now) << Dates(now.addDays(2).addSecs(3 * 3600 + 4 * 60 + 5)) << now
            << QList<Gauge>{{2, 2}, {3, 24}, {4, 60}, {5, 60}} << "UTC";
        // A 600 s span has no days or hours, so those caps are 0. Its 10 minutes cap the minute
        // gauge, and its 600 seconds are held to a cap of 60.
        QTest::newRow("span shorter than the cap")
            << true << Dates(now) << Dates(now.addSecs(600)) << now
            << QList<Gauge>{{0, 0}, {0, 0}, {10, 10}, {0, 60}} << "UTC";
        QTest::newRow("span longer than the cap")
            << true << Dates(now) << Dates(now.addDays(500)) << now
            << QList<Gauge>{{500, 365}, {0, 24}, {0, 60}, {0, 60}} << "UTC";
        // Without a start, or below without a date, all four gauges are default-constructed.
        QTest::newRow("no start date") << true << Dates() << Dates(now.addDays(2)) << now
                                       << QList<Gauge>{{}, {}, {}, {}} << "UTC";
        QTest::newRow("no date") << false << Dates(now) << Dates() << now
                                 << QList<Gauge>{{}, {}, {}, {}} << "UTC";
        // Past the target the values stay at 0, not negative. The caps still come from the 2-day
        // span from start to date.
        QTest::newRow("countdown passed")
            << true << Dates(now.addDays(-3)) << Dates(now.addDays(-1)) << now
            << QList<Gauge>{{0, 2}, {0, 24}, {0, 60}, {0, 60}} << "UTC";
        // A count-up measures from date to now. Its caps are the fixed 365, 24, 60 and 60 here, so
        // 400 days read against 365.
        QTest::newRow("count-up 400 days")
            << false << Dates(now) << Dates(now.addDays(-400).addSecs(-(5 * 3600 + 6 * 60 + 7)))
            << now << QList<Gauge>{{400, 365}, {5, 24}, {6, 60}, {7, 60}} << "UTC";
        QTest::newRow("count-up from the future")
            << false << Dates(now) << Dates(now.addSecs(90)) << now
            << QList<Gauge>{{0, 365}, {0, 24}, {0, 60}, {0, 60}} << "UTC";
        // A day of 23 hours: one day against one, its 23 hours against 23.
        const QDateTime spring = at("2026-03-28T12:00:00", rome);
        QTest::newRow("across the spring change")
            << true << Dates(spring) << Dates(spring.addDays(1)) << spring
            << QList<Gauge>{{1, 1}, {0, 23}, {0, 60}, {0, 60}} << "Europe/Rome";
        // An hour on, the values read 22 remaining hours against the day's 23, and no whole day is
        // left.
        QTest::newRow("across the spring change, an hour on")
            << true << Dates(spring) << Dates(spring.addDays(1)) << spring.addSecs(3600)
            << QList<Gauge>{{0, 1}, {22, 23}, {0, 60}, {0, 60}} << "Europe/Rome";
    }

    void gauges()
    {
        QFETCH(bool, isCountdown);
        QFETCH(std::optional<QDateTime>, start);
        QFETCH(std::optional<QDateTime>, date);
        QFETCH(QDateTime, now);
        QFETCH(QString, zone);
        // The zone column is an IANA id turned into a QTimeZone, so the same rows run in UTC or in
        // Rome.
        QTEST(::gauges(isCountdown, start, date, now, QTimeZone(zone.toUtf8())), "expected");
    }

    void fractionMayExceedOne()
    {
        // fraction is value over cap with no clamping, so 400/365 is about 1.096.
        QCOMPARE((Gauge{400, 365}).fraction(), 400.0 / 365);
        // A zero cap gives 0 rather than a division by zero.
        QCOMPARE((Gauge{3, 0}).fraction(), 0.0);
    }

    void numberText_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "0";
        QTest::newRow("999") << qint64(999) << "999";
        // From 1000 up the count is shown in thousands with one decimal, and a zero decimal is
        // dropped. 1234 gives 1.2K, and 1960 rounds to 2.0, which gives "2K".
        QTest::newRow("1000") << qint64(1000) << "1K";
        QTest::newRow("1234") << qint64(1234) << "1.2K";
        QTest::newRow("1500") << qint64(1500) << "1.5K";
        QTest::newRow("1960") << qint64(1960) << "2K";
        QTest::newRow("2000") << qint64(2000) << "2K";
        QTest::newRow("10000") << qint64(10000) << "10K";
        QTest::newRow("100000") << qint64(100000) << "100K";
    }

    void numberText()
    {
        QFETCH(qint64, value);
        QTEST(CountdownTime::numberText(value), "text");
    }
};

TIRVELLE_TEST_MAIN(CountdownTimeTest)
#include "tst_CountdownTime.moc"
