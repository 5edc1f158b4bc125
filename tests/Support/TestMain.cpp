#include "tests/Support/TestMain.h"

#include "tests/Support/FakeCompositingManager.h"
#include "tests/Support/FakeKeyboardFocus.h"
#include "tests/Support/FakeNetworkStatusMonitor.h"
#include "tests/Support/FakeSystemStatistics.h"

#include "Brannox/Controls/KeyWindowNotifier.h"
#include "Brannox/Foundation/UserDefaults.h"
#include "Brannox/Platform/PaletteAppearance.h"
#include "Brannox/Platform/SystemClock.h"
#include "Brannox/Weather/OfflineGeocoder.h"

#include <QDir>
#include <QLocale>
#include <QStandardPaths>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace Tirvelle::Test {

void prepareEnvironment()
{
    auto pin = [](const char* name, const char* value) {
        if (qEnvironmentVariableIsEmpty(name))
            qputenv(name, value);
    };
    pin("QT_QPA_PLATFORM", "offscreen");
    pin("QT_QUICK_BACKEND", "software");
    pin("TZ", "UTC");
    pin("LC_ALL", "C.UTF-8");
    QStandardPaths::setTestModeEnabled(true);
    // Qt does not create the runtime folder itself and warns when it is missing.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(runtime));
        QFile::setPermissions(QString::fromLocal8Bit(runtime), QFileDevice::ReadOwner |
                                                                   QFileDevice::WriteOwner |
                                                                   QFileDevice::ExeOwner);
    }
}

void prepareApplication()
{
    // Real time unless a test installs a manual clock for itself.
    static Brannox::SystemClock clock;
    Brannox::Clock::setShared(&clock);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    // What every test gets unless it installs its own (and puts this one back afterwards):
    // settings in memory, the palette's appearance, no compositor (as offscreen), a keyboard
    // hand-over that only records, key windows following the application's focus, a reachable
    // network, a machine that reports nothing, and the offline place list.
    Brannox::UserDefaults::setStandard(new Brannox::UserDefaults(qApp));
    Brannox::Appearance::setCurrent(new Brannox::PaletteAppearance(qApp));
    static const FakeCompositingManager compositing(false);
    Brannox::CompositingManager::setCurrent(&compositing);
    static FakeKeyboardFocus keyboardFocus;
    Brannox::KeyboardFocus::setCurrent(&keyboardFocus);
    Brannox::KeyWindowNotifier::setShared(new Brannox::KeyWindowNotifier(true, qApp));
    static FakeNetworkStatusMonitor network(true);
    Brannox::NetworkStatusMonitor::setShared(&network);
    static FakeSystemStatistics statistics;
    Brannox::SystemStatistics::setShared(&statistics);
    static Brannox::OfflineGeocoder geocoder;
    Brannox::Geocoder::setShared(&geocoder);
}

namespace {

std::map<std::string, TestRun>& registry()
{
    static std::map<std::string, TestRun> tests;
    return tests;
}

} // namespace

bool registerTest(const char* name, TestRun run)
{
    return registry().emplace(name, run).second;
}

int runRegisteredTest(int argc, char* argv[])
{
    const auto found = argc > 1 ? registry().find(argv[1]) : registry().end();
    if (found == registry().end()) {
        std::fprintf(stderr, "usage: %s TEST [Qt Test options]\nTEST is one of:\n", argv[0]);
        for (const auto& [name, run] : registry())
            std::fprintf(stderr, "  %s\n", name.c_str());
        return 2;
    }
    // The class runs as if it were a program of its own (tst_Brannox_Foundation_Sizes): its
    // application name, and hence its settings and test paths, stay what they were.
    std::string program = argv[0];
    std::string ownName = "tst_" + found->first;
    for (char& c : ownName)
        if (c == '.')
            c = '_';
    program.replace(program.rfind('/') + 1, std::string::npos, ownName);
    std::vector<char*> arguments{program.data()};
    arguments.insert(arguments.end(), argv + 2, argv + argc);
    arguments.push_back(nullptr);
    int count = int(arguments.size()) - 1;

    prepareEnvironment();
    QGuiApplication app(count, arguments.data());
    prepareApplication();
    return found->second(count, arguments.data());
}

} // namespace Tirvelle::Test
