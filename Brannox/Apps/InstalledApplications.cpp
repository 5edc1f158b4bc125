/*
 * Lists the installed desktop applications. Each scan runs on the global thread pool and works on
 * its own copy of the scan settings, and its Result is passed back to the main thread. A
 * generation counter there keeps only the newest result. Taking a result replaces the entries, the
 * shown IDs and the file manager's ID, and sets the folders the file watcher follows. Any change
 * in those folders restarts a short single-shot timer, which starts another scan. The lookups by
 * ID treat the home folder ID specially, because it has no desktop entry.
 */
#include "Brannox/Apps/InstalledApplications.h"

#include "Brannox/Apps/Application.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJSEngine>
#include <QPointer>
#include <QThreadPool>

namespace Brannox {

namespace {

QString homeFolderName()
{
    return QCoreApplication::translate("InstalledApplications", "Home");
}

} // namespace

InstalledApplications::InstalledApplications(std::optional<ApplicationScan> scan, QObject* parent)
    : QObject(parent)
    , m_scan(scan ? std::move(*scan) : ApplicationScan::fromEnvironment())
    , m_fileManagerId(Application::homeFolderId)
{
    // Until the first scan lands, the shown list holds only the home folder ID.
    m_shown = {m_fileManagerId};
    // Installing a package touches its folders several times; one scan after the last.
    m_rescanTimer.setSingleShot(true);
    // Each change restarts the running timer, so a burst of changes less than 500 ms apart leads
    // to a single scan.
    m_rescanTimer.setInterval(500);
    connect(&m_rescanTimer, &QTimer::timeout, this, &InstalledApplications::rescan);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_rescanTimer,
            qOverload<>(&QTimer::start));
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_rescanTimer,
            qOverload<>(&QTimer::start));
    rescan();
}

InstalledApplications::~InstalledApplications() = default;

InstalledApplications& InstalledApplications::shared()
{
    // Created on first use and never deleted, so the reference stays valid for the whole life of
    // the program.
    static auto* applications = new InstalledApplications();
    return *applications;
}

InstalledApplications* InstalledApplications::create(QQmlEngine*, QJSEngine*)
{
    InstalledApplications* applications = &shared();
    // Keeps the QML engine from deleting the shared instance it is handed.
    QJSEngine::setObjectOwnership(applications, QJSEngine::CppOwnership);
    return applications;
}

// Runs on a pool thread and reads only the scan passed in, never the object's members.
InstalledApplications::Result InstalledApplications::scanned(const ApplicationScan& scan)
{
    Result result;
    result.entries = scan.run();
    result.fileManagerId = scan.defaultHandler(QStringLiteral("inode/directory"))
                               .value_or(QString(Application::homeFolderId));
    QList<const DesktopEntry*> shown;
    for (const DesktopEntry& entry : result.entries) {
        if (entry.isShownIn(scan.desktops))
            shown.append(&entry);
    }
    // The pointers point into result.entries, which is not changed again before the result is
    // returned.
    Application::sortByName(shown, [](const DesktopEntry* entry) { return entry->name; });
    for (const DesktopEntry* entry : shown)
        result.shown.append(entry->id);
    // The file manager is always there, also when its entry is one a menu hides.
    if (!result.shown.contains(result.fileManagerId)) {
        result.shown.append(result.fileManagerId);
        const auto byName = [&result](const QString& id) {
            for (const DesktopEntry& entry : result.entries) {
                if (entry.id == id)
                    return entry.name;
            }
            return homeFolderName();
        };
        // The whole list is sorted again after the file manager is appended. Its name comes from
        // its own entry even when a menu hides that entry, or else is "Home".
        Application::sortByName(result.shown, byName);
    }
    // The folders and their subfolders (where entries appear), and the data folders, where an
    // "applications" folder may be made later.
    for (const QString& folder : scan.dataFolders) {
        if (QFileInfo(folder).isDir())
            result.watched.append(folder);
    }
    for (const QString& folder : scan.applicationFolders()) {
        if (!QFileInfo(folder).isDir())
            continue;
        result.watched.append(folder);
        // Every subfolder is added on its own, because a watched directory reports changes only to
        // its direct contents.
        QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            result.watched.append(it.next());
    }
    return result;
}

void InstalledApplications::rescan()
{
    const quint64 generation = ++m_generation;
    QPointer<InstalledApplications> self(this);
    // The worker captures a copy of m_scan and never touches this object. The QPointer is checked
    // only in the queued call, which runs on the application object's thread.
    QThreadPool::globalInstance()->start([self, generation, scan = m_scan] {
        Result result = scanned(scan);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, result = std::move(result)]() mutable {
                if (self)
                    self->take(std::move(result), generation);
            },
            Qt::QueuedConnection);
    });
}

void InstalledApplications::take(Result result, quint64 generation)
{
    // A scan started before a newer one is out of date.
    if (generation != m_generation)
        return;
    m_entries.clear();
    for (DesktopEntry& entry : result.entries) {
        // The ID is copied first, because passing entry.id straight to insert while moving entry
        // could leave the key empty.
        const QString id = entry.id;
        m_entries.insert(id, std::move(entry));
    }
    m_shown = std::move(result.shown);
    m_fileManagerId = std::move(result.fileManagerId);
    // All the old watched directories are removed, and then the new list is added.
    const QStringList watched = m_watcher.directories();
    if (!watched.isEmpty())
        m_watcher.removePaths(watched);
    if (!result.watched.isEmpty())
        m_watcher.addPaths(result.watched);
    m_isLoaded = true;
    Q_EMIT applicationsChanged();
}

QVariantList InstalledApplications::applications() const
{
    QVariantList list;
    list.reserve(m_shown.size());
    for (const QString& id : m_shown)
        list.append(QVariantMap{{QStringLiteral("path"), id}, {QStringLiteral("name"), name(id)}});
    return list;
}

QStringList InstalledApplications::ids() const
{
    return m_shown;
}

std::optional<DesktopEntry> InstalledApplications::entry(const QString& id) const
{
    const auto found = m_entries.constFind(id);
    if (found == m_entries.cend())
        return std::nullopt;
    return *found;
}

bool InstalledApplications::isInstalled(const QString& id) const
{
    // The home folder counts as installed without any entry.
    return id == Application::homeFolderId || m_entries.contains(id);
}

QString InstalledApplications::name(const QString& id) const
{
    if (id == Application::homeFolderId)
        return homeFolderName();
    const auto found = m_entries.constFind(id);
    if (found != m_entries.cend() && !found->name.isEmpty())
        return found->name;
    // Used when no entry exists or its name is empty.
    return Application{id}.fallbackName();
}

QString InstalledApplications::iconName(const QString& id) const
{
    if (id == Application::homeFolderId)
        return QStringLiteral("user-home");
    const auto found = m_entries.constFind(id);
    return found == m_entries.cend() ? QString() : found->icon;
}

} // namespace Brannox
