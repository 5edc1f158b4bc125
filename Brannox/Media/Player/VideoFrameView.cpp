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
    if (!m_frame.isValid() || width() <= 0 || height() <= 0) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        m_isFrameNew = true;
    }
    if (m_isFrameNew) {
        const QImage image = m_frame.toImage();
        if (image.isNull() && !node->texture()) {
            delete node;
            return nullptr;
        }
        if (!image.isNull())
            node->setTexture(window()->createTextureFromImage(image));
        m_isFrameNew = false;
    }
    const Placement placement = place(size(), node->texture()->textureSize(), m_fit);
    node->setRect(placement.target);
    node->setSourceRect(placement.source);
    return node;
}

} // namespace Brannox
