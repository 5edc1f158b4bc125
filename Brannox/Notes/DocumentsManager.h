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
    /// stored) and removes its copy from the other folder. The header written.
    static std::expected<FileHeader, QString> save(const QByteArray& content, const QString& id,
                                                   const QString& title,
                                                   const QObject* object = nullptr,
                                                   const QMetaObject* objectClass = nullptr);
    /// The note from the first folder with a readable, well-formed file.
    static std::optional<NoteDocument> load(const QString& id);
    /// Every readable note file's header, oldest first (a note in both folders twice).
    static QList<FileHeader> headers();
    /// Copies a note written under another spelling of `id` (lower case, braces: by another
    /// program) to `id`, header and content as they are; the old file stays. Nothing when `id`
    /// already has a note, the spelling is not one of `id`, or no folder holds a readable file
    /// of that name.
    static std::expected<void, QString> adoptSpelling(const QString& spelling, const QString& id);
    /// What reading needs of the UI thread (the settings and the clock are its own): the
    /// folders to search and the time of reading. Its reads may run on any thread.
    struct Reading
    {
        QStringList folders;
        double now = 0;

        std::optional<NoteDocument> load(const QString& id) const;
        QList<FileHeader> headers() const;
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

    /// Announces and removes the note's file in each folder that holds one.
    static void remove(const QString& id);

    static NotesChangeStream& changes();

    /// The synced container when chosen and present.
    static std::optional<QString> syncedContainer();
    /// Where saves go: the synced container, else the local one.
    static QString container();
    /// The local folder, then the synced one when there is one.
    static QStringList searchFolders();
    static QString localContainer();

    /// Removes what saves killed midway left in the folders: files named as a save names its
    /// temporary file. Done once a run, at the first use of the store.
    static void removeStaleTemporaries(const QStringList& folders);
};

} // namespace Brannox
