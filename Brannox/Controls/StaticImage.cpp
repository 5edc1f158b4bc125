/*
 * Paints a QImage into the item's bounds, scaled by the fill mode and centred, and repaints
 * whenever the image or the mode changes.
 */
#include "Brannox/Controls/StaticImage.h"

#include <QPainter>

namespace Brannox {

StaticImage::StaticImage(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void StaticImage::setImage(const QImage& image)
{
    m_image = image;
    // The item takes the picture's pixel size unless QML gives it another.
    setImplicitSize(image.width(), image.height());
    Q_EMIT imageChanged();
    update();
}

void StaticImage::setFillMode(FillMode mode)
{
    if (m_fillMode == mode)
        return;
    m_fillMode = mode;
    Q_EMIT fillModeChanged();
    update();
}

void StaticImage::paint(QPainter* painter)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    const QSizeF bounds(width(), height());
    QSizeF size = bounds;
    if (m_fillMode == FillMode::PreserveAspectFit)
        size = QSizeF(m_image.size()).scaled(bounds, Qt::KeepAspectRatio);
    else if (m_fillMode == FillMode::PreserveAspectCrop)
        size = QSizeF(m_image.size()).scaled(bounds, Qt::KeepAspectRatioByExpanding);
    // Centred: a 200×100 image in a 100×100 item fits to 100×50 at y 25, or crops to 200×100 at x
    // −50.
    const QRectF target((bounds.width() - size.width()) / 2, (bounds.height() - size.height()) / 2,
                        size.width(), size.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // This keeps the cropped overflow from painting outside the item.
    painter->setClipRect(QRectF(QPointF(0, 0), bounds));
    painter->drawImage(target, m_image);
}

} // namespace Brannox
