/*
 * Tests how Forecast, HourForecast and Weather turn into Components maps and back, including a
 * trip through JSON text. It also covers the stored key names, defaults for missing or mistyped
 * fields, equality, the preview forecast, and the 24-hour clock check by locale. Tests whose
 * defaults take the current time install a ManualClock set to noon as the shared Clock, and a
 * scope guard puts the previous clock back on every way out.
 */
#include "tests/Support/TestMain.h"

#include "Brannox/Foundation/Clock.h"
#include "Brannox/Weather/Forecast.h"
#include "Brannox/Weather/HourCycle.h"
#include "Brannox/Weather/Location.h"
#include "Brannox/Weather/Weather.h"
#include "tests/Support/ManualClock.h"

#include <QJsonDocument>

#include <cmath>

using namespace Brannox;

namespace {

// A fixed UTC noon, used both as data time and as clock time.
const QDateTime noon(QDate(2026, 3, 14), QTime(12, 0), Qt::UTC);

// Through the stored JSON text, as a widget is saved and read at the next launch.
Components throughJson(const Components& components)
{
    // Written to bytes and parsed again, so only what JSON keeps survives, e.g. dates must come
    // back from numbers.
    const QByteArray text = QJsonDocument(toJsonObject(components)).toJson();
    return componentsFromJson(QJsonDocument::fromJson(text).object());
}

// Mixes present and missing icons with an empty day condition, so round trips also cover optional
// fields.
Forecast sample()
{
    return {
        QStringLiteral("Milano"),
        QStringLiteral("Rain"),
        12.5,
        18,
        7.25,
        {{noon, 12.5, QStringLiteral("cloud.rain.fill")}, {noon.addSecs(3600), 13, std::nullopt}},
        {{noon, QStringLiteral("Rain"), 18, 7.25, QStringLiteral("cloud.rain.fill")},
         {noon.addDays(1), QString(), 20, 9, std::nullopt}},
        QStringLiteral("cloud.rain.fill")};
}

} // namespace

class ForecastTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTripThroughStoredJson()
    {
        const Forecast forecast = sample();
        QCOMPARE(Forecast::fromComponents(throughJson(forecast.components())), forecast);
        const Weather weather{QStringLiteral("Clear"), QStringLiteral("sun.max.fill")};
        QCOMPARE(Weather::fromComponents(throughJson(weather.components())), weather);
    }

    void keysAsStored()
    {
        const Components components = sample().components();
        // Stored names are not the field names; for example, the location name is stored under
        // city.
        QCOMPARE(components.keys(),
                 QStringList({"city", "condition", "days", "hours", "icon", "temperature",
                              "temperatureMax", "temperatureMin"}));
        const Components hour = components.value("hours").toList().at(0).toMap();
        // Dates are stored as seconds since the epoch, held in a double.
        QCOMPARE(hour.value("date").toDouble(), double(noon.toSecsSinceEpoch()));
        // A missing icon leaves its key out rather than storing null.
        QVERIFY(!components.value("hours").toList().at(1).toMap().contains("icon"));
        QCOMPARE(components.value("days").toList().at(0).toMap().keys(),
                 QStringList({"condition", "date", "icon", "temperatureMax", "temperatureMin"}));
    }

    void emptyForecastKeepsEmptyListsAndNoIcon()
    {
        const Forecast empty;
        const Components components = empty.components();
        QCOMPARE(components.value("hours").toList().size(), 0);
        QCOMPARE(components.value("days").toList().size(), 0);
        // With no icon the key is absent, while the empty lists are still written.
        QVERIFY(!components.contains("icon"));
        const Forecast read = Forecast::fromComponents(throughJson(components));
        QVERIFY(read.hours.isEmpty() && read.days.isEmpty() && !read.icon);
    }

    void defaultsFieldByField()
    {
        Tirvelle::Test::ManualClock clock(noon);
        auto* previous = Clock::setShared(&clock);
        const auto restore = qScopeGuard([&] { Clock::setShared(previous); });

        // Empty components give a default Forecast, while a default hour takes the clock's now as
        // its date.
        const Forecast empty = Forecast::fromComponents({});
        QCOMPARE(empty, Forecast());
        const HourForecast hour = HourForecast::fromComponents({});
        QCOMPARE(hour.date, noon);
        QCOMPARE(hour.temperature, 0.0);
        QVERIFY(!hour.icon);

        // After the JSON trip, the string "20" is not read as temperature, while 20 is read as the
        // maximum, and a number is not read as a condition. The hours list with a non-map item
        // comes back empty, while a day with an unreadable date keeps its place and takes the
        // clock's now.
        const Components mixed = throughJson(
            {{"temperature", "20"},
             {"temperatureMax", 20},
             {"condition", 3},
             {"hours", QVariantList{QVariantMap{{"temperature", 1}}, QStringLiteral("x")}},
             {"days", QVariantList{QVariantMap{{"date", "soon"}}}}});
        const Forecast read = Forecast::fromComponents(mixed);
        QCOMPARE(read.temperature, 0.0);
        QCOMPARE(read.temperatureMax, 20.0);
        QCOMPARE(read.condition, QString());
        QVERIFY(read.hours.isEmpty());
        QCOMPARE(read.days.size(), 1);
        QCOMPARE(read.days.at(0).date, noon);
    }

    void equality()
    {
        const HourForecast a{noon, 1, std::nullopt};
        const HourForecast b{noon, 2, std::nullopt};
        // id does not depend on temperature, so equal ids do not mean equal hours.
        QCOMPARE(a.id(), b.id());
        QVERIFY(a != b);

        Forecast notANumber = sample();
        notANumber.temperature = std::nan("");
        // A NaN temperature makes a forecast unequal to itself.
        QVERIFY(!(notANumber == notANumber));

        Forecast swapped = sample();
        // The order of hours matters for equality.
        std::swap(swapped.hours[0], swapped.hours[1]);
        QVERIFY(swapped != sample());
    }

    void preview()
    {
        Tirvelle::Test::ManualClock clock(noon);
        auto* previous = Clock::setShared(&clock);
        const auto restore = qScopeGuard([&] { Clock::setShared(previous); });

        // The preview takes its dates from the clock: hours step by one hour from noon and days by
        // one day, all at 20 degrees.
        const Forecast forecast = Forecast::preview(Location::lasVegas());
        QCOMPARE(forecast.locationName, "Las Vegas");
        QCOMPARE(forecast.condition, "Mostly sunny");
        QCOMPARE(forecast.icon, "sun.max.fill");
        QCOMPARE(forecast.hours.size(), 6);
        QCOMPARE(forecast.days.size(), 4);
        for (int index = 0; index < 6; ++index) {
            QCOMPARE(forecast.hours.at(index).date, noon.addSecs(3600 * index));
            QCOMPARE(forecast.hours.at(index).temperature, 20.0);
        }
        QCOMPARE(forecast.days.at(3).date, noon.addDays(3));
        QCOMPARE(forecast.days.at(3).temperatureMin, 20.0);
    }

    void hourCycle_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("is24Hour");
        QTest::newRow("en_US") << "en_US" << false;
        QTest::newRow("en_GB") << "en_GB" << true;
        QTest::newRow("de_DE") << "de_DE" << true;
        QTest::newRow("ko_KR") << "ko_KR" << false;
    }

    // Takes a locale name, e.g. en_GB is 24-hour and en_US is not.
    void hourCycle()
    {
        QFETCH(QString, locale);
        QFETCH(bool, is24Hour);
        QCOMPARE(is24HourClock(locale), is24Hour);
    }
};

TIRVELLE_TEST_MAIN(ForecastTest)
#include "tst_Forecast.moc"
