/*
 * Keeps an XDG autostart desktop file for this program. isEnabled reads the file as a desktop
 * would, and setEnabled applies a change on the calling thread. changeLater queues the request and
 * hands it to a NewestWriter, whose worker runs apply with copied folder, path and executable; the
 * result callback, tell, then answers the queued requests in order. execValue and entry build the
 * file's text and quote the program path for the Exec key.
 */
#include "Tirvelle/Platform/XdgAutostartLaunchAtLogin.h"

#include "Brannox/Apps/DesktopEntry.h"
#include "Brannox/Foundation/SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Tirvelle {
namespace {

QString defaultAutostartFolder()
{
    // The XDG rule itself, not QStandardPaths: its test mode would move the folder.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An unset or relative XDG_CONFIG_HOME falls back to the home folder, e.g.
    // $HOME/.config/autostart.
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart");
}

bool isReservedInExec(QChar c)
{
    // Any of these characters puts the whole path inside double quotes.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    return reserved.contains(c);
}

} // namespace

XdgAutostartLaunchAtLogin::XdgAutostartLaunchAtLogin(QString autostartFolder, QString executable,
                                                     QObject* parent)
    : LaunchAtLogin(parent)
    , m_folder(autostartFolder.isEmpty() ? defaultAutostartFolder() : std::move(autostartFolder))
    , m_executable(executable.isEmpty() ? QCoreApplication::applicationFilePath()
                                        : std::move(executable))
    , m_writer(
          this,
          [folder = m_folder, path = filePath(), executable = m_executable](quint64, bool enabled) {
              return Made{enabled, apply(enabled, folder, path, executable)};
          },
          [this](quint64 number, const Made& made) { tell(number, made); })
{}

XdgAutostartLaunchAtLogin::~XdgAutostartLaunchAtLogin()
{
    // The writer is stopped here, while m_asks still exists, because its result callback calls
    // tell on this object.
    m_writer.stop();
}

QString XdgAutostartLaunchAtLogin::filePath() const
{
    return m_folder + u'/' + fileName();
}

bool XdgAutostartLaunchAtLogin::isEnabled() const
{
    // Read as the desktop reads it: an entry it would not start is off.
    const auto entry = Brannox::DesktopEntry::read(filePath(), fileName(), {});
    return entry && !entry->hidden && entry->autostartEnabled;
}

std::expected<void, QString> XdgAutostartLaunchAtLogin::setEnabled(bool enabled)
{
    // The state is read before and after, so a write that changes nothing, such as enabling an
    // entry that is already on, emits no signal.
    const bool wasEnabled = isEnabled();
    auto result = apply(enabled, m_folder, filePath(), m_executable);
    if (result && wasEnabled != isEnabled())
        Q_EMIT enabledChanged();
    return result;
}

void XdgAutostartLaunchAtLogin::changeLater(bool enabled, ChangeDone done)
{
    // The write syncs the file and its folder: never on the UI thread.
    m_asks.push_back({m_writer.handOver(enabled), enabled, std::move(done)});
}

void XdgAutostartLaunchAtLogin::tell(quint64 number, const Made& made)
{
    // Earlier asks that are still here were replaced before their turn: what was made for
    // them is this change.
    while (!m_asks.empty() && m_asks.front().number <= number) {
        Ask ask = std::move(m_asks.front());
        m_asks.pop_front();
        if (ask.enabled == made.enabled) {
            ask.done(made.result, false);
        } else {
            ask.done(std::unexpected(QStringLiteral("A later change asked for the other state")),
                     true);
        }
    }
    Q_EMIT enabledChanged();
}

std::expected<void, QString> XdgAutostartLaunchAtLogin::apply(bool enabled, const QString& folder,
                                                              const QString& path,
                                                              const QString& executable)
{
    if (enabled) {
        const auto text = entry(executable);
        if (!text)
            return std::unexpected(text.error());
        // mkpath also succeeds when the folder already exists.
        if (!QDir().mkpath(folder))
            return std::unexpected(QStringLiteral("Cannot create the folder %1").arg(folder));
        if (auto written = Brannox::SafeFile::write(path, *text); !written)
            return std::unexpected(
                QStringLiteral("Cannot write %1: %2").arg(path, written.error()));
        return {};
    }
    QFile file(path);
    // A file that is already missing counts as removed.
    if (file.exists() && !file.remove())
        return std::unexpected(
            QStringLiteral("Cannot remove %1: %2").arg(path, file.errorString()));
    return {};
}

std::expected<QString, QString> XdgAutostartLaunchAtLogin::execValue(const QString& program)
{
    if (!QDir::isAbsolutePath(program)) {
        return std::unexpected(
            QStringLiteral("The program path is not absolute: \"%1\"").arg(program));
    }
    bool needsQuotes = false;
    for (QChar c : program) {
        // An Exec line has no way to carry control characters.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            return std::unexpected(QStringLiteral("The program path holds a control character"));
        }
        needsQuotes = needsQuotes || isReservedInExec(c);
    }
    QString quoted;
    if (needsQuotes) {
        quoted += u'"';
        for (QChar c : program) {
            // Inside double quotes these four characters take a backslash. For example, /x$y
            // becomes "/x\$y", and the doubling below turns that into "/x\\$y" in the file.
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                quoted += u'\\';
            quoted += c;
        }
        quoted += u'"';
    } else {
        quoted = program;
    }
    // A percent sign starts a field code in Exec, so a literal one is written %%.
    quoted.replace(u'%', QStringLiteral("%%"));
    // The value is also a string value, whose own escaping is undone before the quoting.
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    return quoted;
}

std::expected<QByteArray, QString> XdgAutostartLaunchAtLogin::entry(const QString& program)
{
    const auto exec = execValue(program);
    if (!exec)
        return std::unexpected(exec.error());
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Tirvelle\n"
                                        "Comment=Desktop widgets\n"
                                        "Exec=%1\n"
                                        "Terminal=false\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(*exec);
    // Desktop entries are UTF-8.
    return text.toUtf8();
}

} // namespace Tirvelle
