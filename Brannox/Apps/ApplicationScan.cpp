/*
 * Finds and reads the desktop's application entries from the XDG folders. fromEnvironment() fills
 * a scan from environment variables, run() lists every loadable entry, find() reads one entry by
 * ID, and defaultHandler() picks a MIME type's handler from the mimeapps.list and mimeinfo.cache
 * files. All lookups go through applicationFolders() in order, so an earlier folder's file masks
 * the same ID in later folders. They also go through loads(), which requires the entry's programs
 * to resolve via findProgram(). Nothing is cached; each call reads the disk again.
 */
#include "Brannox/Apps/ApplicationScan.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace Brannox {

namespace {

constexpr qint64 largestEntry = DesktopEntry::largestFile;

QString homeFolderOf(const char* variable, const QString& fallback)
{
    const QString value = qEnvironmentVariable(variable);
    // An unset or relative value gives the home-based default: with XDG_DATA_HOME unset, the
    // result is the home path followed by "/.local/share".
    return value.isEmpty() || QDir::isRelativePath(value) ? QDir::homePath() + fallback : value;
}

QStringList foldersOf(const char* variable, const QString& fallback)
{
    QString value = qEnvironmentVariable(variable);
    if (value.isEmpty())
        value = fallback;
    QStringList folders;
    // Empty and relative items are dropped: "/opt/share::share:/usr/share" gives ["/opt/share",
    // "/usr/share"].
    for (const QString& folder : value.split(u':', Qt::SkipEmptyParts)) {
        if (!QDir::isRelativePath(folder))
            folders.append(folder);
    }
    return folders;
}

// The values of one key in one group of a small key file, as a list.
QStringList keyFileList(const QString& path, const QString& group, const QString& key)
{
    QFile file(path);
    // A file larger than the entry limit is skipped entirely, and at most that many bytes are
    // read.
    if (file.size() > largestEntry || !file.open(QIODevice::ReadOnly))
        return {};
    bool inGroup = false;
    for (const QByteArray& raw : file.read(largestEntry).split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'[')) {
            // Any header ends the current group, so only lines under the named group count.
            inGroup = line == u'[' + group + u']';
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (inGroup && equals > 0 && line.left(equals).trimmed() == key)
            return line.mid(equals + 1).trimmed().split(u';', Qt::SkipEmptyParts);
    }
    return {};
}

} // namespace

ApplicationScan ApplicationScan::fromEnvironment()
{
    ApplicationScan scan;
    scan.dataFolders = QStringList{homeFolderOf("XDG_DATA_HOME", QStringLiteral("/.local/share"))} +
                       foldersOf("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    // Duplicates keep their first place, so a user folder also listed in XDG_DATA_DIRS still comes
    // first.
    scan.dataFolders.removeDuplicates();
    scan.configFolders = QStringList{homeFolderOf("XDG_CONFIG_HOME", QStringLiteral("/.config"))} +
                         foldersOf("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    scan.configFolders.removeDuplicates();
    scan.localeNames = DesktopEntry::localeNames();
    scan.desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts);
    scan.searchPath = qEnvironmentVariable("PATH");
    if (scan.searchPath.isEmpty())
        scan.searchPath = QStringLiteral("/bin:/usr/bin");
    return scan;
}

QStringList ApplicationScan::applicationFolders() const
{
    QStringList folders;
    for (const QString& folder : dataFolders)
        folders.append(folder + QStringLiteral("/applications"));
    return folders;
}

std::optional<QString> ApplicationScan::findProgram(const QString& program,
                                                    const QString& folder) const
{
    const auto executable = [](const QString& path) -> std::optional<QString> {
        const QFileInfo info(path);
        if (info.isFile() && info.isExecutable())
            return info.absoluteFilePath();
        return std::nullopt;
    };
    if (program.isEmpty())
        return std::nullopt;
    // A slash means a path. An absolute path is used as given; a relative one is resolved against
    // the entry's folder or, without one, the process's current folder. A bare name is searched in
    // each search-path item in order.
    if (program.contains(u'/')) {
        if (QDir::isAbsolutePath(program))
            return executable(program);
        return executable(QDir(folder.isEmpty() ? QDir::currentPath() : folder).filePath(program));
    }
    for (const QString& path : searchPath.split(u':', Qt::SkipEmptyParts)) {
        if (const auto found = executable(QDir(path).filePath(program)))
            return found;
    }
    return std::nullopt;
}

bool ApplicationScan::loads(const DesktopEntry& entry) const
{
    if (entry.hidden)
        return false;
    if (!entry.tryExec.isEmpty() && !findProgram(entry.tryExec, entry.workingFolder))
        return false;
    // Only what the launcher can start is listed.
    const std::optional<QStringList> command = entry.commandLine();
    // The launcher starts the command's first word as the program, so that word must resolve here
    // too.
    return command && findProgram(command->first(), entry.workingFolder);
}

QList<DesktopEntry> ApplicationScan::run() const
{
    QList<DesktopEntry> entries;
    // A hidden entry is a removed one: it still masks the same ID in the later folders.
    QSet<QString> seen;
    for (const QString& folder : applicationFolders()) {
        const QDir applications(folder);
        if (!applications.exists())
            continue;
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files,
                        QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        QStringList files;
        while (it.hasNext())
            files.append(it.next());
        // Sorted so that each folder yields its files in a fixed order, whatever order the
        // directory iteration returns.
        files.sort();
        QSet<QString> here;
        for (const QString& path : files) {
            // IDs replace subfolder slashes with dashes: "kde/foo.desktop" becomes
            // "kde-foo.desktop".
            const QString id = applications.relativeFilePath(path).replace(u'/', u'-');
            if (seen.contains(id))
                continue;
            // The ID is recorded before the entry is read, so an entry that fails to parse or load
            // still masks the later folders.
            here.insert(id);
            const auto entry = DesktopEntry::read(path, id, localeNames);
            if (entry && loads(*entry))
                entries.append(*entry);
        }
        seen.unite(here);
    }
    return entries;
}

std::optional<DesktopEntry> ApplicationScan::find(const QString& id) const
{
    // Rejects IDs that cannot name a file inside an applications folder, before any path is built.
    if (!id.endsWith(QLatin1String(".desktop")) || id.contains(u'/') || id.startsWith(u'.'))
        return std::nullopt;
    // The ID's dashes may stand for subfolders: try each split, the plain file first.
    const QStringList parts = id.split(u'-');
    for (const QString& folder : applicationFolders()) {
        QStringList candidates{id};
        for (qsizetype i = 1; i < parts.size(); ++i)
            candidates.append(parts.mid(0, i).join(u'/') + u'/' + parts.mid(i).join(u'-'));
        for (const QString& candidate : candidates) {
            // Each dash stands for a subfolder below this one, never for a step out of it.
            const QStringList steps = candidate.split(u'/');
            // "a-..-c.desktop" yields the candidate "a/../c.desktop", and a doubled dash yields an
            // empty step; both are skipped.
            if (std::any_of(steps.begin(), steps.end(), [](const QString& step) {
                    return step.isEmpty() || step == QLatin1String(".") ||
                           step == QLatin1String("..");
                }))
                continue;
            const QString path = folder + u'/' + candidate;
            if (!QFileInfo(path).isFile())
                continue;
            const auto entry = DesktopEntry::read(path, id, localeNames);
            // The first file found decides: if it does not parse or load, later folders are not
            // tried, which matches the masking in run().
            if (!entry)
                return std::nullopt;
            if (!loads(*entry))
                return std::nullopt;
            return entry;
        }
    }
    return std::nullopt;
}

std::optional<QString> ApplicationScan::defaultHandler(const QString& mimeType) const
{
    QStringList lists;
    for (const QString& folder : configFolders)
        lists.append(folder + QStringLiteral("/mimeapps.list"));
    for (const QString& folder : applicationFolders())
        lists.append(folder + QStringLiteral("/mimeapps.list"));
    for (const QString& list : lists) {
        for (const QString& id :
             keyFileList(list, QStringLiteral("Default Applications"), mimeType)) {
            if (find(id))
                return id;
        }
    }
    for (const QString& folder : applicationFolders()) {
        for (const QString& id : keyFileList(folder + QStringLiteral("/mimeinfo.cache"),
                                             QStringLiteral("MIME Cache"), mimeType)) {
            if (find(id))
                return id;
        }
    }
    return std::nullopt;
}

} // namespace Brannox
