/*
 * Exercises the application context that builds preferences, the window manager, the status menu,
 * hot keys and the widget screen from a test fixture's services. Each test makes an AppFixture,
 * constructs an AppContext from its services (sometimes with a hand-built environment or a damaged
 * settings store), then drives it through preference setters, fake status-item signals, fake
 * hot-key releases or a manual clock, and checks what becomes visible. init and cleanup save and
 * restore the process-wide WidgetsContext colour and sandbox flag, so one test's changes never
 * leak into the next. Tests that call storeLaterStart get a repeat launch, with no first-launch
 * grid change and no intro screens.
 */
#include "Tirvelle/Shell/AppContext.h"

#include "Tirvelle/Settings/SettingsContext.h"

#include "Brannox/Notes/DocumentsManager.h"
#include "Brannox/Notes/NotesWidget.h"
#include "Tirvelle/Settings/IntroWindow.h"
#include "Tirvelle/Shell/Dashboard.h"
#include "Tirvelle/Shell/HotKeys.h"
#include "Tirvelle/Shell/Preferences.h"
#include "Tirvelle/Shell/PreferencesWindowController.h"
#include "Tirvelle/Shell/WindowManager.h"
#include "Tirvelle/SidePanel/MenuWindowController.h"

#include "Brannox/Controls/ModalWindow.h"
#include "Brannox/Notes/DocumentsManager.h"
#include "Brannox/Notes/NotesWidget.h"

#include "Brannox/Foundation/WidgetsContext.h"
#include "tests/Support/FakeAppearance.h"
#include "tests/Support/ManualClock.h"
#include "tests/Support/SampleWidget.h"
#include "tests/Support/TestMain.h"
#include "tests/Tirvelle/Shell/AppFixture.h"

#include <QFile>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Tirvelle;
using namespace std::chrono_literals;
using Brannox::PaletteColor;
using Brannox::WidgetColor;
using Brannox::WidgetsContext;

namespace {

// The show/hide-widgets shortcut: the status menu shows it on the Hide Widgets row, and releasing
// it toggles whether widgets are hidden.
const QKeyCombination kAltMetaT(Qt::AltModifier | Qt::MetaModifier, Qt::Key_T);

// Flattens a menu to its titles, with "-" for each separator, so a whole menu is compared as one
// list with the separators' positions included.
QStringList itemTexts(const StatusMenu& menu)
{
    QStringList texts;
    for (const StatusMenuRow& row : menu.rows)
        texts.append(row.isSeparator ? QStringLiteral("-") : row.title);
    return texts;
}

/// Runs the row's action as a click on it does.
void trigger(const StatusMenu& menu, const QString& title)
{
    // row() gives null when no row has that title; QVERIFY2 then fails the test with the title as
    // its message and returns from this helper before the dereference.
    const StatusMenuRow* row = menu.row(title);
    QVERIFY2(row, qPrintable(title));
    row->action();
}

} // namespace

class AppContextTest : public QObject
{
    Q_OBJECT

    QColor m_originalDefault;

private Q_SLOTS:
    // Saves the shared default colour before every test; cleanup puts it back and clears the
    // sandbox flag, because AppContext changes both on a singleton that outlives each test.
    void init() { m_originalDefault = WidgetsContext::shared().defaultColor(); }
    void cleanup()
    {
        WidgetsContext::shared().setDefaultColor(m_originalDefault);
        WidgetsContext::shared().setSandboxed(false);
    }

    // The fake appearance supplies the system colour the widget starts with. An explicit palette
    // colour overrides it, setting the same colour again emits no second colorChanged, and nullopt
    // returns to the appearance colour, which then follows appearance changes.
    void theWidgetColourReachesTheWidgets()
    {
        Test::FakeAppearance appearance(Brannox::ColorScheme::light, QColor(0x12, 0x34, 0x56));
        Test::AppFixture app;
        AppContext context(app.services());
        Test::SampleWidget widget(false);
        QCOMPARE(widget.color(), QColor(0x12, 0x34, 0x56));

        QSignalSpy recoloured(&widget, &Brannox::BaseWidget::colorChanged);
        const WidgetColor green = WidgetColor::palette(PaletteColor::appGreen);
        context.preferences().setWidgetsColor(green);
        // Polls, because the new colour can reach the widget through the event loop rather than
        // inside the setter.
        QTRY_COMPARE(widget.color(), green.color());
        QCOMPARE(recoloured.count(), 1);
        context.preferences().setWidgetsColor(green);
        // Runs pending events once so that a queued second notification, if one were sent, would
        // be counted before the check.
        QTest::qWait(0);
        QCOMPARE(recoloured.count(), 1);

        context.preferences().setWidgetsColor(std::nullopt);
        QTRY_COMPARE(widget.color(), QColor(0x12, 0x34, 0x56));
        appearance.set(Brannox::ColorScheme::dark, QColor(0xAB, 0xCD, 0xEF));
        // A plain compare: with no colour of its own chosen, an appearance change reaches the
        // widget without an event-loop turn.
        QCOMPARE(widget.color(), QColor(0xAB, 0xCD, 0xEF));
    }

    // The flag depends on whether the variable is present, not on its value: an empty value still
    // counts as sandboxed, while an environment holding only unrelated variables does not.
    void theSandboxFlagFollowsTheEnvironment_data()
    {
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<bool>("sandboxed");
        QTest::newRow("absent") << QStringList{"HOME=/home/u"} << false;
        QTest::newRow("empty") << QStringList{"APP_SANDBOX_CONTAINER_ID="} << true;
        QTest::newRow("set") << QStringList{"APP_SANDBOX_CONTAINER_ID=org.tirvelle"} << true;
    }
    void theSandboxFlagFollowsTheEnvironment()
    {
        QFETCH(QStringList, variables);
        QFETCH(bool, sandboxed);
        QProcessEnvironment environment;
        for (const QString& variable : variables)
            environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
        Test::AppFixture app;
        // The built environment is handed to the context in place of the process's own
        // environment.
        AppContext context(app.services(environment));
        QCOMPARE(WidgetsContext::shared().isSandboxed(), sandboxed);
    }

    // A fresh fixture counts as a first launch, so the context stores the denser grid style. The
    // stored value is JSON text, hence the quoted string. After storeLaterStart the key is left
    // untouched and the status item is still shown.
    void theFirstLaunchTakesTheDenserGrid()
    {
        Test::AppFixture first;
        AppContext context(first.services());
        QCOMPARE(first.store.object(QStringLiteral("screenGridStyle")).toByteArray(),
                 QByteArray("\"sonoma\""));

        Test::AppFixture later;
        later.storeLaterStart();
        AppContext laterContext(later.services());
        QVERIFY(!later.store.contains(QStringLiteral("screenGridStyle")));
        QVERIFY(later.statusItem.visible);
    }

    // Two kinds of damage. Replacing every "value":true} breaks both flag entries while the stored
    // grid style survives, so "tirvelle" must remain. Cutting after the first line loses the grid
    // style as well, so nothing may be written there either.
    void aDamagedSettingsFileIsNoFirstLaunch_data()
    {
        QTest::addColumn<bool>("cut");
        QTest::addColumn<QByteArray>("gridStyle");
        QTest::newRow("the flags' lines spoiled") << false << QByteArray(R"("tirvelle")");
        QTest::newRow("cut after the head") << true << QByteArray();
    }
    // The flags of the first launch lost to damage: no denser grid over the stored one, no
    // intro screens, and the next start is no first launch either.
    void aDamagedSettingsFileIsNoFirstLaunch()
    {
        QFETCH(bool, cut);
        QFETCH(QByteArray, gridStyle);
        // The manual clock becomes the shared clock, so the intro-screen timer fires only when the
        // test advances it.
        Test::ManualClock clock;
        Test::SharedClockScope scope(clock);
        Test::AppFixture app;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("s.json"));
        {
            Brannox::UserDefaults writer(file);
            writer.setObject(QStringLiteral("kUserDefaultsCreateDefault"), true);
            writer.setObject(QStringLiteral("kUserDefaultsWelcomePresented"), true);
            writer.setObject(QStringLiteral("screenGridStyle"), QByteArray(R"("tirvelle")"));
            QVERIFY(writer.flush());
        }
        QFile bytes(file);
        QVERIFY(bytes.open(QIODevice::ReadWrite));
        QByteArray text = bytes.readAll();
        // For the cut case, left(indexOf('\n') + 1) keeps only the first line, newline included;
        // QByteArray::replace changes every occurrence, so both true flags become unparsable.
        text = cut ? text.left(text.indexOf('\n') + 1)
                   : text.replace(R"("value":true})", R"("value":tru})");
        // Truncates before writing the edited bytes back; otherwise a shorter text would leave the
        // old tail behind it.
        QVERIFY(bytes.resize(0));
        bytes.write(text);
        bytes.close();

        // The store must report damage when loaded; it is then made the standard store so the
        // context reads it instead of the fixture's store.
        Brannox::UserDefaults damaged(file);
        QVERIFY(damaged.wasDamaged());
        Brannox::UserDefaults::setStandard(&damaged);
        {
            AppContext context(app.services());
            // An empty expected value means the key must still be missing after the context
            // starts, not rewritten with the first-launch style.
            QCOMPARE(damaged.object(QStringLiteral("screenGridStyle")).toByteArray(), gridStyle);
            // Ten seconds is well past the one-second intro delay that
            // theIntroScreensAreScheduledOnce measures.
            clock.advance(10s);
            QVERIFY(!context.windowManager().welcomeWindow());
            // The welcome flag is written again, so the start after this one is not taken for a
            // first launch either.
            QVERIFY(damaged.object(QStringLiteral("kUserDefaultsWelcomePresented")).toBool());
        }
        // Restores the fixture's store once the context is destroyed and before the local damaged
        // store goes out of scope.
        Brannox::UserDefaults::setStandard(&app.store);
    }

    void theStatusMenu()
    {
        Test::AppFixture app;
        app.storeLaterStart();
        AppContext context(app.services());
        // Hot keys are registered before the rows' shortcuts are checked.
        context.registerHotKeys();
        WindowManager& manager = context.windowManager();
        // The menu handed to the status item must match the one the window manager holds.
        QCOMPARE(itemTexts(app.statusItem.menu), itemTexts(manager.statusMenu()));
        QCOMPARE(itemTexts(manager.statusMenu()),
                 QStringList({"Add Widgets", "Hide Widgets", "-", "Settings", "Contact Us", "FAQ",
                              "-", "Quit"}));
        QCOMPARE(manager.statusMenu().row("Hide Widgets")->shortcut, QKeySequence(kAltMetaT));
        QCOMPARE(manager.statusMenu().row("Quit")->shortcut,
                 QKeySequence(Qt::ControlModifier | Qt::Key_Q));
        QVERIFY(manager.statusMenu().row("Settings")->shortcut.isEmpty());

        context.preferences().setIsWidgetsHidden(true);
        // Hiding widgets rebuilds the menu, so its second row reads Show Widgets.
        QCOMPARE(itemTexts(app.statusItem.menu).value(1), QStringLiteral("Show Widgets"));
        // A known newer version puts an update row at the top of the menu; nullopt removes it
        // again.
        manager.setAvailableVersion(QStringLiteral("2.0"));
        QCOMPARE(itemTexts(app.statusItem.menu),
                 QStringList({"Update Available!", "Add Widgets", "Show Widgets", "-", "Settings",
                              "Contact Us", "FAQ", "-", "Quit"}));
        manager.setAvailableVersion(std::nullopt);
        QCOMPARE(itemTexts(app.statusItem.menu).value(0), QStringLiteral("Add Widgets"));

        // The menu follows the hot-key store: clearing the shortcut empties the row's shortcut,
        // and a new combination shows up on the row straight away.
        app.hotKeys.setShortcut(HotKeys::showHideWidgets(), std::nullopt);
        QVERIFY(app.statusItem.menu.row("Show Widgets")->shortcut.isEmpty());
        app.hotKeys.setShortcut(HotKeys::showHideWidgets(),
                                QKeyCombination(Qt::ControlModifier, Qt::Key_Y));
        QCOMPARE(app.statusItem.menu.row("Show Widgets")->shortcut,
                 QKeySequence(QStringLiteral("Ctrl+Y")));

        // A colour change repaints the tinted icons: the menu is handed over again.
        const int menusSet = app.statusItem.menusSet;
        context.preferences().setWidgetsColor(WidgetColor::palette(PaletteColor::appRed));
        QTRY_COMPARE(app.statusItem.menusSet, menusSet + 1);
    }

    // Only the update row and the Show Widgets row, which appears while widgets are hidden, are
    // tinted; every other row uses a plain themed icon.
    void theStatusMenusIcons_data()
    {
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("iconName");
        QTest::addColumn<bool>("tinted");
        QTest::newRow("update") << false << "Update Available!"
                                << "system-software-update" << true;
        QTest::newRow("add") << false << "Add Widgets"
                             << "list-add" << false;
        QTest::newRow("hide") << false << "Hide Widgets"
                              << "view-hidden" << false;
        QTest::newRow("show") << true << "Show Widgets"
                              << "view-visible" << true;
        QTest::newRow("settings") << false << "Settings"
                                  << "preferences-system" << false;
        QTest::newRow("contact") << false << "Contact Us"
                                 << "mail-message-new" << false;
        QTest::newRow("faq") << false << "FAQ"
                             << "help-faq" << false;
        QTest::newRow("quit") << false << "Quit"
                              << "application-exit" << false;
    }

    void theStatusMenusIcons()
    {
        QFETCH(bool, hidden);
        QFETCH(QString, title);
        QFETCH(QString, iconName);
        QFETCH(bool, tinted);
        Test::AppFixture app;
        app.storeLaterStart();
        AppContext context(app.services());
        // The version is set first so that the update row exists; makeStatusMenu builds the menu
        // for the requested hidden state without changing preferences.
        context.windowManager().setAvailableVersion(QStringLiteral("2.0"));
        const StatusMenu menu = context.windowManager().makeStatusMenu(hidden);
        const StatusMenuRow* row = menu.row(title);
        QVERIFY(row);
        QCOMPARE(row->iconName, iconName);
        QCOMPARE(row->isTinted, tinted);
    }

    void theStatusMenusItemsAct()
    {
        Test::AppFixture app;
        app.storeLaterStart();
        AppContext context(app.services());
        WindowManager& manager = context.windowManager();

        // The click's own handling ends first: the action comes from the event loop.
        trigger(manager.statusMenu(), "Hide Widgets");
        // Right after the click nothing has changed; QTRY spins the event loop, and that is where
        // the action runs.
        QVERIFY(!context.preferences().isWidgetsHidden());
        QTRY_VERIFY(context.preferences().isWidgetsHidden());
        trigger(manager.statusMenu(), "Show Widgets");
        QTRY_VERIFY(!context.preferences().isWidgetsHidden());

        trigger(manager.statusMenu(), "Add Widgets");
        QTRY_VERIFY(manager.menuWindowController().isOpen());

        trigger(manager.statusMenu(), "Settings");
        QTRY_VERIFY(manager.preferencesWindowController().window()->isVisible());
        QCOMPARE(manager.preferencesWindowController().window()->title(), "General");

        trigger(manager.statusMenu(), "Contact Us");
        // Contact Us logs the request and opens exactly one mailto URL addressed to support, with
        // a subject.
        QTRY_VERIFY(app.log->texts().contains(QStringLiteral("Support contact requested")));
        QCOMPARE(app.opened.size(), 1);
        QVERIFY(app.opened[0].toEncoded().startsWith("mailto:support@tirvelle.org?subject="));

        // The tray's FAQ and the support page's are one page.
        trigger(manager.statusMenu(), "FAQ");
        QTRY_COMPARE(app.opened.size(), 2);
        QCOMPARE(app.opened[1], SettingsContext::faqUrl());

        // The update row is absent until a version is known; its action then emits
        // updateCheckRequested.
        QVERIFY(!manager.statusMenu().row("Update Available!"));
        manager.setAvailableVersion(QStringLiteral("2.0"));
        QSignalSpy updates(&manager, &WindowManager::updateCheckRequested);
        trigger(manager.statusMenu(), "Update Available!");
        QTRY_COMPARE(updates.size(), 1);
    }

    // Only Alt without Meta pops up the menu, and the keypad modifier does not change that. Every
    // other combination, Alt with Meta included, counts as a plain click and opens the side panel.
    void clicksOnTheTrayIcon_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("menu");
        QTest::newRow("plain") << Qt::KeyboardModifiers() << false;
        QTest::newRow("shift") << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
        QTest::newRow("control") << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
        QTest::newRow("alt and super") << (Qt::AltModifier | Qt::MetaModifier) << false;
        QTest::newRow("alt") << Qt::KeyboardModifiers(Qt::AltModifier) << true;
        QTest::newRow("alt on the keypad") << (Qt::AltModifier | Qt::KeypadModifier) << true;
    }
    void clicksOnTheTrayIcon()
    {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, menu);
        Test::AppFixture app;
        app.storeLaterStart();
        AppContext context(app.services());
        // popUps counts the menu pop-ups on the fake status item; a click that pops up no menu
        // opens the side panel through the event loop instead.
        Q_EMIT app.statusItem.clicked(modifiers);
        QCOMPARE(app.statusItem.popUps, menu ? 1 : 0);
        QTRY_COMPARE(context.windowManager().menuWindowController().isOpen(), !menu);
    }

    void theHotKeysHandlers()
    {
        Test::AppFixture app;
        app.storeLaterStart();
        AppContext context(app.services());
        context.registerHotKeys();
        // Releasing Alt+Meta+T toggles hidden synchronously, with no QTRY needed; a second release
        // shows the widgets again.
        app.hotKeys.release(kAltMetaT);
        QVERIFY(context.preferences().isWidgetsHidden());
        app.hotKeys.release(kAltMetaT);
        QVERIFY(!context.preferences().isWidgetsHidden());

        const QKeyCombination sideMenu(Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier,
                                       Qt::Key_W);
        // Shift+Alt+Meta+W toggles the side panel, which opens and closes through the event loop.
        app.hotKeys.release(sideMenu);
        QTRY_VERIFY(context.windowManager().menuWindowController().isOpen());
        app.hotKeys.release(sideMenu);
        QTRY_VERIFY(!context.windowManager().menuWindowController().isOpen());

        // F4 toggles the dashboard synchronously.
        app.hotKeys.release(QKeyCombination(Qt::Key_F4));
        QVERIFY(context.widgetsScreen()->dashboard().isOpen());
        app.hotKeys.release(QKeyCombination(Qt::Key_F4));
        QVERIFY(!context.widgetsScreen()->dashboard().isOpen());

        // A real note widget, with a note of its own, on the desktop.
        const QList<Brannox::BaseWidget*> before = context.widgetsScreen()->widgets();
        // Alt+Meta+N adds exactly one widget, last in the list: a notes widget whose id
        // DocumentsManager accepts as a note identifier.
        app.hotKeys.release(QKeyCombination(Qt::AltModifier | Qt::MetaModifier, Qt::Key_N));
        const QList<Brannox::BaseWidget*> after = context.widgetsScreen()->widgets();
        QCOMPARE(after.size(), before.size() + 1);
        const auto* note = qobject_cast<const Brannox::NotesWidget*>(after.last());
        QVERIFY(note);
        QVERIFY(note->id());
        QVERIFY(Brannox::DocumentsManager::isNoteIdentifier(*note->id()));
    }

    void settingsOpenOnTheGeneralPageWithoutHistory()
    {
        Test::AppFixture app;
        AppContext context(app.services());
        WindowManager& manager = context.windowManager();
        manager.showPreferences(PreferenceTab::about);
        PreferencesWindowController& controller = manager.preferencesWindowController();
        // A history of three entries ending in an empty one, with the index on that empty entry;
        // openSettings must reuse the same controller and reset its history to General alone at
        // index 0.
        controller.preferenceRouter().setHistory(
            {PreferenceTab::about, PreferenceTab::shortcuts, std::nullopt});
        controller.preferenceRouter().setIndex(2);
        manager.openSettings();
        QCOMPARE(&manager.preferencesWindowController(), &controller);
        QCOMPARE(controller.preferenceRouter().history(),
                 QList<PreferencesRouter::Entry>{PreferenceTab::general});
        QCOMPARE(controller.preferenceRouter().index(), 0);
        QCOMPARE(controller.window()->title(), QStringLiteral("General"));
    }

    // Creating the context sets the welcome flag at once, and the window appears exactly at one
    // second: 999 ms shows nothing and one more millisecond shows it. A second context, finding
    // the flag stored, shows no window even after ten seconds.
    void theIntroScreensAreScheduledOnce()
    {
        Test::ManualClock clock;
        Test::SharedClockScope scope(clock);
        Test::AppFixture app;
        {
            AppContext context(app.services());
            QVERIFY(app.store.object(QStringLiteral("kUserDefaultsWelcomePresented")).toBool());
            clock.advance(999ms);
            QVERIFY(!context.windowManager().welcomeWindow());
            clock.advance(1ms);
            QVERIFY(context.windowManager().welcomeWindow());
            QVERIFY(context.windowManager().welcomeWindow()->window()->isVisible());
        }
        AppContext again(app.services());
        clock.advance(10s);
        QVERIFY(!again.windowManager().welcomeWindow());
    }
};

TIRVELLE_TEST_MAIN(AppContextTest)
#include "tst_AppContext.moc"
