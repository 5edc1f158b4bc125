/*
 * Checks how three settings enumerations are stored as JSON and read back. Theme is stored as its
 * integer position and has its own themeFromJson, themeFromRaw and allThemes. ScreenGridStyle and
 * AppIconPlacement are stored as their case names and go through the generic Brannox toJson,
 * fromJson, toRaw, fromRaw and allCases. The tests fix the stored text and the order of cases,
 * then show that decoding accepts only exact stored values.
 */
#include "Tirvelle/Shell/AppIconPlacement.h"
#include "Tirvelle/Shell/ScreenGridStyle.h"
#include "Tirvelle/Shell/Theme.h"

#include "tests/Support/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Tirvelle;
using Brannox::allCases;
using Brannox::fromJson;
using Brannox::fromRaw;
using Brannox::toJson;
using Brannox::toRaw;

namespace {

// The JSON text of one value, as it is stored.
QByteArray jsonText(const QJsonValue& value)
{
    // A QJsonDocument holds only an array or an object at its top level. The value is therefore
    // wrapped in a one-element array and written compactly, and the brackets are cut off, so "[1]"
    // becomes "1".
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

QJsonValue parsed(const QByteArray& text)
{
    // The same wrap in reverse lets a bare scalar such as 1.5 or null be parsed, and reading index
    // 0 takes it back out.
    return QJsonDocument::fromJson("[" + text + "]").array().at(0);
}

} // namespace

class SettingsEnumerationsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void casesInDeclarationOrderWithTheirStoredText()
    {
        // Theme is written as a number equal to its position in declaration order, and the other
        // two types as quoted case names, so reordering or renaming cases changes what stored
        // settings mean.
        QCOMPARE(jsonText(toJson(Theme::system)), "0");
        QCOMPARE(jsonText(toJson(Theme::dark)), "1");
        QCOMPARE(jsonText(toJson(Theme::light)), "2");
        QCOMPARE(jsonText(toJson(ScreenGridStyle::sonoma)), "\"sonoma\"");
        QCOMPARE(jsonText(toJson(ScreenGridStyle::tirvelle)), "\"tirvelle\"");
        QCOMPARE(jsonText(toJson(AppIconPlacement::menu)), "\"menu\"");
        QCOMPARE(jsonText(toJson(AppIconPlacement::dock)), "\"dock\"");
        QCOMPARE(jsonText(toJson(AppIconPlacement::menuAndDock)), "\"menuAndDock\"");

        QCOMPARE(allThemes, (std::array{Theme::system, Theme::dark, Theme::light}));
        QCOMPARE(allCases<ScreenGridStyle>(),
                 (std::array{ScreenGridStyle::sonoma, ScreenGridStyle::tirvelle}));
        QCOMPARE(allCases<AppIconPlacement>(),
                 (std::array{AppIconPlacement::menu, AppIconPlacement::dock,
                             AppIconPlacement::menuAndDock}));
        // Every case survives a round trip through its own encoder and decoder.
        for (Theme theme : allThemes)
            QCOMPARE(themeFromJson(toJson(theme)), theme);
        for (ScreenGridStyle style : allCases<ScreenGridStyle>())
            QCOMPARE(fromJson<ScreenGridStyle>(toJson(style)), style);
        for (AppIconPlacement placement : allCases<AppIconPlacement>())
            QCOMPARE(fromJson<AppIconPlacement>(toJson(placement)), placement);
    }

    void themeDecoding_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("expected"); // -1: not a theme
        // Only the integers 0 to 2 decode. Out-of-range numbers, 1.5, 1e300, strings (even a valid
        // case name or a quoted digit), booleans and null all give no theme.
        QTest::newRow("0") << QByteArray("0") << 0;
        QTest::newRow("2") << QByteArray("2") << 2;
        QTest::newRow("3") << QByteArray("3") << -1;
        QTest::newRow("-1") << QByteArray("-1") << -1;
        QTest::newRow("fraction") << QByteArray("1.5") << -1;
        QTest::newRow("quoted name") << QByteArray("\"dark\"") << -1;
        QTest::newRow("quoted number") << QByteArray("\"1\"") << -1;
        QTest::newRow("boolean") << QByteArray("true") << -1;
        QTest::newRow("null") << QByteArray("null") << -1;
        QTest::newRow("huge") << QByteArray("1e300") << -1;
    }

    void themeDecoding()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, expected);
        const auto theme = themeFromJson(parsed(json));
        // A decoded theme must equal the case at that raw position, which ties JSON decoding to
        // themeFromRaw.
        if (expected < 0)
            QVERIFY(!theme.has_value());
        else
            QCOMPARE(theme, *themeFromRaw(expected));
    }

    void stringValuedDecodingIsExact_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("isGridStyle");
        QTest::addColumn<bool>("isPlacement");
        // String-valued cases match only the exact case name, with no case folding or trimming,
        // and numbers are refused. Each row is decoded as both types, so a name valid for one
        // enumeration is refused by the other.
        QTest::newRow("sonoma") << QByteArray("\"sonoma\"") << true << false;
        QTest::newRow("capital Sonoma") << QByteArray("\"Sonoma\"") << false << false;
        QTest::newRow("unquoted number") << QByteArray("0") << false << false;
        QTest::newRow("menuAndDock") << QByteArray("\"menuAndDock\"") << false << true;
        QTest::newRow("menuanddock") << QByteArray("\"menuanddock\"") << false << false;
        QTest::newRow("padded") << QByteArray("\" dock\"") << false << false;
    }

    void stringValuedDecodingIsExact()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, isGridStyle);
        QFETCH(bool, isPlacement);
        QCOMPARE(fromJson<ScreenGridStyle>(parsed(json)).has_value(), isGridStyle);
        QCOMPARE(fromJson<AppIconPlacement>(parsed(json)).has_value(), isPlacement);
    }

    void rawValues()
    {
        QCOMPARE(themeFromRaw(3), std::nullopt);
        QCOMPARE(themeFromRaw(-1), std::nullopt);
        // themeFromRaw works on the integer position, while toRaw and fromRaw work on the case
        // name, with the same exact-match rule as the JSON path.
        QCOMPARE(themeFromRaw(1), Theme::dark);
        QCOMPARE(toRaw(ScreenGridStyle::tirvelle), QStringLiteral("tirvelle"));
        QCOMPARE(fromRaw<ScreenGridStyle>(u"Sonoma"), std::nullopt);
        QCOMPARE(fromRaw<AppIconPlacement>(u"dock"), AppIconPlacement::dock);
    }
};

TIRVELLE_TEST_MAIN(SettingsEnumerationsTest)
#include "tst_SettingsEnumerations.moc"
