#pragma once

#include "Brannox/Foundation/SystemSettingsTool.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Brannox {

/// Opens pages of the GNOME, KDE Plasma or Xfce settings programs, picked from the desktop
/// names in XDG_CURRENT_DESKTOP. Programs start from a fixed table with an argument list;
/// nothing passes through a shell. Privacy pages have no counterpart on these desktops.
class DesktopSettingsTool : public SystemSettingsTool
{
public:
    struct Command
    {
        QString program;
        QStringList arguments;
        friend bool operator==(const Command&, const Command&) = default;
    };
    /// Finds a program on PATH (absolute path, or empty when missing).
    using ProgramFinder = std::function<QString(const QString& name)>;
    /// Starts a program detached; false when it could not be started.
    using ProgramStarter =
        std::function<bool(const QString& program, const QStringList& arguments)>;

    /// With the desktop names of this session and the real PATH lookup and process start.
    DesktopSettingsTool();
    DesktopSettingsTool(QStringList desktopNames, ProgramFinder find, ProgramStarter start);

    bool open(PreferencesTab tab) override;

    /// The command for `tab` on the first desktop of `desktopNames` the table knows, with the
    /// first of its candidate programs that `find` locates; none when there is no such page.
    static std::optional<Command> commandFor(const QStringList& desktopNames, PreferencesTab tab,
                                             const ProgramFinder& find);
    /// XDG_CURRENT_DESKTOP split at its colons.
    static QStringList currentDesktopNames();

private:
    QStringList m_desktopNames;
    ProgramFinder m_find;
    ProgramStarter m_start;
};

} // namespace Brannox
