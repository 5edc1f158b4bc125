#pragma once

#include <QDBusConnection>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace Tirvelle::Test {

/// A session bus of the test's own: `dbus-run-session` running a python3 program that prints the
/// bus address on its first line once it is ready and ends when its standard input closes. The
/// default program does nothing else; a peer for the test can be given instead.
class PrivateSessionBus
{
public:
    PrivateSessionBus() = default;
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    ~PrivateSessionBus()
    {
        for (const QString& name : std::as_const(m_names))
            QDBusConnection::disconnectFromBus(name);
        if (m_process.state() != QProcess::NotRunning) {
            // Ending the program ends dbus-run-session with it.
            m_process.closeWriteChannel();
            if (!m_process.waitForFinished(10000)) {
                m_process.kill();
                m_process.waitForFinished(5000);
            }
        }
    }

    /// The Debian python3, which has the D-Bus modules.
    static QString python()
    {
        const QString system = QStringLiteral("/usr/bin/python3");
        return QFileInfo(system).isExecutable() ? system
                                                : QStandardPaths::findExecutable("python3");
    }

    /// Starts the bus with `pythonArguments` (a script and its arguments, or "-c" and code);
    /// empty means a program that only waits. False with `errorString()` when it fails.
    bool start(QStringList pythonArguments = {})
    {
        if (pythonArguments.isEmpty())
            pythonArguments = {QStringLiteral("-c"),
                               QStringLiteral("import os, sys\n"
                                              "print(os.environ['DBUS_SESSION_BUS_ADDRESS'], "
                                              "flush=True)\n"
                                              "sys.stdin.read()\n")};
        const QString runner = QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
        if (runner.isEmpty())
            return fail(QStringLiteral("dbus-run-session is missing; run scripts/setup"));
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(runner, QStringList{QStringLiteral("--"), python()} + pythonArguments);
        if (!m_process.waitForStarted(10000))
            return fail(QStringLiteral("dbus-run-session did not start"));
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(20000))
                return fail(QStringLiteral("the private bus did not come up"));
        }
        m_address = QString::fromUtf8(m_process.readLine()).trimmed();
        m_connection = connectPeer();
        if (!m_connection.isConnected())
            return fail(QStringLiteral("could not connect to ") + m_address);
        return true;
    }

    /// The test's connection to the bus.
    QDBusConnection connection() const { return m_connection; }
    /// A further connection, as another program on the same bus would have.
    QDBusConnection connectPeer()
    {
        const QString name = QStringLiteral("private-test-bus-%1").arg(m_names.size());
        m_names.append(name);
        return QDBusConnection::connectToBus(m_address, name);
    }
    QString errorString() const { return m_error; }

private:
    bool fail(QString error)
    {
        m_error = std::move(error);
        return false;
    }

    QProcess m_process;
    QString m_address;
    QStringList m_names;
    QDBusConnection m_connection{QString()};
    QString m_error;
};

} // namespace Tirvelle::Test
