/*
 * Maps a running program to the name and PNG icon of its desktop entry. find() first calls
 * reloadIfChanged(), which rescans only when the modification times of the "applications" folder
 * trees differ from the last scan. match() then tries three passes over the entries in folder
 * order, and icon() renders the chosen icon name through the icon theme. Each icon answer, a miss
 * included, is cached by name.
 */
#include "Brannox/Platform/DesktopEntries.h"

#include "Brannox/Apps/DesktopEntry.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QSet>

#include <algorithm>

namespace Brannox {

namespace {

// The folder's newest change among itself and its subfolders, which is where entries appear.
QDateTime stampOf(const QString& folder)
{
    // Starts from the folder's own time, so a folder without subfolders still yields a stamp;
    // adding or removing an entry changes the time of the folder that holds it.
    QDateTime newest = QFileInfo(folder).lastModified();
    QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        newest = std::max(newest, it.fileInfo().lastModified());
    }
    return newest;
}

} // namespace

// An empty list means the XDG defaults; the order given is the priority order for ids and matches.
DesktopEntries::DesktopEntries(QStringList dataFolders)
    : m_folders(dataFolders.isEmpty() ? standardDataFolders() : std::move(dataFolders))
{}

QStringList DesktopEntries::standardDataFolders()
{
    // An unset or relative $XDG_DATA_HOME is ignored, so a value such as "data" falls back to
    // ~/.local/share.
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty() || QDir::isRelativePath(home))
        home = QDir::homePath() + QStringLiteral("/.local/share");
    QStringList folders{home};
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/usr/local/share:/usr/share");
    // SkipEmptyParts drops the gap in "a::b", and relative entries are skipped like a relative
    // home.
    for (const QString& dir : dirs.split(u':', Qt::SkipEmptyParts)) {
        if (!QDir::isRelativePath(dir))
            folders.append(dir);
    }
    // Keeps the first, higher-priority place of a folder listed twice, so it is not scanned twice.
    folders.removeDuplicates();
    return folders;
}

void DesktopEntries::reloadIfChanged()
{
    // Only existing folders get a stamp, so a folder that appears or disappears changes the key
    // set and forces a rescan.
    QHash<QString, QDateTime> stamps;
    for (const QString& folder : m_folders) {
        const QString applications = folder + QStringLiteral("/applications");
        if (QFileInfo::exists(applications))
            stamps.insert(applications, stampOf(applications));
    }
    // An empty m_stamps means a first call or no "applications" folder at all; either way the scan
    // runs.
    if (!m_stamps.isEmpty() && stamps == m_stamps)
        return;
    m_stamps = stamps;
    m_entries.clear();

    const QStringList localeNames = DesktopEntry::localeNames();
    // The first folder in m_folders that holds an id wins, so an entry in the data home overrides
    // a system entry with the same id.
    QSet<QString> seen;
    for (const QString& folder : m_folders) {
        const QDir applications(folder + QStringLiteral("/applications"));
        QDirIterator it(applications.path(), {QStringLiteral("*.desktop")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The desktop-file id: the path below "applications" with "/" as "-".
            const QString id = applications.relativeFilePath(path).replace(u'/', u'-');
            if (seen.contains(id))
                continue;
            // Marked before reading, so a file that cannot be read also hides the same id further
            // down.
            seen.insert(id);
            // The apps widget's reading, so that both name a program alike. A hidden entry is
            // a deleted one; it still hides the same id further down.
            const std::optional<DesktopEntry> read = DesktopEntry::read(path, id, localeNames);
            if (!read || read->hidden)
                continue;
            // Drops the ".desktop" suffix, so "kde-foo.desktop" becomes "kde-foo", which match()
            // compares with the window class.
            Entry entry{.id = id.chopped(int(qstrlen(".desktop"))),
                        .name = read->name,
                        .icon = read->icon,
                        .windowClass = read->startupWmClass,
                        .programs = {}};
            // The Exec program name and the file name of TryExec both count. Empty names are left
            // out, so an entry without either matches only by window class or id.
            for (const QString& program :
                 {read->programName(), QFileInfo(read->tryExec).fileName()}) {
                if (!program.isEmpty())
                    entry.programs.append(program);
            }
            m_entries.append(std::move(entry));
        }
    }
}

const DesktopEntries::Entry* DesktopEntries::match(const Program& program) const
{
    // An empty text never matches, so an entry without a StartupWMClass is not matched to a window
    // whose class is also empty.
    const auto isWindow = [&](const QString& text) {
        return !text.isEmpty() && (text.compare(program.windowClass, Qt::CaseInsensitive) == 0 ||
                                   text.compare(program.windowInstance, Qt::CaseInsensitive) == 0);
    };
    // Three passes, each over all entries in scan order; an earlier pass wins even against an
    // earlier entry.
    for (const Entry& entry : m_entries) {
        if (isWindow(entry.windowClass))
            return &entry;
    }
    for (const Entry& entry : m_entries) {
        // The last part covers reverse-domain ids: "org.example.Editor" matches the window class
        // "editor".
        if (isWindow(entry.id) || isWindow(entry.id.section(u'.', -1)))
            return &entry;
    }
    if (program.executable.isEmpty())
        return nullptr;
    for (const Entry& entry : m_entries) {
        if (entry.programs.contains(program.executable))
            return &entry;
    }
    return nullptr;
}

std::optional<QByteArray> DesktopEntries::icon(const QString& name)
{
    // A cached miss returns at once as well, so each name is searched at most once.
    if (const auto cached = m_icons.constFind(name); cached != m_icons.cend())
        return *cached;
    // The theme's folders as they are now: the search paths Qt read at start miss folders made
    // since.
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& folder : m_folders) {
        const QString icons = folder + QStringLiteral("/icons");
        if (!paths.contains(icons) && QFileInfo::exists(icons))
            paths.append(icons);
    }
    // The search paths are process-wide, so they are set only when the list actually grew.
    if (paths != QIcon::themeSearchPaths())
        QIcon::setThemeSearchPaths(paths);
    // Without a theme name, fromTheme() finds nothing; hicolor is the theme that every icon theme
    // inherits from.
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(QStringLiteral("hicolor"));

    QIcon found = QDir::isAbsolutePath(name) ? QIcon(name) : QIcon::fromTheme(name);
    // Names the theme lacks are looked for in each data folder's "pixmaps" folder, trying .png,
    // .svg and .xpm; the isNull test keeps the first hit.
    if (found.isNull() && !QDir::isAbsolutePath(name)) {
        for (const QString& folder : m_folders) {
            for (const char* suffix : {".png", ".svg", ".xpm"}) {
                const QString pixmap = folder + QStringLiteral("/pixmaps/") + name + suffix;
                if (found.isNull() && QFileInfo::exists(pixmap))
                    found = QIcon(pixmap);
            }
        }
    }
    std::optional<QByteArray> data;
    // Rendered iconSize pixels square; if there is no pixmap or the PNG encoding fails, data stays
    // nullopt.
    const QPixmap pixmap = found.isNull() ? QPixmap() : found.pixmap(iconSize, iconSize);
    if (!pixmap.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (pixmap.save(&buffer, "PNG"))
            data = png;
    }
    m_icons.insert(name, data);
    return data;
}

DesktopEntries::Found DesktopEntries::find(const Program& program)
{
    // The name is the entry's Name, else the executable. The icon is the entry's icon, else the
    // generic program icon, which is also used when no entry matches. name stays nullopt when both
    // are empty.
    reloadIfChanged();
    static const QString generic = QStringLiteral("application-x-executable");
    if (const Entry* entry = match(program)) {
        Found found;
        if (!entry->name.isEmpty())
            found.name = entry->name;
        else if (!program.executable.isEmpty())
            found.name = program.executable;
        found.iconData = entry->icon.isEmpty() ? std::nullopt : icon(entry->icon);
        if (!found.iconData)
            found.iconData = icon(generic);
        return found;
    }
    Found found;
    if (!program.executable.isEmpty())
        found.name = program.executable;
    found.iconData = icon(generic);
    return found;
}

} // namespace Brannox
