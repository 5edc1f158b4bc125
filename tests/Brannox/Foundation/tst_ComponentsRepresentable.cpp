/*
 * Checks the helpers that read and merge Components, a name-keyed map of QVariant values. Merging
 * keeps the receiver's entries, and the readers for booleans, numbers, texts and points accept
 * only values of the right JSON kind; anything else gives an empty optional or a null point.
 * rawRepresentable falls back to the default it is given for unknown or wrongly typed stored
 * values. Most inputs go through fromJson or componentsFromJson, so the QVariants have the types
 * that a stored JSON text yields.
 */
#include "tests/Support/TestMain.h"

#include "Brannox/Foundation/ComponentsRepresentable.h"
#include "Brannox/Foundation/WidgetSizeType.h"

#include <QJsonDocument>

using namespace Brannox;

namespace {
// A value as it comes out of a stored JSON text.
QVariant fromJson(const char* json)
{
    // QJsonDocument holds only an object or an array at the top, so the bare value is wrapped in a
    // one-element array and taken back out; this lets scalar texts such as "true" or "1.0" be read
    // on their own.
    return QJsonDocument::fromJson(QByteArray("[") + json + "]").array().first().toVariant();
}
} // namespace

class ComponentsRepresentableTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A key present in both maps keeps the receiver's value ("large" wins over "small"), and keys
    // found only in the source are added, so two two-key maps sharing one key merge into three
    // entries.
    void appendingKeepsTheReceiversValue()
    {
        const Components window{{"size", "large"}, {"pinToTop", true}};
        const Components source{{"size", "small"}, {"url", "https://example.org/a.png"}};
        const Components merged = appending(window, source);
        QCOMPARE(merged.value("size"), QVariant("large"));
        QCOMPARE(merged.value("url"), QVariant("https://example.org/a.png"));
        QCOMPARE(merged.size(), 3);
    }

    // With an empty optional the map comes back unchanged; with a value the key is set, and an
    // existing key is overwritten, as the "x" row shows. A false bool is stored like any other
    // value, not treated as absent.
    void appendingAKey()
    {
        const Components base{{"a", 1}};
        QCOMPARE(appending(base, "a", std::optional<QString>()), base);
        QCOMPARE(appending(base, "a", std::optional<QString>("x")).value("a"), QVariant("x"));
        QCOMPARE(appending(base, "b", std::optional<bool>(false)).value("b"), QVariant(false));
    }

    // Only true, false and numbers equal to exactly 1 or 0 read as booleans. The number 2, the
    // number 0.5, the text "true", JSON null and a missing value all give no value.
    void booleans_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<std::optional<bool>>("expected");
        QTest::newRow("true") << fromJson("true") << std::optional(true);
        QTest::newRow("false") << fromJson("false") << std::optional(false);
        QTest::newRow("one") << fromJson("1") << std::optional(true);
        QTest::newRow("one point zero") << fromJson("1.0") << std::optional(true);
        QTest::newRow("zero") << fromJson("0") << std::optional(false);
        QTest::newRow("two") << fromJson("2") << std::optional<bool>();
        QTest::newRow("one half") << fromJson("0.5") << std::optional<bool>();
        QTest::newRow("text true") << fromJson("\"true\"") << std::optional<bool>();
        QTest::newRow("null") << fromJson("null") << std::optional<bool>();
        QTest::newRow("missing") << QVariant() << std::optional<bool>();
    }

    void booleans()
    {
        QFETCH(QVariant, value);
        QTEST(componentBool(value), "expected");
    }

    // Numbers and texts are never converted into each other: a boolean or a quoted "1" is not a
    // double, and a bare 1 is not a string.
    void numbersAndTexts()
    {
        QCOMPARE(componentDouble(fromJson("12.5")), 12.5);
        QCOMPARE(componentDouble(fromJson("-3")), -3.0);
        QCOMPARE(componentDouble(fromJson("true")), std::nullopt);
        QCOMPARE(componentDouble(fromJson("\"1\"")), std::nullopt);
        QCOMPARE(componentString(fromJson("\"1\"")), QString("1"));
        QCOMPARE(componentString(fromJson("1")), std::nullopt);
    }

    // A point needs both x and y as numbers. If either is missing or of another kind, the whole
    // point reads as a null QPointF rather than a partial one.
    void points_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QPointF>("expected");
        QTest::newRow("both") << R"({"x": 100, "y": 200.5})" << QPointF(100, 200.5);
        QTest::newRow("x only") << R"({"x": 100})" << QPointF();
        QTest::newRow("y is text") << R"({"x": 1, "y": "2"})" << QPointF();
        QTest::newRow("y is a boolean") << R"({"x": 1, "y": true})" << QPointF();
        QTest::newRow("negative") << R"({"x": -10, "y": -0.25})" << QPointF(-10, -0.25);
    }

    void points()
    {
        QFETCH(QString, json);
        const Components components =
            componentsFromJson(QJsonDocument::fromJson(json.toUtf8()).object());
        QTEST(pointFromComponents(components), "expected");
        const QPointF point(3.25, -7);
        // Writing a point with pointComponents and reading it back returns the same coordinates,
        // including a fractional and a negative one.
        QCOMPARE(pointFromComponents(pointComponents(point)), point);
    }

    // The stored text must match a WidgetSizeType raw value. Unknown text, a number or an absent
    // key all give the default that is passed in, here medium.
    void rawRepresentableReads_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<WidgetSizeType>("expected");
        QTest::newRow("raw value") << QVariant("large") << WidgetSizeType::large;
        QTest::newRow("unknown text") << QVariant("huge") << WidgetSizeType::medium;
        QTest::newRow("number") << fromJson("2") << WidgetSizeType::medium;
        QTest::newRow("missing") << QVariant() << WidgetSizeType::medium;
    }

    void rawRepresentableReads()
    {
        QFETCH(QVariant, stored);
        Components components;
        // Only a valid QVariant is inserted, so the "missing" row tests an absent key rather than
        // a key holding an invalid value.
        if (stored.isValid())
            components.insert("size", stored);
        QTEST(rawRepresentable(components, "size", WidgetSizeType::medium), "expected");
    }
};

TIRVELLE_TEST_MAIN(ComponentsRepresentableTest)
#include "tst_ComponentsRepresentable.moc"
