/*
 * Tests the note side of NotesWidget. They cover how a widget gets a note identifier or goes
 * without one, how saves write the note and title it by its first line, and how an identifier in
 * another spelling is taken to the stored upper-case one, with its file copied on the reading
 * thread. They also cover how text kept in legacy components moves into the store, and how a store
 * that fails is reported and retried. Between cases, init waits for the reading thread, then
 * deletes the local Notes folder and clears the synced-folder setting, so every case starts with
 * no notes. Checks that depend on store work wait for readingThreadDone or use QTRY first.
 */
#include "tests/Support/TestMain.h"

#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Foundation/UserDefault.h"
#include "Brannox/Notes/DocumentsManager.h"
#include "Brannox/Notes/NotesArchive.h"
#include "Brannox/Notes/NotesChangeStream.h"
#include "Brannox/Notes/NotesWidget.h"
#include "tests/Brannox/Notes/NoteSamples.h"
#include "tests/Brannox/Notes/ReadingThreadHold.h"
#include "tests/Support/FakeLogSink.h"
#include "tests/Support/FullFilesystem.h"
#include "tests/Support/ManualClock.h"

#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Brannox;

namespace {

// An identifier in the upper-case spelling the store uses; the lower-case and braced spellings in
// the cases below are derived from it.
const QString stored = QStringLiteral("6B1F3C2A-9D4E-4F5A-8B6C-7D8E9F0A1B2C");

// Lists the identifiers of every note NotesWidget::notes() reports, in its order, so a case can
// check that exactly one expected note exists.
QStringList storedIds()
{
    // Stays empty when notes() returns nothing, so comparing it against a one-element list also
    // proves that no other note was written.
    QStringList ids;
    for (const FileHeader& header : NotesWidget::notes())
        ids.append(header.id);
    return ids;
}

} // namespace

class NotesWidgetTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Waiting first matters: deleting the folder while queued reads or writes of the previous case
    // still run could leave files behind, or fail them, inside this case.
    void init()
    {
        // What the previous case asked of the store is done before its files go.
        QVERIFY(Tirvelle::Test::readingThreadDone());
        QDir(DocumentsManager::localContainer() + QStringLiteral("/Notes")).removeRecursively();
        // With the synced folder cleared, saves go to the local container; cases that point it at
        // a temporary folder or a full disk rely on this reset.
        UserDefault<QString>(DocumentsManager::syncedFolderKey, QString()).setValue(QString());
    }

    // A preview gets no identifier and no idKey in its components. A real widget gets a fresh
    // 36-character identifier at once but writes no file until something is saved.
    void previewsHaveNoNoteRealWidgetsAFreshOne()
    {
        const NotesWidget preview(true);
        QVERIFY(!preview.id());
        QVERIFY(!preview.components().contains(NotesWidget::idKey));

        const NotesWidget real(false);
        QVERIFY(real.id());
        QVERIFY(DocumentsManager::isNoteIdentifier(*real.id()));
        QCOMPARE(real.components().value(NotesWidget::idKey).toString(), *real.id());
        QCOMPARE(real.components().value(NotesWidget::idKey).toString().size(), 36);
        QVERIFY(NotesWidget::notes().isEmpty());
        QCOMPARE(real.supportedSizeTypes(), BaseWidget::allSizeTypes());
        QCOMPARE(real.title(), "Sticky Notes");
    }

    // The title is the text up to the first line break of any listed kind. When the text starts
    // with a break, the title is empty. Text with no break is its own title.
    void savesTitledByTheFirstLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("two lines") << "Shopping\nmilk"
                                   << "Shopping";
        QTest::newRow("carriage return") << "A\r\nB"
                                         << "A";
        QTest::newRow("line separator") << QStringLiteral(u"A\u2028B") << "A";
        QTest::newRow("paragraph separator") << QStringLiteral(u"A\u2029B") << "A";
        QTest::newRow("next line") << QStringLiteral(u"A\u0085B") << "A";
        QTest::newRow("vertical tab") << "A\vB"
                                      << "A";
        QTest::newRow("form feed") << "A\fB"
                                   << "A";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("starts with a line break") << "\nB"
                                                  << "";
        QTest::newRow("one line") << "just this"
                                  << "just this";
    }
    // Each row saves once, then checks that there is one header with the expected title and that
    // loading the note gives back the same text.
    void savesTitledByTheFirstLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, title);
        NotesWidget widget(false);
        widget.save(AttributedText(text));
        const QList<FileHeader> headers = NotesWidget::notes();
        QCOMPARE(headers.size(), 1);
        QCOMPARE(headers.first().title, title);
        QCOMPARE(NotesWidget::loadNote(*widget.id()), AttributedText(text));
    }

    // A save through a widget names that widget in its NoteChange. The static saveNote names no
    // object, only the class's meta-object, which lets views tell their own saves from others'.
    void savesRichTextAndNamesItsSender()
    {
        NotesWidget widget(false);
        QList<NoteChange> changes;
        const auto connection =
            connect(&DocumentsManager::changes(), &NotesChangeStream::changed, this,
                    [&](const NoteChange& change) { changes.append(change); });
        widget.save(Tirvelle::Test::richNote());
        NotesWidget::saveNote(stored, AttributedText(QStringLiteral("by the class")));
        // Disconnected before the checks, so changes counts only the two saves above.
        disconnect(connection);
        QCOMPARE(NotesWidget::loadNote(*widget.id()), Tirvelle::Test::richNote());
        QCOMPARE(changes.size(), 2);
        QCOMPARE(changes[0].object, &widget);
        QCOMPARE(changes[1].object, nullptr);
        QCOMPARE(changes[1].objectClass, &NotesWidget::staticMetaObject);
    }

    // A preview has no identifier, so its save has nowhere to go and no note appears.
    void withoutNoteNothingIsSaved()
    {
        NotesWidget preview(true);
        preview.save(AttributedText(QStringLiteral("lost")));
        QVERIFY(NotesWidget::notes().isEmpty());
    }

    // newNote gives the widget a fresh identifier and emits idChanged and changed once each. It
    // leaves the old note stored and writes nothing for the new one until it is saved.
    void newNoteLeavesThePreviousOne()
    {
        NotesWidget widget(false);
        widget.save(AttributedText(QStringLiteral("first")));
        const QString previous = *widget.id();
        QSignalSpy idChanged(&widget, &NotesWidget::idChanged);
        QSignalSpy changed(&widget, &BaseWidget::changed);
        widget.newNote();
        QCOMPARE(idChanged.size(), 1);
        QCOMPARE(changed.size(), 1);
        QVERIFY(*widget.id() != previous);
        QCOMPARE(storedIds(), QStringList{previous});
        QVERIFY(!NotesWidget::loadNote(*widget.id()));
        // Deleting the previous note afterwards leaves the store empty, which shows that the new
        // identifier never got a file.
        NotesWidget::deleteNote(previous);
        QVERIFY(NotesWidget::notes().isEmpty());
    }

    // With a stored-style identifier in the components, the widget keeps it and writes nothing. A
    // legacy "content" beside it is neither migrated nor kept in the components.
    void aStoredIdentifierIsKeptAndWritesNothing()
    {
        const NotesWidget widget(Components{{"id", stored}, {"content", "ignored"}});
        QCOMPARE(widget.id(), stored);
        QVERIFY(NotesWidget::notes().isEmpty());
        QCOMPARE(widget.components().value("id"), stored);
        QVERIFY(!widget.components().contains("content"));
    }

    // The store names notes by upper-case identifiers only: another spelling of one is that
    // note (its text kept), never an identifier under which nothing is ever saved.
    void anIdentifierInAnotherSpellingIsThatNote_data()
    {
        QTest::addColumn<QString>("spelling");
        QTest::newRow("lower case") << stored.toLower();
        QTest::newRow("braces") << u'{' + stored + u'}';
    }
    // A note is saved under the upper-case identifier first. The widget built from another
    // spelling must then show that note, keep its text, and save over it instead of making a
    // second note.
    void anIdentifierInAnotherSpellingIsThatNote()
    {
        QFETCH(QString, spelling);
        NotesWidget::saveNote(stored, AttributedText(QStringLiteral("kept")));
        const auto sink = std::make_shared<Tirvelle::Test::FakeLogSink>();
        // setSink hands back the sink it replaced, which is put back right after construction, so
        // only the constructor's log lines are counted: exactly one.
        const auto previous = Sherlog::setSink(sink);
        NotesWidget widget(Components{{"id", spelling}});
        Sherlog::setSink(previous);
        QCOMPARE(sink->lines().size(), 1);
        QCOMPARE(widget.id(), stored);
        // QTRY because settling the spelling may finish later than the constructor.
        QTRY_VERIFY(!widget.isNoteUnstored());
        QCOMPARE(widget.components().value("id"), stored);
        QCOMPARE(NotesWidget::loadNote(stored)->string(), QStringLiteral("kept"));
        QVERIFY(widget.save(AttributedText(QStringLiteral("saved"))));
        QCOMPARE(NotesWidget::loadNote(stored)->string(), QStringLiteral("saved"));
        QCOMPARE(storedIds(), QStringList{stored});
    }

    // A note file written under that other spelling keeps its text and date under the
    // upper-case name; the old file stays, and a note already stored under it wins.
    void aNoteFileUnderAnotherSpellingMoves_data()
    {
        QTest::addColumn<QString>("spelling");
        QTest::addColumn<QString>("filed");
        QTest::addColumn<bool>("synced");
        QTest::addColumn<bool>("alreadyStored");
        const QString lower = stored.toLower();
        const QString braces = u'{' + lower + u'}';
        QTest::newRow("lower case") << lower << lower << false << false;
        QTest::newRow("braces") << braces << braces << false << false;
        QTest::newRow("in the synced folder") << lower << lower << true << false;
        QTest::newRow("beside a stored note") << lower << lower << false << true;
        // The widget keeps one spelling, the other program filed the note under another.
        QTest::newRow("braces, filed in lower case") << braces << lower << false << false;
        QTest::newRow("lower case, filed with braces") << lower << braces << false << false;
        QTest::newRow("upper case with braces, filed in lower case")
            << u'{' + stored + u'}' << lower << true << false;
    }
    // An old note file is written under the filed spelling, in the local or synced folder, while
    // the widget may use a different spelling. Once the reading thread is let go, the file is
    // copied byte for byte under the upper-case name, unless a note already stored there wins.
    void aNoteFileUnderAnotherSpellingMoves()
    {
        QFETCH(QString, spelling);
        QFETCH(QString, filed);
        QFETCH(bool, synced);
        QFETCH(bool, alreadyStored);
        QTemporaryDir syncedFolder;
        UserDefault<QString>(DocumentsManager::syncedFolderKey, QString())
            .setValue(synced ? syncedFolder.path() : QString());
        const QString folder =
            (synced ? syncedFolder.path() : DocumentsManager::localContainer()) + u"/Notes"_qs;
        QDir().mkpath(folder);
        // The header holds the filed name, a title and a creation date of 1000.5, so the byte
        // comparison below also checks that the date survives the move.
        const QByteArray file = NoteDocument{
            {filed, u"Old title"_qs, 1000.5},
            *NotesArchive::encode(AttributedText(u"old text"_qs)),
            {}}.serialized();
        {
            QFile old(folder + u'/' + filed);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(file);
        }
        if (alreadyStored)
            NotesWidget::saveNote(stored, AttributedText(u"stored text"_qs));

        // Read and copied on the reading thread: the UI thread opens nothing of the folders.
        QDir().mkpath(DocumentsManager::localContainer() + u"/Notes"_qs);
        Tirvelle::Test::FileOpenWatch watch(DocumentsManager::searchFolders());
        QVERIFY(watch.failed().isEmpty());
        QSignalSpy announced(&DocumentsManager::changes(), &NotesChangeStream::changed);
        // While the hold lives, the reading thread does none of the queued work, so anything
        // opened before release must have come from the UI thread.
        Tirvelle::Test::ReadingThreadHold hold;
        NotesWidget widget(Components{{"id", spelling}});
        QCOMPARE(widget.id(), stored);
        QCoreApplication::processEvents();
        QCOMPARE(watch.opened(), QStringList());
        hold.release();
        QVERIFY(Tirvelle::Test::readingThreadDone());
        // A copy is announced once on the change stream. When a stored note already wins, nothing
        // is written and nothing is announced.
        QCOMPARE(announced.size(), alreadyStored ? 0 : 1);
        QCOMPARE(storedIds(), QStringList{stored});
        QCOMPARE(NotesWidget::loadNote(stored)->string(),
                 alreadyStored ? u"stored text"_qs : u"old text"_qs);
        if (!alreadyStored) {
            // Moved byte for byte, date included.
            QFile moved((synced ? syncedFolder.path() : DocumentsManager::localContainer()) +
                        u"/Notes/"_qs + stored);
            QVERIFY(moved.open(QIODevice::ReadOnly));
            QCOMPARE(moved.readAll(), file);
        }
        // The old file is checked in every row: the move copies and never removes or rewrites the
        // source.
        QFile old(folder + u'/' + filed);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), file);
        QTRY_VERIFY(!widget.isNoteUnstored());
        QCOMPARE(widget.components().value("id"), stored);
    }

    // The kind's sample, an empty "id", names no note: the view shows the sample note, and
    // nothing is written (the gallery and the benchmark make it).
    void anEmptyIdentifierIsNoNote()
    {
        const NotesWidget widget(Components{{"id", ""}});
        QCOMPARE(widget.idText(), QString());
        QVERIFY(!widget.isNoteUnstored());
        QVERIFY(Tirvelle::Test::readingThreadDone());
        QCoreApplication::processEvents();
        QVERIFY(NotesWidget::notes().isEmpty());
        // The Notes folder may be missing altogether or present but empty; either way it holds no
        // file.
        QVERIFY(!QFileInfo::exists(DocumentsManager::localContainer() + u"/Notes"_qs) ||
                QDir(DocumentsManager::localContainer() + u"/Notes"_qs).isEmpty());
        QCOMPARE(widget.components().value("id"), QVariant(QString()));
    }

    // A migration or a copy of another spelling that cannot be written (a real full disk):
    // shown, the stored keys kept as read (a restart tries again), tried again until it works.
    void aNoteThatCannotReachTheStoreIsToldAndTriedAgain_data()
    {
        QTest::addColumn<Components>("components");
        QTest::addColumn<QString>("spelled");
        QTest::newRow("migration") << Components{{"content", "Call mum"}} << QString();
        QTest::newRow("another spelling")
            << Components{{"id", u'{' + stored.toLower() + u'}'}} << stored.toLower();
    }
    // The synced folder is a small filesystem that is filled before the widget is built, so the
    // migration or the copy fails. The ManualClock drives the retry timer, so retries happen only
    // when the case advances it.
    void aNoteThatCannotReachTheStoreIsToldAndTriedAgain()
    {
        QFETCH(Components, components);
        QFETCH(QString, spelled);
        Tirvelle::Test::FullFilesystem disk;
        // Creating that filesystem can fail on some hosts; the case is then skipped rather than
        // failed.
        if (!disk.error().isEmpty())
            QSKIP(qPrintable(disk.error()));
        Tirvelle::Test::ManualClock clock;
        Tirvelle::Test::SharedClockScope useClock(clock);
        UserDefault<QString>(DocumentsManager::syncedFolderKey, QString()).setValue(disk.path());
        QVERIFY(QDir(disk.path()).mkpath(u"Notes"_qs));
        if (!spelled.isEmpty()) {
            QFile old(disk.filePath(u"Notes/"_qs + spelled));
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(NoteDocument{
                {spelled, u"Call mum"_qs, 1000.5},
                *NotesArchive::encode(AttributedText(u"Call mum"_qs)),
                {}}.serialized());
        }
        disk.fill();

        NotesWidget widget(components);
        // Attached after construction yet counting the first report: the failure comes from the
        // reading thread, later than the constructor returns.
        QSignalSpy told(&widget, &NotesWidget::noteUnstoredChanged);
        QVERIFY(Tirvelle::Test::readingThreadDone());
        QTRY_VERIFY(widget.noteStoreFailed());
        QVERIFY(widget.isNoteUnstored());
        // While unstored, the components keep exactly the keys that were read, so a restart will
        // try the same migration or copy again.
        QCOMPARE(widget.components().value("id"), components.value("id"));
        QCOMPARE(widget.components().value("content"), components.value("content"));
        QVERIFY(!NotesWidget::loadNote(*widget.id()));

        // Tried again while the disk stays full: still told, nothing written.
        clock.advance(NotesWidget::storeRetryDelay);
        QVERIFY(Tirvelle::Test::readingThreadDone());
        QCoreApplication::processEvents();
        QVERIFY(widget.noteStoreFailed());
        // A retry that fails again sends no second noteUnstoredChanged; told moves to 2 only when
        // the store finally succeeds.
        QCOMPARE(told.size(), 1);

        disk.empty();
        QSignalSpy published(&widget, &BaseWidget::changed);
        clock.advance(NotesWidget::storeRetryDelay);
        QTRY_VERIFY(!widget.isNoteUnstored());
        QVERIFY(!widget.noteStoreFailed());
        QCOMPARE(told.size(), 2);
        // Success publishes changed, so the components, now only the new id, get saved for the
        // widget.
        QVERIFY(!published.isEmpty());
        QCOMPARE(NotesWidget::loadNote(*widget.id())->string(), u"Call mum"_qs);
        QCOMPARE(widget.components().value("id").toString(), *widget.id());
        QVERIFY(!widget.components().contains("content"));
        UserDefault<QString>(DocumentsManager::syncedFolderKey, QString()).setValue(QString());
    }

    // Widgets of earlier versions kept their text in the components: it moves into the store
    // under a fresh identifier, and the old keys are never written again.
    void migratesLegacyContent_data()
    {
        const QByteArray archive = *NotesArchive::encode(Tirvelle::Test::richNote());
        QTest::addColumn<Components>("components");
        QTest::addColumn<AttributedText>("note");
        QTest::addColumn<QString>("title");

        QTest::newRow("plain content")
            << Components{{"content", "Call mum\nat six"}}
            << AttributedText(QStringLiteral("Call mum\nat six")) << "Call mum";
        QTest::newRow("rich content")
            << Components{{"attributedContent", QString::fromLatin1(archive.toBase64())},
                          {"content", "plain"}}
            << Tirvelle::Test::richNote() << "Groceries";
        QTest::newRow("Base64 with a stray character")
            << Components{{"attributedContent", QString::fromLatin1(archive.toBase64()) + "*"},
                          {"content", "plain"}}
            << AttributedText(QStringLiteral("plain")) << "plain";
        QTest::newRow("Base64 without padding")
            << Components{{"attributedContent",
                           QString::fromLatin1(archive.toBase64(QByteArray::OmitTrailingEquals))},
                          {"content", "plain"}}
            << AttributedText(QStringLiteral("plain")) << "plain";
        QTest::newRow("Base64 of no archive")
            << Components{{"attributedContent", QString::fromLatin1(QByteArray("nope").toBase64())},
                          {"content", "plain"}}
            << AttributedText(QStringLiteral("plain")) << "plain";
        QTest::newRow("nothing at all") << Components{} << AttributedText() << "";
        QTest::newRow("identifier that is no text") << Components{{"id", 42}, {"content", "x"}}
                                                    << AttributedText(QStringLiteral("x")) << "x";
        QTest::newRow("content that is no text")
            << Components{{"content", 7}} << AttributedText() << "";
        QTest::newRow("identifier that names no note")
            << Components{{"id", "../../.profile"}, {"content", "x"}}
            << AttributedText(QStringLiteral("x")) << "x";
        // A NUL cannot be archived: the note would never be written.
        QTest::newRow("content with a NUL")
            << Components{{"content", QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b")}}
            << AttributedText(QStringLiteral("ab")) << "ab";
        QTest::newRow("content with CRLF") << Components{{"content", "one\r\ntwo"}}
                                           << AttributedText(QStringLiteral("one\r\ntwo")) << "one";
    }
    // Every row ends with exactly one stored note under a valid fresh identifier, and components
    // holding only that id.
    void migratesLegacyContent()
    {
        QFETCH(Components, components);
        QFETCH(AttributedText, note);
        QFETCH(QString, title);

        const NotesWidget widget(components);
        QVERIFY(widget.id());
        QVERIFY(DocumentsManager::isNoteIdentifier(*widget.id()));
        QVERIFY(Tirvelle::Test::readingThreadDone());
        QTRY_VERIFY(!widget.isNoteUnstored());
        const QList<FileHeader> headers = NotesWidget::notes();
        QCOMPARE(headers.size(), 1);
        QCOMPARE(headers.first().id, *widget.id());
        QCOMPARE(headers.first().title, title);
        QCOMPARE(NotesWidget::loadNote(*widget.id()), note);

        const Components written = widget.components();
        QCOMPARE(written.value("id").toString(), *widget.id());
        QVERIFY(!written.contains("content"));
        QVERIFY(!written.contains("attributedContent"));
    }

    // Raw bytes saved through DocumentsManager make a file that notes() lists, but loadNote treats
    // as missing because it does not decode as an archive.
    void aNoteThatDoesNotDecodeIsMissing()
    {
        QVERIFY(!NotesWidget::loadNote(stored));
        QVERIFY(DocumentsManager::save("not an archive", stored, "t"));
        QVERIFY(!NotesWidget::loadNote(stored));
        QCOMPARE(storedIds(), QStringList{stored});
    }
};

TIRVELLE_TEST_MAIN(NotesWidgetTest)
#include "tst_NotesWidget.moc"
