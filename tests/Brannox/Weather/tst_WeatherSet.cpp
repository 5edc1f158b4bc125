/*
 * Checks WeatherSet::decode against the shared reply fixture. It covers an empty object, a
 * complete reply read field by field, a table of single-member edits that must each decode or
 * fail, bodies that are not a JSON object, and how parseDate handles offsets. The table test
 * builds every reply from the fixture's complete one, so each row changes exactly one path. A
 * failing row must also leave the last segment of that path in the error text.
 */
#include "tests/Support/TestMain.h"

#include "Brannox/Weather/WeatherSet.h"
#include "tests/Brannox/Weather/WeatherReplyFixture.h"

using namespace Brannox;
using namespace Brannox::WeatherKitAPI;
using Tirvelle::Test::WeatherReplyFixture;

namespace {
// Passed to every fixture call; the expected times below, such as the second hour at 10:00 UTC,
// are read against this 09:30 UTC moment.
const QDateTime now(QDate(2026, 3, 14), QTime(9, 30), Qt::UTC);
// Undefined removes the member.
using Change = QJsonValue;
// Row value meaning "delete this member": rules() turns it into std::nullopt for
// WeatherReplyFixture::changed, while any other value, Null included, replaces the member.
const Change removed = QJsonValue(QJsonValue::Undefined);
} // namespace

class WeatherSetTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An object with none of the data-set keys still decodes: each data set is simply absent
    // rather than an error, and both has-flags stay false.
    void emptyObjectHasNoDataSets()
    {
        const auto set = WeatherSet::decode("{}");
        QVERIFY(set);
        QVERIFY(!set->currentWeather && !set->forecastDaily && !set->forecastHourly);
        QVERIFY(!set->hasForecastNextHour && !set->hasWeatherAlerts);
    }

    void completeReplyKeepsWhatTheForecastReads()
    {
        const auto set =
            WeatherSet::decode(WeatherReplyFixture::text(WeatherReplyFixture::reply(now)));
        // If the fixture's reply fails to decode, the decoder's error text is printed instead of a
        // bare failed check.
        QVERIFY2(set, qPrintable(set.error().text));
        QCOMPARE(set->currentWeather->conditionCode, "PartlyCloudy");
        QCOMPARE(set->currentWeather->daylight, true);
        QCOMPARE(set->currentWeather->temperature, 12.75);
        QCOMPARE(set->forecastHourly->hours.size(), 6);
        QCOMPARE(set->forecastHourly->hours.at(1).forecastStart,
                 QDateTime(QDate(2026, 3, 14), QTime(10, 0), Qt::UTC));
        QCOMPARE(set->forecastDaily->days.size(), 4);
        QCOMPARE(set->forecastDaily->days.at(0).temperatureMin, 7.25);
        // The complete reply has no next-hour block; the rules table adds one in its own rows.
        QVERIFY(!set->hasForecastNextHour);
    }

    // Each row changes one member of a complete reply; "decodes" says whether it still reads.
    void rules_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("decodes");

        // Converts the Latin-1 path to QString so rules() can split it on dots; list elements are
        // addressed by index segments such as "hours.0".
        const auto row = [](const char* name, const char* path, Change change, bool decodes) {
            QTest::newRow(name) << QString::fromLatin1(path) << change << decodes;
        };
        // These current-weather members may be removed and the reply still decodes; pressureTrend
        // is required on current weather yet optional on an hour.
        row("current without daylight", "currentWeather.daylight", removed, true);
        row("current without cloudCover", "currentWeather.cloudCover", removed, true);
        row("current without windDirection", "currentWeather.windDirection", removed, true);
        row("current without windGust", "currentWeather.windGust", removed, true);
        row("current without pressureTrend", "currentWeather.pressureTrend", removed, false);
        row("hour without pressureTrend", "forecastHourly.hours.0.pressureTrend", removed, true);
        // For a required key, missing and null are treated alike, while null is accepted where the
        // key is optional.
        row("required key missing", "currentWeather.temperature", removed, false);
        row("required key null", "currentWeather.temperature", QJsonValue(QJsonValue::Null), false);
        row("optional key null", "currentWeather.windGust", QJsonValue(QJsonValue::Null), true);
        // Type checks are strict: numeric text is not a number, and a number is neither text nor a
        // Boolean, but a whole JSON number is accepted for a double field.
        row("number as text", "currentWeather.temperature", QJsonValue("12"), false);
        row("integer literal for a double", "currentWeather.temperature", QJsonValue(12), true);
        row("text as number", "currentWeather.conditionCode", QJsonValue(3), false);
        row("Boolean as number", "currentWeather.daylight", QJsonValue(1), false);
        // Integer fields take whole numbers only: 3 decodes and 3.5 fails, and the same holds for
        // an optional integer such as an hour's windDirection.
        row("uvIndex whole", "currentWeather.uvIndex", QJsonValue(3), true);
        row("uvIndex fractional", "currentWeather.uvIndex", QJsonValue(3.5), false);
        row("optional integer fractional", "forecastHourly.hours.0.windDirection", QJsonValue(90.5),
            false);
        // Enumerated text is matched case-sensitively, so only the lowercase precipitation type
        // decodes; an unknown moon phase fails, unlike an unknown conditionCode further down.
        row("precipitationType Rain", "forecastHourly.hours.0.precipitationType",
            QJsonValue("Rain"), false);
        row("precipitationType rain", "forecastHourly.hours.0.precipitationType",
            QJsonValue("rain"), true);
        row("unknown moon phase", "forecastDaily.days.2.moonPhase", QJsonValue("blue"), false);
        // Units accept "m" and reject "e"; a missing or null units member is treated as optional,
        // while the metadata version is required.
        row("units m", "forecastDaily.metadata.units", QJsonValue("m"), true);
        row("units e", "forecastDaily.metadata.units", QJsonValue("e"), false);
        row("units missing", "forecastDaily.metadata.units", removed, true);
        row("units null", "forecastDaily.metadata.units", QJsonValue(QJsonValue::Null), true);
        row("metadata version missing", "forecastHourly.metadata.version", removed, false);
        // precipitationAmount may be null on an hour but not on a day.
        row("hour precipitationAmount null", "forecastHourly.hours.0.precipitationAmount",
            QJsonValue(QJsonValue::Null), true);
        row("day precipitationAmount null", "forecastDaily.days.0.precipitationAmount",
            QJsonValue(QJsonValue::Null), false);
        // Timestamps need whole seconds and a zone designator; a numeric offset is accepted, while
        // a date alone or an impossible calendar day fails, even in an optional field like sunset.
        row("date with fraction", "currentWeather.asOf", QJsonValue("2026-03-14T09:30:00.5Z"),
            false);
        row("date without seconds", "currentWeather.asOf", QJsonValue("2026-03-14T09:30Z"), false);
        row("date with offset", "currentWeather.asOf", QJsonValue("2026-03-14T10:30:00+01:00"),
            true);
        row("date without zone", "currentWeather.asOf", QJsonValue("2026-03-14T09:30:00"), false);
        row("date of a day only", "forecastDaily.days.0.forecastStart", QJsonValue("2026-03-14"),
            false);
        row("impossible date", "forecastDaily.days.0.sunrise", QJsonValue("2026-02-30T06:00:00Z"),
            false);
        row("bad optional date", "forecastDaily.days.0.sunset", QJsonValue("dusk"), false);
        // A day part decodes when all its members are present and valid; the overnight row with
        // only cloudCover fails.
        row("day part present and whole", "forecastDaily.days.0.daytimeForecast",
            QJsonObject{{"cloudCover", 0.1},
                        {"conditionCode", "Clear"},
                        {"forecastEnd", "2026-03-14T19:00:00Z"},
                        {"forecastStart", "2026-03-14T07:00:00Z"},
                        {"humidity", 0.4},
                        {"precipitationAmount", 0},
                        {"precipitationChance", 0},
                        {"precipitationType", "clear"},
                        {"snowfallAmount", 0},
                        {"windSpeed", 2}},
            true);
        row("day part missing a member", "forecastDaily.days.0.overnightForecast",
            QJsonObject{{"cloudCover", 0.1}}, false);
        // Structural mismatches, such as a list given as text or an element given as a number,
        // fail rather than being skipped.
        row("days not a list", "forecastDaily.days", QJsonValue("none"), false);
        row("hour not an object", "forecastHourly.hours.0", QJsonValue(1), false);
        // Unknown condition codes and extra keys are tolerated, and the hourly data set may be
        // left out entirely.
        row("unknown condition code", "currentWeather.conditionCode", QJsonValue("Volcano"), true);
        row("unknown key", "currentWeather.extra", QJsonValue("x"), true);
        row("without hourly", "forecastHourly", removed, true);
        // For the next-hour and alert blocks the row replaces the whole top-level member, so a
        // failure must name forecastNextHour or weatherAlerts itself, the only segment of the
        // path.
        row("next hour whole", "forecastNextHour", WeatherReplyFixture::nextHour(now), true);
        row("next hour without minutes", "forecastNextHour",
            WeatherReplyFixture::changed(WeatherReplyFixture::nextHour(now), {"minutes"},
                                         std::nullopt),
            false);
        row("alerts whole", "weatherAlerts", WeatherReplyFixture::alerts(now), true);
        // An empty responses list decodes but a missing one does not; each response and the
        // urgency must be a known value, and an alert id must have UUID form.
        row("alert with empty responses", "weatherAlerts",
            WeatherReplyFixture::changed(WeatherReplyFixture::alerts(now),
                                         {"alerts", "0", "responses"}, QJsonArray()),
            true);
        row("alert without responses", "weatherAlerts",
            WeatherReplyFixture::changed(WeatherReplyFixture::alerts(now),
                                         {"alerts", "0", "responses"}, std::nullopt),
            false);
        row("alert with unknown response", "weatherAlerts",
            WeatherReplyFixture::changed(WeatherReplyFixture::alerts(now),
                                         {"alerts", "0", "responses"}, QJsonArray{"flee"}),
            false);
        row("alert id not a UUID", "weatherAlerts",
            WeatherReplyFixture::changed(WeatherReplyFixture::alerts(now), {"alerts", "0", "id"},
                                         QJsonValue("6f1e0a4e")),
            false);
        row("alert urgency Unknown", "weatherAlerts",
            WeatherReplyFixture::changed(WeatherReplyFixture::alerts(now),
                                         {"alerts", "0", "urgency"}, QJsonValue("Unknown")),
            false);
    }

    void rules()
    {
        QFETCH(QString, path);
        QFETCH(Change, change);
        QFETCH(bool, decodes);
        // Applies the row's edit to a fresh complete reply: the path is split on dots into
        // segments, and an Undefined change becomes std::nullopt, which removes the member instead
        // of setting it.
        const QJsonValue reply = WeatherReplyFixture::changed(
            WeatherReplyFixture::reply(now), path.split(u'.'),
            change.isUndefined() ? std::nullopt : std::optional<QJsonValue>(change));
        const auto set = WeatherSet::decode(WeatherReplyFixture::text(reply));
        // QCOMPARE returns from the test on a mismatch, so the error check below runs only when
        // decode failed as the row expects.
        QCOMPARE(bool(set), decodes);
        if (!decodes) {
            // The error names where the reply went wrong.
            QVERIFY2(set.error().text.contains(path.section(u'.', -1)),
                     qPrintable(set.error().text));
        }
    }

    // Bodies that fail before any member is read: not JSON, empty, a top-level array, and text cut
    // off mid-object.
    void bodiesThatAreNotAnObject_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("not JSON") << QByteArray("<html>busy</html>");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("array") << QByteArray("[]");
        QTest::newRow("truncated") << QByteArray(R"({"currentWeather": {)");
    }

    void bodiesThatAreNotAnObject()
    {
        QFETCH(QByteArray, body);
        // Each must yield an error, unlike "{}", which gives an empty set.
        QVERIFY(!WeatherSet::decode(body));
    }

    void datesReadTheirOffset()
    {
        // parseDate returns the instant in UTC: 10:30 at +01:00 is 09:30 UTC, and 04:00 at -05:30
        // adds 5 h 30 min to reach the same 09:30 UTC.
        QCOMPARE(parseDate(u"2026-03-14T10:30:00+01:00"),
                 QDateTime(QDate(2026, 3, 14), QTime(9, 30), Qt::UTC));
        QCOMPARE(parseDate(u"2026-03-14T04:00:00-05:30"),
                 QDateTime(QDate(2026, 3, 14), QTime(9, 30), Qt::UTC));
        // Rejected forms: a space in place of T, hour 24, and an offset without a colon.
        QVERIFY(!parseDate(u"2026-03-14 09:30:00Z"));
        QVERIFY(!parseDate(u"2026-03-14T24:00:00Z"));
        QVERIFY(!parseDate(u"2026-03-14T09:30:00+0100"));
    }
};

TIRVELLE_TEST_MAIN(WeatherSetTest)
#include "tst_WeatherSet.moc"
