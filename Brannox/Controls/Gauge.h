#pragma once

#include "Brannox/Foundation/Clock.h"

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QTransform>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace Brannox {

/// A progress ring: a full background ring and, over it, a value ring whose visible arc is
/// `value` (0 to 1) of the circle. Unturned and unmirrored the value ring starts at the lower
/// right (-45 degrees) and grows counter-clockwise; `reverse` mirrors it top to bottom and
/// `rotationAngle` (radians) then turns it counter-clockwise.
///
/// Changing `value` animates the arc from where it is drawn now, linearly over
/// `animationDuration`, in steps of about a pixel of arc (at most 60 a second): a ring that
/// moves a few pixels repaints a few times, and a change of less than a pixel is drawn at once.
/// The steps run on the shared `Clock`. Changing `ringColor` fades the ring's colour over a
/// second. A change of size, `lineWidth`, `backgroundColor`, `reverse` or
/// `rotationAngle` rebuilds the rings: running animations stop and the rings show the current
/// values at once. The background ring is painted once into an image and copied from it at
/// each repaint.
class Gauge : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY lineWidthChanged)
    Q_PROPERTY(QColor ringColor READ ringColor WRITE setRingColor NOTIFY ringColorChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY
                   backgroundColorChanged)
    Q_PROPERTY(
        qreal rotationAngle READ rotationAngle WRITE setRotationAngle NOTIFY rotationAngleChanged)
    Q_PROPERTY(bool reverse READ reverse WRITE setReverse NOTIFY reverseChanged)
    Q_PROPERTY(bool roundCap READ roundCap WRITE setRoundCap NOTIFY roundCapChanged)
    /// Seconds.
    Q_PROPERTY(qreal animationDuration READ animationDuration WRITE setAnimationDuration NOTIFY
                   animationDurationChanged)
    /// The fraction of the circle drawn now, while an animation runs too.
    Q_PROPERTY(qreal strokeEnd READ strokeEnd NOTIFY strokeEndChanged)

public:
    explicit Gauge(QQuickItem* parent = nullptr);

    /// What is drawn: `value` kept inside 0 to 1, and 0 for a value that is not a finite number.
    static qreal drawnFraction(qreal value);

    qreal value() const { return m_value; }
    /// A value that is not a finite number (a timer without a total hands over infinity) is
    /// taken as 0.
    void setValue(qreal value);
    qreal lineWidth() const { return m_lineWidth; }
    void setLineWidth(qreal lineWidth);
    QColor ringColor() const { return m_ringColor; }
    void setRingColor(const QColor& color);
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);
    qreal rotationAngle() const { return m_rotationAngle; }
    void setRotationAngle(qreal angle);
    bool reverse() const { return m_reverse; }
    void setReverse(bool reverse);
    bool roundCap() const { return m_roundCap; }
    void setRoundCap(bool roundCap);
    qreal animationDuration() const { return m_animationDuration; }
    void setAnimationDuration(qreal seconds);
    qreal strokeEnd() const { return m_strokeEnd; }

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void valueChanged();
    void lineWidthChanged();
    void ringColorChanged();
    void backgroundColorChanged();
    void rotationAngleChanged();
    void reverseChanged();
    void roundCapChanged();
    void animationDurationChanged();
    void strokeEndChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void rebuild();
    void setStrokeEnd(qreal strokeEnd);
    /// How many steps an animation from `from` to `to` takes: about one per pixel of arc, at
    /// most 60 a second; 1 or fewer is drawn at once.
    int animationSteps(qreal from, qreal to) const;
    void step();
    void drawTrack(QPainter* painter, const QRectF& circle);

    qreal m_value = 0;
    qreal m_lineWidth = 15;
    QColor m_ringColor = QColor(0, 255, 0);
    QColor m_backgroundColor = Qt::transparent;
    qreal m_rotationAngle = 0;
    bool m_reverse = false;
    bool m_roundCap = true;
    qreal m_animationDuration = 0.25;
    qreal m_strokeEnd = 0;
    QColor m_drawnRingColor = m_ringColor;
    std::unique_ptr<ClockTimer> m_valueSteps;
    qreal m_animatedFrom = 0;
    int m_stepsDone = 0;
    int m_stepCount = 0;
    QVariantAnimation m_colorAnimation;
    /// The background ring in the painter's device pixels, and the painter's transform then.
    QImage m_track;
    QTransform m_trackTransform;
};

} // namespace Brannox
