/*
 * Makes files for media in a private subfolder of the runtime folder and removes them when the
 * application ends. path() creates the folder and accepts it only when lstat shows a real
 * directory owned by the current user, tightening its mode to 0700 when needed. create() names
 * each file by a new UUID, opens it only if that name is unused, and records it in a mutex-guarded
 * list. discard() removes a file early and drops it from that list; removeMadeFiles, installed
 * once as a Qt post routine, deletes whatever remains.
 */
#include "Brannox/Media/MediaTemporaryFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QStandardPaths>
#include <QStringList>
#include <QUuid>

#include <sys/stat.h>
#include <unistd.h>

namespace Brannox {

namespace {

struct MadeFiles
{
    QMutex mutex;
    QStringList paths;
    bool cleanupInstalled = false;
};

MadeFiles& madeFiles()
{
    static MadeFiles files;
    return files;
}

// Runs as a Qt post routine when the application object is destroyed; a file already gone only
// makes QFile::remove return false.
void removeMadeFiles()
{
    MadeFiles& files = madeFiles();
    QMutexLocker locker(&files.mutex);
    for (const QString& path : std::as_const(files.paths))
        QFile::remove(path);
    files.paths.clear();
}

// A directory (not a link to one) owned by this user and closed to everyone else.
bool isPrivateFolder(const QString& path)
{
    struct stat status = {};
    const QByteArray encoded = QFile::encodeName(path);
    // lstat rather than stat, so a symbolic link standing in the folder's place is seen as a link
    // and refused, not followed.
    if (::lstat(encoded.constData(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != ::getuid())
        return false;
    // A wrong mode is corrected rather than refused; only a failing chmod rejects the folder.
    if ((status.st_mode & 0777) != 0700 && ::chmod(encoded.constData(), 0700) != 0)
        return false;
    return true;
}

} // namespace

QString MediaTemporaryFolder::path()
{
    // Qt checks the runtime folder's owner and mode, and makes a private one when it is unset.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return {};
    const QString folder = runtime + QStringLiteral("/tirvelle");
    // The result is ignored: an existing folder is fine, and isPrivateFolder decides in either
    // case.
    QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return isPrivateFolder(folder) ? folder : QString();
}

std::unique_ptr<QFile> MediaTemporaryFolder::create(const QString& extension)
{
    const QString folder = path();
    if (folder.isEmpty())
        return nullptr;
    QString name = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    if (!extension.isEmpty())
        name += QLatin1Char('.') + extension;
    auto file = std::make_unique<QFile>(folder + QLatin1Char('/') + name);
    // NewOnly fails when anything already has that name, so an existing file or link is never
    // opened for writing.
    if (!file->open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return nullptr;
    MadeFiles& files = madeFiles();
    QMutexLocker locker(&files.mutex);
    files.paths.append(file->fileName());
    // Without an application object the post routine is not added yet; the first create after one
    // exists adds it, and the flag makes sure it is added only once.
    if (!files.cleanupInstalled && QCoreApplication::instance()) {
        qAddPostRoutine(removeMadeFiles);
        files.cleanupInstalled = true;
    }
    return file;
}

void MediaTemporaryFolder::discard(QFile& file)
{
    // The file is closed and removed before the lock is taken; the lock only guards the list.
    file.close();
    file.remove();
    MadeFiles& files = madeFiles();
    QMutexLocker locker(&files.mutex);
    files.paths.removeAll(file.fileName());
}

} // namespace Brannox
