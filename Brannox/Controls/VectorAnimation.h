#pragma once

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <memory>

class QPainter;

namespace Brannox {

/// A JSON vector animation, parsed once and drawn at any frame. Reads what our animations use:
/// shape layers; groups; ellipse, rectangle and path shapes; fills; strokes; group and layer
/// transforms; keyframed values.
class VectorAnimation
{
public:
    /// Null, with the reason in `error`, when the text is not an animation this reads.
    static std::shared_ptr<const VectorAnimation> fromJson(const QByteArray& json,
                                                           QString* error = nullptr);
    ~VectorAnimation();
    double frameRate() const;  // "fr"
    double startFrame() const; // "ip"
    double endFrame() const;   // "op" (exclusive: frames startFrame .. endFrame-1 are shown)
    QSizeF size() const;       // "w" x "h"
    /// Draws `frame` in the animation's own units (0..w, 0..h); the caller sets the painter's
    /// transform (scale) and render hints. Does not change the painter's state for the caller
    /// (save/restore).
    void render(QPainter& painter, double frame) const;

private:
    struct Document; // the parsed layers, in the source file
    explicit VectorAnimation(std::unique_ptr<Document> document);
    std::unique_ptr<Document> m_document;
};

} // namespace Brannox
