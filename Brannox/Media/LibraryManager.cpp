/*
 * Implements the picture library on the disk: a root folder held under a mutex, its direct
 * subfolders listed as albums, and the pictures and videos below an album or the root gathered and
 * paired into live photos. Each query first checks access through isAuthorized, then turns the
 * album into a folder with albumFolder, which falls back to the root when the identifier names no
 * listed album. A video's size comes from walking the ISO media boxes of its header (moov, trak,
 * tkhd) in bounded loops rather than decoding it. exportItem turns a picture into an image and
 * copies a video into a temporary file, discarding the copy on any failure.
 */
#include "Brannox/Media/LibraryManager.h"

#include "Brannox/Media/DesktopShare.h"
#include "Brannox/Media/MediaTemporaryFolder.h"
#include "Brannox/Media/PictureFile.h"

#include <QCollator>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QMimeDatabase>
#include <QMutex>
#include <QStandardPaths>
#include <QtEndian>

#include <algorithm>
#include <limits>

namespace Brannox {

namespace {

// The folder set by setRoot; empty stands for the user's picture folder. The mutex orders setRoot
// against root, which may be called from other threads.
struct Root
{
    QMutex mutex;
    QString folder;
};

Root& setRootFolder()
{
    // A function-local static, built once on first use.
    static Root root;
    return root;
}

// Pictures are told by suffix and videos by the MIME type of the name. The picture test comes
// first, so a suffix on the decodable list is a picture whatever its MIME type.
std::optional<LibraryAsset::Type> typeOf(const QMimeDatabase& mimes, const QFileInfo& file)
{
    // Only pictures a decoder here reads, by the one list every source uses: the others would
    // be listed and never shown.
    if (PictureFile::decodableSuffixes().contains(file.suffix().toLower()))
        return LibraryAsset::Type::picture;
    // MatchExtension looks at the name only, so the file is never opened: "clip.mov" gives
    // video/quicktime.
    const QMimeType type = mimes.mimeTypeForFile(file, QMimeDatabase::MatchExtension);
    if (type.name().startsWith(QLatin1String("video/")))
        return LibraryAsset::Type::video;
    return std::nullopt;
}

// Every picture and video below `folder`, a picture and a video of one name in one folder
// paired as a live photo. Hidden entries and links to folders are not followed.
QList<LibraryAsset> assetsBelow(const QString& folder, const QDir& root)
{
    const QMimeDatabase mimes;
    QList<LibraryAsset> pictures;
    QList<LibraryAsset> videos;
    QDirIterator entries(folder, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo file = entries.fileInfo();
        const auto type = typeOf(mimes, file);
        if (!type)
            continue;
        LibraryAsset asset;
        // The identifier is the path relative to the library root, so an album listing and the
        // whole-library listing give one file the same identifier. It is also the sort key below.
        asset.asset = {root.relativeFilePath(file.filePath()),
                       QUrl::fromLocalFile(file.filePath())};
        asset.type = *type;
        (*type == LibraryAsset::Type::picture ? pictures : videos).append(asset);
    }
    // Live photos: the picture takes the video of the same name in the same folder.
    const auto stem = [](const LibraryAsset& asset) {
        // The stem keeps the folder and everything before the last dot: "/lib/a/IMG_1.HEIC" and
        // "/lib/a/IMG_1.MOV" share "/lib/a/IMG_1" and pair. The stems are compared
        // case-sensitively.
        const QFileInfo file(asset.asset.url.toLocalFile());
        return file.path() + QLatin1Char('/') + file.completeBaseName();
    };
    QHash<QString, qsizetype> videoByStem;
    for (qsizetype i = 0; i < videos.size(); ++i)
        videoByStem.insert(stem(videos.at(i)), i);
    QList<bool> paired(videos.size(), false);
    for (LibraryAsset& picture : pictures) {
        const auto found = videoByStem.constFind(stem(picture));
        // The paired flag gives each video to one picture at most. Of a.jpg and a.heic, the first
        // in iteration order takes a.mov and the other stays a plain picture.
        if (found != videoByStem.constEnd() && !paired.at(*found)) {
            picture.movie = videos.at(*found).asset.url;
            paired[*found] = true;
        }
    }
    // Videos taken by a live photo appear only through that picture's movie, never as separate
    // items.
    QList<LibraryAsset> result = pictures;
    for (qsizetype i = 0; i < videos.size(); ++i) {
        if (!paired.at(i))
            result.append(videos.at(i));
    }
    // QDirIterator gives no fixed order, so the sort makes the listing stable. It is plain QString
    // order, so "B.jpg" comes before "a.jpg".
    std::sort(result.begin(), result.end(), [](const LibraryAsset& a, const LibraryAsset& b) {
        return a.asset.localIdentifier < b.asset.localIdentifier;
    });
    return result;
}

} // namespace

// albums() reads the disk again and checks access. The identifier must equal a listed subfolder
// name exactly, so a nested path, a link or an album since removed all fall back to the root.
QString LibraryManager::albumFolder(const QDir& library,
                                    const std::optional<QString>& albumIdentifier)
{
    if (albumIdentifier) {
        const QList<LibraryAlbum> known = albums();
        const bool found = std::any_of(known.begin(), known.end(), [&](const LibraryAlbum& a) {
            return a.identifier == *albumIdentifier;
        });
        if (found)
            return library.filePath(*albumIdentifier);
    }
    return library.path();
}

QSize LibraryAsset::pixelSize() const
{
    if (type != Type::picture)
        return videoPixelSize(asset.url.toLocalFile());
    return PictureFile::pixelSize(asset.url.toLocalFile());
}

namespace {

// One box of an ISO media file (MP4, MOV): its type and where its body lies.
struct MediaBox
{
    QByteArray type;
    qint64 body = 0;
    qint64 end = 0;
};

// Reads one box header at `at`: a 32-bit big-endian size, then the four-byte type. Size 1 means a
// 64-bit size follows and the body starts 8 bytes later; size 0 means the box runs to `limit`. For
// example, at 0 with size 24 the body is at 8 and end is 24.
std::optional<MediaBox> readBox(QIODevice& file, qint64 at, qint64 limit)
{
    if (limit - at < 8 || !file.seek(at))
        return std::nullopt;
    const QByteArray head = file.read(8);
    if (head.size() != 8)
        return std::nullopt;
    qint64 size = qFromBigEndian<quint32>(head.constData());
    qint64 body = at + 8;
    if (size == 1) {
        const QByteArray large = file.read(8);
        if (large.size() != 8)
            return std::nullopt;
        size = qint64(qFromBigEndian<quint64>(large.constData()));
        body += 8;
    } else if (size == 0) {
        size = limit - at;
    }
    // The box must cover its own header and stay inside its parent. A 64-bit size below 16 is
    // refused in the same way.
    if (size < body - at || size > limit - at)
        return std::nullopt;
    return MediaBox{head.mid(4), body, at + size};
}

// The first child of that type between body and end.
std::optional<MediaBox> findBox(QIODevice& file, qint64 body, qint64 end, const char* type)
{
    // A bound on the boxes looked at: a crafted file could hold millions of tiny ones.
    qint64 at = body;
    // Each box is at least as long as its header (at least 8 bytes), so `at` moves forward on
    // every turn. The walk ends at the first box that cannot be read.
    for (int count = 0; count < 4096; ++count) {
        const auto box = readBox(file, at, end);
        if (!box)
            return std::nullopt;
        if (box->type == type)
            return box;
        at = box->end;
    }
    return std::nullopt;
}

} // namespace

QSize LibraryAsset::videoPixelSize(const QString& path)
{
    // Only the headers are read: the movie box's track headers carry the picture's size and
    // its turn.
    const auto file = PictureFile::open(path, std::numeric_limits<qint64>::max());
    if (!file)
        return {};
    const qint64 length = file->size();
    // The movie box is searched for among the top-level boxes of the whole file.
    const auto movie = findBox(*file, 0, length, "moov");
    if (!movie)
        return {};
    qint64 at = movie->body;
    // Only the movie box's direct children are walked. The first track whose header gives a
    // non-zero size decides, so a sound track listed before the picture track is passed over.
    for (int count = 0; count < 4096; ++count) {
        const auto box = readBox(*file, at, movie->end);
        if (!box)
            break;
        at = box->end;
        if (box->type != "trak")
            continue;
        const auto header = findBox(*file, box->body, box->end, "tkhd");
        if (!header || !file->seek(header->body))
            continue;
        // Version 0 puts the matrix at byte 40 and the size at 76, so it needs 84 bytes; version 1
        // puts them at 52 and 88 and needs 96. The 104 bytes read cover both. Any version byte
        // other than 1 is read with the version 0 layout.
        const QByteArray text = file->read(std::min<qint64>(header->end - header->body, 104));
        if (text.isEmpty())
            continue;
        // Version 1 has 64-bit times; then the matrix (nine 32-bit values) and the size (16.16).
        const qsizetype matrixAt = (text.at(0) == 1 ? 4 + 32 : 4 + 20) + 16;
        const qsizetype sizeAt = matrixAt + 36;
        if (text.size() < sizeAt + 8)
            continue;
        // Only the first two matrix entries are read. The sign of b is not looked at, so a turn
        // either way transposes the size.
        const qint32 a = qFromBigEndian<qint32>(text.constData() + matrixAt);
        const qint32 b = qFromBigEndian<qint32>(text.constData() + matrixAt + 4);
        // The shift keeps the integer part of the 16.16 value: 1920 << 16 gives a width of 1920.
        const quint32 width = qFromBigEndian<quint32>(text.constData() + sizeAt) >> 16;
        const quint32 height = qFromBigEndian<quint32>(text.constData() + sizeAt + 4) >> 16;
        // A sound track has no size.
        if (width == 0 || height == 0)
            continue;
        QSize size(int(std::min<quint32>(width, 1 << 20)), int(std::min<quint32>(height, 1 << 20)));
        // Turned a quarter: the picture shows its sides the other way round.
        if (a == 0 && b != 0)
            size.transpose();
        return size;
    }
    return {};
}

// The folder is copied out under the lock, so a concurrent setRoot never shows half a value.
QString LibraryManager::root()
{
    Root& root = setRootFolder();
    QMutexLocker locker(&root.mutex);
    if (!root.folder.isEmpty())
        return root.folder;
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

void LibraryManager::setRoot(const QString& folder)
{
    Root& root = setRootFolder();
    QMutexLocker locker(&root.mutex);
    root.folder = folder;
}

bool LibraryManager::isAuthorized()
{
    const QFileInfo folder(root());
    // A folder that can be read but not entered lets its entries be listed but not opened, so both
    // rights are required.
    return folder.isDir() && folder.isReadable() && folder.isExecutable();
}

bool LibraryManager::isNotDetermined()
{
    // A plain file at the root's path also counts as existing. Then isAuthorized is false and so
    // is this, so no folder is made.
    return !QFileInfo::exists(root());
}

void LibraryManager::showFolder(std::function<void()> notShown)
{
    DesktopShare::shared().showInFolder(root(), std::move(notShown));
}

void LibraryManager::requestAuthorizationIfNeeded()
{
    // Only when nothing exists at the path. A folder that exists but cannot be read is left as it
    // is. mkpath also makes missing parent folders; its result is not checked here.
    if (!isAuthorized() && isNotDetermined())
        QDir().mkpath(root());
}

QList<LibraryAlbum> LibraryManager::albums()
{
    if (!isAuthorized())
        return {};
    QList<LibraryAlbum> result;
    // Only direct subfolders are listed. Without QDir::Hidden, hidden folders are left out; links
    // to folders are dropped just below. Each album's identifier and title are both the folder's
    // name.
    const QFileInfoList folders = QDir(root()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& folder : folders) {
        if (!folder.isSymLink())
            result.append({folder.fileName(), folder.fileName()});
    }
    QCollator collator;
    // Numeric mode puts "Trip 2" before "Trip 10".
    collator.setNumericMode(true);
    std::sort(result.begin(), result.end(), [&](const LibraryAlbum& a, const LibraryAlbum& b) {
        // Favorites is matched exactly and case-sensitively, so "favorites" is sorted by name like
        // any other folder.
        const bool aFirst = a.identifier == favoritesAlbum;
        const bool bFirst = b.identifier == favoritesAlbum;
        if (aFirst != bFirst)
            return aFirst;
        const int order = collator.compare(a.title, b.title);
        // Titles the collator finds equal are ordered by identifier, which keeps the order strict
        // and stable.
        return order != 0 ? order < 0 : a.identifier < b.identifier;
    });
    return result;
}

std::optional<QString> LibraryManager::firstPictureAlbum()
{
    const QList<LibraryAlbum> found = albums();
    if (found.isEmpty())
        return std::nullopt;
    const QDir library(root());
    const QMimeDatabase mimes;
    // Albums are searched in listed order and the search stops at the first picture. Videos do not
    // count, and an album with none walks its whole tree.
    for (const LibraryAlbum& album : found) {
        QDirIterator entries(library.filePath(album.identifier), QDir::Files | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            entries.next();
            if (typeOf(mimes, entries.fileInfo()) == LibraryAsset::Type::picture)
                return album.identifier;
        }
    }
    // No album holds a picture, so the first album is taken.
    return found.first().identifier;
}

QList<LibraryAsset> LibraryManager::assets(const std::optional<QString>& albumIdentifier)
{
    if (!isAuthorized())
        return {};
    const QDir library(root());
    return assetsBelow(albumFolder(library, albumIdentifier), library);
}

QStringList LibraryManager::picturePaths(const std::optional<QString>& albumIdentifier)
{
    if (!isAuthorized())
        return {};
    const QDir library(root());
    const QString folder = albumFolder(library, albumIdentifier);
    const QMimeDatabase mimes;
    // Paths only: a pick needs no more, and a library can hold many thousands of files.
    QList<std::pair<QString, QString>> found;
    QDirIterator entries(folder, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo file = entries.fileInfo();
        if (typeOf(mimes, file) == LibraryAsset::Type::picture)
            found.append({library.relativeFilePath(file.filePath()), file.filePath()});
    }
    // The relative identifier is the first key, the same as the sort in assetsBelow, so the
    // pictures come in the order `assets` gives them.
    std::sort(found.begin(), found.end());
    QStringList paths;
    paths.reserve(found.size());
    // `found` is dropped after this loop, so its paths are moved out.
    for (auto& [identifier, path] : found)
        paths.append(std::move(path));
    return paths;
}

QImage LibraryManager::readPicture(const QString& path, int side)
{
    return PictureFile::readImage(path, side, true);
}

LibraryManager::Export LibraryManager::exportItem(const LibraryAsset& asset)
{
    const QString path = asset.asset.url.toLocalFile();
    // A live photo has the picture type, so only its picture is exported and its movie is left
    // out.
    if (asset.type == LibraryAsset::Type::picture) {
        const QImage image = PictureFile::readImage(path, 0, true);
        if (image.isNull())
            return {};
        return image;
    }
    // Any size, but a regular file: a FIFO or a device would never end.
    const auto source = PictureFile::open(path, std::numeric_limits<qint64>::max());
    if (!source)
        return {};
    // The copy keeps the video's own container; it is named as such.
    const QString suffix = QFileInfo(path).suffix().toLower();
    const auto copy =
        MediaTemporaryFolder::create(suffix.isEmpty() ? QStringLiteral("mp4") : suffix);
    if (!copy)
        return {};
    // A 64 KiB buffer on the stack. A read of 0 ends the copy and a negative read fails it, as
    // does a short write; either failure discards the partial copy.
    char buffer[64 * 1024];
    for (;;) {
        const qint64 read = source->read(buffer, sizeof(buffer));
        if (read == 0)
            break;
        if (read < 0 || copy->write(buffer, read) != read) {
            MediaTemporaryFolder::discard(*copy);
            return {};
        }
    }
    // flush reports whether the buffered data reached the file, while close returns no result, so
    // a failed last write is caught here.
    if (!copy->flush()) {
        MediaTemporaryFolder::discard(*copy);
        return {};
    }
    copy->close();
    return QUrl::fromLocalFile(copy->fileName());
}

} // namespace Brannox
