#include "Tirvelle/Platform/XdgAutostartLaunchAtLogin.h"

#include "tests/Support/TestMain.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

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
    }

    void entriesSwitchedOffByTheDesktopReadAsDisabled()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, enabled);
        QTemporaryDir folder;
        XdgAutostartLaunchAtLogin service(folder.path(), QStringLiteral("/usr/bin/tirvelle"));
        writeFile(service.filePath(), text);
        QCOMPARE(service.isEnabled(), enabled);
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
        QCOMPARE(failed.count(), 1);
        QCOMPARE(changed.count(), 1); // the toggle is told to show the real state again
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
