/*
 * Runs a helper program once for each shared service, passing that service's name. The process
 * must crash, write nothing to standard output and put a message on standard error naming the
 * service's accessor and the installer that must be called first. Each row pairs a service with
 * its accessor and installer text so the expected message can be built.
 */
#include "tests/Support/TestMain.h"

#include <QProcess>

class MissingBackendTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sharedServiceWithoutBackendStopsTheProcess_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("accessor");
        QTest::addColumn<QString>("installer");
        auto row = [](const char* service, const char* accessor, const char* installer) {
            QTest::newRow(service) << QString::fromLatin1(service) << QString::fromLatin1(accessor)
                                   << QString::fromLatin1(installer);
        };
        row("UserDefaults", "UserDefaults::standard()", "UserDefaults::setStandard()");
        row("Appearance", "Appearance::current()", "Appearance::setCurrent()");
        row("CompositingManager", "CompositingManager::current()",
            "CompositingManager::setCurrent()");
        row("KeyboardFocus", "KeyboardFocus::current()", "KeyboardFocus::setCurrent()");
        row("KeyWindowNotifier", "KeyWindowNotifier::shared()", "KeyWindowNotifier::setShared()");
        row("SystemPreferences", "SystemPreferences::shared()", "SystemPreferences::setShared()");
        row("NetworkStatusMonitor", "NetworkStatusMonitor::shared()",
            "NetworkStatusMonitor::setShared()");
    }

    void sharedServiceWithoutBackendStopsTheProcess()
    {
        QFETCH(QString, service);
        QFETCH(QString, accessor);
        QFETCH(QString, installer);
        QProcess helper;
        // MISSING_BACKEND is a preprocessor macro holding the helper's path, and the service name
        // is the helper's only argument.
        helper.start(QStringLiteral(MISSING_BACKEND), {service});
        // The 20-second limit keeps a helper that never stops from hanging the test, and CrashExit
        // shows it stopped abnormally instead of returning.
        QVERIFY(helper.waitForFinished(20000));
        QCOMPARE(helper.exitStatus(), QProcess::CrashExit);
        QVERIFY(helper.readAllStandardOutput().isEmpty());
        const QString errors = QString::fromUtf8(helper.readAllStandardError());
        // The expected text puts the row's accessor and installer around fixed wording, and only
        // containment is checked, so other output on standard error does not matter.
        const QString message = accessor +
                                QStringLiteral(" was used before a backend was installed; the "
                                               "composition root calls ") +
                                installer + QStringLiteral(" first");
        QVERIFY2(errors.contains(message), qPrintable(errors));
    }
};

TIRVELLE_TEST_MAIN(MissingBackendTest)
#include "tst_MissingBackend.moc"
