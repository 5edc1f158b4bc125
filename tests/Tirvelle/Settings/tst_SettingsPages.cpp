/*
 * Drives the QML settings pages the way a user would. Each Page makes one view through
 * SettingsQmlEngine inside its own window, and the tests click named items, then read the store,
 * the fakes and the fixture's counters. Page::find searches every visible Quick window, so items
 * in pickers and alerts that open windows of their own are reached too. Cases cover each row
 * writing its key, launch at login, live updates from preferences, confirmation alerts, action
 * buttons, shortcut recorders, and the About and Update pages.
 */
#include "Tirvelle/Settings/SettingsQmlEngine.h"
#include "Tirvelle/Shell/PreferencesRouter.h"

#include "Brannox/Controls/ModalWindow.h"
#include "tests/Support/ItemTree.h"
#include "tests/Support/TestMain.h"
#include "tests/Tirvelle/Settings/SettingsFixture.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest/QtTest>

using namespace Tirvelle;

namespace {

/// One view of the settings made as the window makes it, in a window of its own.
class Page : public Test::SettingsFixture
{
public:
    // If the engine makes no view, the constructor returns early with isReady false, so each test
    // checks isReady first.
    explicit Page(const QString& type, const QVariantMap& properties = {})
    {
        m_view = m_engine.make(type, properties);
        if (!m_view)
            return;
        m_window.resize(700, 900);
        m_view->setParentItem(m_window.contentItem());
        m_view->setWidth(500);
        m_window.show();
        m_ready = QTest::qWaitForWindowExposed(&m_window);
    }
    // The view goes first, while the window, engine and context it uses still exist.
    ~Page() { m_view.reset(); }

    bool isReady() const { return m_ready; }
    QQuickItem* view() const { return m_view.get(); }

    /// The visible item named `name` in any window of the application (popovers have their own).
    static QQuickItem* find(const QString& name)
    {
        // Returns the first visible match, window by window. Hidden windows and items are skipped,
        // so a closed alert counts as absent.
        for (QWindow* window : QGuiApplication::allWindows()) {
            auto* quick = qobject_cast<QQuickWindow*>(window);
            if (!quick || !quick->isVisible())
                continue;
            for (QQuickItem* item : Test::findItems(quick->contentItem(), name)) {
                if (item->isVisible())
                    return item;
            }
        }
        return nullptr;
    }

    /// Clicks the centre of the item named `name`; false when there is none.
    static bool click(const QString& name)
    {
        QQuickItem* item = nullptr;
        // Waits up to 2000 ms, since an option may only appear once its picker has opened.
        if (!QTest::qWaitFor([&] { return (item = find(name)) != nullptr; }, 2000))
            return false;
        QQuickWindow* window = item->window();
        if (!QTest::qWaitForWindowExposed(window))
            return false;
        const QPoint centre =
            item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(window, Qt::LeftButton, {}, centre);
        return true;
    }

    // Declared before m_engine, which is built over it.
    SettingsContext context{environment()};

private:
    SettingsQmlEngine m_engine{context};
    QQuickWindow m_window;
    std::unique_ptr<QQuickItem> m_view;
    bool m_ready = false;
};

// Values coded as JSON are compared as raw bytes. For example, the grid style is expected as the
// bytes "sonoma" including the quotes.
QVariant json(const char* text)
{
    return QByteArray(text);
}

} // namespace

class SettingsPagesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Clicks run in order, so the last one decides the stored value. swatch-appRed then
    // globalSwatch leaves no value at all, an invalid QVariant, and one click on snapGrid stores
    // false.
    void everyRowWritesItsSetting_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");

        const QString general = QStringLiteral("GeneralSettingsView");
        const QString appearance = QStringLiteral("AppearanceSettingsView");
        QTest::newRow("mirror on all monitors")
            << general << QStringList{"mirrorAllMonitors"} << "MirrorAllMonitors" << QVariant(true);
        QTest::newRow("mirror on all spaces") << general << QStringList{"mirrorAllSpaces"}
                                              << "kUserdefaultsMirrorAllSpaces" << QVariant(true);
        QTest::newRow("hide widgets") << general << QStringList{"isWidgetsHidden"}
                                      << "kUserdefaultsHideWidgets" << QVariant(true);
        QTest::newRow("snap to grid")
            << general << QStringList{"snapGrid"} << "kUserdefaultsSnapGrid" << QVariant(false);
        QTest::newRow("grid sonoma")
            << general << QStringList{"segment-sonoma"} << "screenGridStyle" << json(R"("sonoma")");
        QTest::newRow("grid sonoma then tirvelle")
            << general << QStringList{"segment-sonoma", "segment-tirvelle"} << "screenGridStyle"
            << json(R"("tirvelle")");
        QTest::newRow("icon in the dock") << general << QStringList{"iconPicker", "option-dock"}
                                          << "appIconPlacement" << json(R"("dock")");
        QTest::newRow("icon in both") << general << QStringList{"iconPicker", "option-menuAndDock"}
                                      << "appIconPlacement" << json(R"("menuAndDock")");
        // Segment n stores theme n, so segment-1 stores 1.
        QTest::newRow("theme dark")
            << appearance << QStringList{"segment-1"} << "Theme" << json("1");
        QTest::newRow("theme light")
            << appearance << QStringList{"segment-2"} << "Theme" << json("2");
        QTest::newRow("theme dark then system")
            << appearance << QStringList{"segment-1", "segment-0"} << "Theme" << json("0");
        QTest::newRow("palette accent") << appearance << QStringList{"swatch-appRed"}
                                        << "kUserdefaultsWidgetColor" << QVariant("appRed");
        QTest::newRow("palette accent then global")
            << appearance << QStringList{"swatch-appRed", "globalSwatch"}
            << "kUserdefaultsWidgetColor" << QVariant();
    }

    void everyRowWritesItsSetting()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, clicks);
        QFETCH(QString, key);
        Page shown(page);
        QVERIFY(shown.isReady());
        for (const QString& name : clicks)
            QVERIFY2(Page::click(name), qPrintable(name));
        QFETCH(QVariant, stored);
        // QTRY retries while events run, since a write may land after the click returns.
        QTRY_COMPARE(shown.store.object(key), stored);
    }

    void theLaunchAtLoginToggleUsesTheService()
    {
        Page shown(QStringLiteral("GeneralSettingsView"));
        QVERIFY(shown.isReady());
        QVERIFY(Page::click(QStringLiteral("openAtLogin")));
        QTRY_VERIFY(shown.launchAtLogin.enabled);
        QVERIFY(Page::click(QStringLiteral("openAtLogin")));
        QTRY_VERIFY(!shown.launchAtLogin.enabled);
        // The fake counts one request per click, giving 2 here.
        QCOMPARE(shown.launchAtLogin.changeRequests, 2);
    }

    void changesMadeElsewhereShowOnThePage()
    {
        Page shown(QStringLiteral("GeneralSettingsView"));
        QVERIFY(shown.isReady());
        auto* toggle = Page::find(QStringLiteral("isWidgetsHidden"));
        QVERIFY(toggle);
        QCOMPARE(toggle->property("checked"), QVariant(false));
        shown.preferences.setIsWidgetsHidden(true);
        // No wait is needed: the toggle's checked follows preferences at once.
        QCOMPARE(toggle->property("checked"), QVariant(true));
    }

    void destructiveButtonsAskFirst_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("alert");
        QTest::addColumn<bool>("confirm");
        QTest::newRow("reset, cancelled") << "resetEverything"
                                          << "resetAlert" << false;
        QTest::newRow("reset, confirmed") << "resetEverything"
                                          << "resetAlert" << true;
        QTest::newRow("gather, cancelled") << "gatherWidgets"
                                           << "gatherAlert" << false;
        QTest::newRow("gather, confirmed") << "gatherWidgets"
                                           << "gatherAlert" << true;
    }

    // Nothing runs before a choice is made. Cancelling leaves all state as it was. Confirming
    // reset fires the reset callback and restores theme, grid and launch at login; confirming
    // gather fires only the gather callback.
    void destructiveButtonsAskFirst()
    {
        QFETCH(QString, button);
        QFETCH(QString, alert);
        QFETCH(bool, confirm);
        Page shown(QStringLiteral("GeneralSettingsView"));
        QVERIFY(shown.isReady());
        shown.preferences.setTheme(Theme::dark);
        shown.preferences.setScreenGridStyle(ScreenGridStyle::tirvelle);
        shown.launchAtLogin.enabled = true;

        QVERIFY(Page::click(button));
        QTRY_VERIFY(Page::find(alert));
        QCOMPARE(shown.widgetResets + shown.gathers, 0);
        QCOMPARE(shown.preferences.theme(), Theme::dark);

        // The alert is found in any window, then its button is looked up inside it.
        auto* choice = Test::findItem(Page::find(alert), confirm ? QStringLiteral("confirmButton")
                                                                 : QStringLiteral("cancelButton"));
        QVERIFY(choice);
        QTest::mouseClick(
            choice->window(), Qt::LeftButton, {},
            choice->mapToScene(QPointF(choice->width() / 2, choice->height() / 2)).toPoint());
        QTRY_VERIFY(!Page::find(alert));

        const bool reset = confirm && button == QLatin1StringView("resetEverything");
        const bool gathered = confirm && button == QLatin1StringView("gatherWidgets");
        QCOMPARE(shown.widgetResets, reset ? 1 : 0);
        QCOMPARE(shown.gathers, gathered ? 1 : 0);
        QCOMPARE(shown.preferences.theme(), reset ? Theme::system : Theme::dark);
        QCOMPARE(shown.preferences.screenGridStyle(),
                 reset ? ScreenGridStyle::sonoma : ScreenGridStyle::tirvelle);
        QCOMPARE(shown.launchAtLogin.enabled, !reset);
        // After a reset the pickers show the reset values.
        if (reset) {
            // The pickers show the reset values without reopening the page.
            QCOMPARE(Page::find(QStringLiteral("gridPicker"))->property("value").toInt(),
                     int(ScreenGridStyle::sonoma));
            QCOMPARE(Page::find(QStringLiteral("iconPicker"))->property("currentTitle"),
                     QVariant(QStringLiteral("Menu Bar")));
            QCOMPARE(Page::find(QStringLiteral("openAtLogin"))->property("checked"),
                     QVariant(false));
        }
    }

    // systemSettings asks for the appearance page. contactUs and shareNow both fire the contact
    // callback.
    void theButtonsStartTheirActions_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("action");
        const QString general = QStringLiteral("GeneralSettingsView");
        const QString support = QStringLiteral("SupportSettingsView");
        QTest::newRow("system settings") << general << "systemSettings"
                                         << "appearance";
        QTest::newRow("notifications") << general << "manageNotifications"
                                       << "notifications";
        QTest::newRow("quit") << general << "quit"
                              << "quit";
        QTest::newRow("contact us") << support << "contactUs"
                                    << "contact";
        QTest::newRow("share now") << support << "shareNow"
                                   << "contact";
        QTest::newRow("show intro") << support << "showIntro"
                                    << "intro";
        QTest::newRow("visit faq") << support << "visitFaq"
                                   << "faq";
        QTest::newRow("makers") << QStringLiteral("AboutSettingsView") << "makersButton"
                                << "website";
    }

    void theButtonsStartTheirActions()
    {
        QFETCH(QString, page);
        QFETCH(QString, button);
        QFETCH(QString, action);
        Page shown(page);
        QVERIFY(shown.isReady());
        QVERIFY(Page::click(button));
        // Read after the click. Each row expects 1 for its own action and 0 for the rest, so a
        // button firing two callbacks fails.
        const QMap<QString, int> counts = {
            {QStringLiteral("appearance"), shown.appearanceRequests},
            {QStringLiteral("notifications"), shown.notificationRequests},
            {QStringLiteral("quit"), shown.quits},
            {QStringLiteral("contact"), shown.contacts},
            {QStringLiteral("intro"), shown.intros},
        };
        if (action == QLatin1StringView("faq")) {
            QCOMPARE(shown.opened, QList<QUrl>{SettingsContext::faqUrl()});
            // The faq and website rows check the opened URLs instead of the counters.
            QCOMPARE(SettingsContext::faqUrl().path(), QStringLiteral("/support/tirvelle/"));
        } else if (action == QLatin1StringView("website")) {
            QCOMPARE(shown.opened, QList<QUrl>{SettingsContext::websiteUrl()});
        } else {
            for (auto it = counts.cbegin(); it != counts.cend(); ++it)
                QCOMPARE(it.value(), it.key() == action ? 1 : 0);
        }
    }

    void theShortcutsPageListsFourRecorders()
    {
        Page shown(QStringLiteral("ShortcutsSettingsView"));
        QVERIFY(shown.isReady());
        // Every name from HotKeys::allNames must have a recorder on the page.
        for (const QString& name : HotKeys::allNames())
            QVERIFY2(Page::find(QStringLiteral("recorder-") + name), qPrintable(name));
        int separators = 0;
        for (QQuickItem* item : Test::findItems(shown.view(), QStringLiteral("separator")))
            separators += item->isVisible();
        QCOMPARE(separators, 3);
    }

    void aRecorderTakesTheNextShortcut()
    {
        Page shown(QStringLiteral("ShortcutsSettingsView"));
        QVERIFY(shown.isReady());
        const QString name = HotKeys::showHideDashboard();
        const QString recorder = QStringLiteral("recorder-") + name;
        QVERIFY(Page::click(recorder));
        QTRY_VERIFY(Page::find(recorder)->property("recording").toBool());
        auto* window = Page::find(recorder)->window();
        // A plain letter is no global shortcut: recording goes on.
        QTest::keyClick(window, Qt::Key_K);
        QVERIFY(Page::find(recorder)->property("recording").toBool());
        // Control+Alt+K is accepted, which ends recording.
        QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
        QTRY_VERIFY(!Page::find(recorder)->property("recording").toBool());
        const QKeyCombination recorded(Qt::ControlModifier | Qt::AltModifier, Qt::Key_K);
        QCOMPARE(shown.hotKeys.shortcut(name), recorded);
        QVERIFY(shown.hotKeys.grabbed.contains(recorded));
        const auto* keys = Test::findItem(Page::find(recorder), QStringLiteral("keys"));
        // The recorder shows the platform's native text for the stored combination.
        QCOMPARE(keys->property("text").toString(),
                 QKeySequence(recorded).toString(QKeySequence::NativeText));
    }

    void theAboutPageShowsTheBundle()
    {
        Page shown(QStringLiteral("AboutSettingsView"));
        QVERIFY(shown.isReady());
        QCOMPARE(Page::find(QStringLiteral("appName"))->property("text"),
                 QVariant(QStringLiteral("Tirvelle")));
        QCOMPARE(Page::find(QStringLiteral("version"))->property("text").toString(),
                 QStringLiteral("Version ") + *AppBundle::main().appVersion());
        // 2026 is the year environment() passes by default.
        QCOMPARE(Page::find(QStringLiteral("rightsLine"))->property("text").toString(),
                 SettingsContext::rightsLine(*AppBundle::main().copyright(), 2026));
    }

    void theUpdatePageWorksWithoutAVersion()
    {
        Page shown(QStringLiteral("UpdateSettingsView"));
        QVERIFY(shown.isReady());
        // The application's name and one trailing space.
        QCOMPARE(Page::find(QStringLiteral("updateRow"))->property("title"),
                 QVariant(QStringLiteral("Tirvelle ")));
        // The click fires the update callback once even though no version is known.
        QVERIFY(Page::click(QStringLiteral("updateNow")));
        QCOMPARE(shown.updates, 1);
    }
};

TIRVELLE_TEST_MAIN(SettingsPagesTest)
#include "tst_SettingsPages.moc"
