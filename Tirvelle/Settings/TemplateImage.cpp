/*
 * A painted item that draws a named application image as a shape filled with one colour. `setName`
 * sets the implicit size from the image's own size, and each setter asks for a repaint only when
 * its value really changes. `paint` renders the image at device pixels and tints it before
 * drawing.
 */
#include "Tirvelle/Settings/TemplateImage.h"

#include "Tirvelle/Shell/AppImage.h"

#include <QPainter>
#include <QQuickWindow>

namespace Tirvelle {

TemplateImage::TemplateImage(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{}

void TemplateImage::setName(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    // The image's natural size becomes the implicit size, so an item with no width or height set
    // shows the image at its own size.
    const QSize size = AppImage{m_name}.image().size();
    setImplicitSize(size.width(), size.height());
    update();
    Q_EMIT nameChanged();
}

void TemplateImage::setTint(const QColor& tint)
{
    if (tint == m_tint)
        return;
    m_tint = tint;
    update();
    Q_EMIT tintChanged();
}

void TemplateImage::paint(QPainter* painter)
{
    const QSize size = QSizeF(width(), height()).toSize();
    // A zero or negative width or height draws nothing.
    if (size.isEmpty())
        return;
    // An item of 40 by 20 on a window with a ratio of 2 renders an 80 by 40 image, drawn back into
    // 40 by 20 for a sharp result.
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    QImage shape = AppImage{m_name}.image(size * ratio);
    if (shape.isNull())
        return;
    shape = shape.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter fill(&shape);
    // SourceIn keeps the image's alpha and takes the colour from the tint, so only the shape
    // stays.
    fill.setCompositionMode(QPainter::CompositionMode_SourceIn);
    fill.fillRect(shape.rect(), m_tint);
    fill.end();
    painter->drawImage(QRectF(0, 0, width(), height()), shape);
}

} // namespace Tirvelle
