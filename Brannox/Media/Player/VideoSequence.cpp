/*
 * Decides which video item a view plays and drives its VideoPlayerContext. reload takes the
 * finished or pending VideoPreload, and finishReload adds its item to m_history or skips it.
 * playerItemChanged hands the current entry to the player, replaying media the player already
 * holds instead of reopening it. A preload for the next item is kept ready in m_preloading. Failed
 * items gather in m_unplayableRun, which later fetches avoid until a playable item clears it. An
 * item's end, a player failure and the periodic sleep check lead back into showNext, replayCurrent
 * or the player.
 */
#include "Brannox/Media/Player/VideoSequence.h"

#include "Brannox/Media/PhotoSequence.h"
#include "Brannox/Media/Player/VideoPlayerContext.h"
#include "Brannox/Media/Player/VideoPreload.h"
#include "Brannox/Media/VideoWidget.h"

#include <QMediaPlayer>
#include <QTimer>

namespace Brannox {

VideoSequence::VideoSequence(QObject* parent)
    : QObject(parent)
{}

VideoSequence::~VideoSequence() = default;

void VideoSequence::setWidget(VideoWidget* widget)
{
    if (m_widget == widget)
        return;
    // Connections to the old widget are cut first, so its signals stop reaching this sequence.
    for (const auto& connection : std::as_const(m_widgetConnections))
        disconnect(connection);
    m_widgetConnections.clear();
    m_widget = widget;
    if (m_widget) {
        m_widgetConnections = {
            connect(m_widget, &VideoWidget::videoSourceChanged, this,
                    &VideoSequence::handleSourceChange),
            connect(m_widget, &VideoWidget::pickLayoutChanged, this,
                    [this] { pickLayoutChanged(m_widget->pickLayout()); }),
        };
    }
    Q_EMIT widgetChanged();
}

void VideoSequence::setContext(VideoPlayerContext* context)
{
    if (m_context == context)
        return;
    for (const auto& connection : std::as_const(m_contextConnections))
        disconnect(connection);
    m_contextConnections.clear();
    m_context = context;
    if (m_context) {
        // On a later turn: the player is not given a new item from inside its own signal.
        m_contextConnections = {
            connect(m_context, &VideoPlayerContext::videoFinished, this,
                    &VideoSequence::handleItemFinished, Qt::QueuedConnection),
            connect(m_context->player(), &QMediaPlayer::mediaStatusChanged, this,
                    &VideoSequence::handlePlayerFailure, Qt::QueuedConnection),
            connect(m_context->player(), &QMediaPlayer::errorOccurred, this,
                    &VideoSequence::handlePlayerFailure, Qt::QueuedConnection),
        };
    }
    // Zeroed so that playerItemChanged sees the current item as new and sets its source on this
    // context's player rather than replaying it.
    m_playerEntry = 0;
    m_loadedEntry = 0;
    Q_EMIT contextChanged();
    playerItemChanged();
}

QString VideoSequence::currentItemKind() const
{
    const auto item = currentItem();
    if (!item)
        return {};
    switch (item->kind()) {
    case VideoItem::Kind::file:
        return QStringLiteral("file");
    case VideoItem::Kind::video:
        return QStringLiteral("video");
    case VideoItem::Kind::livePhoto:
        return QStringLiteral("livePhoto");
    }
    return {};
}

QUrl VideoSequence::currentPlayerUrl() const
{
    const auto item = currentItem();
    if (!item || item->kind() == VideoItem::Kind::livePhoto)
        return {};
    return item->playerUrl();
}

QUrl VideoSequence::livePhotoPicture() const
{
    const auto item = currentItem();
    const auto live = item ? item->livePhoto() : std::nullopt;
    return live ? live->photo : QUrl();
}

QUrl VideoSequence::livePhotoMovie() const
{
    const auto item = currentItem();
    const auto live = item ? item->livePhoto() : std::nullopt;
    return live ? live->movie : QUrl();
}

QString VideoSequence::currentAssetIdentifier() const
{
    const auto item = currentItem();
    if (!item)
        return {};
    const auto origin = item->shareItem();
    if (const auto* asset = std::get_if<MediaAsset>(&origin))
        return asset->localIdentifier;
    return {};
}

ShareItem VideoSequence::shareItem() const
{
    const auto item = currentItem();
    if (!item)
        return {};
    return std::visit(
        [](const auto& origin) {
            using Origin = std::decay_t<decltype(origin)>;
            if constexpr (std::is_same_v<Origin, QUrl>)
                return ShareItem::file(origin, false);
            else
                return ShareItem::asset(origin, false);
        },
        item->shareItem());
}

bool VideoSequence::isMultipleItems() const
{
    return m_widget && m_widget->isMultipleItems();
}

MediaOrientation VideoSequence::orientationFor(WidgetSizeType size, bool pickLayout)
{
    return PhotoSequence::orientationFor(size, pickLayout);
}

MediaOrientation VideoSequence::orientation() const
{
    return m_widget ? orientationFor(m_widget->sizeType(), m_widget->pickLayout())
                    : MediaOrientation::any;
}

void VideoSequence::setPlayingState(bool playing)
{
    if (m_isPlayingState == playing)
        return;
    const bool was = isPlaying();
    m_isPlayingState = playing;
    // The player is told only when isPlaying() actually flips; the signal goes out on any change
    // of the field.
    if (was != isPlaying())
        applyPlaying();
    Q_EMIT isPlayingChanged();
}

void VideoSequence::setProgressEditing(bool editing)
{
    if (m_isProgressEditing == editing)
        return;
    const bool was = isPlaying();
    m_isProgressEditing = editing;
    if (was != isPlaying())
        applyPlaying();
    Q_EMIT isPlayingChanged();
}

void VideoSequence::togglePlayback()
{
    setPlayingState(!m_isPlayingState);
}

void VideoSequence::applyPlaying()
{
    if (!m_context)
        return;
    QMediaPlayer* player = m_context->player();
    if (!isPlaying())
        player->pause();
    else if (currentPlayerEntry() != 0)
        // Only a video of ours: under a live photo the player keeps its last video, unseen.
        player->play();
}

void VideoSequence::start()
{
    reload();
    m_sleepCheck =
        Clock::shared().startRepeating(sleepCheckInterval, [this] { performSleepCheck(); });
}

// Without a widget the source is null, and the preload reports nothing on its next turn.
VideoPreload* VideoSequence::startPreloading()
{
    VideoSourcePointer source;
    bool random = false;
    bool includingLivePhoto = true;
    if (m_widget) {
        source = m_widget->videoSource();
        random = m_widget->shuffleMode();
        includingLivePhoto = m_widget->includingLiveVideo();
    }
    // Past the items of the round that could not play: the source says when none is left.
    return new VideoPreload(source, random, includingLivePhoto, orientation(), m_unplayableRun,
                            playableTimeout, this);
}

void VideoSequence::reload()
{
    // One reload at a time: calls made while a fetch is awaited are ignored.
    if (m_isReloading)
        return;
    setReloading(true);
    // A ready or pending preload is used first. m_preloading is cleared so that finishReload can
    // start the next one.
    VideoPreload* fetch = m_preloading ? m_preloading.data() : startPreloading();
    m_preloading = nullptr;
    // The fetch's result is copied before the fetch is scheduled for deletion.
    const auto take = [this, fetch] {
        const std::optional<VideoItem> item = fetch->result();
        const bool unplayable = fetch->isUnplayable();
        fetch->deleteLater();
        finishReload(item, unplayable);
    };
    // A fetch that has already finished is taken at once, inside this call.
    if (fetch->isFinished())
        take();
    else
        connect(fetch, &VideoPreload::finished, this, take);
}

void VideoSequence::finishReload(const std::optional<VideoItem>& item, bool unplayable)
{
    setReloading(false);
    const bool multiple = isMultipleItems();
    // An item from the failed run is passed over, and so is one the probe found unplayable and
    // newly added to the run. m_preloading is set before the queued reload, which takes it.
    if (item && multiple &&
        (m_unplayableRun.contains(item->playerUrl()) || (unplayable && skipUnplayable(*item)))) {
        // The next one at once (also for an item fetched before it was found unplayable):
        // the source leaves out the round's failed items.
        m_preloading = startPreloading();
        QTimer::singleShot(0, this, [this] { reload(); });
        return;
    }
    if (!item && multiple && !m_unplayableRun.isEmpty()) {
        // Every item of the round failed: fetching stops; nothing new is shown but the first
        // of them, told that it cannot play, when nothing is shown yet.
        if (m_firstUnplayable && !hasCurrentItem()) {
            // Its player then fails again. skipUnplayable returns false for a URL already in the
            // run, so handlePlayerFailure marks the item unplayable.
            m_history.add(*m_firstUnplayable, multiple);
            Q_EMIT currentItemChanged();
            playerItemChanged();
        } else if (currentPlayerEntry() != 0 && m_unplayableRun.contains(currentPlayerUrl())) {
            setCurrentUnplayable(true);
        }
        return;
    }
    if (item) {
        m_unplayableRun.clear();
        m_firstUnplayable.reset();
        setHasNoVideos(false);
        // With several items, the item left behind is rewound before the switch; with one, the new
        // current item is rewound after it.
        if (multiple)
            rewindCurrent();
        m_history.add(*item, multiple);
        Q_EMIT currentItemChanged();
        playerItemChanged();
        if (!multiple)
            rewindCurrent();
    } else if (!hasCurrentItem()) {
        // hasNoVideos is set only when nothing at all is shown; otherwise an empty fetch keeps the
        // current item.
        setHasNoVideos(true);
    }
    m_preloading = startPreloading();
}

// Returns false for a URL already in the run, so each failed item is counted and announced once;
// the first one is kept for finishReload.
bool VideoSequence::skipUnplayable(const VideoItem& item)
{
    const QUrl url = item.playerUrl();
    if (m_unplayableRun.contains(url))
        return false;
    m_unplayableRun.insert(url);
    if (!m_firstUnplayable)
        m_firstUnplayable = item;
    ++m_skippedCount;
    m_lastSkippedName = url.fileName();
    Q_EMIT skipped();
    return true;
}

void VideoSequence::handlePlayerFailure()
{
    // Queued from both mediaStatusChanged and errorOccurred. Only a current player item in
    // InvalidMedia or with an error counts, and one already marked stays as it is.
    if (!m_context || currentPlayerEntry() == 0)
        return;
    QMediaPlayer* player = m_context->player();
    if (player->mediaStatus() != QMediaPlayer::InvalidMedia &&
        player->error() == QMediaPlayer::NoError)
        return;
    if (m_isCurrentUnplayable)
        return;
    // With a single item, or a URL already in the run, the item is marked instead of skipped.
    if (isMultipleItems() && skipUnplayable(*currentItem())) {
        showNext();
        return;
    }
    setCurrentUnplayable(true);
}

void VideoSequence::setHasNoVideos(bool none)
{
    if (m_hasNoVideos == none)
        return;
    m_hasNoVideos = none;
    Q_EMIT hasNoVideosChanged();
}

void VideoSequence::setCurrentUnplayable(bool unplayable)
{
    if (m_isCurrentUnplayable == unplayable)
        return;
    m_isCurrentUnplayable = unplayable;
    Q_EMIT isCurrentUnplayableChanged();
}

void VideoSequence::setHistoryIndex(int index)
{
    m_history.setIndex(index);
    Q_EMIT currentItemChanged();
    playerItemChanged();
}

void VideoSequence::setReloading(bool reloading)
{
    if (m_isReloading == reloading)
        return;
    m_isReloading = reloading;
    Q_EMIT isReloadingChanged();
}

// 0 stands for no player item: either there is no item at all, or it is a live photo, which this
// sequence does not give the player.
quint64 VideoSequence::currentPlayerEntry() const
{
    const auto item = currentItem();
    if (!item || item->kind() == VideoItem::Kind::livePhoto)
        return 0;
    return m_history.currentEntry();
}

void VideoSequence::playerItemChanged()
{
    const quint64 entry = currentPlayerEntry();
    if (!m_context || entry == m_playerEntry)
        return;
    // m_playerEntry is the entry last handed to the player; m_loadedEntry is the one whose media
    // it last opened.
    m_playerEntry = entry;
    setCurrentUnplayable(false);
    QMediaPlayer* player = m_context->player();
    if (entry == 0) {
        // The player keeps its last item.
        player->pause();
        return;
    }
    // The entry the player still holds (a replay, a way back to it) plays in its open media:
    // opening it anew builds a new decoding pipeline and its threads each time round. Only
    // media that failed is opened again.
    if (entry == m_loadedEntry && player->source() == currentPlayerUrl() &&
        player->error() == QMediaPlayer::NoError &&
        player->mediaStatus() != QMediaPlayer::InvalidMedia) {
        m_context->replayItem();
    } else {
        m_loadedEntry = entry;
        // The source is cleared before the URL is set, so the URL is set on an emptied player even
        // when it equals the old one.
        player->setSource(QUrl());
        player->setSource(currentPlayerUrl());
        player->play();
    }
    // The item is loaded and started, then paused at once when playback is off.
    if (!m_isPlayingState)
        player->pause();
}

void VideoSequence::showNext()
{
    if (!isMultipleItems())
        return;
    // Newer entries have lower indices; past the newest, a new item is fetched.
    if (!m_history.hasNewer()) {
        reload();
        return;
    }
    rewindCurrent();
    setHistoryIndex(m_history.index() - 1);
}

void VideoSequence::showPrevious()
{
    if (!isMultipleItems())
        return;
    // At the oldest entry, going back replays it.
    if (!m_history.hasOlder()) {
        replayCurrent();
        return;
    }
    rewindCurrent();
    setHistoryIndex(m_history.index() + 1);
}

void VideoSequence::rewindCurrent()
{
    if (!m_context)
        return;
    QMediaPlayer* player = m_context->player();
    // Rewinds only with media loaded, a known duration and a position not already at 0 by the last
    // tick.
    if (!player->source().isEmpty() && player->duration() > 0 && m_context->lastUpdatedTime() != 0)
        player->setPosition(0);
}

void VideoSequence::replayCurrent()
{
    rewindCurrent();
    const int remembered = m_history.index();
    // Moving the index to -1 and back on a later turn lets playerItemChanged handle the same entry
    // again. While the player still holds it, that takes the replay path.
    setHistoryIndex(-1);
    QTimer::singleShot(0, this, [this, remembered] { setHistoryIndex(remembered); });
}

void VideoSequence::handleItemFinished()
{
    // Repeat mode, or a single item, replays the current one; otherwise the next one is shown.
    if (isMultipleItems() && m_widget && !m_widget->repeatMode())
        showNext();
    else
        replayCurrent();
}

void VideoSequence::handleLivePhotoFinished(const QUrl& picture)
{
    if (picture.isEmpty())
        return;
    const auto item = currentItem();
    const auto live = item ? item->livePhoto() : std::nullopt;
    // Only the current live photo's end counts; a late signal for an earlier picture is ignored.
    if (live && live->photo == picture)
        handleItemFinished();
}

void VideoSequence::handleSourceChange()
{
    // The fetch under way is not cancelled; its item is never used.
    if (m_preloading)
        m_preloading->drop();
    m_preloading = nullptr;
    // The history and the failed run belong to the old source; the reload waits for the next turn.
    m_history.sourceChanged();
    m_unplayableRun.clear();
    m_firstUnplayable.reset();
    QTimer::singleShot(0, this, [this] { reload(); });
}

void VideoSequence::pickLayoutChanged(bool pickLayout)
{
    // Only turning the layout on drops the preload; the next reload then fetches anew.
    if (!pickLayout || !m_preloading)
        return;
    // Fetched without regard to the layout.
    m_preloading->drop();
    m_preloading = nullptr;
}

void VideoSequence::performSleepCheck()
{
    // Restarts a player item that stopped while the sequence should play.
    if (!m_context || !isPlaying() || currentPlayerEntry() == 0)
        return;
    QMediaPlayer* player = m_context->player();
    // An item that is over waits for its successor; one that cannot play stays as it is.
    if (player->playbackState() == QMediaPlayer::PlayingState || m_context->isFinished() ||
        player->error() != QMediaPlayer::NoError ||
        player->mediaStatus() == QMediaPlayer::InvalidMedia)
        return;
    player->play();
}

} // namespace Brannox
