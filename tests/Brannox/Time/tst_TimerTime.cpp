/*
 * Checks TimerTime's text for a number of seconds left, the delay until that text next changes,
 * and the wrapping step used by the arrows. The expected texts turn 0.2 s before each whole
 * second: 59.19 + 0.8 floors to 59 and reads 0:59, while 59.2001 reads 1:00. Negative and NaN
 * times read 0:00, and huge or infinite ones are held at the longest shown time. One test compares
 * hundreds of times with the answers of a Python script.
 */
#include "Brannox/Time/TimerTime.h"
#include "tests/Support/PythonOracle.h"
#include "tests/Support/TestMain.h"

#include <QJsonArray>

#include <limits>

using Brannox::TimerTime;

class TestTimerTime : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formatted_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a minute, at once") << 60.0 << QStringLiteral("1:00");
        QTest::newRow("a minute, 0.8 s in") << 59.19 << QStringLiteral("0:59");
        QTest::newRow("just before the turn") << 59.2001 << QStringLiteral("1:00");
        QTest::newRow("last 0.2 s") << 0.19 << QStringLiteral("0:00");
        QTest::newRow("an hour") << 3600.0 << QStringLiteral("1:00:00");
        QTest::newRow("an hour, 0.8 s in") << 3599.19 << QStringLiteral("59:59");
        QTest::newRow("largest entry") << 359999.0 << QStringLiteral("99:59:59");
        QTest::newRow("ended just below zero") << -0.01 << QStringLiteral("0:00");
        // A run that ended while the machine slept.
        QTest::newRow("ended five minutes ago") << -299.4 << QStringLiteral("0:00");
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << QStringLiteral("0:00");
        // Beyond the integer range: held at the longest shown time, not converted as it is.
        QTest::newRow("huge") << 1e300 << QStringLiteral("277777:46:40");
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity()
                                  << QStringLiteral("277777:46:40");
    }
    void formatted()
    {
        QFETCH(double, seconds);
        QFETCH(QString, expected);
        QCOMPARE(TimerTime::formatted(seconds), expected);
    }

    // Many times around every turn, the switch at 3600 s among them.
    void formattedAgreesWithPython()
    {
        QList<double> inputs;
        // Steps of 7.3114 s, 500 of them, reach about 3648 s; the fixed values add the edges
        // around the 0.2 s turns, the hour switch, negatives, the largest entry and large values.
        for (int i = 0; i < 500; ++i)
            inputs.append(i * 7.3111 + i * 0.0003);
        for (const double t : {0.0, 0.1999, 0.2, 0.2001, 3598.2, 3599.1999, 3599.2, 3599.2001,
                               3600.0, 3659.2, 86399.9, -1.0, -3600.5, 359999.0, 1e9, 2e9})
            inputs.append(t);
        QJsonArray cases;
        for (const double t : inputs)
            cases.append(t);

        QString error;
        // The script gets the inputs as one JSON array and is expected to answer one string per
        // input, in the same order; on failure the message lands in error.
        const auto answer = Tirvelle::Test::askPython(
            {Tirvelle::Test::testSourceDir("tests/Brannox/Time/timer_oracle.py")},
            QJsonDocument(cases), &error);
        QVERIFY2(answer, qPrintable(error));
        const QJsonArray texts = answer->array();
        QCOMPARE(texts.size(), inputs.size());
        for (qsizetype i = 0; i < inputs.size(); ++i)
            QCOMPARE(TimerTime::formatted(inputs.at(i)), texts.at(i).toString());
    }

    // The wake falls just after the text turns, or just after the end once it reads 0:00.
    void untilNextChange_data()
    {
        QTest::addColumn<double>("remaining");
        QTest::addColumn<double>("expected");
        // 60 s turns to 0:59 below 59.2 s, 0.8 s away, and 0.001 s more puts the wake after the
        // turn: 0.801.
        QTest::newRow("a fresh minute") << 60.0 << 0.801;
        QTest::newRow("just turned") << 59.1999 << 1.001;
        // Already reading 0:00, the next change is the end itself: 0.15 + 0.001.
        QTest::newRow("reads 0:00") << 0.15 << 0.151;
        // 0.5 s reads 0:01 and turns to 0:00 at 0.2 s: 0.3 + 0.001.
        QTest::newRow("about to read 0:00") << 0.5 << 0.301;
        QTest::newRow("held beyond the longest") << 1e300 << 0.801;
    }
    void untilNextChange()
    {
        QFETCH(double, remaining);
        QFETCH(double, expected);
        const double delay = TimerTime::untilNextChange(remaining);
        QVERIFY2(qAbs(delay - expected) < 1e-6, qPrintable(QString::number(delay, 'g', 12)));
        const double after = remaining - delay;
        // Past the delay the text must differ, except at 0:00, where the time must have gone below
        // zero, and at or above TimerTime::longest, where the text is held.
        if (TimerTime::formatted(remaining) == QLatin1String("0:00"))
            QVERIFY(after < 0);
        else if (remaining < TimerTime::longest)
            QVERIFY(TimerTime::formatted(after) != TimerTime::formatted(remaining));
    }

    void stepped_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("expected");
        // Stepping up past the limit wraps to 0, and stepping down below 0 wraps to the limit.
        QTest::newRow("seconds 59 up wraps") << 59 << 59 << true << 0;
        QTest::newRow("hours 0 down wraps") << 0 << 99 << false << 99;
        QTest::newRow("minutes up") << 44 << 59 << true << 45;
        QTest::newRow("minutes down") << 45 << 59 << false << 44;
    }
    void stepped()
    {
        QFETCH(int, value);
        QFETCH(int, limit);
        QFETCH(bool, up);
        QFETCH(int, expected);
        QCOMPARE(TimerTime::stepped(value, limit, up), expected);
    }
};

TIRVELLE_TEST_MAIN(TestTimerTime)
#include "tst_TimerTime.moc"
