/*
 * Turns a preferences tab into a settings-program command through a fixed table keyed by desktop
 * name and tab. open() calls commandFor() with the stored desktop names and finder, then passes
 * the result to the starter. Because the finder and starter are injected, the lookup runs without
 * touching PATH or starting processes.
 */
#include "Brannox/Platform/DesktopSettingsTool.h"

#include <QProcess>
#include <QStandardPaths>

#include <array>

namespace Brannox {

namespace {

// One row per desktop and tab; a tab that a desktop has no page for simply has no row.
struct Page
{
    const char* desktop; // an XDG_CURRENT_DESKTOP entry, compared without letter case
    PreferencesTab tab;
    std::array<const char*, 2> programs; // candidates, first found wins
    const char* argument;                // nullptr: the program opens at that page by itself
};

// The calendar, reminders, photos and automation permissions have no page in these programs:
// those tabs fall back to the application's own settings.
constexpr std::array<Page, 8> pages{{
    {"GNOME", PreferencesTab::appearance, {"gnome-control-center"}, "background"},
    {"GNOME", PreferencesTab::notifications, {"gnome-control-center"}, "notifications"},
    {"GNOME", PreferencesTab::iCloud, {"gnome-control-center"}, "online-accounts"},
    {"KDE", PreferencesTab::appearance, {"systemsettings", "systemsettings5"}, "kcm_lookandfeel"},
    {"KDE",
     PreferencesTab::notifications,
     {"systemsettings", "systemsettings5"},
     "kcm_notifications"},
    {"KDE", PreferencesTab::iCloud, {"systemsettings", "systemsettings5"}, "kcm_kaccounts"},
    {"XFCE", PreferencesTab::appearance, {"xfce4-appearance-settings"}, nullptr},
    {"XFCE", PreferencesTab::notifications, {"xfce4-notifyd-config"}, nullptr},
}};

} // namespace

// The default wiring is the session's desktop names, a PATH lookup and a detached start, so the
// settings program runs on its own.
DesktopSettingsTool::DesktopSettingsTool()
    : DesktopSettingsTool(
          currentDesktopNames(),
          [](const QString& name) { return QStandardPaths::findExecutable(name); },
          [](const QString& program, const QStringList& arguments) {
              return QProcess::startDetached(program, arguments);
          })
{}

DesktopSettingsTool::DesktopSettingsTool(QStringList desktopNames, ProgramFinder find,
                                         ProgramStarter start)
    : m_desktopNames(std::move(desktopNames))
    , m_find(std::move(find))
    , m_start(std::move(start))
{}

bool DesktopSettingsTool::open(PreferencesTab tab)
{
    // False both when no command exists and when the start failed.
    const auto command = commandFor(m_desktopNames, tab, m_find);
    return command && m_start(command->program, command->arguments);
}

std::optional<DesktopSettingsTool::Command>
DesktopSettingsTool::commandFor(const QStringList& desktopNames, PreferencesTab tab,
                                const ProgramFinder& find)
{
    // With "X-Custom:GNOME", "X-Custom" matches no row and is passed over, then GNOME's row for
    // the tab is used.
    for (const QString& desktop : desktopNames) {
        bool knownDesktop = false;
        for (const Page& page : pages) {
            if (desktop.compare(QLatin1String(page.desktop), Qt::CaseInsensitive) != 0)
                continue;
            // A desktop counts as known even when it has no row for this tab, so it still ends the
            // search below.
            knownDesktop = true;
            if (page.tab != tab)
                continue;
            for (const char* candidate : page.programs) {
                // Rows with one candidate leave the second slot value-initialised to nullptr.
                if (!candidate)
                    continue;
                // For KDE, "systemsettings" is tried before "systemsettings5". The absolute path
                // found becomes the program, so starting it needs no second PATH search.
                const QString path = find(QString::fromLatin1(candidate));
                if (path.isEmpty())
                    continue;
                QStringList arguments;
                if (page.argument)
                    arguments << QString::fromLatin1(page.argument);
                return Command{path, arguments};
            }
        }
        // The session's own desktop decides; a later name is only a family it derives from.
        if (knownDesktop)
            return std::nullopt;
    }
    return std::nullopt;
}

QStringList DesktopSettingsTool::currentDesktopNames()
{
    // An unset variable gives an empty list, so commandFor() finds nothing.
    return qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

} // namespace Brannox
