#include "tests/Support/TestMain.h"

#include "Brannox/Weather/WeatherCondition.h"

#include <QSet>

using namespace Brannox::WeatherKitAPI;

class WeatherConditionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyCodeRoundTrips()
    {
        QSet<QString> codes;
        QSet<QString> icons;
        for (int index = 0; index < 34; ++index) {
            const auto condition = Condition(index);
            const QString code = conditionRawValue(condition);
            QCOMPARE(Brannox::WeatherKitAPI::condition(code), condition);
            QVERIFY(!conditionDescription(condition).isEmpty());
            codes.insert(code);
            icons.insert(conditionSymbol(condition, true));
            icons.insert(conditionSymbol(condition, false));
        }
        QCOMPARE(codes.size(), 34);
        // Each distinct icon names one weather animation.
        QCOMPARE(icons.size(), 28);
        QCOMPARE(conditionRawValue(Condition::wintryMix), "wintryMix");
    }

    void lookupIsExact_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("found");
        QTest::newRow("mostlyClear") << "mostlyClear" << true;
        QTest::newRow("capital first letter") << "MostlyClear" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("longer") << "mostlyClearer" << false;
    }

    void lookupIsExact()
    {
        QFETCH(QString, code);
        QFETCH(bool, found);
        QCOMPARE(bool(condition(code)), found);
    }

    void textsAndIcons_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("night");
        const auto row = [](const char* code, const char* text, const char* day,
                            const char* night) {
            QTest::newRow(code) << code << text << day << night;
        };
        row("mostlyClear", "Mostly Clear", "sun.max.fill", "moon.stars.fill");
        row("clear", "Clear", "sun.max.fill", "moon.stars.fill");
        row("cloudy", "Cloudy", "cloud.sun.fill", "cloud.moon.fill");
        row("partlyCloudy", "Partly Cloudy", "cloud.sun.fill", "cloud.moon.fill");
        row("mostlyCloudy", "Mostly Cloudy", "cloud.fill", "cloud.fill");
        row("sunFlurries", "Flurries", "snowflake", "snowflake");
        row("flurries", "Flurries", "snowflake", "snowflake");
        row("thunderstorms", "Thunderstorm", "cloud.bolt.rain.fill", "cloud.bolt.rain.fill");
        row("strongStorms", "Severe Thunderstorm", "cloud.bolt.rain.fill", "cloud.bolt.rain.fill");
        row("blowingDust", "Dust", "wind", "wind");
        row("frigid", "Cold", "thermometer.snowflake", "thermometer.snowflake");
        row("haze", "Haze", "sun.haze.fill", "moon.haze.fill");
        row("isolatedThunderstorms", "Isolated Thunderstorms", "cloud.bolt.fill",
            "cloud.moon.bolt.fill");
        row("rain", "Rain", "cloud.rain.fill", "cloud.moon.rain.fill");
        row("sunShowers", "Sun Showers", "cloud.sun.rain.fill", "cloud.moon.rain.fill");
        row("tropicalStorm", "Tropical Storm", "tropicalstorm", "tropicalstorm");
    }

    void textsAndIcons()
    {
        QFETCH(QString, code);
        QFETCH(QString, text);
        QFETCH(QString, day);
        QFETCH(QString, night);
        const auto found = condition(code);
        QVERIFY(found);
        QCOMPARE(conditionDescription(*found), text);
        QCOMPARE(conditionSymbol(*found, true), day);
        QCOMPARE(conditionSymbol(*found, false), night);
    }
};

TIRVELLE_TEST_MAIN(WeatherConditionTest)
#include "tst_WeatherCondition.moc"
