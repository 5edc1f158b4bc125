#include "tests/Support/TestMain.h"

#include "Brannox/Notes/DocumentsManager.h"
#include "Brannox/Notes/NotesWidget.h"
#include "tests/Brannox/Notes/SavedNoteText.h"

#include <QProcess>
#include <QTemporaryFile>

#include <csignal>

using namespace Brannox;

class NoteSavingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A save interrupted by a crash (here kill -9 at any moment of a stream of saves) leaves
    // each note whole: the old text or the new one, never an empty or a cut one.
    void everyNoteSurvivesKillNine()
    {
        QDir(DocumentsManager::localContainer() + QStringLiteral("/Notes")).removeRecursively();
        constexpr int notes = 3;
        QSet<int> saved;
        const QString folder = DocumentsManager::localContainer() + QStringLiteral("/Notes");
        // Files beside the notes: what an interrupted save left.
        const auto leftovers = [&folder] {
            return QDir(folder).entryList(QDir::Files | QDir::Hidden).size() - notes;
        };
        for (int attempt = 0; attempt < 25; ++attempt) {
            QProcess saver;
            saver.start(QStringLiteral(NOTE_SAVER),
                        {QCoreApplication::applicationName(), QString::number(notes)});
            QVERIFY(saver.waitForStarted());
            // Kill it after a few saves, at a different point each time.
            int lines = 0;
            while (lines < 1 + attempt % 4) {
                QVERIFY2(saver.waitForReadyRead(30000), "the saver stopped saving");
                while (saver.canReadLine()) {
                    const QList<QByteArray> words = saver.readLine().trimmed().split(' ');
                    saved.insert(words.value(2).toInt());
                    ++lines;
                }
            }
            ::kill(pid_t(saver.processId()), SIGKILL);
            QVERIFY(saver.waitForFinished());
            // Saves reported after the last read still count.
            for (const QByteArray& line : saver.readAllStandardOutput().split('\n')) {
                if (line.startsWith("saved"))
                    saved.insert(line.trimmed().split(' ').value(2).toInt());
            }

            for (const int index : saved) {
                const auto text = NotesWidget::loadNote(Tirvelle::Test::savedNoteId(index));
                QVERIFY2(text, qPrintable(QStringLiteral("note %1 unreadable after attempt %2")
                                              .arg(index)
                                              .arg(attempt)));
                QVERIFY2(Tirvelle::Test::savedNoteRound(index, *text),
                         qPrintable(QStringLiteral("note %1 is no whole text after attempt %2")
                                        .arg(index)
                                        .arg(attempt)));
            }
            // Leftovers of an interrupted save are no notes.
            QCOMPARE(NotesWidget::notes().size(), saved.size());
        }

        // Nor do they stay for ever: the next start removes them. Where the file system has
        // unnamed temporary files, a save names its file only for the instant of its rename,
        // so a kill rarely leaves one; elsewhere every kill in a save does. One as Qt names it:
        QTemporaryFile left(folder + u'/' + Tirvelle::Test::savedNoteId(0));
        left.setAutoRemove(false);
        QVERIFY(left.open());
        left.write("half a note");
        // Named now (an unnamed file gets its name when asked for it).
        QVERIFY(QFileInfo(left.fileName()).fileName().startsWith(Tirvelle::Test::savedNoteId(0)));
        left.close();
        QVERIFY(leftovers() > 0);
        QProcess start;
        start.start(QStringLiteral(NOTE_SAVER), {QCoreApplication::applicationName(), "start"});
        QVERIFY(start.waitForFinished(30000));
        QCOMPARE(start.readAllStandardOutput().trimmed(), QByteArray("notes 3"));
        QCOMPARE(leftovers(), 0);
    }
};

TIRVELLE_TEST_MAIN(NoteSavingTest)
#include "tst_NoteSaving.moc"
