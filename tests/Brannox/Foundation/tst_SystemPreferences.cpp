/*
 * Checks how preference tabs map to and from their raw names, and how SystemPreferences routes
 * each request. Every test builds SystemPreferences from a fake settings tool, a fake relauncher
 * and a quit callback, then inspects what those fakes recorded. A page is first handed to the
 * tool, and ownSettingsRequested fires only for a page the tool lacks. Restarting asks the
 * relauncher for this process and then quits. The QML button test installs the object as the
 * shared instance and removes it afterwards.
 */
#include "tests/Support/FakeApplicationRelauncher.h"
#include "tests/Support/FakeLogSink.h"
#include "tests/Support/FakeSystemSettingsTool.h"
#include "tests/Support/TestMain.h"

#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Foundation/SystemPreferences.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

using namespace Brannox;
using Tirvelle::Test::FakeApplicationRelauncher;
using Tirvelle::Test::FakeSystemSettingsTool;

// Registers the enum with Qt's meta-type system, so values of it can be held in a QVariant for
// test data and comparisons.
Q_DECLARE_METATYPE(Brannox::PreferencesTab)

class SystemPreferencesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rawValuesAreTheCaseNames()
    {
        // The order must equal that of allCases, and the names are case-exact, as the mixed-case
        // "iCloud" shows.
        const QStringList expected{"automation", "calendars",     "photos", "reminders",
                                   "appearance", "notifications", "iCloud"};
        QStringList names;
        for (const PreferencesTab tab : allCases<PreferencesTab>()) {
            names << toRaw(tab);
            // Each raw name parses back to its own case, so toRaw and fromRaw undo each other over
            // all seven cases.
            QCOMPARE(fromRaw<PreferencesTab>(toRaw(tab)), tab);
        }
        QCOMPARE(names, expected);
    }

    // Each row is a near miss, so matching turns out to be exact: "Photos" and "icloud" differ
    // from valid names only by case, and "photos " only by a trailing blank.
    void rawValuesMatchExactly_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::newRow("capital letter") << "Photos";
        QTest::newRow("all capitals") << "ICLOUD";
        QTest::newRow("lower-case cloud") << "icloud";
        QTest::newRow("empty") << "";
        QTest::newRow("trailing blank") << "photos ";
        // A settings address or text with a command in it yields no case either, so only the seven
        // listed names can select a tab.
        QTest::newRow("address") << "x-apple.systempreferences:com.apple.preference.security";
        QTest::newRow("shell text") << "photos; touch x";
    }
    void rawValuesMatchExactly()
    {
        QFETCH(QString, raw);
        QCOMPARE(fromRaw<PreferencesTab>(raw), std::nullopt);
    }

    // A page the desktop has goes to its settings program; one it lacks to our own settings.
    void openFallsBackToOwnSettings()
    {
        // The fake supports only appearance, so calendars is a page it lacks.
        auto tool = std::make_shared<FakeSystemSettingsTool>(
            std::set<PreferencesTab>{PreferencesTab::appearance});
        SystemPreferences preferences(tool, std::make_shared<FakeApplicationRelauncher>(), [] {});
        QSignalSpy own(&preferences, &SystemPreferences::ownSettingsRequested);

        preferences.open(PreferencesTab::appearance);
        QCOMPARE(own.count(), 0);
        // The tool still records calendars, so open always asks the tool first and emits the raw
        // name only when the tool lacks the page.
        preferences.open(PreferencesTab::calendars);
        QCOMPARE(own.count(), 1);
        QCOMPARE(own.at(0).at(0).toString(), QStringLiteral("calendars"));
        QCOMPARE(tool->opened,
                 (QList<PreferencesTab>{PreferencesTab::appearance, PreferencesTab::calendars}));
    }

    void actionIgnoresUnknownRawValues()
    {
        auto tool = std::make_shared<FakeSystemSettingsTool>();
        SystemPreferences preferences(tool, std::make_shared<FakeApplicationRelauncher>(), [] {});
        QSignalSpy own(&preferences, &SystemPreferences::ownSettingsRequested);

        // Unknown or empty raw names are dropped before reaching the tool or the signal.
        preferences.performAction(QStringLiteral("Photos"));
        preferences.performAction(QString());
        QVERIFY(tool->opened.isEmpty());
        QCOMPARE(own.count(), 0);

        preferences.performAction(QStringLiteral("iCloud"));
        QCOMPARE(tool->opened, QList<PreferencesTab>{PreferencesTab::iCloud});
    }

    // The restart asks for this very program with its arguments, then quits whatever happens.
    void restartRelaunchesThisProgramAndQuits_data()
    {
        QTest::addColumn<bool>("relaunchFails");
        QTest::newRow("relaunch scheduled") << false;
        QTest::newRow("relaunch failed") << true;
    }
    void restartRelaunchesThisProgramAndQuits()
    {
        QFETCH(bool, relaunchFails);
        auto relauncher = std::make_shared<FakeApplicationRelauncher>();
        // Any non-empty failure text makes the fake's relaunch fail with that message.
        if (relaunchFails)
            relauncher->failure = QStringLiteral("no fork");
        int quits = 0;
        SystemPreferences preferences(std::make_shared<FakeSystemSettingsTool>(), relauncher,
                                      [&quits] { ++quits; });
        // With a fresh sink and a cleared log, the entries hold only what restartApplication logs.
        Sherlog::setSink(std::make_shared<Tirvelle::Test::FakeLogSink>());
        Sherlog::clear();

        preferences.restartApplication();

        const QList<Sherlog::Entry> logged = Sherlog::entries();
        // A failed relaunch logs its error text exactly once; a scheduled one logs nothing.
        QCOMPARE(logged.size(), relaunchFails ? 1 : 0);
        if (relaunchFails)
            QCOMPARE(logged[0].message, QStringLiteral("no fork"));
        QCOMPARE(quits, 1);
        QCOMPARE(relauncher->requests.size(), 1);
        QCOMPARE(relauncher->requests[0].pid, QCoreApplication::applicationPid());
        QCOMPARE(relauncher->requests[0].program, QCoreApplication::applicationFilePath());
        // mid(1) drops argv[0], because the program path travels separately in the request.
        QCOMPARE(relauncher->requests[0].arguments, QCoreApplication::arguments().mid(1));
    }

    // The button runs the action with its tab's raw value.
    void buttonOpensItsTab()
    {
        auto tool = std::make_shared<FakeSystemSettingsTool>();
        SystemPreferences preferences(tool, std::make_shared<FakeApplicationRelauncher>(), [] {});
        // The QML button reaches the store through the shared instance. It is reset at the end, so
        // no later test finds this stack object installed.
        SystemPreferences::setShared(&preferences);

        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Brannox\n"
                          "SystemPreferencesButton { tab: 'reminders' }",
                          QUrl::fromLocalFile(QStringLiteral("/probe/Probe.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        std::unique_ptr<QObject> button(component.create());
        QVERIFY(button);
        QCOMPARE(button->property("text").toString(), QStringLiteral("Enable"));
        // The clicked signal is invoked directly, as a click would emit it, without any input
        // event.
        QVERIFY(QMetaObject::invokeMethod(button.get(), "clicked"));
        QCOMPARE(tool->opened, QList<PreferencesTab>{PreferencesTab::reminders});
        SystemPreferences::setShared(nullptr);
    }
};

TIRVELLE_TEST_MAIN(SystemPreferencesTest)
#include "tst_SystemPreferences.moc"
