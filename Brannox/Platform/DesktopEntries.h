#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace Brannox {

/// The desktop's application entries (the "applications" folders of the XDG data folders) and
/// the icon theme: a running program's name and icon, found by its window class or, failing
/// that, its executable. Folders are read again when one of them changed. Main thread.
class DesktopEntries
{
public:
    struct Program
    {
        /// WM_CLASS: the class and the instance name.
        QString windowClass;
        QString windowInstance;
        /// The name of the program's executable (argv[0] without its folder).
        QString executable;
    };
    struct Found
    {
        std::optional<QString> name;
        /// PNG, `iconSize` pixels square.
        std::optional<QByteArray> iconData;
        bool operator==(const Found&) const = default;
    };

    static constexpr int iconSize = 40;

    /// `dataFolders`, most important first; without any, $XDG_DATA_HOME and $XDG_DATA_DIRS.
    explicit DesktopEntries(QStringList dataFolders = {});

    /// The entry whose StartupWMClass is the window's class or instance, else whose file name
    /// is, else whose program (Exec, TryExec) is the executable; without one, the executable's
    /// name and the theme's generic program icon.
    Found find(const Program& program);

    static QStringList standardDataFolders();

private:
    struct Entry
    {
        QString id;
        QString name;
        QString icon;
        QString windowClass;
        QStringList programs;
    };

    void reloadIfChanged();
    const Entry* match(const Program& program) const;
    std::optional<QByteArray> icon(const QString& name);

    QStringList m_folders;
    QList<Entry> m_entries;
    QHash<QString, QDateTime> m_stamps;
    QHash<QString, std::optional<QByteArray>> m_icons;
};

} // namespace Brannox
