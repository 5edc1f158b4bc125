/*
 * Starts a shortcut's application. launch() re-reads the entry by ID through an ApplicationScan
 * and turns its command line into a resolved program and arguments. It wraps these in a terminal
 * when the entry asks for one, then starts the process detached. The home-folder ID goes to the
 * folder opener instead. Every failure path logs and emits launchFailed through fail(), which
 * returns false so callers can return its result directly.
 */
#include "Brannox/Apps/ApplicationLauncher.h"

#include "Brannox/Apps/Application.h"
#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Platform/FolderOpener.h"

#include <QDir>
#include <QFileInfo>
#include <QJSEngine>
#include <QProcess>

namespace Brannox {

ApplicationLauncher::ApplicationLauncher(std::optional<ApplicationScan> scan, QObject* parent)
    : QObject(parent)
    , m_scan(std::move(scan))
{}

ApplicationLauncher& ApplicationLauncher::shared()
{
    // Created once and never deleted, so it outlives any QML engine; create() marks it C++-owned
    // so that an engine does not delete it either.
    static auto* launcher = new ApplicationLauncher();
    return *launcher;
}

ApplicationLauncher* ApplicationLauncher::create(QQmlEngine*, QJSEngine*)
{
    ApplicationLauncher* launcher = &shared();
    QJSEngine::setObjectOwnership(launcher, QJSEngine::CppOwnership);
    return launcher;
}

bool ApplicationLauncher::fail(const QString& id, const QString& message)
{
    Q_EMIT launchFailed(id, message);
    return false;
}

bool ApplicationLauncher::openHomeFolder()
{
    // Our own address of our own folder: nothing of the stored text reaches the opener.
    const QString id = Application::homeFolderId;
    FolderOpener::open(QDir::homePath(), this,
                       [this, id] { fail(id, tr("No file manager could open the home folder")); });
    // Returns true at once: the opener's failure, if any, arrives later through the lambda and
    // launchFailed.
    return true;
}

bool ApplicationLauncher::launch(const QString& id)
{
    if (id == Application::homeFolderId)
        return openHomeFolder();

    // The environment as it is now: the user may have installed or removed programs.
    const ApplicationScan scan = m_scan ? *m_scan : ApplicationScan::fromEnvironment();
    const std::optional<DesktopEntry> entry = scan.find(id);
    if (!entry) {
        Sherlog::warning(QStringLiteral("No application entry %1").arg(id));
        return fail(id, tr("This application is not installed"));
    }
    const QString cannotStart = tr("%1 could not be started").arg(entry->name);
    const std::optional<QStringList> command = entry->commandLine();
    if (!command) {
        Sherlog::warning(QStringLiteral("The command of %1 cannot be read safely").arg(id));
        return fail(id, cannotStart);
    }
    const std::optional<QString> program = scan.findProgram(command->first(), entry->workingFolder);
    if (!program) {
        Sherlog::warning(QStringLiteral("The program of %1 is missing").arg(id));
        return fail(id, cannotStart);
    }
    QString started = *program;
    QStringList arguments = command->mid(1);
    if (entry->terminal) {
        // The program and its arguments as they are, after "-e": what Debian's terminals take.
        const std::optional<QString> terminal = scan.findProgram(terminalProgram, {});
        if (!terminal) {
            Sherlog::warning(QStringLiteral("%1 runs in a terminal, and %2 is missing")
                                 .arg(id, terminalProgram));
            return fail(id, tr("%1 needs a terminal, and none is installed").arg(entry->name));
        }
        // For example, a command ["top"] found at /usr/bin/top becomes the terminal with arguments
        // ["-e", "/usr/bin/top"].
        arguments.prepend(*program);
        arguments.prepend(QStringLiteral("-e"));
        started = *terminal;
    }
    const QString folder =
        QFileInfo(entry->workingFolder).isDir() ? entry->workingFolder : QDir::homePath();
    if (!QProcess::startDetached(started, arguments, folder)) {
        Sherlog::warning(QStringLiteral("%1 could not be started").arg(id));
        return fail(id, cannotStart);
    }
    return true;
}

} // namespace Brannox
