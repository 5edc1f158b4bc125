/*
 * Tests OptionsContext, the edits that the options rows apply to a widget's window. When the size
 * changes, every stored position's origin y is moved by the size's height shift for the grid style
 * in force. That move is published as one window edit and the new size as a second one. The tests
 * also cover the size choices offered per widget kind, pinning on and off, setting palette, custom
 * and global colours with their display names, and the whiteness test used for the pin symbol.
 * Contexts are built over a Preferences object backed by a fake launch-at-login member.
 */
#include "Tirvelle/Options/OptionsContext.h"

#include "Tirvelle/Shell/Preferences.h"

#include "Brannox/Foundation/WidgetColor.h"
#include "Brannox/Time/StopwatchWidget.h"
#include "tests/Support/FakeLaunchAtLogin.h"
#include "tests/Support/TestMain.h"

#include <QSignalSpy>

using Brannox::WidgetSizeType;
using Tirvelle::OptionsContext;
using Tirvelle::Preferences;
using Tirvelle::ScreenGridStyle;

namespace {

Brannox::WidgetPosition at(const QString& screen, QPointF origin)
{
    // The last position field is left empty in every position these tests compare.
    return {screen, origin, QString()};
}

} // namespace

// The edits the options rows make: sizes keep the top edge, pinning flips, colours and their
// names.
class TestOptionsContext : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void heightShift_data()
    {
        QTest::addColumn<WidgetSizeType>("from");
        QTest::addColumn<WidgetSizeType>("to");
        QTest::addColumn<ScreenGridStyle>("style");
        // Shift added to each origin's y; it is negative when the new size is taller, and zero
        // when the height does not change.
        QTest::addColumn<double>("shift");

        QTest::newRow("medium->large, tirvelle") << WidgetSizeType::medium << WidgetSizeType::large
                                                 << ScreenGridStyle::tirvelle << -175.0;
        QTest::newRow("medium->large, sonoma")
            << WidgetSizeType::medium << WidgetSizeType::large << ScreenGridStyle::sonoma << -180.2;
        QTest::newRow("large->medium, sonoma")
            << WidgetSizeType::large << WidgetSizeType::medium << ScreenGridStyle::sonoma << 180.2;
        QTest::newRow("large->xLandscapeLarge keeps the height")
            << WidgetSizeType::large << WidgetSizeType::xLandscapeLarge << ScreenGridStyle::tirvelle
            << 0.0;
        QTest::newRow("small->xLarge, tirvelle")
            << WidgetSizeType::small << WidgetSizeType::xLarge << ScreenGridStyle::tirvelle
            << -525.0; // 155 against 4 x 155 + 3 x 20
        QTest::newRow("same size")
            << WidgetSizeType::medium << WidgetSizeType::medium << ScreenGridStyle::sonoma << 0.0;
    }
    void heightShift()
    {
        QFETCH(WidgetSizeType, from);
        QFETCH(WidgetSizeType, to);
        QFETCH(ScreenGridStyle, style);
        QFETCH(double, shift);
        // Adding 1 to both sides avoids qFuzzyCompare's known failure when one of the compared
        // values is exactly zero, as in the equal-height rows.
        QVERIFY(qFuzzyCompare(1 + OptionsContext::heightShift(from, to, style), 1 + shift));
    }

    void choosingASizeShiftsEveryPositionAlikeThenSetsTheSize()
    {
        Brannox::StopwatchWidget widget(false);
        widget.editWindow([](Brannox::WidgetWindow& window) {
            window.setSizeType(WidgetSizeType::medium);
            window.add(at(QStringLiteral("A"), {100, 500}));
            window.add(at(QStringLiteral("B"), {-40, 20.5}));
        });
        QList<WidgetSizeType> published;
        QList<QList<Brannox::WidgetPosition>> positions;
        connect(&widget, &Brannox::BaseWidget::windowChanged, this, [&] {
            published.append(widget.window().sizeType());
            positions.append(widget.window().positions());
        });

        // Called with the grid style passed directly, not read from preferences.
        OptionsContext::chooseSize(widget, WidgetSizeType::large, ScreenGridStyle::tirvelle);

        // Two edits: the positions move while the size is still the old one.
        QCOMPARE(published, (QList{WidgetSizeType::medium, WidgetSizeType::large}));
        // Both origins move by the same -175: A's y goes from 500 to 325 and B's from 20.5 to
        // -154.5, while the x values stay the same.
        QCOMPARE(positions.first(), (QList{at(QStringLiteral("A"), {100, 325}),
                                           at(QStringLiteral("B"), {-40, -154.5})}));
        // The size edit leaves the positions exactly as the first edit moved them.
        QCOMPARE(widget.window().positions(), positions.first());
    }

    void choosingTheSameOrAnEquallyTallSizeMovesNothing_data()
    {
        QTest::addColumn<WidgetSizeType>("from");
        QTest::addColumn<WidgetSizeType>("to");
        QTest::newRow("same") << WidgetSizeType::large << WidgetSizeType::large;
        QTest::newRow("wider") << WidgetSizeType::large << WidgetSizeType::xLandscapeLarge;
    }
    void choosingTheSameOrAnEquallyTallSizeMovesNothing()
    {
        QFETCH(WidgetSizeType, from);
        QFETCH(WidgetSizeType, to);
        Brannox::StopwatchWidget widget(false);
        widget.editWindow([&](Brannox::WidgetWindow& window) {
            window.setSizeType(from);
            window.add(at(QStringLiteral("A"), {100, 500}));
        });
        QSignalSpy edits(&widget, &Brannox::BaseWidget::windowChanged);
        OptionsContext::chooseSize(widget, to, ScreenGridStyle::sonoma);
        // With a zero shift there is no position edit, only the size edit, so one windowChanged in
        // all.
        QCOMPARE(edits.size(), 1);
        QCOMPARE(widget.window().positions(), QList{at(QStringLiteral("A"), {100, 500})});
        QCOMPARE(widget.window().sizeType(), to);
    }

    void theGridStyleInForceDecides()
    {
        // The instance API reads the grid style from preferences, set here to sonoma.
        Preferences preferences(m_launchAtLogin);
        preferences.setScreenGridStyle(ScreenGridStyle::sonoma);
        OptionsContext context(preferences);
        Brannox::StopwatchWidget widget(false);
        widget.editWindow([](Brannox::WidgetWindow& window) {
            window.setSizeType(WidgetSizeType::medium);
            window.add(at(QStringLiteral("A"), {0, 400}));
        });
        context.chooseSize(&widget, WidgetSizeType::large);
        // Under sonoma, medium to large moves y from 400 to 400 - 180.2.
        QVERIFY(qFuzzyCompare(widget.window().positions().first().origin.y(), 400 - 180.2));
        QCOMPARE(widget.window().sizeType(), WidgetSizeType::large);
        // What QML may pass: a number that names no size.
        context.chooseSize(&widget, WidgetSizeType(7));
        QCOMPARE(widget.window().sizeType(), WidgetSizeType::large);
    }

    void sizeButtonsFollowTheKind()
    {
        Preferences preferences(m_launchAtLogin);
        OptionsContext context(preferences);
        Brannox::StopwatchWidget widget(false);
        QStringList choices;
        for (const QVariant& choice : context.sizeTypes(&widget)) {
            const QVariantMap map = choice.toMap();
            // Each choice map carries the numeric value, the raw name and the short label; they
            // are joined so that their order and content can be compared in one step.
            choices.append(map.value(QStringLiteral("value")).toString() + u' ' +
                           map.value(QStringLiteral("name")).toString() + u' ' +
                           map.value(QStringLiteral("label")).toString());
        }
        QStringList expected;
        for (WidgetSizeType size : widget.supportedSizeTypes())
            expected.append(QString::number(int(size)) + u' ' + Brannox::toRaw(size) + u' ' +
                            Brannox::charLabel(size));
        // The context offers exactly the sizes the widget supports, in the same order.
        QCOMPARE(choices, expected);
        // sizeChoices builds the same maps for any list of sizes. Here xLarge is value 3 with
        // label XP, and xLandscapeLarge is value 4 with label XL.
        QCOMPARE(Brannox::sizeChoices({WidgetSizeType::xLarge, WidgetSizeType::xLandscapeLarge}),
                 (QVariantList{
                     QVariantMap{{"value", 3}, {"name", "xLarge"}, {"label", "XP"}},
                     QVariantMap{{"value", 4}, {"name", "xLandscapeLarge"}, {"label", "XL"}}}));
    }

    void pinningFlips()
    {
        Preferences preferences(m_launchAtLogin);
        OptionsContext context(preferences);
        Brannox::StopwatchWidget widget(false);
        QVERIFY(!widget.window().pinToTop());
        // Each call inverts the window's pin flag, so two calls bring it back to unpinned.
        context.togglePinToTop(&widget);
        QVERIFY(widget.window().pinToTop());
        context.togglePinToTop(&widget);
        QVERIFY(!widget.window().pinToTop());
    }

    void colourNames_data()
    {
        QTest::addColumn<QString>("stored"); // empty: none
        QTest::addColumn<QString>("name");
        // No stored colour reads as "Global", and any hex value reads as "Custom".
        QTest::newRow("none") << QString() << u"Global"_qs;
        QTest::newRow("custom") << u"#123456"_qs << u"Custom"_qs;
        QTest::newRow("appYellow") << u"appYellow"_qs << u"Yellow"_qs;
        QTest::newRow("appRed") << u"appRed"_qs << u"Red"_qs;
        QTest::newRow("appPink") << u"appPink"_qs << u"Pink"_qs;
        QTest::newRow("appCyan") << u"appCyan"_qs << u"Cyan"_qs;
        QTest::newRow("appGreen") << u"appGreen"_qs << u"Green"_qs;
        QTest::newRow("appWhite") << u"appWhite"_qs << u"White"_qs;
    }
    void colourNames()
    {
        QFETCH(QString, stored);
        QFETCH(QString, name);
        Preferences preferences(m_launchAtLogin);
        OptionsContext context(preferences);
        Brannox::StopwatchWidget widget(false);
        widget.editWindow([&](Brannox::WidgetWindow& window) {
            // An empty string stands for no colour at all; any other text is parsed with fromRaw.
            window.setColor(stored.isEmpty() ? std::nullopt
                                             : Brannox::WidgetColor::fromRaw(stored));
        });
        // colorName maps the window's stored colour to its display name.
        QCOMPARE(context.colorName(&widget), name);
    }

    void choosingColours()
    {
        Preferences preferences(m_launchAtLogin);
        OptionsContext context(preferences);
        Brannox::StopwatchWidget widget(false);

        context.setPaletteColor(&widget, QStringLiteral("appCyan"));
        QCOMPARE(context.paletteColorOf(&widget), QStringLiteral("appCyan"));
        // The alpha of 128 is not kept: the stored raw value equals the hex text of the opaque
        // colour.
        context.setCustomColor(&widget, QColor(10, 20, 30, 128));
        QVERIFY(context.hasCustomColor(&widget));
        QCOMPARE(widget.window().color()->rawValue(), Brannox::hexText(QColor(10, 20, 30)));
        // The custom colour seed returns that same RGB.
        QCOMPARE(context.customColorSeed(&widget).rgb(), QColor(10, 20, 30).rgb());
        // A colour that cannot be stored gives the global colour back.
        context.setCustomColor(&widget, QColor());
        QVERIFY(context.hasGlobalColor(&widget));
        QCOMPARE(context.customColorSeed(&widget), QColor(Qt::white));
        context.setPaletteColor(&widget, QStringLiteral("appRed"));
        // setGlobalColor clears a palette colour just as it clears a custom one, leaving no colour
        // on the window.
        context.setGlobalColor(&widget);
        QVERIFY(!widget.window().color());
    }

    void thePinSymbolIsBlackOnlyOnWhite()
    {
        Preferences preferences(m_launchAtLogin);
        OptionsContext context(preferences);
        // Pure white and a very light grey-blue count as whitish; a saturated yellow and black do
        // not.
        QVERIFY(context.isWhitish(QColor(Qt::white)));
        QVERIFY(context.isWhitish(QColor(240, 245, 250)));
        QVERIFY(!context.isWhitish(QColor(255, 204, 0)));
        QVERIFY(!context.isWhitish(QColor(Qt::black)));
    }

private:
    // One fake is shared by every Preferences that the cases build.
    Tirvelle::Test::FakeLaunchAtLogin m_launchAtLogin;
};

TIRVELLE_TEST_MAIN(TestOptionsContext)
#include "tst_OptionsContext.moc"
