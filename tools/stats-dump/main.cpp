// Prints the figures the statistics widget shows for this machine, the processor load taken
// over one sampling interval, then exits (`--volume PATH` measures the file system of PATH as
// the start volume):
//   cpu PERCENT
//   ram PERCENT USED/TOTAL
//   hd PERCENT USED/TOTAL
//   app PID CPU RAM ICON NAME one line per application of the desktop, most processor first
//                             (ICON: "icon" when it has one, else "-"); none offscreen

#include "Brannox/Platform/PaletteAppearance.h"
#include "Brannox/Platform/ProcSystemStatistics.h"
#include "Brannox/Platform/SystemClock.h"
#include "Brannox/System/RunningAppsModel.h"
#include "Brannox/System/Stats.h"

#include <QGuiApplication>

#include <cstdio>

using namespace std::chrono_literals;

int main(int argc, char* argv[])
{
    Brannox::SystemClock clock;
    Brannox::Clock::setShared(&clock);
    // The widgets' context, which says whether the build is sandboxed, wants an appearance.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Brannox::PaletteAppearance appearance;
    Brannox::Appearance::setCurrent(&appearance);
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype volumeAt = arguments.indexOf(QStringLiteral("--volume"));
    Brannox::ProcSystemStatistics system(QStringLiteral("/proc"), QStringLiteral("/bin/ps"),
                                         volumeAt > 0 ? arguments.value(volumeAt + 1)
                                                      : QStringLiteral("/"));
    Brannox::Stats stats(&system);

    bool listed = false;
    bool measured = false;
    const auto finishIfDone = [&] {
        if (listed && measured)
            QCoreApplication::quit();
    };
    QObject::connect(&stats, &Brannox::Stats::appsChanged, &app, [&] {
        listed = true;
        finishIfDone();
    });
    const auto use = stats.use(Brannox::Stats::Shows::figuresAndPrograms);
    // The first processor sample measures since boot; the next one covers the interval.
    clock.singleShot(Brannox::Stats::processorInterval + 50ms, &app, [&] {
        measured = true;
        finishIfDone();
    });
    // Without windows (offscreen, or none open) the list stays empty and nothing announces it.
    clock.singleShot(Brannox::Stats::processorInterval + 3s, &app,
                     [] { QCoreApplication::quit(); });
    const int status = QCoreApplication::exec();

    std::printf("cpu %d\n", stats.cpuLoading());
    std::printf("ram %d %s\n", stats.ramUsage().value, qPrintable(stats.ramUsage().description));
    std::printf("hd %d %s\n", stats.hdUsage().value, qPrintable(stats.hdUsage().description));
    for (const Brannox::RunningApp& app : stats.appsModel()->apps())
        std::printf("app %lld %d %d %s %s\n", static_cast<long long>(app.pid), app.cpu, app.ram,
                    app.iconData ? "icon" : "-", qPrintable(app.name.value_or(QString())));
    return status;
}
