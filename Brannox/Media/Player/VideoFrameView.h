#pragma once

#include "Brannox/Media/Player/VideoFrameScaler.h"

#include <QQuickItem>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtQml/qqmlregistration.h>

namespace Brannox {

/// A player's picture drawn on any scene graph, the software one included (where Qt's
/// VideoOutput draws nothing): a player given `videoSink` as its output hands its frames here,
/// and the item draws the latest as an image, the whole picture in its own ratio (`fit`) or
/// filling the item and cropped. A frame is converted only when it is drawn, and only the part
/// shown, straight to the size it is drawn at in device pixels (`VideoFrameScaler`), so frames
/// that come faster than the window draws cost nothing and the scene graph draws the picture
/// without scaling it; the last one stays while the player pauses (and is converted again when
/// the item's size changes).
class VideoFrameView : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVideoSink* videoSink READ videoSink CONSTANT)
    Q_PROPERTY(bool fit READ fit WRITE setFit NOTIFY fitChanged)
    // The latest frame's size in pixels; empty before the first.
    Q_PROPERTY(QSize frameSize READ frameSize NOTIFY frameSizeChanged)
    // A frame came since the last `expectFrame()`.
    Q_PROPERTY(bool hasFrame READ hasFrame NOTIFY hasFrameChanged)

public:
    explicit VideoFrameView(QQuickItem* parent = nullptr);

    QVideoSink* videoSink() { return &m_sink; }
    bool fit() const { return m_fit; }
    void setFit(bool fit);
    QSize frameSize() const { return m_frame.size(); }
    bool hasFrame() const { return m_hasFrame; }
    /// A new source is coming: `hasFrame` waits for its first frame; the last picture stays.
    Q_INVOKABLE void expectFrame();

    /// Where the picture goes in an item of `bounds` (fitted, centred) and which part of it
    /// shows (filling: the middle of the frame, cropped to the item's ratio).
    struct Placement
    {
        QRectF target;
        QRectF source;
    };
    static Placement place(const QSizeF& bounds, const QSizeF& frame, bool fit);

Q_SIGNALS:
    void fitChanged();
    void frameSizeChanged();
    void hasFrameChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

private:
    void setFrame(const QVideoFrame& frame);

    QVideoSink m_sink;
    QVideoFrame m_frame;
    VideoFrameScaler m_scaler;
    // What the picture drawn was converted for: a change converts the frame again.
    QRectF m_convertedSource;
    QSize m_convertedSize;
    bool m_isFrameNew = false;
    bool m_fit = false;
    bool m_hasFrame = false;
};

} // namespace Brannox
