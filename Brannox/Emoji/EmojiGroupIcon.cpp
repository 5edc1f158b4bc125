/*
 * Paints a group's icon resource tinted in one colour, as a square centred in the item and sized
 * to its smaller side. It repaints when the size, name or colour changes.
 */
#include "Brannox/Emoji/EmojiGroupIcon.h"

#include "Brannox/Resources/ImageResource.h"

#include <QPainter>
#include <QQuickWindow>

namespace Brannox {

EmojiGroupIcon::EmojiGroupIcon(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

void EmojiGroupIcon::setName(const QString& name)
{
    if (m_name == name)
        return;
    m_name = name;
    update();
    Q_EMIT nameChanged();
}

void EmojiGroupIcon::setColor(const QColor& color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
    Q_EMIT colorChanged();
}

void EmojiGroupIcon::paint(QPainter* painter)
{
    const qreal side = std::min(width(), height());
    if (side < 1 || m_name.isEmpty())
        return;
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Rendered at device pixels: a 20 by 24 item at ratio 2 gives a 40 pixel picture, drawn in a
    // 20 by 20 square at (0, 2).
    const int pixels = int(std::ceil(side * ratio));
    QImage picture = ImageResource{m_name}.image(QSize(pixels, pixels));
    if (picture.isNull())
        return;
    picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return;
    {
        QPainter tint(&picture);
        // SourceIn keeps the picture's alpha and replaces every colour with m_color, so only the
        // shape survives.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(picture.rect(), m_color);
    }
    // Marks the picture's pixels as device pixels, so its logical size matches the target square.
    picture.setDevicePixelRatio(ratio);
    const QRectF target((width() - side) / 2, (height() - side) / 2, side, side);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, picture);
}

} // namespace Brannox
