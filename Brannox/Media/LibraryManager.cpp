#include "Brannox/Media/LibraryManager.h"

#include "Brannox/Media/MediaTemporaryFolder.h"

#include <QCollator>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QMimeDatabase>
#include <QMutex>
#include <QStandardPaths>

#include <algorithm>

namespace Brannox {

namespace {

struct Root
{
    QMutex mutex;
    QString folder;
};

Root& setRootFolder()
{
    static Root root;
    return root;
}

std::optional<LibraryAsset::Type> typeOf(const QMimeDatabase& mimes, const QFileInfo& file)
{
    const QString name = mimes.mimeTypeForFile(file, QMimeDatabase::MatchExtension).name();
    if (name.startsWith(QLatin1String("image/")))
        return LibraryAsset::Type::picture;
    if (name.startsWith(QLatin1String("video/")))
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
        asset.asset = {root.relativeFilePath(file.filePath()),
                       QUrl::fromLocalFile(file.filePath())};
        asset.type = *type;
        (*type == LibraryAsset::Type::picture ? pictures : videos).append(asset);
    }
    // Live photos: the picture takes the video of the same name in the same folder.
    const auto stem = [](const LibraryAsset& asset) {
        const QFileInfo file(asset.asset.url.toLocalFile());
        return file.path() + QLatin1Char('/') + file.completeBaseName();
    };
    QHash<QString, qsizetype> videoByStem;
    for (qsizetype i = 0; i < videos.size(); ++i)
        videoByStem.insert(stem(videos.at(i)), i);
    QList<bool> paired(videos.size(), false);
    for (LibraryAsset& picture : pictures) {
        const auto found = videoByStem.constFind(stem(picture));
        if (found != videoByStem.constEnd() && !paired.at(*found)) {
            picture.movie = videos.at(*found).asset.url;
            paired[*found] = true;
        }
    }
    QList<LibraryAsset> result = pictures;
    for (qsizetype i = 0; i < videos.size(); ++i) {
        if (!paired.at(i))
            result.append(videos.at(i));
    }
    std::sort(result.begin(), result.end(), [](const LibraryAsset& a, const LibraryAsset& b) {
        return a.asset.localIdentifier < b.asset.localIdentifier;
    });
    return result;
}

} // namespace

QSize LibraryAsset::pixelSize() const
{
    if (type != Type::picture)
        return {};
    QImageReader reader(asset.url.toLocalFile());
    reader.setAutoTransform(true);
    QSize size = reader.size();
    // A picture turned by its orientation tag shows its sides the other way round.
    if (size.isValid() && reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
        size.transpose();
    return size;
}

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
    return folder.isDir() && folder.isReadable() && folder.isExecutable();
}

bool LibraryManager::isNotDetermined()
{
    return !QFileInfo::exists(root());
}

void LibraryManager::requestAuthorizationIfNeeded()
{
    if (!isAuthorized() && isNotDetermined())
        QDir().mkpath(root());
}

QList<LibraryAlbum> LibraryManager::albums()
{
    if (!isAuthorized())
        return {};
    QList<LibraryAlbum> result;
    const QFileInfoList folders = QDir(root()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& folder : folders) {
        if (!folder.isSymLink())
            result.append({folder.fileName(), folder.fileName()});
    }
    QCollator collator;
    collator.setNumericMode(true);
    std::sort(result.begin(), result.end(), [&](const LibraryAlbum& a, const LibraryAlbum& b) {
        const bool aFirst = a.identifier == favoritesAlbum;
        const bool bFirst = b.identifier == favoritesAlbum;
        if (aFirst != bFirst)
            return aFirst;
        const int order = collator.compare(a.title, b.title);
        return order != 0 ? order < 0 : a.identifier < b.identifier;
    });
    return result;
}

QList<LibraryAsset> LibraryManager::assets(const std::optional<QString>& albumIdentifier)
{
    if (!isAuthorized())
        return {};
    const QDir library(root());
    QString folder = library.path();
    if (albumIdentifier) {
        const QList<LibraryAlbum> known = albums();
        const bool found = std::any_of(known.begin(), known.end(), [&](const LibraryAlbum& a) {
            return a.identifier == *albumIdentifier;
        });
        if (found)
            folder = library.filePath(*albumIdentifier);
    }
    return assetsBelow(folder, library);
}

QImage LibraryManager::readPicture(const QString& path, int side)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // Decoders that can (JPEG) scale while decoding; the others decode and scale once.
    if (size.isValid() && (size.width() > side || size.height() > side))
        reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatio));
    return reader.read();
}

LibraryManager::Export LibraryManager::exportItem(const LibraryAsset& asset)
{
    const QString path = asset.asset.url.toLocalFile();
    if (asset.type == LibraryAsset::Type::picture) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        if (image.isNull())
            return {};
        return image;
    }
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly))
        return {};
    // The copy keeps the video's own container; it is named as such.
    const QString suffix = QFileInfo(path).suffix().toLower();
    const auto copy =
        MediaTemporaryFolder::create(suffix.isEmpty() ? QStringLiteral("mp4") : suffix);
    if (!copy)
        return {};
    char buffer[64 * 1024];
    for (;;) {
        const qint64 read = source.read(buffer, sizeof(buffer));
        if (read == 0)
            break;
        if (read < 0 || copy->write(buffer, read) != read) {
            MediaTemporaryFolder::discard(*copy);
            return {};
        }
    }
    if (!copy->flush()) {
        MediaTemporaryFolder::discard(*copy);
        return {};
    }
    copy->close();
    return QUrl::fromLocalFile(copy->fileName());
}

} // namespace Brannox
