#pragma once

#include "Brannox/Notes/TextAttributes.h"

#include <QObject>
#include <QTextObjectInterface>

class QTextDocument;

namespace Brannox {

/// The list markers' sizes and drawing. A text marker ("• ", "– ", "3. ") is drawn in its
/// font, flush right in a box at least 25 wide; a to-do marker is a circle, ticked or empty, as
/// high as its font's line, with 4 of space after it. A marker's size comes from its font and
/// text only, so ticking a to-do never moves the line.
namespace TextMarkers {

inline constexpr double minimumWidth = 25;
inline constexpr double todoTrailingSpace = 4;

QSizeF size(const TextAttachment& marker);
/// The width a list item's wrapped lines are indented by.
double width(const TextAttachment& marker);

/// Registers the handler of the two markers and of a U+FFFC that is no marker (drawn as
/// nothing, one pixel wide and as high as its font's line) on the document's current layout
/// (again after the layout is replaced).
void install(QTextDocument* document);

} // namespace TextMarkers

class TextMarkerHandler : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    using QObject::QObject;
    QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
                    const QTextFormat& format) override;
};

} // namespace Brannox
