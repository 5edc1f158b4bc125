/*
 * Tests the WidgetSizeType helpers: raw text both ways, grid size in columns and rows, the one- or
 * two-letter label, compactness, a JSON round trip, the order of cases, rejection of unknown text
 * and of numbers, and hashing by raw value. Each data row feeds one size with its expected values
 * to sizes().
 */
#include "tests/Support/TestMain.h"

#include "Brannox/Foundation/BaseWidget.h"
#include "Brannox/Foundation/WidgetSizeType.h"

using namespace Brannox;

class WidgetSizeTypeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sizes_data()
    {
        QTest::addColumn<WidgetSizeType>("size");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<qint64>("columns");
        QTest::addColumn<qint64>("rows");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("compactWidth");
        QTest::addColumn<bool>("compactHeight");

        // The 1ll literals make the streamed values qint64, since QTest rejects a row value whose
        // type differs from its column's.
        QTest::newRow("small") << WidgetSizeType::small << "small" << 1ll << 1ll << "S" << true
                               << true;
        QTest::newRow("medium") << WidgetSizeType::medium << "medium" << 2ll << 1ll << "M" << false
                                << true;
        QTest::newRow("large") << WidgetSizeType::large << "large" << 2ll << 2ll << "L" << false
                               << false;
        QTest::newRow("xLarge is tall")
            << WidgetSizeType::xLarge << "xLarge" << 2ll << 4ll << "XP" << false << false;
        QTest::newRow("xLandscapeLarge is wide")
            << WidgetSizeType::xLandscapeLarge << "xLandscapeLarge" << 4ll << 2ll << "XL" << false
            << false;
    }

    void sizes()
    {
        QFETCH(WidgetSizeType, size);
        QFETCH(QString, raw);
        QCOMPARE(toRaw(size), raw);
        QCOMPARE(fromRaw<WidgetSizeType>(raw), size);
        QFETCH(qint64, columns);
        QFETCH(qint64, rows);
        // Wide sizes have more columns and tall ones more rows: xLarge is 2×4 and xLandscapeLarge
        // is 4×2.
        QCOMPARE(gridSize(size), (GridSize{columns, rows}));
        // QTEST compares against the current row's column of that name.
        QTEST(charLabel(size), "label");
        QTEST(isCompactWidth(size), "compactWidth");
        QTEST(isCompactHeight(size), "compactHeight");
        // Encoding to JSON and decoding again gives back the same size.
        QCOMPARE(fromJson<WidgetSizeType>(toJson(size)), size);
    }

    void allCasesInDeclarationOrder()
    {
        QStringList ids;
        for (const WidgetSizeType size : allCases<WidgetSizeType>())
            ids << toRaw(size);
        QCOMPARE(ids, (QStringList{"small", "medium", "large", "xLarge", "xLandscapeLarge"}));
        // What kinds that offer every size hand to the size buttons and the tests.
        QCOMPARE(BaseWidget::allSizeTypes(),
                 (QList<WidgetSizeType>{WidgetSizeType::small, WidgetSizeType::medium,
                                        WidgetSizeType::large, WidgetSizeType::xLarge,
                                        WidgetSizeType::xLandscapeLarge}));
    }

    void unknownTextsGiveNoSize_data()
    {
        QTest::addColumn<QString>("text");
        // Matching is exact: case must agree, no blanks are trimmed, and the short labels are not
        // raw values.
        QTest::newRow("capitalised") << "Medium";
        QTest::newRow("empty") << "";
        QTest::newRow("label") << "XL";
        QTest::newRow("trailing blank") << "small ";
    }

    void unknownTextsGiveNoSize()
    {
        QFETCH(QString, text);
        QCOMPARE(fromRaw<WidgetSizeType>(text), std::nullopt);
        const auto decoded = fromJson<WidgetSizeType>(QJsonValue(text));
        QVERIFY(!decoded);
        // The error message names the type and repeats the rejected text.
        QCOMPARE(decoded.error(),
                 "Cannot initialize WidgetSizeType from invalid String value " + text);
    }

    void decodingANumberFails()
    {
        // Only string JSON values are decoded into a size.
        const auto decoded = fromJson<WidgetSizeType>(QJsonValue(2));
        QVERIFY(!decoded);
    }

    void hashingFollowsTheRawValue()
    {
        QSet<WidgetSizeType> set{WidgetSizeType::large, WidgetSizeType::large};
        QCOMPARE(set.size(), 1);
        // The hash of a size equals the hash of its raw text.
        QCOMPARE(qHash(WidgetSizeType::large), qHash(QStringLiteral("large")));
    }
};

TIRVELLE_TEST_MAIN(WidgetSizeTypeTest)
#include "tst_WidgetSizeType.moc"
