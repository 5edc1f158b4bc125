#pragma once

#include <QImage>
#include <QSize>

namespace Brannox {

/// Turns a widget's background picture into what its frame shows: scaled to fill the frame
/// (keeping its aspect ratio, centred, the overflow cut off), blurred, and dimmed by black at
/// 20 % opacity. Done on the image, once per picture and frame size, instead of with effects.
class PhotoBackgroundRenderer
{
public:
    /// The blur radius in device-independent pixels when the widget's blur flag is on.
    static constexpr qreal blurRadius = 2.0;
    /// The opacity of the black cover when the widget's overlay flag is on.
    static constexpr qreal overlayOpacity = 0.2;

    /// `blurPixels` is the Gaussian's standard deviation in image pixels (0: no blur). A null
    /// picture or an empty size gives a null image.
    static QImage render(const QImage& picture, QSize frame, qreal blurPixels, bool overlay);

    /// Separable Gaussian blur; pixels beyond the edges repeat the edge pixel.
    static QImage gaussianBlur(const QImage& image, qreal sigma);
};

} // namespace Brannox
