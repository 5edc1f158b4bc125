#include "Tirvelle/Settings/SettingsContext.h"

#include "Tirvelle/Settings/SettingsHints.h"
#include "Tirvelle/Shell/HotKeys.h"
#include "Tirvelle/Shell/Preferences.h"

#include "Brannox/Foundation/UserDefaults.h"
#include "tests/Support/TestMain.h"
#include "tests/Tirvelle/Settings/SettingsFixture.h"

#include <QSignalSpy>
#include <QtTest/QtTest>

using namespace Tirvelle;

using Fixture = Test::SettingsFixture;

class SettingsContextTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Counts are UTF-8 bytes. U+200B and U+200D take 3 bytes each, so losing one changes the
    // count.
    void hintsKeepTheirBytes_data()
    {
        QTest::addColumn<QString>("hint");
        QTest::addColumn<int>("bytes");
        // The monitors hint joins the woman and the laptop with U+200D; each group of invaders
        // has two U+200B before its third invader.
        QTest::newRow("mirror on all monitors") << SettingsHints::mirrorAllMonitors() << 163;
        QTest::newRow("mirror on all spaces") << SettingsHints::mirrorAllSpaces() << 105;
    }

    void hintsKeepTheirBytes()
    {
        QFETCH(QString, hint);
        // The cast to int matches the int column that QTEST compares against.
        QTEST(int(hint.toUtf8().size()), "bytes");
    }

    // Checks placement as well as count: the joined emoji run ends the monitors hint, and the
    // spaces hint holds the invader, U+200B, U+200B, invader pattern exactly twice.
    void theInvisibleCharactersSitWhereTheyBelong()
    {
        QVERIFY(SettingsHints::mirrorAllMonitors().endsWith(QStringLiteral(
            u"\U0001F469\u200D\U0001F4BB\U0001F5A5\uFE0F\U0001F5A5\uFE0F\U0001F5A5")));
        QCOMPARE(SettingsHints::mirrorAllSpaces().count(
                     QStringLiteral(u"\U0001F47E\u200B\u200B\U0001F47E")),
                 2);
        QVERIFY(SettingsHints::mirrorAllMonitors().contains(QLatin1Char('\n')));
    }

    // Every "2023" becomes the given year and other years stay. For example, the first row gets
    // two replacements and "© 2019 Tirvelle" is left as it is.
    void theRightsLineTakesTheCurrentYear_data()
    {
        QTest::addColumn<QString>("copyright");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("expected");
        QTest::newRow("twice") << "© 2023 Tirvelle. 2023 and on." << 2026
                               << "© 2026 Tirvelle. 2026 and on.";
        QTest::newRow("another year") << "© 2023 Tirvelle" << 2031 << "© 2031 Tirvelle";
        QTest::newRow("without 2023") << "© 2019 Tirvelle" << 2026 << "© 2019 Tirvelle";
        QTest::newRow("empty") << "" << 2026 << "";
    }

    void theRightsLineTakesTheCurrentYear()
    {
        QFETCH(QString, copyright);
        QFETCH(int, year);
        QTEST(SettingsContext::rightsLine(copyright, year), "expected");
        Fixture fixture;
        SettingsContext context(fixture.environment(
            AppBundle({{QStringLiteral("NSHumanReadableCopyright"), copyright}}), year));
        QTEST(context.rightsLine(), "expected");
    }

    void missingBundleValuesFallBack()
    {
        Fixture fixture;
        SettingsContext context(fixture.environment(AppBundle({})));
        QCOMPARE(context.appName(), QStringLiteral("Tirvelle"));
        QCOMPARE(context.appVersion(), QStringLiteral("???"));
        QCOMPARE(context.rightsLine(), QString());
        QCOMPARE(context.appIcon(), QUrl());
    }

    // updateNow() must return normally while no update is known.
    void withoutAnUpdateCheckerNoUpdateIsKnown()
    {
        Fixture fixture;
        SettingsContext context(fixture.environment());
        QVERIFY(!context.hasUpdate());
        QCOMPARE(context.availableVersion(), QString());
        QCOMPARE(context.updateDescription(), QString());
        context.updateNow();
    }

    // Rows with Control, Alt or Meta, and a function key alone, are accepted. A plain letter,
    // Shift with a letter, and a lone modifier key are refused.
    void recordingAShortcut_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("recorded");
        QTest::newRow("ctrl+alt+k")
            << int(Qt::Key_K) << int(Qt::ControlModifier | Qt::AltModifier) << true;
        QTest::newRow("super+shift+w")
            << int(Qt::Key_W) << int(Qt::MetaModifier | Qt::ShiftModifier) << true;
        QTest::newRow("f5 alone") << int(Qt::Key_F5) << 0 << true;
        QTest::newRow("a plain letter") << int(Qt::Key_K) << 0 << false;
        QTest::newRow("shift and a letter") << int(Qt::Key_K) << int(Qt::ShiftModifier) << false;
        QTest::newRow("a modifier alone")
            << int(Qt::Key_Control) << int(Qt::ControlModifier) << false;
        QTest::newRow("keypad flag dropped")
            << int(Qt::Key_5) << int(Qt::ControlModifier | Qt::KeypadModifier) << true;
    }

    // On success the fake holds the combination, has grabbed it, the store has a non-empty string
    // under the service's key, and shortcutsChanged fired. On refusal the shortcut stays and no
    // signal fires.
    void recordingAShortcut()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, recorded);
        Fixture fixture;
        SettingsContext context(fixture.environment());
        const QString name = HotKeys::addNoteWidget();
        const auto before = fixture.hotKeys.shortcut(name);
        QSignalSpy changes(&context, &SettingsContext::shortcutsChanged);
        QCOMPARE(context.recordShortcut(name, key, modifiers), recorded);
        const auto stored = fixture.store.object(HotKeyService::storageKey(name)).toString();
        if (recorded) {
            // Masking the keypad flag turns Control|Keypad with 5 into plain Control+5, which the
            // context is expected to store.
            const Qt::KeyboardModifiers held = Qt::KeyboardModifiers::fromInt(modifiers) &
                                               ~Qt::KeyboardModifiers(Qt::KeypadModifier);
            const QKeyCombination expected(held, Qt::Key(key));
            QCOMPARE(fixture.hotKeys.shortcut(name), expected);
            QVERIFY(fixture.hotKeys.grabbed.contains(expected));
            QVERIFY(!stored.isEmpty());
            QVERIFY(changes.size() >= 1);
            QCOMPARE(context.shortcutText(name),
                     QKeySequence(expected).toString(QKeySequence::NativeText));
        } else {
            QCOMPARE(fixture.hotKeys.shortcut(name), before);
            QCOMPARE(changes.size(), 0);
        }
    }

    // The fake reports Control+Alt+J as taken before the context exists. The name counts as taken
    // only once it holds that combination. Clearing empties both its text and the stored string.
    void aTakenShortcutIsShownAsTaken()
    {
        Fixture fixture;
        const QKeyCombination held(Qt::ControlModifier | Qt::AltModifier, Qt::Key_J);
        fixture.hotKeys.taken.append(held);
        SettingsContext context(fixture.environment());
        const QString name = HotKeys::openSideMenu();
        QVERIFY(!context.isShortcutTaken(name));
        QVERIFY(context.recordShortcut(name, Qt::Key_J, Qt::ControlModifier | Qt::AltModifier));
        QVERIFY(context.isShortcutTaken(name));
        context.clearShortcut(name);
        QVERIFY(!context.isShortcutTaken(name));
        QCOMPARE(context.shortcutText(name), QString());
        QCOMPARE(fixture.store.object(HotKeyService::storageKey(name)).toString(), QString());
    }

    // After the reset the theme index is 0, placement is "menu", MirrorAllMonitors is stored as
    // false rather than removed, and every shortcut is back at its default with its stored key
    // removed.
    void resetPutsEverythingBack()
    {
        Fixture fixture;
        SettingsContext context(fixture.environment());
        fixture.launchAtLogin.enabled = true;
        fixture.preferences.setTheme(Theme::dark);
        fixture.preferences.setScreenGridStyle(ScreenGridStyle::tirvelle);
        fixture.preferences.setAppIconPlacement(AppIconPlacement::dock);
        fixture.preferences.setMirrorAllMonitors(true);
        context.choosePaletteColor(QStringLiteral("appRed"));
        QVERIFY(context.recordShortcut(HotKeys::showHideWidgets(), Qt::Key_Y, Qt::ControlModifier));

        context.resetEverything();

        QCOMPARE(fixture.widgetResets, 1);
        QVERIFY(!fixture.launchAtLogin.enabled);
        QCOMPARE(context.theme(), 0);
        QCOMPARE(context.screenGridStyle(), ScreenGridStyle::sonoma);
        QCOMPARE(context.appIconPlacement(), QStringLiteral("menu"));
        QVERIFY(!context.hasWidgetsColor());
        QCOMPARE(fixture.store.object(QStringLiteral("MirrorAllMonitors")), QVariant(false));
        for (const QString& name : HotKeys::allNames()) {
            QCOMPARE(fixture.hotKeys.shortcut(name), HotKeys::defaultShortcut(name));
            QVERIFY(!fixture.store.contains(HotKeyService::storageKey(name)));
        }
    }

    // Theme 3, grid style 2, "tray" and "appPlaid" are each ignored. The grid stays at tirvelle,
    // the value the fixture's fresh preferences hold.
    void unknownValuesChangeNothing()
    {
        Fixture fixture;
        SettingsContext context(fixture.environment());
        fixture.preferences.setTheme(Theme::light);
        context.setTheme(3);
        context.setScreenGridStyle(ScreenGridStyle(2));
        context.setAppIconPlacement(QStringLiteral("tray"));
        context.choosePaletteColor(QStringLiteral("appPlaid"));
        QCOMPARE(fixture.preferences.theme(), Theme::light);
        QCOMPARE(fixture.preferences.screenGridStyle(), ScreenGridStyle::tirvelle);
        QCOMPARE(fixture.preferences.appIconPlacement(), AppIconPlacement::menu);
        QVERIFY(!fixture.preferences.widgetsColor());
    }

    // Notifications and calendars both open the general page, and appearance opens its own page.
    void systemPagesTheDesktopLacksOpenHere_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<PreferenceTab>("page");
        QTest::newRow("appearance") << "appearance" << PreferenceTab::appearance;
        QTest::newRow("notifications") << "notifications" << PreferenceTab::general;
        QTest::newRow("calendars") << "calendars" << PreferenceTab::general;
    }

    void systemPagesTheDesktopLacksOpenHere()
    {
        QFETCH(QString, tab);
        QTEST(SettingsContext::pageForSystemTab(tab), "page");
    }
};

TIRVELLE_TEST_MAIN(SettingsContextTest)
#include "tst_SettingsContext.moc"
