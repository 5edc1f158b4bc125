#include "Tirvelle/Platform/SingleInstance.h"

#include "tests/Support/TestMain.h"

#include <QDBusConnection>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <pwd.h>
#include <unistd.h>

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

    void theLockLivesInTheRuntimeFolder()
    {
        QTemporaryDir runtime;
        QVERIFY(QFile::setPermissions(runtime.path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        SingleInstance instance(QStringLiteral("org.tirvelle.Test"));
        QCOMPARE(instance.claim(), SingleInstance::Role::Primary);
        QVERIFY(QFile::exists(runtime.filePath(QStringLiteral("org.tirvelle.Test.lock"))));
    }

    // The lock is the process's alone: a program it starts (a mail program that outlives it)
    // does not keep the next launch out.
    void theLockEndsWithItsHolder()
    {
        QTemporaryDir runtime;
        QVERIFY(QFile::setPermissions(runtime.path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        QProcess child;
        {
            SingleInstance first(QStringLiteral("org.tirvelle.Test3"));
            QCOMPARE(first.claim(), SingleInstance::Role::Primary);
            SingleInstance second(QStringLiteral("org.tirvelle.Test3"));
            QCOMPARE(second.claim(), SingleInstance::Role::Secondary);
            QVERIFY(second.failure().isEmpty());
            child.start(QStringLiteral("sleep"), {QStringLiteral("30")});
            QVERIFY(child.waitForStarted());
        }
        SingleInstance next(QStringLiteral("org.tirvelle.Test3"));
        QCOMPARE(next.claim(), SingleInstance::Role::Primary);
        child.kill();
        child.waitForFinished();
    }

    void withoutARuntimeFolderNoSharedFolderIsUsed()
    {
        // Neither the runtime folder nor Qt's fallback in the temporary folder can be made.
        QTemporaryDir temporary;
        QFile blocker(temporary.filePath(QStringLiteral("runtime-") +
                                         QString::fromLocal8Bit(::getpwuid(::getuid())->pw_name)));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QByteArray previousTemporary = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temporary.path()));
        qputenv("XDG_RUNTIME_DIR", "/proc/tirvelle-test-runtime");
        SingleInstance instance(QStringLiteral("org.tirvelle.Test2"));
        const SingleInstance::Role role = instance.claim();
        qputenv("TMPDIR", previousTemporary);
        QCOMPARE(role, SingleInstance::Role::Failed);
        QVERIFY(!instance.failure().isEmpty());
        QVERIFY(!QFile::exists(temporary.filePath(QStringLiteral("org.tirvelle.Test2.lock"))));
    }
};

TIRVELLE_TEST_MAIN(SingleInstanceTest)
#include "tst_SingleInstance.moc"
