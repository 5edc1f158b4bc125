/*
 * Checks OfflineGeocoder, which searches a bundled tab-separated list of places and gives a time
 * zone from the places nearest a coordinate, together with Location's use of any Geocoder to fill
 * a missing zone. The search tests call the synchronous searchNow and timeZoneNow for ranking, the
 * fields of each result, empty and failed searches and the result cap. One test runs every zone in
 * the list through the system's zdump. The last tests use FakeGeocoder to see when a Location asks
 * for a zone, and check how a geocoder's answer becomes a Location.
 */
#include "tests/Support/FakeGeocoder.h"
#include "tests/Support/TestMain.h"

#include "Brannox/Weather/Location.h"
#include "Brannox/Weather/OfflineGeocoder.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <limits>

using namespace Brannox;
using Tirvelle::Test::FakeGeocoder;

namespace {

// Titles of a search's places in order; a failed search gives an empty list, just as finding
// nothing does.
QStringList titles(const Geocoder::SearchResult& result)
{
    QStringList list;
    for (const GeocodedPlace& place : result.value_or(QList<GeocodedPlace>{}))
        list.append(place.title);
    return list;
}

// Blocks on the future without running the event loop.
Location waited(QFuture<Location> future)
{
    future.waitForFinished();
    return future.result();
}

} // namespace

class OfflineGeocoderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row names the title that must come first for its query.
    void searchRanksNameMatchesThenSize_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("first");
        QTest::newRow("a name") << "Milan"
                                << "Milan, Lombardia, Italy";
        // Matching ignores case and accepts the start of a name.
        QTest::newRow("any case, a prefix") << "mila"
                                            << "Milan, Lombardia, Italy";
        // A query typed without the accent still finds the place.
        QTest::newRow("without the accent") << "sao paulo"
                                            << "Sao Paulo, São Paulo, Brazil";
        // The second word matches the country, so the Canadian place comes first.
        QTest::newRow("name and country") << "london canada"
                                          << "London, Ontario, Canada";
        // Both words are matched together as one place name.
        QTest::newRow("two words") << "new york"
                                   << "New York, United States of America";
        // The bigger of two places of one name comes first.
        QTest::newRow("larger first") << "Las Vegas"
                                      << "Las Vegas, Nevada, United States of America";
    }

    void searchRanksNameMatchesThenSize()
    {
        QFETCH(QString, query);
        OfflineGeocoder geocoder;
        const auto result = geocoder.searchNow(query);
        QVERIFY(result.has_value());
        // The query is printed when it finds nothing, to tell failing rows apart.
        QVERIFY2(!result->isEmpty(), qPrintable(query));
        QTEST(result->first().title, "first");
    }

    void searchGivesEveryField()
    {
        OfflineGeocoder geocoder;
        const auto result = geocoder.searchNow(QStringLiteral("Las Vegas"));
        // Two places of one name rank by size, and each title joins name, locality and country
        // with commas.
        QCOMPARE(titles(result).mid(0, 2),
                 (QStringList{"Las Vegas, Nevada, United States of America",
                              "Las Vegas, New Mexico, United States of America"}));
        const GeocodedPlace& place = result->first();
        QCOMPARE(place.name, "Las Vegas");
        QCOMPARE(place.locality, "Nevada");
        QCOMPARE(place.country, "United States of America");
        QCOMPARE(place.isoCountryCode, "US");
        QCOMPARE(place.timeZone, "America/Los_Angeles");
        // Coordinates are checked to within 0.01 degrees; the longitude is west of Greenwich,
        // hence negative.
        QVERIFY(std::abs(place.coordinate.latitude - 36.21) < 0.01);
        QVERIFY(std::abs(place.coordinate.longitude + 115.22) < 0.01);
    }

    // Queries with no usable words, or with words matching no place, succeed with an empty list
    // rather than failing.
    void searchWithoutWordsFindsNothing_data()
    {
        QTest::addColumn<QString>("query");
        QTest::newRow("blanks") << "   ";
        QTest::newRow("punctuation") << ",.;";
        QTest::newRow("no such place") << "Qwxzzy";
    }

    void searchWithoutWordsFindsNothing()
    {
        QFETCH(QString, query);
        OfflineGeocoder geocoder;
        QCOMPARE(geocoder.searchNow(query), Geocoder::SearchResult(QList<GeocodedPlace>{}));
    }

    void searchIsBounded()
    {
        OfflineGeocoder geocoder;
        // A short, common prefix matches more places than the cap allows, so exactly
        // kMaximumResults come back.
        QCOMPARE(geocoder.searchNow(QStringLiteral("san"))->size(),
                 OfflineGeocoder::kMaximumResults);
    }

    void missingListFailsTheSearch()
    {
        // With a resource path that does not exist, search fails rather than returning an empty
        // list, and no zone is found either.
        OfflineGeocoder geocoder(QStringLiteral(":/no/such/places.tsv"));
        QVERIFY(!geocoder.searchNow(QStringLiteral("Milan")).has_value());
        QCOMPARE(geocoder.timeZoneNow({45.46, 9.2}), std::nullopt);
    }

    void timeZoneIsTheNearestPlaces_data()
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<QString>("zone");
        QTest::newRow("Milan") << 45.447319 << 9.118788 << "Europe/Rome";
        QTest::newRow("Las Vegas") << 36.2333 << -115.2654 << "America/Los_Angeles";
        // Closer to Lausanne than to any French town across the lake.
        QTest::newRow("near a border") << 46.45 << 6.6 << "Europe/Zurich";
        QTest::newRow("Sydney") << -33.87 << 151.21 << "Australia/Sydney";
        // Far from every listed place no zone is given; NaN and a latitude past 90 give none as
        // well.
        QTest::newRow("mid-Pacific") << 0.0 << -140.0 << "";
        QTest::newRow("not a number") << nan << 0.0 << "";
        QTest::newRow("off the globe") << 91.0 << 0.0 << "";
    }

    void timeZoneIsTheNearestPlaces()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(QString, zone);
        OfflineGeocoder geocoder;
        const auto found = geocoder.timeZoneNow({latitude, longitude});
        // No zone and an empty zone both compare as "" here.
        QCOMPARE(found.value_or(QString()), zone);
    }

    // The zones shipped are the zone database's own, as zdump reads them.
    void everyZoneIsInTheZoneDatabase()
    {
        // Reads the bundled list directly: each non-empty line must have eight tab-separated
        // fields, the zone being the last.
        QFile file(QString(OfflineGeocoder::kPlacesResource));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QSet<QString> zones;
        int places = 0;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.isEmpty())
                continue;
            const QList<QByteArray> fields = line.split('\t');
            QCOMPARE(fields.size(), 8);
            zones.insert(QString::fromUtf8(fields[7]));
            ++places;
        }
        // Catches a truncated list.
        QVERIFY(places > 7000);
        QStringList arguments;
        for (const QString& zone : zones) {
            // Each zone must exist as a file in the system zone directory, so this test depends on
            // the host's zone database.
            QVERIFY2(QFile::exists(QStringLiteral("/usr/share/zoneinfo/") + zone),
                     qPrintable(zone));
            arguments.append(zone);
        }
        QProcess zdump;
        // All zones go to one zdump run, which must exit with 0 within a minute and write nothing
        // to standard error.
        zdump.start(QStringLiteral("zdump"), arguments);
        QVERIFY(zdump.waitForFinished(60'000));
        QCOMPARE(zdump.exitCode(), 0);
        QVERIFY(zdump.readAllStandardError().isEmpty());
        // Each zone prints its local time now; a zone zdump did not know would warn or show UT.
        const QString out = QString::fromUtf8(zdump.readAllStandardOutput());
        // Rome must show a CET or CEST abbreviation, showing zdump read a real zone rather than
        // falling back to universal time.
        static const QRegularExpression rome(QStringLiteral("^Europe/Rome .* CES?T$"),
                                             QRegularExpression::MultilineOption);
        QVERIFY(rome.match(out).hasMatch());
    }

    void locationKeepsItsOwnZoneWithoutAsking()
    {
        FakeGeocoder geocoder;
        // A Location that already has a zone comes back unchanged, and the geocoder is never
        // asked.
        QCOMPARE(waited(Location::milano().updatingTimeZoneIfNeeded(geocoder)), Location::milano());
        QVERIFY(geocoder.lookups.isEmpty());
    }

    void locationWithoutZoneTakesTheGeocoders_data()
    {
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<QString>("zone");
        QTest::newRow("found") << std::optional<QString>("Europe/Rome") << "Europe/Rome";
        QTest::newRow("none found") << std::optional<QString>() << "";
    }

    void locationWithoutZoneTakesTheGeocoders()
    {
        QFETCH(std::optional<QString>, answer);
        FakeGeocoder geocoder;
        Location place = Location::milano();
        place.timezone.clear();
        // With the zone cleared, the Location asks the geocoder once, for its own coordinates; the
        // test then answers that lookup by hand.
        auto future = place.updatingTimeZoneIfNeeded(geocoder);
        QCOMPARE(geocoder.lookups.size(), 1);
        QCOMPARE(geocoder.lookups.first().coordinate, place.coordinates);
        // Answering with nothing leaves the zone empty rather than failing the future.
        geocoder.lookups.first().answer(answer);
        Location expected = place;
        QFETCH(QString, zone);
        expected.timezone = zone;
        QCOMPARE(waited(future), expected);
    }

    void locationWithTheOfflineGeocoder()
    {
        OfflineGeocoder geocoder;
        Location place = Location::lasVegas();
        place.timezone.clear();
        // The offline list gives the Las Vegas sample back its own zone.
        QCOMPARE(waited(place.updatingTimeZoneIfNeeded(geocoder)), Location::lasVegas());
    }

    void locationFromAnAnswer_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("locality");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("shortName");
        QTest::newRow("name") << "Milan"
                              << "Lombardia"
                              << "Italy"
                              << "Milan";
        // The short name falls back from name to locality to country, and is empty when all three
        // are.
        QTest::newRow("no name: locality") << ""
                                           << "Lombardia"
                                           << "Italy"
                                           << "Lombardia";
        QTest::newRow("no locality: country") << ""
                                              << ""
                                              << "Italy"
                                              << "Italy";
        QTest::newRow("nothing") << ""
                                 << ""
                                 << ""
                                 << "";
    }

    void locationFromAnAnswer()
    {
        QFETCH(QString, name);
        QFETCH(QString, locality);
        QFETCH(QString, country);
        // The fourth value becomes the long name and the fifth the country code; the zone is left
        // out.
        const GeocodedPlace place{
            name,   locality,    country, QStringLiteral("T"), QStringLiteral("IT"),
            {1, 2}, std::nullopt};
        // Coordinates carry over unchanged, and a missing zone becomes an empty string.
        const Location location = Location::fromGeocodedPlace(place);
        QTEST(location.shortName, "shortName");
        QCOMPARE(location.longName, "T");
        QCOMPARE(location.countryCode, "IT");
        QCOMPARE(location.coordinates, (Coordinates{1, 2}));
        QCOMPARE(location.timezone, "");
    }
};

TIRVELLE_TEST_MAIN(OfflineGeocoderTest)
#include "tst_OfflineGeocoder.moc"
