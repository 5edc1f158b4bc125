#include "Brannox/Media/Player/VideoPlayerContext.h"

#include "Brannox/Media/Player/FreedMemory.h"
#include "Brannox/Media/VideoWidget.h"

#include <QAudioOutput>
#include <QMediaPlayer>

#include <cmath>

namespace Brannox {

void VideoPlayerTime::setCurrent(double seconds)
{
    if (m_current == seconds)
        return;
    m_current = seconds;
    Q_EMIT currentChanged();
}

VideoPlayerContext::VideoPlayerContext(QObject* parent)
    : VideoPlayerContext(nullptr, parent)
{}

VideoPlayerContext::VideoPlayerContext(VideoWidget* widget, QObject* parent)
    : QObject(parent)
    , m_widget(widget)
    , m_player(new QMediaPlayer(this))
    , m_audioOutput(new QAudioOutput(this))
    , m_time(new VideoPlayerTime(this))
{
    m_player->setAudioOutput(m_audioOutput);
    connect(m_player, &QMediaPlayer::sourceChanged, this, [this] {
        ++m_generation;
        // The media before is closed.
        releaseFreedMemorySoon();
    });
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this,
            &VideoPlayerContext::handleMediaStatus);
    connect(m_player, &QMediaPlayer::playbackStateChanged, this,
            &VideoPlayerContext::handlePlaybackState);
    // A jump (a seek, a new item) while no tick runs.
    connect(m_player, &QMediaPlayer::positionChanged, this, [this] {
        if (!m_ticker)
            updatePosition();
    });
}

VideoPlayerContext::~VideoPlayerContext()
{
    m_ticker.reset();
    // The player and its pipeline go with this object.
    releaseFreedMemorySoon();
}

void VideoPlayerContext::setWidget(VideoWidget* widget)
{
    if (m_widget == widget)
        return;
    m_widget = widget;
    Q_EMIT widgetChanged();
}

void VideoPlayerContext::seek(double seconds)
{
    m_player->setPosition(qint64(std::llround(seconds * 1000.0)));
}

void VideoPlayerContext::replayItem()
{
    ++m_generation;
    m_player->play();
}

bool VideoPlayerContext::isFinished() const
{
    return m_finishedGeneration == m_generation;
}

void VideoPlayerContext::updatePosition()
{
    m_lastUpdatedTime = double(m_player->position()) / 1000.0;
    m_time->setCurrent(m_lastUpdatedTime);
}

void VideoPlayerContext::tick()
{
    updatePosition();
    if (m_player->playbackState() != QMediaPlayer::PlayingState || !m_widget)
        return;
    const std::optional<double> limit = m_widget->maxVideoLength();
    // At the limit or anywhere past it: a seek can jump over the window around it.
    if (limit && m_lastUpdatedTime > *limit - limitWindow) {
        m_player->pause();
        finishCurrent();
    }
}

void VideoPlayerContext::handlePlaybackState()
{
    // Ticks only while playing: a paused or stopped player wakes nobody.
    if (m_player->playbackState() == QMediaPlayer::PlayingState) {
        if (!m_ticker)
            m_ticker = Clock::shared().startRepeating(tickInterval, [this] { tick(); });
    } else {
        m_ticker.reset();
        updatePosition();
    }
}

void VideoPlayerContext::handleMediaStatus()
{
    if (m_player->mediaStatus() == QMediaPlayer::EndOfMedia)
        finishCurrent();
}

void VideoPlayerContext::finishCurrent()
{
    // One signal per item: a stop at the limit and a later end of the same item are one.
    if (isFinished())
        return;
    m_finishedGeneration = m_generation;
    Q_EMIT videoFinished();
}

} // namespace Brannox
