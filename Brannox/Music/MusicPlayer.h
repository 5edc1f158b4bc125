#pragma once

#include "Brannox/Foundation/Clock.h"
#include "Brannox/Music/MusicProviderType.h"
#include "Brannox/Music/PlayerStatus.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace Brannox {

/// A music application that the music widget shows and controls. The base owns everything that
/// does not depend on the application: the published state, the polling rhythm, the count of
/// failed calls that decides whether the widget may show the player, the optimistic updates
/// after the user's commands and the cover. A player class supplies the calls, each
/// asynchronous; the base runs them one at a time, in order, so the interface never waits on a
/// player.
///
/// A player reads its application only while a view shows it (`addView()`): the first view
/// starts a full refresh that counts as critical, then polls follow every 1 s while playing and
/// every 2 s otherwise; the last view going stops them and forgets the failures.
class MusicPlayer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Players are shared: MusicPlayer::shared(provider)")
    Q_PROPERTY(QString playbackState READ playbackStateText NOTIFY playbackStateChanged)
    // "none", "one" or "all".
    Q_PROPERTY(QString repeatMode READ repeatModeName NOTIFY repeatModeChanged)
    Q_PROPERTY(bool shuffleMode READ shuffleMode NOTIFY shuffleModeChanged)
    Q_PROPERTY(bool hasTrack READ hasTrack NOTIFY currentTrackChanged)
    Q_PROPERTY(QString trackName READ trackName NOTIFY currentTrackChanged)
    Q_PROPERTY(QString trackArtist READ trackArtist NOTIFY currentTrackChanged)
    Q_PROPERTY(QString trackAlbum READ trackAlbum NOTIFY currentTrackChanged)
    Q_PROPERTY(double trackDuration READ trackDuration NOTIFY currentTrackChanged)
    // Seconds; 0 while the player gave none.
    Q_PROPERTY(double playbackTime READ playbackTimeOrZero NOTIFY playbackTimeChanged)
    Q_PROPERTY(QImage artworkImage READ artworkImage NOTIFY artworkImageChanged)
    Q_PROPERTY(bool hasArtwork READ hasArtwork NOTIFY artworkImageChanged)
    Q_PROPERTY(int executionErrors READ executionErrors NOTIFY executionErrorsChanged)

public:
    using Failure = QString;
    template<typename T>
    using Reply = std::function<void(std::expected<T, Failure>)>;

    /// From this many counted failures on, the widget asks the user to enable the player.
    static constexpr int failuresBeforePrompt = 3;
    static constexpr std::chrono::milliseconds playingPollInterval{1000};
    static constexpr std::chrono::milliseconds idlePollInterval{2000};
    /// What a play/pause press waits for a player it had to start.
    static constexpr std::chrono::milliseconds launchDelay{2000};

    ~MusicPlayer() override;

    /// The shared player of a provider, made on first use (on the session bus) unless one was
    /// installed.
    static MusicPlayer& shared(MusicProviderType provider);
    /// Not owned; returns the one it replaces. Tests install their own.
    static MusicPlayer* setShared(MusicProviderType provider, MusicPlayer* player);
    /// The shared player if it exists, without making one.
    static MusicPlayer* existingShared(MusicProviderType provider);

    /// The application's name as the picker lists it.
    virtual QString name() const = 0;
    virtual bool isInstalled() const { return true; }
    /// Where to get the application; empty when it always counts as installed.
    virtual QString installURL() const { return {}; }

    PlaybackState playbackState() const { return m_playbackState; }
    QString playbackStateText() const { return toRaw(m_playbackState); }
    PlayerRepeatMode repeatMode() const { return m_repeatMode; }
    QString repeatModeName() const;
    bool shuffleMode() const { return m_shuffleMode; }
    const std::optional<Track>& currentTrack() const { return m_currentTrack; }
    bool hasTrack() const { return m_currentTrack.has_value(); }
    QString trackName() const { return m_currentTrack ? m_currentTrack->name : QString(); }
    QString trackArtist() const { return m_currentTrack ? m_currentTrack->artist : QString(); }
    QString trackAlbum() const { return m_currentTrack ? m_currentTrack->album : QString(); }
    double trackDuration() const { return m_currentTrack ? m_currentTrack->duration : 0; }
    std::optional<double> playbackTime() const { return m_playbackTime; }
    double playbackTimeOrZero() const { return m_playbackTime.value_or(0); }
    QImage artworkImage() const { return m_artworkImage; }
    bool hasArtwork() const { return !m_artworkImage.isNull(); }
    int executionErrors() const { return m_executionErrors; }
    bool isAuthorized() const { return m_executionErrors < failuresBeforePrompt; }

    /// Live views of this player. It reads its application only while there is one.
    int viewCount() const { return m_views; }
    bool inUse() const { return m_views > 0; }
    void addView();
    void removeView();

    /// The prompt's "Enable": forgets the failures and reads the player again at once (a
    /// critical refresh, as at the start).
    Q_INVOKABLE void retry();

    /// The commands. Each returns at once; its call runs in turn with the others and its failure
    /// is dropped: the next poll shows the real state.
    Q_INVOKABLE void togglePlayback();
    Q_INVOKABLE void previousTrack();
    Q_INVOKABLE void nextTrack();
    Q_INVOKABLE void toggleRepeatMode();
    Q_INVOKABLE void toggleShuffleMode();
    /// A seek while another waits in the queue only moves that one's target: a dragged slider
    /// sends its latest position, not every step of the way.
    Q_INVOKABLE void seek(double seconds);

    /// Calls waiting behind the running one (for tests: nothing piles up behind a hung player).
    int pendingCalls() const { return int(m_queue.size()); }

Q_SIGNALS:
    void playbackStateChanged();
    void repeatModeChanged();
    void shuffleModeChanged();
    void currentTrackChanged();
    void playbackTimeChanged();
    void artworkImageChanged();
    void executionErrorsChanged();
    void inUseChanged();

protected:
    explicit MusicPlayer(QObject* parent = nullptr);

    // What a player supplies. Each answers exactly once, later or at once, on this thread.
    /// Everything a poll publishes, in one reading.
    virtual void fetchStatus(Reply<PlayerStatus> done) = 0;
    virtual void performTogglePlayback(Reply<void> done) = 0;
    virtual void performNextTrack(Reply<void> done) = 0;
    virtual void performPreviousTrack(Reply<void> done) = 0;
    virtual void performSetRepeatMode(PlayerRepeatMode mode, Reply<void> done) = 0;
    virtual void performSetShuffleEnabled(bool enabled, Reply<void> done) = 0;
    virtual void performSetPlaybackTime(double seconds, Reply<void> done) = 0;
    /// Where one press of the repeat button leads.
    virtual PlayerRepeatMode nextRepeatMode(PlayerRepeatMode after) const = 0;
    /// Loads a cover given as an address; the base hands the bytes to `setArtwork`.
    virtual void loadArtwork(const QUrl& url, std::function<void(std::optional<QByteArray>)> done);

    /// The application told us something changed: read it now rather than at the next poll.
    void refreshSoon();

private:
    enum class Counting
    {
        poll,     // a failure adds 1
        critical, // a failure adds 3
        command,  // never counted
    };
    struct Call
    {
        Counting counting;
        std::function<void(std::function<void(std::optional<Failure>)>)> work;
    };

    void enqueue(Counting counting,
                 std::function<void(std::function<void(std::optional<Failure>)>)> work);
    void runNext();
    void finished(Counting counting, const std::optional<Failure>& failure);
    void setExecutionErrors(int errors);

    void refresh(Counting counting);
    void schedulePoll();
    void apply(const PlayerStatus& status);
    void showArtwork(const std::optional<ArtworkSource>& source);
    void setArtwork(const QByteArray& bytes, quint64 request);

    void setPlaybackState(PlaybackState state);
    void setRepeatMode(PlayerRepeatMode mode);
    void setShuffleMode(bool shuffle);
    void setCurrentTrack(std::optional<Track> track);
    void setPlaybackTime(std::optional<double> time);
    void setArtworkImage(QImage image);

    PlaybackState m_playbackState = PlaybackState::none;
    PlayerRepeatMode m_repeatMode = PlayerRepeatMode::none;
    bool m_shuffleMode = false;
    std::optional<Track> m_currentTrack;
    std::optional<double> m_playbackTime;
    QImage m_artworkImage;
    int m_executionErrors = 0;
    int m_views = 0;

    QList<Call> m_queue;
    bool m_running = false;
    bool m_pollQueued = false;
    // The target of the seek waiting in the queue, if one waits.
    std::optional<double> m_queuedSeek;
    std::unique_ptr<ClockTimer> m_pollTimer;
    // Answers of calls made before the last view went, or before a retry, are not counted.
    quint64 m_epoch = 0;
    // Only the newest cover request may show.
    quint64 m_artworkRequest = 0;
};

} // namespace Brannox
