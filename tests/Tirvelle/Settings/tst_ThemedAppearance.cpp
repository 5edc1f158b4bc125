/*
 * Checks that an installed ThemedAppearance decides the scheme Brannox::Appearance::current()
 * reports. A light or dark theme overrides the desktop, system passes the desktop's scheme
 * through, and the desktop's accent colour is kept either way. Each test swaps in its own
 * UserDefaults store first and puts the previous one back last. The fake desktop, the preferences
 * and the installed theme live in an inner block, so they are destroyed before the store is
 * restored. The last test uses a palette-based desktop to show that the palette the application
 * sets for a theme is not read back as the desktop's own answer.
 */
#include "Tirvelle/Settings/ThemedAppearance.h"

#include "Tirvelle/Shell/Preferences.h"

#include "Brannox/Controls/AppearancePalette.h"
#include "Brannox/Foundation/UserDefaults.h"
#include "Brannox/Platform/PaletteAppearance.h"
#include "tests/Support/FakeAppearance.h"
#include "tests/Support/FakeLaunchAtLogin.h"
#include "tests/Support/TestMain.h"

#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>
#include <QtTest/QtTest>

using namespace Tirvelle;
using Brannox::ColorScheme;

// Lets ColorScheme travel through QTest data columns, QFETCH and QTEST, which need a registered
// metatype.
Q_DECLARE_METATYPE(Brannox::ColorScheme)

class ThemedAppearanceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs a theme with the desktop's scheme and the expected result; for example "dark
    // over light" sets Theme::dark on a light desktop and expects dark.
    void theThemeDecidesTheScheme_data()
    {
        QTest::addColumn<Theme>("theme");
        QTest::addColumn<ColorScheme>("desktop");
        QTest::addColumn<ColorScheme>("scheme");
        QTest::newRow("system, light desktop")
            << Theme::system << ColorScheme::light << ColorScheme::light;
        QTest::newRow("system, dark desktop")
            << Theme::system << ColorScheme::dark << ColorScheme::dark;
        QTest::newRow("dark over light") << Theme::dark << ColorScheme::light << ColorScheme::dark;
        QTest::newRow("light over dark") << Theme::light << ColorScheme::dark << ColorScheme::light;
    }

    void theThemeDecidesTheScheme()
    {
        QFETCH(Theme, theme);
        QFETCH(ColorScheme, desktop);
        Brannox::UserDefaults store;
        // setStandard returns the store it replaces, kept so it can be put back once the inner
        // block has ended.
        auto* previous = Brannox::UserDefaults::setStandard(&store);
        {
            // The fake reports the row's scheme with a fixed accent colour, which the last
            // comparison expects unchanged whatever the theme.
            Test::FakeAppearance fake(desktop, QColor(0x10, 0x20, 0x30));
            Test::FakeLaunchAtLogin launch;
            Preferences preferences(launch);
            // The theme is set before install, so the installed appearance has to apply a theme
            // already present, not only later changes.
            preferences.setTheme(theme);
            // Declared last, so the handle is destroyed first at the end of the block, before the
            // preferences and the fake desktop.
            auto themed = ThemedAppearance::install(preferences);
            QTEST(Brannox::Appearance::current().colorScheme(), "scheme");
            QCOMPARE(Brannox::Appearance::current().accentColor(), QColor(0x10, 0x20, 0x30));
        }
        Brannox::UserDefaults::setStandard(previous);
    }

    void switchingTheThemeRepaintsAtOnce()
    {
        Brannox::UserDefaults store;
        auto* previous = Brannox::UserDefaults::setStandard(&store);
        {
            Test::FakeAppearance fake(ColorScheme::light);
            Test::FakeLaunchAtLogin launch;
            Preferences preferences(launch);
            auto themed = ThemedAppearance::install(preferences);
            // Counts changed signals from the current appearance, so each real switch shows as
            // exactly one emission.
            QSignalSpy changes(&Brannox::Appearance::current(), &Brannox::Appearance::changed);
            preferences.setTheme(Theme::dark);
            QCOMPARE(changes.size(), 1);
            QCOMPARE(Brannox::Appearance::current().colorScheme(), ColorScheme::dark);
            // An assignment of the same theme repaints nothing.
            preferences.setTheme(Theme::dark);
            QCOMPARE(changes.size(), 1);
            // Back under system, the scheme follows the fake desktop, which is still light.
            preferences.setTheme(Theme::system);
            QCOMPARE(Brannox::Appearance::current().colorScheme(), ColorScheme::light);
            // The desktop's own changes still come through under `system`.
            fake.set(ColorScheme::dark, Qt::red);
            QCOMPARE(Brannox::Appearance::current().colorScheme(), ColorScheme::dark);
            // Resetting the handle uninstalls the theme; the fake's later change must still reach
            // Appearance::current().
            themed.reset();
            // The desktop's appearance is back once the theme goes.
            fake.set(ColorScheme::light, Qt::red);
            QCOMPARE(Brannox::Appearance::current().colorScheme(), ColorScheme::light);
        }
        Brannox::UserDefaults::setStandard(previous);
    }

    // A desktop that names no scheme answers from the palette; the palette the application
    // sets for a theme must not become that answer, or "System" after "Dark" stays dark.
    void systemAfterDarkFollowsTheDesktopsPalette()
    {
        Brannox::UserDefaults store;
        auto* previous = Brannox::UserDefaults::setStandard(&store);
        // Saved because the dark theme changes the application palette, which is restored after
        // the block.
        const QPalette desktopPalette = QGuiApplication::palette();
        // Precondition: the starting palette reads as light, otherwise the light expectations
        // below would prove nothing.
        QVERIFY(Brannox::Appearance::paletteColorScheme() == ColorScheme::light);
        {
            Brannox::PaletteAppearance desktop;
            // setCurrent hands back the appearance it replaces; it is restored at the end of the
            // block, after the theme handle is reset.
            auto* replaced = Brannox::Appearance::setCurrent(&desktop);
            Test::FakeLaunchAtLogin launch;
            Preferences preferences(launch);
            auto themed = ThemedAppearance::install(preferences);
            // Built over the current appearance so that theme changes reach
            // QGuiApplication::palette(), which isDark reads.
            Brannox::AppearancePalette palette(Brannox::Appearance::current());
            // A window colour with lightness below 0.5 counts as dark.
            const auto isDark = [] {
                return QGuiApplication::palette().color(QPalette::Window).lightnessF() < 0.5;
            };
            QVERIFY(!isDark());
            preferences.setTheme(Theme::dark);
            QVERIFY(isDark());
            // This is the step that fails if PaletteAppearance takes the dark palette the theme
            // just set as the desktop's scheme.
            preferences.setTheme(Theme::system);
            QCOMPARE(Brannox::Appearance::current().colorScheme(), ColorScheme::light);
            QVERIFY(!isDark());
            // The theme goes before the replaced appearance is reinstated, so it never wraps an
            // appearance that is being swapped out.
            themed.reset();
            Brannox::Appearance::setCurrent(replaced);
        }
        QGuiApplication::setPalette(desktopPalette);
        Brannox::UserDefaults::setStandard(previous);
    }
};

TIRVELLE_TEST_MAIN(ThemedAppearanceTest)
#include "tst_ThemedAppearance.moc"
