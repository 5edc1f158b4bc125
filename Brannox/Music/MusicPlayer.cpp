/*
 * Keeps one shared player per provider in process-wide slots, and runs every player call (polls,
 * critical refreshes and user commands) through a single queue, one at a time, so a subclass's
 * asynchronous answers arrive in the order the calls were made. Views are counted: the first
 * starts a critical refresh and each answered refresh schedules the next poll, while the last view
 * stops polling and bumps the epoch so late answers go uncounted. Readings go through `apply` into
 * setters that emit only on a real change. Covers carry a request number, are decoded on a thread
 * pool, and only the newest request may be shown.
 */
#include "Brannox/Music/MusicPlayer.h"

#include "Brannox/Media/PictureFile.h"
#include "Brannox/Music/AppleMusicPlayer.h"
#include "Brannox/Music/ArtworkLoader.h"
#include "Brannox/Music/SpotifyPlayer.h"

#include <QDBusConnection>
#include <QFuture>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <array>

namespace Brannox {

namespace {

std::array<QPointer<MusicPlayer>, 2>& installedPlayers()
{
    // Slots are QPointers, so a deleted player leaves its slot null and the next `shared` call
    // makes a fresh one.
    static std::array<QPointer<MusicPlayer>, 2> players;
    return players;
}

} // namespace

MusicPlayer::MusicPlayer(QObject* parent)
    : QObject(parent)
{}

MusicPlayer::~MusicPlayer() = default;

MusicPlayer& MusicPlayer::shared(MusicProviderType provider)
{
    QPointer<MusicPlayer>& slot = installedPlayers()[std::size_t(provider)];
    if (!slot) {
        // Made once and kept for the process, like the widgets that share it.
        MusicPlayer* made =
            provider == MusicProviderType::spotify
                ? static_cast<MusicPlayer*>(new SpotifyPlayer(QDBusConnection::sessionBus()))
                : new AppleMusicPlayer(QDBusConnection::sessionBus(),
                                       AppleMusicPlayer::configuredBusName());
        slot = made;
    }
    return *slot;
}

MusicPlayer* MusicPlayer::setShared(MusicProviderType provider, MusicPlayer* player)
{
    QPointer<MusicPlayer>& slot = installedPlayers()[std::size_t(provider)];
    // The replaced player is handed back, not deleted; the caller decides what happens to it.
    MusicPlayer* previous = slot;
    slot = player;
    return previous;
}

MusicPlayer* MusicPlayer::existingShared(MusicProviderType provider)
{
    return installedPlayers()[std::size_t(provider)];
}

QString MusicPlayer::repeatModeName() const
{
    switch (m_repeatMode) {
    case PlayerRepeatMode::one:
        return QStringLiteral("one");
    case PlayerRepeatMode::all:
        return QStringLiteral("all");
    case PlayerRepeatMode::none:
        break;
    }
    // `none`, and any value the switch does not name, reads as "none".
    return QStringLiteral("none");
}

void MusicPlayer::addView()
{
    // Only the step from zero views to one emits and reads; later views share the running polls.
    if (++m_views > 1)
        return;
    Q_EMIT inUseChanged();
    // The first reading decides at once whether the player can be read at all.
    refresh(Counting::critical);
}

void MusicPlayer::removeView()
{
    // The zero check keeps a surplus `removeView` from driving the count below zero.
    if (m_views == 0 || --m_views > 0)
        return;
    m_pollTimer.reset();
    // Bumping the epoch means that a call still in flight finishes without touching the error
    // count, so a failure after the widget went cannot raise the prompt.
    ++m_epoch;
    setExecutionErrors(0);
    Q_EMIT inUseChanged();
}

void MusicPlayer::retry()
{
    // As in `removeView`, an answer still in flight from before the retry is not counted.
    ++m_epoch;
    setExecutionErrors(0);
    if (inUse())
        refresh(Counting::critical);
}

void MusicPlayer::togglePlayback()
{
    switch (m_playbackState) {
    case PlaybackState::paused:
        setPlaybackState(PlaybackState::playing);
        break;
    case PlaybackState::playing:
        setPlaybackState(PlaybackState::paused);
        break;
    // From none, stopped or any other state the press shows loading until the next poll reports
    // what the player did.
    default:
        setPlaybackState(PlaybackState::loading);
        break;
    }
    enqueue(Counting::command, [this](auto finish) {
        performTogglePlayback([finish](std::expected<void, Failure> result) {
            // Commands are counted as `Counting::command`, so this failure is passed on but never
            // counted.
            finish(result ? std::nullopt : std::optional(result.error()));
        });
    });
}

void MusicPlayer::previousTrack()
{
    enqueue(Counting::command, [this](auto finish) {
        performPreviousTrack([finish](std::expected<void, Failure> result) {
            finish(result ? std::nullopt : std::optional(result.error()));
        });
    });
}

void MusicPlayer::nextTrack()
{
    enqueue(Counting::command, [this](auto finish) {
        performNextTrack([finish](std::expected<void, Failure> result) {
            finish(result ? std::nullopt : std::optional(result.error()));
        });
    });
}

void MusicPlayer::toggleRepeatMode()
{
    enqueue(Counting::command, [this](auto finish) {
        // The next mode is taken from `m_repeatMode` when the call runs, not when it was pressed:
        // two queued presses each step on from the mode the first one set.
        const PlayerRepeatMode next = nextRepeatMode(m_repeatMode);
        setRepeatMode(next);
        const QPointer<MusicPlayer> self(this);
        performSetRepeatMode(next, [self, finish](std::expected<void, Failure> result) {
            if (!result || !self) {
                finish(result ? std::nullopt : std::optional(result.error()));
                return;
            }
            // What the application made of it.
            self->fetchStatus([self, finish](std::expected<PlayerStatus, Failure> status) {
                if (status && self)
                    self->setRepeatMode(status->repeatMode);
                finish(status ? std::nullopt : std::optional(status.error()));
            });
        });
    });
}

void MusicPlayer::toggleShuffleMode()
{
    enqueue(Counting::command, [this](auto finish) {
        const bool next = !m_shuffleMode;
        setShuffleMode(next);
        const QPointer<MusicPlayer> self(this);
        performSetShuffleEnabled(next, [self, finish](std::expected<void, Failure> result) {
            if (!result || !self) {
                finish(result ? std::nullopt : std::optional(result.error()));
                return;
            }
            self->fetchStatus([self, finish](std::expected<PlayerStatus, Failure> status) {
                if (status && self)
                    self->setShuffleMode(status->shuffle);
                finish(status ? std::nullopt : std::optional(status.error()));
            });
        });
    });
}

void MusicPlayer::seek(double seconds)
{
    // Coalescing only happens while an earlier seek still waits behind another call: seek(10)
    // queued behind a poll, then seek(20) and seek(30), ends in one call to 30. With an idle queue
    // the work runs inside `enqueue` and clears the target at once.
    const bool waiting = m_queuedSeek.has_value();
    m_queuedSeek = seconds;
    if (waiting)
        return;
    enqueue(Counting::command, [this](auto finish) {
        const double target = m_queuedSeek.value_or(0.0);
        m_queuedSeek.reset();
        performSetPlaybackTime(target, [finish](std::expected<void, Failure> result) {
            finish(result ? std::nullopt : std::optional(result.error()));
        });
    });
}

void MusicPlayer::refreshSoon()
{
    // `m_pollQueued` stays set from the moment a refresh is queued until it answers, so a burst of
    // change notices adds at most one read.
    if (inUse() && !m_pollQueued)
        refresh(Counting::poll);
}

void MusicPlayer::enqueue(Counting counting,
                          std::function<void(std::function<void(std::optional<Failure>)>)> work)
{
    m_queue.append(Call{counting, std::move(work)});
    // With nothing running, the work starts here, synchronously.
    runNext();
}

void MusicPlayer::runNext()
{
    if (m_running || m_queue.isEmpty())
        return;
    m_running = true;
    Call call = m_queue.takeFirst();
    const QPointer<MusicPlayer> self(this);
    // Shared by every copy of the completion, so only the first answer counts, even if a player
    // calls it twice.
    auto answered = std::make_shared<bool>(false);
    // The epoch is captured when the call starts; `removeView` or `retry` bumping it in between
    // makes `finished` skip counting.
    call.work([self, answered, counting = call.counting,
               epoch = m_epoch](const std::optional<Failure>& failure) {
        // A player answers each call once; a second answer must not start two calls at once.
        if (!self || *answered)
            return;
        *answered = true;
        self->m_running = false;
        if (epoch == self->m_epoch)
            self->finished(counting, failure);
        // Chains to the next waiting call; a player that answers synchronously drains the queue by
        // recursion.
        self->runNext();
    });
}

void MusicPlayer::finished(Counting counting, const std::optional<Failure>& failure)
{
    switch (counting) {
    case Counting::command:
        return;
    case Counting::poll:
        // Polls add one per failure: three failed polls in a row reach `failuresBeforePrompt` and
        // `isAuthorized` turns false. Any success returns the count to 0.
        setExecutionErrors(failure ? m_executionErrors + 1 : 0);
        return;
    case Counting::critical:
        setExecutionErrors(failure ? m_executionErrors + failuresBeforePrompt : 0);
        return;
    }
}

void MusicPlayer::setExecutionErrors(int errors)
{
    if (m_executionErrors == errors)
        return;
    m_executionErrors = errors;
    Q_EMIT executionErrorsChanged();
}

void MusicPlayer::refresh(Counting counting)
{
    m_pollQueued = true;
    // Drops a pending poll timer, so the refresh queued here is the only one until it answers and
    // schedules the next.
    m_pollTimer.reset();
    enqueue(counting, [this](auto finish) {
        if (!inUse()) {
            // The last view went while this waited: nothing to read.
            m_pollQueued = false;
            finish(std::nullopt);
            return;
        }
        const QPointer<MusicPlayer> self(this);
        fetchStatus([self, finish](std::expected<PlayerStatus, Failure> status) {
            if (!self) {
                finish(std::nullopt);
                return;
            }
            if (status)
                self->apply(*status);
            self->m_pollQueued = false;
            finish(status ? std::nullopt : std::optional(status.error()));
            // `finish` may start the next queued call before this line; only a view still present
            // gets a new poll timer.
            if (self && self->inUse())
                self->schedulePoll();
        });
    });
}

void MusicPlayer::schedulePoll()
{
    // A refresh already queued (for example by `refreshSoon`) will schedule its own follow-up, so
    // no timer is needed now.
    if (m_pollQueued)
        return;
    const bool playing =
        m_playbackState == PlaybackState::playing || m_playbackState == PlaybackState::seeking;
    // Replaces any earlier timer: 1 s while playing or seeking, 2 s in every other state.
    m_pollTimer = Clock::shared().startSingleShot(playing ? playingPollInterval : idlePollInterval,
                                                  [this] { refresh(Counting::poll); });
}

void MusicPlayer::apply(const PlayerStatus& status)
{
    setPlaybackState(status.state);
    if (status.state == PlaybackState::none || status.state == PlaybackState::stopped) {
        // Nothing is loaded: no track, no position, no cover.
        setCurrentTrack(std::nullopt);
        setPlaybackTime(std::nullopt);
        // Bumping the request number drops any cover still loading or decoding for the track just
        // cleared.
        ++m_artworkRequest;
        setArtworkImage({});
    } else {
        setPlaybackTime(status.position);
        // A reading without a track changes nothing; the same track keeps its cover.
        if (status.track && status.track != m_currentTrack) {
            setCurrentTrack(status.track);
            showArtwork(status.artwork);
        }
    }
    setRepeatMode(status.repeatMode);
    setShuffleMode(status.shuffle);
}

void MusicPlayer::showArtwork(const std::optional<ArtworkSource>& source)
{
    // No source leaves the current cover in place.
    if (!source)
        return;
    const quint64 request = ++m_artworkRequest;
    if (const auto* bytes = std::get_if<QByteArray>(&*source)) {
        setArtwork(*bytes, request);
        return;
    }
    const QPointer<MusicPlayer> self(this);
    loadArtwork(std::get<QUrl>(*source), [self, request](std::optional<QByteArray> bytes) {
        // A failed load keeps the cover shown.
        if (self && bytes)
            self->setArtwork(*bytes, request);
    });
}

void MusicPlayer::loadArtwork(const QUrl& url, std::function<void(std::optional<QByteArray>)> done)
{
    ArtworkLoader::load(url, this, std::move(done));
}

void MusicPlayer::setArtwork(const QByteArray& bytes, quint64 request)
{
    // A cover for an older request arrives after a newer one was asked for and is ignored.
    if (request != m_artworkRequest)
        return;
    // Empty bytes clear the cover rather than decode.
    if (bytes.isEmpty()) {
        setArtworkImage({});
        return;
    }
    const QPointer<MusicPlayer> self(this);
    // Decoding runs off the interface thread; the continuation below runs on this object's thread
    // because `this` is its context.
    QtConcurrent::run(&PictureFile::readPool(), [bytes] {
        return ArtworkLoader::decode(bytes);
    }).then(this, [self, request](const QImage& image) {
        // A newer track's cover may have been asked for meanwhile.
        if (self && request == self->m_artworkRequest)
            self->setArtworkImage(image);
    });
}

void MusicPlayer::setPlaybackState(PlaybackState state)
{
    if (m_playbackState == state)
        return;
    m_playbackState = state;
    Q_EMIT playbackStateChanged();
}

void MusicPlayer::setRepeatMode(PlayerRepeatMode mode)
{
    if (m_repeatMode == mode)
        return;
    m_repeatMode = mode;
    Q_EMIT repeatModeChanged();
}

void MusicPlayer::setShuffleMode(bool shuffle)
{
    if (m_shuffleMode == shuffle)
        return;
    m_shuffleMode = shuffle;
    Q_EMIT shuffleModeChanged();
}

void MusicPlayer::setCurrentTrack(std::optional<Track> track)
{
    if (m_currentTrack == track)
        return;
    m_currentTrack = std::move(track);
    Q_EMIT currentTrackChanged();
}

void MusicPlayer::setPlaybackTime(std::optional<double> time)
{
    if (m_playbackTime == time)
        return;
    m_playbackTime = time;
    Q_EMIT playbackTimeChanged();
}

void MusicPlayer::setArtworkImage(QImage image)
{
    // Two null images count as equal and emit nothing; any non-null image emits, even when it
    // shows the same picture.
    if (image.isNull() && m_artworkImage.isNull())
        return;
    m_artworkImage = std::move(image);
    Q_EMIT artworkImageChanged();
}

} // namespace Brannox
