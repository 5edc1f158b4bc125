/*
 * Checks that DesktopEntries, given an ordered list of XDG data folders, maps a running window's
 * class, instance and executable to an entry's display name and a PNG icon. initTestCase writes
 * one tree of .desktop files, icons and a hicolor theme under a temporary root. Each test then
 * builds its own DesktopEntries over the first and then the second folder and calls find. The find
 * rows cover each way of matching and the entries that must be skipped. namesAsGLibReadsThem
 * compares the parsed Name and Exec with GLib's key-file reader through python3, and the last test
 * writes an entry between two lookups on one object.
 */
#include "Brannox/Platform/DesktopEntries.h"
#include "tests/Support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

using Brannox::DesktopEntries;

namespace {

// Creates any missing parent folders first, then reports success only if the file opened and every
// byte of text was written.
bool write(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// Saves a 48 by 48 square of a single colour. QImage::save picks the format from the path's
// suffix, so a .png path gives PNG data that find can decode and sample.
bool writeIcon(const QString& path, QColor colour)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage image(48, 48, QImage::Format_ARGB32);
    image.fill(colour);
    return image.save(path);
}

} // namespace

// Names and icons of running programs from a made-up pair of XDG data folders.
class DesktopEntriesTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    // Searched before m_second, so an entry here hides a same-named entry there.
    QString m_first;
    QString m_second;

private Q_SLOTS:
    // Runs once before every test slot and builds the whole fixture tree, which later tests only
    // read, apart from the final test's added file.
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_first = m_root.filePath("first");
        m_second = m_root.filePath("second");
        // This icon sits outside any theme and note.desktop names it by absolute path, while the
        // viewer's icon is a bare name resolved through the hicolor theme below.
        QVERIFY(writeIcon(m_root.filePath("note.png"), Qt::red));
        QVERIFY(writeIcon(m_first + "/icons/hicolor/48x48/apps/example-viewer.png", Qt::blue));
        // The index declares the 48x48/apps folder, so a theme lookup for example-viewer can reach
        // the blue PNG.
        QVERIFY(write(m_first + "/icons/hicolor/index.theme",
                      "[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps\n\n"
                      "[48x48/apps]\nSize=48\nContext=Applications\nType=Threshold\n"));
        // The [Desktop Action New] group has its own Name and Exec. The rows expect "Test Note",
        // so the action's keys must not replace the main group's.
        QVERIFY(write(m_first + "/applications/note.desktop",
                      "[Desktop Entry]\nType=Application\nName=Test Note\nExec=xmessage -center\n"
                      "StartupWMClass=NoteWindow\nIcon=" +
                          m_root.filePath("note.png").toUtf8() +
                          "\n[Desktop Action New]\nName=Other\nExec=other\n"));
        // The Exec line quotes an absolute path and ends in a %f field code. The rows expect only
        // "viewer" to be matched from it.
        QVERIFY(write(m_first + "/applications/org.example.Viewer.desktop",
                      "[Desktop Entry]\nType=Application\nName=Viewer\n"
                      "Exec=\"/usr/bin/viewer\" %f\nIcon=example-viewer\n"));
        // Lives in a subfolder of applications, so it is only found if the search goes below the
        // top level. Its Exec begins with env and an assignment.
        QVERIFY(write(m_first + "/applications/sub/tool.desktop",
                      "[Desktop Entry]\nType=Application\nName=Tool\nExec=env LANG=C tooly --x\n"));
        // Hidden=true. The matching row expects no entry and the executable name back.
        QVERIFY(
            write(m_first + "/applications/gone.desktop",
                  "[Desktop Entry]\nType=Application\nName=Gone\nHidden=true\nExec=goneprog\n"));
        // Type=Link, not Application. The matching row expects it to be ignored.
        QVERIFY(write(m_first + "/applications/link.desktop",
                      "[Desktop Entry]\nType=Link\nName=Link\nExec=linkprog\n"));
        // Quoting and escapes as the key-file and desktop-entry rules have them.
        QVERIFY(write(m_first + "/applications/spaced.desktop",
                      "[Desktop Entry]\nType=Application\nName=Spaced App\n"
                      "Exec=\"/opt/My App/bin/spaced\" %U\n"));
        // The C++ "\\s" puts a backslash and an s in the file, which the key-file rules read as a
        // space, giving "Tab Escaped".
        QVERIFY(write(m_first + "/applications/tabbed.desktop",
                      "[Desktop Entry]\nType=Application\nName=Tab\\sEscaped\nExec=tabbed\n"));
        QVERIFY(write(m_first + "/applications/envapp.desktop",
                      "[Desktop Entry]\nType=Application\nName=Env App\n"
                      "Exec=env FOO=\"a b\" envapp --flag\n"));
        // The same id further down the list is shadowed; another id there is found.
        QVERIFY(write(m_second + "/applications/note.desktop",
                      "[Desktop Entry]\nType=Application\nName=Shadowed\nExec=xmessage\n"
                      "StartupWMClass=NoteWindow\n"));
        // Exists only in the second folder, so it checks that the search goes past the first
        // folder.
        QVERIFY(write(m_second + "/applications/far.desktop",
                      "[Desktop Entry]\nType=Application\nName=Far Away\nExec=farprog\n"));
    }

    // Columns are the window's class, its instance and its executable, followed by the expected
    // name and the expected icon colour. An invalid QColor means the row checks no icon.
    void find_data()
    {
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<QString>("instance");
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("icon");

        // The second folder's note.desktop has the same StartupWMClass. The expected "Test Note"
        // and red icon show that the first folder's copy is taken.
        QTest::newRow("StartupWMClass, first folder wins") << "NoteWindow"
                                                           << "note"
                                                           << "other"
                                                           << "Test Note" << QColor(Qt::red);
        // The instance "notewindow" differs from StartupWMClass "NoteWindow" only in letter case,
        // and the row still expects note.desktop.
        QTest::newRow("StartupWMClass against the instance") << "Xmessage"
                                                             << "notewindow"
                                                             << "xmessage"
                                                             << "Test Note" << QColor(Qt::red);
        // Neither the class nor python3 appears in any StartupWMClass or Exec. The match comes
        // from the class equalling the entry's Name "Viewer".
        QTest::newRow("window class as the entry's name") << "Viewer"
                                                          << "viewer"
                                                          << "python3"
                                                          << "Viewer" << QColor(Qt::blue);
        // Nothing matches "Main". The executable "viewer" has to be found as the last path part of
        // the quoted first word in Exec.
        QTest::newRow("executable from Exec with a folder and quotes")
            << "Main"
            << "main"
            << "viewer"
            << "Viewer" << QColor(Qt::blue);
        // "Tooly" is not the entry's Name "Tool". Matching relies on skipping env and LANG=C to
        // reach the word tooly.
        QTest::newRow("executable after env and an assignment") << "Tooly"
                                                                << "tooly"
                                                                << "tooly"
                                                                << "Tool" << QColor();
        // The quoted first word "/opt/My App/bin/spaced" must stay a single word despite its
        // blank, leaving "spaced" as the executable.
        QTest::newRow("a quoted program path with a blank") << "Sp"
                                                            << "sp"
                                                            << "spaced"
                                                            << "Spaced App" << QColor();
        // The row passes only if the \s escape in Name is decoded to a space.
        QTest::newRow("an escaped blank in the name") << "Tb"
                                                      << "tb"
                                                      << "tabbed"
                                                      << "Tab Escaped" << QColor();
        // FOO="a b" must be read as a single quoted assignment, or "b" would be taken as the
        // program.
        QTest::newRow("env with a quoted assignment") << "En"
                                                      << "en"
                                                      << "envapp"
                                                      << "Env App" << QColor();
        // Found only in the second folder; no first-folder file matches these values.
        QTest::newRow("the second folder") << "F"
                                           << "f"
                                           << "farprog"
                                           << "Far Away" << QColor();
        // With no entry, the name is the executable's own name, kept whole however long it is.
        QTest::newRow("no entry: the executable's name, uncut")
            << "Zz"
            << "zz"
            << "a-very-long-program-name"
            << "a-very-long-program-name" << QColor();
        // The hidden entry's Exec matches goneprog, yet the expected name is the bare executable.
        QTest::newRow("a hidden entry is none") << "Q"
                                                << "q"
                                                << "goneprog"
                                                << "goneprog" << QColor();
        // A Link entry is never an application, so goneprog's case repeats for linkprog.
        QTest::newRow("a link is no application") << "L"
                                                  << "l"
                                                  << "linkprog"
                                                  << "linkprog" << QColor();
    }
    // Each row builds a fresh DesktopEntries, so rows share no cached state. The icon part runs
    // only when the row gives a colour.
    void find()
    {
        QFETCH(QString, windowClass);
        QFETCH(QString, instance);
        QFETCH(QString, executable);
        QFETCH(QString, name);
        QFETCH(QColor, icon);

        DesktopEntries entries({m_first, m_second});
        const DesktopEntries::Found found = entries.find({windowClass, instance, executable});
        QCOMPARE(found.name, name);
        if (!icon.isValid())
            return;
        // The entry's icon must be present before it is decoded as PNG.
        QVERIFY(found.iconData);
        const QImage image = QImage::fromData(*found.iconData, "PNG");
        // Both sources are 48 px, but the result is expected at iconSize. Pixel (20, 20) lies
        // inside the single-colour square, so it keeps the source colour even after scaling.
        QCOMPARE(image.size(), QSize(DesktopEntries::iconSize, DesktopEntries::iconSize));
        QCOMPARE(image.pixelColor(20, 20), icon);
    }

    // GLib's key-file reading (what the rest of the desktop reads entries with) names these
    // files as we do, and its split of Exec holds the program we match them by.
    void namesAsGLibReadsThem_data()
    {
        // The fixture file to hand to GLib, and the program name both readers should agree on.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("executable");
        QTest::newRow("quoted path") << "spaced.desktop"
                                     << "spaced";
        QTest::newRow("escaped name") << "tabbed.desktop"
                                      << "tabbed";
        QTest::newRow("env") << "envapp.desktop"
                             << "envapp";
    }
    // A python3 script loads the file with GLib.KeyFile and prints JSON [Name, argv], with argv
    // split by GLib.shell_parse_argv. The test checks that GLib's argv holds the executable, then
    // that find, reached only through that executable, returns GLib's Name.
    void namesAsGLibReadsThem()
    {
        QFETCH(QString, file);
        QFETCH(QString, executable);
        QProcess python;
        python.start("/usr/bin/python3",
                     {"-c",
                      "import json, sys\n"
                      "from gi.repository import GLib\n"
                      "entry = GLib.KeyFile()\n"
                      "entry.load_from_file(sys.argv[1], GLib.KeyFileFlags.NONE)\n"
                      "name = entry.get_locale_string('Desktop Entry', 'Name', None)\n"
                      "exec_ = entry.get_string('Desktop Entry', 'Exec')\n"
                      "print(json.dumps([name, GLib.shell_parse_argv(exec_)[1]]))\n",
                      m_first + "/applications/" + file});
        // Allows 30 s for python3 and the gi import to start.
        QVERIFY(python.waitForFinished(30000));
        // A failed import or load gives a nonzero exit, and its stderr becomes the failure
        // message.
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
        const QJsonArray glib = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
        QStringList programs;
        // fileName drops the folder, so "/opt/My App/bin/spaced" becomes "spaced", and "env" and
        // "FOO=a b" stay as they are.
        for (const QJsonValue word : glib.at(1).toArray())
            programs.append(QFileInfo(word.toString()).fileName());
        QVERIFY2(programs.contains(executable), qPrintable(programs.join(u' ')));
        DesktopEntries entries({m_first, m_second});
        // The class and instance match nothing, so only the executable can lead to the entry.
        QCOMPARE(entries.find({"Unknown", "unknown", executable}).name, glib.at(0).toString());
    }

    // An entry installed while the app runs is found at the next look.
    void readsAgainWhenAFolderChanged()
    {
        // Test slots run in declaration order, so the file written below is never visible to the
        // earlier find rows. The first lookup falls back to the executable name.
        DesktopEntries entries({m_first, m_second});
        QCOMPARE(entries.find({"New", "new", "newprog"}).name, QStringLiteral("newprog"));
        QVERIFY(write(m_second + "/applications/new.desktop",
                      "[Desktop Entry]\nType=Application\nName=Newly Installed\nExec=newprog\n"));
        // The same object, not a new one, has to notice the file added to the second folder.
        QCOMPARE(entries.find({"New", "new", "newprog"}).name, QStringLiteral("Newly Installed"));
    }
};

TIRVELLE_TEST_MAIN(DesktopEntriesTest)
#include "tst_DesktopEntries.moc"
