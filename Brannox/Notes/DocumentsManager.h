#pragma once

#include "Brannox/Notes/FileHeader.h"
#include "Brannox/Notes/NoteChange.h"
#include "Brannox/Notes/NoteDocument.h"
#include "Brannox/Notes/NotesReader.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <expected>
#include <functional>
#include <optional>

namespace Brannox {

class NotesChangeStream;

/// The notes store: one file per note, named by the note's identifier, in a "Notes" folder.
///
/// Two folders hold notes: the local one under the application's data folder
/// (`$XDG_DATA_HOME/<application>/Notes`), and, when the user has chosen a synced folder that
/// exists, "Notes" inside it. Reading, listing and deleting look at the local folder first, then
/// the synced one; saving writes to the synced folder when there is one, so a note found only
/// locally moves there at its next save. Every operation looks at the disk afresh.
///
/// A note's identifier is an upper-case UUID; anything else names no note (it never becomes a
/// path). Files are replaced atomically, so an interrupted save leaves the old note whole.
class DocumentsManager
{
public:
    /// The setting that names the synced folder; empty (the default) for none.
    static constexpr QLatin1StringView syncedFolderKey{"notesSyncedFolder"};
    /// Larger files are not read.
    static constexpr qint64 maximumFileSize = 64 * 1024 * 1024;

    DocumentsManager() = delete;

    static bool isNoteIdentifier(const QString& id);

    /// Announces the save, then writes the note (keeping the creation date of a note already
    /// stored) and removes its copy from the other folder, on the calling thread. The header
    /// written.
    static std::expected<FileHeader, QString> save(const QByteArray& content, const QString& id,
                                                   const QString& title,
                                                   const QObject* object = nullptr,
                                                   const QMetaObject* objectClass = nullptr);
    /// `save` for the UI thread: announced now, read and written on the reading thread after
    /// every request made before it (so saves land in the order made, and a read asked for
    /// after it sees it); `done` gets the outcome on the UI thread unless `receiver` has gone.
    /// A deletion of the note made after the request wins: the save then writes nothing and
    /// answers as written.
    static void saveLater(const QByteArray& content, const QString& id, const QString& title,
                          const QObject* object, const QMetaObject* objectClass, QObject* receiver,
                          std::function<void(std::expected<FileHeader, QString>)> done);
    /// The note from the first folder with a readable, well-formed file.
    static std::optional<NoteDocument> load(const QString& id);
    /// Every readable note file's header, oldest first (a note in both folders twice).
    static QList<FileHeader> headers();
    /// On the reading thread: copies a note written under another spelling of `id` (lower
    /// case, braces: by another program) to `id`, header and content as they are, then
    /// announces it; the old file stays. Nothing when `id` already has a note, the spelling is
    /// not one of `id`, or no folder holds a readable file of that name. `done`, when given,
    /// gets the outcome on the UI thread.
    static void adoptSpellingLater(const QString& spelling, const QString& id,
                                   std::function<void(std::expected<void, QString>)> done);
    /// What reading needs of the UI thread (the settings and the clock are its own): the
    /// folders to search, the time of reading and the folder saves go to. Its reads and
    /// writes may run on any thread.
    struct Reading
    {
        QStringList folders;
        double now = 0;
        QString saveFolder;

        std::optional<NoteDocument> load(const QString& id) const;
        QList<FileHeader> headers() const;
        /// `save` after its announcement; nothing is written when the note was deleted after
        /// `removalsBefore` (`removals()` when the save was asked for).
        std::expected<FileHeader, QString> write(const QByteArray& content, const QString& id,
                                                 const QString& title,
                                                 quint64 removalsBefore = removals()) const;
        /// True when the note was copied.
        std::expected<bool, QString> adoptSpelling(const QString& spelling,
                                                   const QString& id) const;
    };
    static Reading reading();
    /// Runs `read` on the notes' reading thread (`NotesReader`) with the folders and time of
    /// now, and hands its result to `done` on the UI thread unless `receiver` has gone.
    template<typename Result>
    static void readLater(QObject* receiver, std::function<Result(const Reading&)> read,
                          std::function<void(Result)> done)
    {
        NotesReader::read<Result>(
            receiver, [read = std::move(read), snapshot = reading()] { return read(snapshot); },
            std::move(done));
    }

    /// Announces and removes the note's file in each folder that holds one; a save asked for
    /// before it and still to be written then writes nothing. Never waits for a write: while
    /// one is under way the files go on the reading thread once it has ended, every copy it
    /// left (a note it moved into the synced folder too).
    static void remove(const QString& id);
    /// How many deletions have been made so far: what a save asked for now keeps to know which
    /// deletions came after it. Never waits.
    static quint64 removals();

    static NotesChangeStream& changes();

    /// The synced container when chosen and present.
    static std::optional<QString> syncedContainer();
    /// Where saves go: the synced container, else the local one.
    static QString container();
    /// The local folder, then the synced one when there is one.
    static QStringList searchFolders();
    static QString localContainer();

    /// Removes what saves killed midway left in the folders: files named as a save names its
    /// temporary file. Done once a run, at the store's first read or write.
    static void removeStaleTemporaries(const QStringList& folders);
};

} // namespace Brannox
