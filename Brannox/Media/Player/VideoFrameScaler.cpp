/*
 * Converts a region of a video frame into an RGB32 picture of a given size. For planar 4:2:0
 * formats, convert maps the frame and calls resample once per plane. resample builds tap lists for
 * both axes with makeAxis, then runs a vertical and a horizontal weighted pass, so m_y, m_u and
 * m_v all end at the output size before one loop applies the matrixFor factors. The axes, the row
 * accumulator and the plane vectors are members reused from call to call.
 */
#include "Brannox/Media/Player/VideoFrameScaler.h"

#include <algorithm>
#include <cmath>

namespace Brannox {

namespace {

constexpr int weightBits = 14;
constexpr std::int32_t weightOne = 1 << weightBits;

std::uint8_t clamped(int value)
{
    return std::uint8_t(std::clamp(value, 0, 255));
}

// Fixed-point (16 bits) factors of the YUV to RGB matrix the frame's colour space names.
struct Matrix
{
    int luma;
    int lumaOffset;
    int rFromV;
    int gFromU;
    int gFromV;
    int bFromU;
};

// In limited range, luma has 16 subtracted and is stretched by 255/219, so luma is 255/219 × 65536
// ≈ 76309, while chroma is stretched by 255/224.
Matrix matrixFor(const QVideoFrameFormat& format)
{
    double kr = 0.2126, kb = 0.0722; // BT.709, also for an unnamed space (as Qt)
    if (format.colorSpace() == QVideoFrameFormat::ColorSpace_BT601) {
        kr = 0.299;
        kb = 0.114;
    } else if (format.colorSpace() == QVideoFrameFormat::ColorSpace_BT2020) {
        kr = 0.2627;
        kb = 0.0593;
    }
    const double kg = 1 - kr - kb;
    const bool full = format.colorRange() == QVideoFrameFormat::ColorRange_Full;
    const double luma = full ? 1.0 : 255.0 / 219.0;
    const double chroma = full ? 1.0 : 255.0 / 224.0;
    const auto fixed = [](double value) { return int(std::lround(value * 65536)); };
    return {fixed(luma),
            full ? 0 : 16,
            fixed(2 * (1 - kr) * chroma),
            fixed(2 * kb * (1 - kb) / kg * chroma),
            fixed(2 * kr * (1 - kr) / kg * chroma),
            fixed(2 * (1 - kb) * chroma)};
}

} // namespace

bool VideoFrameScaler::isPlanarYuv(QVideoFrameFormat::PixelFormat format)
{
    switch (format) {
    case QVideoFrameFormat::Format_YUV420P:
    case QVideoFrameFormat::Format_YV12:
    case QVideoFrameFormat::Format_NV12:
    case QVideoFrameFormat::Format_NV21:
        return true;
    default:
        return false;
    }
}

// Gives each output pixel a run of input taps. scale is input pixels per output pixel, so a scale
// above 1 means the picture shrinks.
void VideoFrameScaler::makeAxis(Axis& axis, double start, double length, int output, int limit)
{
    axis.taps.assign(std::size_t(output), {});
    axis.weights.clear();
    const double scale = length / output;
    std::vector<double> weights;
    for (int i = 0; i < output; ++i) {
        int first = 0;
        weights.clear();
        if (scale > 1) {
            // Shrinking: the average of the pixels under the output pixel.
            const double a = std::clamp(start + i * scale, 0.0, double(limit));
            const double b = std::clamp(a + scale, a, double(limit));
            // Shrinking 10 pixels to 4 from 0: scale is 2.5 and output 1 spans [2.5, 5.0), so
            // first is 2, last is 4 and the overlaps are 0.5, 1 and 1.
            first = std::min(int(a), limit - 1);
            const int last = std::max(first, std::min(int(std::ceil(b)) - 1, limit - 1));
            for (int j = first; j <= last; ++j)
                weights.push_back(std::max(0.0, std::min(b, j + 1.0) - std::max(a, double(j))));
        } else {
            // Enlarging: between the two nearest pixels.
            const double centre = std::clamp(start + (i + 0.5) * scale - 0.5, 0.0, limit - 1.0);
            // Enlarging 2 pixels to 4: scale is 0.5 and output 1 has centre 0.25, so taps 0 and 1
            // weigh 0.75 and 0.25. At the right edge the centre is clamped to limit − 1 and one
            // tap remains.
            first = int(centre);
            const double fraction = centre - first;
            weights.push_back(1 - fraction);
            if (first + 1 < limit)
                weights.push_back(fraction);
        }
        double sum = 0;
        for (double weight : weights)
            sum += weight;
        // The weights all come to zero when a region at the input's edge clamps a and b together;
        // the tap at first then takes the whole weight.
        if (sum <= 0) {
            weights.assign(1, 1.0);
            sum = 1;
        }
        Taps& taps = axis.taps[std::size_t(i)];
        taps.first = first;
        taps.count = int(weights.size());
        taps.weights = int(axis.weights.size());
        std::int32_t given = 0;
        for (double weight : weights) {
            // In the 10-to-4 example, 0.2, 0.4 and 0.4 round to 3277, 6554 and 6554, which total
            // 16385. The extra 1 comes off the first largest, so every tap list sums to exactly
            // 16384.
            const auto fixed = std::int32_t(std::lround(weight / sum * weightOne));
            axis.weights.push_back(fixed);
            given += fixed;
        }
        // The rounding's rest on the largest tap, so that a flat picture stays flat.
        auto largest = std::max_element(axis.weights.begin() + taps.weights, axis.weights.end());
        *largest += weightOne - given;
    }
}

void VideoFrameScaler::resample(const uchar* plane, int stride, int step, int width, int height,
                                const QRectF& region, QSize size, std::vector<uchar>& out)
{
    makeAxis(m_horizontal, region.x(), region.width(), size.width(), width);
    makeAxis(m_vertical, region.y(), region.height(), size.height(), height);
    // Tap lists only move right as the column grows, so the first column's first tap and the last
    // column's end bound the input pixels read from each row.
    const int left = m_horizontal.taps.front().first;
    const Taps& lastColumn = m_horizontal.taps.back();
    const int span = lastColumn.first + lastColumn.count - left;
    m_rows.resize(std::size_t(span));
    out.resize(std::size_t(size.width()) * std::size_t(size.height()));
    uchar* target = out.data();
    for (const Taps& row : m_vertical.taps) {
        // The rows under this output row, weighted, kept as 8.8 fixed point.
        std::fill(m_rows.begin(), m_rows.end(), 0);
        for (int k = 0; k < row.count; ++k) {
            const std::int32_t weight = m_vertical.weights[std::size_t(row.weights + k)];
            const uchar* source = plane + std::ptrdiff_t(row.first + k) * stride + left * step;
            for (int j = 0; j < span; ++j)
                m_rows[std::size_t(j)] += weight * source[j * step];
        }
        // Vertical weights sum to 16384, so a flat pixel p sums to p × 16384; the rounded shift by
        // 6 leaves p × 256.
        for (std::int32_t& value : m_rows)
            value = (value + (1 << 5)) >> 6;
        for (const Taps& column : m_horizontal.taps) {
            std::int32_t sum = 0;
            const std::int32_t* weights = m_horizontal.weights.data() + column.weights;
            const std::int32_t* values = m_rows.data() + (column.first - left);
            // sum reaches at most 255 × 256 × 16384, which is below 2^31. Adding 2^21 and shifting
            // by 22 rounds it back to one byte.
            for (int k = 0; k < column.count; ++k)
                sum += weights[k] * values[k];
            *target++ = clamped((sum + (1 << 21)) >> 22);
        }
    }
}

QImage VideoFrameScaler::convert(const QVideoFrame& frame, const QRectF& source, QSize size)
{
    if (size.isEmpty() || !frame.isValid() || frame.size().isEmpty())
        return {};
    const QRectF whole(QPointF(0, 0), frame.size());
    // An empty source means the whole frame; a source wholly outside the frame gives a null image.
    const QRectF region = source.isEmpty() ? whole : source.intersected(whole);
    if (region.isEmpty())
        return {};
    const QVideoFrameFormat::PixelFormat format = frame.pixelFormat();
    if (!isPlanarYuv(format)) {
        const QImage image = frame.toImage();
        if (image.isNull())
            return {};
        return image.copy(region.toAlignedRect())
            .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    }

    QVideoFrame mapped(frame);
    if (!mapped.map(QVideoFrame::ReadOnly))
        return {};
    const int width = frame.width();
    const int height = frame.height();
    // Chroma planes are half size rounded up, so a 1921-pixel-wide frame has 961 chroma columns,
    // and the region is halved to match.
    const int chromaWidth = (width + 1) / 2;
    const int chromaHeight = (height + 1) / 2;
    const QRectF chromaRegion(region.x() / 2, region.y() / 2, region.width() / 2,
                              region.height() / 2);
    resample(mapped.bits(0), mapped.bytesPerLine(0), 1, width, height, region, size, m_y);
    // NV12 and NV21 interleave U and V in plane 1, read with step 2 from offset 0 or 1. YUV420P
    // keeps U in plane 1 and V in plane 2, and YV12 the other way round.
    if (format == QVideoFrameFormat::Format_NV12 || format == QVideoFrameFormat::Format_NV21) {
        const uchar* chroma = mapped.bits(1);
        const bool uFirst = format == QVideoFrameFormat::Format_NV12;
        resample(chroma + (uFirst ? 0 : 1), mapped.bytesPerLine(1), 2, chromaWidth, chromaHeight,
                 chromaRegion, size, m_u);
        resample(chroma + (uFirst ? 1 : 0), mapped.bytesPerLine(1), 2, chromaWidth, chromaHeight,
                 chromaRegion, size, m_v);
    } else {
        const bool uFirst = format == QVideoFrameFormat::Format_YUV420P;
        resample(mapped.bits(uFirst ? 1 : 2), mapped.bytesPerLine(uFirst ? 1 : 2), 1, chromaWidth,
                 chromaHeight, chromaRegion, size, m_u);
        resample(mapped.bits(uFirst ? 2 : 1), mapped.bytesPerLine(uFirst ? 2 : 1), 1, chromaWidth,
                 chromaHeight, chromaRegion, size, m_v);
    }
    const Matrix matrix = matrixFor(frame.surfaceFormat());
    mapped.unmap();

    // The buffer not handed out last time: the picture drawn now may still hold the other.
    QImage& image = m_buffers[m_next];
    m_next = 1 - m_next;
    // A buffer of another size is replaced rather than written into, and so is one whose data is
    // still shared with an image held elsewhere.
    if (image.size() != size || !image.isDetached())
        image = QImage(size, QImage::Format_RGB32);
    const uchar* y = m_y.data();
    const uchar* u = m_u.data();
    const uchar* v = m_v.data();
    for (int row = 0; row < size.height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int x = 0; x < size.width(); ++x) {
            // Adding 1 << 15 rounds the shift by 16. For limited BT.709, Y 235 with neutral chroma
            // gives ((235 − 16) × 76309 + 32768) >> 16 = 255, and Y 16 gives 0.
            const int luma = (*y++ - matrix.lumaOffset) * matrix.luma + (1 << 15);
            const int cb = *u++ - 128;
            const int cr = *v++ - 128;
            line[x] = qRgb(clamped((luma + matrix.rFromV * cr) >> 16),
                           clamped((luma - matrix.gFromU * cb - matrix.gFromV * cr) >> 16),
                           clamped((luma + matrix.bFromU * cb) >> 16));
        }
    }
    return image;
}

} // namespace Brannox
