#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QVideoFrame>

#include <cstdint>
#include <vector>

namespace Brannox {

/// Turns a part of a video frame into a picture of a given size in one pass: the planes of a
/// planar YUV frame (I420, YV12, NV12, NV21) are resampled straight to that size (an area
/// average when shrinking, bilinear when enlarging) and only then turned into colour, so a
/// small view of a large clip converts the pixels it shows, not the clip's. Other formats go
/// through Qt's conversion and are scaled after it. The pictures are written into two buffers
/// taken in turn, so a view that keeps the last one drawn while the next is made allocates
/// nothing per frame.
class VideoFrameScaler
{
public:
    /// `source` is in the frame's pixels; an empty `size` or frame gives a null image. The
    /// picture is opaque (`QImage::Format_RGB32`).
    QImage convert(const QVideoFrame& frame, const QRectF& source, QSize size);

    /// Whether `convert` resamples this format itself.
    static bool isPlanarYuv(QVideoFrameFormat::PixelFormat format);

private:
    // Where one output coordinate takes its input: `count` taps from `first`, with weights
    // summing to 1 << 14.
    struct Taps
    {
        int first = 0;
        int count = 0;
        int weights = 0; // index into the weight list
    };
    struct Axis
    {
        std::vector<Taps> taps;
        std::vector<std::int32_t> weights;
    };
    static void makeAxis(Axis& axis, double start, double length, int output, int limit);
    void resample(const uchar* plane, int stride, int step, int width, int height,
                  const QRectF& region, QSize size, std::vector<uchar>& out);

    QImage m_buffers[2];
    int m_next = 0;
    Axis m_horizontal;
    Axis m_vertical;
    std::vector<std::int32_t> m_rows;
    std::vector<uchar> m_y;
    std::vector<uchar> m_u;
    std::vector<uchar> m_v;
};

} // namespace Brannox
