// Test helper. "widgets_saver FILE [--stopwatch]" saves generation after generation of a widget
// list through WidgetsStorage into the settings file FILE, until it is killed, and prints one
// line once the first generation is on disk. Every widget of one generation carries the same
// number. With --stopwatch a running stopwatch ticks in the process and ends each list.
#include "Tirvelle/Shell/WidgetsStorage.h"

#include "Brannox/Foundation/UserDefaults.h"
#include "Brannox/Platform/PaletteAppearance.h"
#include "Brannox/Platform/SystemClock.h"
#include "Brannox/Time/StopwatchWidget.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    Brannox::SystemClock clock;
    Brannox::Clock::setShared(&clock);
    QGuiApplication app(argc, argv);
    Brannox::PaletteAppearance appearance;
    Brannox::Appearance::setCurrent(&appearance);
    if (argc < 2)
        return 2;
    Brannox::UserDefaults store(QString::fromLocal8Bit(argv[1]));
    Brannox::UserDefaults::setStandard(&store);
    Tirvelle::WidgetsStorage storage;
    std::unique_ptr<Brannox::StopwatchWidget> stopwatch;
    if (argc > 2 && QByteArrayView(argv[2]) == "--stopwatch") {
        stopwatch = std::make_unique<Brannox::StopwatchWidget>(false);
        stopwatch->start();
    }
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
        if (stopwatch)
            widgets.append({QStringLiteral("stopwatch"), stopwatch->components()});
        storage.saveEntries(widgets);
        // The store writes at the end of the event-loop turn.
        QCoreApplication::processEvents();
        if (first) {
            // The store writes on a thread of its own: "ready" promises the file is there.
            (void)store.flush();
            std::puts("ready");
            std::fflush(stdout);
        }
    }
}
