#pragma once

#include "Tirvelle/Platform/LaunchAtLogin.h"

#include "Brannox/Foundation/NewestWriter.h"

#include <deque>

namespace Tirvelle {

/// Launch at login through an XDG autostart entry: a desktop file in
/// `$XDG_CONFIG_HOME/autostart/` that session managers start at login. Enabled means the file
/// exists and is not switched off (Hidden=true or X-GNOME-Autostart-enabled=false, which
/// desktops write when the user turns an entry off in their own settings).
class XdgAutostartLaunchAtLogin : public LaunchAtLogin
{
    Q_OBJECT

public:
    /// `autostartFolder` empty: `$XDG_CONFIG_HOME/autostart`. `executable` empty: this
    /// program's own path.
    explicit XdgAutostartLaunchAtLogin(QString autostartFolder = {}, QString executable = {},
                                       QObject* parent = nullptr);

    /// Writes what is still asked for before it goes.
    ~XdgAutostartLaunchAtLogin() override;

    bool isEnabled() const override;
    /// Writes (and syncs) or removes the entry on the calling thread: the application's own
    /// changes go through `changeLater`, off the UI thread.
    std::expected<void, QString> setEnabled(bool enabled) override;
    /// On a thread of its own, one change at a time: an ask still waiting when a newer one
    /// comes is replaced by it.
    void changeLater(bool enabled, ChangeDone done) override;

    QString filePath() const;
    static QString fileName() { return QStringLiteral("org.tirvelle.Tirvelle.desktop"); }

    /// The Exec value that runs `program` with no arguments, quoted and escaped as desktop
    /// entries require; an error for paths that an Exec line cannot carry.
    static std::expected<QString, QString> execValue(const QString& program);
    /// The whole desktop entry.
    static std::expected<QByteArray, QString> entry(const QString& program);

private:
    /// The entry written or removed; callable on any thread.
    static std::expected<void, QString> apply(bool enabled, const QString& folder,
                                              const QString& path, const QString& executable);
    struct Made
    {
        bool enabled = false;
        std::expected<void, QString> result;
    };
    void tell(quint64 number, const Made& made);

    QString m_folder;
    QString m_executable;
    /// Asks not yet told, oldest first, by the number of their hand-over.
    struct Ask
    {
        quint64 number;
        bool enabled;
        ChangeDone done;
    };
    std::deque<Ask> m_asks;
    Brannox::NewestWriter<bool, Made> m_writer;
};

} // namespace Tirvelle
