#pragma once

#include "Brannox/Music/MusicPlayer.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

namespace Brannox {

/// A music player driven over MPRIS, the media players' D-Bus interface: the state, the track,
/// the position, repeat and shuffle are the properties of `org.mpris.MediaPlayer2.Player`
/// (one `GetAll` per poll, and a poll soon after each `PropertiesChanged` while in use); the
/// commands are its methods. A name nobody owns is a player that is not running: it reads as
/// `none` and commands do nothing, except play/pause, which starts the player's desktop entry.
///
/// Every call is asynchronous with a short time-out and never starts a service by activation,
/// so a hung or missing player costs a failed call, not a frozen widget.
class MprisMusicPlayer : public MusicPlayer
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView busNamePrefix{"org.mpris.MediaPlayer2."};
    static constexpr QLatin1StringView objectPath{"/org/mpris/MediaPlayer2"};
    static constexpr QLatin1StringView playerInterface{"org.mpris.MediaPlayer2.Player"};
    static constexpr QLatin1StringView playlistsInterface{"org.mpris.MediaPlayer2.Playlists"};
    static constexpr std::chrono::milliseconds callTimeout{2000};

    /// Starts the program of a desktop entry file; false when it could not.
    using Launcher = std::function<bool(const QString& desktopEntryPath)>;

    ~MprisMusicPlayer() override;

    /// The bus name read now: the configured one, or the one found for "the first other
    /// player"; empty while none was found.
    QString busName() const { return m_service; }
    void setLauncher(Launcher launcher) { m_launcher = std::move(launcher); }
    /// The desktop entry's file for `id`, in the XDG applications folders; empty when none.
    static QString findDesktopEntry(const QString& id);
    /// `gio launch`, with an argument list.
    static bool launchDesktopEntry(const QString& path);

protected:
    /// `busName` empty: the first player on the bus (by name) that `acceptsFoundName` takes.
    MprisMusicPlayer(QDBusConnection bus, QString busName, QObject* parent = nullptr);

    /// Whether a player found on the bus may stand for this one (without a configured name).
    virtual bool acceptsFoundName(const QString& name) const;
    /// Whether positions are cut to whole seconds.
    virtual bool wholeSecondsOnly() const = 0;
    virtual PlayerRepeatMode repeatModeFrom(const QString& loopStatus) const = 0;
    virtual QString loopStatusFor(PlayerRepeatMode mode) const = 0;
    /// The cover to show for a new track given the address the player named (none: no
    /// address, or one of a scheme we do not read).
    virtual std::optional<ArtworkSource> artworkFor(const std::optional<QUrl>& url) const = 0;
    /// The desktop entry id to start when the player is not running; empty: none.
    virtual QString desktopEntryId() const;

    void fetchStatus(Reply<PlayerStatus> done) override;
    void performTogglePlayback(Reply<void> done) override;
    void performNextTrack(Reply<void> done) override;
    void performPreviousTrack(Reply<void> done) override;
    void performSetRepeatMode(PlayerRepeatMode mode, Reply<void> done) override;
    void performSetShuffleEnabled(bool enabled, Reply<void> done) override;
    void performSetPlaybackTime(double seconds, Reply<void> done) override;

private Q_SLOTS:
    void onPropertiesChanged(const QString& interface, const QVariantMap& changed,
                             const QStringList& invalidated);

private:
    enum class Outcome
    {
        answered,
        notRunning,
        failed,
    };

    void resolve(std::function<void(QString service)> done);
    void setService(const QString& service);
    void followChanges();
    QDBusMessage methodCall(const QString& interface, const QString& method) const;
    /// Sends `message` and calls `done` with the reply: the outcome and, when it failed, the
    /// error's text (logged unless `quiet`).
    void send(const QDBusMessage& message,
              std::function<void(Outcome, const QDBusMessage& reply, const QString& failure)> done,
              bool quiet = false);
    /// A player method without arguments; not running counts as done.
    void callPlayer(const QString& method, Reply<void> done);
    void setPlayerProperty(const QString& property, const QVariant& value, Reply<void> done);
    void playOrPause(Reply<void> done, bool mayLaunch);
    void launchThenPlay(Reply<void> done);
    void startPlaying(Reply<void> done);
    PlayerStatus statusFrom(const QVariantMap& properties);

    QDBusConnection m_bus;
    QString m_configuredName;
    QString m_service;
    QString m_followed;
    QString m_trackId;
    qint64 m_positionMicroseconds = 0;
    Launcher m_launcher = launchDesktopEntry;
    std::unique_ptr<ClockTimer> m_launchTimer;
};

} // namespace Brannox
