#include "Brannox/Apps/ApplicationLauncher.h"

#include "Brannox/Apps/Application.h"
#include "Brannox/Foundation/Sherlog.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QJSEngine>
#include <QProcess>
#include <QUrl>

namespace Brannox {

ApplicationLauncher::ApplicationLauncher(std::optional<ApplicationScan> scan, QObject* parent)
    : QObject(parent)
    , m_scan(std::move(scan))
{}

ApplicationLauncher& ApplicationLauncher::shared()
{
    static auto* launcher = new ApplicationLauncher();
    return *launcher;
}

ApplicationLauncher* ApplicationLauncher::create(QQmlEngine*, QJSEngine*)
{
    ApplicationLauncher* launcher = &shared();
    QJSEngine::setObjectOwnership(launcher, QJSEngine::CppOwnership);
    return launcher;
}

bool ApplicationLauncher::launch(const QString& id)
{
    // Our own address of our own folder: nothing of the stored text reaches the opener.
    if (id == Application::homeFolderId)
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::homePath()));

    // The environment as it is now: the user may have installed or removed programs.
    const ApplicationScan scan = m_scan ? *m_scan : ApplicationScan::fromEnvironment();
    const std::optional<DesktopEntry> entry = scan.find(id);
    if (!entry) {
        Sherlog::warning(QStringLiteral("No application entry %1").arg(id));
        return false;
    }
    const std::optional<QStringList> command = entry->commandLine();
    if (!command) {
        Sherlog::warning(QStringLiteral("The command of %1 cannot be read safely").arg(id));
        return false;
    }
    const std::optional<QString> program = scan.findProgram(command->first(), entry->workingFolder);
    if (!program) {
        Sherlog::warning(QStringLiteral("The program of %1 is missing").arg(id));
        return false;
    }
    const QString folder =
        QFileInfo(entry->workingFolder).isDir() ? entry->workingFolder : QDir::homePath();
    if (!QProcess::startDetached(*program, command->mid(1), folder)) {
        Sherlog::warning(QStringLiteral("%1 could not be started").arg(id));
        return false;
    }
    return true;
}

} // namespace Brannox
