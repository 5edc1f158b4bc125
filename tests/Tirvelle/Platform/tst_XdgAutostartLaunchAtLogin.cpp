#include "Tirvelle/Platform/XdgAutostartLaunchAtLogin.h"
#include "Tirvelle/Shell/Preferences.h"

#include "Brannox/Foundation/UserDefaults.h"
#include "tests/Brannox/Notes/HeldDiskWrite.h"
#include "tests/Support/TestMain.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>

#include <deque>
#include <memory>

using namespace Tirvelle;

namespace {

QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Whether GLib's key-file reading (python3-gi) takes the entry for a program started at login:
// of Type=Application, not Hidden, not switched off by X-GNOME-Autostart-enabled.
bool readByGLib(const QString& path)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys\n"
                                 "from gi.repository import GLib\n"
                                 "entry = GLib.KeyFile()\n"
                                 "entry.load_from_file(sys.argv[1], GLib.KeyFileFlags.NONE)\n"
                                 "def value(read, key, fallback):\n"
                                 "    try:\n"
                                 "        return read('Desktop Entry', key)\n"
                                 "    except GLib.Error:\n"
                                 "        return fallback\n"
                                 "print(value(entry.get_string, 'Type', '') == 'Application'\n"
                                 "      and not value(entry.get_boolean, 'Hidden', False)\n"
                                 "      and value(entry.get_boolean,\n"
                                 "                'X-GNOME-Autostart-enabled', True))\n"),
                  path});
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        qFatal("python3-gi could not read %s", qPrintable(path));
    return python.readAllStandardOutput().trimmed() == "True";
}

} // namespace

class XdgAutostartLaunchAtLoginTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void togglesTheEntry()
    {
        QTemporaryDir home;
        const QString folder = home.filePath(QStringLiteral("config/autostart"));
        XdgAutostartLaunchAtLogin service(folder, QStringLiteral("/usr/bin/tirvelle"));
        QSignalSpy changed(&service, &LaunchAtLogin::enabledChanged);
        QVERIFY(!service.isEnabled());

        QVERIFY(service.setEnabled(true));
        QVERIFY(service.isEnabled());
        QCOMPARE(changed.count(), 1);
        QVERIFY(readAll(service.filePath()).contains(QStringLiteral("\nExec=/usr/bin/tirvelle\n")));

        QVERIFY(service.setEnabled(true));
        QCOMPARE(changed.count(), 1);

        QVERIFY(service.setEnabled(false));
        QVERIFY(!QFile::exists(service.filePath()));
        QVERIFY(!service.isEnabled());
        QCOMPARE(changed.count(), 2);
        QVERIFY(service.setEnabled(false));
    }

    void entriesSwitchedOffByTheDesktopReadAsDisabled_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("enabled");
        const QByteArray head = "[Desktop Entry]\nType=Application\nName=Tirvelle\nExec=tirvelle\n";
        QTest::newRow("plain") << head << true;
        QTest::newRow("hidden") << head + "Hidden=true\n" << false;
        QTest::newRow("gnome switch off") << head + "X-GNOME-Autostart-enabled=false\n" << false;
        QTest::newRow("hidden in another group") << head + "[Desktop Action x]\nHidden=true\n"
                                                 << true;
        // Key-file booleans are "true"/"false" and "1"/"0"; an entry the desktop would not start
        // as a program is off.
        QTest::newRow("hidden as 1") << head + "Hidden=1\n" << false;
        QTest::newRow("gnome switch off as 0") << head + "X-GNOME-Autostart-enabled=0\n" << false;
        QTest::newRow("gnome switch on") << head + "X-GNOME-Autostart-enabled=true\n" << true;
        QTest::newRow("a link") << QByteArray("[Desktop Entry]\nType=Link\nName=Tirvelle\n"
                                              "URL=https://tirvelle.org/\n")
                                << false;
        QTest::newRow("no type") << QByteArray("[Desktop Entry]\nName=Tirvelle\nExec=tirvelle\n")
                                 << false;
    }

    void entriesSwitchedOffByTheDesktopReadAsDisabled()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, enabled);
        QTemporaryDir folder;
        XdgAutostartLaunchAtLogin service(folder.path(), QStringLiteral("/usr/bin/tirvelle"));
        writeFile(service.filePath(), text);
        QCOMPARE(service.isEnabled(), enabled);
        QCOMPARE(readByGLib(service.filePath()), enabled);
        // Turning it on again rewrites our own entry.
        QVERIFY(service.setEnabled(true));
        QVERIFY(service.isEnabled());
    }

    void refusesPathsAnExecLineCannotCarry_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("relative") << QStringLiteral("bin/tirvelle");
        QTest::newRow("newline") << QStringLiteral("/opt/a\nb/tirvelle");
        QTest::newRow("tab") << QStringLiteral("/opt/a\tb/tirvelle");
    }

    void refusesPathsAnExecLineCannotCarry()
    {
        QFETCH(QString, program);
        QTemporaryDir folder;
        XdgAutostartLaunchAtLogin service(folder.path(), program);
        QSignalSpy failed(&service, &LaunchAtLogin::failed);
        QSignalSpy changed(&service, &LaunchAtLogin::enabledChanged);
        QVERIFY(!service.setEnabled(true));
        QVERIFY(!QFile::exists(service.filePath()));
        service.toggle(true);
        QTRY_COMPARE(failed.count(), 1);
        QCOMPARE(changed.count(), 1); // the toggle is told to show the real state again
    }

    // On a slow disk the toggle returns while the entry's sync is still held; it shows the
    // outcome once the write has ended.
    void aToggleNeverWaitsForTheWrite()
    {
        QVERIFY2(Tirvelle::Test::HeldDiskWrite::preloaded(), "the slow disk is not preloaded");
        QTemporaryDir home;
        const QString folder = home.filePath(QStringLiteral("autostart"));
        XdgAutostartLaunchAtLogin service(folder, QStringLiteral("/usr/bin/tirvelle"));
        QSignalSpy changed(&service, &LaunchAtLogin::enabledChanged);
        QSignalSpy failed(&service, &LaunchAtLogin::failed);
        {
            Tirvelle::Test::HeldDiskWrite disk(folder, "sync");
            service.toggle(true);
            QVERIFY2(disk.stillHeld(), "the UI thread waited for the write");
            QVERIFY(disk.waitUntilHeld());
            QCOMPARE(changed.count(), 0);
        }
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(failed.count(), 0);
        QVERIFY(service.isEnabled());
        QVERIFY(readByGLib(service.filePath()));
    }

    // Asks made while earlier writes are held on a slow disk: the last one asked wins, and the
    // switch ends showing it. Steps: "on"/"off" a toggle's ask; "click" the switch's (the
    // opposite of what it shows); "reset" the preferences' reset; "hold" holds the writes that
    // start from now on apart from those held so far; "release" lets the oldest held ones go;
    // "shown on" waits until the switch shows on.
    void theLastAskWinsWhateverTheDiskDoes_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("on, on, off") << QStringList{"on", "on", "off"} << false;
        QTest::newRow("on, then the reset") << QStringList{"on", "reset"} << false;
        QTest::newRow("clicks on, on, then off once it shows on")
            << QStringList{"click", "hold", "click", "release", "shown on", "click"} << false;
        QTest::newRow("on, the reset, on") << QStringList{"on", "reset", "on"} << true;
    }

    void theLastAskWinsWhateverTheDiskDoes()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, enabled);
        QVERIFY2(Tirvelle::Test::HeldDiskWrite::preloaded(), "the slow disk is not preloaded");
        Brannox::UserDefaults store;
        Brannox::UserDefaults* const previousStore = Brannox::UserDefaults::setStandard(&store);
        const auto restoreStore =
            qScopeGuard([previousStore] { Brannox::UserDefaults::setStandard(previousStore); });
        QTemporaryDir home;
        const QString folder = home.filePath(QStringLiteral("autostart"));
        XdgAutostartLaunchAtLogin service(folder, QStringLiteral("/usr/bin/tirvelle"));
        Preferences preferences(service);
        QList<bool> shown;
        connect(&service, &LaunchAtLogin::enabledChanged, this,
                [&] { shown.append(service.isEnabled()); });
        QSignalSpy failed(&service, &LaunchAtLogin::failed);

        // The entry's renames: a held one has not landed yet.
        std::deque<std::unique_ptr<Tirvelle::Test::HeldDiskWrite>> disks;
        disks.push_back(std::make_unique<Tirvelle::Test::HeldDiskWrite>(folder, "rename"));
        for (const QString& step : steps) {
            if (step == QLatin1StringView("on") || step == QLatin1StringView("off"))
                service.toggle(step == QLatin1StringView("on"));
            else if (step == QLatin1StringView("click"))
                service.toggle(!service.isEnabled());
            else if (step == QLatin1StringView("reset"))
                preferences.reset();
            else if (step == QLatin1StringView("hold"))
                disks.push_back(std::make_unique<Tirvelle::Test::HeldDiskWrite>(folder, "rename"));
            else if (step == QLatin1StringView("release"))
                disks.front()->release();
            else if (step == QLatin1StringView("shown on"))
                QTRY_VERIFY(service.isEnabled());
            else
                QFAIL(qPrintable(step));
            // Nothing asked waits for the write, which the first ask started.
            QVERIFY2(disks.front()->waitUntilHeld(), qPrintable(step));
        }
        for (auto& disk : disks) {
            QVERIFY2(!disk->releasedByWatchdog(), "an ask waited for the write");
            disk->release();
        }
        // Writes made on pool threads end there; the service's own end once the switch shows
        // the last ask's outcome, as no later one can change it.
        QThreadPool::globalInstance()->waitForDone();
        QTRY_VERIFY(!shown.isEmpty() && shown.last() == enabled);
        QCOMPARE(QFile::exists(service.filePath()), enabled);
        QCOMPARE(service.isEnabled(), enabled);
        QCOMPARE(shown.last(), enabled);
        QCOMPARE(failed.count(), 0);
    }

    // The entry is checked by the freedesktop validator, and launched by GLib's own desktop
    // entry launcher: the program must start with its exact path and nothing in the path may
    // run as a command.
    void entryValidatesAndLaunchesTheExactProgram_data()
    {
        QTest::addColumn<QString>("subfolder");
        QTest::addColumn<bool>("launchWithGio");
        QTest::newRow("plain") << QStringLiteral("bin") << true;
        QTest::newRow("space") << QStringLiteral("my apps") << true;
        QTest::newRow("quote and command substitution")
            << QStringLiteral("q\"u$(touch pwned)") << true;
        QTest::newRow("backquotes and backslash") << QStringLiteral("`touch pwned`\\b") << true;
        QTest::newRow("apostrophe and semicolon") << QStringLiteral("it's;touch pwned") << true;
        QTest::newRow("non-ASCII") << QStringLiteral("Prográmy ☃") << true;
        // GLib looks the program up before expanding %%, so it cannot start a program from
        // such a folder; the entry is still valid and right for other launchers.
        QTest::newRow("percent") << QStringLiteral("100%s") << false;
    }

    void entryValidatesAndLaunchesTheExactProgram()
    {
        QFETCH(QString, subfolder);
        QFETCH(bool, launchWithGio);
        QTemporaryDir root;
        const QString programFolder = root.filePath(subfolder);
        QVERIFY(QDir().mkpath(programFolder));
        const QString program = programFolder + QStringLiteral("/tirvelle");
        const QString marker = root.filePath(QStringLiteral("marker"));
        writeFile(program, QStringLiteral("#!/bin/sh\nprintf '%s|%s' \"$0\" \"$#\" > '%1'\n")
                               .arg(marker)
                               .toUtf8());
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        XdgAutostartLaunchAtLogin service(root.filePath(QStringLiteral("autostart")), program);
        QVERIFY(service.setEnabled(true));

        QProcess validate;
        validate.start(QStringLiteral("desktop-file-validate"), {service.filePath()});
        QVERIFY2(validate.waitForFinished(30000), "desktop-file-validate is missing");
        const QByteArray report =
            validate.readAllStandardOutput() + validate.readAllStandardError();
        QVERIFY2(validate.exitCode() == 0 && report.isEmpty(), report.constData());

        if (!launchWithGio)
            return;
        QProcess gio;
        gio.setWorkingDirectory(root.path());
        gio.start(QStringLiteral("gio"), {QStringLiteral("launch"), service.filePath()});
        QVERIFY2(gio.waitForFinished(30000), "gio is missing");
        QVERIFY2(gio.exitCode() == 0, gio.readAllStandardError().constData());
        QTRY_VERIFY(QFile::exists(marker));
        QTRY_COMPARE(readAll(marker), program + QStringLiteral("|0"));
        QVERIFY(!QFile::exists(root.filePath(QStringLiteral("pwned"))));
        QVERIFY(!QFile::exists(programFolder + QStringLiteral("/pwned")));
    }
};

TIRVELLE_TEST_MAIN(XdgAutostartLaunchAtLoginTest)
#include "tst_XdgAutostartLaunchAtLogin.moc"
