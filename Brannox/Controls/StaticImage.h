/*
 * Declares a painted Qt Quick item that shows an in-memory QImage, with a fill mode choosing
 * whether the picture is stretched, fitted or cropped to the item.
 */
#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace Brannox {

/// Draws a picture held in memory (a `QImage` from C++), which `Image` cannot show.
class StaticImage : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)
    Q_PROPERTY(FillMode fillMode READ fillMode WRITE setFillMode NOTIFY fillModeChanged)

public:
    enum class FillMode
    {
        Stretch,
        PreserveAspectFit,
        PreserveAspectCrop,
    };
    Q_ENUM(FillMode)

    explicit StaticImage(QQuickItem* parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage& image);
    FillMode fillMode() const { return m_fillMode; }
    void setFillMode(FillMode mode);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void imageChanged();
    void fillModeChanged();

private:
    QImage m_image;
    // Fitting is the default, so the whole picture shows, letterboxed, until another mode is set.
    FillMode m_fillMode = FillMode::PreserveAspectFit;
};

} // namespace Brannox
