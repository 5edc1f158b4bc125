/*
 * Turns a photo into a frame-sized background in four steps: scale to cover, optionally blur, cut
 * out the centre, and optionally darken. The blur is separable: two one-dimensional passes over
 * premultiplied ARGB pixels, rows first and then columns. Both passes use the same normalized
 * kernel and clamp at the edges.
 */
#include "Brannox/Foundation/PhotoBackgroundRenderer.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Brannox {

namespace {

std::vector<double> gaussianKernel(qreal sigma)
{
    // The radius is three sigma rounded up, with a minimum of 1. Sigma 2 gives half 6 and 13
    // weights; sigma 0.1 gives half 1 and 3 weights.
    const int half = std::max(1, int(std::ceil(3 * sigma)));
    std::vector<double> weights(size_t(2 * half + 1));
    double total = 0;
    for (int i = -half; i <= half; ++i) {
        const double w = std::exp(-(i * i) / (2 * sigma * sigma));
        weights[size_t(i + half)] = w;
        total += w;
    }
    // Dividing by the total makes the weights sum to 1, so a flat region keeps its exact colour
    // and alpha after blurring.
    for (double& w : weights)
        w /= total;
    return weights;
}

// One pass along rows (horizontal) or columns of premultiplied ARGB pixels.
QImage blurPass(const QImage& source, const std::vector<double>& weights, bool horizontal)
{
    QImage target(source.size(), QImage::Format_ARGB32_Premultiplied);
    const int half = int(weights.size() / 2);
    const int width = source.width();
    const int height = source.height();
    const int length = horizontal ? width : height;
    for (int y = 0; y < height; ++y) {
        auto* out = reinterpret_cast<QRgb*>(target.scanLine(y));
        for (int x = 0; x < width; ++x) {
            double a = 0, r = 0, g = 0, b = 0;
            const int at = horizontal ? x : y;
            for (int k = -half; k <= half; ++k) {
                // Offsets past the border reuse the edge pixel. Without this, edges would fade
                // toward transparent black, and the index would leave the scan line.
                const int i = std::clamp(at + k, 0, length - 1);
                const QRgb pixel = horizontal
                                       ? reinterpret_cast<const QRgb*>(source.constScanLine(y))[i]
                                       : reinterpret_cast<const QRgb*>(source.constScanLine(i))[x];
                const double w = weights[size_t(k + half)];
                a += w * qAlpha(pixel);
                r += w * qRed(pixel);
                g += w * qGreen(pixel);
                b += w * qBlue(pixel);
            }
            out[x] = qRgba(int(std::lround(r)), int(std::lround(g)), int(std::lround(b)),
                           int(std::lround(a)));
        }
    }
    return target;
}

} // namespace

QImage PhotoBackgroundRenderer::gaussianBlur(const QImage& image, qreal sigma)
{
    // Converting before the early return means even an unblurred result is premultiplied ARGB, the
    // same format as a blurred one.
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (sigma <= 0 || source.isNull())
        return source;
    const std::vector<double> weights = gaussianKernel(sigma);
    return blurPass(blurPass(source, weights, true), weights, false);
}

QImage PhotoBackgroundRenderer::render(const QImage& picture, QSize frame, qreal blurPixels,
                                       bool overlay)
{
    // A null picture or an empty frame gives a null image, which `requestImage` passes on as is.
    if (picture.isNull() || frame.isEmpty())
        return {};
    // Scaling by expanding covers the whole frame: a 4000×3000 picture for an 800×400 frame
    // becomes 800×600, overflowing vertically.
    QImage filled = picture.scaled(frame, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Blurred before the cut, so the frame's edges blur with the picture that lies beyond them.
    if (blurPixels > 0)
        filled = gaussianBlur(filled, blurPixels);
    // Centre crop: from 800×600 into 800×400, the cut starts at (0, 100). With an odd difference,
    // integer division leaves the extra pixel on the bottom or right.
    QImage result = filled.copy(
        QRect(QPoint((filled.width() - frame.width()) / 2, (filled.height() - frame.height()) / 2),
              frame));
    if (overlay) {
        QPainter painter(&result);
        // The whole result is darkened with black at `overlayOpacity`, over the already blurred
        // and cropped pixels.
        painter.fillRect(result.rect(), QColor::fromRgbF(0, 0, 0, overlayOpacity));
    }
    return result;
}

} // namespace Brannox
