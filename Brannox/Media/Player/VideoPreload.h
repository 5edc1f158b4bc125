#pragma once

#include "Brannox/Foundation/Clock.h"
#include "Brannox/Media/MediaOrientation.h"
#include "Brannox/Media/VideoSource.h"

#include <QObject>

#include <memory>
#include <optional>

class QMediaPlayer;

namespace Brannox {

/// One fetch of the next video, made ahead of need: the source's item, and for a file or
/// library video the item opened by a hidden player until it is loaded or found invalid (or
/// `timeout` passes), so that it starts at once. The item is the result either way; one the
/// hidden player found invalid is marked (`isUnplayable`). Nothing cancels it; a fetch nobody
/// wants any more is dropped and goes when it ends.
class VideoPreload : public QObject
{
    Q_OBJECT

public:
    VideoPreload(const VideoSourcePointer& source, bool random, bool includingLivePhoto,
                 MediaOrientation orientation, const QSet<QUrl>& avoiding, Clock::Duration timeout,
                 QObject* parent = nullptr);
    ~VideoPreload() override;

    bool isFinished() const { return m_isFinished; }
    /// None until finished, or when the source had nothing.
    const std::optional<VideoItem>& result() const { return m_result; }
    /// The hidden player found the item invalid or failed on it (not when it only took long).
    bool isUnplayable() const { return m_isUnplayable; }
    /// Nobody waits for the result: the fetch deletes itself once it has ended.
    void drop();

Q_SIGNALS:
    void finished();

private:
    void fetched(std::optional<VideoItem> item);
    void probe(const QUrl& url);
    void finish();

    bool m_isFinished = false;
    bool m_isDropped = false;
    bool m_isUnplayable = false;
    std::optional<VideoItem> m_result;
    QMediaPlayer* m_probe = nullptr;
    std::unique_ptr<ClockTimer> m_timeout;
    Clock::Duration m_timeoutDuration;
};

} // namespace Brannox
