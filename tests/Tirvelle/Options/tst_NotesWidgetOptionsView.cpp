/*
 * Tests the notes widget's options page against notes written into the local documents container.
 * Notes are stored a manual day apart so that their order and dates can be predicted. A harness
 * shows the page for a widget, and the helpers read the listed rows, open the list page and wait
 * for exports. Each case starts from an empty container, and only after the previous case's reads
 * on the reading thread have finished. The cases cover listing and checking, undatable stored
 * numbers, choosing and starting notes, confirmed deletion, and keeping reads off the UI thread.
 * They also cover export names, the bytes an export writes and how it fails.
 */
#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Notes/DocumentsManager.h"
#include "Brannox/Notes/NotesWidget.h"
#include "Tirvelle/Options/NotesWidgetOptions.h"
#include "tests/Brannox/Notes/ReadingThreadHold.h"
#include "tests/Support/FakeLogSink.h"
#include "tests/Support/ItemTree.h"
#include "tests/Support/ManualClock.h"
#include "tests/Support/OptionsPageHarness.h"
#include "tests/Support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <chrono>

using Brannox::AttributedText;
using Brannox::Components;
using Brannox::NotesWidget;
using Tirvelle::NotesWidgetOptions;
using Tirvelle::Test::ManualClock;
using Tirvelle::Test::SharedClockScope;
using namespace std::chrono_literals;

namespace {

/// The listed rows' titles, top to bottom, and which one has its check mark shown.
struct Listed
{
    // Row titles in index order, so position i is the row named note-i.
    QStringList titles;
    // Stays -1 when no row's check mark is fully opaque.
    int checked = -1;
};

// Walks note-0, note-1 and so on, and stops at the first index with no row, so a gap in the
// numbering hides every later row. When several check marks are opaque, the highest index wins.
Listed listed(const Tirvelle::Test::ShownOptionsPage& shown)
{
    Listed result;
    for (int i = 0;; ++i) {
        QQuickItem* row = shown.find(u"note-"_qs + QString::number(i));
        if (!row)
            break;
        result.titles.append(
            Tirvelle::Test::findItem(row, u"noteTitle"_qs)->property("text").toString());
        if (Tirvelle::Test::findItem(row, u"checkmark"_qs)->opacity() == 1)
            result.checked = i;
    }
    return result;
}

/// Opens the list page and waits until it has slid in.
bool openList(Tirvelle::Test::ShownOptionsPage& shown)
{
    // The current note's title row is what opens the list, so a failed click means the list never
    // opens.
    if (!shown.click(u"currentNoteTitle"_qs))
        return false;
    QQuickItem* page = shown.find(u"detailsPage"_qs);
    // An x of 0 means the slide-in animation has finished. The result is false when the page is
    // missing or the wait times out.
    return page && QTest::qWaitFor([page] { return page->x() == 0; });
}

/// The export's outcome, once it has run; none when it never answers.
std::optional<bool> exported(const QString& id, const QString& path)
{
    // Context object passed with the callback to exportNote; it lives only as long as this call.
    QObject receiver;
    std::optional<bool> result;
    NotesWidgetOptions::exportNote(id, QUrl::fromLocalFile(path), &receiver,
                                   [&result](bool written) { result = written; });
    // QTest::qWaitFor keeps processing events until the callback has set a value. A timeout is
    // reported as nullopt, which stays apart from a failed export (false).
    if (!QTest::qWaitFor([&result] { return result.has_value(); }))
        return std::nullopt;
    return result;
}

} // namespace

// The notes widget's page: the current note's title, the list of stored notes with the chosen
// one checked, choosing, starting and deleting a note, and exporting one as plain text.
class TestNotesWidgetOptionsView : public QObject
{
    Q_OBJECT

    ManualClock m_clock;
    // Created in initTestCase and held for the whole run, so every case stores and reads through
    // the same manual clock.
    std::unique_ptr<SharedClockScope> m_clockScope;
    Tirvelle::Test::OptionsPageHarness m_harness;
    // Identifiers of the notes stored by the current case, in storing order, so index 0 is the
    // oldest.
    QStringList m_ids;

    /// Notes stored one after another, oldest first.
    void store(const QStringList& texts)
    {
        for (const QString& text : texts) {
            m_ids.append(NotesWidget::freshIdentifier());
            NotesWidget::saveNote(m_ids.last(), AttributedText(text));
            // The one-day step gives each note a later creation time than the one before it. That
            // is what makes the listing order and the shown dates predictable.
            m_clock.advance(24h);
        }
    }

private Q_SLOTS:
    void initTestCase() { m_clockScope = std::make_unique<SharedClockScope>(m_clock); }
    void init()
    {
        // What the previous case asked of the store is done before its files go.
        QVERIFY(Tirvelle::Test::readingThreadDone());
        // Wiping the whole container and the id list gives each case no stored notes and no
        // leftover identifiers.
        m_ids.clear();
        QDir(Brannox::DocumentsManager::localContainer()).removeRecursively();
    }

    void withoutNotesOnlyTheNewNoteRow()
    {
        NotesWidget widget(false);
        const auto shown = m_harness.show(widget);
        QVERIFY(shown);
        // With no notes stored, the current-note title is empty.
        QCOMPARE(shown->find(u"currentNoteTitle"_qs)->property("text").toString(), QString());
        QVERIFY(openList(*shown));
        QVERIFY(shown->find(u"newNoteRow"_qs));
        QVERIFY(!shown->find(u"note-0"_qs));
    }

    void listsTheNotesOldestFirstWithTheShownOneChecked()
    {
        // The first text shows a title taken from its first line ("Groceries"), and the empty text
        // shows the "New Note" placeholder.
        store({u"Groceries\nmilk"_qs, QString(), u"Ideas"_qs});
        NotesWidget widget(Components{{QString(NotesWidget::idKey), m_ids[2]}});
        const auto shown = m_harness.show(widget);
        QVERIFY(shown);
        // QTRY because the title is filled in only after the notes are read off the UI thread.
        QTRY_COMPARE(shown->find(u"currentNoteTitle"_qs)->property("text").toString(), u"Ideas"_qs);
        QVERIFY(openList(*shown));
        QTRY_VERIFY(shown->find(u"note-2"_qs));
        const Listed rows = listed(*shown);
        QCOMPARE(rows.titles, (QStringList{u"Groceries"_qs, u"New Note"_qs, u"Ideas"_qs}));
        // Index 2 is checked because the widget was built with the third stored identifier.
        QCOMPARE(rows.checked, 2);
        // Creation days, a day apart, in the locale's short form.
        const QDateTime second = QDateTime(QDate(2026, 1, 2), QTime(9, 0), Qt::UTC).toLocalTime();
        QCOMPARE(Tirvelle::Test::findItem(shown->find(u"note-1"_qs), u"noteDate"_qs)
                     ->property("text")
                     .toString(),
                 QLocale().toString(second.date(), QLocale::ShortFormat));
    }

    // A stored number that is no date (files come from a synced folder) lists no date.
    void aStoredNumberThatIsNoDateListsNone_data()
    {
        // Each row writes a creation time in seconds that cannot stand for a usable date: NaN, and
        // very large values in either direction.
        QTest::addColumn<double>("seconds");
        QTest::newRow("NaN") << std::nan("");
        QTest::newRow("1e300") << 1e300;
        QTest::newRow("-1e300") << -1e300;
    }
    void aStoredNumberThatIsNoDateListsNone()
    {
        QFETCH(double, seconds);
        const QString id = NotesWidget::freshIdentifier();
        const QString folder = Brannox::DocumentsManager::localContainer() + u"/Notes"_qs;
        // The note file is written by hand into the Notes folder, named by its identifier, just as
        // a synced copy would arrive.
        QDir().mkpath(folder);
        QFile file(folder + u'/' + id);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(Brannox::NoteDocument{{id, u"odd"_qs, seconds}, "content", {}}.serialized());
        file.close();
        // notes() still lists the file with its stored title; only the date text comes back empty.
        const QVariantList notes = NotesWidgetOptions::notes();
        QCOMPARE(notes.size(), 1);
        QCOMPARE(notes.first().toMap().value(u"title"_qs).toString(), u"odd"_qs);
        QCOMPARE(notes.first().toMap().value(u"date"_qs).toString(), QString());
    }

    void tappingARowChoosesItsNoteOnlyWhenItDiffers()
    {
        store({u"one"_qs, u"two"_qs});
        NotesWidget widget(Components{{QString(NotesWidget::idKey), m_ids[0]}});
        const auto shown = m_harness.show(widget);
        QVERIFY(shown);
        QVERIFY(openList(*shown));
        QTRY_VERIFY(shown->find(u"note-1"_qs));
        QSignalSpy changes(&widget, &NotesWidget::idChanged);

        // note-0 is already the chosen note, so tapping it must not emit idChanged.
        QVERIFY(shown->click(u"note-0"_qs));
        // Lets any queued signal land before the count is checked, so a late change would still be
        // caught.
        QCoreApplication::processEvents();
        QCOMPARE(changes.size(), 0);

        QVERIFY(shown->click(u"note-1"_qs));
        QTRY_COMPARE(*widget.id(), m_ids[1]);
        // Exactly one change for the tap on a different row, after which the check mark moves to
        // that row.
        QCOMPARE(changes.size(), 1);
        QTRY_COMPARE(listed(*shown).checked, 1);
    }

    void aNewNoteIsNeitherListedNorTitledUntilSaved()
    {
        store({u"one"_qs});
        NotesWidget widget(Components{{QString(NotesWidget::idKey), m_ids[0]}});
        const auto shown = m_harness.show(widget);
        QVERIFY(shown);
        QVERIFY(openList(*shown));
        QTRY_VERIFY(shown->find(u"newNoteRow"_qs));
        QVERIFY(shown->click(u"newNoteRow"_qs));
        // The new-note row gives the widget a fresh identifier that differs from the stored one.
        QTRY_VERIFY(*widget.id() != m_ids[0]);
        // Once the list is read again.
        QTRY_COMPARE(shown->page->property("currentTitle").toString(), QString());
        // The unsaved note is not listed, so no row is checked and no file exists under its
        // identifier.
        QCOMPARE(listed(*shown).titles, QStringList{u"one"_qs});
        QCOMPARE(listed(*shown).checked, -1);
        QVERIFY(!QFile::exists(Brannox::DocumentsManager::localContainer() + u"/Notes/"_qs +
                               *widget.id()));
    }

    void deletingAsksFirst_data()
    {
        // The button to click on the confirmation; empty means clicking the sheet itself, away
        // from both buttons.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("confirmed") << u"confirmDeleteButton"_qs << true;
        QTest::newRow("cancelled") << u"cancelDeleteButton"_qs << false;
        QTest::newRow("dismissed beside the question") << QString() << false;
    }
    void deletingAsksFirst()
    {
        QFETCH(QString, answer);
        QFETCH(bool, deleted);
        store({u"one"_qs, u"two"_qs});
        NotesWidget widget(Components{{QString(NotesWidget::idKey), m_ids[0]}});
        const auto shown = m_harness.show(widget);
        QVERIFY(shown);
        QVERIFY(openList(*shown));
        QTRY_VERIFY(shown->find(u"note-1"_qs));
        // The confirmation exists from the start but stays hidden until a delete is chosen.
        QVERIFY(!shown->find(u"deleteConfirmation"_qs)->isVisible());

        // A click on the row's menu, in its middle and as near its right edge as a user may
        // click: it opens the menu and chooses nothing.
        QQuickItem* row = shown->find(u"note-1"_qs);
        QQuickItem* menuButton = Tirvelle::Test::findItem(row, u"noteMenuButton"_qs);
        // The row's menu is its own QQuickWindow, found as a child of the row.
        auto* menu = row->findChild<QQuickWindow*>();
        QVERIFY(menu);
        // Clicks once in the middle of the menu button and once 1.5 pixels inside its right edge.
        // A menu left open by the first click is closed through its presented property, so each
        // click is tested from a closed menu.
        for (const double x : {menuButton->width() / 2, menuButton->width() - 1.5}) {
            if (menu->isVisible()) {
                menu->setProperty("presented", false);
                QTRY_VERIFY(!menu->isVisible());
            }
            QTest::mouseClick(
                &shown->window, Qt::LeftButton, Qt::NoModifier,
                menuButton->mapToScene(QPointF(x, menuButton->height() / 2)).toPoint());
            QTRY_VERIFY(menu->isVisible());
            QCoreApplication::processEvents();
            // Opening the menu must not choose the row's note.
            QCOMPARE(*widget.id(), m_ids[0]);
        }
        QQuickItem* deleteItem = Tirvelle::Test::findItem(menu->contentItem(), u"deleteItem"_qs);
        QVERIFY(deleteItem);
        // The menu window must be exposed before a click sent to it is delivered. The point is
        // mapped into the menu's own scene, because the event goes to the menu window and not to
        // the page's window.
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QTest::mouseClick(
            menu, Qt::LeftButton, Qt::NoModifier,
            deleteItem->mapToScene(QPointF(deleteItem->width() / 2, deleteItem->height() / 2))
                .toPoint());
        QTRY_VERIFY(!menu->isVisible());
        QTRY_VERIFY(shown->find(u"deleteConfirmation"_qs)->isVisible());
        QCOMPARE(shown->find(u"deleteQuestion"_qs)->property("text").toString(),
                 u"Are you sure you want to delete two?"_qs);
        if (answer.isEmpty()) {
            QQuickItem* sheet = shown->find(u"deleteConfirmation"_qs);
            // Point (10, 10) of the sheet lies beside the question and its buttons, which counts
            // as a dismissal.
            QTest::mouseClick(&shown->window, Qt::LeftButton, Qt::NoModifier,
                              sheet->mapToScene(QPointF(10, 10)).toPoint());
        } else {
            QVERIFY(shown->click(answer));
        }
        QTRY_VERIFY(!shown->find(u"deleteConfirmation"_qs)->isVisible());
        // Every answer clears the page's note awaiting deletion, whether it comes back null or
        // invalid.
        QVERIFY(shown->page->property("deletingNote").isNull() ||
                !shown->page->property("deletingNote").isValid());
        // The note is gone from the store only when the deletion was confirmed.
        QCOMPARE(NotesWidget::loadNote(m_ids[1]).has_value(), !deleted);
        QTRY_COMPARE(listed(*shown).titles,
                     deleted ? QStringList{u"one"_qs} : (QStringList{u"one"_qs, u"two"_qs}));
        // The page never moves the widget itself.
        QCOMPARE(*widget.id(), m_ids[0]);
    }

    // The list and the export read notes, files of a possibly synced folder: never on the UI
    // thread, which goes on meanwhile; the list fills in once read.
    void theListAndTheExportReadNothingOnTheUiThread()
    {
        store({u"one"_qs, u"two"_qs});
        NotesWidget widget(Components{{QString(NotesWidget::idKey), m_ids[0]}});
        QTemporaryDir folder;
        const QString path = folder.filePath(u"one.txt"_qs);
        // Records which files under the Notes folder are opened; an empty failed() list means the
        // watch was set up.
        Tirvelle::Test::FileOpenWatch watch(
            {Brannox::DocumentsManager::localContainer() + u"/Notes"_qs});
        QVERIFY(watch.failed().isEmpty());
        // Holds the reading thread so that nothing queued to it can run until release().
        Tirvelle::Test::ReadingThreadHold hold;
        const auto shown = m_harness.show(widget);
        QVERIFY(shown);
        QVERIFY(openList(*shown));
        NotesWidgetOptions::exportNote(m_ids[0], QUrl::fromLocalFile(path));
        QCoreApplication::processEvents();
        // With the reading thread held and the UI thread's events processed, nothing has opened a
        // note file, no row exists and no export has been written. So neither the list nor the
        // export read on the UI thread.
        QCOMPARE(watch.opened(), QStringList());
        QVERIFY(!shown->find(u"note-0"_qs));
        QVERIFY(!QFile::exists(path));

        hold.release();
        // After the release the queued reads run: the list fills in, the widget's note is checked
        // and titled, and the export is written.
        QTRY_COMPARE(listed(*shown).titles, (QStringList{u"one"_qs, u"two"_qs}));
        QCOMPARE(listed(*shown).checked, 0);
        QCOMPARE(shown->find(u"currentNoteTitle"_qs)->property("text").toString(), u"one"_qs);
        QTRY_VERIFY(QFile::exists(path));
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The export holds only the note's plain text, here "one".
        QCOMPARE(written.readAll(), QByteArray("one"));
    }

    void exportNames_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::newRow("a title") << u"Groceries"_qs << u"Groceries.txt"_qs;
        QTest::newRow("an empty title") << QString() << u".txt"_qs;
        // Slashes in a title become '-', so the exported name stays a single file name inside the
        // export folder. An empty title still gets the .txt extension.
        QTest::newRow("a folder in the title") << u"../../.profile"_qs << u"..-..-.profile.txt"_qs;
    }
    void exportNames()
    {
        QFETCH(QString, title);
        QFETCH(QString, name);
        QCOMPARE(NotesWidgetOptions::exportName(title), name);
        const QUrl proposal = NotesWidgetOptions::exportProposal(title);
        // The proposed URL joins the export folder with the same name that exportName returns.
        QCOMPARE(QFileInfo(proposal.toLocalFile()).fileName(), name);
        QCOMPARE(QFileInfo(proposal.toLocalFile()).absolutePath(),
                 QDir(NotesWidgetOptions::exportFolder().toLocalFile()).absolutePath());
    }

    void exportWritesThePlainTextInUtf8()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(u"note.txt"_qs);
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // A longer existing file at the target checks that the export replaces it whole rather
        // than writing over its start.
        old.write("a much longer older file that must not show through");
        old.close();

        AttributedText text;
        text.append(u"Straße 🍔\n"_qs,
                    {{AttributedText::fontKey, Brannox::TextFont{u"Bold"_qs, 20}}});
        text.append(u"second"_qs);
        const QString id = NotesWidget::freshIdentifier();
        NotesWidget::saveNote(id, text);
        QCOMPARE(exported(id, path), true);
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // Expected bytes are the UTF-8 encoding of both appended parts, including the non-ASCII
        // letter and the emoji.
        QCOMPARE(written.readAll(), u"Straße 🍔\nsecond"_qs.toUtf8());
    }

    void exportOfAVanishedNoteOrToANonFolderFails()
    {
        const auto sink = std::make_shared<Tirvelle::Test::FakeLogSink>();
        // Swaps in a fake sink that records log lines, keeping the previous sink so it can be put
        // back.
        const auto previous = Brannox::Sherlog::setSink(sink);
        QTemporaryDir folder;
        // Gone: nothing is written and nothing said.
        QCOMPARE(exported(NotesWidget::freshIdentifier(), folder.filePath(u"a"_qs)), false);
        QVERIFY(!QFile::exists(folder.filePath(u"a"_qs)));
        QVERIFY(sink->lines().isEmpty());

        // A folder that does not exist: logged.
        const QString id = NotesWidget::freshIdentifier();
        NotesWidget::saveNote(id, AttributedText(u"x"_qs));
        QCOMPARE(exported(id, folder.filePath(u"missing/a.txt"_qs)), false);
        // The previous sink is restored before the remaining checks, so a failure in them leaves
        // normal logging in place.
        Brannox::Sherlog::setSink(previous);
        QCOMPARE(sink->lines().size(), 1);
        QCOMPARE(sink->lines().first().level, Brannox::LogLevel::Error);
        // The missing folder gives exactly one line, at error level, whose origin function is the
        // export's.
        QCOMPARE(sink->lines().first().origin.function, u"export(note:)"_qs);
    }
};

TIRVELLE_TEST_MAIN(TestNotesWidgetOptionsView)
#include "tst_NotesWidgetOptionsView.moc"
