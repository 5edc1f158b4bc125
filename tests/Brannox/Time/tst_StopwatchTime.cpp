/*
 * Checks the time arithmetic behind the stopwatch: clamping a duration into what the display can
 * show, formatting seconds as minutes, seconds and optional hundredths, and finding the next lap
 * from the total and the earlier laps. Formatting is checked against fixed rows and against a
 * Python script. The script formats a few hundred generated times and must answer with one text
 * per input, in order.
 */
#include "Brannox/Time/StopwatchTime.h"
#include "tests/Support/PythonOracle.h"
#include "tests/Support/TestMain.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>
#include <limits>

using Brannox::StopwatchTime;

class TestStopwatchTime : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clamped_data()
    {
        QTest::addColumn<double>("input");
        QTest::addColumn<double>("expected");
        QTest::newRow("negative") << -5.0 << 0.0;
        // 3599.99 is the largest value the display holds, 59:59.99, so anything above it is cut
        // down to it.
        QTest::newRow("beyond the display") << 4000.0 << 3599.99;
        // NaN goes to 0, the low end, while each infinity goes to its own end.
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 0.0;
        QTest::newRow("in range") << 12.34 << 12.34;
        QTest::newRow("maximum") << 3599.99 << 3599.99;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 3599.99;
        QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << 0.0;
    }
    void clamped()
    {
        QFETCH(double, input);
        QFETCH(double, expected);
        QCOMPARE(StopwatchTime::clamped(input), expected);
    }

    void formatted_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<bool>("hundredths");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << 0.0 << true << QStringLiteral("00:00.00");
        QTest::newRow("zero without hundredths") << 0.0 << false << QStringLiteral("00:00");
        // 75.256 s is 1 min 15.256 s. The hundredths are cut to 25, not rounded to 26.
        QTest::newRow("cut, not rounded") << 75.256 << true << QStringLiteral("01:15.25");
        QTest::newRow("largest") << 3599.99 << true << QStringLiteral("59:59.99");
        // 1.999 shows as 01.99, so cutting never carries into the next second.
        QTest::newRow("just under two seconds") << 1.999 << true << QStringLiteral("00:01.99");
        QTest::newRow("lap without hundredths") << 15.0 << false << QStringLiteral("00:15");
        // formatted clamps on its own: a stored value past the range shows the maximum, and a
        // negative one shows zero.
        QTest::newRow("decoded beyond the range") << 5000.0 << true << QStringLiteral("59:59.99");
        // 1e300 is beyond every integer type, yet it still formats as the maximum.
        QTest::newRow("beyond the integer range") << 1e300 << true << QStringLiteral("59:59.99");
        QTest::newRow("negative lap") << -1400.0 << true << QStringLiteral("00:00.00");
    }
    void formatted()
    {
        QFETCH(double, seconds);
        QFETCH(bool, hundredths);
        QFETCH(QString, expected);
        QCOMPARE(StopwatchTime::formatted(seconds, hundredths), expected);
    }

    // Many times, including the float edges where x 100 falls just under a whole hundredth.
    void formattedAgreesWithPython()
    {
        QJsonArray cases;
        QList<std::pair<double, bool>> inputs;
        // Times are i times 9.0137 plus a small share of i, so the last is about 3596.5 s. Each
        // third case, from i = 0 on, leaves out the hundredths.
        for (int i = 0; i < 400; ++i) {
            const double t = i * 9.0137 + i * 0.0001;
            inputs.append({t, i % 3 != 0});
        }
        // Fixed edge values follow, near whole hundredths, at the minute boundary and around the
        // 3599.99 maximum, all shown with hundredths.
        for (const double t : {0.07, 0.29, 0.57, 59.999999, 60.0, 599.995, 3599.989, 3599.999})
            inputs.append({t, true});
        for (const auto& [t, h] : inputs)
            cases.append(QJsonObject{{"t", t}, {"h", h}});

        QString error;
        const auto answer = Tirvelle::Test::askPython(
            {Tirvelle::Test::testSourceDir("tests/Brannox/Time/stopwatch_oracle.py")},
            QJsonDocument(cases), &error);
        // An empty answer fails the test with the text askPython left in error. Otherwise its
        // array holds the expected texts, one for each input at the same index.
        QVERIFY2(answer, qPrintable(error));
        const QJsonArray texts = answer->array();
        QCOMPARE(texts.size(), inputs.size());
        for (qsizetype i = 0; i < inputs.size(); ++i)
            QCOMPARE(StopwatchTime::formatted(inputs[i].first, inputs[i].second),
                     texts[i].toString());
    }

    void nextLap_data()
    {
        QTest::addColumn<double>("duration");
        QTest::addColumn<QList<double>>("laps");
        QTest::addColumn<double>("expected");
        // The total of 12.5 less the earlier laps of 5 and 3 gives 4.5 for the next lap.
        QTest::newRow("after two laps") << 12.5 << QList<double>{5, 3} << 4.5;
        // With no earlier laps, the next lap is the whole duration.
        QTest::newRow("first lap") << 7.25 << QList<double>{} << 7.25;
        QTest::newRow("at zero") << 0.0 << QList<double>{} << 0.0;
    }
    void nextLap()
    {
        QFETCH(double, duration);
        QFETCH(QList<double>, laps);
        QFETCH(double, expected);
        QCOMPARE(StopwatchTime::nextLap(duration, laps), expected);
    }
};

TIRVELLE_TEST_MAIN(TestStopwatchTime)
#include "tst_StopwatchTime.moc"
