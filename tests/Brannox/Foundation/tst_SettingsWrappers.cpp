/*
 * Tests UserDefault and CodableUserDefault over a fresh in-memory UserDefaults store. init
 * installs that store as the standard one and cleanup swaps it back out, so wrappers built without
 * a store write to the test's own. The table-driven read test stores one raw value, reads it back
 * through each wrapper type, and prints "default" when the fallback came back. Further tests cover
 * writes shared across wrappers, optional none as removal, and compact JSON for codable settings.
 * They also cover data that cannot be decoded and values that cannot be encoded.
 */
#include "Brannox/Foundation/CodableUserDefault.h"
#include "Brannox/Foundation/UserDefault.h"
#include "tests/Support/TestMain.h"

using namespace Brannox;

namespace {

// A small record with its own JSON coding, for testing codable settings of a user type; fromJson
// refuses any object that lacks a string name or a numeric latitude.
struct Place
{
    QString name;
    double latitude = 0;

    bool operator==(const Place&) const = default;

    QJsonValue toJson() const { return QJsonObject{{"name", name}, {"latitude", latitude}}; }
    static std::expected<Place, CodingError> fromJson(const QJsonValue& json)
    {
        const QJsonObject object = json.toObject();
        // A JSON value that is not an object reads as an empty object, so it fails this check too.
        if (!object.value("name").isString() || !object.value("latitude").isDouble())
            return std::unexpected(CodingError{"not a place"});
        return Place{object.value("name").toString(), object.value("latitude").toDouble()};
    }
};

} // namespace

// The read and write rules of the two settings wrappers over a store in memory.
class SettingsWrappersTest : public QObject
{
    Q_OBJECT

    UserDefaults* m_store = nullptr;
    // The standard store that was installed before init, which cleanup puts back.
    UserDefaults* m_previousStore = nullptr;

private Q_SLOTS:
    void init()
    {
        m_store = new UserDefaults;
        // setStandard returns the store it replaces; cleanup restores it before deleting the test
        // store, so the standard store never points at freed memory.
        m_previousStore = UserDefaults::setStandard(m_store);
    }
    void cleanup()
    {
        UserDefaults::setStandard(m_previousStore);
        delete m_store;
    }

    // What each wrapper type reads from what is stored; an invalid "stored" is a missing key.
    void readRules_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("expected");
        // 1000 seconds after the Unix epoch, which prints as 00:16:40 in UTC.
        const QDateTime date = QDateTime::fromSecsSinceEpoch(1000, Qt::UTC);
        auto row = [](const char* name, QVariant stored, const char* read, const char* expected) {
            QTest::newRow(name) << stored << QString(read) << QString(expected);
        };
        row("bool missing", QVariant(), "bool", "default");
        row("bool from bool", true, "bool", "true");
        // Numbers count as bools only when they are exactly 0 or 1, so 2 and the string "true"
        // fall back.
        row("bool from 1", 1, "bool", "true");
        row("bool from 0.0", 0.0, "bool", "false");
        row("bool from 2", 2, "bool", "default");
        row("bool from string", "true", "bool", "default");
        row("int from int", 5, "int", "5");
        row("int from true", true, "int", "1");
        row("int from whole double", 3.0, "int", "3");
        row("int from fraction", 3.5, "int", "default");
        // 2^40 does not fit in a 32-bit int, so it reads as the default.
        row("int out of range", qint64(1) << 40, "int", "default");
        // 2^63 is one past the largest qint64, so even the 64-bit read refuses it.
        row("int from 2^63 as double", 0x1p63, "qint64", "default");
        row("int from string", "5", "int", "default");
        row("double from int", 5, "double", "5");
        row("double from double", 2.5, "double", "2.5");
        row("string from string", "x", "string", "x");
        row("string from number", 5, "string", "default");
        row("data from string", "x", "data", "default");
        row("date from date", date, "date", "1970-01-01T00:16:40.000Z");
        row("date from number", 1000, "date", "default");
        row("list from list", QVariantList{"a", "b"}, "list", "a,b");
        // A list or map with one element of the wrong type is refused whole, not filtered.
        row("list with a stray element", QVariantList{"a", 1}, "list", "default");
        row("list from string", "a", "list", "default");
        row("map from map", QVariantMap{{"k", 1}}, "map", "k=1");
        row("map with a stray value", QVariantMap{{"k", "x"}}, "map", "default");
        // For an optional, a missing key is none, a stored value of the right type is itself, and
        // a wrong type gives the fallback.
        row("optional missing", QVariant(), "optional", "none");
        row("optional present", "x", "optional", "x");
        row("optional wrong type", 5, "optional", "default");
    }
    void readRules()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, read);
        QFETCH(QString, expected);
        // An invalid row value leaves the key unset.
        if (stored.isValid())
            QVERIFY(m_store->setObject("key", stored));

        QString actual;
        // Any read equal to the fallback prints as "default", so each fallback is a value that no
        // row stores.
        auto show = [&](auto value, auto fallback, auto text) {
            actual = value == fallback ? QStringLiteral("default") : text(value);
        };
        if (read == u"bool") {
            // Both defaults must give the same answer, or a read of the default hides.
            const bool a = UserDefault<bool>("key", false, *m_store).value();
            const bool b = UserDefault<bool>("key", true, *m_store).value();
            // With nothing usable stored, a is false and b is true, which gives default.
            actual = a != b ? QStringLiteral("default") : a ? "true" : "false";
        } else if (read == u"int") {
            show(UserDefault<int>("key", -99, *m_store).value(), -99,
                 [](int v) { return QString::number(v); });
        } else if (read == u"qint64") {
            show(UserDefault<qint64>("key", -99, *m_store).value(), qint64(-99),
                 [](qint64 v) { return QString::number(v); });
        } else if (read == u"double") {
            show(UserDefault<double>("key", -99, *m_store).value(), -99.0,
                 [](double v) { return QString::number(v); });
        } else if (read == u"string") {
            show(UserDefault<QString>("key", "?", *m_store).value(), QString("?"),
                 [](QString v) { return v; });
        } else if (read == u"data") {
            show(UserDefault<QByteArray>("key", "?", *m_store).value(), QByteArray("?"),
                 [](QByteArray v) { return QString::fromUtf8(v); });
        } else if (read == u"date") {
            show(UserDefault<QDateTime>("key", QDateTime(), *m_store).value(), QDateTime(),
                 [](QDateTime v) { return v.toUTC().toString(Qt::ISODateWithMs); });
        } else if (read == u"list") {
            show(UserDefault<QStringList>("key", {"?"}, *m_store).value(), QStringList{"?"},
                 [](QStringList v) { return v.join(u','); });
        } else if (read == u"map") {
            using Map = QMap<QString, int>;
            show(UserDefault<Map>("key", Map{{"?", 0}}, *m_store).value(), Map{{"?", 0}},
                 [](Map v) { return v.firstKey() + "=" + QString::number(v.first()); });
        } else if (read == u"optional") {
            const auto value =
                UserDefault<std::optional<QString>>("key", QString("?"), *m_store).value();
            // A read equal to the fallback "?" prints as default, and none prints as none.
            actual = !value ? QStringLiteral("none") : *value == u"?" ? "default" : *value;
        }
        QCOMPARE(actual, expected);
    }

    void writesGoToTheStoreAtOnce()
    {
        UserDefault<bool> first("flag", false, *m_store);
        UserDefault<bool> second("flag", false, *m_store);
        QCOMPARE(first.value(), false);
        first.setValue(true);
        // second was built before the write and still reads true, so wrappers do not keep their
        // own copy.
        QCOMPARE(second.value(), true);
        // false is a value, not a removal.
        second.setValue(false);
        QVERIFY(m_store->contains("flag"));
        QCOMPARE(m_store->object("flag"), QVariant(false));

        UserDefault<QStringList> list("list", {}, *m_store);
        // Each modify starts from the stored list, so the two appends accumulate.
        list.modify([](QStringList& l) { l.append("a"); });
        list.modify([](QStringList& l) { l.append("b"); });
        QCOMPARE(list.value(), QStringList({"a", "b"}));
    }

    void optionalNoneRemovesTheKey()
    {
        UserDefault<std::optional<QString>> text("text", QString("fallback"), *m_store);
        text.setValue(QString("x"));
        QCOMPARE(m_store->object("text"), QVariant("x"));
        text.setValue(std::nullopt);
        QVERIFY(!m_store->contains("text"));
        QCOMPARE(text.value(), std::nullopt);
        // Removing an absent key is fine and leaves it absent.
        text.setValue(std::nullopt);
        QVERIFY(!m_store->contains("text"));
    }

    void codableStoresCompactJsonData()
    {
        // No store argument, so it uses the standard store, which init set to m_store.
        CodableUserDefault<QStringList> list("list", {});
        list.setValue({"a", "b/c"});
        QCOMPARE(m_store->object("list").typeId(), QMetaType::QByteArray);
        // Compact JSON has no spaces and leaves the slash unescaped.
        QCOMPARE(m_store->object("list").toByteArray(), QByteArray(R"(["a","b/c"])"));
        // codable gives an expected holding an optional: the outer layer reports decode errors,
        // and the inner one is empty for a missing key.
        auto read = m_store->codable<QStringList>("list");
        QVERIFY(read.has_value());
        QCOMPARE(read->value(), QStringList({"a", "b/c"}));
    }

    // Like UserDefault, a codable setting can be kept in a store of its own.
    void codableKeepsToItsStore()
    {
        UserDefaults own;
        CodableUserDefault<QStringList> list("list", {"default"}, own);
        // container returns the store the setting was built with.
        QCOMPARE(&list.container(), &own);
        list.setValue({"a"});
        QCOMPARE(own.object("list").toByteArray(), QByteArray(R"(["a"])"));
        QVERIFY(!m_store->contains("list"));
        // A new wrapper on the same store sees the list, while one on the standard store has only
        // its default.
        QCOMPARE(CodableUserDefault<QStringList>("list", {}, own).value(), QStringList{"a"});
        QCOMPARE(CodableUserDefault<QStringList>("list", {"default"}).value(),
                 QStringList{"default"});
    }

    void codableEncodingsOfDatesAndData_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QByteArray>("expected");
        // Dates encode as seconds counted from 978307200 seconds after the Unix epoch, so that
        // instant encodes as 0.
        QTest::newRow("reference date")
            << *JsonCoding<QDateTime>::encodeData(QDateTime::fromSecsSinceEpoch(978307200, Qt::UTC))
            << QByteArray("0");
        // 978393600500 ms is 86400.5 s past that reference: one day and half a second.
        QTest::newRow("a day later, fractional")
            << *JsonCoding<QDateTime>::encodeData(
                   QDateTime::fromMSecsSinceEpoch(978393600500LL, Qt::UTC))
            << QByteArray("86400.5");
        // Bytes are written as a quoted Base64 string.
        QTest::newRow("data as Base64")
            << *JsonCoding<QByteArray>::encodeData(QByteArray("\x01\x02\xff", 3))
            << QByteArray(R"("AQL/")");
        QTest::newRow("optional none")
            << *JsonCoding<std::optional<int>>::encodeData(std::nullopt) << QByteArray("null");
        // Object keys come out sorted, latitude before name, whatever order toJson built them in.
        QTest::newRow("record") << *JsonCoding<Place>::encodeData(Place{"Oslo", 59.9})
                                << QByteArray(R"({"latitude":59.9,"name":"Oslo"})");
    }
    void codableEncodingsOfDatesAndData()
    {
        QFETCH(QByteArray, json);
        QFETCH(QByteArray, expected);
        QCOMPARE(json, expected);
    }

    void codableReadsDefaultAndKeepsUndecodableData()
    {
        // The stored object lacks latitude, so Place::fromJson refuses it.
        m_store->setObject("place", QByteArray(R"({"name":"Oslo"})"));
        CodableUserDefault<Place> place("place", Place{"Home", 1});
        // Undecodable data reads as the default, stays in the store untouched, and codable reports
        // it as an error.
        QCOMPARE(place.value(), (Place{"Home", 1}));
        QCOMPARE(m_store->object("place").toByteArray(), QByteArray(R"({"name":"Oslo"})"));
        QVERIFY(!m_store->codable<Place>("place").has_value());

        // A string is not data: it reads as nothing, without an error.
        m_store->setObject("place", QString(R"({"name":"Oslo","latitude":1})"));
        auto asText = m_store->codable<Place>("place");
        QVERIFY(asText.has_value());
        QVERIFY(!asText->has_value());

        // Writing a valid value replaces the bad data, and a fresh wrapper decodes it.
        place.setValue(Place{"Oslo", 59.9});
        QCOMPARE(place.value(), (Place{"Oslo", 59.9}));
        QCOMPARE(CodableUserDefault<Place>("place", Place{}).value(), (Place{"Oslo", 59.9}));
    }

    void codableMissingKeyIsNoneWithoutError()
    {
        auto missing = m_store->codable<int>("nothing");
        QVERIFY(missing.has_value());
        QVERIFY(!missing->has_value());
        // An optional codable setting stores none by removing its key, as the plain optional
        // wrapper does.
        CodableUserDefault<std::optional<Place>> optional("p", std::nullopt);
        QCOMPARE(optional.value(), std::nullopt);
        optional.setValue(Place{"A", 2});
        QVERIFY(m_store->contains("p"));
        optional.setValue(std::nullopt);
        QVERIFY(!m_store->contains("p"));
    }

    void unencodableValueKeepsTheOldData()
    {
        CodableUserDefault<double> number("n", 0);
        number.setValue(1.5);
        // NaN has no JSON form, so the write is dropped and 1.5 stays in both the store and the
        // value.
        number.setValue(std::numeric_limits<double>::quiet_NaN());
        QCOMPARE(m_store->object("n").toByteArray(), QByteArray("1.5"));
        QCOMPARE(number.value(), 1.5);
    }

    void fragmentsMustBeOneWholeValue_data()
    {
        QTest::addColumn<QByteArray>("data");
        // Each input must decode as exactly one JSON value of the wanted type.
        QTest::newRow("two values") << QByteArray("1,2");
        QTest::newRow("bracket escape") << QByteArray("1],[2");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("fraction for int") << QByteArray("1.5");
        QTest::newRow("bool for int") << QByteArray("true");
    }
    void fragmentsMustBeOneWholeValue()
    {
        QFETCH(QByteArray, data);
        // Extra values, empty data, fractions and booleans all fail to decode as an int.
        QVERIFY(!JsonCoding<int>::decodeData(data).has_value());
    }
};

TIRVELLE_TEST_MAIN(SettingsWrappersTest)
#include "tst_SettingsWrappers.moc"
