/*
 * Shows the latest frame from m_sink as a scene-graph image. setFrame stores each valid frame on
 * the item's thread and asks for an update. updatePaintNode then uses place to pick the target and
 * source rectangles. It converts with m_scaler only when the frame, the device-pixel size or the
 * source region differs from the last conversion.
 */
#include "Brannox/Media/Player/VideoFrameView.h"

#include <QQuickWindow>
#include <QSGImageNode>

namespace Brannox {

VideoFrameView::VideoFrameView(QQuickItem* parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    // The sink may be told of a frame on the decoder's thread: the frame is kept on ours.
    connect(&m_sink, &QVideoSink::videoFrameChanged, this, &VideoFrameView::setFrame,
            Qt::QueuedConnection);
}

void VideoFrameView::setFit(bool fit)
{
    if (m_fit == fit)
        return;
    m_fit = fit;
    Q_EMIT fitChanged();
    update();
}

void VideoFrameView::expectFrame()
{
    if (!m_hasFrame)
        return;
    m_hasFrame = false;
    Q_EMIT hasFrameChanged();
}

void VideoFrameView::setFrame(const QVideoFrame& frame)
{
    // An empty frame ends a source: the last picture stays, as when paused.
    if (!frame.isValid())
        return;
    const bool resized = frame.size() != m_frame.size();
    m_frame = frame;
    m_isFrameNew = true;
    if (resized)
        Q_EMIT frameSizeChanged();
    if (!m_hasFrame) {
        m_hasFrame = true;
        Q_EMIT hasFrameChanged();
    }
    update();
}

// Fitting 1920×1080 into 200×100 gives a 177.8×100 target 11.1 from the left; filling shows a
// 1920×960 source 60 pixels from the top. An empty bounds or frame gives an empty target.
VideoFrameView::Placement VideoFrameView::place(const QSizeF& bounds, const QSizeF& frame, bool fit)
{
    const QRectF whole(QPointF(0, 0), frame);
    if (bounds.isEmpty() || frame.isEmpty())
        return {QRectF(), whole};
    if (fit) {
        const QSizeF size = frame.scaled(bounds, Qt::KeepAspectRatio);
        return {QRectF(QPointF((bounds.width() - size.width()) / 2,
                               (bounds.height() - size.height()) / 2),
                       size),
                whole};
    }
    const QSizeF shown = bounds.scaled(frame, Qt::KeepAspectRatio);
    return {QRectF(QPointF(0, 0), bounds), QRectF(QPointF((frame.width() - shown.width()) / 2,
                                                          (frame.height() - shown.height()) / 2),
                                                  shown)};
}

QSGNode* VideoFrameView::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    auto* node = static_cast<QSGImageNode*>(old);
    // With no frame yet or no area, the node is deleted and nothing is drawn.
    if (!m_frame.isValid() || width() <= 0 || height() <= 0) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        // A fresh node has no texture, so the frame is converted even if it was already converted
        // for an older node.
        m_isFrameNew = true;
    }
    const Placement placement = place(size(), m_frame.size(), m_fit);
    const qreal ratio = window()->effectiveDevicePixelRatio();
    // Conversion is at device pixels, at least 1×1, so the texture fits the target without further
    // scaling.
    const QSize pixels(qMax(1, qRound(placement.target.width() * ratio)),
                       qMax(1, qRound(placement.target.height() * ratio)));
    if (m_isFrameNew || pixels != m_convertedSize || placement.source != m_convertedSource) {
        const QImage image = m_scaler.convert(m_frame, placement.source, pixels);
        // A failed conversion keeps the texture already shown; the node is dropped only when there
        // is none.
        if (image.isNull() && !node->texture()) {
            delete node;
            return nullptr;
        }
        if (!image.isNull()) {
            node->setTexture(window()->createTextureFromImage(image));
            m_convertedSize = pixels;
            m_convertedSource = placement.source;
        }
        m_isFrameNew = false;
    }
    node->setRect(placement.target);
    node->setSourceRect(QRectF(QPointF(0, 0), node->texture()->textureSize()));
    return node;
}

} // namespace Brannox
