/*
 * Serves pictures or videos from a file or folder the user chose, kept as a bookmark that is
 * resolved again on every fetch. After resolving, each fetch runs its disk work on PictureFile's
 * read pool. A single file is used directly; a folder is walked anew and a file picked either in
 * turn, through a counter in Shared, or at random. Random picture picks of every file source share
 * one last path under a process-wide lock, while each source keeps its own last random video in
 * Shared. Copies of a source hold one Shared, and the fetch tasks capture it, so it outlives a
 * source whose read is still running.
 */
#include "Brannox/Media/LocalURLSource.h"

#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Media/FileBookmark.h"
#include "Brannox/Media/PictureFile.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMutex>
#include <QRandomGenerator>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>

namespace Brannox {

struct LocalURLSource::Shared
{
    // Guards filesSource only; the counter and the flag are atomics of their own.
    QMutex mutex;
    FilesSource filesSource;
    // The in-turn position is never reset and is reduced modulo the file count at each use. With a
    // counter of 7 and 3 files, the pick is index 1. When the folder gains or loses files, the
    // position jumps. Picture and video fetches of one source advance the same counter.
    std::atomic<qint64> counter = 0;
    std::atomic<bool> reportedUnresolved = false;
    // The widget's own last random video: another widget's pick says nothing about its turn.
    QMutex lastVideoMutex;
    QString lastVideo;
};

namespace {

// The last picks at random of every file source in the process, one lock each.
struct LastPath
{
    QMutex mutex;
    QString path;
};

// Never destroyed: a read still running at exit may use them.
LastPath& lastImagePath()
{
    static auto* last = new LastPath;
    return *last;
}

void walkInto(const QString& folder, const QStringList& extensions, QStringList& files)
{
    // QDir::System also lists links whose target is gone; exists() is false for those, so they are
    // skipped. QDir::Name sets the order that in-turn picks follow.
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName().startsWith(QLatin1Char('.')) || !entry.exists())
            continue;
        if (entry.isDir()) {
            // The recursion runs before the next entry, so a subfolder's files come at the
            // subfolder's place in name order.
            if (!entry.isSymLink())
                walkInto(entry.filePath(), extensions, files);
            continue;
        }
        // The suffix is lower-cased first, so "IMG.JPG" matches "jpg" and "MOV.MP4" matches "mp4".
        if (extensions.contains(entry.suffix().toLower()))
            files.append(entry.filePath());
    }
}

std::optional<PhotoItem> readPicture(const QString& path, QSize size)
{
    const QImage image = PictureFile::readCovering(path, size);
    // A null image means the file did not read. The item carries the file's own URL.
    if (image.isNull())
        return std::nullopt;
    return PhotoItem::file(image, QUrl::fromLocalFile(path));
}

// Uniformly among the files other than the last pick; one file is always the pick.
std::optional<QString> chooseAvoiding(const QStringList& files, const QString& last)
{
    // A single file is chosen even if it was the last pick.
    if (files.size() == 1)
        return files.first();
    QStringList rest = files;
    // With files {a, b, c} and b last, the pick is uniform over {a, c}. The list can be empty here
    // only when every entry equals the last pick.
    rest.removeAll(last);
    if (rest.isEmpty())
        return std::nullopt;
    return rest.at(QRandomGenerator::global()->bounded(rest.size()));
}

bool isAvoided(const QString& path, const QSet<QUrl>& avoiding)
{
    // Paths are compared as file URLs, so an entry of `avoiding` matches only if it was made from
    // the same path string.
    return avoiding.contains(QUrl::fromLocalFile(path));
}

} // namespace

const QStringList& LocalURLSource::imageFileExtensions()
{
    // What a decoder here reads, the same list as the album's: a file listed but never shown
    // would take the place of one that shows.
    static const QStringList extensions = [] {
        // Sorted so the list has one fixed order; it is built once, on the first call.
        QStringList readable = PictureFile::decodableSuffixes().values();
        readable.sort();
        return readable;
    }();
    return extensions;
}

const QStringList& LocalURLSource::videoFileExtensions()
{
    static const QStringList extensions{QStringLiteral("mp4"), QStringLiteral("mov"),
                                        QStringLiteral("m4v"), QStringLiteral("avi"),
                                        QStringLiteral("flv"), QStringLiteral("wmv"),
                                        QStringLiteral("mkv"), QStringLiteral("webm")};
    return extensions;
}

LocalURLSource::LocalURLSource(FilesSource filesSource)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->filesSource = std::move(filesSource);
}

std::shared_ptr<LocalURLSource> LocalURLSource::fromComponents(const Components& components)
{
    // Null when the components make no FilesSource.
    if (auto filesSource = FilesSource::fromComponents(components))
        return std::make_shared<LocalURLSource>(std::move(*filesSource));
    return nullptr;
}

FilesSource LocalURLSource::filesSource() const
{
    QMutexLocker locker(&m_shared->mutex);
    return m_shared->filesSource;
}

Components LocalURLSource::subcomponents() const
{
    return filesSource().components();
}

std::optional<QString> LocalURLSource::resolve() const
{
    const auto path = FileBookmark::resolve(filesSource().bookmark);
    // The path must still exist: a bookmark that resolves to a deleted item fails as well.
    if (path && QFileInfo::exists(*path))
        return path;
    // Once per source: a widget asks again at every appearance.
    if (!m_shared->reportedUnresolved.exchange(true))
        Sherlog::warning(path ? QStringLiteral("The chosen file or folder is gone")
                              : QStringLiteral("A saved file reference from elsewhere does not "
                                               "resolve here"));
    return std::nullopt;
}

QStringList LocalURLSource::walk(const QString& folder, const QStringList& extensions)
{
    QStringList files;
    walkInto(folder, extensions, files);
    return files;
}

void LocalURLSource::resetLastPaths()
{
    LastPath& last = lastImagePath();
    QMutexLocker locker(&last.mutex);
    // Only the shared last picture is cleared; each source's last video stays.
    last.path.clear();
}

QFuture<PhotoFetch> LocalURLSource::fetchImage(bool random, MediaOrientation, QSize size) const
{
    const std::optional<QString> resolved = resolve();
    if (!resolved)
        return QtFuture::makeReadyFuture(
            PhotoFetch(std::unexpected(QStringLiteral("The file reference does not resolve"))));
    const std::shared_ptr<Shared> shared = m_shared;
    return QtConcurrent::run(
        &PictureFile::readPool(), [path = *resolved, random, shared, size]() -> PhotoFetch {
            // A single file is read whatever its extension. Orientation is not used.
            if (!QFileInfo(path).isDir())
                return readPicture(path, size);
            const QStringList files = walk(path, imageFileExtensions());
            if (files.isEmpty())
                return std::nullopt;
            // A file that does not read is passed over at once, so one broken picture never
            // leaves the widget empty until the next turn.
            if (!random) {
                for (qsizetype tried = 0; tried < files.size(); ++tried) {
                    // fetch_add hands each concurrent fetch and each copy its own position. A file
                    // that fails still uses up its position: with 3 files and a counter of 4,
                    // index 1 is tried, then index 2.
                    const qsizetype index = shared->counter.fetch_add(1) % files.size();
                    if (auto item = readPicture(files.at(index), size))
                        return item;
                }
                return std::nullopt;
            }
            // The whole pick holds the lock, so random picks of all file sources take turns.
            LastPath& last = lastImagePath();
            QMutexLocker locker(&last.mutex);
            // The last pick comes again only when no other file reads.
            QStringList candidates = files;
            // removeAll returns how many entries were removed. Putting the last pick at the end
            // makes it the final candidate.
            const bool hadLast = candidates.removeAll(last.path) > 0;
            std::shuffle(candidates.begin(), candidates.end(), *QRandomGenerator::global());
            if (hadLast)
                candidates.append(last.path);
            for (const QString& choice : std::as_const(candidates)) {
                if (auto item = readPicture(choice, size)) {
                    // The last path changes only on success, so a round in which nothing reads
                    // keeps the previous one.
                    last.path = choice;
                    return item;
                }
            }
            return std::nullopt;
        });
}

QFuture<std::optional<VideoItem>> LocalURLSource::fetchVideo(bool random, bool, MediaOrientation,
                                                             const QSet<QUrl>& avoiding) const
{
    const std::optional<QString> resolved = resolve();
    if (!resolved)
        return QtFuture::makeReadyFuture(std::optional<VideoItem>());
    const std::shared_ptr<Shared> shared = m_shared;
    return QtConcurrent::run(
        &PictureFile::readPool(),
        [path = *resolved, random, shared, avoiding]() -> std::optional<VideoItem> {
            // A single file is returned unless avoided, with no check of its extension.
            // includingLivePhoto and orientation are not used.
            QString chosen = path;
            if (QFileInfo(path).isDir()) {
                QStringList files = walk(path, videoFileExtensions());
                if (random) {
                    // Avoided files go first; then chooseAvoiding also passes over this source's
                    // last pick. With files {a, b}, `a` avoided and `b` last, only b is left, and
                    // it is chosen.
                    files.removeIf([&](const QString& file) { return isAvoided(file, avoiding); });
                    if (files.isEmpty())
                        return std::nullopt;
                    QMutexLocker locker(&shared->lastVideoMutex);
                    const auto choice = chooseAvoiding(files, shared->lastVideo);
                    if (!choice)
                        return std::nullopt;
                    shared->lastVideo = chosen = *choice;
                } else {
                    // In turn, past the files of the round that could not play.
                    const auto next = [&]() -> std::optional<QString> {
                        // Each avoided file also uses up a position. When every file is avoided,
                        // the loop ends after one pass with nothing.
                        for (qsizetype tried = 0; tried < files.size(); ++tried) {
                            const QString& file =
                                files.at(shared->counter.fetch_add(1) % files.size());
                            if (!isAvoided(file, avoiding))
                                return file;
                        }
                        return std::nullopt;
                    }();
                    if (!next)
                        return std::nullopt;
                    chosen = *next;
                }
            } else if (isAvoided(path, avoiding)) {
                return std::nullopt;
            }
            const QUrl url = QUrl::fromLocalFile(chosen);
            // The chosen file is returned without being opened, so whether it plays is not checked
            // here.
            return VideoItem::file(url, url);
        });
}

} // namespace Brannox
