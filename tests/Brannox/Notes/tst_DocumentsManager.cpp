#include "tests/Support/TestMain.h"

#include "Brannox/Foundation/Clock.h"
#include "Brannox/Foundation/UserDefault.h"
#include "Brannox/Notes/DocumentsManager.h"
#include "Brannox/Notes/NotesChangeStream.h"
#include "tests/Brannox/Notes/HeldDiskWrite.h"
#include "tests/Brannox/Notes/ReadingThreadHold.h"
#include "tests/Brannox/Notes/SpecialNoteFiles.h"
#include "tests/Support/FullFilesystem.h"

#include <QTemporaryDir>
#include <QThread>

using namespace Brannox;

namespace {

const QString first = QStringLiteral("0F8C2D7E-1B4A-4C3D-9E2F-5A6B7C8D9E01");
const QString second = QStringLiteral("A1B2C3D4-E5F6-4789-8ABC-DEF012345678");

QString localNotes()
{
    return DocumentsManager::localContainer() + QStringLiteral("/Notes");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

double secondsNow()
{
    return double(Clock::shared().now().toMSecsSinceEpoch()) / 1000.0;
}

/// Records the change stream while it lives.
struct ChangeLog
{
    ChangeLog()
    {
        connection = QObject::connect(&DocumentsManager::changes(), &NotesChangeStream::changed,
                                      [this](const NoteChange& change) { changes.append(change); });
    }
    ~ChangeLog() { QObject::disconnect(connection); }
    QList<NoteChange> changes;
    QMetaObject::Connection connection;
};

} // namespace

class DocumentsManagerTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_synced;

    void chooseSyncedFolder(const QString& folder)
    {
        UserDefault<QString>(DocumentsManager::syncedFolderKey, QString()).setValue(folder);
    }
    QString syncedNotes() const { return m_synced->path() + QStringLiteral("/Notes"); }

private Q_SLOTS:
    void init()
    {
        QDir(localNotes()).removeRecursively();
        m_synced = std::make_unique<QTemporaryDir>();
        chooseSyncedFolder(QString());
    }

    void savesAndReadsBack()
    {
        const double before = secondsNow();
        QVERIFY(DocumentsManager::save("content", first, "Title"));
        const auto document = DocumentsManager::load(first);
        QVERIFY(document);
        QCOMPARE(document->header.id, first);
        QCOMPARE(document->header.title, "Title");
        QCOMPARE(document->content, "content");
        QCOMPARE(document->path, localNotes() + u'/' + first);
        QVERIFY(document->header.creationDate >= before - 0.001);
        QVERIFY(document->header.creationDate <= secondsNow() + 0.001);

        // 16 + t + 24 + 16 + c bytes, records 1, 3, 2.
        const QByteArray file = readFile(document->path);
        QCOMPARE(file.size(), 16 + 5 + 24 + 16 + 7);
        QCOMPARE(file.at(0), 1);
        QCOMPARE(file.at(16 + 5), 3);
        QCOMPARE(file.at(16 + 5 + 24), 2);

        // A second save keeps the creation date.
        QVERIFY(DocumentsManager::save("other", first, "New"));
        const auto again = DocumentsManager::load(first);
        QVERIFY(again);
        QCOMPARE(again->header.creationDate, document->header.creationDate);
        QCOMPARE(again->header.title, "New");
        QCOMPARE(again->content, "other");
    }

    void announcesBeforeTouchingTheFile()
    {
        QList<std::optional<QByteArray>> seen;
        const auto connection =
            connect(&DocumentsManager::changes(), &NotesChangeStream::changed, this,
                    [&](const NoteChange& change) {
                        const auto note = DocumentsManager::load(change.id);
                        seen.append(note ? std::optional(note->content) : std::nullopt);
                    });
        QVERIFY(DocumentsManager::save("one", first, ""));
        QVERIFY(DocumentsManager::save("two", first, "", this));
        DocumentsManager::remove(first);
        disconnect(connection);
        // Nothing yet, then the old content, and on delete the file still there.
        QCOMPARE(seen, (QList<std::optional<QByteArray>>{std::nullopt, "one", "two"}));
    }

    void changesNameTheirSender()
    {
        ChangeLog log;
        QVERIFY(DocumentsManager::save("c", first, "", this));
        QVERIFY(DocumentsManager::save("c", first, "", nullptr, &QObject::staticMetaObject));
        DocumentsManager::remove(first);
        DocumentsManager::remove(first);
        QCOMPARE(log.changes,
                 (QList<NoteChange>{
                     {first, NoteChange::Type::update, this, nullptr},
                     {first, NoteChange::Type::update, nullptr, &QObject::staticMetaObject},
                     {first, NoteChange::Type::remove, nullptr, nullptr}}));
        QVERIFY(!QFile::exists(localNotes() + u'/' + first));
    }

    void listsHeadersOldestFirst()
    {
        writeFile(localNotes() + u'/' + second,
                  NoteDocument{{second, "later", 2000}, "x", {}}.serialized());
        writeFile(localNotes() + u'/' + first,
                  NoteDocument{{first, "earlier", 1000}, "x", {}}.serialized());
        // A zero-byte file is listed (empty title, now) but cannot be loaded.
        const QString empty = QStringLiteral("00000000-0000-4000-8000-000000000000");
        writeFile(localNotes() + u'/' + empty, {});
        // Cut inside the content: neither listed nor loaded.
        const QString cut = QStringLiteral("11111111-1111-4111-8111-111111111111");
        writeFile(localNotes() + u'/' + cut,
                  NoteDocument{{cut, "cut", 1500}, "0123456789", {}}.serialized().chopped(3));
        // A stored NaN date sorts without upsetting the others.
        const QString nan = QStringLiteral("22222222-2222-4222-8222-222222222222");
        writeFile(localNotes() + u'/' + nan,
                  NoteDocument{{nan, "nan", std::nan("")}, "x", {}}.serialized());
        // Neither a sub-folder nor a file that is not named by a note identifier is a note.
        QDir().mkpath(localNotes() + QStringLiteral("/33333333-3333-4333-8333-333333333333"));
        writeFile(localNotes() + QStringLiteral("/.hidden"), NoteDocument{}.serialized());

        const double before = secondsNow();
        const QList<FileHeader> headers = DocumentsManager::headers();
        QStringList titles;
        for (const FileHeader& header : headers)
            titles.append(header.title);
        QCOMPARE(titles, (QStringList{"earlier", "later", "", "nan"}));
        QVERIFY(headers[2].creationDate >= before);
        QVERIFY(!DocumentsManager::load(empty));
        QVERIFY(!DocumentsManager::load(cut));
        QVERIFY(DocumentsManager::load(nan));
    }

    void movesNotesIntoTheSyncedFolder()
    {
        QVERIFY(DocumentsManager::save("local", first, "T"));
        const double created = DocumentsManager::load(first)->header.creationDate;
        chooseSyncedFolder(m_synced->path());
        QCOMPARE(DocumentsManager::searchFolders(), (QStringList{localNotes(), syncedNotes()}));
        QCOMPARE(DocumentsManager::load(first)->path, localNotes() + u'/' + first);

        QVERIFY(DocumentsManager::save("synced", first, "T"));
        QVERIFY(!QFile::exists(localNotes() + u'/' + first));
        const auto moved = DocumentsManager::load(first);
        QVERIFY(moved);
        QCOMPARE(moved->path, syncedNotes() + u'/' + first);
        QCOMPARE(moved->content, "synced");
        QCOMPARE(moved->header.creationDate, created);

        // A synced folder that went away counts as none: notes there are not found, saves go
        // to the local folder.
        chooseSyncedFolder(m_synced->path() + QStringLiteral("/unmounted"));
        QCOMPARE(DocumentsManager::searchFolders(), QStringList{localNotes()});
        QVERIFY(!DocumentsManager::load(first));
    }

    void aNoteInBothFoldersIsListedAndDeletedTwice()
    {
        chooseSyncedFolder(m_synced->path());
        const QByteArray file = NoteDocument{{first, "both", 1000}, "x", {}}.serialized();
        writeFile(localNotes() + u'/' + first, file);
        writeFile(syncedNotes() + u'/' + first, file);
        QCOMPARE(DocumentsManager::headers().size(), 2);

        ChangeLog log;
        DocumentsManager::remove(first);
        QCOMPARE(log.changes.size(), 2);
        QVERIFY(!QFile::exists(localNotes() + u'/' + first));
        QVERIFY(!QFile::exists(syncedNotes() + u'/' + first));
        DocumentsManager::remove(first);
        QCOMPARE(log.changes.size(), 2);
    }

    // Identifiers come from stored texts: only an upper-case UUID names a note; anything else
    // is a missing note, never a path.
    void refusesWhatIsNoNoteIdentifier_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("parent folder") << "../victim";
        QTest::newRow("absolute path") << "/tmp/victim";
        QTest::newRow("lower case") << first.toLower();
        QTest::newRow("braces") << u'{' + first + u'}';
        QTest::newRow("trailing line feed") << first + u'\n';
        QTest::newRow("path inside") << first.left(8) + "/../" + first.mid(12);
        QTest::newRow("empty") << "";
        QTest::newRow("dot") << ".";
    }
    void refusesWhatIsNoNoteIdentifier()
    {
        QFETCH(QString, id);
        const QString victim = localNotes() + QStringLiteral("/../victim");
        writeFile(victim, NoteDocument{{"victim", "victim", 1}, "x", {}}.serialized());
        ChangeLog log;
        QVERIFY(!DocumentsManager::save("evil", id, "evil"));
        QVERIFY(!DocumentsManager::load(id));
        DocumentsManager::remove(id);
        QVERIFY(log.changes.isEmpty());
        QCOMPARE(readFile(victim), (NoteDocument{{"victim", "victim", 1}, "x", {}}.serialized()));
        QVERIFY(DocumentsManager::headers().isEmpty());
        QFile::remove(victim);
    }

    // A link named by a note in the synced folder is replaced by the note, never written
    // through (a shared folder could point it at any file of the user's).
    void savesReplaceLinksInsteadOfFollowingThem()
    {
        chooseSyncedFolder(m_synced->path());
        const QString victim = m_synced->path() + QStringLiteral("/victim");
        writeFile(victim, "precious");
        QDir().mkpath(syncedNotes());
        QVERIFY(QFile::link(victim, syncedNotes() + u'/' + first));
        QVERIFY(DocumentsManager::save("note", first, "T"));
        QCOMPARE(readFile(victim), "precious");
        QVERIFY(!QFileInfo(syncedNotes() + u'/' + first).isSymLink());
        QCOMPARE(DocumentsManager::load(first)->content, "note");
    }

    void aFailedSaveKeepsTheOldNote()
    {
        QVERIFY(DocumentsManager::save("old", first, "T"));
        // A folder where the save would put its temporary file makes the write fail.
        chooseSyncedFolder(m_synced->path());
        writeFile(syncedNotes(), "a file where the folder should be");
        QVERIFY(!DocumentsManager::save("new", first, "T"));
        QCOMPARE(DocumentsManager::load(first)->content, "old");
    }

    // A save waits on the reading thread (held, as a long folder listing holds it) while the
    // note is deleted: it must not write the note back. One asked for after the deletion does.
    void aSaveAskedBeforeADeletionWritesNothing_data()
    {
        QTest::addColumn<bool>("askedBefore");
        QTest::addColumn<bool>("stored");
        QTest::newRow("asked before the deletion") << true << false;
        QTest::newRow("asked after the deletion") << false << true;
    }
    void aSaveAskedBeforeADeletionWritesNothing()
    {
        QFETCH(bool, askedBefore);
        QFETCH(bool, stored);
        QVERIFY(DocumentsManager::save("old", first, "Trip"));
        std::optional<std::expected<FileHeader, QString>> answer;
        const auto ask = [&answer, this] {
            DocumentsManager::saveLater(
                "new", first, "Trip plans", this, nullptr, this,
                [&answer](std::expected<FileHeader, QString> saved) { answer = saved; });
        };
        {
            Tirvelle::Test::ReadingThreadHold hold;
            if (askedBefore)
                ask();
            DocumentsManager::remove(first);
            if (!askedBefore)
                ask();
        }
        QVERIFY(Tirvelle::Test::readingThreadDone());
        QVERIFY(answer);
        // Nothing failed: the deletion is the newer word on the note.
        QVERIFY(*answer);
        QCOMPARE(QFile::exists(localNotes() + u'/' + first), stored);
        if (stored)
            QCOMPARE(DocumentsManager::load(first)->content, "new");
        DocumentsManager::remove(first);
    }

    // On a slow disk (the write of a note held at its sync, as a busy, removable or network disk
    // holds it) nothing the UI thread asks of the store waits for that write: each call returns
    // while the write is still held, and what it asked is done once the write has ended.
    void nothingTheUiThreadAsksWaitsForAWrite_data()
    {
        QTest::addColumn<QString>("ask");
        QTest::newRow("a save of another note") << "save";
        QTest::newRow("the count of deletions") << "count";
        QTest::newRow("a deletion of the note being written") << "delete written";
        QTest::newRow("a deletion of another note") << "delete other";
    }
    void nothingTheUiThreadAsksWaitsForAWrite()
    {
        QFETCH(QString, ask);
        QVERIFY2(Tirvelle::Test::HeldDiskWrite::preloaded(), "the slow disk is not preloaded");
        QVERIFY(DocumentsManager::save("old", first, "First"));
        QVERIFY(DocumentsManager::save("other", second, "Second"));
        const quint64 removals = DocumentsManager::removals();
        std::optional<std::expected<FileHeader, QString>> written;
        const auto ignore = [](const std::expected<FileHeader, QString>&) {};
        {
            // The folder: a save's temporary file may have no name of its own.
            Tirvelle::Test::HeldDiskWrite disk(localNotes() + u'/', "sync");
            DocumentsManager::saveLater(
                "new", first, "First", this, nullptr, this,
                [&written](const std::expected<FileHeader, QString>& saved) { written = saved; });
            QVERIFY(disk.waitUntilHeld());
            if (ask == "save")
                DocumentsManager::saveLater("next", second, "Second", this, nullptr, this, ignore);
            else if (ask == "count")
                QCOMPARE(DocumentsManager::removals(), removals);
            else
                DocumentsManager::remove(ask == "delete written" ? first : second);
            QVERIFY2(disk.stillHeld(), "the UI thread waited for the write");
            QVERIFY(!written);
        }
        QVERIFY(Tirvelle::Test::readingThreadDone());
        QVERIFY(written && *written);
        if (ask == "delete written") {
            QVERIFY(!QFile::exists(localNotes() + u'/' + first));
        } else {
            QCOMPARE(DocumentsManager::load(first)->content, "new");
            QCOMPARE(DocumentsManager::load(second).has_value(), ask != "delete other");
        }
        if (ask == "save")
            QCOMPARE(DocumentsManager::load(second)->content, "next");
    }

    // A save of a note found only in the local folder moves it into the chosen synced folder: a
    // deletion made while that write is held (at its sync, or at the rename that makes the
    // synced copy) leaves no copy anywhere once the write has ended.
    void aDeletionDuringAMoveLeavesNoCopy_data()
    {
        QTest::addColumn<QByteArray>("heldAt");
        QTest::newRow("held at the sync") << QByteArray("sync");
        QTest::newRow("held at the rename") << QByteArray("rename");
    }
    void aDeletionDuringAMoveLeavesNoCopy()
    {
        QFETCH(QByteArray, heldAt);
        QVERIFY2(Tirvelle::Test::HeldDiskWrite::preloaded(), "the slow disk is not preloaded");
        QVERIFY(DocumentsManager::save("local", first, "T"));
        chooseSyncedFolder(m_synced->path());
        ChangeLog log;
        {
            Tirvelle::Test::HeldDiskWrite disk(syncedNotes() + u'/', heldAt);
            DocumentsManager::saveLater("moved", first, "T", this, nullptr, this,
                                        [](const std::expected<FileHeader, QString>&) {});
            QVERIFY(disk.waitUntilHeld());
            QVERIFY2(disk.held().startsWith(heldAt), disk.held().constData());
            DocumentsManager::remove(first);
            QVERIFY2(disk.stillHeld(), "the deletion waited for the write");
        }
        QVERIFY(Tirvelle::Test::readingThreadDone());
        QVERIFY(!QFile::exists(localNotes() + u'/' + first));
        QVERIFY(!QFile::exists(syncedNotes() + u'/' + first));
        QVERIFY(!DocumentsManager::load(first));
        QCOMPARE(log.changes.last(),
                 (NoteChange{first, NoteChange::Type::remove, nullptr, nullptr}));
    }

    // On a full file system (a real tmpfs as the synced folder) a save fails, says why, and
    // leaves the old note byte for byte, whatever the size of the new text.
    void aSaveOnAFullDiskKeepsTheOldNote_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("a few characters typed") << 10;
        QTest::newRow("more than a write buffer") << 40000;
    }
    void aSaveOnAFullDiskKeepsTheOldNote()
    {
        QFETCH(int, size);
        Tirvelle::Test::FullFilesystem disk;
        if (!disk.error().isEmpty())
            QSKIP(qPrintable(disk.error()));
        chooseSyncedFolder(disk.path());
        QVERIFY(DocumentsManager::save(QByteArray(3000, 'o'), first, "Old"));
        const QString file = disk.filePath(QStringLiteral("Notes/") + first);
        const QByteArray before = readFile(file);
        QCOMPARE(before.size(), 16 + 3 + 24 + 16 + 3000);
        disk.fill();
        const auto saved = DocumentsManager::save(QByteArray(size, 'n'), first, "New");
        QVERIFY(!saved);
        QVERIFY2(saved.error().contains("No space left on device"), qPrintable(saved.error()));
        QCOMPARE(readFile(file), before);
        QCOMPARE(QDir(disk.filePath(QStringLiteral("Notes"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{first});
        disk.empty();
        QVERIFY(DocumentsManager::save(QByteArray(size, 'n'), first, "New"));
        QCOMPARE(DocumentsManager::load(first)->content, QByteArray(size, 'n'));
        chooseSyncedFolder(QString());
    }

    // Notes come from a synced folder: whatever is named like a note there (a FIFO, a link to
    // one or to a device) neither blocks the app nor feeds it for ever, and is no note.
    void specialFilesNamedLikeNotesAreNoNotes_data() { addSpecialNoteFileRows(); }
    void specialFilesNamedLikeNotesAreNoNotes()
    {
        QFETCH(QString, kind);
        QVERIFY(DocumentsManager::save("note", second, "T"));
        const QString path = localNotes() + u'/' + first;
        const QString fifo = m_synced->path() + u"/fifo"_qs;
        QVERIFY(placeSpecialNoteFile(kind, path, fifo));

        // On a thread, so that a read that blocks fails the test instead of hanging it.
        QList<FileHeader> headers;
        std::optional<NoteDocument> loaded;
        std::unique_ptr<QThread> reader(QThread::create([&] {
            headers = DocumentsManager::headers();
            loaded = DocumentsManager::load(first);
        }));
        reader->start();
        if (!reader->wait(QDeadlineTimer(10000))) {
            (void)reader.release();
            QFAIL("reading the notes blocked");
        }
        QCOMPARE(headers.size(), 1);
        QCOMPARE(headers.first().id, second);
        QVERIFY(!loaded);
        // A save replaces it with the note.
        QVERIFY(DocumentsManager::save("first", first, "T"));
        QVERIFY(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink());
        QCOMPARE(DocumentsManager::load(first)->content, "first");
    }

    // What a save killed midway left: its temporary file, named by the note and six characters.
    // Only those go, at the store's first use in a run.
    void staleTemporariesGo()
    {
        chooseSyncedFolder(m_synced->path());
        const QStringList stale{first + u".aBc123"_qs, second + u".ZZZZZZ"_qs};
        const QStringList kept{first, first + u".aBc12"_qs, first.toLower() + u".aBc123"_qs,
                               u"notes.txt"_qs, first + u".aBc123.txt"_qs};
        for (const QString& name : stale + kept) {
            writeFile(localNotes() + u'/' + name, "x");
            writeFile(syncedNotes() + u'/' + name, "x");
        }
        DocumentsManager::removeStaleTemporaries(DocumentsManager::searchFolders());
        for (const QString& folder : {localNotes(), syncedNotes()}) {
            QStringList left = QDir(folder).entryList(QDir::Files);
            QStringList expected = kept;
            left.sort();
            expected.sort();
            QCOMPARE(left, expected);
        }
    }
};

TIRVELLE_TEST_MAIN(DocumentsManagerTest)
#include "tst_DocumentsManager.moc"
