// Runs inside its own dbus-run-session (see CMakeLists.txt): python3-dbusmock's NetworkManager
// stands in for the system bus's on the test's private bus.
#include "Brannox/Platform/NetworkManagerStatusMonitor.h"
#include "tests/Support/TestMain.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>

using Brannox::NetworkManagerStatusMonitor;

// Lets std::optional<uint> be used as a QTest data column in statesReadAsQtReadsThem.
Q_DECLARE_METATYPE(std::optional<uint>)

namespace {

// NMState
constexpr uint kAsleep = 10;
constexpr uint kDisconnected = 20;
constexpr uint kConnecting = 40;
constexpr uint kConnectedLocal = 50;
constexpr uint kConnectedSite = 60;
constexpr uint kConnectedGlobal = 70;

// dbusmock's template registers this name on the test's session bus. Whether the name is present
// is how serviceRegistered tells whether the daemon is up.
const QString kService = QStringLiteral("org.freedesktop.NetworkManager");

bool serviceRegistered()
{
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(kService);
}

} // namespace

class NetworkManagerStatusMonitorTest : public QObject
{
    Q_OBJECT

    QProcess m_daemon;

    // `parameters` is the template's JSON: the starting "State", as dbusmock sends it.
    bool startDaemon(const QString& parameters = {})
    {
        // Runs dbusmock's networkmanager template on the session bus, which is this test's private
        // bus.
        QStringList arguments{"-m", "dbusmock", "--session", "--template", "networkmanager"};
        if (!parameters.isEmpty())
            arguments << "--parameters" << parameters;
        // Only the daemon's standard error is forwarded, so its failures appear in the test
        // output.
        m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The distribution's python3, which has python3-dbusmock.
        m_daemon.start("/usr/bin/python3", arguments);
        // A started process is not enough. The test waits up to 20 s for the name to appear on the
        // bus, because the template registers it some time after Python starts.
        return m_daemon.waitForStarted(10000) && QTest::qWaitFor(serviceRegistered, 20000);
    }
    void stopDaemon()
    {
        // After the kill, the test waits until the bus has dropped the name. Without this, the
        // next test could still see the old daemon, and
        // withoutTheDaemonTheNetworkCountsAsReachable asserts that none is registered.
        m_daemon.kill();
        m_daemon.waitForFinished(10000);
        QVERIFY(QTest::qWaitFor([] { return !serviceRegistered(); }, 10000));
    }
    static void setState(uint state)
    {
        // The blocking call returns only after the mock has taken the new state. This keeps
        // consecutive setState calls and a following monitor construction in order.
        QDBusMessage call =
            QDBusMessage::createMethodCall(kService, "/org/freedesktop/NetworkManager",
                                           "org.freedesktop.DBus.Mock", "SetGlobalConnectionState");
        call << state;
        const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
        QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
    }

private Q_SLOTS:
    // Runs after every test function, including one that failed partway, so a daemon never
    // outlives its test.
    void cleanup()
    {
        if (m_daemon.state() != QProcess::NotRunning)
            stopDaemon();
    }

    // The table expects only disconnected, disconnecting and link-local to count as unreachable.
    // No answer, unknown (0), asleep and an unrecognised later value (80) all count as reachable.
    void statesReadAsQtReadsThem_data()
    {
        QTest::addColumn<std::optional<uint>>("state");
        QTest::addColumn<bool>("reachable");
        QTest::newRow("no answer") << std::optional<uint>() << true;
        QTest::newRow("unknown") << std::optional<uint>(0) << true;
        QTest::newRow("asleep") << std::optional<uint>(kAsleep) << true;
        QTest::newRow("disconnected") << std::optional<uint>(kDisconnected) << false;
        QTest::newRow("disconnecting") << std::optional<uint>(30) << false;
        QTest::newRow("connecting") << std::optional<uint>(kConnecting) << true;
        QTest::newRow("link-local only") << std::optional<uint>(kConnectedLocal) << false;
        QTest::newRow("site") << std::optional<uint>(kConnectedSite) << true;
        QTest::newRow("global") << std::optional<uint>(kConnectedGlobal) << true;
        QTest::newRow("a later state") << std::optional<uint>(80) << true;
    }
    void statesReadAsQtReadsThem()
    {
        QFETCH(std::optional<uint>, state);
        QFETCH(bool, reachable);
        // isReachableState is static and is tested here without any bus.
        QCOMPARE(NetworkManagerStatusMonitor::isReachableState(state), reachable);
    }

    void theDaemonsStateIsReadAtTheFirstQuestion_data()
    {
        QTest::addColumn<uint>("state");
        QTest::addColumn<bool>("reachable");
        QTest::newRow("disconnected") << kDisconnected << false;
        QTest::newRow("link-local only") << kConnectedLocal << false;
        QTest::newRow("site") << kConnectedSite << true;
        QTest::newRow("global") << kConnectedGlobal << true;
    }
    void theDaemonsStateIsReadAtTheFirstQuestion()
    {
        QFETCH(uint, state);
        QFETCH(bool, reachable);
        // The state is set before the monitor exists, so the first isReachable must read it from
        // the daemon rather than from a signal.
        QVERIFY(startDaemon());
        setState(state);
        NetworkManagerStatusMonitor network(QDBusConnection::sessionBus());
        QCOMPARE(network.isReachable(), reachable);
    }

    void changesAreSignalledOncePerChangeOfReachability()
    {
        QVERIFY(startDaemon());
        NetworkManagerStatusMonitor network(QDBusConnection::sessionBus());
        // The template's default starting state counts as reachable.
        QVERIFY(network.isReachable());
        QSignalSpy changed(&network, &NetworkManagerStatusMonitor::reachabilityChanged);
        int reached = 0;
        setState(kDisconnected);
        QVERIFY(changed.wait(10000));
        QVERIFY(!network.isReachable());
        // The callback is registered while the network is unreachable. It must run exactly once,
        // when the network becomes reachable again.
        network.whenReachable(this, [&reached] { ++reached; });

        // Still unreachable: nothing to tell. The daemon's signals arrive in order, so the
        // next change proves this one was heard and passed over.
        setState(kConnectedLocal);
        setState(kConnectedGlobal);
        // Expected sequence: the disconnect was change 1, link-local must add nothing, and global
        // is change 2.
        QVERIFY(QTest::qWaitFor([&] { return changed.size() == 2; }, 10000));
        QVERIFY(network.isReachable());
        QCOMPARE(reached, 1);
        // The count is checked again after reached, to make sure no extra signal followed.
        QCOMPARE(changed.size(), 2);
    }

    void withoutTheDaemonTheNetworkCountsAsReachable()
    {
        // This relies on cleanup having removed every earlier test's daemon.
        QVERIFY(!serviceRegistered());
        NetworkManagerStatusMonitor network(QDBusConnection::sessionBus());
        QElapsedTimer asked;
        asked.start();
        QVERIFY(network.isReachable());
        // Must answer within 500 ms, without waiting on the absent service.
        QVERIFY2(asked.elapsed() < 500, "the question waited for an absent daemon");

        // A daemon that starts later is heard, and one that goes away tells nothing any more.
        QSignalSpy changed(&network, &NetworkManagerStatusMonitor::reachabilityChanged);
        // The starting state 20 is kDisconnected, so the daemon's arrival must register as a
        // change to unreachable.
        QVERIFY(startDaemon(QStringLiteral("{\"State\": 20}")));
        QVERIFY(QTest::qWaitFor([&] { return !changed.isEmpty(); }, 10000));
        QVERIFY(!network.isReachable());
        stopDaemon();
        // When the daemon goes away, the monitor falls back to reachable, which is the second
        // change.
        QVERIFY(QTest::qWaitFor([&] { return changed.size() == 2; }, 10000));
        QVERIFY(network.isReachable());
    }

    void aBusThatIsNotThereAnswersReachable()
    {
        // No connection with this name was ever opened, so the QDBusConnection is not connected.
        NetworkManagerStatusMonitor network(QDBusConnection(QStringLiteral("no-such-bus")));
        QVERIFY(network.isReachable());
    }
};

TIRVELLE_TEST_MAIN(NetworkManagerStatusMonitorTest)
#include "tst_NetworkManagerStatusMonitor.moc"
