/*
 * Tests WeatherWidget and WeatherIconReplay on a manual clock that init installs as the shared
 * Brannox::Clock and cleanup puts back, so timers fire only when a test advances it. Widgets are
 * built from Components maps, written back and read again. Their places feed the shared
 * WeatherWidgetPlaces register, whose count sets the weather manager's cache lifetime; cleanup
 * requires that register to be empty, so each widget holding a place calls setDeleted(true) before
 * it goes. Forecasts come from PendingWeatherService, which records each request and answers only
 * when a test says so. Hour and day choices and labels are checked against a Python zoneinfo
 * script.
 */
#include "Brannox/Foundation/CodableUserDefault.h"
#include "Brannox/Foundation/UserDefaults.h"
#include "Brannox/Foundation/WidgetRegistry.h"
#include "Brannox/Weather/HourCycle.h"
#include "Brannox/Weather/LocationManager.h"
#include "Brannox/Weather/WeatherIconReplay.h"
#include "Brannox/Weather/WeatherManager.h"
#include "Brannox/Weather/WeatherServiceAccount.h"
#include "Brannox/Weather/WeatherWidget.h"
#include "Brannox/Weather/WeatherWidgetPlaces.h"
#include "tests/Brannox/Weather/PendingForecasts.h"
#include "tests/Support/ManualClock.h"
#include "tests/Support/PythonOracle.h"
#include "tests/Support/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <algorithm>

using Brannox::Components;
using Brannox::Coordinates;
using Brannox::DayForecast;
using Brannox::Forecast;
using Brannox::HourForecast;
using Brannox::Location;
using Brannox::LocationManager;
using Brannox::TemperatureType;
using Brannox::WeatherIconReplay;
using Brannox::WeatherManager;
using Brannox::WeatherWidget;
using Brannox::WeatherWidgetPlaces;
using Tirvelle::Test::ManualClock;
using Tirvelle::Test::PendingWeatherService;
using namespace std::chrono_literals;

namespace {

// Builds a Location whose two names are both the given name, with a fixed country code; only the
// coordinates and zone differ between the places below.
Location place(const QString& name, Coordinates coordinates, const QString& zone)
{
    return {name, name, QStringLiteral("IT"), coordinates, zone};
}

const Location roma = place(QStringLiteral("Roma"), {41.9, 12.5}, QStringLiteral("Europe/Rome"));
const Location tokyo = place(QStringLiteral("Tokyo"), {35.7, 139.7}, QStringLiteral("Asia/Tokyo"));
const Location oslo = place(QStringLiteral("Oslo"), {59.9, 10.7}, QStringLiteral("Europe/Oslo"));

// Starts from the Milano preview forecast, so hours, days and temperatures come from it, and
// overrides only the name, the condition (set to "Clear") and the icon.
Forecast forecastNamed(const QString& name, const QString& icon)
{
    Forecast forecast = Forecast::preview(Location::milano());
    forecast.locationName = name;
    forecast.condition = QStringLiteral("Clear");
    forecast.icon = icon;
    return forecast;
}

// What python's zoneinfo makes of the question (weather_widget_oracle.py); empty when python
// fails, which the callers check.
QJsonObject oracle(const QJsonObject& question)
{
    QString error;
    const auto answer = Tirvelle::Test::askPython(
        {Tirvelle::Test::testSourceDir("tests/Brannox/Weather/weather_widget_oracle.py")},
        QJsonDocument(question), &error);
    // The askPython error goes to the log; the empty object returned then makes the caller's
    // QVERIFY(!expected.isEmpty()) fail.
    if (!answer)
        qWarning().noquote() << error;
    return answer ? answer->object() : QJsonObject();
}

// Epoch seconds, so instants compare with the Python answer as plain integers, whatever the zone.
QJsonArray seconds(const QList<QDateTime>& dates)
{
    QJsonArray array;
    for (const QDateTime& date : dates)
        array.append(date.toSecsSinceEpoch());
    return array;
}

// Serves both HourForecast and DayForecast lists, since each entry carries a date member.
template<typename Entry>
QJsonArray secondsOf(const QList<Entry>& entries)
{
    QList<QDateTime> dates;
    for (const Entry& entry : entries)
        dates.append(entry.date);
    return seconds(dates);
}

// Every `step` from `from` to `to`.
QList<QDateTime> every(const QDateTime& from, const QDateTime& to, std::chrono::seconds step)
{
    QList<QDateTime> dates;
    // Includes to when a whole number of steps reaches it: 12:00 to 23:00 by 1 h gives twelve
    // dates, and a from later than to gives none.
    for (QDateTime date = from; date <= to; date = date.addSecs(step.count()))
        dates.append(date);
    return dates;
}

// Reads one key from each entry map; an entry without the key gives an empty string, which then
// shows up as a mismatch in the comparison.
QStringList texts(const QVariantList& entries, const QString& key)
{
    QStringList result;
    for (const QVariant& entry : entries)
        result.append(entry.toMap().value(key).toString());
    return result;
}

QStringList strings(const QJsonValue& array)
{
    QStringList result;
    // Non-string elements become empty strings.
    for (const QJsonValue& value : array.toArray())
        result.append(value.toString());
    return result;
}

} // namespace

class TestWeatherWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // A fresh clock for each test, fixed at 03:05:30 UTC; setShared returns the clock it
        // replaces, which is kept for cleanup.
        m_clock.emplace(QDateTime(QDate(2026, 7, 1), QTime(3, 5, 30), Qt::UTC));
        m_previousClock = Brannox::Clock::setShared(&*m_clock);
    }

    void cleanup()
    {
        // Puts the shared clock back, resets the process-wide default locale after tests such as
        // unitDefault change it, and fails any test that left a place in the shared register.
        Brannox::Clock::setShared(m_previousClock);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(WeatherWidgetPlaces::shared().count(), 0);
    }

    void freshWidget()
    {
        // Both constructors must give the same defaults: no place, no forecast, animated icons,
        // Fahrenheit and the system's 24-hour setting.
        for (const bool forPreview : {true, false}) {
            WeatherWidget widget(forPreview);
            QVERIFY(!widget.location());
            QVERIFY(!widget.forecast());
            QCOMPARE(widget.animateIcons(), true);
            QCOMPARE(widget.temperatureType(), TemperatureType::fahrenheit);
            QCOMPARE(widget.show24Time(), Brannox::is24HourClock());
            QCOMPARE(widget.title(), QStringLiteral("Weather"));
            QCOMPARE(widget.shortSubtitle(), QStringLiteral("Stay informed about the current "
                                                            "weather and forecast for any "
                                                            "location."));
            QVERIFY(widget.subtitle().startsWith(widget.shortSubtitle()));
            QVERIFY(widget.hasSonomaSupport());
            QCOMPARE(widget.supportedSizeTypes(), Brannox::BaseWidget::defaultSizeTypes());
            QCOMPARE(widget.locationName(), QString());
            // The sample for Las Vegas until a forecast arrives.
            QCOMPARE(widget.placeText(), QStringLiteral("Las Vegas"));
            // Temperatures are written with U+00BA after the number, and the high and low are
            // separated by two spaces.
            QCOMPARE(widget.temperatureText(), QStringLiteral("68\u00BA"));
            QCOMPARE(widget.highLowText(), QStringLiteral("H:68\u00BA  L:68\u00BA"));
            QCOMPARE(widget.conditionIcon(), QStringLiteral("sun.max.fill"));
            QCOMPARE(widget.hourEntries().size(), 6);
            QCOMPARE(widget.dayEntries().size(), 4);

            // Only keys with a value are written: location and forecast are left out, while the
            // unit, animation, time format and window size appear.
            const Components components = widget.components();
            QVERIFY(!components.contains(QStringLiteral("location")));
            QVERIFY(!components.contains(QStringLiteral("forecast")));
            QCOMPARE(components.value(QStringLiteral("temperatureType")),
                     QVariant(QStringLiteral("\u00BAF")));
            QCOMPARE(components.value(QStringLiteral("animateIcons")), QVariant(true));
            QCOMPARE(components.value(QStringLiteral("show24Time")),
                     QVariant(Brannox::is24HourClock()));
            QCOMPARE(components.value(QStringLiteral("size")), QVariant(QStringLiteral("medium")));
        }
    }

    // The unit by the locale's measurement system: Celsius but where US units are the rule.
    void unitDefault_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<TemperatureType>("unit");

        QTest::newRow("en_US") << QStringLiteral("en_US") << TemperatureType::fahrenheit;
        QTest::newRow("en_GB") << QStringLiteral("en_GB") << TemperatureType::celsius;
        QTest::newRow("de_DE") << QStringLiteral("de_DE") << TemperatureType::celsius;
        QTest::newRow("fr_FR") << QStringLiteral("fr_FR") << TemperatureType::celsius;
    }

    void unitDefault()
    {
        QFETCH(QString, locale);
        QFETCH(TemperatureType, unit);

        // The default locale is process-wide; cleanup resets it to en_US for later tests.
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(WeatherWidget(false).temperatureType(), unit);
        QCOMPARE(WeatherWidget(Components{}).temperatureType(), unit);
        // A stored unit stays whatever the locale says.
        const Components stored{{"temperatureType", QStringLiteral("\u00BAC")}};
        QCOMPARE(WeatherWidget(stored).temperatureType(), TemperatureType::celsius);
        const Components storedF{{"temperatureType", QStringLiteral("\u00BAF")}};
        QCOMPARE(WeatherWidget(storedF).temperatureType(), TemperatureType::fahrenheit);
    }

    void decoding_data()
    {
        QTest::addColumn<Components>("components");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QVariant>("show24Time");
        QTest::addColumn<bool>("animateIcons");
        QTest::addColumn<bool>("hasLocation");
        QTest::addColumn<bool>("hasForecast");

        // An invalid QVariant marks rows where show24Time must fall back to
        // Brannox::is24HourClock().
        const QVariant fromLocale;
        const QString fahrenheit = QStringLiteral("\u00BAF");
        const QString celsius = QStringLiteral("\u00BAC");
        QTest::newRow("window keys only")
            << Components{{"size", "large"}} << fahrenheit << fromLocale << true << false << false;
        // U+00B0, the degree sign, does not match the stored unit text, so this row falls back to
        // the default just like a non-text value.
        QTest::newRow("degree sign is no unit")
            << Components{{"temperatureType", QStringLiteral("\u00B0C")}} << fahrenheit
            << fromLocale << true << false << false;
        QTest::newRow("unit not a text") << Components{{"temperatureType", 1}} << fahrenheit
                                         << fromLocale << true << false << false;
        QTest::newRow("celsius stored") << Components{{"temperatureType", celsius}} << celsius
                                        << fromLocale << true << false << false;
        QTest::newRow("still icons, 12-hour")
            << Components{{"animateIcons", false}, {"show24Time", false}} << fahrenheit
            << QVariant(false) << false << false << false;
        // Switches of the wrong type are ignored, which leaves animation on and the system time
        // format.
        QTest::newRow("mistyped switches")
            << Components{{"animateIcons", "no"}, {"show24Time", "yes"}} << fahrenheit << fromLocale
            << true << false << false;
        // A forecast that is not a map and a location that is a number are both dropped.
        QTest::newRow("forecast not a dictionary")
            << Components{{"forecast", "sunny"}, {"location", 3}} << fahrenheit << fromLocale
            << true << false << false;
        QTest::newRow("all keys")
            << Components{{"temperatureType", celsius},
                          {"show24Time", true},
                          {"animateIcons", false},
                          {"location", roma.components()},
                          {"forecast", forecastNamed("Roma", "sun.max.fill").components()}}
            << celsius << QVariant(true) << false << true << true;
    }

    // Read, written, read again: the same widget.
    void decoding()
    {
        QFETCH(Components, components);
        QFETCH(QString, unit);
        QFETCH(QVariant, show24Time);
        QFETCH(bool, animateIcons);
        QFETCH(bool, hasLocation);
        QFETCH(bool, hasForecast);

        WeatherWidget widget(components);
        QCOMPARE(widget.temperatureTypeText(), unit);
        QCOMPARE(widget.show24Time(),
                 show24Time.isValid() ? show24Time.toBool() : Brannox::is24HourClock());
        QCOMPARE(widget.animateIcons(), animateIcons);
        QCOMPARE(bool(widget.location()), hasLocation);
        QCOMPARE(bool(widget.forecast()), hasForecast);

        // The written map must keep the decoded unit and switches, and must hold a forecast map
        // only when one was read.
        const Components written = widget.components();
        QCOMPARE(written.value(QStringLiteral("temperatureType")), QVariant(unit));
        QCOMPARE(written.value(QStringLiteral("animateIcons")), QVariant(animateIcons));
        QCOMPARE(written.contains(QStringLiteral("location")), hasLocation);
        QCOMPARE(written.value(QStringLiteral("forecast")).typeId() == QMetaType::QVariantMap,
                 hasForecast);
        // Reading the written map again must reproduce it exactly, so a second round trip neither
        // loses nor adds anything.
        WeatherWidget again(written);
        QCOMPARE(again.components(), written);
        QCOMPARE(again.forecast(), widget.forecast());
        QCOMPARE(again.location(), widget.location());
        // In the all-keys row both widgets list Roma; deleting them empties the register for
        // cleanup's check.
        widget.setDeleted(true);
        again.setDeleted(true);
    }

    void copyKeepsOnlyTheWindow()
    {
        WeatherWidget widget(Components{{"size", "small"},
                                        {"animateIcons", false},
                                        {"location", roma.components()},
                                        {"forecast", forecastNamed("Roma", "").components()}});
        // realCopy carries the window settings only: place and forecast are dropped, and
        // animateIcons returns to its default of true.
        const auto copy = widget.realCopy();
        auto* weather = qobject_cast<WeatherWidget*>(copy.get());
        QVERIFY(weather);
        QCOMPARE(weather->window().components(), widget.window().components());
        QVERIFY(!weather->location());
        QVERIFY(!weather->forecast());
        QVERIFY(weather->animateIcons());
        // The copy holds no place, so only the original is listed.
        QCOMPARE(WeatherWidgetPlaces::shared().count(), 1);
        widget.setDeleted(true);
    }

    // Two widgets' places in the register and the forecast lifetime that follows its count.
    // Three other places stand in it throughout, so that a fifth distinct place doubles it.
    void registerFollowsTwoWidgets()
    {
        // The extras keep the count at three or more, so the lifetime moves between 7,140 s and
        // 14,340 s, which are one minute short of 2 h and 4 h.
        const QList<Coordinates> others{{1, 1}, {2, 2}, {3, 3}};
        for (const Coordinates& other : others)
            WeatherWidgetPlaces::shared().add(other);
        PendingWeatherService service;
        // The lifetime is read from the service's manager, which follows the shared register's
        // count.
        const auto check = [&service](int count, qint64 lifetime) {
            QCOMPARE(WeatherWidgetPlaces::shared().count(), count);
            QCOMPARE(service.manager.cacheLifetime(), lifetime);
        };

        auto first = std::make_unique<WeatherWidget>(Components{{"location", roma.components()}});
        check(4, 7'140);
        // A widget made without a place adds nothing to the register.
        auto second = std::make_unique<WeatherWidget>(false);
        check(4, 7'140);
        second->setLocation(tokyo);
        check(5, 14'340);
        // Both at Roma: two listings, one place.
        second->setLocation(roma);
        check(4, 7'140);
        second->setLocation(oslo);
        check(5, 14'340);
        // Moving first from Roma to Oslo leaves Roma unlisted and Oslo listed twice, so four
        // distinct places remain.
        first->setLocationComponents(oslo.components());
        check(4, 7'140);
        // Deleting first removes its Oslo listing, but second still lists Oslo, so the count stays
        // at four.
        first->setDeleted(true);
        check(4, 7'140);
        first.reset();
        // Clearing second's place removes the last Oslo listing, leaving the three extras; at
        // three places the lifetime stays 7,140 s.
        second->setLocation(std::nullopt);
        check(3, 7'140);
        // Deleting a widget without a place changes nothing.
        second->setDeleted(true);
        check(3, 7'140);

        // Made from a stored place, then deleted: its listing goes.
        WeatherWidget stored(Components{{"location", tokyo.components()}});
        check(4, 7'140);
        stored.setDeleted(true);
        check(3, 7'140);
        // Removes the extras so cleanup finds an empty register.
        for (const Coordinates& other : others)
            WeatherWidgetPlaces::shared().remove(other);
    }

    // The hours and days chosen, and the hour labels, against python's zoneinfo: the choice on
    // the machine's wall clock, the labels on the place's.
    void choiceAsZoneinfoMakesIt_data()
    {
        QTest::addColumn<QString>("machineZone");
        QTest::addColumn<QDateTime>("now");

        const auto at = [](int y, int m, int d, int h, int min, int s) {
            return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::UTC);
        };
        // 14:59:59 and 15:00:01 in New York (EDT).
        QTest::newRow("a second before the hour")
            << QStringLiteral("America/New_York") << at(2026, 7, 1, 18, 59, 59);
        QTest::newRow("a second after the hour")
            << QStringLiteral("America/New_York") << at(2026, 7, 1, 19, 0, 1);
        // 09:10 UTC is 14:40 in Kolkata (UTC+5:30), a wall clock on the half hour.
        QTest::newRow("half-hour zone")
            << QStringLiteral("Asia/Kolkata") << at(2026, 7, 1, 9, 10, 0);
        // 14:59 UTC is 23:59 in Tokyo (UTC+9), and 15:00:30 UTC is 00:00:30 on the next local day.
        QTest::newRow("just before midnight")
            << QStringLiteral("Asia/Tokyo") << at(2026, 7, 1, 14, 59, 0);
        QTest::newRow("just after midnight")
            << QStringLiteral("Asia/Tokyo") << at(2026, 7, 1, 15, 0, 30);
        // 03:10 EDT, ten minutes after the clocks went forward.
        QTest::newRow("spring forward")
            << QStringLiteral("America/New_York") << at(2026, 3, 8, 7, 10, 0);
        // 01:30 EST, the second pass of 1 o'clock: the hour begins at its first pass.
        QTest::newRow("fall back, second pass")
            << QStringLiteral("America/New_York") << at(2026, 11, 1, 6, 30, 0);
        // 05:30 UTC is the first 01:30, still EDT (UTC-4); the second pass at 06:30 UTC is EST
        // (UTC-5).
        QTest::newRow("fall back, first pass")
            << QStringLiteral("America/New_York") << at(2026, 11, 1, 5, 30, 0);
        // Chile skips midnight: the day begins at 01:00.
        QTest::newRow("day without midnight")
            << QStringLiteral("America/Santiago") << at(2026, 9, 6, 13, 0, 0);
        // The last second of the year in UTC, so the day and the year both turn within the
        // entries' span.
        QTest::newRow("UTC") << QStringLiteral("UTC") << at(2026, 12, 31, 23, 59, 59);
    }

    void choiceAsZoneinfoMakesIt()
    {
        QFETCH(QString, machineZone);
        QFETCH(QDateTime, now);

        // Entries every 30 min around now, days every 6 hours: both sides of every boundary.
        QList<HourForecast> hours;
        // From four hours before now to six after, every 30 min: 21 entries, half of them off the
        // hour.
        for (const QDateTime& date : every(now.addSecs(-4 * 3600), now.addSecs(6 * 3600), 1800s))
            hours.append({date, 1, std::nullopt});
        QList<DayForecast> days;
        // From two days before to three after, every 6 h: 21 entries, several to each local day.
        for (const QDateTime& date : every(now.addDays(-2), now.addDays(3), 6h))
            days.append({date, QString(), 1, 1, std::nullopt});

        // Machine and place zone are the same here; only the chosen instants are compared, not
        // labels.
        const QTimeZone zone(machineZone.toUtf8());
        const QJsonObject expected = oracle({{"machineZone", machineZone},
                                             {"placeZone", machineZone},
                                             {"now", now.toSecsSinceEpoch()},
                                             {"hours", secondsOf(hours)},
                                             {"days", secondsOf(days)},
                                             {"show24", true}});
        QVERIFY(!expected.isEmpty());
        // hourlyForecasts and dailyForecasts are static and take now and the zone directly, so
        // neither a widget nor the clock is involved.
        QCOMPARE(secondsOf(WeatherWidget::hourlyForecasts(hours, now, zone)),
                 expected.value("hours").toArray());
        QCOMPARE(secondsOf(WeatherWidget::dailyForecasts(days, now, zone)),
                 expected.value("days").toArray());
    }

    // Labels on the place's wall clock (the machine's, UTC here, for an unknown zone).
    void labelsAsZoneinfoWritesThem_data()
    {
        QTest::addColumn<QString>("placeZone");
        QTest::addColumn<QString>("oracleZone");
        QTest::addColumn<bool>("show24Time");
        QTest::addColumn<QDateTime>("now");

        // 03:20 UTC is 23:20 EDT the evening before; the hours built from it span the fall-back at
        // 06:00 UTC.
        const QDateTime autumn(QDate(2026, 11, 1), QTime(3, 20), Qt::UTC);
        // 00:20 UTC; the hours built from it span 01:00 UTC, when Rome moves from UTC+1 to UTC+2.
        const QDateTime spring(QDate(2026, 3, 29), QTime(0, 20), Qt::UTC);
        QTest::newRow("New York across fall back, 24-hour")
            << QStringLiteral("America/New_York") << QStringLiteral("America/New_York") << true
            << autumn;
        QTest::newRow("New York across fall back, 12-hour")
            << QStringLiteral("America/New_York") << QStringLiteral("America/New_York") << false
            << autumn;
        QTest::newRow("Rome across spring forward")
            << QStringLiteral("Europe/Rome") << QStringLiteral("Europe/Rome") << true << spring;
        QTest::newRow("half-hour zone, 12-hour")
            << QStringLiteral("Asia/Kolkata") << QStringLiteral("Asia/Kolkata") << false << autumn;
        // For these two rows the oracle is asked for labels in UTC.
        QTest::newRow("unknown zone")
            << QStringLiteral("Mars/Olympus") << QStringLiteral("UTC") << true << autumn;
        QTest::newRow("empty zone")
            << QStringLiteral("") << QStringLiteral("UTC") << false << spring;
    }

    void labelsAsZoneinfoWritesThem()
    {
        QFETCH(QString, placeZone);
        QFETCH(QString, oracleZone);
        QFETCH(bool, show24Time);
        QFETCH(QDateTime, now);

        // Set before the widget exists, so its entries are chosen against this moment.
        m_clock->setNow(now);
        Forecast forecast = forecastNamed(QStringLiteral("Here"), QStringLiteral("cloud.fill"));
        forecast.hours.clear();
        forecast.days.clear();
        // Truncates now to the whole UTC hour: 03:20 gives 03:00, so hours run hourly from 01:00
        // to 11:00 UTC.
        const QDateTime hourStart(now.date(), QTime(now.time().hour(), 0), Qt::UTC);
        for (const QDateTime& date :
             every(hourStart.addSecs(-7200), hourStart.addSecs(8 * 3600), 1h))
            forecast.hours.append({date, 1, QStringLiteral("cloud.fill")});
        // Days at noon UTC, from the day before to five days after: seven in all.
        for (const QDateTime& date :
             every(QDateTime(now.date().addDays(-1), QTime(12, 0), Qt::UTC),
                   QDateTime(now.date().addDays(5), QTime(12, 0), Qt::UTC), 24h))
            forecast.days.append({date, QString(), 1, 1, QStringLiteral("cloud.fill")});

        Location here = place(QStringLiteral("Here"), {10, 10}, placeZone);
        WeatherWidget widget(Components{{"show24Time", show24Time},
                                        {"location", here.components()},
                                        {"forecast", forecast.components()}});
        const QJsonObject expected = oracle({{"machineZone", "UTC"},
                                             {"placeZone", oracleZone},
                                             {"now", now.toSecsSinceEpoch()},
                                             {"hours", secondsOf(forecast.hours)},
                                             {"days", secondsOf(forecast.days)},
                                             {"show24", show24Time}});
        QVERIFY(!expected.isEmpty());
        // Hour labels and weekdays must equal, string for string, what Python writes for the place
        // zone and time format.
        QCOMPARE(texts(widget.hourEntries(), QStringLiteral("label")),
                 strings(expected.value("hourLabels")));
        QCOMPARE(texts(widget.dayEntries(), QStringLiteral("weekday")),
                 strings(expected.value("weekdays")));
        widget.setDeleted(true);
    }

    // Shown, the hours roll over within 2 s after the hour, and the texts turn at no other check.
    void hoursRollWithTheMinute()
    {
        // Fifty-nine seconds before 15:00 UTC; the place zone is UTC, so labels are UTC hours.
        m_clock->setNow(QDateTime(QDate(2026, 7, 1), QTime(14, 59, 1), Qt::UTC));
        Forecast forecast = forecastNamed(QStringLiteral("Roma"), QStringLiteral("sun.max.fill"));
        forecast.hours.clear();
        for (const QDateTime& date : every(QDateTime(QDate(2026, 7, 1), QTime(12, 0), Qt::UTC),
                                           QDateTime(QDate(2026, 7, 1), QTime(23, 0), Qt::UTC), 1h))
            forecast.hours.append({date, 1, std::nullopt});
        Location utc = place(QStringLiteral("Roma"), roma.coordinates, QStringLiteral("UTC"));
        PendingWeatherService service;
        WeatherWidget widget(Components{{"show24Time", true},
                                        {"location", utc.components()},
                                        {"forecast", forecast.components()}});
        widget.setServices(&service.manager, nullptr);
        widget.viewShown();
        QSignalSpy hourChanges(&widget, &WeatherWidget::hourEntriesChanged);
        // The hour begun at 14:00 is still listed first, and six hours show.
        QCOMPARE(texts(widget.hourEntries(), "label"),
                 (QStringList{"14", "15", "16", "17", "18", "19"}));

        // At 14:59:59 nothing has changed yet.
        m_clock->advance(58s);
        QCOMPARE(hourChanges.size(), 0);
        // At 15:00:01 the hour has rolled with a single signal, and shownTime is within two
        // seconds past the hour.
        m_clock->advance(2s);
        QCOMPARE(hourChanges.size(), 1);
        QCOMPARE(texts(widget.hourEntries(), "label").first(), QStringLiteral("15"));
        QVERIFY(widget.shownTime().time().second() < 2);
        // Sixty minutes later there is only one more change: the checks in between emit nothing.
        m_clock->advance(60min);
        QCOMPARE(hourChanges.size(), 2);
        QCOMPARE(texts(widget.hourEntries(), "label").first(), QStringLiteral("16"));

        // While hidden, no checks emit for two hours; shown again at 18:00:01, the widget lists 18
        // at once.
        widget.viewHidden();
        m_clock->advance(2h);
        QCOMPARE(hourChanges.size(), 2);
        widget.viewShown();
        QCOMPARE(texts(widget.hourEntries(), "label").first(), QStringLiteral("18"));
        widget.viewHidden();
        widget.setDeleted(true);
    }

    // "-0º" never shows: temperatures that round to zero from below read "0º" everywhere.
    void noNegativeZero()
    {
        Forecast forecast = forecastNamed(QStringLiteral("Oslo"), QStringLiteral("snowflake"));
        forecast.temperature = -0.4;
        forecast.temperatureMax = -0.2;
        forecast.temperatureMin = -0.49;
        for (HourForecast& hour : forecast.hours)
            hour.temperature = -0.3;
        for (DayForecast& day : forecast.days) {
            day.temperatureMax = -0.1;
            day.temperatureMin = -0.45;
        }
        // Stored temperatures are Celsius, and -0.4 would read 31º in Fahrenheit, so the unit is
        // set to Celsius to show the rounding.
        WeatherWidget widget(Components{{"temperatureType", QStringLiteral("\u00BAC")},
                                        {"forecast", forecast.components()}});
        QCOMPARE(widget.temperatureText(), QStringLiteral("0\u00BA"));
        QCOMPARE(widget.highLowText(), QStringLiteral("H:0\u00BA  L:0\u00BA"));
        // All six hour entries and four day entries must read 0º.
        QCOMPARE(texts(widget.hourEntries(), "temperature"),
                 QStringList(6, QStringLiteral("0\u00BA")));
        QCOMPARE(texts(widget.dayEntries(), "high"), QStringList(4, QStringLiteral("0\u00BA")));
        QCOMPARE(texts(widget.dayEntries(), "low"), QStringList(4, QStringLiteral("0\u00BA")));
        // A stored 0.0 reads 32º in Fahrenheit.
        forecast.temperature = 0;
        widget.setForecast(forecast);
        widget.setTemperatureTypeText(QStringLiteral("\u00BAF"));
        QCOMPARE(widget.temperatureText(), QStringLiteral("32\u00BA"));
        // The degree sign is no unit.
        widget.setTemperatureTypeText(QStringLiteral("\u00B0C"));
        // The invalid text is ignored, so the unit stays the Fahrenheit set just above.
        QCOMPARE(widget.temperatureType(), TemperatureType::fahrenheit);
    }

    void refreshes()
    {
        PendingWeatherService service;
        auto& forecasts = service.forecasts;
        WeatherWidget widget(Components{{"location", roma.components()}});
        // Services are set before the view shows, so the first show sends the request.
        widget.setServices(&service.manager, nullptr);
        QSignalSpy changes(&widget, &WeatherWidget::changed);

        // On the first view; a second view asks nothing.
        widget.viewShown();
        widget.viewShown();
        QCOMPARE(forecasts.asked.size(), 1);
        QCOMPARE(forecasts.asked.first().coordinates, roma.coordinates);
        forecasts.answer(0,
                         forecastNamed(QStringLiteral("Roma"), QStringLiteral("cloud.rain.fill")));
        // The answer arrives through the event loop, hence the QTRY wait.
        QTRY_COMPARE(widget.conditionIcon(), QStringLiteral("cloud.rain.fill"));
        // One changed signal for the new forecast, which is then written into components.
        QCOMPARE(changes.size(), 1);
        QCOMPARE(widget.components().value("forecast").toMap().value("icon"),
                 QVariant(QStringLiteral("cloud.rain.fill")));

        // Every 900 s (the shared cache answers a place within its lifetime itself).
        m_clock->advance(WeatherWidget::forecastRefreshPeriod + 2h);
        // The extra 2 h takes the clock past the cache lifetime, so the request reaches the
        // service; this jump of more than one period still sends a single request.
        QCOMPARE(forecasts.asked.size(), 2);
        // A failure keeps what is shown.
        forecasts.answer(1, std::unexpected(Brannox::Error{QStringLiteral("offline")}));
        // No visible change is expected, so a short wait lets the failed answer be handled before
        // checking.
        QTest::qWait(20);
        QCOMPARE(widget.conditionIcon(), QStringLiteral("cloud.rain.fill"));

        // A place change asks for the new place; the old forecast stays until the answer.
        widget.setLocation(tokyo);
        QTRY_COMPARE(forecasts.asked.size(), 3);
        QCOMPARE(forecasts.asked.last().coordinates, tokyo.coordinates);
        // placeText still reads the old forecast's name until Tokyo's answer comes.
        QCOMPARE(widget.placeText(), QStringLiteral("Roma"));

        // Hiding twice acts as hiding once, and while hidden the widget lets two refresh periods
        // pass without a request.
        widget.viewHidden();
        widget.viewHidden();
        m_clock->advance(WeatherWidget::forecastRefreshPeriod * 2);
        QCOMPARE(forecasts.asked.size(), 3);
        widget.setDeleted(true);
    }

    // The answer for the place before a change comes after it: it must not appear under the
    // new place.
    void lateAnswerForTheOldPlaceIsDropped()
    {
        PendingWeatherService service;
        auto& forecasts = service.forecasts;
        WeatherWidget widget(Components{{"location", roma.components()}});
        widget.setServices(&service.manager, nullptr);
        widget.viewShown();
        // The place change sends a second request while Roma's is still unanswered.
        widget.setLocation(tokyo);
        QTRY_COMPARE(forecasts.asked.size(), 2);

        // Roma's answer arriving after the change leaves no forecast, so placeText shows the
        // widget's own place instead.
        forecasts.answer(0,
                         forecastNamed(QStringLiteral("Roma"), QStringLiteral("cloud.rain.fill")));
        QTest::qWait(20);
        QVERIFY(!widget.forecast());
        QCOMPARE(widget.placeText(), QStringLiteral("Tokyo"));

        forecasts.answer(1,
                         forecastNamed(QStringLiteral("Tokyo"), QStringLiteral("moon.stars.fill")));
        QTRY_COMPARE(widget.conditionIcon(), QStringLiteral("moon.stars.fill"));
        widget.viewHidden();
        widget.setDeleted(true);
    }

    // Without a place: the sample for Las Vegas until the lookup answers, then the place found
    // and its forecast.
    void lookupSetsThePlace()
    {
        Brannox::UserDefaults settings;
        // Plain HTTP is never sent, so the lookup fails at once and answers the stored place.
        settings.setObject(QString(LocationManager::kAddressServiceKey),
                           QStringLiteral("http://127.0.0.1:9/"));
        Brannox::CodableUserDefault<std::optional<Location>>(
            QString(LocationManager::kStoredLocationKey), std::nullopt, settings)
            .setValue(tokyo);
        // LocationManager reads both keys from this store, not from the standard one.
        LocationManager locations(settings);
        PendingWeatherService service;

        WeatherWidget widget(false);
        widget.setServices(&service.manager, &locations);
        // Before the view shows, no lookup has run, so the Las Vegas sample shows.
        QCOMPARE(widget.placeText(), QStringLiteral("Las Vegas"));
        widget.viewShown();
        // Showing the view starts the lookup; the place it returns is listed in the register, and
        // a forecast is requested for it.
        QTRY_VERIFY(widget.location());
        QCOMPARE(widget.placeText(), QStringLiteral("Tokyo"));
        QCOMPARE(WeatherWidgetPlaces::shared().count(), 1);
        QTRY_COMPARE(service.forecasts.asked.size(), 1);
        QCOMPARE(service.forecasts.asked.last().shortName, QStringLiteral("Tokyo"));
        widget.viewHidden();
        widget.setDeleted(true);
    }

    // Without a place or a stored one and with a failing lookup, the sample stays.
    void failedLookupKeepsTheSample()
    {
        Brannox::UserDefaults settings;
        settings.setObject(QString(LocationManager::kAddressServiceKey),
                           QStringLiteral("http://127.0.0.1:9/"));
        LocationManager locations(settings);
        PendingWeatherService service;
        WeatherWidget widget(false);
        widget.setServices(&service.manager, &locations);
        widget.viewShown();
        // There is nothing to wait on, so a fixed 50 ms lets the failed lookup finish.
        QTest::qWait(50);
        QVERIFY(!widget.location());
        QCOMPARE(widget.placeText(), QStringLiteral("Las Vegas"));
        // With no place, no forecast is requested, and with nothing listed in the register there
        // is nothing for setDeleted to remove.
        QCOMPARE(service.forecasts.asked.size(), 0);
        widget.viewHidden();
    }

    // With no weather service set, the sample's invented figures say they are a sample; with
    // one set, the sample stands in unmarked for the forecast on its way, and a real forecast
    // is never marked.
    void theSampleSaysSoWithoutAService()
    {
        Brannox::UserDefaults settings;
        // Swaps in an empty standard store, so no account settings exist; the scope guard puts the
        // previous store back even when a check returns early.
        auto* previous = Brannox::UserDefaults::setStandard(&settings);
        const auto restore = qScopeGuard([&] { Brannox::UserDefaults::setStandard(previous); });

        WeatherWidget unserved(Components{{"location", tokyo.components()}});
        // Without an account, the sample marks its condition "Sample" but still shows the widget's
        // place and the sample icon.
        QCOMPARE(unserved.conditionText(), QStringLiteral("Sample"));
        QCOMPARE(unserved.placeText(), QStringLiteral("Tokyo"));
        QCOMPARE(unserved.conditionIcon(), QStringLiteral("sun.max.fill"));
        // A real forecast replaces the marker with its own condition.
        unserved.setForecast(forecastNamed(QStringLiteral("Tokyo"), QStringLiteral("moon.fill")));
        QCOMPARE(unserved.conditionText(),
                 forecastNamed(QStringLiteral("Tokyo"), QStringLiteral("moon.fill")).condition);
        unserved.setDeleted(true);

        using Brannox::WeatherServiceAccount;
        // With all five account keys set, even to a key file that does not exist, a new widget
        // shows the preview condition for its place, unmarked.
        settings.setObject(QString(WeatherServiceAccount::kHostKey),
                           QStringLiteral("weather.example"));
        settings.setObject(QString(WeatherServiceAccount::kTeamIdKey),
                           QStringLiteral("TEAM012345"));
        settings.setObject(QString(WeatherServiceAccount::kKeyIdKey), QStringLiteral("KEY0123456"));
        settings.setObject(QString(WeatherServiceAccount::kServiceIdKey),
                           QStringLiteral("org.tirvelle.weather"));
        settings.setObject(QString(WeatherServiceAccount::kKeyFileKey),
                           QStringLiteral("/nonexistent/weather.p8"));
        WeatherWidget served(Components{{"location", tokyo.components()}});
        QCOMPARE(served.conditionText(), Forecast::preview(tokyo).condition);
        served.setDeleted(true);
    }

    void galleryKind()
    {
        // The registry entry for the weather type: no first-run widgets, one gallery entry at
        // place 13, and the default sizes.
        const auto kind = Brannox::WidgetRegistry::kind(QString(WeatherWidget::type));
        QVERIFY(kind);
        QVERIFY(kind->firstRun.isEmpty());
        QCOMPARE(kind->gallery.size(), 1);
        QCOMPARE(kind->gallery.first().place, 13);
        QCOMPARE(kind->sizes, Brannox::BaseWidget::defaultSizeTypes());
        // make builds a WeatherWidget from components; it holds Roma, so it is deleted for the
        // register check.
        auto widget = kind->make(Components{{"location", roma.components()}});
        QVERIFY(qobject_cast<WeatherWidget*>(widget.get()));
        widget->setDeleted(true);
    }

    // Every 30 s, and when it starts, every slot turns still and slot i plays from i x 0.5 s.
    void replayTiming()
    {
        WeatherIconReplay replay;
        QList<bool> allStill(WeatherIconReplay::slotCount, false);
        // Counts the slots currently playing.
        const auto playing = [&replay] {
            const QList<bool> flags = replay.playAnimations();
            return int(std::count(flags.begin(), flags.end(), true));
        };
        // The steps are scheduled after the current turn; the first is due at once.
        const auto nextTurn = [this] {
            // Lets the queued start step run, then fires timers already due without moving time.
            QCoreApplication::processEvents();
            m_clock->advance(0ms);
        };
        replay.setRunning(true);
        // Until the first turn, every slot is still.
        QCOMPARE(replay.playAnimations(), allStill);
        nextTurn();
        QCOMPARE(playing(), 1);
        QVERIFY(replay.playAnimations().first());
        // Slot i starts i × 500 ms after slot 0: 499 ms later it is not yet playing, and 1 ms
        // later it is.
        for (int slot = 1; slot < WeatherIconReplay::slotCount; ++slot) {
            m_clock->advance(499ms);
            QCOMPARE(playing(), slot);
            m_clock->advance(1ms);
            QCOMPARE(playing(), slot + 1);
            QVERIFY(replay.playAnimations().at(slot));
        }
        // At 30 s all turn still at once and start again.
        m_clock->advance(30s - 9500ms - 1ms);
        QCOMPARE(playing(), WeatherIconReplay::slotCount);
        m_clock->advance(1ms);
        QCOMPARE(replay.playAnimations(), allStill);
        nextTurn();
        QCOMPARE(playing(), 1);

        // Switched off: replays stop, every slot keeps its state.
        m_clock->advance(2s);
        QCOMPARE(playing(), 5);
        // After animation goes off, the remaining slots still start, and no 30-s tick turns them
        // still again.
        replay.setProperty("animateIcons", false);
        m_clock->advance(60s);
        nextTurn();
        QCOMPARE(playing(), WeatherIconReplay::slotCount);
        // On again: at the next 30-s tick.
        replay.setProperty("animateIcons", true);
        m_clock->advance(30s);
        QCOMPARE(replay.playAnimations(), allStill);
        replay.setRunning(false);
    }

    // A small view shows one icon: no timer runs for the other slots. Stopped (its window
    // hidden) halfway through a replay, no further slot plays.
    void replayTimesOnlyWhatIsThere()
    {
        WeatherIconReplay replay;
        // With one slot in use, only one timer is pending.
        replay.setProperty("slotsInUse", 1);
        replay.setRunning(true);
        QCoreApplication::processEvents();
        m_clock->advance(0ms);
        QCOMPARE(int(replay.playAnimations().count(true)), 1);
        QCOMPARE(m_clock->pendingTimers(), std::size_t(1));
        m_clock->advance(10s);
        QCOMPARE(int(replay.playAnimations().count(true)), 1);

        // The new slot count takes effect at the next 30-s tick, 20 s on.
        replay.setProperty("slotsInUse", 11);
        m_clock->advance(20s);
        QCoreApplication::processEvents();
        // 1,200 ms after the restart, the slots starting at 0, 500 and 1,000 ms are playing:
        // three.
        m_clock->advance(1200ms);
        QCOMPARE(int(replay.playAnimations().count(true)), 3);
        // Stopping clears every pending timer, and the three playing slots stay as they are.
        replay.setRunning(false);
        QCOMPARE(m_clock->pendingTimers(), std::size_t(0));
        m_clock->advance(60s);
        QCOMPARE(int(replay.playAnimations().count(true)), 3);
    }

    // Views started apart replay on one rhythm: after its own first replay, the later view
    // replays with the first, at the first's 30-s ticks, on one timer.
    void replaysShareOneRhythm()
    {
        WeatherIconReplay first;
        WeatherIconReplay second;
        first.setProperty("slotsInUse", 1);
        second.setProperty("slotsInUse", 1);
        const auto playing = [](const WeatherIconReplay& replay) {
            return replay.playAnimations().first();
        };
        first.setRunning(true);
        QCoreApplication::processEvents();
        m_clock->advance(0ms);
        // The second view starts 12 s into the first's cycle and plays its first replay at once.
        m_clock->advance(12s);
        second.setRunning(true);
        QCoreApplication::processEvents();
        m_clock->advance(0ms);
        QVERIFY(playing(first) && playing(second));
        // Both views run on a single ticker timer.
        QCOMPARE(m_clock->ticker().timerCount(), std::size_t(1));
        // 18 s more reaches the first view's 30-s tick: both turn still together, then play again
        // at the next turn.
        m_clock->advance(18s - 1ms);
        QVERIFY(playing(first) && playing(second));
        m_clock->advance(1ms);
        QVERIFY(!playing(first) && !playing(second));
        QCoreApplication::processEvents();
        m_clock->advance(0ms);
        QVERIFY(playing(first) && playing(second));
        first.setRunning(false);
        second.setRunning(false);
        // With both stopped, the ticker keeps no timer.
        QCOMPARE(m_clock->ticker().timerCount(), std::size_t(0));
    }

    // Made with animation off, a replay never starts: the icons stay still.
    void stillFromTheStart()
    {
        WeatherIconReplay replay;
        replay.setProperty("animateIcons", false);
        // Animation is off before running starts, so no replay is ever begun.
        replay.setRunning(true);
        QCoreApplication::processEvents();
        // Five minutes covers ten 30-s ticks.
        m_clock->advance(5min);
        QCOMPARE(replay.playAnimations(), QList<bool>(WeatherIconReplay::slotCount, false));
    }

private:
    // Re-created in init for each test, so time and timers never carry over between tests.
    std::optional<ManualClock> m_clock;
    // The clock that setShared replaced, put back in cleanup.
    Brannox::Clock* m_previousClock = nullptr;
};

TIRVELLE_TEST_MAIN(TestWeatherWidget)
#include "tst_WeatherWidget.moc"
