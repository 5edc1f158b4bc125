#include "tests/Support/TestMain.h"

#include "Brannox/Foundation/SystemClock.h"

#include <QDir>
#include <QLocale>
#include <QStandardPaths>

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
}

} // namespace Tirvelle::Test
