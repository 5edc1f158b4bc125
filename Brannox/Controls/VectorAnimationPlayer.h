#pragma once

#include "Brannox/Foundation/Ticker.h"

#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QSize>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

namespace Brannox {

class VectorAnimation;

/// The drawn frames of one animation at one pixel size, shared by every player that shows it:
/// twenty icons of one kind parse the file once and draw each frame once. A frame is drawn
/// when first asked for; a frame whose pixels equal those of a frame beside it is that frame's
/// image, so that a player shows nothing new for it. The sets used last are kept, up to
/// `keptBytes` of drawn frames, after their last player has gone; others go with their last
/// player.
class VectorAnimationFrames
{
public:
    static constexpr qint64 keptBytes = 4 * 1024 * 1024;

    /// The frames of the animation at `source` (a resource or a data URL: animations come from
    /// the framework, never from outside files) drawn to fit `pixels`, centred; null, with the
    /// reason in `error`, when it cannot be read.
    static std::shared_ptr<VectorAnimationFrames> shared(const QUrl& source, QSize pixels,
                                                         QString* error = nullptr);

    VectorAnimationFrames(std::shared_ptr<const VectorAnimation> animation, QSize pixels);
    ~VectorAnimationFrames();

    const VectorAnimation& animation() const { return *m_animation; }
    int startFrame() const;
    int frameCount() const { return static_cast<int>(m_frames.size()); }
    /// Frame `index` of the animation (startFrame() and on), clamped to its frames.
    QImage frame(int index);
    /// How many frames have been drawn so far, and their bytes.
    int drawnCount() const;
    qint64 drawnBytes() const;

private:
    static void keep(const std::shared_ptr<VectorAnimationFrames>& frames);
    /// A frame just drawn takes the image of a frame beside it with the same pixels.
    void shareWithNeighbours(std::size_t slot);

    std::shared_ptr<const VectorAnimation> m_animation;
    QSize m_pixels;
    std::vector<QImage> m_frames;
};

/// Plays a JSON vector animation of the framework's resources, filling the item and keeping
/// its aspect ratio. Playing players step on the shared `Ticker` at the animation's frame rate,
/// so every player in the process wakes on one timer; the frame shown follows the steady time,
/// so a late turn skips frames instead of slowing down. A player whose window or item is
/// hidden stops ticking and goes on where it was when it shows again. A frame goes to the
/// scene graph as it was drawn: each frame's texture is made once and reused, and a frame equal
/// to the one shown updates nothing.
class VectorAnimationPlayer : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    /// How many times a play runs through the animation; `Infinite` loops.
    Q_PROPERTY(int loops READ loops WRITE setLoops NOTIFY loopsChanged)
    /// Plays once the source is read; otherwise the first frame shows still.
    Q_PROPERTY(bool autoPlay READ autoPlay WRITE setAutoPlay NOTIFY autoPlayChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(int currentFrame READ currentFrame NOTIFY currentFrameChanged)

public:
    enum Status
    {
        Null,
        Loading,
        Ready,
        Error
    };
    Q_ENUM(Status)
    enum Loops
    {
        Infinite = -1
    };
    Q_ENUM(Loops)

    explicit VectorAnimationPlayer(QQuickItem* parent = nullptr);
    ~VectorAnimationPlayer() override;

    QUrl source() const { return m_source; }
    void setSource(const QUrl& source);
    int loops() const { return m_loops; }
    void setLoops(int loops);
    bool autoPlay() const { return m_autoPlay; }
    void setAutoPlay(bool autoPlay);
    Status status() const { return m_status; }
    bool running() const { return m_running; }
    int currentFrame() const { return m_currentFrame; }

    /// Plays from the first frame.
    Q_INVOKABLE void play();
    /// Shows `frame` and stops.
    Q_INVOKABLE void gotoAndStop(int frame);

Q_SIGNALS:
    void sourceChanged();
    void loopsChanged();
    void autoPlayChanged();
    void statusChanged();
    void runningChanged();
    void currentFrameChanged();
    /// A play with a number of loops reached its last frame.
    void finished();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

private:
    void load();
    void setStatus(Status status);
    void setRunning(bool running);
    void showFrame(int frame);
    /// Draws at the pixels now shown, after a change of size, window or pixel ratio.
    void refit();
    /// Ticks while running and shown, and not otherwise.
    void updateTicking();
    bool isShown() const;
    void step();
    QSize pixelSize() const;

    QUrl m_source;
    int m_loops = 1;
    bool m_autoPlay = true;
    Status m_status = Null;
    bool m_running = false;
    int m_currentFrame = 0;
    std::shared_ptr<VectorAnimationFrames> m_frames;
    QImage m_image;
    /// Counts the frame sets shown, so that the textures of an earlier set are let go.
    int m_framesGeneration = 0;
    /// Frames played before the current stretch of ticking, so that a hidden player goes on
    /// where it was.
    Clock::Duration m_playedBefore{0};
    Clock::SteadyTime m_tickingSince;
    std::unique_ptr<Ticker::Subscription> m_ticks;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_windowVisible;
};

} // namespace Brannox
