#include "Tirvelle/Platform/SingleInstance.h"

#include "tests/Support/TestMain.h"

#include <QDBusConnection>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

using namespace Tirvelle;

class SingleInstanceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // No session bus here: the lock file decides.
        QVERIFY(!QDBusConnection::sessionBus().isConnected());
    }

    // The lock lies beside the settings: launches with another runtime folder, or none (a
    // remote shell, a cron job; Qt would fall back to one in the temporary folder), still meet
    // it, and one on other settings does not.
    void theLockLivesBesideTheSettings()
    {
        QTemporaryDir config;
        const QString settings = config.filePath(QStringLiteral("tirvelle"));
        QTemporaryDir runtime;
        QVERIFY(QFile::setPermissions(runtime.path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        SingleInstance first(QStringLiteral("org.tirvelle.Test"), settings);
        QCOMPARE(first.claim(), SingleInstance::Role::Primary);
        QVERIFY(QFile::exists(config.filePath(QStringLiteral("tirvelle/org.tirvelle.Test.lock"))));
        QVERIFY(!QFile::exists(runtime.filePath(QStringLiteral("org.tirvelle.Test.lock"))));

        QTemporaryDir otherRuntime;
        QVERIFY(QFile::setPermissions(otherRuntime.path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(otherRuntime.path()));
        SingleInstance otherRuntimeLaunch(QStringLiteral("org.tirvelle.Test"), settings);
        QCOMPARE(otherRuntimeLaunch.claim(), SingleInstance::Role::Secondary);
        QVERIFY(otherRuntimeLaunch.failure().isEmpty());

        qunsetenv("XDG_RUNTIME_DIR");
        SingleInstance sessionless(QStringLiteral("org.tirvelle.Test"), settings);
        QCOMPARE(sessionless.claim(), SingleInstance::Role::Secondary);
        QVERIFY(sessionless.failure().isEmpty());

        QTemporaryDir otherConfig;
        SingleInstance otherSettings(QStringLiteral("org.tirvelle.Test"), otherConfig.path());
        QCOMPARE(otherSettings.claim(), SingleInstance::Role::Primary);
    }

    // The lock is the process's alone: a program it starts (a mail program that outlives it)
    // does not keep the next launch out.
    void theLockEndsWithItsHolder()
    {
        QTemporaryDir settings;
        QProcess child;
        {
            SingleInstance first(QStringLiteral("org.tirvelle.Test3"), settings.path());
            QCOMPARE(first.claim(), SingleInstance::Role::Primary);
            SingleInstance second(QStringLiteral("org.tirvelle.Test3"), settings.path());
            QCOMPARE(second.claim(), SingleInstance::Role::Secondary);
            QVERIFY(second.failure().isEmpty());
            child.start(QStringLiteral("sleep"), {QStringLiteral("30")});
            QVERIFY(child.waitForStarted());
        }
        SingleInstance next(QStringLiteral("org.tirvelle.Test3"), settings.path());
        QCOMPARE(next.claim(), SingleInstance::Role::Primary);
        child.kill();
        child.waitForFinished();
    }

    // A settings folder that cannot be made (a file in its way) fails the claim: no lock
    // anywhere else would guard those settings.
    void aSettingsFolderThatCannotBeMadeFailsTheClaim()
    {
        QTemporaryDir config;
        QFile blocker(config.filePath(QStringLiteral("tirvelle")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        SingleInstance instance(QStringLiteral("org.tirvelle.Test2"), blocker.fileName());
        QCOMPARE(instance.claim(), SingleInstance::Role::Failed);
        QVERIFY(!instance.failure().isEmpty());
    }
};

TIRVELLE_TEST_MAIN(SingleInstanceTest)
#include "tst_SingleInstance.moc"
