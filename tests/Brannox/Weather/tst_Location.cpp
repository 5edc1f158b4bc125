/*
 * Checks how Location is read from and written to its JSON and component forms, how Coordinates
 * compare and hash, and how the component readers those forms use treat missing or mistyped
 * entries. Data-driven slots pair JSON text with whether it should be readable, or with what each
 * reader should return. The plain slots check that the sample places survive both forms.
 */
#include "tests/Support/TestMain.h"

#include "Brannox/Weather/ComponentsReaders.h"
#include "Brannox/Weather/Location.h"

#include <QJsonDocument>

#include <cmath>

using namespace Brannox;

namespace {
// Parses text into a JSON object; text that is not an object gives an empty object, so every input
// here is written as a well-formed object.
QJsonObject object(const QString& json)
{
    return QJsonDocument::fromJson(json.toUtf8()).object();
}
} // namespace

class LocationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void jsonForm_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("readable");
        // Shared by most rows, so each row differs from "complete" only in the field its name
        // points at.
        const QString coordinates = R"("coordinates": {"latitude": 45.5, "longitude": -9})";
        QTest::newRow("complete")
            << R"({"shortName": "A", "longName": "A, B C", "countryCode": "IT", )" + coordinates +
                   R"(, "timezone": "Europe/Rome"})"
            << true;
        // An empty country code and an empty zone still read: fromJson needs the timezone entry to
        // be text, not to be non-empty.
        QTest::newRow("empty time zone")
            << R"({"shortName": "A", "longName": "A", "countryCode": "", )" + coordinates +
                   R"(, "timezone": ""})"
            << true;
        // Without the timezone entry the object is refused, unlike the empty value above.
        QTest::newRow("no time zone")
            << R"({"shortName": "A", "longName": "A", "countryCode": "IT", )" + coordinates + "}"
            << false;
        QTest::newRow("time zone as number")
            << R"({"shortName": "A", "longName": "A", "countryCode": "IT", )" + coordinates +
                   R"(, "timezone": 1})"
            << false;
        // Coordinates must be JSON numbers; a number written as text is refused rather than
        // converted.
        QTest::newRow("latitude as text")
            << R"({"shortName": "A", "longName": "A", "countryCode": "IT", "coordinates": {"latitude": "1", "longitude": 2}, "timezone": ""})"
            << false;
        QTest::newRow("no coordinates")
            << R"({"shortName": "A", "longName": "A", "countryCode": "IT", "timezone": ""})"
            << false;
    }

    // Each readable row must also round-trip: writing the Location back with toJson and reading it
    // again gives an equal value.
    void jsonForm()
    {
        QFETCH(QString, json);
        const auto location = Location::fromJson(object(json));
        QTEST(location.has_value(), "readable");
        if (location)
            QCOMPARE(Location::fromJson(location->toJson()), location);
    }

    void samplesRoundTrip()
    {
        // Each sample place must come back equal through both the component form and the JSON
        // form.
        for (const Location& place : {Location::lasVegas(), Location::milano()}) {
            QCOMPARE(Location::fromComponents(place.components()), place);
            QCOMPARE(Location::fromJson(place.toJson()), place);
        }
        QCOMPARE(Location::milano().coordinates, (Coordinates{45.447319, 9.118788}));
        // The component form's "country" entry carries the long name, as the Las Vegas sample
        // shows.
        QCOMPARE(Location::lasVegas().components().value("country"),
                 QVariant("Las Vegas, NV United States"));
        // QJsonObject keeps its keys sorted, so this checks that toJson writes exactly these five
        // keys and no others.
        QCOMPARE(Location::lasVegas().toJson().keys(),
                 (QStringList{"coordinates", "countryCode", "longName", "shortName", "timezone"}));
    }

    void componentsFormToleratesMistypedEntries()
    {
        // Each mistyped entry falls back to its default: a number where text belongs gives an
        // empty string and a boolean coordinate gives zero, while the well-typed city still fills
        // the short name.
        const Location location = Location::fromComponents(componentsFromJson(
            object(R"({"city": "Rome", "country": 5, "longitude": true, "timezone": 3})")));
        QCOMPARE(location, (Location{"Rome", "", "", {0, 0}, ""}));
    }

    void coordinatesEquality()
    {
        const Coordinates zero{0.0, 0.0};
        const Coordinates negativeZero{-0.0, -0.0};
        // Negative zero must equal zero and hash the same, with and without a seed, or equal
        // coordinates could land in different hash buckets.
        QCOMPARE(zero, negativeZero);
        QCOMPARE(qHash(zero), qHash(negativeZero));
        QCOMPARE(qHash(zero, 7), qHash(negativeZero, 7));
        const Coordinates nan{std::nan(""), 1};
        // NaN coordinates are unequal even to themselves, following double comparison.
        QVERIFY(!(nan == nan));
        // Latitude and longitude are compared by position, so swapping them gives different
        // coordinates.
        QVERIFY(!(Coordinates{1, 2} == Coordinates{2, 1}));

        Location a = Location::milano();
        Location b = a;
        b.longName = "Milan";
        // Location equality also looks at the long name, not only the coordinates.
        QVERIFY(!(a == b));
        QHash<Coordinates, int> cache;
        cache.insert(a.coordinates, 1);
        cache.insert(b.coordinates, 2);
        // Keyed by coordinates alone, both places share one entry even though the Locations
        // differ.
        QCOMPARE(cache.size(), 1);
    }

    void readers_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("string");
        QTest::addColumn<std::optional<QString>>("optionalString");
        QTest::addColumn<QStringList>("stringArray");
        QTest::addColumn<std::optional<QStringList>>("optionalStringArray");
        // Every row's array readers get this fallback, so each row shows whether it replaces the
        // stored value.
        const QStringList fallback{"fallback"};
        // With no entry the optional readers give nothing, while the plain string reader gives its
        // default.
        QTest::newRow("missing") << "{}"
                                 << "default" << std::optional<QString>() << fallback
                                 << std::optional<QStringList>();
        QTest::newRow("text") << R"({"k": "v"})"
                              << "v" << std::optional<QString>("v") << fallback
                              << std::optional(fallback);
        // A present entry of the wrong type makes the optional readers give the default rather
        // than nothing, so absent and mistyped entries are told apart.
        QTest::newRow("number") << R"({"k": 3})"
                                << "default" << std::optional<QString>("default") << fallback
                                << std::optional(fallback);
        QTest::newRow("list of texts")
            << R"({"k": ["a", "b"]})"
            << "default" << std::optional<QString>("default") << QStringList{"a", "b"}
            << std::optional(QStringList{"a", "b"});
        // A list is taken only when every element is text; one number makes the whole list fall
        // back.
        QTest::newRow("list with a number") << R"({"k": ["a", 1]})"
                                            << "default" << std::optional<QString>("default")
                                            << fallback << std::optional(fallback);
        // An empty list is kept as it is, not replaced by the fallback.
        QTest::newRow("empty list") << R"({"k": []})"
                                    << "default" << std::optional<QString>("default")
                                    << QStringList() << std::optional(QStringList());
    }

    void readers()
    {
        QFETCH(QString, json);
        const Components components = componentsFromJson(object(json));
        QTEST(valueString(components, "k", "default"), "string");
        QTEST(valueOptionalString(components, "k", QString("default")), "optionalString");
        QTEST(valueStringArray(components, "k", {"fallback"}), "stringArray");
        QTEST(valueOptionalStringArray(components, "k", QStringList{"fallback"}),
              "optionalStringArray");
    }
};

TIRVELLE_TEST_MAIN(LocationTest)
#include "tst_Location.moc"
