/*
 * Fetches the next video from a source and, for items other than live photos, opens it in a hidden
 * QMediaPlayer. The constructor starts the fetch. fetched stores the result and either starts
 * probe or calls finish. finish ends the probe, emits finished once and deletes the object if drop
 * came first.
 */
#include "Brannox/Media/Player/VideoPreload.h"

#include "Brannox/Media/Player/FreedMemory.h"

#include <QFutureWatcher>
#include <QMediaPlayer>

namespace Brannox {

VideoPreload::VideoPreload(const VideoSourcePointer& source, bool random, bool includingLivePhoto,
                           MediaOrientation orientation, const QSet<QUrl>& avoiding,
                           Clock::Duration timeout, QObject* parent)
    : QObject(parent)
    , m_timeoutDuration(timeout)
{
    if (!source) {
        // Finished on the next turn, as every fetch: callers connect first.
        QMetaObject::invokeMethod(
            this, [this] { fetched(std::nullopt); }, Qt::QueuedConnection);
        return;
    }
    // A watcher of ours rather than a continuation with a context: Qt 6.4 stops the program
    // when that context is gone before the fetch ends.
    auto* watcher = new QFutureWatcher<std::optional<VideoItem>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        const auto future = watcher->future();
        // A future without a result is taken as nothing fetched.
        fetched(future.isValid() && future.resultCount() > 0 ? future.result() : std::nullopt);
    });
    watcher->setFuture(source->fetchVideo(random, includingLivePhoto, orientation, avoiding));
}

VideoPreload::~VideoPreload() = default;

void VideoPreload::drop()
{
    m_isDropped = true;
    // While still fetching or probing, finish deletes it later instead.
    if (m_isFinished)
        deleteLater();
}

void VideoPreload::fetched(std::optional<VideoItem> item)
{
    m_result = std::move(item);
    // Live photos and empty results finish without a hidden player.
    if (m_result && m_result->kind() != VideoItem::Kind::livePhoto)
        probe(m_result->playerUrl());
    else
        finish();
}

void VideoPreload::probe(const QUrl& url)
{
    m_probe = new QMediaPlayer(this);
    connect(m_probe, &QMediaPlayer::mediaStatusChanged, this, [this] {
        switch (m_probe->mediaStatus()) {
        case QMediaPlayer::LoadedMedia:
        case QMediaPlayer::BufferedMedia:
        case QMediaPlayer::EndOfMedia:
            finish();
            break;
        case QMediaPlayer::InvalidMedia:
            m_isUnplayable = true;
            finish();
            break;
        default:
            break;
        }
    });
    connect(m_probe, &QMediaPlayer::errorOccurred, this, [this] {
        m_isUnplayable = true;
        finish();
    });
    // A timeout finishes without marking the item unplayable.
    m_timeout = Clock::shared().startSingleShot(m_timeoutDuration, [this] { finish(); });
    m_probe->setSource(url);
}

void VideoPreload::finish()
{
    // Status, error and timeout can each reach here; only the first one counts.
    if (m_isFinished)
        return;
    m_isFinished = true;
    m_timeout.reset();
    if (m_probe) {
        // Not from inside its own signal.
        m_probe->disconnect(this);
        m_probe->deleteLater();
        m_probe = nullptr;
        // Once the probe's player goes, the memory it freed can be handed back.
        releaseFreedMemorySoon();
    }
    Q_EMIT finished();
    // A fetch dropped earlier deletes itself now that it has ended.
    if (m_isDropped)
        deleteLater();
}

} // namespace Brannox
