/*
 * Checks Preferences against an empty UserDefaults store, installed as the standard store for each
 * test, and a fake launch-at-login service. A table with one row per preference drives the
 * round-trip tests: each row reads its preference as text, assigns a value that is not the
 * default, and gives what the store must hold afterwards and after reset(). Other tests plant
 * unreadable values, watch the order of signals on assignment, check that a newer Preferences
 * takes over writing, follow a damaged settings file across several simulated starts, and have
 * python3 read a flushed file.
 */
#include "Tirvelle/Shell/Preferences.h"

#include "Brannox/Foundation/PaletteColor.h"
#include "Brannox/Foundation/UserDefaults.h"
#include "tests/Support/FakeLaunchAtLogin.h"
#include "tests/Support/Python.h"
#include "tests/Support/TestMain.h"

#include <QFile>
#include <QTemporaryDir>

using namespace Tirvelle;
using Brannox::PaletteColor;
using Brannox::UserDefaults;
using Brannox::WidgetColor;

namespace {

// Every preference is read as a QString, so that one table column can hold the expected value
// whatever the preference's type.
QString text(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// An empty optional reads as "none", which differs from "false"; showHiddenWidgetsOnStart reads
// "none" over an empty store.
QString text(std::optional<bool> value)
{
    return value ? text(*value) : QStringLiteral("none");
}

// A set colour reads as its rawValue(), a palette name such as appPink or hex text such as FF8000
// in the rows below; an unset colour reads "none".
QString text(const std::optional<WidgetColor>& color)
{
    return color ? color->rawValue() : QStringLiteral("none");
}

// One row per preference: how to read it, its value in an empty store, an assignment of a
// value that is not the default with what the store then holds, and what reset() stores.
// An invalid QVariant means the key is absent.
struct Row
{
    // The UserDefaults key the preference lives under, used to inspect the store directly.
    QString key;
    std::function<QString(const Preferences&)> read;
    // What read gives from a new Preferences over an empty store.
    QString defaultValue;
    std::function<void(Preferences&)> assign;
    // What read gives right after assign, and again from a new instance over the same store.
    QString assigned;
    // Compared as a QVariant, so its type matters: enumerations are held as QByteArray JSON text
    // such as "1" or "\"sonoma\"", switches as bool.
    QVariant stored;
    // An invalid value here means reset() leaves the key absent, as for the colour and the start
    // question.
    QVariant storedAfterReset;
};

// Returned by value on each call; the lambdas take auto&, so read deduces a const Preferences and
// assign a mutable one.
QList<Row> table()
{
    return {
        {"kUserdefaultsHideWidgets", [](auto& p) { return text(p.isWidgetsHidden()); }, "false",
         [](auto& p) { p.setIsWidgetsHidden(true); }, "true", true, false},
        {"kUserdefaultsWidgetColor", [](auto& p) { return text(p.widgetsColor()); }, "none",
         [](auto& p) { p.setWidgetsColor(WidgetColor::palette(PaletteColor::appPink)); }, "appPink",
         QStringLiteral("appPink"), QVariant()},
        {"kUserdefaultsMirrorAllSpaces", [](auto& p) { return text(p.mirrorAllSpaces()); }, "false",
         [](auto& p) { p.setMirrorAllSpaces(true); }, "true", true, false},
        {"MirrorAllMonitors", [](auto& p) { return text(p.mirrorAllMonitors()); }, "false",
         [](auto& p) { p.setMirrorAllMonitors(true); }, "true", true, false},
        {"kUserdefaultsSnapGrid", [](auto& p) { return text(p.snapGrid()); }, "true",
         [](auto& p) { p.setSnapGrid(false); }, "false", false, true},
        {"Theme", [](auto& p) { return QString::number(toRaw(p.theme())); }, "0",
         [](auto& p) { p.setTheme(Theme::dark); }, "1", QByteArray("1"), QByteArray("0")},
        {"screenGridStyle", [](auto& p) { return Brannox::toRaw(p.screenGridStyle()); }, "tirvelle",
         [](auto& p) { p.setScreenGridStyle(ScreenGridStyle::sonoma); }, "sonoma",
         QByteArray("\"sonoma\""), QByteArray("\"sonoma\"")},
        {"hoverFocus", [](auto& p) { return text(p.hoverFocus()); }, "true",
         [](auto& p) { p.setHoverFocus(false); }, "false", false, true},
        {"pinWidgetsToScreen", [](auto& p) { return text(p.pinWidgetsToScreen()); }, "true",
         [](auto& p) { p.setPinWidgetsToScreen(false); }, "false", false, true},
        {"showHiddenWidgetsOnStart", [](auto& p) { return text(p.showHiddenWidgetsOnStart()); },
         "none", [](auto& p) { p.setShowHiddenWidgetsOnStart(false); }, "false", false, QVariant()},
        {"appIconPlacement", [](auto& p) { return Brannox::toRaw(p.appIconPlacement()); }, "menu",
         [](auto& p) { p.setAppIconPlacement(AppIconPlacement::menuAndDock); }, "menuAndDock",
         QByteArray("\"menuAndDock\""), QByteArray("\"menu\"")},
        {"suppressHideIconsConfirmation",
         [](auto& p) { return text(p.suppressHideIconsConfirmation()); }, "false",
         [](auto& p) { p.setSuppressHideIconsConfirmation(true); }, "true", true, false},
    };
}

// Puts the type name before the value, so that, e.g., a QString "1" and a QByteArray "1" can be
// told apart in a failure message.
QString describe(const QVariant& value)
{
    if (!value.isValid())
        return QStringLiteral("(absent)");
    return QStringLiteral("%1 %2").arg(QLatin1StringView(value.typeName()), value.toString());
}

} // namespace

class PreferencesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<UserDefaults> m_store;
    // Passed to each Preferences; its enabled, failWith and changeRequests fields are reset in
    // init.
    Test::FakeLaunchAtLogin m_launchAtLogin;
    // The standard store that was in place before init, restored in cleanup.
    UserDefaults* m_previousStore = nullptr;

private Q_SLOTS:
    // Each test starts with an empty store made standard, so every Preferences built inside reads
    // and writes only it.
    void init()
    {
        m_store = std::make_unique<UserDefaults>();
        m_previousStore = UserDefaults::setStandard(m_store.get());
        // Starting enabled makes reset() turning it off observable, as checked at the end of
        // everyPreferenceReadsStoresAndResets.
        m_launchAtLogin.enabled = true;
        m_launchAtLogin.failWith.clear();
        m_launchAtLogin.changeRequests = 0;
    }
    void cleanup() { UserDefaults::setStandard(m_previousStore); }

    void everyPreferenceReadsStoresAndResets()
    {
        {
            // Scoped so this instance is destroyed before reread is built; while two live, only
            // the newer one writes to the store.
            Preferences preferences(m_launchAtLogin);
            for (const Row& row : table())
                QCOMPARE(row.read(preferences), row.defaultValue);
            // Building Preferences must not write its defaults into an empty store.
            QVERIFY2(m_store->keys().isEmpty(), "creation wrote to an empty store");

            for (const Row& row : table()) {
                row.assign(preferences);
                QCOMPARE(row.read(preferences), row.assigned);
                QVERIFY2(m_store->object(row.key) == row.stored,
                         qPrintable(row.key + ": " + describe(m_store->object(row.key))));
            }
        }
        // A new instance sees only what the store holds, so each assigned value must come back
        // from storage.
        Preferences reread(m_launchAtLogin);
        for (const Row& row : table())
            QVERIFY2(row.read(reread) == row.assigned, qPrintable(row.key));

        reread.reset();
        for (const Row& row : table()) {
            QVERIFY2(m_store->object(row.key) == row.storedAfterReset,
                     qPrintable(row.key + ": " + describe(m_store->object(row.key))));
        }
        // The grid style stays sonoma after reset, since its row stores the same text before and
        // after.
        QCOMPARE(reread.screenGridStyle(), ScreenGridStyle::sonoma);
        // reset() also switches launch at login off through the fake.
        QVERIFY(!m_launchAtLogin.enabled);
    }

    void resetWritesEveryKeyEvenWhenNothingChanges()
    {
        // The store is still empty here, so reset() is the only writer.
        Preferences preferences(m_launchAtLogin);
        preferences.reset();
        QStringList written = m_store->keys();
        written.sort();
        QStringList expected;
        for (const Row& row : table()) {
            // Rows whose storedAfterReset is invalid must not appear among the written keys.
            if (row.storedAfterReset.isValid())
                expected.append(row.key);
        }
        expected.sort();
        QCOMPARE(written, expected);
    }

    void resetLogsButCarriesOnWhenLaunchAtLoginFails()
    {
        // Makes the fake's change request fail with this message.
        m_launchAtLogin.failWith = QStringLiteral("read-only folder");
        Preferences preferences(m_launchAtLogin);
        preferences.setSnapGrid(false);
        preferences.reset();
        // The failed launch-at-login change does not stop reset() from restoring snapGrid to true,
        // and the change is requested exactly once.
        QVERIFY(preferences.snapGrid());
        QCOMPARE(m_launchAtLogin.changeRequests, 1);
    }

    void unreadableValuesGiveTheDefaults_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("reads");
        // What the store holds once Preferences has been built: most planted values stay
        // untouched, while the colour rows are rewritten or removed.
        QTest::addColumn<QVariant>("storedAfterCreation");
        QTest::newRow("theme as a quoted name") << "Theme" << QVariant(QByteArray("\"dark\""))
                                                << "0" << QVariant(QByteArray("\"dark\""));
        QTest::newRow("theme 3") << "Theme" << QVariant(QByteArray("3")) << "0"
                                 << QVariant(QByteArray("3"));
        QTest::newRow("theme not JSON")
            << "Theme" << QVariant(QByteArray("{")) << "0" << QVariant(QByteArray("{"));
        // The right number in the wrong storage type: a qint64 1 where JSON text is expected reads
        // as the default theme 0.
        QTest::newRow("theme as a number, not data")
            << "Theme" << QVariant(qint64(1)) << "0" << QVariant(qint64(1));
        // Names match by case: "Sonoma" does not read and gives the default, "sonoma" does.
        QTest::newRow("grid style Sonoma")
            << "screenGridStyle" << QVariant(QByteArray("\"Sonoma\"")) << "tirvelle"
            << QVariant(QByteArray("\"Sonoma\""));
        QTest::newRow("grid style sonoma")
            << "screenGridStyle" << QVariant(QByteArray("\"sonoma\"")) << "sonoma"
            << QVariant(QByteArray("\"sonoma\""));
        QTest::newRow("placement as a number") << "appIconPlacement" << QVariant(QByteArray("1"))
                                               << "menu" << QVariant(QByteArray("1"));
        QTest::newRow("snap grid holding text")
            << "kUserdefaultsSnapGrid" << QVariant(QStringLiteral("yes")) << "true"
            << QVariant(QStringLiteral("yes"));
        // A number stored for a switch is read as a bool: 1 gives true.
        QTest::newRow("hidden as the number 1")
            << "kUserdefaultsHideWidgets" << QVariant(qint64(1)) << "true" << QVariant(qint64(1));
        QTest::newRow("start question holding text")
            << "showHiddenWidgetsOnStart" << QVariant(QStringLiteral("x")) << "none"
            << QVariant(QStringLiteral("x"));
        QTest::newRow("palette colour name")
            << "kUserdefaultsWidgetColor" << QVariant(QStringLiteral("appRed")) << "appRed"
            << QVariant(QStringLiteral("appRed"));
        QTest::newRow("lower-case hex is rewritten")
            << "kUserdefaultsWidgetColor" << QVariant(QStringLiteral("ff8000")) << "FF8000"
            << QVariant(QStringLiteral("FF8000"));
        // The comma form "1,0,0" is read as full red and written back as hex FF0000.
        QTest::newRow("comma form is rewritten")
            << "kUserdefaultsWidgetColor" << QVariant(QStringLiteral("1,0,0")) << "FF0000"
            << QVariant(QStringLiteral("FF0000"));
        QTest::newRow("unreadable colour is removed")
            << "kUserdefaultsWidgetColor" << QVariant(QStringLiteral("zz")) << "none" << QVariant();
        QTest::newRow("colour of another type is removed")
            << "kUserdefaultsWidgetColor" << QVariant(qint64(3)) << "none" << QVariant();
    }

    void unreadableValuesGiveTheDefaults()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(QString, reads);
        QFETCH(QVariant, storedAfterCreation);
        // Planted before construction, so that building Preferences is what reads it.
        m_store->setObject(key, stored);
        Preferences preferences(m_launchAtLogin);
        // Held in a local so that the iterator from find_if points into a list that outlives it.
        const auto rows = table();
        const auto row =
            std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.key == key; });
        QVERIFY(row != rows.end());
        QCOMPARE(row->read(preferences), reads);
        QCOMPARE(m_store->object(key), storedAfterCreation);
    }

    void everyAssignmentIsAnnouncedAndWritten()
    {
        Preferences preferences(m_launchAtLogin);
        QSignalSpy aboutToChange(&preferences, &Preferences::aboutToChange);
        QSignalSpy snapGrid(&preferences, &Preferences::snapGridChanged);
        QStringList order;
        // Records snapGrid as seen when aboutToChange fires, that is, before the change.
        connect(&preferences, &Preferences::aboutToChange, this, [&] {
            order.append(QStringLiteral("about %1").arg(text(preferences.snapGrid())));
        });
        // Records the new value and what the store already holds when the change is announced.
        connect(&preferences, &Preferences::snapGridChanged, this, [&](bool value) {
            order.append(
                QStringLiteral("changed %1 stored %2")
                    .arg(text(value), text(m_store->object("kUserdefaultsSnapGrid").toBool())));
        });
        // Setting the value it already has is still announced and written: the empty store then
        // holds true.
        preferences.setSnapGrid(true); // the value it already has
        QCOMPARE(m_store->object("kUserdefaultsSnapGrid"), QVariant(true));
        preferences.setSnapGrid(false);
        // Each assignment announces aboutToChange with the old value, then emits the change signal
        // after the store has been written.
        QCOMPARE(order, (QStringList{"about true", "changed true stored true", "about true",
                                     "changed false stored false"}));
        QCOMPARE(aboutToChange.count(), 2);
        QCOMPARE(snapGrid.count(), 2);

        preferences.setShowHiddenWidgetsOnStart(true);
        // Setting the optional back to nullopt removes the key instead of storing a value.
        preferences.setShowHiddenWidgetsOnStart(std::nullopt);
        QVERIFY(!m_store->contains("showHiddenWidgetsOnStart"));
    }

    void aNewerInstanceTakesOverTheWriteBacks()
    {
        auto older = std::make_unique<Preferences>(m_launchAtLogin);
        Preferences newer(m_launchAtLogin);
        // The older instance takes the new value itself but does not write it while a newer one
        // lives.
        older->setHoverFocus(false);
        QVERIFY(!older->hoverFocus());
        QVERIFY(!m_store->contains("hoverFocus"));
        newer.setHoverFocus(false);
        QCOMPARE(m_store->object("hoverFocus"), QVariant(false));
        // The older one going away leaves the newer one writing.
        older.reset();
        newer.setHoverFocus(true);
        QCOMPARE(m_store->object("hoverFocus"), QVariant(true));
    }

    // The grid the stored places were laid on, taken by damage or stored as no style, stays
    // unknown at every later start (the windows keep their stored places), until a grid is
    // picked. A style that does not read is named with what the damage cost and stays in the
    // file, for a build that reads it.
    void anUnknownGridStaysUnknownUntilOneIsPicked_data()
    {
        // Bytes to find in the encoded file, and the bytes that replace them.
        QTest::addColumn<QByteArray>("what");
        QTest::addColumn<QByteArray>("by");
        // cut drops everything after the replacement; unknown is the expected isGridLostToDamage;
        // notRead expects the key among lostKeys and still in the file.
        QTest::addColumn<bool>("cut");
        QTest::addColumn<bool>("unknown");
        QTest::addColumn<bool>("notRead");
        // The grid entry as encodeDocument writes it; the "whole" row swaps it for itself and
        // leaves the file intact.
        const QByteArray grid = R"("screenGridStyle":{"type":"data","value":"InNvbm9tYSI="})";
        QTest::newRow("whole") << grid << grid << false << false << false;
        QTest::newRow("cut right after the list")
            << QByteArray("\n\"remindersAccess\"") << QByteArray() << true << true << false;
        QTest::newRow("cut inside the grid's line")
            << grid << QByteArray("\"screenGridStyle\":{\"ty") << true << true << false;
        QTest::newRow("the grid's value not Base64")
            << QByteArray("InNvbm9tYSI=") << QByteArray("In!vbm9tYSI=") << false << true << false;
        // Damage to another key also leaves the grid unknown.
        QTest::newRow("the snapping switch spoiled")
            << QByteArray(R"("kUserdefaultsSnapGrid":{"type":"bool","value":true})")
            << QByteArray(R"("kUserdefaultsSnapGrid":{"type":"bool","value":tru})") << false << true
            << false;
        // Well-formed JSON of the wrong type for a style: it is not read and stays in the file.
        QTest::newRow("a number, not a style")
            << grid << QByteArray(R"("screenGridStyle":{"type":"integer","value":7})") << false
            << true << true;
        QTest::newRow("a style that does not exist")
            << QByteArray("InNvbm9tYSI=") << QByteArray("ImJvZ3VzIg==") << false << true << true;
    }
    void anUnknownGridStaysUnknownUntilOneIsPicked()
    {
        QFETCH(QByteArray, what);
        QFETCH(QByteArray, by);
        QFETCH(bool, cut);
        QFETCH(bool, unknown);
        QFETCH(bool, notRead);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("tirvelle.json"));
        QByteArray bytes = UserDefaults::encodeDocument(
            {{"kUserdefaultsSnapGrid", true},
             {"kUserdefaultsWidgets", QStringLiteral(R"([{"type":"clock"}])")},
             {"remindersAccess", qint64(3)},
             {"screenGridStyle", QByteArray(R"("sonoma")")}});
        const qsizetype at = bytes.indexOf(what);
        // Fails when the target bytes are not found, as indexOf then returns -1.
        QVERIFY2(at > 0, bytes.constData());
        // Splices the file: prefix up to the match, then the replacement, then the rest after the
        // match only when cut is false.
        bytes = bytes.left(at) + by + (cut ? QByteArray() : bytes.mid(at + what.size()));
        {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        }
        // Simulates one start: opens the file as the standard store, runs during with a live
        // Preferences, destroys it, writes and flushes the file, then puts the test's store back.
        const auto start = [&](const std::function<void(Preferences&, UserDefaults&)>& during) {
            UserDefaults fileStore(path);
            UserDefaults::setStandard(&fileStore);
            {
                Preferences preferences(m_launchAtLogin);
                during(preferences, fileStore);
            }
            // As every start saves its widgets.
            fileStore.setObject("kUserdefaultsWidgets", QStringLiteral(R"([{"type":"clock"}])"));
            QVERIFY(fileStore.flush());
            UserDefaults::setStandard(m_store.get());
        };
        // Two starts check that the unknown state survives a start that has rewritten the file.
        for (int later = 0; later < 2; ++later) {
            start([&](Preferences& preferences, UserDefaults& store) {
                QVERIFY2(preferences.isGridLostToDamage() == unknown,
                         qPrintable(QStringLiteral("start %1").arg(later + 1)));
                // Damage is named at its start only; a style that does not read, at each.
                if (notRead || later > 0)
                    QCOMPARE(store.lostKeys().contains(u"screenGridStyle"_qs), notRead);
                if (notRead) {
                    // An unread style is kept in the store rather than replaced by a default.
                    const QVariant stored = store.object("screenGridStyle");
                    QVERIFY2(stored == QVariant(qint64(7)) ||
                                 stored == QVariant(QByteArray(R"("bogus")")),
                             qPrintable(stored.toString()));
                }
            });
        }
        // Picking a style ends the unknown state within the same start.
        start([](Preferences& preferences, UserDefaults&) {
            preferences.setScreenGridStyle(ScreenGridStyle::tirvelle);
            QVERIFY(!preferences.isGridLostToDamage());
        });
        // A further start then sees neither an unknown grid nor any lost key.
        start([](Preferences& preferences, UserDefaults& store) {
            QVERIFY(!preferences.isGridLostToDamage());
            QVERIFY(store.lostKeys().isEmpty());
        });
    }

    // The settings file read by python3: the enumerations are JSON data of their raw values,
    // a number for the theme and strings for the other two.
    void storedFormsSeenByPython()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("tirvelle.json"));
        {
            UserDefaults fileStore(path);
            UserDefaults::setStandard(&fileStore);
            Preferences preferences(m_launchAtLogin);
            preferences.setTheme(Theme::light);
            preferences.setScreenGridStyle(ScreenGridStyle::sonoma);
            preferences.setAppIconPlacement(AppIconPlacement::dock);
            preferences.setIsWidgetsHidden(true);
            // RGB 255, 128, 0 becomes hex FF8000: 255 is FF, 128 is 80, 0 is 00.
            preferences.setWidgetsColor(WidgetColor::raw(QColor(255, 128, 0)));
            // The store must reach the file before python3 opens it.
            QVERIFY(fileStore.flush());
            UserDefaults::setStandard(m_store.get());
        }
        const QString printed = Test::runPython(
            QStringLiteral("import sys, json, base64\n"
                           "values = json.load(open(sys.argv[1]))['values']\n"
                           "for key in ['Theme', 'screenGridStyle', 'appIconPlacement']:\n"
                           "    assert values[key]['type'] == 'data', values[key]\n"
                           "    decoded = json.loads(base64.b64decode(values[key]['value']))\n"
                           "    print(key, type(decoded).__name__, decoded)\n"
                           "print('hidden', values['kUserdefaultsHideWidgets'])\n"
                           "print('colour', values['kUserdefaultsWidgetColor'])\n"),
            {path});
        // Theme light is raw 2, kept as a JSON number inside a data entry; the other two
        // enumerations are JSON strings there, while the switch and colour are plain typed
        // entries.
        QCOMPARE(printed, QStringLiteral("Theme int 2\n"
                                         "screenGridStyle str sonoma\n"
                                         "appIconPlacement str dock\n"
                                         "hidden {'type': 'bool', 'value': True}\n"
                                         "colour {'type': 'string', 'value': 'FF8000'}\n"));
    }
};

TIRVELLE_TEST_MAIN(PreferencesTest)
#include "tst_Preferences.moc"
