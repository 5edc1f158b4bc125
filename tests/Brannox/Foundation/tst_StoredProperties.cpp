/*
 * Tests StoredProperties, a table whose entries each bind a key to a Record member with a default,
 * an optional check or mender, and an optional getter for writing. read fills a Record from stored
 * components entry by entry in table order, so a default may depend on members read before it.
 * components writes the record back and leaves out values that are none. The read helper runs that
 * round trip, and text turns components into compact JSON for exact comparison.
 */
#include "Brannox/Foundation/StoredProperties.h"
#include "Brannox/Foundation/WidgetSizeType.h"
#include "tests/Support/TestMain.h"

#include <QJsonDocument>

using namespace Brannox;

namespace {

// A record with one property of each sort a kind keeps.
struct Record
{
    bool flag{};
    double count{};
    QString name;
    QString mode;
    std::optional<QString> note;
    WidgetSizeType size{};
    QDateTime when;
    QList<double> marks;
    QString id;
    double shown{};

    // The getter for shown, so shown is written doubled.
    double shownTwice() const { return shown * 2; }

    // The check for id: an empty identity is refused.
    static bool notEmpty(const QString& text) { return !text.isEmpty(); }
    // Mends a name by trimming it; a blank one is refused.
    static std::optional<QString> trimmed(const QString& text)
    {
        const QString mended = text.trimmed();
        return mended.isEmpty() ? std::nullopt : std::optional(mended);
    }

    static const StoredProperties<Record>& properties()
    {
        // Counts generated identities across every read, so each default id differs from the last.
        static int identities = 0;
        // Order matters: mode's default reads flag, so flag comes first; when is kept as seconds
        // since 1970, and id's default is a function called anew each time.
        static const StoredProperties<Record> table{
            stored(QLatin1StringView("flag"), &Record::flag, true),
            stored(QLatin1StringView("count"), &Record::count, 3.0),
            stored(QLatin1StringView("name"), &Record::name, QStringLiteral("Name"), trimmed),
            // Its default follows the flag read before it.
            stored(QLatin1StringView("mode"), &Record::mode,
                   [](const Record& r) { return r.flag ? u"on"_qs : u"off"_qs; }),
            stored(QLatin1StringView("note"), &Record::note, std::nullopt),
            stored(QLatin1StringView("size"), &Record::size, WidgetSizeType::medium),
            stored<SecondsSince1970>(QLatin1StringView("when"), &Record::when,
                                     QDateTime::fromSecsSinceEpoch(0, QTimeZone::utc())),
            stored(QLatin1StringView("marks"), &Record::marks, QList<double>{}),
            stored(
                QLatin1StringView("id"), &Record::id, [] { return QString::number(++identities); },
                notEmpty),
            stored(QLatin1StringView("shown"), &Record::shown, 0.0, anyValue, &Record::shownTwice),
        };
        return table;
    }
};

Components read(const Components& stored)
{
    Record record;
    // Reading and then writing back shows what a stored input becomes once defaults, checks and
    // getters apply.
    Record::properties().read(record, stored);
    return Record::properties().components(record);
}

QString text(const Components& components)
{
    // Compact JSON sorts object keys, so the text is stable whatever the components' order.
    return QString::fromUtf8(
        QJsonDocument(toJsonObject(components)).toJson(QJsonDocument::Compact));
}

} // namespace

class TestStoredProperties : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaultsAreTheTables()
    {
        Record record;
        // With no stored input, every member takes its table default, including mode's, which sees
        // flag already true.
        Record::properties().setDefaults(record);
        QCOMPARE(record.flag, true);
        QCOMPARE(record.count, 3.0);
        QCOMPARE(record.name, u"Name"_qs);
        QCOMPARE(record.mode, u"on"_qs);
        QCOMPARE(record.note, std::nullopt);
        QCOMPARE(record.size, WidgetSizeType::medium);
        QCOMPARE(record.when.toMSecsSinceEpoch(), 0);
        QVERIFY(!record.id.isEmpty());
        const Components written = Record::properties().components(record);
        // A value that is none leaves its key out.
        QVERIFY(!written.contains(u"note"_qs));
        QCOMPARE(Record::properties().keys(),
                 (QStringList{"flag", "count", "name", "mode", "note", "size", "when", "marks",
                              "id", "shown"}));
    }

    // Each stray entry gives its own default (or its check's verdict) and leaves the others.
    void oneEntryAtATime_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("written"); // invalid: left out
        QTest::newRow("flag as text") << u"flag"_qs << QVariant(u"no"_qs) << QVariant(true);
        QTest::newRow("flag as 0") << u"flag"_qs << QVariant(0) << QVariant(false);
        // 0.5 is neither 0 nor 1, so the flag keeps its default of true, while 0 reads as false.
        QTest::newRow("flag as 0.5") << u"flag"_qs << QVariant(0.5) << QVariant(true);
        QTest::newRow("count as text") << u"count"_qs << QVariant(u"7"_qs) << QVariant(3.0);
        QTest::newRow("count as bool") << u"count"_qs << QVariant(true) << QVariant(3.0);
        // Only finite numbers pass as count; text, bools and infinity give the default of 3.
        QTest::newRow("count infinite") << u"count"_qs << QVariant(qInf()) << QVariant(3.0);
        QTest::newRow("name mended") << u"name"_qs << QVariant(u"  Ada "_qs) << QVariant(u"Ada"_qs);
        // Blank after trimming is refused, so the default Name is used.
        QTest::newRow("name refused") << u"name"_qs << QVariant(u"   "_qs) << QVariant(u"Name"_qs);
        QTest::newRow("note kept") << u"note"_qs << QVariant(u"hi"_qs) << QVariant(u"hi"_qs);
        // A mistyped note becomes none, so its key is absent from the output.
        QTest::newRow("note mistyped") << u"note"_qs << QVariant(5) << QVariant();
        QTest::newRow("size by raw text")
            << u"size"_qs << QVariant(u"large"_qs) << QVariant(u"large"_qs);
        // Unknown size text falls back to medium.
        QTest::newRow("size unknown")
            << u"size"_qs << QVariant(u"huge"_qs) << QVariant(u"medium"_qs);
        QTest::newRow("when to the millisecond") << u"when"_qs << QVariant(1.5) << QVariant(1.5);
        // 1e300 seconds lies past any date, so when falls back to the epoch, written as 0.
        QTest::newRow("when beyond any calendar") << u"when"_qs << QVariant(1e300) << QVariant(0.0);
        QTest::newRow("marks") << u"marks"_qs << QVariant(QVariantList{1, 2.5})
                               << QVariant(QVariantList{1.0, 2.5});
        // One bad element refuses the whole list and gives the empty default.
        QTest::newRow("marks with a text")
            << u"marks"_qs << QVariant(QVariantList{1, u"x"_qs}) << QVariant(QVariantList{});
        // The stored 2 is read into shown, then written through shownTwice as 4.
        QTest::newRow("shown is written as its getter says")
            << u"shown"_qs << QVariant(2) << QVariant(4.0);
    }
    void oneEntryAtATime()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(QVariant, written);
        // Every other key holds a valid value, so each must come back unchanged whatever the one
        // stray entry holds.
        const Components others{{u"flag"_qs, true},    {u"count"_qs, 9.0},
                                {u"name"_qs, u"N"_qs}, {u"mode"_qs, u"m"_qs},
                                {u"note"_qs, u"n"_qs}, {u"size"_qs, u"small"_qs},
                                {u"when"_qs, 60.0},    {u"marks"_qs, QVariantList{4.0}},
                                {u"id"_qs, u"A"_qs},   {u"shown"_qs, 1.0}};
        Components input = others;
        input.insert(key, stored);
        const Components result = read(input);
        for (auto it = others.cbegin(); it != others.cend(); ++it) {
            if (it.key() == key)
                continue;
            // shown always comes back doubled, so 1 becomes 2.
            const QVariant expected = it.key() == u"shown" ? QVariant(2.0) : it.value();
            QCOMPARE(QJsonValue::fromVariant(result.value(it.key())),
                     QJsonValue::fromVariant(expected));
        }
        // An invalid written value means the key must be absent.
        QCOMPARE(result.contains(key), written.isValid());
        if (written.isValid())
            QCOMPARE(QJsonValue::fromVariant(result.value(key)), QJsonValue::fromVariant(written));
    }

    // A refused identity is a new one, as is a missing one.
    void aRefusedValueTakesAFreshDefault()
    {
        // An empty id fails notEmpty, so each read calls the default again and gets a new number.
        const Components first = read({{u"id"_qs, QString()}});
        const Components second = read({{u"id"_qs, QString()}});
        QVERIFY(!first.value(u"id"_qs).toString().isEmpty());
        QVERIFY(first.value(u"id"_qs) != second.value(u"id"_qs));
    }

    void aDefaultSeesTheEntriesBeforeIt()
    {
        // Without mode, its default sees flag false and gives off; a stored mode wins.
        QCOMPARE(read({{u"flag"_qs, false}}).value(u"mode"_qs), QVariant(u"off"_qs));
        QCOMPARE(read({{u"flag"_qs, false}, {u"mode"_qs, u"x"_qs}}).value(u"mode"_qs),
                 QVariant(u"x"_qs));
    }

    void theTextIsTheSameAfterARoundTrip()
    {
        const Components stored{{u"flag"_qs, false},
                                {u"count"_qs, 2},
                                {u"name"_qs, u"A"_qs},
                                {u"mode"_qs, u"m"_qs},
                                {u"size"_qs, u"large"_qs},
                                {u"when"_qs, 1.25},
                                {u"marks"_qs, QVariantList{1, 2}},
                                {u"id"_qs, u"X"_qs},
                                {u"shown"_qs, 3}};
        // Whole numbers such as count 2 print without a decimal point, shown 3 prints as 6, and
        // note is absent.
        const Components once = read(stored);
        QCOMPARE(
            text(once),
            uR"({"count":2,"flag":false,"id":"X","marks":[1,2],"mode":"m","name":"A","shown":6,"size":"large","when":1.25})"_qs);
    }
};

TIRVELLE_TEST_MAIN(TestStoredProperties)
#include "tst_StoredProperties.moc"
