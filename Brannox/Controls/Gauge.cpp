/*
 * Paints a progress ring from its properties. Each setter stores its value, emits its signal and
 * then repaints, rebuilds or animates. After component completion, a change of value runs a
 * stepped linear animation on the shared Clock, whose repeating timer calls step() until strokeEnd
 * reaches the target. A colour change fades through a QVariantAnimation that feeds
 * m_drawnRingColor. rebuild() drops the cached track image and stops both animations, so the next
 * paint shows the current values. paint() copies the cached track and then strokes the value arc
 * up to strokeEnd.
 */
#include "Brannox/Controls/Gauge.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace Brannox {

Gauge::Gauge(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // Each interpolated colour becomes the drawn colour, so paint() shows the fade while
    // m_ringColor already holds the target.
    connect(&m_colorAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& c) {
        m_drawnRingColor = c.value<QColor>();
        update();
    });
}

qreal Gauge::drawnFraction(qreal value)
{
    // NaN and the infinities would give clamp no meaningful result, so they draw as an empty ring.
    if (!std::isfinite(value))
        return 0;
    return std::clamp<qreal>(value, 0, 1);
}

void Gauge::setValue(qreal value)
{
    // This is normalised before the equality check, because NaN never equals itself and would
    // otherwise emit a change on every write.
    if (!std::isfinite(value))
        value = 0;
    if (m_value == value)
        return;
    m_value = value;
    Q_EMIT valueChanged();
    // Before completion there is no animation, so the arc jumps straight to the value;
    // componentComplete's rebuild sets it again once the size is known.
    if (!isComponentComplete()) {
        setStrokeEnd(drawnFraction(m_value));
        return;
    }
    // Any running animation stops, and the new one starts from m_strokeEnd, which is where the arc
    // is drawn now, not from the old target.
    m_valueSteps.reset();
    const qreal target = drawnFraction(m_value);
    m_stepCount = animationSteps(m_strokeEnd, target);
    // There are 0 steps when the duration or the ring size is zero, and 1 when the move is under a
    // pixel; both cases are drawn at once.
    if (m_stepCount <= 1) {
        setStrokeEnd(target);
        return;
    }
    m_animatedFrom = m_strokeEnd;
    m_stepsDone = 0;
    // The interval splits the whole duration evenly, so 0.25 s over 15 steps gives about 16.7 ms
    // between calls.
    const std::chrono::duration<double> duration(m_animationDuration);
    m_valueSteps = Clock::shared().startRepeating(
        std::chrono::duration_cast<Clock::Duration>(duration / m_stepCount), [this] { step(); });
}

int Gauge::animationSteps(qreal from, qreal to) const
{
    // A frame that moves the arc's end by less than a pixel shows nothing new.
    const qreal side = std::min(width(), height()) - m_lineWidth;
    if (m_animationDuration <= 0 || side <= 0)
        return 0;
    // Steps are counted in device pixels, so a display at ratio 2 gets twice the steps for the
    // same arc.
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // This is the arc length moved, the change in fraction times the circumference pi·side. For
    // example, 0 to 0.5 on a 100 px ring with line width 15 (side 85) gives about 133.5 px, and
    // the result is min(134, ceil(0.25·60) = 15) = 15 steps.
    const qreal pixels = std::abs(to - from) * M_PI * side * ratio;
    return int(std::min(std::ceil(pixels), std::ceil(m_animationDuration * 60)));
}

void Gauge::step()
{
    ++m_stepsDone;
    const qreal target = drawnFraction(m_value);
    // The last step sets the exact target and frees the timer, so rounding in the interpolation
    // never leaves the arc short.
    if (m_stepsDone >= m_stepCount) {
        m_valueSteps.reset();
        setStrokeEnd(target);
        return;
    }
    // This interpolates linearly from the recorded start, reading the target from m_value at each
    // step.
    setStrokeEnd(m_animatedFrom + (target - m_animatedFrom) * m_stepsDone / m_stepCount);
}

void Gauge::setLineWidth(qreal lineWidth)
{
    if (m_lineWidth == lineWidth)
        return;
    m_lineWidth = lineWidth;
    Q_EMIT lineWidthChanged();
    rebuild();
}

void Gauge::setRingColor(const QColor& color)
{
    if (m_ringColor == color)
        return;
    const QColor old = m_ringColor;
    m_ringColor = color;
    Q_EMIT ringColorChanged();
    if (!isComponentComplete()) {
        m_drawnRingColor = color;
        update();
        return;
    }
    // The fade starts from the previous target colour, even when a fade towards that colour was
    // still running.
    m_colorAnimation.stop();
    m_colorAnimation.setStartValue(old);
    m_colorAnimation.setEndValue(color);
    m_colorAnimation.setDuration(1000);
    m_colorAnimation.start();
}

void Gauge::setBackgroundColor(const QColor& color)
{
    if (m_backgroundColor == color)
        return;
    m_backgroundColor = color;
    Q_EMIT backgroundColorChanged();
    rebuild();
}

void Gauge::setRotationAngle(qreal angle)
{
    if (m_rotationAngle == angle)
        return;
    m_rotationAngle = angle;
    Q_EMIT rotationAngleChanged();
    rebuild();
}

void Gauge::setReverse(bool reverse)
{
    if (m_reverse == reverse)
        return;
    m_reverse = reverse;
    Q_EMIT reverseChanged();
    rebuild();
}

void Gauge::setRoundCap(bool roundCap)
{
    if (m_roundCap == roundCap)
        return;
    m_roundCap = roundCap;
    Q_EMIT roundCapChanged();
}

void Gauge::setAnimationDuration(qreal seconds)
{
    if (m_animationDuration == seconds)
        return;
    m_animationDuration = seconds;
    Q_EMIT animationDurationChanged();
}

void Gauge::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    rebuild();
}

void Gauge::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // Only a change of size matters; a move leaves the ring's pixels unchanged.
    if (newGeometry.size() != oldGeometry.size())
        rebuild();
}

void Gauge::rebuild()
{
    // The image must be cleared here because drawTrack only compares size and transform, so a new
    // line width or background colour would otherwise keep the old image.
    m_track = QImage();
    m_valueSteps.reset();
    m_colorAnimation.stop();
    // With both animations stopped, the drawn colour and the arc are set straight to the current
    // values.
    m_drawnRingColor = m_ringColor;
    setStrokeEnd(drawnFraction(m_value));
    update();
}

void Gauge::setStrokeEnd(qreal strokeEnd)
{
    if (m_strokeEnd == strokeEnd)
        return;
    m_strokeEnd = strokeEnd;
    Q_EMIT strokeEndChanged();
    update();
}

void Gauge::drawTrack(QPainter* painter, const QRectF& circle)
{
    // Qt's raster engine splits a translucent fill of this many spans over its thread pool,
    // waking eight threads at every repaint of a ring: the unchanging ring is filled once and
    // copied afterwards. The item's image starts transparent, so the copy leaves the same
    // pixels as the fill did.
    const QSize size(painter->device()->width(), painter->device()->height());
    const QTransform transform = painter->worldTransform();
    // The image is refilled only when the device size or the painter's transform differs from the
    // cached one, for example after a change of device pixel ratio.
    if (m_track.size() != size || m_trackTransform != transform) {
        m_track = QImage(size, QImage::Format_ARGB32_Premultiplied);
        m_track.fill(Qt::transparent);
        {
            // Filled opaque, then made translucent by hand: even this one translucent fill
            // started the pool's eight threads, which then idled for 30 s in every process
            // with a ring.
            QColor opaque = m_backgroundColor;
            opaque.setAlpha(255);
            QPainter track(&m_track);
            track.setTransform(transform);
            track.setRenderHint(QPainter::Antialiasing);
            track.setBrush(Qt::NoBrush);
            track.setPen(QPen(opaque, m_lineWidth, Qt::SolidLine, Qt::FlatCap));
            track.drawEllipse(circle);
        }
        // The pixels are premultiplied, so scaling every channel, alpha included, by alpha/255
        // turns the opaque ring into the translucent colour. With alpha 128, a channel of 255
        // becomes (255·128+127)/255 = 128, and the +127 rounds to nearest.
        if (const int alpha = m_backgroundColor.alpha(); alpha < 255) {
            const auto scaled = [alpha](int channel) { return (channel * alpha + 127) / 255; };
            for (int y = 0; y < m_track.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(m_track.scanLine(y));
                for (int x = 0; x < m_track.width(); ++x) {
                    const QRgb pixel = line[x];
                    line[x] = qRgba(scaled(qRed(pixel)), scaled(qGreen(pixel)),
                                    scaled(qBlue(pixel)), scaled(qAlpha(pixel)));
                }
            }
        }
        m_trackTransform = transform;
    }
    painter->save();
    // The image is already in device pixels, so it is drawn untransformed at the device origin.
    painter->resetTransform();
    // Smoothed, even an unscaled image goes through the span fills.
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawImage(QPoint(0, 0), m_track);
    painter->restore();
}

void Gauge::paint(QPainter* painter)
{
    // The stroke's centre line: a circle of diameter (shorter side - line width), centred.
    const qreal side = std::min(width(), height()) - m_lineWidth;
    // If the line is at least as wide as the shorter side, there is no circle to draw.
    if (side <= 0)
        return;
    const QRectF circle(width() / 2 - side / 2, height() / 2 - side / 2, side, side);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);

    if (m_backgroundColor.alpha() > 0)
        drawTrack(painter, circle);

    const qreal fraction = drawnFraction(m_strokeEnd);
    // Nothing is drawn for an empty arc or a fully transparent colour.
    if (fraction <= 0 || m_drawnRingColor.alpha() == 0)
        return;
    // Angles as QPainter counts them: degrees, counter-clockwise from three o'clock.
    const qreal turn = qRadiansToDegrees(m_rotationAngle);
    // The arc starts at -45° (lower right), or at +45° when mirrored, plus the rotation in
    // degrees. A reversed sweep is negative, which QPainter draws clockwise.
    const qreal start = (m_reverse ? 45.0 : -45.0) + turn;
    const qreal sweep = (m_reverse ? -360.0 : 360.0) * fraction;
    QPainterPath arc;
    // arcMoveTo puts the pen at the arc's start, so no line is drawn from the path's origin.
    arc.arcMoveTo(circle, start);
    arc.arcTo(circle, start, sweep);
    painter->setPen(QPen(m_drawnRingColor, m_lineWidth, Qt::SolidLine,
                         m_roundCap ? Qt::RoundCap : Qt::FlatCap));
    painter->drawPath(arc);
}

} // namespace Brannox
