// Test helper. "note_saver APPLICATION COUNT" saves COUNT notes round after round, each a text
// of a size that changes from round to round, until it is killed; after each save it prints
// "saved ROUND INDEX". "note_saver APPLICATION start" lists the notes, as a start does, and
// ends. Its notes folder is the test's (same application name, test paths).
#include "Brannox/Foundation/UserDefaults.h"
#include "Brannox/Notes/NotesWidget.h"
#include "Brannox/Platform/SystemClock.h"
#include "tests/Brannox/Notes/SavedNoteText.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc < 3)
        return 2;
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QString::fromLocal8Bit(argv[1]));
    Brannox::SystemClock clock;
    Brannox::Clock::setShared(&clock);
    Brannox::UserDefaults settings;
    Brannox::UserDefaults::setStandard(&settings);

    // "start": what a start does to the store, and nothing more.
    if (QByteArray(argv[2]) == "start") {
        std::printf("notes %lld\n", static_cast<long long>(Brannox::NotesWidget::notes().size()));
        return 0;
    }
    const int count = QByteArray(argv[2]).toInt();
    for (int round = 0;; ++round) {
        for (int index = 0; index < count; ++index) {
            Brannox::NotesWidget::saveNote(Tirvelle::Test::savedNoteId(index),
                                           Tirvelle::Test::savedNoteText(index, round));
            std::printf("saved %d %d\n", round, index);
            std::fflush(stdout);
        }
    }
}
