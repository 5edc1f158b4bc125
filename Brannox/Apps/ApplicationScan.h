#pragma once

#include "Brannox/Apps/DesktopEntry.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace Brannox {

/// Where and how the desktop's application entries are read: the data folders (the user's
/// first), the locale names, the current desktops and the program search path. A value: a scan
/// runs on any thread.
struct ApplicationScan
{
    QStringList dataFolders;
    QStringList localeNames;
    QStringList desktops;
    QString searchPath;
    /// `$XDG_CONFIG_HOME` and `$XDG_CONFIG_DIRS`, for the default applications.
    QStringList configFolders;

    /// As the environment says now (XDG_DATA_HOME, XDG_DATA_DIRS, XDG_CONFIG_HOME,
    /// XDG_CONFIG_DIRS, XDG_CURRENT_DESKTOP, PATH, the locale variables).
    static ApplicationScan fromEnvironment();

    /// The "applications" folders, most important first.
    QStringList applicationFolders() const;

    /// Every entry that loads (`loads`): of `Type=Application`, not `Hidden`, its `TryExec`
    /// found, its `Exec` read and its program found; one per desktop file ID, the first folder's.
    /// Folder order, then file order.
    QList<DesktopEntry> run() const;

    /// The entry of one desktop file ID as it is on disk now, by the same rules as `run()`.
    std::optional<DesktopEntry> find(const QString& id) const;

    /// The desktop file ID of the default handler of a MIME type (mimeapps.list, then the
    /// folders' mimeinfo.cache) when its entry loads.
    std::optional<QString> defaultHandler(const QString& mimeType) const;

    /// A program by name (searched in `searchPath`) or by path (relative to `folder`): its
    /// absolute path when it is an executable file.
    std::optional<QString> findProgram(const QString& program, const QString& folder = {}) const;

    /// Whether a parsed entry is one the desktop would load and the launcher can start: not
    /// hidden, its `TryExec` found, its `Exec` read (`DesktopEntry::commandLine`) and its
    /// program found.
    bool loads(const DesktopEntry& entry) const;
};

} // namespace Brannox
