/*
 * Tests the clock widget: its defaults, how it decodes and writes its component dictionary, its
 * entries in the shared weather-places register, its time and date texts in several zones, its
 * once-a-minute updates, and its weather and place lookups. init installs a manual clock at 1 July
 * 2026 03:05:30 UTC as the shared clock. cleanup restores the previous clock and requires the
 * register to be empty, so tests that register a clock mark it deleted before they end. Reference
 * texts come from the system date command, and forecast requests go to promises that stay open
 * until a test answers them.
 */
#include "Brannox/Foundation/CodableUserDefault.h"
#include "Brannox/Foundation/UserDefaults.h"
#include "Brannox/Foundation/WidgetRegistry.h"
#include "Brannox/Time/ClockWidget.h"
#include "Brannox/Weather/HourCycle.h"
#include "Brannox/Weather/LocationManager.h"
#include "Brannox/Weather/WeatherManager.h"
#include "Brannox/Weather/WeatherWidgetPlaces.h"
#include "tests/Support/ManualClock.h"
#include "tests/Support/TestMain.h"

#include <QFile>
#include <QProcess>
#include <QPromise>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>

using Brannox::ClockWidget;
using Brannox::Components;
using Brannox::Coordinates;
using Brannox::Forecast;
using Brannox::Location;
using Brannox::LocationManager;
using Brannox::Weather;
using Brannox::WeatherManager;
using Brannox::WeatherWidgetPlaces;
using Tirvelle::Test::ManualClock;
using namespace std::chrono_literals;

namespace {

// Builds a location whose name fills both name fields. The country code is the same for every
// place, and the coordinates and zone come from the caller.
Location place(const QString& name, Coordinates coordinates, const QString& zone)
{
    return {name, name, QStringLiteral("IT"), coordinates, zone};
}

const Location roma = place(QStringLiteral("Roma"), {41.9, 12.5}, QStringLiteral("Europe/Rome"));
const Location tokyo = place(QStringLiteral("Tokyo"), {35.7, 139.7}, QStringLiteral("Asia/Tokyo"));

// GNU date's text for the moment in the zone.
QString gnuDate(const QDateTime& at, const QString& zone, const QString& format)
{
    QProcess date;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TZ"), zone);
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    date.setProcessEnvironment(environment);
    date.start(QStringLiteral("date"),
               {QStringLiteral("-d"), QStringLiteral("@%1").arg(at.toSecsSinceEpoch()),
                QStringLiteral("+") + format});
    date.waitForFinished();
    // trimmed drops the newline that date prints after its output.
    return QString::fromUtf8(date.readAllStandardOutput()).trimmed();
}

// Weather requests that answer when the test says so.
struct PendingForecasts
{
    QList<Location> asked;
    // Shared pointers keep each promise alive after the provider returns its future, until answer
    // or the service's destructor finishes it.
    QList<std::shared_ptr<QPromise<WeatherManager::ForecastResult>>> pending;

    WeatherManager::Provider provider()
    {
        // The lambda captures this, so the struct must outlive every request the manager makes;
        // WeatherService ensures this by declaring it before the manager.
        return [this](const Location& location) {
            asked.append(location);
            auto promise = std::make_shared<QPromise<WeatherManager::ForecastResult>>();
            // Started so that the returned future is running and unfinished until the test answers
            // it.
            promise->start();
            pending.append(promise);
            return promise->future();
        };
    }

    void answer(int index, WeatherManager::ForecastResult result)
    {
        // at() asserts that the index names a request that was actually asked; the result is added
        // before finish() so the future completes with a value.
        pending.at(index)->addResult(std::move(result));
        pending.at(index)->finish();
    }
};

// A weather manager over requests the test answers. Requests still open at the end fail while
// the manager is there to hear it.
struct WeatherService
{
    PendingForecasts forecasts;
    // Declared after forecasts, so it is built after the provider's owner and destroyed before it.
    WeatherManager manager{forecasts.provider()};

    // The destructor body runs while the manager still exists, so it can still hear the failures
    // sent here.
    ~WeatherService()
    {
        for (qsizetype index = 0; index < forecasts.pending.size(); ++index) {
            if (!forecasts.pending.at(index)->future().isFinished())
                forecasts.answer(int(index), std::unexpected(Brannox::Error{"ended"}));
        }
        // Delivers the queued continuations of the failed futures before the manager is destroyed.
        QCoreApplication::processEvents();
    }
};

Forecast forecastWithIcon(const QString& icon)
{
    // Starts from the preview forecast for Milano. The tests compare only the condition and icon,
    // which are what the clock writes back into its components.
    Forecast forecast = Forecast::preview(Location::milano());
    forecast.condition = QStringLiteral("Clear");
    forecast.icon = icon;
    return forecast;
}

} // namespace

class TestClockWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_clock.emplace(QDateTime(QDate(2026, 7, 1), QTime(3, 5, 30), Qt::UTC));
        // setShared returns the clock it replaces, kept so cleanup can put it back.
        m_previousClock = Brannox::Clock::setShared(&*m_clock);
    }

    void cleanup()
    {
        Brannox::Clock::setShared(m_previousClock);
        // Every test must leave the register empty, or later tests' counts would be off.
        QCOMPARE(WeatherWidgetPlaces::shared().count(), 0);
    }

    void freshClock()
    {
        // A preview clock and a plain one must come up with the same defaults.
        for (const bool forPreview : {true, false}) {
            ClockWidget widget(forPreview);
            QVERIFY(!widget.location());
            QVERIFY(!widget.weather());
            QCOMPARE(widget.showDate(), true);
            QCOMPARE(widget.showLocation(), true);
            QCOMPARE(widget.showWeather(), false);
            QCOMPARE(widget.show24Time(), Brannox::is24HourClock());
            QCOMPARE(widget.title(), QStringLiteral("Clock"));
            QCOMPARE(widget.subtitle(), QStringLiteral("See your local time or the times of "
                                                       "family, friends, and mortal enemies."));
            QCOMPARE(widget.shortSubtitle(), widget.subtitle());
            QVERIFY(widget.hasSonomaSupport());
            QCOMPARE(widget.supportedSizeTypes(),
                     (QList{Brannox::WidgetSizeType::small, Brannox::WidgetSizeType::medium}));
            // Without a place of its own the clock displays the fallback place's name, while
            // locationName stays empty.
            QCOMPARE(widget.displayedLocationName(), QStringLiteral("Las Vegas"));
            QCOMPARE(widget.locationName(), QString());

            // Neither location nor weather is written while unset, but the switches and the size
            // (medium by default) are always written.
            const Components components = widget.components();
            QVERIFY(!components.contains(QStringLiteral("location")));
            QVERIFY(!components.contains(QStringLiteral("weather")));
            QCOMPARE(components.value(QStringLiteral("showDate")), QVariant(true));
            QCOMPARE(components.value(QStringLiteral("showWeather")), QVariant(false));
            QCOMPARE(components.value(QStringLiteral("size")), QVariant(QStringLiteral("medium")));
        }
    }

    void decoding_data()
    {
        QTest::addColumn<Components>("components");
        QTest::addColumn<bool>("showDate");
        QTest::addColumn<bool>("showWeather");
        QTest::addColumn<QVariant>("show24Time");
        QTest::addColumn<QVariant>("weatherWritten");
        QTest::addColumn<QVariant>("locationWritten");

        // An invalid variant stands for no stored choice, where the expected value is the locale's
        // 24-hour setting.
        const QVariant fromLocale;
        QTest::newRow("empty") << Components{} << true << false << fromLocale << QVariant()
                               << QVariant();
        QTest::newRow("24-hour stored wins") << Components{{"show24Time", true}} << true << false
                                             << QVariant(true) << QVariant() << QVariant();
        QTest::newRow("12-hour stored wins") << Components{{"show24Time", false}} << true << false
                                             << QVariant(false) << QVariant() << QVariant();
        // Values of the wrong type are ignored and the defaults apply, even a string that reads
        // like a boolean.
        QTest::newRow("mistyped switches")
            << Components{{"showDate", QStringLiteral("no")}, {"showWeather", QStringLiteral("1")}}
            << true << false << fromLocale << QVariant() << QVariant();
        // An empty weather dictionary is still decoded, and it is written back with an empty
        // condition.
        QTest::newRow("empty weather")
            << Components{{"weather", QVariantMap{}}} << true << false << fromLocale
            << QVariant(QVariantMap{{"condition", QString()}}) << QVariant();
        QTest::newRow("weather with icon")
            << Components{{"weather",
                           QVariantMap{{"condition", "Clear"}, {"icon", "sun.max.fill"}}}}
            << true << false << fromLocale
            << QVariant(QVariantMap{{"condition", "Clear"}, {"icon", "sun.max.fill"}})
            << QVariant();
        // A weather value that is not a dictionary is dropped and not written back.
        QTest::newRow("weather not a dictionary")
            << Components{{"weather", QStringLiteral("Clear")}} << true << false << fromLocale
            << QVariant() << QVariant();
        // An empty location dictionary yields a location, written back as the components of a
        // location decoded from nothing.
        QTest::newRow("empty location")
            << Components{{"location", QVariantMap{}}} << true << false << fromLocale << QVariant()
            << QVariant(Location::fromComponents({}).components());
        QTest::newRow("all keys") << Components{{"showDate", false},
                                                {"showWeather", true},
                                                {"show24Time", true},
                                                {"location", Location::milano().components()}}
                                  << false << true << QVariant(true) << QVariant()
                                  << QVariant(Location::milano().components());
    }

    void decoding()
    {
        QFETCH(Components, components);
        QFETCH(bool, showDate);
        QFETCH(bool, showWeather);
        QFETCH(QVariant, show24Time);
        QFETCH(QVariant, weatherWritten);
        QFETCH(QVariant, locationWritten);

        ClockWidget widget(components);
        QCOMPARE(widget.showDate(), showDate);
        QCOMPARE(widget.showLocation(), true);
        QCOMPARE(widget.showWeather(), showWeather);
        // When no stored value applies, the expected value is the system's 24-hour preference at
        // run time.
        QCOMPARE(widget.show24Time(),
                 show24Time.isValid() ? show24Time.toBool() : Brannox::is24HourClock());
        const Components written = widget.components();
        QCOMPARE(written.value(QStringLiteral("weather")), weatherWritten);
        QCOMPARE(written.value(QStringLiteral("location")), locationWritten);
        QCOMPARE(written.value(QStringLiteral("showDate")), QVariant(showDate));
        // Decoding what was written must write the same dictionary again, so the round trip is
        // stable.
        ClockWidget again(written);
        QCOMPARE(again.components(), written);
        // Both clocks are marked deleted so that any place they registered is withdrawn before
        // cleanup checks the register.
        widget.setDeleted(true);
        again.setDeleted(true);
    }

    void emptyLocationDictionary()
    {
        ClockWidget widget(Components{{"location", QVariantMap{}}});
        // An empty dictionary still makes a location, with empty names and zone at coordinates 0,
        // 0.
        QVERIFY(widget.location());
        QCOMPARE(widget.location()->shortName, QString());
        QCOMPARE(widget.location()->timezone, QString());
        QCOMPARE(widget.location()->coordinates, (Coordinates{0, 0}));
    }

    // The register of weather places follows the clocks that show weather for a place.
    void weatherRegister_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QList<int>>("counts");

        // c: made with weather and Roma; p: made without weather or place; w/W: weather on/off;
        // r/t/n: place Roma, Tokyo, none; d: deleted. A count after each step.
        QTest::newRow("made with weather and a place, then deleted")
            << QStringLiteral("cd") << QList{1, 0};
        // Example "cWtwd": made with weather for Roma gives 1, weather off 0, Tokyo with weather
        // off 0, weather on 1, deleted 0.
        QTest::newRow("place changes while showing weather")
            << QStringLiteral("ctrd") << QList{1, 1, 1, 0};
        QTest::newRow("place cleared and set again") << QStringLiteral("cnrd") << QList{1, 0, 1, 0};
        QTest::newRow("weather off, place changes, weather on")
            << QStringLiteral("cWtwd") << QList{1, 0, 0, 1, 0};
        QTest::newRow("switched on without a place adds nothing")
            << QStringLiteral("pwrWd") << QList{0, 0, 1, 0, 0};
        // Switching weather on twice adds one entry, not two, and switching it off twice does not
        // go below zero.
        QTest::newRow("switched on twice, off twice")
            << QStringLiteral("prwwWWd") << QList{0, 0, 1, 1, 0, 0, 0};
    }

    void weatherRegister()
    {
        QFETCH(QString, steps);
        QFETCH(QList<int>, counts);

        std::unique_ptr<ClockWidget> widget;
        for (qsizetype index = 0; index < steps.size(); ++index) {
            // Only steps 'c' and 'p' create a widget, so every row starts with one of them before
            // using the widget.
            switch (steps.at(index).toLatin1()) {
            case 'c':
                widget = std::make_unique<ClockWidget>(
                    Components{{"showWeather", true}, {"location", roma.components()}});
                break;
            case 'p':
                widget = std::make_unique<ClockWidget>(false);
                break;
            case 'w':
                widget->setShowWeather(true);
                break;
            case 'W':
                widget->setShowWeather(false);
                break;
            case 'r':
                widget->setLocation(roma);
                break;
            case 't':
                widget->setLocation(tokyo);
                break;
            case 'n':
                widget->setLocation(std::nullopt);
                break;
            case 'd':
                widget->setDeleted(true);
                break;
            }
            // counts holds one value per step; at() asserts that the two lists have the same
            // length.
            QCOMPARE(WeatherWidgetPlaces::shared().count(), counts.at(index));
        }
    }

    // Two clocks of one place: deleting one leaves the other's listing.
    void registerCountsEachClock()
    {
        const Components components{{"showWeather", true}, {"location", roma.components()}};
        ClockWidget first(components);
        ClockWidget second(components);
        second.setLocation(tokyo);
        // With one clock at Roma and one at Tokyo, the register holds two entries.
        QCOMPARE(WeatherWidgetPlaces::shared().count(), 2);
        second.setLocation(roma);
        // Both clocks now show Roma; deleting one leaves the count at 1, so the entry is kept
        // while another clock still uses it.
        first.setDeleted(true);
        QCOMPARE(WeatherWidgetPlaces::shared().count(), 1);
        second.setDeleted(true);
    }

    void copyKeepsOnlyTheWindow()
    {
        ClockWidget widget(Components{{"size", "small"},
                                      {"showDate", false},
                                      {"location", roma.components()},
                                      {"weather", QVariantMap{{"condition", "Clear"}}}});
        // The copy keeps the window's settings, such as the small size, but not the place, the
        // weather or the date switch, which returns to its default of true.
        const auto copy = widget.realCopy();
        auto* clock = qobject_cast<ClockWidget*>(copy.get());
        QVERIFY(clock);
        QCOMPARE(clock->window().components(), widget.window().components());
        QVERIFY(!clock->location());
        QVERIFY(!clock->weather());
        QCOMPARE(clock->showDate(), true);
    }

    // The texts against GNU date, in zones on both sides of UTC's day (03:05 UTC is the day
    // before in Los Angeles).
    void textsAsGnuDateWritesThem_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QDateTime>("at");

        // 03:05 UTC on 1 July is 30 June in Los Angeles. 23:59 UTC on 9 January is already 10
        // January in Rome (00:59) and Tokyo (08:59).
        const QDateTime summer(QDate(2026, 7, 1), QTime(3, 5, 30), Qt::UTC);
        const QDateTime winter(QDate(2026, 1, 9), QTime(23, 59, 10), Qt::UTC);
        for (const QString& zone : {QStringLiteral("America/Los_Angeles"),
                                    QStringLiteral("Europe/Rome"), QStringLiteral("Asia/Tokyo")}) {
            QTest::addRow("%s summer", qPrintable(zone)) << zone << summer;
            QTest::addRow("%s winter", qPrintable(zone)) << zone << winter;
        }
    }

    void textsAsGnuDateWritesThem()
    {
        QFETCH(QString, zone);
        QFETCH(QDateTime, at);

        m_clock->setNow(at);
        ClockWidget widget(false);
        // The zone also serves as the place's name; the coordinates play no part in the texts.
        widget.setLocation(place(zone, {1, 2}, zone));

        widget.setShow24Time(true);
        QCOMPARE(widget.timeText(), gnuDate(at, zone, QStringLiteral("%H:%M")));
        QCOMPARE(widget.dateText(), gnuDate(at, zone, QStringLiteral("%a, %b %-d")));

        widget.setShow24Time(false);
        // In 12-hour mode the hour has no leading zero, as %-I gives, and the meridiem comes
        // separately.
        QCOMPARE(widget.timeText(), gnuDate(at, zone, QStringLiteral("%-I:%M")));
        QCOMPARE(widget.meridiemText(), gnuDate(at, zone, QStringLiteral("%p")));
        QCOMPARE(widget.dateText(), gnuDate(at, zone, QStringLiteral("%a, %b %-d")));
    }

    void shapesOfTheTexts_data()
    {
        QTest::addColumn<bool>("show24Time");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("meridiem");

        // At 09:05 UTC the 24-hour text keeps the zero, the 12-hour text drops it, and the
        // meridiem is AM in both modes.
        QTest::newRow("24-hour") << true << "09:05"
                                 << "AM";
        QTest::newRow("12-hour") << false << "9:05"
                                 << "AM";
    }

    void shapesOfTheTexts()
    {
        QFETCH(bool, show24Time);
        QFETCH(QString, time);
        QFETCH(QString, meridiem);

        m_clock->setNow(QDateTime(QDate(2026, 3, 2), QTime(9, 5), Qt::UTC));
        ClockWidget widget(Components{{"show24Time", show24Time}});
        widget.setLocation(place(QStringLiteral("London"), {51.5, 0}, QStringLiteral("UTC")));
        QCOMPARE(widget.timeText(), time);
        QCOMPARE(widget.meridiemText(), meridiem);
        QCOMPARE(widget.dateText(), QStringLiteral("Mon, Mar 2"));
    }

    // An identifier that names no zone gives the system's (UTC in tests).
    void unknownZoneUsesTheSystemZone()
    {
        m_clock->setNow(QDateTime(QDate(2026, 3, 2), QTime(21, 5), Qt::UTC));
        ClockWidget widget(Components{{"show24Time", true}});
        widget.setLocation(
            place(QStringLiteral("Nowhere"), {1, 1}, QStringLiteral("Mars/Olympus")));
        // An unknown zone name and an empty one both fall back to the system zone, which the tests
        // set to UTC.
        QCOMPARE(widget.timeText(), QStringLiteral("21:05"));
        widget.setLocation(place(QStringLiteral("Nowhere"), {1, 1}, QString()));
        QCOMPARE(widget.timeText(), QStringLiteral("21:05"));
        // Without a place: the fallback place's zone.
        widget.setLocation(std::nullopt);
        // The fallback place's zone is eight hours behind UTC on this date, so 21:05 UTC shows as
        // 13:05.
        QCOMPARE(widget.timeText(), QStringLiteral("13:05"));
    }

    // A stored zone reaches the zone database only when the system lists it: any other text
    // is a path or a rule to Qt (a copy of Tokyo's zone file outside the zone folder here).
    void storedZoneOutsideTheSystemList_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QString>("time");
        // The temporary folder is a member, made once with the test object, so the copy lives
        // until the object is destroyed.
        QVERIFY(m_zoneFolder.isValid());
        const QString copy = m_zoneFolder.filePath(QStringLiteral("x"));
        // QFile::copy does not overwrite, so any copy left by an earlier run of this data function
        // is removed first.
        QFile::remove(copy);
        QVERIFY(QFile::copy(QStringLiteral("/usr/share/zoneinfo/Asia/Tokyo"), copy));
        QTest::newRow("path out of the zone folder")
            << QStringLiteral("../../../..") + copy << false << QStringLiteral("21:05");
        QTest::newRow("POSIX rule") << QStringLiteral("JST-9") << false << QStringLiteral("21:05");
        QTest::newRow("offset") << QStringLiteral("UTC+09:00") << false << QStringLiteral("21:05");
        // Only the listed identifier is kept; 21:05 UTC is 06:05 the next day in Tokyo, nine hours
        // ahead.
        QTest::newRow("listed") << QStringLiteral("Asia/Tokyo") << true << QStringLiteral("06:05");
    }

    void storedZoneOutsideTheSystemList()
    {
        QFETCH(QString, zone);
        QFETCH(bool, kept);
        QFETCH(QString, time);
        m_clock->setNow(QDateTime(QDate(2026, 3, 2), QTime(21, 5), Qt::UTC));
        const Location stored = place(QStringLiteral("Far"), {1, 1}, zone);
        ClockWidget widget(Components{{"show24Time", true}, {"location", stored.components()}});
        // A zone that is not kept is cleared from the stored location, while its name is kept.
        QCOMPARE(widget.location()->timezone, kept ? zone : QString());
        // The zone actually used is either the stored one or the system zone, never a zone built
        // from a path, rule or offset.
        QCOMPARE(widget.displayedTimeZone().id(),
                 kept ? zone.toUtf8() : QTimeZone::systemTimeZoneId());
        QCOMPARE(widget.timeText(), time);
        QCOMPARE(widget.location()->shortName, QStringLiteral("Far"));
    }

    // Shown, the texts turn within 2 s after each minute and at no other check.
    void textsTurnOnceAMinute()
    {
        m_clock->setNow(QDateTime(QDate(2026, 3, 2), QTime(9, 5, 1), Qt::UTC));
        ClockWidget widget(Components{{"show24Time", true}, {"location", roma.components()}});
        widget.viewShown();
        QSignalSpy turns(&widget, &ClockWidget::timeTextChanged);
        QSignalSpy dates(&widget, &ClockWidget::dateTextChanged);
        // 09:05:01 UTC is 10:05 in Rome, one hour ahead in March.
        QCOMPARE(widget.timeText(), QStringLiteral("10:05"));

        // 09:05:59 is still inside the minute, so nothing turns.
        m_clock->advance(58s);
        QCOMPARE(turns.size(), 0);
        // At 09:06:01 the minute has turned and a check has caught it, within the 2 s allowed.
        m_clock->advance(2s);
        QCOMPARE(turns.size(), 1);
        QCOMPARE(widget.timeText(), QStringLiteral("10:06"));
        QVERIFY(widget.shownTime().time().second() < 2);

        // Ten more minutes give ten more turns, 11 in all, and the date never changes within the
        // day.
        m_clock->advance(10min);
        QCOMPARE(turns.size(), 11);
        QCOMPARE(dates.size(), 0);

        // Hidden, it checks nothing; shown again, it catches up at once.
        widget.viewHidden();
        m_clock->advance(5min);
        QCOMPARE(turns.size(), 11);
        // At 09:21:01 the clock catches up at once when shown again: one turn, straight to 10:21.
        widget.viewShown();
        QCOMPARE(turns.size(), 12);
        QCOMPARE(widget.timeText(), QStringLiteral("10:21"));
        widget.viewHidden();
    }

    // A wall clock set forward is caught at the next check.
    void wallClockJump()
    {
        ClockWidget widget(Components{{"show24Time", true}, {"location", roma.components()}});
        widget.viewShown();
        m_clock->setNow(QDateTime(QDate(2026, 7, 1), QTime(20, 0, 0), Qt::UTC));
        m_clock->advance(2s);
        // 20:00:02 UTC is 22:00 in Rome in summer, two hours ahead; the date texts follow the jump
        // as well.
        QCOMPARE(widget.timeText(), QStringLiteral("22:00"));
        QCOMPARE(widget.dateText(), QStringLiteral("Wed, Jul 1"));
        widget.viewHidden();
    }

    void weatherFromTheRefresh()
    {
        WeatherService service;
        PendingForecasts& forecasts = service.forecasts;
        WeatherManager& weather = service.manager;
        ClockWidget widget(Components{{"showWeather", true}, {"location", roma.components()}});
        // Only a weather manager is given; the place is already set, so no lookup service is
        // needed.
        widget.setServices(&weather, nullptr);
        QSignalSpy weatherChanges(&widget, &ClockWidget::weatherChanged);

        // Being shown starts the first weather request for the clock's place.
        widget.viewShown();
        QCOMPARE(forecasts.asked.size(), 1);
        QCOMPARE(forecasts.asked.first().coordinates, roma.coordinates);
        forecasts.answer(0, forecastWithIcon(QStringLiteral("sun.max.fill")));
        // The answer arrives through the future's continuation, so the check retries until it
        // lands.
        QTRY_COMPARE(widget.weatherIcon(), QStringLiteral("sun.max.fill"));
        QCOMPARE(weatherChanges.size(), 1);
        // The received weather is written into the components as its condition and icon.
        QCOMPARE(widget.components().value(QStringLiteral("weather")),
                 QVariant(QVariantMap{{"condition", "Clear"}, {"icon", "sun.max.fill"}}));

        // A failure keeps what is shown.
        m_clock->advance(ClockWidget::weatherRefreshPeriod + 2h);
        QCOMPARE(forecasts.asked.size(), 2);
        forecasts.answer(1, std::unexpected(Brannox::Error{QStringLiteral("offline")}));
        // Gives the failed future's continuation time to run before the icon is checked.
        QTest::qWait(50);
        QCOMPARE(widget.weatherIcon(), QStringLiteral("sun.max.fill"));

        widget.viewHidden();
        widget.setDeleted(true);
    }

    // The answer for the place before a change comes after it: it must not appear under the
    // new place.
    void lateAnswerForTheOldPlaceIsDropped()
    {
        WeatherService service;
        PendingForecasts& forecasts = service.forecasts;
        WeatherManager& weather = service.manager;
        ClockWidget widget(Components{{"showWeather", true}, {"location", roma.components()}});
        widget.setServices(&weather, nullptr);
        widget.viewShown();
        QCOMPARE(forecasts.asked.size(), 1);

        widget.setLocation(tokyo);
        // A change of place while shown asks for the new place, which may happen after the event
        // loop runs.
        QTRY_COMPARE(forecasts.asked.size(), 2);
        QCOMPARE(forecasts.asked.at(1).coordinates, tokyo.coordinates);

        forecasts.answer(0, forecastWithIcon(QStringLiteral("cloud.rain.fill")));
        QTest::qWait(50);
        // The old place's answer, arriving after the change, leaves the weather empty.
        QVERIFY(!widget.weather());

        forecasts.answer(1, forecastWithIcon(QStringLiteral("moon.stars.fill")));
        QTRY_COMPARE(widget.weatherIcon(), QStringLiteral("moon.stars.fill"));

        widget.viewHidden();
        widget.setDeleted(true);
    }

    void weatherOffAsksNothing()
    {
        WeatherService service;
        PendingForecasts& forecasts = service.forecasts;
        WeatherManager& weather = service.manager;
        // showWeather is left at its default of false.
        ClockWidget widget(Components{{"location", roma.components()}});
        widget.setServices(&weather, nullptr);
        widget.viewShown();
        widget.setLocation(tokyo);
        m_clock->advance(ClockWidget::weatherRefreshPeriod);
        QTest::qWait(20);
        // With weather off, neither showing, a change of place nor a full refresh period sends a
        // request.
        QCOMPARE(forecasts.asked.size(), 0);

        // Switched on while shown: asks at once.
        widget.setShowWeather(true);
        // The request is made at once, within setShowWeather, not later from the event loop.
        QCOMPARE(forecasts.asked.size(), 1);
        widget.viewHidden();
        widget.setDeleted(true);
    }

    // Without a place: the fallback place until the lookup answers, then the place found.
    void lookupSetsThePlace()
    {
        Brannox::UserDefaults settings;
        // Plain HTTP is never sent, so the lookup fails at once and answers the stored place.
        // (A late answer for the fallback place is the case of lateAnswerForTheOldPlace.)
        settings.setObject(QString(LocationManager::kAddressServiceKey),
                           QStringLiteral("http://127.0.0.1:9/"));
        // Stores Tokyo as the place the location manager answers with.
        Brannox::CodableUserDefault<std::optional<Location>>(
            QString(LocationManager::kStoredLocationKey), std::nullopt, settings)
            .setValue(tokyo);
        LocationManager locations(settings);
        WeatherService service;
        PendingForecasts& forecasts = service.forecasts;
        WeatherManager& weather = service.manager;

        m_clock->setNow(QDateTime(QDate(2026, 3, 2), QTime(9, 5), Qt::UTC));
        ClockWidget widget(Components{{"show24Time", true}, {"showWeather", true}});
        widget.setServices(&weather, &locations);
        // Before the lookup the clock uses the fallback place, eight hours behind UTC: 09:05 UTC
        // shows as 01:05.
        QCOMPARE(widget.displayedLocationName(), QStringLiteral("Las Vegas"));
        QCOMPARE(widget.timeText(), QStringLiteral("01:05"));

        widget.viewShown();
        // Being shown starts the lookup, which answers later, so the check retries.
        QTRY_VERIFY(widget.location());
        QCOMPARE(widget.displayedLocationName(), QStringLiteral("Tokyo"));
        // Once Tokyo is set, 09:05 UTC shows as 18:05, and the clock registers that place and asks
        // Tokyo's weather.
        QCOMPARE(widget.timeText(), QStringLiteral("18:05"));
        QCOMPARE(WeatherWidgetPlaces::shared().count(), 1);
        QTRY_VERIFY(!forecasts.asked.isEmpty());
        QCOMPARE(forecasts.asked.last().shortName, QStringLiteral("Tokyo"));

        widget.viewHidden();
        widget.setDeleted(true);
    }

    void placeFromTheSearch()
    {
        ClockWidget widget(false);
        QSignalSpy changes(&widget, &ClockWidget::locationChanged);
        // The search result arrives as a component dictionary; it is decoded into a location and
        // locationChanged is emitted once.
        widget.setLocationComponents(Location::milano().components());
        QCOMPARE(widget.location(), std::optional(Location::milano()));
        QCOMPARE(widget.locationName(), QStringLiteral("Milano"));
        QCOMPARE(changes.size(), 1);
    }

    void firstRunClocks()
    {
        // The registry is looked up by the clock's type name, and the kind must exist.
        const auto kind = Brannox::WidgetRegistry::kind(QString(ClockWidget::type));
        QVERIFY(kind);
        QCOMPARE(kind->firstRun.size(), 3);
        QList<std::optional<Location>> places;
        for (const auto& entry : kind->firstRun) {
            // A new preview is made for each entry, and the entry's optional setUp then sets it
            // up.
            auto widget = kind->makePreview(false);
            if (entry.setUp)
                entry.setUp(*widget);
            // The cast relies on this kind's previews being clock widgets.
            places.append(static_cast<ClockWidget&>(*widget).location());
        }
        // The first-run clocks are one without a place, then Las Vegas, then Milano.
        QCOMPARE(places, (QList<std::optional<Location>>{std::nullopt, Location::lasVegas(),
                                                         Location::milano()}));
        QCOMPARE(kind->firstRun.at(0).size, Brannox::WidgetSizeType::medium);
        QCOMPARE(kind->firstRun.at(1).size, Brannox::WidgetSizeType::small);
    }

private:
    // A fresh temporary folder is made with the test object and removed when it is destroyed.
    QTemporaryDir m_zoneFolder;
    std::optional<ManualClock> m_clock;
    // Set in init and put back as the shared clock in cleanup.
    Brannox::Clock* m_previousClock = nullptr;
};

TIRVELLE_TEST_MAIN(TestClockWidget)
#include "tst_ClockWidget.moc"
