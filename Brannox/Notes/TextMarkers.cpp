#include "Brannox/Notes/TextMarkers.h"

#include "Brannox/Foundation/Appearance.h"

#include "Brannox/Notes/NoteTextFormat.h"
#include "Brannox/Notes/NotesFonts.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>

#include <cmath>

namespace Brannox {

namespace {

TextFont markerFont(const std::optional<TextFont>& font)
{
    return font.value_or(NotesFonts::systemFont(13));
}

// The to-do circle's side: the font's line from descender to ascender.
double todoSide(const TodoAttachmentCell& cell)
{
    const QFontMetricsF metrics(NotesFonts::qtFont(markerFont(cell.textFont)));
    return std::ceil(metrics.ascent() + metrics.descent());
}

} // namespace

QSizeF TextMarkers::size(const TextAttachment& marker)
{
    if (const auto* text = std::get_if<TextAttachmentCell>(&marker.cell)) {
        const QFontMetricsF metrics(NotesFonts::qtFont(markerFont(text->textFont)));
        const double measured = std::ceil(metrics.horizontalAdvance(text->text));
        return {std::max(minimumWidth, measured), std::ceil(metrics.height())};
    }
    if (const auto* todo = std::get_if<TodoAttachmentCell>(&marker.cell)) {
        const double side = todoSide(*todo);
        return {std::max(minimumWidth, side + todoTrailingSpace), side};
    }
    return {};
}

double TextMarkers::width(const TextAttachment& marker)
{
    return size(marker).width();
}

void TextMarkers::install(QTextDocument* document)
{
    auto* handler = document->findChild<TextMarkerHandler*>(QString(), Qt::FindDirectChildrenOnly);
    if (!handler)
        handler = new TextMarkerHandler(document);
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    layout->registerHandler(NoteTextFormat::textMarkerObject, handler);
    layout->registerHandler(NoteTextFormat::todoMarkerObject, handler);
    // A U+FFFC that is no marker: without a handler it has no size, and a paragraph holding
    // only such characters would have no height at all.
    layout->registerHandler(QTextFormat::NoObject, handler);
}

QSizeF TextMarkerHandler::intrinsicSize(QTextDocument*, int, const QTextFormat& format)
{
    const TextAttributes attributes = NoteTextFormat::attributes(format);
    if (const TextAttachment* marker = NoteTextFormat::attachment(attributes))
        return TextMarkers::size(*marker);
    // As high as a line of its font (its format aligns it to the line's bottom, so beside text
    // it raises nothing), and one pixel wide: the Quick text view draws every object into an
    // image of its size and fails on an empty one.
    const QFontMetricsF metrics(format.toCharFormat().font());
    return {1, metrics.ascent() + metrics.descent()};
}

void TextMarkerHandler::drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                                   const QTextFormat& format)
{
    const TextAttributes attributes = NoteTextFormat::attributes(format);
    const TextAttachment* marker = NoteTextFormat::attachment(attributes);
    if (!marker || !painter->isActive())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QColor ink = format.foreground().style() == Qt::NoBrush ? painter->pen().color()
                                                                  : format.foreground().color();
    if (const auto* text = std::get_if<TextAttachmentCell>(&marker->cell)) {
        const QFont font = NotesFonts::qtFont(markerFont(text->textFont));
        const QFontMetricsF metrics(font);
        const double measured = std::ceil(metrics.horizontalAdvance(text->text));
        painter->setFont(font);
        painter->setPen(ink);
        // Flush right in the box, on the line's baseline.
        painter->drawText(
            QPointF(rect.left() + rect.width() - measured, rect.top() + metrics.ascent()),
            text->text);
    } else if (const auto* todo = std::get_if<TodoAttachmentCell>(&marker->cell)) {
        // A cell stored without a colour draws in the accent colour, as the cells' keys say.
        const QColor circle = todo->color ? NoteTextFormat::qtColor(*todo->color)
                                          : Appearance::current().accentColor();
        const double side = std::min(rect.height(), rect.width());
        const QRectF box(rect.left(), rect.top(), side, side);
        const double pen = std::max(1.0, side / 14);
        painter->setPen(QPen(circle, pen));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(box.adjusted(pen, pen, -pen, -pen));
        if (todo->checked) {
            QPainterPath tick;
            tick.moveTo(box.left() + side * 0.3, box.top() + side * 0.52);
            tick.lineTo(box.left() + side * 0.45, box.top() + side * 0.67);
            tick.lineTo(box.left() + side * 0.72, box.top() + side * 0.36);
            painter->drawPath(tick);
        }
    }
    painter->restore();
}

} // namespace Brannox
