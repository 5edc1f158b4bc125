// Test helper. "widgets_saver FILE" saves generation after generation of a widget list through
// WidgetsStorage into the settings file FILE, until it is killed, and prints one line once the
// first generation is on disk. Every widget of one generation carries the same number.
#include "Tirvelle/Shell/WidgetsStorage.h"

#include "Brannox/Foundation/SystemClock.h"
#include "Brannox/Foundation/UserDefaults.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    Brannox::SystemClock clock;
    Brannox::Clock::setShared(&clock);
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    Brannox::UserDefaults store(QString::fromLocal8Bit(argv[1]));
    Brannox::UserDefaults::setStandard(&store);
    Tirvelle::WidgetsStorage storage;
    qint64 generation = 0;
    if (const auto stored = storage.loadEntries(); stored && !stored->isEmpty())
        generation = stored->first().components.value("generation").toLongLong();
    for (bool first = true;; first = false) {
        ++generation;
        QList<Tirvelle::StoredWidget> widgets;
        for (int i = 0; i < 30; ++i) {
            widgets.append({i % 2 ? QStringLiteral("clock") : QStringLiteral("notes"),
                            {{"generation", generation},
                             {"index", i},
                             {"text", QString::number(generation).repeated(200)}}});
        }
        storage.saveEntries(widgets);
        // The store writes at the end of the event-loop turn.
        QCoreApplication::processEvents();
        if (first) {
            std::puts("ready");
            std::fflush(stdout);
        }
    }
}
