/*
 * Checks the helpers that turn typed year, month, day, hour and minute fields into a local date,
 * name the first field they refuse, and step one field of a date. Every case runs under the time
 * zone fixed in initTestCase, so the expected UTC values follow that zone's offsets and
 * daylight-saving jumps. Each data function feeds a table to the slot of the same name, which
 * compares one helper's result with the row.
 */
#include "Brannox/Time/DateFields.h"
#include "tests/Support/TestMain.h"

#include <ctime>

using Brannox::DateFields;

// Typed fields are taken as they stand or refused, never carried into a neighbour.
class TestDateFields : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Setting TZ and calling tzset before any test makes local time follow New York rules, so
        // the UTC columns are fixed: UTC-5 in winter and UTC-4 in summer.
        qputenv("TZ", "America/New_York");
        tzset();
    }

    void typedDates_data()
    {
        // The five fields travel as one list, so a row holds them in the order the helpers take
        // them.
        QTest::addColumn<QList<int>>("fields"); // year, month, day, hour, minute
        QTest::addColumn<QString>("rejected");
        QTest::addColumn<QDateTime>("date"); // UTC; invalid when refused
        // Expected instants are built in UTC so that rows compare absolute moments.
        const auto utc = [](int y, int mo, int d, int h, int mi) {
            return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
        };
        // 8:05 on 10 April is summer time, UTC-4, so the expected UTC time is 12:05.
        QTest::newRow("plain") << QList<int>{2027, 4, 10, 8, 5} << "" << utc(2027, 4, 10, 12, 5);
        // April has 30 days, so day 31 is refused and named as the day instead of rolling into 1
        // May.
        QTest::newRow("31 in a 30-day month")
            << QList<int>{2027, 4, 31, 8, 5} << "day" << QDateTime();
        QTest::newRow("30 April") << QList<int>{2027, 4, 30, 8, 5} << "" << utc(2027, 4, 30, 12, 5);
        QTest::newRow("29 February, common year")
            << QList<int>{2027, 2, 29, 8, 5} << "day" << QDateTime();
        // 2028 is a leap year, and 8:05 in February is winter time, UTC-5, which gives 13:05 UTC.
        QTest::newRow("29 February, leap year")
            << QList<int>{2028, 2, 29, 8, 5} << "" << utc(2028, 2, 29, 13, 5);
        QTest::newRow("day 0") << QList<int>{2027, 4, 0, 8, 5} << "day" << QDateTime();
        QTest::newRow("month 13") << QList<int>{2027, 13, 1, 8, 5} << "month" << QDateTime();
        QTest::newRow("month 0") << QList<int>{2027, 0, 1, 8, 5} << "month" << QDateTime();
        // Year 0 is refused, while year 1 gives a valid date in earlyYearsStayThemselves, so the
        // year starts at 1.
        QTest::newRow("year 0") << QList<int>{0, 1, 1, 8, 5} << "year" << QDateTime();
        // Hour 24 and minute 60 are refused, so hours run from 0 to 23 and minutes from 0 to 59.
        QTest::newRow("hour 24") << QList<int>{2027, 4, 10, 24, 5} << "hour" << QDateTime();
        QTest::newRow("minute 60") << QList<int>{2027, 4, 10, 8, 60} << "minute" << QDateTime();
        // A time the clocks skip comes later by the jump; one they show twice is the first.
        QTest::newRow("skipped") << QList<int>{2027, 3, 14, 2, 30} << "" << utc(2027, 3, 14, 7, 30);
        // Clocks fall back at 2:00 on 7 November 2027, so 1:30 happens twice; 5:30 UTC is the
        // first one, in summer time. In the skipped row above, 7:30 UTC is 3:30 summer time, an
        // hour past the typed 2:30.
        QTest::newRow("shown twice")
            << QList<int>{2027, 11, 7, 1, 30} << "" << utc(2027, 11, 7, 5, 30);
    }
    void typedDates()
    {
        QFETCH(QList<int>, fields);
        QTEST(DateFields::rejectedDateField(fields[0], fields[1], fields[2], fields[3], fields[4]),
              "rejected");
        // Converting to UTC makes this an instant comparison. Refused rows expect a
        // default-constructed, invalid QDateTime.
        QTEST(DateFields::localDate(fields[0], fields[1], fields[2], fields[3], fields[4]).toUTC(),
              "date");
    }

    // A two-digit year is that year (the JavaScript Date constructor makes 1901 of 1).
    void earlyYearsStayThemselves()
    {
        // Year 1 comes back as year 1 in local time, not moved into the 1900s.
        const QDateTime date = DateFields::localDate(1, 3, 5, 10, 0);
        QCOMPARE(date.toLocalTime().date(), QDate(1, 3, 5));
        QCOMPARE(date.toLocalTime().time(), QTime(10, 0));
        // Stepping year 1 down returns the same date, so the year stops at 1 instead of wrapping
        // or reaching 0.
        QCOMPARE(DateFields::stepped(date, QStringLiteral("year"), -1), date);
        // A step up reaches year 2 with the month and day kept.
        QCOMPARE(DateFields::stepped(date, QStringLiteral("year"), 1).toLocalTime().date(),
                 QDate(2, 3, 5));
    }

    void typedTimes_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QString>("rejected");
        // Midnight and 23:59 are the two ends of the accepted range.
        QTest::newRow("00:00") << 0 << 0 << "";
        QTest::newRow("23:59") << 23 << 59 << "";
        QTest::newRow("24:00") << 24 << 0 << "hour";
        QTest::newRow("25") << 25 << 30 << "hour";
        // When both fields are out of range the hour is the one named, so the hour is checked
        // before the minute.
        QTest::newRow("99:99") << 99 << 99 << "hour";
        QTest::newRow(":60") << 7 << 60 << "minute";
        QTest::newRow(":99") << 7 << 99 << "minute";
    }
    void typedTimes()
    {
        QFETCH(int, hour);
        QFETCH(int, minute);
        QTEST(DateFields::rejectedTimeField(hour, minute), "rejected");
    }

    // Steps go round their own field only.
    void steps_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("delta");
        QTest::addColumn<QDateTime>("local"); // from 31 January 2027, 23:59
        const auto at = [](int y, int mo, int d, int h, int mi) {
            return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::LocalTime);
        };
        // Day 31 plus one wraps to day 1 of the same January, and the month and time stay as they
        // are.
        QTest::newRow("day up wraps in its month") << "day" << 1 << at(2027, 1, 1, 23, 59);
        // February 2027 has 28 days, so one month up from 31 January lands on 28 February, not in
        // March.
        QTest::newRow("month up keeps the last day") << "month" << 1 << at(2027, 2, 28, 23, 59);
        // January minus one wraps to December of the same 2027, where day 31 exists.
        QTest::newRow("month down wraps in its year") << "month" << -1 << at(2027, 12, 31, 23, 59);
        // Minute 59 plus one goes to 0 and leaves hour 23 alone.
        QTest::newRow("minute up wraps in its hour") << "minute" << 1 << at(2027, 1, 31, 23, 0);
        // Hour 23 plus one goes to 0 and stays on day 31.
        QTest::newRow("hour up wraps in its day") << "hour" << 1 << at(2027, 1, 31, 0, 59);
        // The year has no wrap, so 2028 keeps 31 January at 23:59.
        QTest::newRow("year up") << "year" << 1 << at(2028, 1, 31, 23, 59);
    }
    void steps()
    {
        QFETCH(QString, field);
        QFETCH(int, delta);
        QFETCH(QDateTime, local);
        // Every row steps from the last minute of a month, a day and an hour, so each wrap shows
        // at once.
        const QDateTime from(QDate(2027, 1, 31), QTime(23, 59), Qt::LocalTime);
        // The result is converted to local time before the comparison, so the rows give local
        // wall-clock values.
        QCOMPARE(DateFields::stepped(from, field, delta).toLocalTime(), local);
    }
};

TIRVELLE_TEST_MAIN(TestDateFields)
#include "tst_DateFields.moc"
