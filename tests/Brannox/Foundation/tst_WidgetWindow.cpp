/*
 * Qt Test cases for WidgetWindow: decoding it from Components, encoding it back, and its colour,
 * main-position and per-screen position operations. Data rows go from JSON text through parse into
 * WidgetWindow::fromComponents. Positions are turned back into one-line JSON by compact, so a
 * whole list compares as a single string. The at helper builds positions keyed by screen, with an
 * optional space, which keeps the expected lists short. Cases that involve photo sources hold a
 * FakeMediaKinds for as long as they run.
 */
#include "tests/Support/FakeMediaSource.h"
#include "tests/Support/TestMain.h"

#include "Brannox/Foundation/WidgetWindow.h"

#include <QJsonDocument>

using namespace Brannox;

namespace {

// Goes from JSON text to a QJsonObject to Components. Malformed text makes QJsonDocument return a
// null document, and its object() is empty, so such a row would decode as the empty window.
Components parse(const QString& json)
{
    return componentsFromJson(QJsonDocument::fromJson(json.toUtf8()).object());
}

// Renders a list as one-line JSON with no whitespace, so expected strings in the rows must have no
// spaces. A value that is not a list becomes []. QJsonObject keeps its keys sorted, which is why
// the rows write origin before screen and space.
QString compact(const QVariant& value)
{
    return QString::fromUtf8(
        QJsonDocument(QJsonValue::fromVariant(value).toArray()).toJson(QJsonDocument::Compact));
}

// A space ID is set only when space is given. So at("A", 1, 1) equals WidgetPosition{"A", {1, 1},
// std::nullopt} and compares equal to positions built either way.
WidgetPosition at(const char* screen, double x, double y, const char* space = nullptr)
{
    WidgetPosition position{QString::fromLatin1(screen), {x, y}, std::nullopt};
    if (space)
        position.spaceID = QString::fromLatin1(space);
    return position;
}

} // namespace

class WidgetWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives JSON input and the expected result: the positions as compact JSON, the raw
    // size name, the colour's raw value (or "-" for none), and pinToTop.
    void decodes_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("positions");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("color");
        QTest::addColumn<bool>("pinToTop");

        // An empty object decodes to no positions, medium size, no colour and not pinned; every
        // other row differs from this in one field.
        QTest::newRow("empty") << "{}"
                               << "[]"
                               << "medium"
                               << "-" << false;
        QTest::newRow("legacy position") << R"({"position": {"x": 100, "y": 200}})"
                                         << R"([{"origin":{"x":100,"y":200}}])"
                                         << "medium"
                                         << "-" << false;
        // A positions array that is present but empty still wins, so the legacy position is
        // ignored.
        QTest::newRow("empty positions win over legacy")
            << R"({"positions": [], "position": {"x": 1, "y": 2}})"
            << "[]"
            << "medium"
            << "-" << false;
        // When positions has the wrong type, or any element is not an object, the whole array is
        // dropped and the legacy position is used instead.
        QTest::newRow("positions as text fall back to legacy")
            << R"({"positions": "x", "position": {"x": 1, "y": 2}})"
            << R"([{"origin":{"x":1,"y":2}}])"
            << "medium"
            << "-" << false;
        QTest::newRow("mixed array falls back to legacy")
            << R"({"positions": [{"screen": "A"}, 3], "position": {"x": 5, "y": 6}})"
            << R"([{"origin":{"x":5,"y":6}}])"
            << "medium"
            << "-" << false;
        // A legacy position that is not an object yields nothing.
        QTest::newRow("legacy that is no dictionary") << R"({"position": [1, 2]})"
                                                      << "[]"
                                                      << "medium"
                                                      << "-" << false;
        // Fields are checked one by one. In the second entry, the numeric screen and the array
        // space are dropped and the origin, which lacks y, becomes 0,0, yet the entry is still
        // kept.
        QTest::newRow("full position")
            << R"({"positions": [{"screen": "S1", "space": "D1", "origin": {"x": 10, "y": 20}},
                                 {"screen": 7, "space": ["x"], "origin": {"x": 1}}]})"
            << R"([{"origin":{"x":10,"y":20},"screen":"S1","space":"D1"},{"origin":{"x":0,"y":0}}])"
            << "medium"
            << "-" << false;
        // An origin needs both coordinates: with only x, the whole origin falls back to 0,0
        // instead of keeping x = 4.
        QTest::newRow("origin with x only") << R"({"positions": [{"origin": {"x": 4}}]})"
                                            << R"([{"origin":{"x":0,"y":0}}])"
                                            << "medium"
                                            << "-" << false;
        QTest::newRow("size") << R"({"size": "xLandscapeLarge"})"
                              << "[]"
                              << "xLandscapeLarge"
                              << "-" << false;
        // A size name outside the known set, or a non-text size, falls back to medium.
        QTest::newRow("unknown size") << R"({"size": "Large"})"
                                      << "[]"
                                      << "medium"
                                      << "-" << false;
        QTest::newRow("size as number") << R"({"size": 2})"
                                        << "[]"
                                        << "medium"
                                        << "-" << false;
        QTest::newRow("palette colour") << R"({"color": "appGreen"})"
                                        << "[]"
                                        << "medium"
                                        << "appGreen" << false;
        // A hex colour is stored as six upper-case digits without the hash, so #10a0ff reads back
        // as 10A0FF.
        QTest::newRow("custom colour") << R"({"color": "#10a0ff"})"
                                       << "[]"
                                       << "medium"
                                       << "10A0FF" << false;
        // Empty text and a number both give no colour, which leaves the window on the global
        // colour.
        QTest::newRow("empty colour text") << R"({"color": ""})"
                                           << "[]"
                                           << "medium"
                                           << "-" << false;
        QTest::newRow("colour as number") << R"({"color": 16711680})"
                                          << "[]"
                                          << "medium"
                                          << "-" << false;
        QTest::newRow("pinned") << R"({"pinToTop": true})"
                                << "[]"
                                << "medium"
                                << "-" << true;
        // These rows show that 1 counts as pinned, while 2 and the text "true" do not.
        QTest::newRow("pinned as 1") << R"({"pinToTop": 1})"
                                     << "[]"
                                     << "medium"
                                     << "-" << true;
        QTest::newRow("pinned as 2") << R"({"pinToTop": 2})"
                                     << "[]"
                                     << "medium"
                                     << "-" << false;
        QTest::newRow("pinned as text") << R"({"pinToTop": "true"})"
                                        << "[]"
                                        << "medium"
                                        << "-" << false;
    }

    // Besides the row's columns, every row checks that JSON naming no photo source decodes to
    // none.
    void decodes()
    {
        QFETCH(QString, json);
        const WidgetWindow window = WidgetWindow::fromComponents(parse(json));
        QVariantList positions;
        for (const WidgetPosition& position : window.positions())
            positions.append(position.components());
        // Each position is encoded through its own components(), so this checks decoding and
        // per-position encoding together.
        QTEST(compact(positions), "positions");
        QTEST(toRaw(window.sizeType()), "size");
        // A missing colour is mapped to "-" so that one string column covers both cases.
        QTEST(window.color() ? window.color()->rawValue() : QStringLiteral("-"), "color");
        QTEST(window.pinToTop(), "pinToTop");
        QVERIFY(!window.photoSource());
    }

    // A fresh window writes all five keys even when they hold defaults, but writes color only once
    // a colour is set.
    void encodesEveryKeyButAnAbsentColour()
    {
        WidgetWindow window;
        window.add(WidgetPosition{std::nullopt, {1, 2}, std::nullopt});
        window.setPhotoBlur(true);
        Components components = window.components();
        QCOMPARE(components.keys(),
                 (QStringList{"photoBlur", "photoOverlay", "pinToTop", "positions", "size"}));
        // A position with no screen or space writes only its origin.
        QCOMPARE(compact(components.value("positions")), R"([{"origin":{"x":1,"y":2}}])");
        QCOMPARE(components.value("photoBlur"), QVariant(true));
        QCOMPARE(components.value("pinToTop"), QVariant(false));

        window.setPaletteColor(PaletteColor::appGreen);
        QCOMPARE(window.components().value("color"), QVariant("appGreen"));
    }

    // The data goes through serialized JSON text rather than staying in Components. So 10.5, -20
    // and the raw colour must survive conversion to JSON numbers and strings and back.
    void roundTripsThroughJsonText()
    {
        WidgetWindow window;
        window.setSizeType(WidgetSizeType::xLarge);
        window.setColor(WidgetColor::raw(QColor(0x12, 0xAB, 0xEF)));
        window.setPinToTop(true);
        window.setPhotoOverlay(true);
        window.add(at("S1", 10.5, -20, "D1"));
        // A position with a space but no screen.
        window.add(WidgetPosition{std::nullopt, {3, 4}, QStringLiteral("D2")});
        const QByteArray text = QJsonDocument(toJsonObject(window.components())).toJson();
        const WidgetWindow back = WidgetWindow::fromComponents(
            componentsFromJson(QJsonDocument::fromJson(text).object()));
        QCOMPARE(back.positions(), window.positions());
        QCOMPARE(back.sizeType(), WidgetSizeType::xLarge);
        QCOMPARE(back.color(), window.color());
        QVERIFY(back.pinToTop() && back.photoOverlay() && !back.photoBlur());
        // Comparing the full Components last catches keys that the field checks above do not
        // cover.
        QCOMPARE(back.components(), window.components());
    }

    // The legacy single position is only read: encoding writes it under positions and drops the
    // old key.
    void legacyPositionIsWrittenAsPositions()
    {
        const WidgetWindow window =
            WidgetWindow::fromComponents(parse(R"({"position": {"x": 100, "y": 200}})"));
        const Components components = window.components();
        QVERIFY(!components.contains("position"));
        QCOMPARE(compact(components.value("positions")), R"([{"origin":{"x":100,"y":200}}])");
    }

    // The source's own keys are merged flat into the window's Components. Where keys clash (size,
    // pinToTop), the window's values win: small and false, not xLarge and true.
    void photoSourceKeysMergeUnderTheWindows()
    {
        Tirvelle::Test::FakeMediaKinds kinds;
        WidgetWindow window;
        window.setSizeType(WidgetSizeType::small);
        window.setPhotoSource(std::make_shared<Tirvelle::Test::FakePhotoSource>(
            MediaSourceKind::url, Components{{"url", "https://example.org/p.png"},
                                             {"size", "xLarge"},
                                             {"pinToTop", true}}));
        const Components components = window.components();
        QCOMPARE(components.value("size"), QVariant("small"));
        QCOMPARE(components.value("pinToTop"), QVariant(false));
        // photoSource holds the kind name, and the source's url sits beside it at the top level.
        QCOMPARE(components.value("photoSource"), QVariant("url"));
        QCOMPARE(components.value("url"), QVariant("https://example.org/p.png"));

        // Decoding builds a new source of the same kind with a fresh id, and encoding that again
        // gives identical Components.
        const WidgetWindow back = WidgetWindow::fromComponents(components);
        QVERIFY(back.photoSource());
        QCOMPARE(back.photoSource()->kind(), MediaSourceKind::url);
        QVERIFY(back.photoSource()->id() != window.photoSource()->id());
        QCOMPARE(back.components(), components);
    }

    // Even with FakeMediaKinds alive, the kind name image decodes to no photo source.
    void onlyPictureSourcesBecomeBackgrounds()
    {
        Tirvelle::Test::FakeMediaKinds kinds;
        const WidgetWindow window =
            WidgetWindow::fromComponents(parse(R"({"photoSource": "image"})"));
        QVERIFY(!window.photoSource());
    }

    // A window's colour has three states: global (none), palette, and custom raw. Setting a raw
    // colour clears the palette value, and setting the palette to nullopt returns to global.
    void paletteColour()
    {
        WidgetWindow window;
        QVERIFY(window.isGlobalColor());
        QCOMPARE(window.paletteColor(), std::nullopt);
        window.setPaletteColor(PaletteColor::appPink);
        QCOMPARE(window.paletteColor(), PaletteColor::appPink);
        QVERIFY(!window.isCustomColor());
        window.setColor(WidgetColor::raw(Qt::blue));
        QVERIFY(window.isCustomColor());
        QCOMPARE(window.paletteColor(), std::nullopt);
        window.setPaletteColor(std::nullopt);
        QVERIFY(window.isGlobalColor());
        // With no size set, gridSize is 2 by 1.
        QCOMPARE(window.gridSize(), (GridSize{2, 1}));
    }

    // The main position is entry 0 of the list. On an empty list, setting it appends it; otherwise
    // it replaces only entry 0 and keeps B and C in order.
    void mainPosition()
    {
        WidgetWindow window;
        QCOMPARE(window.mainPosition(), std::nullopt);
        window.setMainPosition(at("A", 1, 1));
        QCOMPARE(window.positions(), QList<WidgetPosition>{at("A", 1, 1)});
        window.add(at("B", 2, 2));
        window.add(at("C", 3, 3));
        window.setMainPosition(at("Z", 9, 9));
        QCOMPARE(window.positions(),
                 (QList<WidgetPosition>{at("Z", 9, 9), at("B", 2, 2), at("C", 3, 3)}));
        QCOMPARE(window.mainPosition(), at("Z", 9, 9));
        window.resetPositions();
        QCOMPARE(window.mainPosition(), std::nullopt);
    }

    // Each row starts from A(1,1,space D), B(2,2), A(3,3) and a screenless (5,5), built in
    // positionOperations. The operation text names the action and, after a space, the screen.
    void positionOperations_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QList<WidgetPosition>>("expected");
        const WidgetPosition none{std::nullopt, {5, 5}, std::nullopt};
        // updateOrigin changes only the first position on screen A; the second A at 3,3 is left
        // alone.
        QTest::newRow("update origin, first match only")
            << "origin A" << QList{at("A", 50, 60, "D"), at("B", 2, 2), at("A", 3, 3), none};
        QTest::newRow("update origin, unknown screen")
            << "origin X" << QList{at("A", 1, 1, "D"), at("B", 2, 2), at("A", 3, 3), none};
        QTest::newRow("update space")
            << "space B" << QList{at("A", 1, 1, "D"), at("B", 2, 2, "N"), at("A", 3, 3), none};
        // Rows naming an unknown screen expect the list unchanged.
        QTest::newRow("update space, unknown screen")
            << "space X" << QList{at("A", 1, 1, "D"), at("B", 2, 2), at("A", 3, 3), none};
        // move replaces the matching entry in place, with screen C, space N and origin 7,8,
        // keeping its index.
        QTest::newRow("move") << "move B"
                              << QList{at("A", 1, 1, "D"), at("C", 7, 8, "N"), at("A", 3, 3), none};
        QTest::newRow("move, unknown screen")
            << "move X" << QList{at("A", 1, 1, "D"), at("B", 2, 2), at("A", 3, 3), none};
        // shift moves every position by the offset, the screenless one included: 1 - 60 = -59 and
        // 5 - 60 = -55.
        QTest::newRow("shift") << "shift"
                               << QList{at("A", 1, -59, "D"), at("B", 2, -58), at("A", 3, -57),
                                        WidgetPosition{std::nullopt, {5, -55}, std::nullopt}};
    }

    void positionOperations()
    {
        QFETCH(QString, operation);
        WidgetWindow window;
        for (const auto& position : {at("A", 1, 1, "D"), at("B", 2, 2), at("A", 3, 3),
                                     WidgetPosition{std::nullopt, {5, 5}, std::nullopt}})
            window.add(position);
        // section(' ', 1) takes the word after the first space; for shift it is empty and not
        // used.
        const QString screen = operation.section(' ', 1);
        if (operation.startsWith("origin"))
            window.updateOrigin({50, 60}, screen);
        else if (operation.startsWith("space"))
            window.updateSpaceID("N", screen);
        else if (operation.startsWith("move"))
            window.move(screen, "C", "N", {7, 8});
        else
            window.shiftAllPositions(0, -60);
        QTEST(window.positions(), "expected");
    }

    // Lookup by screen is exact and case-sensitive and returns the first match. An empty name
    // matches nothing, even though one entry has no screen.
    void findingPositions()
    {
        WidgetWindow window;
        window.add(WidgetPosition{std::nullopt, {5, 5}, std::nullopt});
        window.add(at("A", 1, 1));
        window.add(at("A", 2, 2));
        QCOMPARE(window.position("A"), at("A", 1, 1));
        QCOMPARE(window.position("a"), std::nullopt);
        QCOMPARE(window.position(""), std::nullopt);
        // The screenless entry added first encodes only its origin.
        QCOMPARE(window.positions().first().components().keys(), QStringList{"origin"});
    }

    // Decoding empty Components must equal the shared default, which ties fromComponents'
    // fallbacks to defaultWindow.
    void defaultWindow()
    {
        const WidgetWindow& window = WidgetWindow::defaultWindow();
        QCOMPARE(window.sizeType(), WidgetSizeType::medium);
        QVERIFY(window.isGlobalColor() && !window.photoSource() && window.positions().isEmpty());
        QVERIFY(!window.pinToTop() && !window.photoOverlay() && !window.photoBlur());
        QCOMPARE(WidgetWindow::fromComponents({}).components(), window.components());
    }
};

TIRVELLE_TEST_MAIN(WidgetWindowTest)
#include "tst_WidgetWindow.moc"
