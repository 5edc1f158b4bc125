#include "Brannox/Notes/DocumentsManager.h"

#include "Brannox/Foundation/Clock.h"
#include "Brannox/Foundation/SafeFile.h"
#include "Brannox/Foundation/UserDefault.h"
#include "Brannox/Media/PictureFile.h"
#include "Brannox/Notes/NotesChangeStream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <atomic>
#include <compare>
#include <mutex>

namespace Brannox {

namespace {

const QString notesFolderName = QStringLiteral("Notes");

double secondsNow()
{
    return double(Clock::shared().now().toMSecsSinceEpoch()) / 1000.0;
}

std::optional<QByteArray> readNoteFile(const QString& path)
{
    // Notes come from a synced folder: a FIFO or a device named like a note must neither
    // block nor feed the app for ever.
    const auto file = PictureFile::open(path, DocumentsManager::maximumFileSize);
    if (!file)
        return std::nullopt;
    QByteArray bytes = file->read(DocumentsManager::maximumFileSize + 1);
    if (bytes.size() > DocumentsManager::maximumFileSize || file->error() != QFile::NoError)
        return std::nullopt;
    return bytes;
}

// What QSaveFile names its temporary file beside a note: the note's name and six characters.
bool isSaveTemporary(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral(
        "\\A[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.[A-Za-z0-9]{6}\\z"));
    return pattern.match(name).hasMatch();
}

std::expected<void, QString> writeNoteFile(const QString& path, const QByteArray& bytes)
{
    // QSaveFile writes through a symbolic link to its target: a link planted in a shared
    // synced folder must be replaced, never followed out of the folder.
    if (QFileInfo(path).isSymLink() && !QFile::remove(path))
        return std::unexpected(QStringLiteral("Cannot replace the link ") + path);
    // Written beside and renamed over: a crash or a full disk never leaves a cut note.
    return SafeFile::write(path, bytes);
}

// The deletions: their count, and for each note deleted the count at its latest deletion. The
// UI thread reads and counts them: never held across a write.
std::mutex g_removalsLock;
std::atomic<quint64> g_removals = 0;
QHash<QString, quint64> g_removedAt;

// Held by a write of a note for the whole write, and by the removal of a note's files: a deletion
// lands wholly before a write (which then writes nothing) or after it (and removes every copy it
// left). The UI thread never waits for it: a deletion that finds a write under way hands its
// files to the reading thread, behind that write.
std::mutex g_files;

bool removedSince(const QString& id, quint64 asked)
{
    const std::lock_guard lock(g_removalsLock);
    return g_removedAt.value(id, 0) > asked;
}

// Every copy of the note in the folders: a write that moved it may have left it in either.
void removeNoteFiles(const QString& id, const QStringList& folders)
{
    for (const QString& folder : folders) {
        const QString path = folder + u'/' + id;
        const QFileInfo info(path);
        if ((info.exists() || info.isSymLink()) && !info.isDir())
            QFile::remove(path);
    }
}

// Once a run, before any save of this run can have one under way; on the thread that reads
// first, which is not the UI thread when the views ask.
void tidyOnce(const QStringList& folders)
{
    static std::once_flag tidied;
    std::call_once(tidied, [&folders] { DocumentsManager::removeStaleTemporaries(folders); });
}

} // namespace

bool DocumentsManager::isNoteIdentifier(const QString& id)
{
    static const QRegularExpression pattern(
        QStringLiteral("\\A[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\z"));
    return pattern.match(id).hasMatch();
}

NotesChangeStream& DocumentsManager::changes()
{
    return NotesChangeStream::shared();
}

QString DocumentsManager::localContainer()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

std::optional<QString> DocumentsManager::syncedContainer()
{
    const QString chosen = UserDefault<QString>(syncedFolderKey, QString()).value();
    if (chosen.isEmpty() || !QFileInfo(chosen).isAbsolute() || !QFileInfo(chosen).isDir())
        return std::nullopt;
    return QDir::cleanPath(chosen);
}

QString DocumentsManager::container()
{
    return syncedContainer().value_or(localContainer());
}

QStringList DocumentsManager::searchFolders()
{
    QStringList folders{localContainer() + u'/' + notesFolderName};
    if (const auto synced = syncedContainer())
        folders.append(*synced + u'/' + notesFolderName);
    return folders;
}

void DocumentsManager::removeStaleTemporaries(const QStringList& folders)
{
    for (const QString& folder : folders) {
        const QFileInfoList entries =
            QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QFileInfo& entry : entries) {
            if (isSaveTemporary(entry.fileName()))
                QFile::remove(entry.filePath());
        }
    }
}

std::expected<FileHeader, QString> DocumentsManager::save(const QByteArray& content,
                                                          const QString& id, const QString& title,
                                                          const QObject* object,
                                                          const QMetaObject* objectClass)
{
    if (!isNoteIdentifier(id))
        return std::unexpected(QStringLiteral("Not a note identifier"));
    changes().send(NoteChange{id, NoteChange::Type::update, object, objectClass});
    return reading().write(content, id, title);
}

void DocumentsManager::saveLater(const QByteArray& content, const QString& id, const QString& title,
                                 const QObject* object, const QMetaObject* objectClass,
                                 QObject* receiver,
                                 std::function<void(std::expected<FileHeader, QString>)> done)
{
    const bool valid = isNoteIdentifier(id);
    if (valid)
        changes().send(NoteChange{id, NoteChange::Type::update, object, objectClass});
    readLater<std::expected<FileHeader, QString>>(
        receiver,
        [valid, content, id, title,
         asked = removals()](const Reading& reading) -> std::expected<FileHeader, QString> {
            if (!valid)
                return std::unexpected(QStringLiteral("Not a note identifier"));
            return reading.write(content, id, title, asked);
        },
        std::move(done));
}

void DocumentsManager::adoptSpellingLater(const QString& spelling, const QString& id,
                                          std::function<void(std::expected<void, QString>)> done)
{
    // Announced once written, from the UI thread as every change is; the stream lives as long
    // as the application, so the announcement never depends on who asked.
    readLater<std::expected<bool, QString>>(
        &changes(),
        [spelling, id](const Reading& reading) { return reading.adoptSpelling(spelling, id); },
        [id, done = std::move(done)](std::expected<bool, QString> adopted) {
            if (adopted && *adopted)
                changes().send(NoteChange{id, NoteChange::Type::update, nullptr, nullptr});
            if (!done)
                return;
            if (adopted)
                done({});
            else
                done(std::unexpected(adopted.error()));
        });
}

std::expected<FileHeader, QString> DocumentsManager::Reading::write(const QByteArray& content,
                                                                    const QString& id,
                                                                    const QString& title,
                                                                    quint64 removalsBefore) const
{
    if (!isNoteIdentifier(id))
        return std::unexpected(QStringLiteral("Not a note identifier"));
    const std::lock_guard files(g_files);
    // Deleted since it was asked for: written now, the note would come back.
    if (removedSince(id, removalsBefore))
        return FileHeader{id, title, now};
    tidyOnce(folders);
    if (!QDir().mkpath(saveFolder))
        return std::unexpected(QStringLiteral("Cannot create ") + saveFolder);
    const QString target = saveFolder + u'/' + id;

    std::optional<NoteDocument> document = load(id);
    if (!document) {
        const NoteDocument fresh{FileHeader{id, title, now}, content, QString()};
        if (auto written = writeNoteFile(target, fresh.serialized()); !written)
            return std::unexpected(written.error());
        return fresh.header;
    }
    document->header.title = title;
    document->content = content;
    if (auto written = writeNoteFile(target, document->serialized()); !written)
        return std::unexpected(written.error());
    if (QFileInfo(document->path).absoluteFilePath() != QFileInfo(target).absoluteFilePath()) {
        QFile old(document->path);
        if (!old.remove())
            return std::unexpected(old.errorString());
    }
    return document->header;
}

std::expected<bool, QString> DocumentsManager::Reading::adoptSpelling(const QString& spelling,
                                                                      const QString& id) const
{
    // The spelling becomes a file name: a UUID's characters only, braces at both ends or none.
    static const QRegularExpression uuidSpelling(
        QStringLiteral("\\A(\\{?)[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-"
                       "[0-9A-Fa-f]{12}(\\}?)\\z"));
    const auto spelled = uuidSpelling.match(spelling);
    if (!isNoteIdentifier(id) || spelling == id || !spelled.hasMatch() ||
        spelled.capturedLength(1) != spelled.capturedLength(2) ||
        spelling.mid(spelled.capturedLength(1), id.size()).toUpper() != id || load(id))
        return false;
    // Another program may have filed the note under any of the spellings, whichever the
    // widget keeps: the one stored first, then lower case and braces either way.
    const QString lower = id.toLower();
    QStringList names{spelling, lower, u'{' + lower + u'}', u'{' + id + u'}'};
    names.removeDuplicates();
    names.removeAll(id);
    for (const QString& folder : folders) {
        for (const QString& name : std::as_const(names)) {
            const auto bytes = readNoteFile(folder + u'/' + name);
            if (!bytes)
                continue;
            const auto document = NoteDocument::decode(id, *bytes, now);
            if (!document)
                continue;
            if (!QDir().mkpath(saveFolder))
                return std::unexpected(QStringLiteral("Cannot create ") + saveFolder);
            if (auto written = writeNoteFile(saveFolder + u'/' + id, document->serialized());
                !written)
                return std::unexpected(written.error());
            return true;
        }
    }
    return false;
}

DocumentsManager::Reading DocumentsManager::reading()
{
    return Reading{searchFolders(), secondsNow(), container() + u'/' + notesFolderName};
}

std::optional<NoteDocument> DocumentsManager::load(const QString& id)
{
    return reading().load(id);
}

QList<FileHeader> DocumentsManager::headers()
{
    return reading().headers();
}

std::optional<NoteDocument> DocumentsManager::Reading::load(const QString& id) const
{
    if (!isNoteIdentifier(id))
        return std::nullopt;
    tidyOnce(folders);
    for (const QString& folder : folders) {
        const QString path = folder + u'/' + id;
        if (!QFileInfo::exists(path))
            continue;
        const auto bytes = readNoteFile(path);
        if (!bytes)
            continue;
        auto document = NoteDocument::decode(id, *bytes, now);
        if (!document)
            continue;
        document->path = path;
        return std::move(*document);
    }
    return std::nullopt;
}

QList<FileHeader> DocumentsManager::Reading::headers() const
{
    tidyOnce(folders);
    QList<FileHeader> headers;
    for (const QString& folder : folders) {
        // Regular files only (links to them too); reading checks again, for what changed since.
        const QFileInfoList entries = QDir(folder).entryInfoList(
            QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& entry : entries) {
            if (!entry.isFile() || !isNoteIdentifier(entry.fileName()))
                continue;
            const auto bytes = readNoteFile(entry.filePath());
            if (!bytes)
                continue;
            if (auto header = FileHeader::decode(entry.fileName(), *bytes, now))
                headers.append(std::move(*header));
        }
    }
    // A total order, so a stored NaN date cannot upset the sort.
    std::stable_sort(headers.begin(), headers.end(), [](const FileHeader& a, const FileHeader& b) {
        return std::strong_order(a.creationDate, b.creationDate) < 0;
    });
    return headers;
}

quint64 DocumentsManager::removals()
{
    return g_removals.load();
}

void DocumentsManager::remove(const QString& id)
{
    if (!isNoteIdentifier(id))
        return;
    const QStringList folders = searchFolders();
    qsizetype found = 0;
    for (const QString& folder : folders) {
        const QFileInfo info(folder + u'/' + id);
        if ((info.exists() || info.isSymLink()) && !info.isDir())
            ++found;
    }
    if (found == 0)
        return;
    {
        // Saves still queued on the reading thread must not write the note back.
        const std::lock_guard lock(g_removalsLock);
        g_removedAt.insert(id, ++g_removals);
    }
    // Announced while the files are still there.
    for (qsizetype i = 0; i < found; ++i)
        changes().send(NoteChange{id, NoteChange::Type::remove, nullptr, nullptr});
    std::unique_lock files(g_files, std::try_to_lock);
    if (files.owns_lock()) {
        removeNoteFiles(id, folders);
        return;
    }
    // A write is under way (a slow disk): the files go once it has ended, whatever it moved.
    NotesReader::run(
        &changes(),
        [id, folders] {
            const std::lock_guard held(g_files);
            removeNoteFiles(id, folders);
        },
        [] {});
}

} // namespace Brannox
