#pragma once

#include "Brannox/Foundation/Clock.h"
#include "Brannox/Media/VideoWidget.h"

#include <QAudioOutput>
#include <QMediaPlayer>

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace Brannox {

/// The playback position one video view shows, apart from the context so that its ten
/// changes a second redraw only what shows it (the progress slider).
class VideoPlayerTime : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by VideoPlayerContext")
    Q_PROPERTY(double current READ current NOTIFY currentChanged)

public:
    using QObject::QObject;

    /// Seconds.
    double current() const { return m_current; }
    void setCurrent(double seconds);

Q_SIGNALS:
    void currentChanged();

private:
    double m_current = 0;
};

/// The player behind one video view: one `QMediaPlayer` (with its `QAudioOutput`) for the
/// view's life, whose source the view replaces. It publishes the position every 0.1 s while
/// playing (and on every jump), stops an item at the widget's length limit and signals, once
/// per item, that the item is over (`videoFinished`), whether it reached its end or the limit.
/// It decides nothing about what plays next and never touches volume or muting (the view
/// does, on `audioOutput`).
class VideoPlayerContext : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Set once, at creation (QML) or through the constructor.
    Q_PROPERTY(Brannox::VideoWidget* widget READ widget WRITE setWidget NOTIFY widgetChanged)
    Q_PROPERTY(QMediaPlayer* player READ player CONSTANT)
    Q_PROPERTY(QAudioOutput* audioOutput READ audioOutput CONSTANT)
    Q_PROPERTY(Brannox::VideoPlayerTime* time READ time CONSTANT)
    // Not announced: read when needed (the slider's seek, the rewind).
    Q_PROPERTY(double lastUpdatedTime READ lastUpdatedTime)

public:
    /// The period of the position's ticks while playing.
    static constexpr Clock::Duration tickInterval = std::chrono::milliseconds(100);
    /// How close to the length limit a tick stops the item: within this before it, or past it.
    static constexpr double limitWindow = 1.0;

    /// For QML: the widget follows as a property.
    explicit VideoPlayerContext(QObject* parent = nullptr);
    explicit VideoPlayerContext(VideoWidget* widget, QObject* parent = nullptr);
    ~VideoPlayerContext() override;

    VideoWidget* widget() const { return m_widget; }
    void setWidget(VideoWidget* widget);
    QMediaPlayer* player() const { return m_player; }
    QAudioOutput* audioOutput() const { return m_audioOutput; }
    VideoPlayerTime* time() const { return m_time; }
    /// Seconds: the position of the latest tick.
    double lastUpdatedTime() const { return m_lastUpdatedTime; }

    /// The current item is over (signalled), or there is none yet.
    bool isFinished() const;

    /// Seeks the player to `seconds`; the position follows as a jump, never a finish.
    Q_INVOKABLE void seek(double seconds);
    /// Plays the player's item again as a new item (its end is signalled again) without
    /// opening it anew: the loaded media, its decoder and their threads stay.
    void replayItem();

Q_SIGNALS:
    void widgetChanged();
    /// The current item is over: it played to its end, or stopped at the length limit.
    void videoFinished();

private:
    void tick();
    void updatePosition();
    void handleMediaStatus();
    void handlePlaybackState();
    void finishCurrent();

    QPointer<VideoWidget> m_widget;
    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_audioOutput = nullptr;
    VideoPlayerTime* m_time = nullptr;
    double m_lastUpdatedTime = 0;
    std::unique_ptr<ClockTimer> m_ticker;
    // Every new source is a new item; an item's end is signalled once.
    quint64 m_generation = 0;
    quint64 m_finishedGeneration = 0;
};

} // namespace Brannox
