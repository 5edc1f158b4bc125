#include "tests/Support/TestMain.h"

#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Foundation/StorageNotice.h"
#include "Brannox/Foundation/UserDefault.h"
#include "Brannox/Foundation/WidgetWindow.h"
#include "Brannox/Notes/DocumentsManager.h"
#include "Brannox/Notes/NotesArchive.h"
#include "Brannox/Notes/NotesChangeStream.h"
#include "Brannox/Notes/NotesWidget.h"
#include "Brannox/Notes/NotesWidgetViewModel.h"
#include "tests/Brannox/Notes/NoteSamples.h"
#include "tests/Brannox/Notes/ReadingThreadHold.h"
#include "tests/Brannox/Notes/SpecialNoteFiles.h"
#include "tests/Support/FakeLogSink.h"
#include "tests/Support/FullFilesystem.h"
#include "tests/Support/HostedWidgetView.h"
#include "tests/Support/ManualClock.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <chrono>
#include <memory>

using namespace Brannox;
using namespace std::chrono_literals;
using Tirvelle::Test::ManualClock;
using Tirvelle::Test::SharedClockScope;

namespace {

/// A view as the widget window has it: the wiring on a plain text document.
struct ShownNote
{
    QTextDocument document;
    PlainNotesEditor editor{&document};
    std::unique_ptr<NotesWidgetViewModel> model = std::make_unique<NotesWidgetViewModel>();

    explicit ShownNote(NotesWidget* widget)
    {
        model->setEditor(&editor);
        model->setWidget(widget);
        model->appear();
        QTRY_VERIFY(!model->isLoading());
        QCoreApplication::processEvents();
    }
    ~ShownNote() { model.reset(); }

    /// Types at the end, as a key press does.
    void type(const QString& text)
    {
        QTextCursor cursor(&document);
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text);
    }
    QString text() const { return document.toPlainText(); }
};

/// A line of /proc/self/status in KiB ("VmRSS", "VmHWM"), -1 when missing.
qint64 residentKiB(const char* field)
{
    QFile status(u"/proc/self/status"_qs);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

/// The stored text of a note once the saves asked for are written, or none when it has no
/// file.
std::optional<QString> storedText(const QString& id)
{
    if (!Tirvelle::Test::readingThreadDone())
        return u"(the reading thread never finished)"_qs;
    const auto text = NotesWidget::loadNote(id);
    return text ? std::optional<QString>(text->string()) : std::nullopt;
}

/// What the store's notice still lists as unsaved under that name.
std::optional<StorageNotice::Unsaved> unsavedNote(const QString& what)
{
    for (const StorageNotice::Unsaved& each : StorageNotice::shared().unsaved()) {
        if (each.what == what)
            return each;
    }
    return std::nullopt;
}

/// A small tmpfs of its own as the synced notes folder, where saves go, while it lives.
struct SyncedDisk : Tirvelle::Test::FullFilesystem
{
    SyncedDisk()
    {
        if (error().isEmpty())
            UserDefault<QString>(DocumentsManager::syncedFolderKey, QString()).setValue(path());
    }
    ~SyncedDisk()
    {
        UserDefault<QString>(DocumentsManager::syncedFolderKey, QString()).setValue(QString());
    }
};

/// Notes saved one after another, oldest first.
QStringList storeNotes(ManualClock& clock, const QStringList& texts)
{
    QStringList ids;
    for (const QString& text : texts) {
        ids.append(NotesWidget::freshIdentifier());
        NotesWidget::saveNote(ids.last(), AttributedText(text));
        clock.advance(1s);
    }
    return ids;
}

} // namespace

// The notes view's wiring on a plain document: what it loads, when it saves, and what it does
// when the widget's note changes under it.
class NotesWidgetViewTest : public QObject
{
    Q_OBJECT

    ManualClock m_clock;
    std::unique_ptr<SharedClockScope> m_clockScope;

    /// Fills the disk and types: the save of it fails.
    void typeOnAFullDisk(ShownNote& view, Tirvelle::Test::FullFilesystem& disk, const QString& text)
    {
        disk.fill();
        view.type(text);
        m_clock.advance(NotesWidgetViewModel::saveDelay);
        QVERIFY(Tirvelle::Test::readingThreadDone());
        QTRY_VERIFY(view.model->saveFailed());
    }

private Q_SLOTS:
    void initTestCase() { m_clockScope = std::make_unique<SharedClockScope>(m_clock); }
    void init()
    {
        // What the previous case asked of the store is done before its files go.
        QVERIFY(Tirvelle::Test::readingThreadDone());
        QDir(DocumentsManager::localContainer()).removeRecursively();
        QDir().mkpath(DocumentsManager::localContainer());
    }

    void aWidgetWithoutANoteShowsTheSample_data()
    {
        QTest::addColumn<bool>("placed");
        // A gallery preview keeps nothing of what is typed into it.
        QTest::newRow("a gallery preview") << false;
        // A placed widget stored with an empty "id" (the kind's sample): what is typed becomes
        // its note, or it would be gone at the next start.
        QTest::newRow("a placed widget with an empty id") << true;
    }
    void aWidgetWithoutANoteShowsTheSample()
    {
        QFETCH(bool, placed);
        NotesWidget preview(true);
        NotesWidget emptyId(Components{{u"id"_qs, QString()}});
        emptyId.setPreview(false);
        NotesWidget& widget = placed ? emptyId : preview;
        ShownNote view(&widget);
        const AttributedText sample = NotesWidgetViewModel::sampleNote();
        QVERIFY(sample.isValid());
        QCOMPARE(sample.firstLine(), QStringLiteral("Here’s a sticky note"));
        QCOMPARE(view.text(), sample.string());
        QVERIFY(!view.model->showHint());
        // The archive keeps every attribute of it.
        const auto archive = NotesArchive::encode(sample);
        QVERIFY(archive);
        const auto decoded = NotesArchive::decode(*archive);
        QVERIFY(decoded && *decoded);
        QCOMPARE(**decoded, sample);

        // Nothing is written for showing it.
        QVERIFY(Tirvelle::Test::readingThreadDone());
        QVERIFY(NotesWidget::notes().isEmpty());

        view.type(QStringLiteral("more"));
        m_clock.advance(1s);
        view.model.reset();
        if (!placed) {
            QVERIFY(NotesWidget::notes().isEmpty());
            QVERIFY(!widget.id());
            return;
        }
        QVERIFY(widget.id() && DocumentsManager::isNoteIdentifier(*widget.id()));
        QCOMPARE(storedText(*widget.id()), sample.string() + u"more"_qs);
        QCOMPARE(widget.components().value(u"id"_qs).toString(), *widget.id());
    }

    void appearingShowsTheNoteOrAnEmptyOne_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<bool>("hint");
        QTest::newRow("no file yet") << std::optional<QString>() << true;
        QTest::newRow("a stored note") << std::optional<QString>(u"Milk\neggs"_qs) << false;
        QTest::newRow("an empty stored note") << std::optional<QString>(u""_qs) << true;
    }
    void appearingShowsTheNoteOrAnEmptyOne()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(bool, hint);
        NotesWidget widget(false);
        if (stored)
            NotesWidget::saveNote(*widget.id(), AttributedText(*stored));
        // Someone else's placeholder state must not leak in: start from the other value.
        auto model = std::make_unique<NotesWidgetViewModel>();
        QTextDocument document(u"left over"_qs);
        PlainNotesEditor editor(&document);
        model->setEditor(&editor);
        model->setWidget(&widget);
        model->appear();
        QTRY_COMPARE(document.toPlainText(), stored.value_or(QString()));
        // The placeholder follows once the current call has returned.
        QTRY_COMPARE(model->showHint(), hint);
        model.reset();
        // Appearing saves nothing.
        QCOMPARE(storedText(*widget.id()), stored);
    }

    void typingSavesOnce500msAfterTheLastEdit()
    {
        NotesWidget widget(false);
        ShownNote view(&widget);
        QVERIFY(view.model->showHint());
        QSignalSpy changes(&DocumentsManager::changes(), &NotesChangeStream::changed);

        // A second and a half of typing, a key every 100 ms: shorter than the bound.
        for (int i = 0; i < 15; ++i) {
            view.type(QStringLiteral("x"));
            QVERIFY(!view.model->showHint());
            m_clock.advance(100ms);
        }
        QVERIFY(changes.isEmpty());
        m_clock.advance(399ms);
        QVERIFY(changes.isEmpty());
        QVERIFY(!storedText(*widget.id()));
        m_clock.advance(1ms);
        QCOMPARE(changes.size(), 1);
        const auto change = changes.first().first().value<NoteChange>();
        QCOMPARE(change.id, *widget.id());
        QCOMPARE(change.object, &widget);
        QCOMPARE(storedText(*widget.id()), QString(15, u'x'));
        m_clock.advance(10s);
        QCOMPARE(changes.size(), 1);

        // Emptying the note brings the placeholder back at once.
        QTextCursor(&view.document).select(QTextCursor::Document);
        view.document.setPlainText(QString());
        QVERIFY(view.model->showHint());
    }

    // Typing that never pauses for the wait is written at least every 2 s all the same: at any
    // moment the note holds everything typed more than 2 s before.
    void steadyTypingIsWrittenAtLeastEvery2s_data()
    {
        QTest::addColumn<int>("keyEveryMs");
        QTest::newRow("a key every 100 ms") << 100;
        QTest::newRow("a key every 200 ms") << 200;
        QTest::newRow("a key every 450 ms") << 450;
    }
    void steadyTypingIsWrittenAtLeastEvery2s()
    {
        QFETCH(int, keyEveryMs);
        NotesWidget widget(false);
        ShownNote view(&widget);
        const std::chrono::milliseconds every(keyEveryMs);
        const auto start = m_clock.elapsed();
        QList<Clock::Duration> typedAt;
        while (m_clock.elapsed() - start < 8s) {
            view.type(QStringLiteral("k"));
            typedAt.append(m_clock.elapsed());
            m_clock.advance(every);
            const auto due = m_clock.elapsed() - NotesWidgetViewModel::saveMaxWait;
            const qsizetype written = std::count_if(
                typedAt.cbegin(), typedAt.cend(), [due](Clock::Duration at) { return at <= due; });
            QVERIFY2(storedText(*widget.id()).value_or(QString()).size() >= written,
                     qPrintable(u"%1 of %2 keys written after %3 ms"_qs
                                    .arg(storedText(*widget.id()).value_or(QString()).size())
                                    .arg(typedAt.size())
                                    .arg(std::chrono::duration_cast<std::chrono::milliseconds>(
                                             m_clock.elapsed() - start)
                                             .count())));
        }
        // The last keys once the typing stops, within the wait after them.
        m_clock.advance(NotesWidgetViewModel::saveDelay);
        QCOMPARE(storedText(*widget.id()), QString(typedAt.size(), u'k'));
    }

    // Quitting or closing the widget within the wait keeps what was typed.
    void aWaitingSaveIsWrittenWhenTheViewGoes_data()
    {
        QTest::addColumn<bool>("quit");
        QTest::addColumn<bool>("widgetGoesFirst");
        QTest::newRow("view destroyed") << false << false;
        QTest::newRow("widget removed, then its view") << false << true;
        QTest::newRow("application quits") << true << false;
    }
    void aWaitingSaveIsWrittenWhenTheViewGoes()
    {
        QFETCH(bool, quit);
        QFETCH(bool, widgetGoesFirst);
        auto widget = std::make_unique<NotesWidget>(false);
        const QString id = *widget->id();
        ShownNote view(widget.get());
        view.type(QStringLiteral("typed just now"));
        m_clock.advance(100ms);
        if (quit) {
            QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit"));
            QCOMPARE(storedText(id), QStringLiteral("typed just now"));
            QVERIFY(!view.model->isSavePending());
            return;
        }
        if (widgetGoesFirst)
            widget.reset();
        view.model.reset();
        QCOMPARE(storedText(id), QStringLiteral("typed just now"));
        // Nothing is left to fire.
        m_clock.advance(1s);
    }

    void switchingNoteSavesTheTypingToTheOldNote_data()
    {
        QTest::addColumn<bool>("toAStoredNote");
        QTest::newRow("another stored note") << true;
        QTest::newRow("a new note") << false;
    }
    void switchingNoteSavesTheTypingToTheOldNote()
    {
        QFETCH(bool, toAStoredNote);
        const QStringList ids = storeNotes(m_clock, {u"first"_qs, u"second"_qs});
        NotesWidget widget(Components{{QString(NotesWidget::idKey), ids[0]}});
        ShownNote view(&widget);
        QCOMPARE(view.text(), u"first"_qs);
        view.type(QStringLiteral(" edited"));
        m_clock.advance(100ms);

        if (toAStoredNote)
            widget.setId(ids[1]);
        else
            widget.newNote();
        QCOMPARE(storedText(ids[0]), u"first edited"_qs);
        QTRY_VERIFY(!view.model->isLoading());
        QCOMPARE(view.text(), toAStoredNote ? u"second"_qs : QString());
        QCOMPARE(view.model->showHint(), !toAStoredNote);
        m_clock.advance(1s);
        QCOMPARE(storedText(*widget.id()),
                 toAStoredNote ? std::optional<QString>(u"second"_qs) : std::nullopt);

        // Typing now goes to the note shown.
        view.type(QStringLiteral("!"));
        m_clock.advance(500ms);
        QCOMPARE(storedText(*widget.id()), toAStoredNote ? u"second!"_qs : u"!"_qs);
        QCOMPARE(storedText(ids[0]), u"first edited"_qs);
    }

    void deletingTheShownNoteMovesToANeighbour_data()
    {
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("next");
        QTest::newRow("oldest: the next one") << 0 << 3 << 1;
        QTest::newRow("middle: the next one") << 1 << 3 << 2;
        QTest::newRow("newest: the one before") << 2 << 3 << 1;
        QTest::newRow("the only note: a new one") << 0 << 1 << -1;
    }
    void deletingTheShownNoteMovesToANeighbour()
    {
        QFETCH(int, shown);
        QFETCH(int, count);
        QFETCH(int, next);
        const QStringList texts{u"one"_qs, u"two"_qs, u"three"_qs};
        const QStringList ids = storeNotes(m_clock, texts.first(count));
        NotesWidget widget(Components{{QString(NotesWidget::idKey), ids[shown]}});
        ShownNote view(&widget);
        // Typing still waiting goes with the note; it never lands on the next one.
        view.type(QStringLiteral(" typed"));

        NotesWidget::deleteNote(ids[shown]);
        QTRY_VERIFY(!view.model->isLoading());
        if (next < 0) {
            QVERIFY(widget.id());
            QVERIFY(!ids.contains(*widget.id()));
            QCOMPARE(view.text(), QString());
        } else {
            QCOMPARE(*widget.id(), ids[next]);
            QCOMPARE(view.text(), texts[next]);
        }
        m_clock.advance(1s);
        QVERIFY(!storedText(ids[shown]));
        QCOMPARE(storedText(*widget.id()),
                 next < 0 ? std::nullopt : std::optional<QString>(texts[next]));
    }

    void deletingAnotherNoteChangesNothing()
    {
        const QStringList ids = storeNotes(m_clock, {u"one"_qs, u"two"_qs});
        NotesWidget widget(Components{{QString(NotesWidget::idKey), ids[0]}});
        ShownNote view(&widget);
        NotesWidget::deleteNote(ids[1]);
        QCOMPARE(*widget.id(), ids[0]);
        QCOMPARE(view.text(), u"one"_qs);
    }

    void saveOfTheShownNoteBySomeoneElseReloads()
    {
        const QStringList ids = storeNotes(m_clock, {u"one"_qs, u"two"_qs});
        NotesWidget widget(Components{{QString(NotesWidget::idKey), ids[0]}});
        NotesWidget other(Components{{QString(NotesWidget::idKey), ids[0]}});
        ShownNote view(&widget);
        ShownNote otherView(&other);

        // Another widget on the same note.
        otherView.type(u" from the other"_qs);
        m_clock.advance(500ms);
        QTRY_COMPARE(view.text(), u"one from the other"_qs);

        // The class's save.
        NotesWidget::saveNote(ids[0], AttributedText(u"by the class"_qs));
        QCOMPARE(view.text(), u"one from the other"_qs);
        QTRY_COMPARE(view.text(), u"by the class"_qs);

        // A save that arrives while the widget moves on never lands on the next note.
        NotesWidget::saveNote(ids[0], AttributedText(u"late"_qs));
        widget.setId(ids[1]);
        QTRY_VERIFY(!view.model->isLoading());
        QCoreApplication::processEvents();
        QCOMPARE(view.text(), u"two"_qs);
    }

    // A widget mirrored on every monitor has a view on each, all on the one model: a save
    // from one view is news to the others.
    void mirroredViewsOfOneWidgetFollowEachOther()
    {
        NotesWidget widget(false);
        ShownNote a(&widget);
        ShownNote b(&widget);
        a.type(u"from A"_qs);
        m_clock.advance(500ms);
        QTRY_COMPARE(b.text(), u"from A"_qs);
        QCOMPARE(a.text(), u"from A"_qs);

        b.type(u", then B"_qs);
        m_clock.advance(500ms);
        QTRY_COMPARE(a.text(), u"from A, then B"_qs);
        QCOMPARE(storedText(*widget.id()), u"from A, then B"_qs);

        // Typing not yet saved in B gives way to A's save, never overwrites it later.
        a.type(u"!"_qs);
        m_clock.advance(100ms);
        b.type(u" (B, unsaved)"_qs);
        m_clock.advance(400ms);
        QTRY_COMPARE(b.text(), u"from A, then B!"_qs);
        m_clock.advance(1s);
        QCOMPARE(storedText(*widget.id()), u"from A, then B!"_qs);
    }

    void theViewsOwnSavesDoNotReload()
    {
        NotesWidget widget(false);
        ShownNote view(&widget);
        view.type(u"abc"_qs);
        m_clock.advance(500ms);
        // Typed on while the save was announced: the view keeps it.
        view.type(u"d"_qs);
        QCoreApplication::processEvents();
        QCOMPARE(view.text(), u"abcd"_qs);
    }

    // Notes are read off the UI thread: the editor holds nothing of the note until it is in,
    // and what is typed meanwhile is not saved over it.
    void theNoteIsReadOffTheUiThread()
    {
        const QStringList ids = storeNotes(m_clock, {u"stored"_qs});
        NotesWidget widget(Components{{QString(NotesWidget::idKey), ids[0]}});
        NotesWidgetViewModel model;
        QTextDocument document(u"left over"_qs);
        PlainNotesEditor editor(&document);
        model.setEditor(&editor);
        model.setWidget(&widget);
        model.appear();
        QVERIFY(model.isLoading());
        QCOMPARE(document.toPlainText(), QString());
        QTextCursor(&document).insertText(u"typed too early"_qs);
        QVERIFY(!model.isSavePending());
        QTRY_VERIFY(!model.isLoading());
        QCOMPARE(document.toPlainText(), u"stored"_qs);
        QCOMPARE(storedText(ids[0]), u"stored"_qs);
    }

    // A save reads the stored note (its creation date stays) before it writes: both on the
    // reading thread, in the order asked, so that the later text is the one that stays. The UI
    // goes on meanwhile and opens no note file.
    void savesReadAndWriteOffTheUiThread()
    {
        const QStringList ids = storeNotes(m_clock, {u"stored"_qs});
        const double created = NotesWidget::notes().first().creationDate;
        NotesWidget widget(Components{{QString(NotesWidget::idKey), ids[0]}});
        ShownNote view(&widget);
        Tirvelle::Test::FileOpenWatch watch({DocumentsManager::localContainer() + u"/Notes"_qs});
        QVERIFY(watch.failed().isEmpty());
        Tirvelle::Test::ReadingThreadHold hold;
        view.type(u", first"_qs);
        m_clock.advance(500ms);
        view.type(u", then"_qs);
        m_clock.advance(500ms);
        QCoreApplication::processEvents();
        QCOMPARE(watch.opened(), QStringList());
        QVERIFY(!view.model->isSavePending());
        QCOMPARE(NotesWidget::loadNote(ids[0])->string(), u"stored"_qs);

        hold.release();
        QCOMPARE(storedText(ids[0]), u"stored, first, then"_qs);
        QCOMPARE(NotesWidget::notes().first().creationDate, created);
        QVERIFY(!view.model->saveFailed());
        QCOMPARE(view.text(), u"stored, first, then"_qs);
    }

    // Whatever else is named like a note (a FIFO, a link to one or to a device) holds up no
    // read of the others, reads nothing in, and is replaced by the first save.
    void specialFilesNamedLikeNotesHoldNothingUp_data() { addSpecialNoteFileRows(); }
    void specialFilesNamedLikeNotesHoldNothingUp()
    {
        QFETCH(QString, kind);
        const QString notes = DocumentsManager::localContainer() + u"/Notes"_qs;
        const QStringList ids = storeNotes(m_clock, {u"real"_qs});
        const QString special = NotesWidget::freshIdentifier();
        const QString path = notes + u'/' + special;
        const QString fifo = DocumentsManager::localContainer() + u"/fifo"_qs;
        QVERIFY(placeSpecialNoteFile(kind, path, fifo));

        // The peak of resident memory from here on: a read of the device would raise it.
        const qint64 before = residentKiB("VmRSS");
        QVERIFY(before > 0);
        {
            QFile clear(u"/proc/self/clear_refs"_qs);
            QVERIFY(clear.open(QIODevice::WriteOnly) && clear.write("5") == 1);
        }
        NotesWidget onSpecial(Components{{QString(NotesWidget::idKey), special}});
        NotesWidget onReal(Components{{QString(NotesWidget::idKey), ids[0]}});
        ShownNote specialView(&onSpecial);
        ShownNote realView(&onReal);
        QCOMPARE(realView.text(), u"real"_qs);
        QCOMPARE(specialView.text(), QString());
        QVERIFY2(residentKiB("VmHWM") - before < 16 * 1024, qPrintable(QString::number(before)));

        specialView.type(u"now a note"_qs);
        m_clock.advance(500ms);
        QCOMPARE(storedText(special), u"now a note"_qs);
        QVERIFY(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink());
        QFile::remove(fifo);
    }

    // With the notes editor: a note goes in whole without counting as an edit, and what the
    // user types is saved with the note's formatting.
    void theNotesEditorIsLoadedAndSaved()
    {
        NotesWidget widget(false);
        NotesWidget::saveNote(*widget.id(), Tirvelle::Test::richNote());
        const AttributedText stored = *NotesWidget::loadNote(*widget.id());
        RichTextContext context;
        NotesWidgetViewModel model;
        model.setContext(&context);
        model.setWidget(&widget);
        QSignalSpy changes(&DocumentsManager::changes(), &NotesChangeStream::changed);
        model.appear();
        QTRY_COMPARE(context.text(), stored);
        QTRY_VERIFY(!model.showHint());
        m_clock.advance(1s);
        QVERIFY(changes.isEmpty());

        QVERIFY(context.keyPressed(Qt::Key_X, Qt::NoModifier, u"x"_qs));
        QTRY_VERIFY(model.isSavePending());
        m_clock.advance(500ms);
        QCOMPARE(changes.size(), 1);
        QVERIFY(Tirvelle::Test::readingThreadDone());
        const AttributedText saved = *NotesWidget::loadNote(*widget.id());
        QCOMPARE(saved, context.text());
        QCOMPARE(saved.string().size(), stored.string().size() + 1);
        QCOMPARE(saved.runs().size(), stored.runs().size());
    }

    // A NUL pasted in (it cannot be archived) once stopped every later save of the note.
    void aPastedNulStopsNoSave()
    {
        NotesWidget widget(false);
        RichTextContext context;
        NotesWidgetViewModel model;
        model.setContext(&context);
        model.setWidget(&widget);
        model.appear();
        QTRY_VERIFY(!model.isLoading());
        QVERIFY(context.keyPressed(Qt::Key_A, Qt::NoModifier, u"a"_qs));
        QGuiApplication::clipboard()->setText(u"x"_qs + QChar(u'\0') + u"y"_qs);
        context.paste();
        QVERIFY(context.keyPressed(Qt::Key_B, Qt::NoModifier, u"b"_qs));
        QTRY_VERIFY(model.isSavePending());
        m_clock.advance(500ms);
        QCOMPARE(storedText(*widget.id()), u"axyb"_qs);
        QVERIFY(!model.saveFailed());
    }

    // A save that cannot be written is no silent success: the view shows it and it is logged;
    // the text stays, and the next save that works clears it.
    void aFailedSaveIsShownAndLogged()
    {
        NotesWidget widget(false);
        ShownNote view(&widget);
        const QString notes = DocumentsManager::localContainer() + u"/Notes"_qs;
        QDir(notes).removeRecursively();
        {
            QFile blocker(notes);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        const auto sink = std::make_shared<Tirvelle::Test::FakeLogSink>();
        const auto previous = Sherlog::setSink(sink);
        QSignalSpy failed(view.model.get(), &NotesWidgetViewModel::saveFailedChanged);
        view.type(u"lost?"_qs);
        m_clock.advance(500ms);
        QVERIFY(Tirvelle::Test::readingThreadDone());
        Sherlog::setSink(previous);
        QVERIFY(view.model->saveFailed());
        QCOMPARE(failed.size(), 1);
        QCOMPARE(sink->lines().size(), 1);
        QCOMPARE(sink->lines().first().level, LogLevel::Error);
        QCOMPARE(view.text(), u"lost?"_qs);

        QFile::remove(notes);
        view.type(u" no"_qs);
        m_clock.advance(500ms);
        QCOMPARE(storedText(*widget.id()), u"lost? no"_qs);
        QVERIFY(!view.model->saveFailed());
    }

    // On a full disk (a real tmpfs as the synced folder): the typing's save fails and shows,
    // the text stays in the editor and the note's file keeps its old bytes.
    void aSaveOnAFullDiskIsShownAndKeepsTheOldNote()
    {
        Tirvelle::Test::FullFilesystem disk;
        if (!disk.error().isEmpty())
            QSKIP(qPrintable(disk.error()));
        UserDefault<QString>(DocumentsManager::syncedFolderKey, QString()).setValue(disk.path());
        NotesWidget widget(false);
        {
            ShownNote view(&widget);
            view.type(u"Shopping"_qs);
            m_clock.advance(500ms);
            QCOMPARE(storedText(*widget.id()), u"Shopping"_qs);
            QFile file(disk.filePath(u"Notes/"_qs + *widget.id()));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray before = file.readAll();
            file.close();
            disk.fill();
            view.type(u" and milk"_qs);
            m_clock.advance(500ms);
            QVERIFY(Tirvelle::Test::readingThreadDone());
            QTRY_VERIFY(view.model->saveFailed());
            QCOMPARE(view.text(), u"Shopping and milk"_qs);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), before);
            disk.empty();
        }
        UserDefault<QString>(DocumentsManager::syncedFolderKey, QString()).setValue(QString());
    }

    // A save that failed on a full disk keeps its text and "Not saved" until it is written: the
    // store's notice lists it meanwhile, it is tried again every 10 s, at quit and when the view
    // goes, to the note it was typed into.
    void aFailedSaveIsKeptUntilItIsWritten_data()
    {
        QTest::addColumn<QString>("then");
        QTest::newRow("tried again after 10 s") << u"wait"_qs;
        QTest::newRow("tried again at quit") << u"quit"_qs;
        QTest::newRow("written when the view goes") << u"view goes"_qs;
        QTest::newRow("written to its note after a switch") << u"switch"_qs;
    }
    void aFailedSaveIsKeptUntilItIsWritten()
    {
        QFETCH(QString, then);
        Tirvelle::Test::FullFilesystem disk;
        if (!disk.error().isEmpty())
            QSKIP(qPrintable(disk.error()));
        UserDefault<QString>(DocumentsManager::syncedFolderKey, QString()).setValue(disk.path());
        NotesWidget widget(false);
        const QString id = *widget.id();
        {
            ShownNote view(&widget);
            view.type(u"Groceries"_qs);
            m_clock.advance(500ms);
            QCOMPARE(storedText(id), u"Groceries"_qs);
            disk.fill();
            view.type(u" and bread"_qs);
            m_clock.advance(500ms);
            QVERIFY(Tirvelle::Test::readingThreadDone());
            QVERIFY(view.model->saveFailed());
            const auto unsaved = unsavedNote(u"Your note “Groceries and bread”"_qs);
            QVERIFY(unsaved);
            QVERIFY2(unsaved->why.contains(u"No space left on device"_qs),
                     qPrintable(unsaved->why));
            // Still full at the first retry: still kept, and tried again later.
            m_clock.advance(NotesWidgetViewModel::retryDelay);
            QVERIFY(Tirvelle::Test::readingThreadDone());
            QVERIFY(view.model->saveFailed());
            QCOMPARE(storedText(id), u"Groceries"_qs);
            if (then == u"switch"_qs)
                widget.newNote();
            disk.empty();
            if (then == u"wait"_qs || then == u"switch"_qs) {
                m_clock.advance(NotesWidgetViewModel::retryDelay);
                QVERIFY(Tirvelle::Test::readingThreadDone());
                QVERIFY(!view.model->saveFailed());
            } else if (then == u"quit"_qs) {
                QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit"));
                QVERIFY(Tirvelle::Test::readingThreadDone());
                QVERIFY(!view.model->saveFailed());
            } else {
                view.model.reset();
            }
            QCOMPARE(storedText(id), u"Groceries and bread"_qs);
            if (then == u"switch"_qs)
                QVERIFY(!storedText(*widget.id()));
        }
        QVERIFY(Tirvelle::Test::readingThreadDone());
        QVERIFY(!unsavedNote(u"Your note “Groceries and bread”"_qs));
        UserDefault<QString>(DocumentsManager::syncedFolderKey, QString()).setValue(QString());
    }

    // The text kept for a note that could not be written is what the note shows when it comes
    // back: in the view that typed it, after another note, or in another view of the note. What
    // is typed there goes on from it, and the file ends as what was seen and typed.
    void aKeptTextIsWhatItsNoteShowsAgain_data()
    {
        QTest::addColumn<QString>("shownIn");
        QTest::newRow("the same view, after another note") << u"same view"_qs;
        QTest::newRow("another widget on the note") << u"another widget"_qs;
        QTest::newRow("a mirrored view of the widget") << u"mirrored view"_qs;
    }
    void aKeptTextIsWhatItsNoteShowsAgain()
    {
        QFETCH(QString, shownIn);
        SyncedDisk disk;
        if (!disk.error().isEmpty())
            QSKIP(qPrintable(disk.error()));
        const QStringList ids = storeNotes(m_clock, {u"Groceries"_qs, u"Other"_qs});
        NotesWidget widget(Components{{QString(NotesWidget::idKey), ids[0]}});
        NotesWidget other(Components{{QString(NotesWidget::idKey), ids[0]}});
        {
            ShownNote view(&widget);
            QCOMPARE(view.text(), u"Groceries"_qs);
            typeOnAFullDisk(view, disk, u" and bread"_qs);
            if (QTest::currentTestFailed())
                return;

            std::unique_ptr<ShownNote> second;
            ShownNote* shown = &view;
            if (shownIn == u"same view"_qs) {
                widget.setId(ids[1]);
                QTRY_COMPARE(view.text(), u"Other"_qs);
                widget.setId(ids[0]);
                QTRY_VERIFY(!view.model->isLoading());
            } else {
                second =
                    std::make_unique<ShownNote>(shownIn == u"mirrored view"_qs ? &widget : &other);
                shown = second.get();
            }
            QCOMPARE(shown->text(), u"Groceries and bread"_qs);
            QVERIFY(shown->model->saveFailed());

            shown->type(u"!"_qs);
            m_clock.advance(500ms);
            QVERIFY(Tirvelle::Test::readingThreadDone());
            QTRY_COMPARE(view.text(), u"Groceries and bread!"_qs);
            disk.empty();
            m_clock.advance(NotesWidgetViewModel::retryDelay);
            QCOMPARE(storedText(ids[0]), u"Groceries and bread!"_qs);
            QTRY_VERIFY(!shown->model->saveFailed());
            QVERIFY(!view.model->saveFailed());
        }
        QCOMPARE(storedText(ids[0]), u"Groceries and bread!"_qs);
    }

    // A save of the note, or a retry of one that failed, still waits on the reading thread (held,
    // as a long folder listing holds it) when the note is deleted: the note stays deleted and
    // nothing of it stays unsaved.
    void aNoteDeletedWhileItsSaveWaitsStaysDeleted_data()
    {
        QTest::addColumn<bool>("retry");
        QTest::newRow("the typing's save") << false;
        QTest::newRow("a retry of a failed save") << true;
    }
    void aNoteDeletedWhileItsSaveWaitsStaysDeleted()
    {
        QFETCH(bool, retry);
        SyncedDisk disk;
        if (!disk.error().isEmpty())
            QSKIP(qPrintable(disk.error()));
        const QStringList ids = storeNotes(m_clock, {u"Trip"_qs, u"Other"_qs});
        NotesWidget widget(Components{{QString(NotesWidget::idKey), ids[0]}});
        {
            ShownNote view(&widget);
            if (retry) {
                typeOnAFullDisk(view, disk, u" plans"_qs);
                if (QTest::currentTestFailed())
                    return;
                disk.empty();
            }
            {
                Tirvelle::Test::ReadingThreadHold hold;
                if (retry) {
                    m_clock.advance(NotesWidgetViewModel::retryDelay);
                } else {
                    view.type(u" plans"_qs);
                    m_clock.advance(500ms);
                }
                QVERIFY(!view.model->isSavePending());
                NotesWidget::deleteNote(ids[0]);
            }
            QTRY_COMPARE(view.text(), u"Other"_qs);
            QCOMPARE(*widget.id(), ids[1]);
            m_clock.advance(NotesWidgetViewModel::retryDelay);
            QVERIFY(!storedText(ids[0]));
            QVERIFY(!view.model->saveFailed());
        }
        QVERIFY(!storedText(ids[0]));
        QVERIFY(!unsavedNote(u"Your note “Trip plans”"_qs));
    }

    // A note whose text could not be written, deleted once its widget has gone: it is no longer
    // unsaved (the quit would tell it lost), and no later try writes it back.
    void aNoteDeletedAfterItsViewHasGoneIsNoLongerUnsaved()
    {
        SyncedDisk disk;
        if (!disk.error().isEmpty())
            QSKIP(qPrintable(disk.error()));
        const QStringList ids = storeNotes(m_clock, {u"Trip"_qs});
        {
            NotesWidget widget(Components{{QString(NotesWidget::idKey), ids[0]}});
            ShownNote view(&widget);
            typeOnAFullDisk(view, disk, u" plans"_qs);
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY(Tirvelle::Test::readingThreadDone());
        QVERIFY(unsavedNote(u"Your note “Trip plans”"_qs));
        NotesWidget::deleteNote(ids[0]);
        QVERIFY(!unsavedNote(u"Your note “Trip plans”"_qs));
        disk.empty();
        m_clock.advance(NotesWidgetViewModel::retryDelay);
        QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit"));
        QVERIFY(!storedText(ids[0]));
        QVERIFY(!unsavedNote(u"Your note “Trip plans”"_qs));
    }

    // Two widgets on one note, both typed into within the wait, the older widget last: at the
    // write when the display goes and at the quit, the text typed last is the one written.
    void theTextTypedLastIsWrittenAtTheEnd_data()
    {
        QTest::addColumn<bool>("quit");
        QTest::newRow("the display goes") << false;
        QTest::newRow("the application quits") << true;
    }
    void theTextTypedLastIsWrittenAtTheEnd()
    {
        QFETCH(bool, quit);
        const QStringList ids = storeNotes(m_clock, {u"Note"_qs});
        NotesWidget older(Components{{QString(NotesWidget::idKey), ids[0]}});
        NotesWidget newer(Components{{QString(NotesWidget::idKey), ids[0]}});
        ShownNote typedLast(&older);
        ShownNote typedFirst(&newer);
        typedFirst.type(u", typed first"_qs);
        m_clock.advance(100ms);
        typedLast.type(u", typed last"_qs);
        m_clock.advance(100ms);
        if (quit) {
            QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit"));
            QCOMPARE(storedText(ids[0]), u"Note, typed last"_qs);
        } else {
            NotesWidgetViewModel::writeAllNow();
            QCOMPARE(NotesWidget::loadNote(ids[0])->string(), u"Note, typed last"_qs);
        }
    }

    // The display goes a moment after the shown note was deleted, while its neighbours are
    // still read behind a held write: by the end of the write when the display goes the widget
    // has moved on to the next note, as at the quit, so the list written after it names that one.
    void aNoteDeletedJustBeforeTheDisplayGoesMovesTheWidgetOn()
    {
        const QStringList ids = storeNotes(m_clock, {u"Trip"_qs, u"Other"_qs});
        NotesWidget widget(Components{{QString(NotesWidget::idKey), ids[0]}});
        ShownNote view(&widget);
        {
            Tirvelle::Test::ReadingThreadHold hold;
            NotesWidget::deleteNote(ids[0]);
            QTRY_VERIFY(view.model->isLoading());
            QCOMPARE(*widget.id(), ids[0]);
        }
        // The write is let go; no turn of the event loop comes before the end.
        NotesWidgetViewModel::writeAllNow();
        QCOMPARE(*widget.id(), ids[1]);
    }

    // A migrated note that cannot be written yet: "Not saved", no typing that would be written
    // before it, and the note in the editor once a later try writes it.
    void aMigrationThatCannotBeWrittenIsShownUntilItIs()
    {
        Tirvelle::Test::FullFilesystem disk;
        if (!disk.error().isEmpty())
            QSKIP(qPrintable(disk.error()));
        UserDefault<QString>(DocumentsManager::syncedFolderKey, QString()).setValue(disk.path());
        QVERIFY(QDir(disk.path()).mkpath(u"Notes"_qs));
        disk.fill();
        NotesWidget widget(Components{{u"content"_qs, u"Call mum"_qs}});
        {
            QTextDocument document;
            PlainNotesEditor editor{&document};
            NotesWidgetViewModel model;
            model.setEditor(&editor);
            model.setWidget(&widget);
            model.appear();
            QVERIFY(Tirvelle::Test::readingThreadDone());
            QTRY_VERIFY(model.saveFailed());
            QVERIFY(model.isLoading());

            disk.empty();
            m_clock.advance(NotesWidget::storeRetryDelay);
            QTRY_VERIFY(!widget.isNoteUnstored());
            QTRY_COMPARE(document.toPlainText(), u"Call mum"_qs);
            QVERIFY(!model.isLoading());
            QVERIFY(!model.saveFailed());
        }
        UserDefault<QString>(DocumentsManager::syncedFolderKey, QString()).setValue(QString());
    }

    // The view as it is drawn: the placeholder where the text starts, the drag handle in dark
    // grey, the editor's scroll knob black at 20 %, and a save that failed shown.
    void theViewIsDrawnAsDescribed_data()
    {
        QTest::addColumn<WidgetSizeType>("size");
        QTest::addColumn<double>("inset");
        QTest::newRow("small") << WidgetSizeType::small << 10.0;
        QTest::newRow("medium") << WidgetSizeType::medium << 17.0;
    }
    void theViewIsDrawnAsDescribed()
    {
        QFETCH(WidgetSizeType, size);
        QFETCH(double, inset);
        NotesWidget widget(false);
        widget.editWindow([size](WidgetWindow& window) {
            window.setSizeType(size);
            window.setColor(WidgetColor::raw(QColor(Qt::white)));
        });
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/qt/qml"_qs);
        Tirvelle::Test::HostedWidgetView view(engine, widget);
        QVERIFY(view.isReady());
        auto* edit = view.find(u"richTextEdit"_qs);
        QVERIFY(edit);
        // The text container's inset (H - 4) inside the 4-point margin, and the line's padding.
        QCOMPARE(edit->mapToScene(QPointF()).x(), inset + 5);
        QCOMPARE(view.place(u"notePlaceholder"_qs).x(), inset + 5);

        auto* handle = view.find(u"dragHandle"_qs);
        QCOMPARE(handle->property("color").value<QColor>(), QColor::fromRgbF(0.2f, 0.2f, 0.2f));
        QTest::mouseMove(&view.window(), view.place(u"noteEditor"_qs).center().toPoint());
        QTRY_COMPARE(handle->opacity(), 1.0);
        QColor darkest = Qt::white;
        const QImage drawn = view.window().grabWindow();
        const QRect dots = view.place(u"dragHandle"_qs).toRect();
        for (int y = dots.top(); y <= dots.bottom(); ++y) {
            for (int x = dots.left(); x <= dots.right(); ++x) {
                if (QColor(drawn.pixel(x, y)).lightness() < darkest.lightness())
                    darkest = drawn.pixel(x, y);
            }
        }
        QVERIFY2(std::abs(darkest.red() - 51) < 12 && darkest.red() == darkest.blue(),
                 qPrintable(darkest.name()));

        auto* scroller = view.find(u"editorScroller"_qs);
        QVERIFY(scroller);
        QCOMPARE(scroller->property("knobColor").value<QColor>(), QColor::fromRgbF(0, 0, 0, 0.2f));
        QVERIFY(!scroller->isVisible());
        // Lines enough to scroll: the knob shows.
        QQuickItem* notesView = view.find(u"notesWidgetView"_qs);
        auto* context = notesView->property("editorContext").value<RichTextContext*>();
        QVERIFY(context);
        context->setText(AttributedText(QString(u"line\n"_qs).repeated(60)));
        QTRY_VERIFY(scroller->isVisible());

        QVERIFY(!view.shows(u"noteNotSaved"_qs));
        const QString notes = DocumentsManager::localContainer() + u"/Notes"_qs;
        QDir(notes).removeRecursively();
        {
            QFile blocker(notes);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        QVERIFY(context->keyPressed(Qt::Key_X, Qt::NoModifier, u"x"_qs));
        auto* model =
            qobject_cast<NotesWidgetViewModel*>(notesView->property("viewModel").value<QObject*>());
        QVERIFY(model);
        QTRY_VERIFY(model->isSavePending());
        m_clock.advance(500ms);
        QTRY_VERIFY(view.shows(u"noteNotSaved"_qs));
        QFile::remove(notes);
    }

    // A loaded note is drawn as stored: a paragraph holding a character Qt keeps for an object
    // (U+FFFC, which also starts a list item as its marker) or a control is drawn with its text,
    // and typing beside it keeps it drawn; the stored text stays as it was.
    void aParagraphWithAnObjectCharacterIsDrawn_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("U+FFFC inside") << u"Title\nP1 ok\nP2 a\uFFFCb tail\nP3 ok"_qs;
        QTest::newRow("U+FFFC at the start") << u"Title\nP1 ok\n\uFFFCP2 tail\nP3 ok"_qs;
        QTest::newRow("U+FFFC twice, at the end") << u"Title\nP1 ok\nP2 tail\uFFFC\uFFFC\nP3 ok"_qs;
        QTest::newRow("U+FFFC alone in a paragraph") << u"Title\nP1 ok\n\uFFFC\nP3 ok"_qs;
        QTest::newRow("U+FFFC in the title") << u"T\uFFFCitle\nP1 ok\nP2 tail\nP3 ok"_qs;
        QTest::newRow("U+FDD0 and U+FDD1, Qt's frame marks")
            << u"Title\nP1 ok\nP2 a\uFDD0b\uFDD1c tail\nP3 ok"_qs;
        QTest::newRow("controls and U+FFFE")
            << u"Title\nP1 ok\nP2 \u0001a\u001fb\uFFFE tail\nP3 ok"_qs;
    }
    void aParagraphWithAnObjectCharacterIsDrawn()
    {
        QFETCH(QString, text);
        NotesWidget widget(false);
        widget.editWindow([](WidgetWindow& window) {
            window.setSizeType(WidgetSizeType::medium);
            window.setColor(WidgetColor::raw(QColor(Qt::white)));
        });
        NotesWidget::saveNote(*widget.id(), AttributedText(text));
        const AttributedText stored = *NotesWidget::loadNote(*widget.id());
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/qt/qml"_qs);
        Tirvelle::Test::HostedWidgetView view(engine, widget);
        QVERIFY(view.isReady());
        auto* edit = view.find(u"richTextEdit"_qs);
        QVERIFY(edit);
        auto* context =
            view.find(u"notesWidgetView"_qs)->property("editorContext").value<RichTextContext*>();
        QVERIFY(context);
        QTRY_COMPARE(context->text(), stored);
        QTextDocument* document = context->document();
        // The letters and digits with no dark pixel where they are laid out, as drawn.
        auto undrawn = [&] {
            QTest::qWait(0);
            const QImage drawn = view.window().grabWindow();
            QString missing;
            for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
                const QPointF origin = block.layout()->position();
                const QString characters = block.text();
                for (int i = 0; i < characters.size(); ++i) {
                    if (!characters[i].isLetterOrNumber())
                        continue;
                    const QTextLine line = block.layout()->lineForTextPosition(i);
                    const QRectF place(origin.x() + line.cursorToX(i), origin.y() + line.y(),
                                       line.cursorToX(i + 1) - line.cursorToX(i), line.height());
                    const QRect box =
                        QRectF(edit->mapToScene(place.topLeft()), place.size()).toRect() &
                        drawn.rect();
                    bool dark = false;
                    for (int y = box.top(); y <= box.bottom() && !dark; ++y) {
                        for (int x = box.left(); x <= box.right() && !dark; ++x)
                            dark = qGray(drawn.pixel(x, y)) < 128;
                    }
                    if (!dark)
                        missing.append(characters[i]);
                }
            }
            return missing;
        };
        QTRY_VERIFY2(undrawn().isEmpty(), qPrintable(undrawn()));

        // Put in by the TextEdit right after the object character (as an input method does),
        // typed at the paragraph's end, and made bold, the text is drawn too.
        const int object = int(text.indexOf(u'\uFFFC'));
        const int place = object >= 0 ? object + 1 : int(text.indexOf(u" tail"_qs));
        QVERIFY(
            QMetaObject::invokeMethod(edit, "insert", Q_ARG(int, place), Q_ARG(QString, u"z"_qs)));
        const int end = int(text.indexOf(u"\nP3"_qs)) + 1;
        edit->setProperty("cursorPosition", end);
        QVERIFY(context->keyPressed(Qt::Key_Y, Qt::NoModifier, u"y"_qs));
        QTRY_VERIFY2(undrawn().isEmpty(), qPrintable(undrawn()));
        // A style over it all.
        QVERIFY(QMetaObject::invokeMethod(edit, "selectAll"));
        context->setBold(true);
        QTRY_VERIFY2(undrawn().isEmpty(), qPrintable(undrawn()));
        QString typed = text;
        typed.insert(end - 1, u'y').insert(place, u'z');
        QCOMPARE(context->text().string(), typed);
        auto* model = qobject_cast<NotesWidgetViewModel*>(
            view.find(u"notesWidgetView"_qs)->property("viewModel").value<QObject*>());
        QTRY_VERIFY(model->isSavePending());
        m_clock.advance(500ms);
        QCOMPARE(storedText(*widget.id()), typed);
    }

    void textIsWhiteOnlyOnABlackishWidget_data()
    {
        QTest::addColumn<QColor>("widgetColor");
        QTest::addColumn<QColor>("text");
        QTest::newRow("black") << QColor(Qt::black) << QColor(Qt::white);
        QTest::newRow("near black") << QColor::fromRgbF(0.09f, 0.05f, 0.0f) << QColor(Qt::white);
        QTest::newRow("dark grey") << QColor::fromRgbF(0.1f, 0.1f, 0.1f) << QColor(Qt::black);
        QTest::newRow("yellow") << QColor(255, 214, 10) << QColor(Qt::black);
        QTest::newRow("white") << QColor(Qt::white) << QColor(Qt::black);
        QTest::newRow("invalid") << QColor() << QColor(Qt::black);
    }
    void textIsWhiteOnlyOnABlackishWidget()
    {
        QFETCH(QColor, widgetColor);
        QFETCH(QColor, text);
        QCOMPARE(NotesWidgetViewModel::textColorFor(widgetColor), text);
    }

    void theTextColourFollowsTheWidget()
    {
        NotesWidget widget(true);
        ShownNote view(&widget);
        QSignalSpy spy(view.model.get(), &NotesWidgetViewModel::textColorChanged);
        widget.editWindow(
            [](WidgetWindow& window) { window.setColor(WidgetColor::raw(QColor(Qt::black))); });
        QCOMPARE(view.model->textColor(), QColor(Qt::white));
        QCOMPARE(spy.size(), 1);
    }
};

TIRVELLE_TEST_MAIN(NotesWidgetViewTest)
#include "tst_NotesWidgetView.moc"
