/*
 * Checks ForkingRelauncher::relaunchAfterExit, which takes a process id, a program path and
 * arguments, and must start the program only after that process has ended. Each test waits on a
 * /bin/cat child, which lives until its standard input closes, so the test decides when the
 * process ends. The tests cover shell characters passed as literal text, no descriptors passed on
 * to the new program, and refusal of paths that are not executable files, which returns an error
 * string instead of scheduling.
 */
#include "tests/Support/TestMain.h"

#include "Brannox/Platform/ForkingRelauncher.h"

#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

using namespace Brannox;

class ForkingRelauncherTest : public QObject
{
    Q_OBJECT

private:
    // A process that lives until its standard input closes.
    static std::unique_ptr<QProcess> startWaiter()
    {
        // Returns null when cat fails to start, so callers must QVERIFY the result before using
        // it.
        auto waiter = std::make_unique<QProcess>();
        waiter->start(QStringLiteral("/bin/cat"), {});
        return waiter->waitForStarted() ? std::move(waiter) : nullptr;
    }

private Q_SLOTS:
    // Quotes, a command substitution and blanks in the program's path and arguments stay plain
    // text: no shell ever reads them, so `touch x` never runs.
    void startsTheProgramOnlyAfterTheProcessEnded()
    {
        QTemporaryDir root;
        // The folder name holds quotes, $(touch x) and blanks. A shell reading the program path
        // would run touch x and create a file named x.
        const QString folder = root.filePath(QStringLiteral("app \"quoted\" $(touch x) dir"));
        QVERIFY(QDir().mkpath(folder));
        const QString program = folder + QStringLiteral("/touch copy");
        QVERIFY(QFile::copy(QStringLiteral("/usr/bin/touch"), program));
        // The marker is the only argument, so the touch copy creates it. Its name carries shell
        // characters of its own.
        const QString marker = root.filePath(QStringLiteral("started \"$(touch x)\" 'ok'"));
        auto waiter = startWaiter();
        QVERIFY(waiter);
        const QString previous = QDir::currentPath();
        // A stray relative x would land here while scheduling, which is checked below.
        QDir::setCurrent(root.path());

        ForkingRelauncher relauncher;
        // The result converts to true on success and otherwise holds an error() string.
        const auto scheduled = relauncher.relaunchAfterExit(waiter->processId(), program, {marker});

        QDir::setCurrent(previous);
        QVERIFY2(scheduled, qPrintable(scheduled ? QString() : scheduled.error()));
        // cat is still alive for these 1.5 s, so the marker must not yet exist.
        QTest::qWait(1500);
        QVERIFY2(!QFile::exists(marker), "started before the old process ended");
        // Closing cat's input ends it, and the program should start within the next 10 s.
        waiter->closeWriteChannel();
        QVERIFY(waiter->waitForFinished());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
        // x must appear in none of three places: the root that was current while scheduling, the
        // program's folder, or the current folder now.
        QVERIFY(!QFile::exists(root.filePath(QStringLiteral("x"))));
        QVERIFY(!QFile::exists(folder + QStringLiteral("/x")));
        QVERIFY(!QFile::exists(QStringLiteral("x")));
    }

    // The new program must not hold the old one's descriptors (its bus connection, its locks).
    void newProgramInheritsNoDescriptors()
    {
        QTemporaryDir root;
        const QString leak = root.filePath(QStringLiteral("held-open"));
        // Opened without O_CLOEXEC, so by default a fork and exec would keep this descriptor.
        const int held = ::open(QFile::encodeName(leak).constData(), O_CREAT | O_WRONLY, 0600);
        QVERIFY(held >= 0);
        const QString report = root.filePath(QStringLiteral("report"));
        auto waiter = startWaiter();
        QVERIFY(waiter);

        ForkingRelauncher relauncher;
        // find's -fprint creates the report at start; it lists each descriptor leading to the file.
        const auto scheduled = relauncher.relaunchAfterExit(
            waiter->processId(), QStringLiteral("/usr/bin/find"),
            {QStringLiteral("/proc/self/fd/"), QStringLiteral("-mindepth"), QStringLiteral("1"),
             QStringLiteral("-lname"), leak, QStringLiteral("-fprint"), report});
        ::close(held);
        // held was open while relaunchAfterExit ran and was closed only after it returned, so
        // anything the relaunch kept from that moment would still point at the file.
        QVERIFY2(scheduled, qPrintable(scheduled ? QString() : scheduled.error()));
        waiter->closeWriteChannel();
        QVERIFY(waiter->waitForFinished());

        // -fprint creates the report when find starts, before the scan finishes. The short wait
        // lets it finish writing before the read.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(report), 10000);
        QTest::qWait(200);
        QFile file(report);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // An empty report means no descriptor of the new program links to the held file.
        QCOMPARE(file.readAll(), QByteArray());
    }

    // Three kinds of non-program: a relative name, a path that does not exist, and an existing
    // file without execute permission.
    void refusesWhatIsNoProgram_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("relative path") << "touch";
        QTest::newRow("missing file") << "/nonexistent/tirvelle";
        QTest::newRow("not executable") << "plain file";
    }
    void refusesWhatIsNoProgram()
    {
        QFETCH(QString, program);
        QTemporaryDir root;
        // Turns the marker row into a real file with only owner read and write, so it exists but
        // cannot be run.
        if (program == QLatin1String("plain file")) {
            program = root.filePath(program);
            QFile file(program);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        }
        ForkingRelauncher relauncher;
        // Uses this test's own pid, which is alive. Refusal must happen at once, before anything
        // waits.
        const auto scheduled =
            relauncher.relaunchAfterExit(QCoreApplication::applicationPid(), program, {});
        QVERIFY(!scheduled);
        // The error text quotes the program path exactly as it was given.
        QCOMPARE(scheduled.error(), QStringLiteral("Not an executable program: ") + program);
    }
};

TIRVELLE_TEST_MAIN(ForkingRelauncherTest)
#include "tst_ForkingRelauncher.moc"
