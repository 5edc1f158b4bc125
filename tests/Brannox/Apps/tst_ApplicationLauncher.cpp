/*
 * Tests ApplicationLauncher against desktop entries written into a temporary folder. initTestCase
 * builds one shared launcher whose scan reads only m_root/data, with the C locale and a fixed
 * search path. init recreates the work folder before every test and every data row, putting a
 * "victim" file in it; if that file is still there afterwards, no hostile command text ran. Most
 * entries set Path to the work folder, so relative names such as "marker" land there. The programs
 * started write their output to a ".part" file and then rename it, so a file that exists is
 * complete, and the tests poll for it for up to ten seconds.
 */
#include "Brannox/Apps/ApplicationLauncher.h"
#include "Brannox/Apps/ApplicationScan.h"
#include "Brannox/Apps/DesktopEntry.h"
#include "tests/Support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>

using Brannox::ApplicationLauncher;
using Brannox::ApplicationScan;

namespace {

// Creates the parent folders first and ignores whether that worked, since a failure then shows up
// as the open failing; returns true only when every byte was written.
bool write(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

} // namespace

// Starting a shortcut's application: the entry's own program with its arguments, nothing
// through a shell, and nothing at all for an entry that is missing, not an application or
// written to make a shell run something else.
class ApplicationLauncherTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    // Optional so the launcher can be built in initTestCase, once the temporary root exists and
    // the scan that points at it is set up.
    std::optional<ApplicationLauncher> m_launcher;

    // The scan's data folder is m_root/data, so entries written here are the only ones the
    // launcher can find.
    QString applications() const { return m_root.filePath("data/applications"); }
    QString work() const { return m_root.filePath("work"); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        QVERIFY(QDir().mkpath(work()));
        ApplicationScan scan;
        scan.dataFolders = {m_root.filePath("data")};
        scan.localeNames = {u"C"_qs};
        scan.searchPath = u"/usr/bin:/bin"_qs;
        m_launcher.emplace(scan);
    }

    // Runs before each test function and each data row, so a marker left by one row cannot make
    // the next row pass.
    void init()
    {
        QDir(work()).removeRecursively();
        QVERIFY(QDir().mkpath(work()));
        QVERIFY(write(work() + "/victim", "keep me"));
    }

    // The arguments reach the program as the entry quotes them, field codes expanded.
    void startsTheEntrysProgram()
    {
        const QByteArray marker = work().toUtf8() + "/marker";
        // Traced: in the file, "\\\"hi\\\"" becomes \"hi\" once the entry's escapes are undone,
        // then "hi" in quotes once the quoting is read; "\\$HOME" ends up as a literal $HOME, with
        // no variable expanded; %f and %U expand to nothing when no files are given, and %c
        // becomes the Name, "Writer".
        QVERIFY(write(applications() + "/writer.desktop",
                      "[Desktop Entry]\nType=Application\nName=Writer\nPath=" + work().toUtf8() +
                          "\nExec=/usr/bin/python3 -c \"import sys, json, os; "
                          "open(sys.argv[1] + '.part', 'w').write(json.dumps(sys.argv[2:])); "
                          "os.rename(sys.argv[1] + '.part', sys.argv[1])\" " +
                          marker +
                          " %f %c \"with spaces\" \"say \\\\\"hi\\\\\"\" \"\\\\$HOME\" %U\n"));
        QVERIFY(m_launcher->launch(u"writer.desktop"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QString::fromUtf8(marker)), 10000);
        QFile file(QString::fromUtf8(marker));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // python3 -c puts "-c" in argv[0] and the marker path in argv[1], so argv[2:] holds only
        // the entry's own arguments.
        QCOMPARE(QJsonDocument::fromJson(file.readAll()).array().toVariantList(),
                 (QVariantList{"Writer", "with spaces", "say \"hi\"", "$HOME"}));
    }

    // Each row gives the entry text, the ID to launch and whether launch() should return true and
    // actually start something.
    void startsNothingElse_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("starts");
        const QByteArray head =
            "[Desktop Entry]\nType=Application\nName=Hostile\nPath=" + work().toUtf8() + "\n";
        // Unquoted shell operators make the whole Exec line unusable rather than being passed to
        // touch as words.
        QTest::newRow("semicolon") << head + "Exec=touch marker; rm victim\n"
                                   << "semi.desktop" << false;
        QTest::newRow("backticks") << head + "Exec=touch marker `rm victim`\n"
                                   << "tick.desktop" << false;
        QTest::newRow("command substitution") << head + "Exec=touch marker $(rm victim)\n"
                                              << "dollar.desktop" << false;
        QTest::newRow("pipe") << head + "Exec=touch marker | rm victim\n"
                              << "pipe.desktop" << false;
        // Quoted, the same text is one argument of the program's own.
        QTest::newRow("quoted") << head + "Exec=touch marker \"; rm victim\" \"`rm victim`\"\n"
                                << "quoted.desktop" << true;
        // A Link entry is not started, even though it has an Exec line.
        QTest::newRow("a link, not an application")
            << QByteArray("[Desktop Entry]\nType=Link\nName=Link\nURL=file:///bin/sh\n"
                          "Exec=touch marker\n")
            << "link.desktop" << false;
        QTest::newRow("hidden") << head + "Hidden=true\nExec=touch marker\n"
                                << "hidden.desktop" << false;
        // An empty entry column means no file is written, so these IDs name nothing inside the
        // applications folder.
        QTest::newRow("missing") << QByteArray() << "missing.desktop" << false;
        QTest::newRow("a stored bundle path")
            << QByteArray() << "/Applications/Safari.app" << false;
        // Read as a path from the applications folder, this would reach the victim file in the
        // work folder.
        QTest::newRow("a path out of the folder") << QByteArray() << "../../work/victim" << false;
    }
    void startsNothingElse()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QString, id);
        QFETCH(bool, starts);
        if (!entry.isEmpty())
            QVERIFY(write(applications() + u'/' + id, entry));
        QCOMPARE(m_launcher->launch(id), starts);
        // A refused launch is checked right away, because launch() already returned false and
        // nothing was started.
        if (starts)
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(work() + "/marker"), 10000);
        else
            QVERIFY(!QFile::exists(work() + "/marker"));
        // Whatever else the command line says never runs.
        QVERIFY(QFile::exists(work() + "/victim"));
        // If a launcher split "touch marker; rm victim" into plain words instead of refusing it,
        // touch would create a file named "rm", so this catches that too.
        QVERIFY(!QFile::exists(work() + "/rm"));
    }

    // The listing and the launcher read Exec alike: what is listed starts, and an entry whose
    // Exec cannot be read is not listed.
    void whatIsListedStarts_data()
    {
        // "made" is the file the started program should create in the work folder; empty means the
        // entry is neither listed nor started.
        QTest::addColumn<QByteArray>("exec");
        QTest::addColumn<QString>("made");
        // A null string, so isEmpty() is true for it.
        const QString none;
        // sh itself is the entry's program here, and the single quotes keep "echo hi > marker" as
        // one argument to it.
        QTest::newRow("single quotes") << QByteArray("sh -c 'echo hi > marker'") << "marker";
        QTest::newRow("backslash before a letter in double quotes")
            << QByteArray("touch \"ma\\\\rker\"") << "ma\\rker";
        // The file holds touch \marker; the entry keeps \m as it is, and outside quotes the
        // backslash is then dropped, giving "marker".
        QTest::newRow("unknown escape of the entry") << QByteArray("touch \\marker") << "marker";
        QTest::newRow("unquoted semicolon") << QByteArray("touch marker; rm victim") << none;
        QTest::newRow("open quote") << QByteArray("touch \"marker") << none;
        QTest::newRow("only a field code") << QByteArray("%U") << none;
        // A null QByteArray, unlike the other rows, so no Exec line is written at all.
        QTest::newRow("no Exec") << QByteArray() << none;
    }
    void whatIsListedStarts()
    {
        QFETCH(QByteArray, exec);
        QFETCH(QString, made);
        // The ID comes from the data tag with spaces turned into dashes, e.g. "open quote" becomes
        // "open-quote.desktop", so each row gets its own file.
        const QString id =
            QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-') + u".desktop"_qs;
        QVERIFY(write(applications() + u'/' + id,
                      "[Desktop Entry]\nType=Application\nName=Listed\nPath=" + work().toUtf8() +
                          "\n" + (exec.isNull() ? QByteArray() : "Exec=" + exec + "\n")));
        // A fresh scan with the same settings as the launcher's, so listing and launching read the
        // same folder.
        ApplicationScan scan;
        scan.dataFolders = {m_root.filePath("data")};
        scan.localeNames = {u"C"_qs};
        scan.searchPath = u"/usr/bin:/bin"_qs;
        QStringList listed;
        for (const Brannox::DesktopEntry& entry : scan.run())
            listed.append(entry.id);
        // An entry is listed exactly when it can be started, and both happen exactly when the row
        // names a file to make.
        QCOMPARE(listed.contains(id), !made.isEmpty());
        QCOMPARE(m_launcher->launch(id), !made.isEmpty());
        if (!made.isEmpty())
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(work() + u'/' + made), 10000);
        QVERIFY(QFile::exists(work() + "/victim"));
    }

    // An ID whose dashes hold ".." would reach an entry outside every applications folder.
    void dotsInAnIdStartNothing()
    {
        // Placed at m_root/elsewhere, outside data/applications, where no valid ID can reach it.
        const QByteArray evil =
            "[Desktop Entry]\nType=Application\nName=Evil\nPath=" + work().toUtf8() +
            "\nExec=touch marker\n";
        QVERIFY(write(m_root.filePath("elsewhere/evil.desktop"), evil));
        QSignalSpy failed(&*m_launcher, &ApplicationLauncher::launchFailed);
        // If dashes were read as slashes, data/applications plus "/../../elsewhere/evil.desktop"
        // would resolve to m_root/elsewhere/evil.desktop, the entry planted above.
        QVERIFY(!m_launcher->launch(u"-..-..-elsewhere-evil.desktop"_qs));
        // A refused ID is reported through launchFailed once, not silently dropped.
        QCOMPARE(failed.size(), 1);
        QVERIFY(!QFile::exists(work() + "/marker"));
    }

    // Terminal=true: the program runs in the user's terminal, or the user is told there is none.
    void terminalEntries()
    {
        // The fake terminal writes every argument it gets on its own line, through a ".part" file
        // and a rename.
        QTemporaryDir bin;
        const QString terminal = bin.filePath("x-terminal-emulator");
        QVERIFY(write(terminal, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + work().toUtf8() +
                                    "/terminal.part\"\nmv \"" + work().toUtf8() +
                                    "/terminal.part\" \"" + work().toUtf8() + "/terminal\"\n"));
        QVERIFY(QFile::setPermissions(terminal, QFile::ReadOwner | QFile::ExeOwner));
        QVERIFY(write(applications() + "/console.desktop",
                      "[Desktop Entry]\nType=Application\nName=Console\nTerminal=true\n"
                      "Exec=true \"\" end\n"));

        ApplicationScan scan;
        scan.dataFolders = {m_root.filePath("data")};
        scan.localeNames = {u"C"_qs};
        scan.searchPath = u"/usr/bin:/bin"_qs;
        // This launcher's search path does not include the fake bin folder, so no terminal is
        // found; the failure message is argument 1 of the signal.
        ApplicationLauncher without(scan);
        QSignalSpy failed(&without, &ApplicationLauncher::launchFailed);
        QVERIFY(!without.launch(u"console.desktop"_qs));
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().at(1).toString(),
                 u"Console needs a terminal, and none is installed"_qs);

        // The fake bin folder goes first, so its x-terminal-emulator is found ahead of any
        // installed one.
        scan.searchPath = bin.path() + u":/usr/bin:/bin"_qs;
        ApplicationLauncher with(scan);
        QVERIFY(with.launch(u"console.desktop"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(work() + "/terminal"), 10000);
        QFile file(work() + "/terminal");
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The expected lines: "-e", then "true" resolved to /usr/bin/true through the search path,
        // then the empty quoted argument kept as an empty line, then "end".
        QCOMPARE(QString::fromUtf8(file.readAll()), u"-e\n/usr/bin/true\n\nend\n"_qs);
    }

    // The home folder with an opener that finds nothing to open it: the user is told.
    void aFailedOpenerIsTold()
    {
        QTemporaryDir bin;
        // A fake opener that fails with exit status 3 without opening anything.
        QVERIFY(write(bin.filePath("xdg-open"), "#!/bin/sh\nexit 3\n"));
        QVERIFY(
            QFile::setPermissions(bin.filePath("xdg-open"), QFile::ReadOwner | QFile::ExeOwner));
        const QByteArray path = qgetenv("PATH");
        // The opener is looked up through the process's PATH rather than the scan's search path,
        // so PATH is changed here.
        qputenv("PATH", bin.path().toUtf8() + ':' + path);
        QSignalSpy failed(&*m_launcher, &ApplicationLauncher::launchFailed);
        // launch() returns true for "~"; the opener's failure is only reported later, through the
        // signal.
        QVERIFY(m_launcher->launch(u"~"_qs));
        const bool told = failed.wait(10000);
        // PATH is put back before the QVERIFY, because a failing QVERIFY returns early and would
        // leave the fake opener on PATH for the tests that follow.
        qputenv("PATH", path);
        QVERIFY(told);
        // Argument 0 of launchFailed is the ID that was launched, argument 1 the message for the
        // user.
        QCOMPARE(failed.first().at(0).toString(), u"~"_qs);
        QCOMPARE(failed.first().at(1).toString(), u"No file manager could open the home folder"_qs);
    }
};

TIRVELLE_TEST_MAIN(ApplicationLauncherTest)
#include "tst_ApplicationLauncher.moc"
