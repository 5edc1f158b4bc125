/*
 * Tests PortalAppearance against a fake portal, a separate Python process on a private dbus-daemon
 * that is started once for the whole test case. The test drives the portal through its test
 * interface with SetScheme and SetAccent. It checks that the appearance follows those changes,
 * falls back to Appearance's palette values, ignores the same signal from another sender, and that
 * Appearance::current passes changes on from the installed appearance. Each test that needs a
 * portal starts and stops it itself.
 */
#include "tests/Support/TestMain.h"

#include "Brannox/Platform/PortalAppearance.h"

#include <QDBusMessage>
#include <QProcess>

using namespace Brannox;

// Against a portal of its own (tests/Support/fake-portal.py, another process) on a private
// bus.
class PortalAppearanceTest : public QObject
{
    Q_OBJECT

private:
    QProcess m_daemon;
    QProcess m_portal;
    QString m_address;

    QDBusConnection bus(const QString& name)
    {
        // Connections are keyed by name, so each distinct name is a separate client on the private
        // bus. This is what lets "stranger" send as someone other than the portal.
        return QDBusConnection::connectToBus(m_address, name);
    }

    void control(const QString& method, const QVariantList& arguments)
    {
        QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.portal.Desktop",
                                                           "/org/freedesktop/portal/desktop",
                                                           "org.tirvelle.Test.Portal", method);
        call.setArguments(arguments);
        // The blocking call returns after the portal has handled the change.
        const QDBusMessage reply = bus("control").call(call);
        QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
    }

    void startPortal()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Points the script at the private bus instead of the user's session bus.
        environment.insert("DBUS_SESSION_BUS_ADDRESS", m_address);
        m_portal.setProcessEnvironment(environment);
        m_portal.start("/usr/bin/python3", {qEnvironmentVariable("TIRVELLE_SOURCE_DIR") +
                                            "/tests/Support/fake-portal.py"});
        QVERIFY2(m_portal.waitForStarted(), "python3 with python3-dbus is needed for this test");
        // The script prints "ready" on its first line. Waiting for that line keeps control calls
        // from reaching the portal before it is up.
        QTRY_VERIFY(m_portal.canReadLine());
        QCOMPARE(m_portal.readLine().trimmed(), QByteArray("ready"));
    }

    void stopPortal()
    {
        m_portal.terminate();
        m_portal.waitForFinished();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // --print-address writes the bus address as the first line of output. --nofork keeps the
        // daemon as this process's child, so terminate stops it.
        m_daemon.start("dbus-daemon", {"--session", "--nofork", "--nopidfile", "--print-address"});
        QVERIFY2(m_daemon.waitForStarted(), "dbus-daemon is needed for this test");
        QTRY_VERIFY(m_daemon.canReadLine());
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        QVERIFY(!m_address.isEmpty());
    }

    void cleanupTestCase()
    {
        m_daemon.terminate();
        m_daemon.waitForFinished();
    }

    void withoutAPortalThePaletteAnswers()
    {
        PortalAppearance appearance(bus("alone"));
        // With no portal on the bus, both values come from the palette.
        QCOMPARE(appearance.colorScheme(), Appearance::paletteColorScheme());
        QCOMPARE(appearance.accentColor(), Appearance::paletteAccentColor());
    }

    void readsAndFollowsThePortal()
    {
        startPortal();
        // In this test, scheme 1 reads as dark and 2 as light, while 0 and an accent of -1 in
        // every channel fall back to the palette.
        control("SetScheme", {1u});
        control("SetAccent", {1.0, 0.5, 0.0});

        PortalAppearance appearance(bus("app"));
        QSignalSpy changed(&appearance, &Appearance::changed);
        QTRY_COMPARE(appearance.colorScheme(), ColorScheme::dark);
        QTRY_COMPARE(appearance.accentColor(), QColor::fromRgbF(1.0, 0.5, 0.0));

        control("SetScheme", {2u});
        QTRY_COMPARE(appearance.colorScheme(), ColorScheme::light);
        control("SetAccent", {-1.0, -1.0, -1.0});
        QTRY_COMPARE(appearance.accentColor(), Appearance::paletteAccentColor());
        control("SetScheme", {0u});
        QTRY_COMPARE(appearance.colorScheme(), Appearance::paletteColorScheme());
        // At least one change is expected for each of the five values the appearance followed.
        QTRY_VERIFY(changed.count() >= 5);

        // The same signal sent by anyone but the portal is not taken.
        QDBusMessage forged = QDBusMessage::createSignal(
            "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings", "SettingChanged");
        forged << "org.freedesktop.appearance"
               << "color-scheme" << QVariant::fromValue(QDBusVariant(1u));
        QVERIFY(bus("stranger").send(forged));
        // The genuine accent change is sent after the forged signal and waited for. The scheme is
        // then checked to confirm the forged value was not taken.
        control("SetAccent", {0.0, 0.0, 1.0});
        QTRY_COMPARE(appearance.accentColor(), QColor::fromRgbF(0, 0, 1));
        QCOMPARE(appearance.colorScheme(), Appearance::paletteColorScheme());
        stopPortal();
    }

    void currentPassesOnChangesOfTheInstalledAppearance()
    {
        startPortal();
        control("SetScheme", {1u});
        // The spy is on the object current() returns before installation. That it counts changes
        // shows this object passes on those of the appearance installed later.
        QSignalSpy changed(&Appearance::current(), &Appearance::changed);
        {
            PortalAppearance appearance(bus("app2"));
            Appearance* previous = Appearance::setCurrent(&appearance);
            QTRY_COMPARE(Appearance::current().colorScheme(), ColorScheme::dark);
            QVERIFY(changed.count() >= 2);
            // setCurrent returns the appearance it replaces. Putting the previous one back before
            // this appearance is destroyed leaves current pointing at a live object.
            QCOMPARE(Appearance::setCurrent(previous), &appearance);
        }
        // With the previous appearance back in place, the scheme is the palette's again.
        QCOMPARE(Appearance::current().colorScheme(), Appearance::paletteColorScheme());
        stopPortal();
    }
};

TIRVELLE_TEST_MAIN(PortalAppearanceTest)
#include "tst_PortalAppearance.moc"
