/*
 * Checks that the SystemPreferencesAction D-Bus method opens only named preference pages. Each row
 * starts a private session bus, registers the intent on the app's connection, and calls the method
 * from a second peer connection, so the call crosses the bus as if from another program. A tab
 * string that exactly matches a PreferencesTab case reaches the fake settings tool. Case variants,
 * an empty string, a settings address and text with shell quoting open nothing.
 */
#include "tests/Support/FakeApplicationRelauncher.h"
#include "tests/Support/FakeSystemSettingsTool.h"
#include "tests/Support/PrivateSessionBus.h"
#include "tests/Support/TestMain.h"

#include "Brannox/Foundation/SystemPreferences.h"
#include "Tirvelle/Shell/SystemPreferencesActionIntent.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QSignalSpy>

using namespace Brannox;

// Lets a QTest data column carry an optional tab, where an empty optional means nothing should
// open.
Q_DECLARE_METATYPE(std::optional<Brannox::PreferencesTab>)

// Another program on a private session bus runs the action; only the fixed pages open.
class SystemPreferencesActionIntentTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onlyKnownPagesOpen_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<std::optional<PreferencesTab>>("opened");
        QTest::newRow("calendars") << "calendars" << std::optional(PreferencesTab::calendars);
        QTest::newRow("iCloud") << "iCloud" << std::optional(PreferencesTab::iCloud);
        QTest::newRow("capital letter") << "Photos" << std::optional<PreferencesTab>();
        QTest::newRow("empty") << "" << std::optional<PreferencesTab>();
        QTest::newRow("settings address")
            << "x-apple.systempreferences:com.apple.preference.security?Privacy_Photos"
            << std::optional<PreferencesTab>();
        QTest::newRow("shell text") << "photos\"; touch x; \"" << std::optional<PreferencesTab>();
    }
    void onlyKnownPagesOpen()
    {
        QFETCH(QString, tab);
        QFETCH(std::optional<PreferencesTab>, opened);

        Tirvelle::Test::PrivateSessionBus bus;
        // If the bus fails to start, the row ends with the bus's error text.
        QVERIFY2(bus.start(), qPrintable(bus.errorString()));
        auto tool = std::make_shared<Tirvelle::Test::FakeSystemSettingsTool>();
        SystemPreferences preferences(
            tool, std::make_shared<Tirvelle::Test::FakeApplicationRelauncher>(), [] {});
        // Counts requests for the program's own settings, which the checks below compare with what
        // the tool opened.
        QSignalSpy own(&preferences, &SystemPreferences::ownSettingsRequested);
        Tirvelle::SystemPreferencesActionIntent intent(preferences);
        QDBusConnection app = bus.connection();
        // The intent must be registered on the app's connection before the peer can reach
        // objectPath.
        QVERIFY(intent.registerOn(app));

        QDBusConnection caller = bus.connectPeer();
        // The call is addressed to the app connection's unique bus name, so no well-known name has
        // to be owned.
        QDBusMessage call = QDBusMessage::createMethodCall(
            app.baseService(), Tirvelle::SystemPreferencesActionIntent::objectPath(),
            QStringLiteral("org.tirvelle.Tirvelle.Intents"),
            QStringLiteral("SystemPreferencesAction"));
        call << tab;
        // The app answers from its event loop, so the call must not block this thread.
        QDBusPendingCall pending = caller.asyncCall(call, 5000);
        QTRY_VERIFY(pending.isFinished());
        // A refused tab still gets a normal reply; the test then judges only what was opened.
        QVERIFY2(!pending.isError(), qPrintable(pending.error().message()));

        if (opened) {
            QCOMPARE(tool->opened, QList<PreferencesTab>{*opened});
            QCOMPARE(own.count(), 1); // the fake has no pages: our own settings are asked
        } else {
            // Nothing was opened, and the program's own settings were not asked for either.
            QVERIFY(tool->opened.isEmpty());
            QCOMPARE(own.count(), 0);
        }
    }
};

TIRVELLE_TEST_MAIN(SystemPreferencesActionIntentTest)
#include "tst_SystemPreferencesActionIntent.moc"
