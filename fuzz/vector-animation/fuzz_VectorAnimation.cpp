// Reads arbitrary bytes as a vector animation and draws a few frames: nothing may crash or hang,
// and an animation that reads has a positive frame rate and size.

#include "Brannox/Controls/VectorAnimation.h"

#include <QImage>
#include <QPainter>
#include <cstdint>
#include <cstdlib>

using Brannox::VectorAnimation;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray json(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto animation = VectorAnimation::fromJson(json);
    if (!animation)
        return 0;
    if (!(animation->frameRate() > 0) || animation->size().isEmpty())
        std::abort();
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(16 / animation->size().width(), 16 / animation->size().height());
    const double first = animation->startFrame(), last = animation->endFrame();
    for (const double frame : {first, (first + last) / 2, last - 1, last + 10})
        animation->render(painter, frame);
    return 0;
}
