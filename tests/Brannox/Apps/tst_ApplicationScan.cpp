/*
 * Tests ApplicationScan, DesktopEntry's locale and Exec reading, Application::sortByName and
 * InstalledApplications. initTestCase writes entries into three made-up data folders, given to
 * m_scan as user, system and later in that order, plus a bin folder of fixture programs; m_scan is
 * also given a German-then-French locale list, the desktop "Test" and a search path. Two tests use
 * GLib, through /usr/bin/python3 and gi, as the reference. sameAsGLib points GLib at the same
 * folders through XDG variables and compares the lists. glibStarts runs each Exec line from
 * launcherCases through GDesktopAppInfo just once, caches the argv that each recording program was
 * given, and commandLinesAsGLibStartsThem compares every row with that.
 */
#include "Brannox/Apps/Application.h"
#include "Brannox/Apps/ApplicationScan.h"
#include "Brannox/Apps/DesktopEntry.h"
#include "Brannox/Apps/InstalledApplications.h"
#include "Brannox/Foundation/Sherlog.h"
#include "tests/Support/FakeLogSink.h"
#include "tests/Support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

using Brannox::Application;
using Brannox::ApplicationScan;
using Brannox::DesktopEntry;
using Brannox::InstalledApplications;
using Brannox::Sherlog;

namespace {

// The same helper as in the launcher test: parent folders are created first, and the result is
// true only when every byte was written.
bool write(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// Supplies Type and a runnable Exec, so each fixture differs from the others only in the lines
// passed in, e.g. entry("Name=Tool\n").
QByteArray entry(const QByteArray& lines)
{
    return "[Desktop Entry]\nType=Application\nExec=true\n" + lines;
}

/// id, name and whether a menu shows it, one line each, sorted by id.
QStringList described(const QList<DesktopEntry>& entries, const QStringList& desktops)
{
    // Each line looks like "editor.desktop|Bearbeiter|shown"; sorting makes the comparison with
    // GLib's list independent of order.
    QStringList lines;
    for (const DesktopEntry& e : entries)
        lines.append(e.id + u'|' + e.name + u'|' +
                     (e.isShownIn(desktops) ? QStringLiteral("shown") : QStringLiteral("hidden")));
    lines.sort();
    return lines;
}

} // namespace

// The desktop's application entries from made-up user and system folders, against GLib's own
// reader over the same folders.
class ApplicationScanTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    ApplicationScan m_scan;

    QString user() const { return m_root.filePath("user"); }
    QString system() const { return m_root.filePath("system"); }
    QString later() const { return m_root.filePath("later"); }
    QString bin() const { return m_root.filePath("bin"); }

    // A separate folder for the GLib cases: its bin holds the recording programs, and the Python
    // script writes case.desktop and argvN files beside it.
    QTemporaryDir m_oracle;
    // Stays empty until the first glibStarts() call and is filled once, so the slow GLib run
    // serves every data row.
    std::optional<QHash<QByteArray, QJsonValue>> m_glibStarts;

    QString oracleBin() const { return m_oracle.filePath(u"bin"_qs); }

    // BIN is swapped for the real recorder folder; Name and Icon are set so that %c and %i have
    // something to expand to.
    QByteArray oracleEntry(const QByteArray& line) const
    {
        QByteArray exec = line;
        exec.replace("BIN", oracleBin().toUtf8());
        return "[Desktop Entry]\nType=Application\nName=My Editor\nIcon=ed-icon\nExec=" + exec +
               "\n";
    }

    // Each line is also the key of m_glibStarts, and GLib's answers are matched to the lines by
    // their position in this list.
    static QList<std::pair<const char*, QByteArray>> launcherCases()
    {
        return {
            {"single quotes around an argument", "sh -c 'echo hi'"},
            {"backslash before a letter in double quotes",
             "\"BIN/a\\\\b/record\" \"/opt/a\\\\b/prog\""},
            {"single quotes keep everything", "record 'a \"b\" \\\\ $x `y` #z %%'"},
            {"quotes inside words", "record a'b c'd x\"y z\"w \"a\"'b'c"},
            {"quotes of one kind in the other", "record 'it''s' '\"x\"' \"'y'\""},
            {"empty quoted arguments", "record \"\" '' x"},
            {"empty arguments at the end", "record \"b c\" \"\" \"\""},
            {"empty program", "\"\" x"},
            {"empty quotes joined", "record \"\"\"\" y"},
            {"backslash-newline in a word", "record a\\\\\\nb c"},
            {"backslash-newline between words", "record a \\\\\\n b"},
            {"backslash-newline in double quotes", "record \"a\\\\\\nb\""},
            {"backslash-newline in single quotes", "record 'a\\\\\\nb'"},
            {"escapes outside quotes", "record \\\\q a\\\\ b \\\\\"x\\\\\" \\\\'y\\\\' \\\\\\\\"},
            {"escapes in double quotes",
             "record \"\\\\\"a\\\\\"\" \"b\\\\\\\\c\" \"\\\\$d\" \"\\\\`e\\\\`\" \"f\\\\g\""},
            {"escaped program", "rec\\\\ord x"},
            {"unknown escapes of the entry kept", "record \\q \"\\$HOME\" a\\;b"},
            {"escapes of the entry", "record a\\sb a\\tb"},
            {"tabs between words", "record\t\"x\"\ty"},
            {"comment", "record x #y z"},
            {"hash inside words", "record x#y \"#z\" '#w'"},
            {"hash after an escaped space", "record a\\\\ #b"},
            {"hash after a tab", "record x\\t#y"},
            {"file codes in double quotes", "record \"%f\" \"%u\" \"%F %U\" \"100%%\" \"a%%b\""},
            {"codes in single quotes", "record '%f' '%%' '%u'"},
            {"codes in words", "record --file=%f %u x%Uy 100%% 50%"},
            {"percent before a space", "record 50% x"},
            {"percent before a quote", "record \"50%\" b"},
            {"name, file and icon", "record %c --name=%c %k %i a%i"},
            {"open single quote", "record 'x"},
            {"open double quote", "record \"x"},
            {"backslash at the end", "record x\\\\"},
            {"entry's backslash at the end", "record x\\"},
            {"only a field code", "%U"},
            {"empty", ""},
            // Only ASCII's white space (less the vertical tab) is skipped before a value.
            {"spaces, tabs and a form feed before the program", " \t\f record x"},
            {"no-break space before the program", "\xc2\xa0record x"},
            {"vertical tab before the program", "\vrecord x"},
            {"ideographic space before the program", "\xe3\x80\x80record x"},
            {"next line before the program", "\xc2\x85record x"},
            {"no-break space after the program", "record\xc2\xa0 x"},
        };
    }

    // Every case started by GLib once: the program's path and arguments it was given, or null
    // when GLib did not load the entry or did not start it.
    const QHash<QByteArray, QJsonValue>& glibStarts()
    {
        if (m_glibStarts)
            return *m_glibStarts;
        // Emplaced before any step that can fail, so a failed setup is not tried again; later rows
        // then find no line and fail at QVERIFY(glib.contains).
        m_glibStarts.emplace();
        // The recorder writes its whole argv, including argv[0], which is the program path GLib
        // resolved; it writes to a ".part" file and renames it, so a file that exists is complete.
        const QByteArray recorder = "#!/usr/bin/python3\nimport json, os, sys\n"
                                    "out = os.environ['RECORD_TO']\n"
                                    "open(out + '.part', 'w').write(json.dumps(sys.argv))\n"
                                    "os.rename(out + '.part', out)\n";
        // With this folder first on PATH, "sh" and "record" resolve to the recorder; "a\b/record"
        // puts a recorder in a folder whose name has a backslash in it.
        for (const QString& name : {u"record"_qs, u"sh"_qs, u"a\\b/record"_qs}) {
            const QString path = oracleBin() + u'/' + name;
            if (!write(path, recorder) ||
                !QFile::setPermissions(path,
                                       QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
                return *m_glibStarts;
        }
        QJsonArray entries;
        for (const auto& [name, line] : launcherCases())
            entries.append(QString::fromUtf8(oracleEntry(line)));
        QProcess python;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The Python process searches this PATH, so GLib finds the recorders ahead of real
        // programs with the same names.
        environment.insert("PATH", oracleBin() + u":/usr/bin:/bin"_qs);
        python.setProcessEnvironment(environment);
        // For each entry the script writes case.desktop and launches it with no files; if GLib
        // fails to load or launch the entry, it records None; otherwise it waits up to 20 s for
        // the argv file, and if none appears it exits with an error.
        python.start("/usr/bin/python3",
                     {"-c",
                      "import json, os, sys, time\n"
                      "from gi.repository import Gio, GLib\n"
                      "folder, entries = sys.argv[1], json.loads(sys.argv[2])\n"
                      "answers = []\n"
                      "for i, text in enumerate(entries):\n"
                      "    path = os.path.join(folder, 'case.desktop')\n"
                      "    with open(path, 'w') as f:\n"
                      "        f.write(text)\n"
                      "    out = os.path.join(folder, 'argv%d' % i)\n"
                      "    os.environ['RECORD_TO'] = out\n"
                      "    try:\n"
                      "        Gio.DesktopAppInfo.new_from_filename(path).launch([], None)\n"
                      "    except (TypeError, GLib.Error):\n"
                      "        answers.append(None)\n"
                      "        continue\n"
                      "    deadline = time.monotonic() + 20\n"
                      "    while not os.path.exists(out):\n"
                      "        if time.monotonic() > deadline:\n"
                      "            sys.exit('GLib started nothing for ' + text)\n"
                      "        time.sleep(0.01)\n"
                      "    with open(out) as f:\n"
                      "        answers.append(json.load(f))\n"
                      "print(json.dumps(answers))\n",
                      m_oracle.path(), QString::fromUtf8(QJsonDocument(entries).toJson())});
        // Allows 120 s for all cases together; on a failure GLib's stderr is logged and the map is
        // left empty.
        if (!python.waitForFinished(120000) || python.exitCode() != 0) {
            qWarning() << python.readAllStandardError();
            return *m_glibStarts;
        }
        const QJsonArray answers = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
        qsizetype i = 0;
        for (const auto& [name, line] : launcherCases())
            m_glibStarts->insert(line, answers.at(i++));
        return *m_glibStarts;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        const QString ua = user() + "/applications/";
        const QString sa = system() + "/applications/";
        const QString la = later() + "/applications/";
        // TryExec and Exec can find this program because it is executable; not-executable is the
        // same script without the execute bit.
        QVERIFY(write(bin() + "/fixture-program", "#!/bin/sh\n"));
        QVERIFY(QFile::setPermissions(bin() + "/fixture-program",
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(write(bin() + "/not-executable", "#!/bin/sh\n"));

        // The user's copy wins; a hidden one removes the system's.
        QVERIFY(write(ua + "editor.desktop", entry("Name=Editor\nName[de]=Bearbeiter\n")));
        QVERIFY(write(sa + "editor.desktop", entry("Name=System Editor\n")));
        QVERIFY(write(la + "editor.desktop", entry("Name=Later Editor\n")));
        // Hidden=true in the user's folder masks the system copy; findReadsOneEntry expects
        // nothing for removed.desktop.
        QVERIFY(write(ua + "removed.desktop", entry("Name=Removed\nHidden=true\n")));
        QVERIFY(write(sa + "removed.desktop", entry("Name=Still There\n")));
        // A subfolder's entry gets an ID with a dash, sub-tool.desktop.
        QVERIFY(write(ua + "sub/tool.desktop", entry("Name=Tool\n")));
        QVERIFY(write(sa + "nodisplay.desktop", entry("Name=Quiet\nNoDisplay=true\n")));
        // OnlyShowIn and NotShowIn are checked against m_scan.desktops, which holds only "Test".
        QVERIFY(write(sa + "only-other.desktop", entry("Name=Other Only\nOnlyShowIn=Other;\n")));
        QVERIFY(write(sa + "only-here.desktop", entry("Name=Here Only\nOnlyShowIn=Other;Test;\n")));
        QVERIFY(write(sa + "not-here.desktop", entry("Name=Not Here\nNotShowIn=Test;\n")));
        QVERIFY(write(sa + "not-other.desktop", entry("Name=Not Other\nNotShowIn=Other;\n")));
        // TryExec is tried as a bare name searched on the search path, as a full path, and as a
        // file that exists but cannot be run.
        QVERIFY(write(sa + "tryexec-missing.desktop",
                      entry("Name=Gone\nTryExec=no-such-program-anywhere\n")));
        QVERIFY(write(sa + "tryexec-present.desktop",
                      entry("Name=Present\nTryExec=fixture-program\n")));
        QVERIFY(write(sa + "tryexec-path.desktop",
                      entry("Name=By Path\nTryExec=" + bin().toUtf8() + "/fixture-program\n")));
        QVERIFY(write(sa + "tryexec-plain-file.desktop",
                      entry("Name=Plain\nTryExec=" + bin().toUtf8() + "/not-executable\n")));
        // A fixture whose Exec names a program that is found nowhere on the search path.
        QVERIFY(write(sa + "exec-missing.desktop",
                      "[Desktop Entry]\nType=Application\nName=No Program\n"
                      "Exec=no-such-program-anywhere --x\n"));
        QVERIFY(write(sa + "exec-quoted.desktop", "[Desktop Entry]\nType=Application\nName=Quoted\n"
                                                  "Exec=\"fixture-program\" \"with spaces\" %U\n"));
        // A Link entry; findReadsOneEntry expects it not to be found.
        QVERIFY(write(sa + "link.desktop", "[Desktop Entry]\nType=Link\nName=Link\nURL=x\n"));
        // Name[de_AT] matches none of the locale names set below, so only Name[fr] or Name can
        // apply.
        QVERIFY(write(sa + "french.desktop",
                      entry("Name=Cheese\nName[fr]=Fromage\nName[de_AT]=Kaese\n")));
        QVERIFY(write(sa + "german.desktop",
                      entry("Name=German\nName[de]=Deutsch\nName[de_DE]=Deutsch (DE)\n")));
        // The entry escapes \s and \\, and, in the next fixture, escapes the reader does not know.
        QVERIFY(write(sa + "escaped.desktop", entry("Name=Tab\\sand\\\\slash\n")));
        QVERIFY(write(sa + "unknown-escape.desktop", entry("Name=Odd\\q\\$Name\\\n")));
        // White space around "=", a comment line, a line that is not a key, a group before
        // [Desktop Entry] and an action group whose Name must not replace the entry's own.
        QVERIFY(write(sa + "spaces.desktop", entry("Name   =   Spaced Out\n")));
        QVERIFY(write(sa + "comment.desktop", "# a comment\n\n" + entry("Name=Commented\n")));
        QVERIFY(write(sa + "broken.desktop", entry("Name=Broken\nthis line is no key\n")));
        QVERIFY(
            write(sa + "other-group-first.desktop", "[Other]\nx=y\n" + entry("Name=Late Group\n")));
        QVERIFY(write(sa + "actions.desktop",
                      entry("Name=Actions\n") + "[Desktop Action New]\nName=Other Name\n"));
        // White space other than ASCII's (less the vertical tab) is part of the line.
        QVERIFY(write(sa + "exec-nbsp.desktop",
                      "[Desktop Entry]\nType=Application\nName=Spaced Program\n"
                      "Exec=\xc2\xa0"
                      "fixture-program\n"));
        // Each whitespace case is judged only by whether it matches GLib's reading, in sameAsGLib.
        QVERIFY(write(sa + "name-nbsp.desktop", entry("Name=\xc2\xa0Padded\xc2\xa0\n")));
        QVERIFY(write(sa + "key-nbsp.desktop", entry("Name=Not Hidden\nHidden\xc2\xa0=true\n")));
        QVERIFY(write(sa + "line-nbsp.desktop", entry("Name=Not Quiet\n\xc2\xa0NoDisplay=true\n")));
        QVERIFY(write(sa + "line-vt.desktop", entry("Name=Not Quiet Either\n\vNoDisplay=true\n")));
        QVERIFY(write(sa + "ascii-spaces.desktop",
                      "\f [Desktop Entry] \t\n\t Type \f= \tApplication\n"
                      "\rName\t=\f Spaced Keys \nExec=true\n"));
        QVERIFY(write(sa + "group-nbsp.desktop",
                      "[Desktop Entry]\xc2\xa0\nType=Application\nName=Group Space\nExec=true\n"));
        QVERIFY(write(sa + "group-ff.desktop",
                      "[Desktop Entry]\f\nType=Application\nName=Group Feed\nExec=true\n"));
        QVERIFY(write(sa + "blank-nbsp.desktop", entry("Name=Blank Line\n\xc2\xa0\n")));
        // The same visible name composed (É) and decomposed (E plus U+0301).
        QVERIFY(write(sa + "accent-composed.desktop", entry("Name=\xc3\x89mile\n")));
        QVERIFY(write(sa + "accent-decomposed.desktop", entry("Name=E\xcc\x81mile\n")));
        QVERIFY(write(la + "later-only.desktop", entry("Name=Later Only\n")));
        // A file without the .desktop suffix; findReadsOneEntry expects it not to be found as
        // "notes.txt".
        QVERIFY(write(la + "notes.txt", "not an entry"));

        // The order of the folders sets which copy of an ID wins: user first, then system, then
        // later.
        m_scan.dataFolders = {user(), system(), later()};
        // This gives {"de_DE", "de", "fr", "C"}, the same order as LANGUAGE=de_DE:fr given to GLib
        // in sameAsGLib.
        m_scan.localeNames = DesktopEntry::localeVariants(u"de_DE"_qs) +
                             DesktopEntry::localeVariants(u"fr"_qs) + QStringList{u"C"_qs};
        m_scan.desktops = {u"Test"_qs};
        m_scan.searchPath = bin() + u":/usr/bin:/bin"_qs;
    }

    // GLib's reader (what the rest of the desktop lists) sees the same entries, names and
    // visibility.
    void sameAsGLib()
    {
        // The environment mirrors m_scan: the user's folder as XDG_DATA_HOME, system then later as
        // XDG_DATA_DIRS, the "Test" desktop, the locales, and the same PATH for TryExec.
        QProcess python;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", user());
        environment.insert("XDG_DATA_DIRS", system() + u':' + later());
        environment.insert("XDG_CURRENT_DESKTOP", "Test");
        environment.insert("LANGUAGE", "de_DE:fr");
        environment.insert("LC_ALL", "C.UTF-8");
        environment.insert("PATH", m_scan.searchPath);
        python.setProcessEnvironment(environment);
        python.start("/usr/bin/python3",
                     {"-c", "import json\n"
                            "from gi.repository import Gio\n"
                            "print(json.dumps([[a.get_id(), a.get_name(), a.should_show()]\n"
                            "                  for a in Gio.AppInfo.get_all()]))\n"});
        QVERIFY(python.waitForFinished(30000));
        QCOMPARE(python.exitCode(), 0);
        QStringList glib;
        for (const QJsonValue row :
             QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
            const QJsonArray values = row.toArray();
            glib.append(values[0].toString() + u'|' + values[1].toString() + u'|' +
                        (values[2].toBool() ? QStringLiteral("shown") : QStringLiteral("hidden")));
        }
        glib.sort();
        // Makes sure GLib actually listed the fixtures, so the comparison cannot pass with two
        // empty lists.
        QVERIFY(glib.size() > 10);
        QCOMPARE(described(m_scan.run(), m_scan.desktops), glib);
    }

    // An empty name in a row means find() must return nothing.
    void findReadsOneEntry_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::newRow("user's copy") << "editor.desktop"
                                     << "Bearbeiter";
        QTest::newRow("subfolder") << "sub-tool.desktop"
                                   << "Tool";
        QTest::newRow("masked by a hidden one") << "removed.desktop"
                                                << "";
        QTest::newRow("no program") << "tryexec-missing.desktop"
                                    << "";
        QTest::newRow("not an application") << "link.desktop"
                                            << "";
        QTest::newRow("not found") << "nothing.desktop"
                                   << "";
        QTest::newRow("outside the folders") << "../user/applications/editor.desktop"
                                             << "";
        QTest::newRow("no desktop suffix") << "notes.txt"
                                           << "";
        // Dots between the dashes would step out of the folder, to entries planted there.
        QTest::newRow("dots up to the root") << "-..-..-elsewhere-evil.desktop"
                                             << "";
        // Read as a path from user/applications, "sub/../../evil.desktop" would reach
        // user/evil.desktop, which the test plants.
        QTest::newRow("dots below a subfolder") << "sub-..-..-evil.desktop"
                                                << "";
        // Even a single dot is refused, although "sub/./tool.desktop" would only reach the real
        // tool entry.
        QTest::newRow("a dot") << "sub-.-tool.desktop"
                               << "";
    }
    void findReadsOneEntry()
    {
        QFETCH(QString, id);
        QFETCH(QString, name);
        // What an ID with dots would reach: a loadable entry beside the data folders.
        QVERIFY(write(m_root.filePath("elsewhere/evil.desktop"), entry("Name=Evil\n")));
        QVERIFY(write(user() + "/evil.desktop", entry("Name=Evil\n")));
        const auto found = m_scan.find(id);
        QCOMPARE(found ? found->name : QString(), name);
    }

    // The variants run from the most specific to the least: with the modifier first (territory and
    // codeset, then dropping the codeset, then the territory), then the same four without the
    // modifier.
    void localeVariants_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("variants");
        QTest::newRow("all parts")
            << "de_DE.UTF-8@euro"
            << QStringList{"de_DE.UTF-8@euro", "de_DE@euro", "de.UTF-8@euro", "de@euro",
                           "de_DE.UTF-8",      "de_DE",      "de.UTF-8",      "de"};
        QTest::newRow("territory") << "pt_BR" << QStringList{"pt_BR", "pt"};
        QTest::newRow("plain") << "C" << QStringList{"C"};
    }
    void localeVariants()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, variants);
        QCOMPARE(DesktopEntry::localeVariants(locale), variants);
    }

    void commandLines_data()
    {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QStringList>("arguments");
        const QStringList none{u"<none>"_qs};
        QTest::newRow("plain") << "editor --new" << QStringList{"editor", "--new"};
        // With no files given, the file codes expand to nothing, and the deprecated codes below
        // are dropped too.
        QTest::newRow("files removed") << "editor %f %F %u %U" << QStringList{"editor"};
        QTest::newRow("deprecated removed") << "editor %d %D %n %N %v %m" << QStringList{"editor"};
        // %c becomes the name, %k the entry's file, and %i two arguments, "--icon" and then the
        // icon.
        QTest::newRow("name, file, icon") << "editor --title=%c %k %i"
                                          << QStringList{"editor", "--title=Editor", "/e.desktop",
                                                         "--icon", "accessories-text-editor"};
        QTest::newRow("percent") << "editor 100%%" << QStringList{"editor", "100%"};
        QTest::newRow("quoted")
            << "editor \"with spaces\" \"say \\\"hi\\\"\" \"a\\\\b\" \"\\$HOME\" \"\\`x\\`\""
            << QStringList{"editor", "with spaces", "say \"hi\"", "a\\b", "$HOME", "`x`"};
        QTest::newRow("quoted reserved") << "\"my editor\" \"; rm -rf x\" \"|\" \"&\""
                                         << QStringList{"my editor", "; rm -rf x", "|", "&"};
        // Unquoted shell operators, command substitution and redirection each leave no command
        // line at all.
        QTest::newRow("semicolon") << "touch x; rm y" << none;
        QTest::newRow("backticks") << "touch `rm y`" << none;
        QTest::newRow("dollar") << "touch $(rm y)" << none;
        QTest::newRow("pipe") << "editor | sh" << none;
        QTest::newRow("and") << "editor && rm y" << none;
        QTest::newRow("redirection") << "editor > y" << none;
        QTest::newRow("single quotes") << "sh -c 'rm y'" << QStringList{"sh", "-c", "rm y"};
        // A value stays one piece of text: the desktop's launcher would put its own quotes in.
        QTest::newRow("name in double quotes")
            << "editor \"%c\" '%c'" << QStringList{"editor", "Editor", "Editor"};
        QTest::newRow("open quote") << "editor \"unfinished" << none;
        QTest::newRow("empty") << "" << none;
        // As GLib's g_shell_parse_argv() reads them.
        QTest::newRow("empty quoted argument")
            << "editor \"\" end" << QStringList{"editor", "", "end"};
        QTest::newRow("empty quotes joined to a word")
            << "editor \"\"\"a\"\"\" end" << QStringList{"editor", "a", "end"};
        QTest::newRow("only a field code") << "%U" << none;
    }
    void commandLines()
    {
        QFETCH(QString, exec);
        QFETCH(QStringList, arguments);
        // Built by hand, so name, file and icon supply %c, %k and %i without parsing a file.
        DesktopEntry e;
        e.name = u"Editor"_qs;
        e.file = u"/e.desktop"_qs;
        e.icon = u"accessories-text-editor"_qs;
        e.exec = exec;
        QCOMPARE(e.commandLine().value_or(QStringList{u"<none>"_qs}), arguments);
    }

    // The desktop's own launcher (GLib's GDesktopAppInfo, through python3-gi) starts the same
    // program with the same arguments from the same entry: a program of ours records what it
    // was given. Each line as written in the file after "Exec=", BIN standing for the folder of
    // the recording programs ("record", "sh", and "record" in a folder named "a\b").
    void commandLinesAsGLibStartsThem_data()
    {
        QTest::addColumn<QByteArray>("line");
        for (const auto& [name, line] : launcherCases())
            QTest::newRow(name) << line;
    }
    void commandLinesAsGLibStartsThem()
    {
        QFETCH(QByteArray, line);
        // The first row starts the GLib run; the other rows reuse the cached answers.
        const QHash<QByteArray, QJsonValue>& glib = glibStarts();
        QVERIFY(glib.contains(line));
        QStringList expected{u"<none>"_qs};
        if (const QJsonArray argv = glib.value(line).toArray(); !argv.isEmpty()) {
            expected.clear();
            for (const QJsonValue word : argv)
                expected.append(word.toString());
        }
        // What the launcher would start: the program found, with the entry's arguments.
        const QString file = m_oracle.filePath(u"case.desktop"_qs);
        // The entry is parsed from the same text GLib was given, with the C locale and the path
        // GLib wrote, so %k expands to the same file.
        const auto entry =
            DesktopEntry::parse(oracleEntry(line), u"case.desktop"_qs, file, {u"C"_qs});
        QVERIFY(entry);
        QStringList ours{u"<none>"_qs};
        ApplicationScan scan;
        // The same search path GLib had, so the program name resolves to the same recorder path
        // that argv[0] holds.
        scan.searchPath = oracleBin() + u":/usr/bin:/bin"_qs;
        if (const auto command = entry->commandLine()) {
            if (const auto program = scan.findProgram(command->first()))
                ours = QStringList{*program} + command->mid(1);
        }
        QCOMPARE(ours, expected);
    }

    // Larger than the cap: left out, and the log says so.
    void anOversizedEntryIsLogged()
    {
        QTemporaryDir folder;
        // The Comment alone is 1 << 20 = 1048576 bytes, so the file is larger than 1 MiB.
        QVERIFY(write(folder.filePath("applications/big.desktop"),
                      entry("Name=Big\n") + "Comment=" + QByteArray(1 << 20, 'x') + "\n"));
        // Copies m_scan's locales, desktops and search path, but reads only this one folder.
        ApplicationScan scan = m_scan;
        scan.dataFolders = {folder.path()};
        // A fresh sink, and a clear, so the first entry logged comes from this scan.
        Sherlog::setSink(std::make_shared<Tirvelle::Test::FakeLogSink>());
        Sherlog::clear();
        QVERIFY(scan.run().isEmpty());
        QVERIFY(!scan.find(u"big.desktop"_qs));
        const QList<Sherlog::Entry> logged = Sherlog::entries();
        QVERIFY(!logged.isEmpty());
        QVERIFY2(logged.first().message.contains("big.desktop") &&
                     logged.first().message.contains("1 MiB"),
                 qPrintable(logged.first().message));
    }

    // Case-sensitive order of the decomposed scalars, stable for equal names: a composed and a
    // decomposed accent sort together, in list order; upper case before lower case; a letter
    // outside the basic plane after those inside it (UTF-16 units would put it before U+FFxx).
    void sortsByDecomposedScalars()
    {
        QList<std::pair<QString, int>> names{
            {u"zoom"_qs, 0},       {u"\u00c9mile"_qs, 1}, {u"Zoom"_qs, 2}, {u"E\u0301mile"_qs, 3},
            {u"\U0001F600"_qs, 4}, {u"\uFF21"_qs, 5},     {u"Emil"_qs, 6}, {u"\u00c9mile"_qs, 7},
        };
        // The key function picks the name out of each pair, so any element type can be sorted by
        // name.
        Application::sortByName(names, [](const auto& item) { return item.first; });
        QList<int> order;
        for (const auto& [name, index] : names)
            order.append(index);
        QCOMPARE(order, (QList<int>{6, 1, 3, 7, 2, 0, 5, 4}));
    }

    // The shown list: sorted, the file manager in it, and read again when a folder changes.
    void installedApplicationsFollowTheFolders()
    {
        QTemporaryDir root;
        const QString apps = root.filePath("data/applications");
        QVERIFY(write(apps + "/b.desktop", entry("Name=Beta\n")));
        QVERIFY(write(apps + "/a.desktop", entry("Name=alpha\n")));
        QVERIFY(write(apps + "/files.desktop", entry("Name=Files\nNoDisplay=true\n")));
        // The default handler for inode/directory names the file manager that
        // InstalledApplications reports.
        QVERIFY(write(root.filePath("config/mimeapps.list"),
                      "[Default Applications]\ninode/directory=files.desktop;\n"));
        ApplicationScan scan;
        scan.dataFolders = {root.filePath("data")};
        scan.configFolders = {root.filePath("config")};
        scan.localeNames = {u"C"_qs};
        scan.searchPath = u"/usr/bin:/bin"_qs;
        InstalledApplications installed(scan);
        // Before the first background read, the list holds only the home folder's ID;
        // applicationsChanged signals that the read finished.
        QCOMPARE(installed.ids(), QStringList{QString(Application::homeFolderId)});
        QSignalSpy changed(&installed, &InstalledApplications::applicationsChanged);
        QVERIFY(changed.wait(10000));
        QVERIFY(installed.isLoaded());
        QCOMPARE(installed.fileManagerId(), u"files.desktop"_qs);
        // Ordered by name case-sensitively: "Beta", "Files", "alpha", since B < F < a;
        // files.desktop is in the list even though it has NoDisplay=true, because it is the file
        // manager.
        QCOMPARE(installed.ids(), (QStringList{"b.desktop", "files.desktop", "a.desktop"}));
        QCOMPARE(installed.name(u"a.desktop"_qs), u"alpha"_qs);
        // A stored bundle path still has a name, even though isInstalled() is false for it.
        QCOMPARE(installed.name(u"/Applications/Safari.app"_qs), u"Safari"_qs);
        QVERIFY(!installed.isInstalled(u"/Applications/Safari.app"_qs));

        // Adding one entry and removing another must lead to a fresh read of the folder; QTRY
        // polls for the new list for up to ten seconds.
        QVERIFY(write(apps + "/c.desktop", entry("Name=Gamma\n")));
        QVERIFY(QFile::remove(apps + "/b.desktop"));
        QTRY_COMPARE_WITH_TIMEOUT(installed.ids(),
                                  (QStringList{"files.desktop", "c.desktop", "a.desktop"}), 10000);
    }
};

TIRVELLE_TEST_MAIN(ApplicationScanTest)
#include "tst_ApplicationScan.moc"
