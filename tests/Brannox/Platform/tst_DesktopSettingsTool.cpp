/*
 * Checks how DesktopSettingsTool picks a settings program and its arguments for a preferences tab
 * on each desktop, and that open really starts it. commandForEachDesktop gives commandFor a list
 * of desktop names split on colons and a ProgramFinder that knows only the listed programs, so no
 * real lookup takes place. startsTheProgramWithItsArguments goes through the real PATH lookup and
 * process start, using a copy of touch that turns its argument into a file.
 */
#include "tests/Support/TestMain.h"

#include "Brannox/Platform/DesktopSettingsTool.h"

#include <QTemporaryDir>

using namespace Brannox;
using Command = DesktopSettingsTool::Command;

// Lets the QTest data columns below hold these types.
Q_DECLARE_METATYPE(Brannox::PreferencesTab)
Q_DECLARE_METATYPE(std::optional<Brannox::DesktopSettingsTool::Command>)

namespace {

// Finds only the programs listed, under /usr/bin.
DesktopSettingsTool::ProgramFinder installed(QStringList programs)
{
    // The lambda captures the list by value. Unlisted names give an empty string, which the
    // "program not installed" row expects to mean no command.
    return [programs](const QString& name) {
        return programs.contains(name) ? QStringLiteral("/usr/bin/") + name : QString();
    };
}

} // namespace

class DesktopSettingsToolTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row holds the desktop names as XDG_CURRENT_DESKTOP writes them, the programs found, the
    // tab, and the expected command or none.
    void commandForEachDesktop_data()
    {
        QTest::addColumn<QString>("desktops");
        QTest::addColumn<QStringList>("installedPrograms");
        QTest::addColumn<PreferencesTab>("tab");
        QTest::addColumn<std::optional<Command>>("expected");

        // Every known program is present, so the rows that use this list test only the desktop and
        // tab mapping.
        const QStringList all{"gnome-control-center", "systemsettings", "systemsettings5",
                              "xfce4-appearance-settings", "xfce4-notifyd-config"};
        // Builds the expected GNOME command: the full path from the finder plus a single panel
        // argument.
        const auto gcc = [](const char* panel) {
            return std::optional(Command{"/usr/bin/gnome-control-center", {panel}});
        };
        QTest::newRow("GNOME appearance")
            << "GNOME" << all << PreferencesTab::appearance << gcc("background");
        QTest::newRow("GNOME notifications")
            << "GNOME" << all << PreferencesTab::notifications << gcc("notifications");
        QTest::newRow("GNOME online accounts")
            << "GNOME" << all << PreferencesTab::iCloud << gcc("online-accounts");
        QTest::newRow("GNOME has no calendar permission")
            << "GNOME" << all << PreferencesTab::calendars << std::optional<Command>();
        // The split gives "ubuntu" and "GNOME". The first is unknown, so a later name in the list
        // must still be tried.
        QTest::newRow("desktop derived from GNOME")
            << "ubuntu:GNOME" << all << PreferencesTab::appearance << gcc("background");
        // Lowercase "gnome" must still select the GNOME mapping.
        QTest::newRow("desktop name in other letter case")
            << "gnome" << all << PreferencesTab::notifications << gcc("notifications");
        QTest::newRow("KDE appearance")
            << "KDE" << all << PreferencesTab::appearance
            << std::optional(Command{"/usr/bin/systemsettings", {"kcm_lookandfeel"}});
        // With only systemsettings5 installed, the older program is used and takes the same kind
        // of kcm argument.
        QTest::newRow("older KDE program")
            << "KDE" << QStringList{"systemsettings5"} << PreferencesTab::iCloud
            << std::optional(Command{"/usr/bin/systemsettings5", {"kcm_kaccounts"}});
        QTest::newRow("KDE has no automation permission")
            << "KDE" << all << PreferencesTab::automation << std::optional<Command>();
        // Xfce uses a separate program for each tab and passes no arguments.
        QTest::newRow("Xfce appearance")
            << "XFCE" << all << PreferencesTab::appearance
            << std::optional(Command{"/usr/bin/xfce4-appearance-settings", {}});
        QTest::newRow("Xfce notifications")
            << "XFCE" << all << PreferencesTab::notifications
            << std::optional(Command{"/usr/bin/xfce4-notifyd-config", {}});
        QTest::newRow("Xfce has no online accounts")
            << "XFCE" << all << PreferencesTab::iCloud << std::optional<Command>();
        QTest::newRow("program not installed")
            << "GNOME" << QStringList{} << PreferencesTab::appearance << std::optional<Command>();
        QTest::newRow("unknown desktop")
            << "openbox" << all << PreferencesTab::appearance << std::optional<Command>();
        // An empty string split with SkipEmptyParts gives an empty name list.
        QTest::newRow("no desktop")
            << "" << all << PreferencesTab::photos << std::optional<Command>();
    }
    void commandForEachDesktop()
    {
        QFETCH(QString, desktops);
        QFETCH(QStringList, installedPrograms);
        QFETCH(PreferencesTab, tab);
        QFETCH(std::optional<Command>, expected);

        const QStringList names = desktops.split(QLatin1Char(':'), Qt::SkipEmptyParts);
        const auto command =
            DesktopSettingsTool::commandFor(names, tab, installed(installedPrograms));
        // Presence is compared first, so expected is dereferenced only when both hold a command.
        QCOMPARE(command.has_value(), expected.has_value());
        if (expected) {
            QCOMPARE(command->program, expected->program);
            QCOMPARE(command->arguments, expected->arguments);
        }
    }

    // The real lookup and start: a stand-in settings program on PATH (a copy of touch) receives
    // the page as its only argument and so creates a file of that name.
    void startsTheProgramWithItsArguments()
    {
        QTemporaryDir bin;
        QTemporaryDir work;
        // A copy of touch named gnome-control-center. Started with a page name, it creates a file
        // of that name in its working folder.
        QVERIFY(QFile::copy(QStringLiteral("/usr/bin/touch"),
                            bin.filePath(QStringLiteral("gnome-control-center"))));
        const QByteArray path = qgetenv("PATH");
        // Prepending puts the copy ahead of any installed program of the same name.
        qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
        // Makes the tool choose the GNOME mapping.
        qputenv("XDG_CURRENT_DESKTOP", "GNOME");
        const QString previous = QDir::currentPath();
        // Runs in an empty folder, so the files checked below can only come from the started
        // program.
        QDir::setCurrent(work.path());

        DesktopSettingsTool tool;
        const bool opened = tool.open(PreferencesTab::iCloud);
        // photos has no GNOME page, so this call is expected to fail and start nothing.
        const bool privacy = tool.open(PreferencesTab::photos);

        // The folder and PATH are restored before any check, because a failing QVERIFY returns
        // from the function at once.
        QDir::setCurrent(previous);
        qputenv("PATH", path);
        QVERIFY(opened);
        QVERIFY(!privacy);
        // Waits, because the program runs on its own after open returns.
        QTRY_VERIFY(QFile::exists(work.filePath(QStringLiteral("online-accounts"))));
        // Only one file exists: the photos call started nothing, and the iCloud call passed
        // exactly one argument.
        QCOMPARE(QDir(work.path()).entryList(QDir::Files), QStringList{"online-accounts"});
    }
};

TIRVELLE_TEST_MAIN(DesktopSettingsToolTest)
#include "tst_DesktopSettingsTool.moc"
