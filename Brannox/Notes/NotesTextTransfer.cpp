/*
 * Converts note text for copy and paste. copiedText reads a range of the editor's document into
 * attributed text, writing each list item as tab, marker, tab before its text and giving every
 * character its paragraph's style. mimeData offers that text as a keyed archive, as HTML from
 * html, and as plain text. On paste, pastedText prefers the archive, then HTML read through a
 * QTextDocument, then plain text, and convertPasted rebuilds list items with the editor's list
 * formatters in a scratch document. slice, attributesAt and appendWith walk the runs by character
 * offset.
 */
#include "Brannox/Notes/NotesTextTransfer.h"

#include "Brannox/Notes/ListFormatter.h"
#include "Brannox/Notes/NoteDocumentText.h"
#include "Brannox/Notes/NoteTextFormat.h"
#include "Brannox/Notes/NotesArchive.h"
#include "Brannox/Notes/NotesFonts.h"
#include "Brannox/Notes/ParagraphType.h"
#include "Brannox/Notes/RichTextView.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

namespace Brannox::NotesTextTransfer {

namespace {

// A line as start and length in the text, its line end left out.
struct Line
{
    qsizetype start;
    qsizetype length;
};

// Also counts the Unicode line and paragraph separators and U+0085 as line ends.
bool isLineEnd(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator || c == QChar(0x85);
}

// The lines of a text without their line ends (a carriage return with a line feed is one).
QList<Line> lines(const QString& text)
{
    // "a\n\nb" gives {0,1}, {2,0}, {3,1}; a final line end adds no empty last line, so "a\n" gives
    // only {0,1}, and an empty text gives none.
    QList<Line> result;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isLineEnd(text[i]))
            continue;
        result.append({start, i - start});
        // The line feed after a carriage return is skipped, so "\r\n" ends one line.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        result.append({start, text.size() - start});
    return result;
}

// The characters in [start, start + length) with their attributes.
AttributedText slice(const AttributedText& text, qsizetype start, qsizetype length)
{
    AttributedText result;
    qsizetype offset = 0;
    for (const TextRun& run : text.runs()) {
        // [a, b) is the overlap of the range with this run: with runs of 3 and 4 characters,
        // slice(2, 3) takes one character from the first and two from the second.
        const qsizetype a = std::max(start, offset);
        const qsizetype b = std::min(start + length, offset + run.length);
        if (a < b)
            result.append(text.string().mid(a, b - a), run.attributes);
        offset += run.length;
    }
    return result;
}

// The run that holds the position; past the end it gives empty attributes.
TextAttributes attributesAt(const AttributedText& text, qsizetype position)
{
    qsizetype offset = 0;
    for (const TextRun& run : text.runs()) {
        if (position < offset + run.length)
            return run.attributes;
        offset += run.length;
    }
    return {};
}

// Sets one key on every run of the piece while keeping its other attributes, and keeps the piece's
// run boundaries.
void appendWith(AttributedText& to, const AttributedText& piece, const QString& key,
                const TextAttributeValue& value)
{
    qsizetype offset = 0;
    for (const TextRun& run : piece.runs()) {
        TextAttributes attributes = run.attributes;
        attributes.insert(key, value);
        to.append(piece.string().mid(offset, run.length), attributes);
        offset += run.length;
    }
}

// Gives the last character of the text the attribute (the line break before an empty line).
AttributedText withLastCharacter(const AttributedText& text, const QString& key,
                                 const TextAttributeValue& value)
{
    // The text must not be empty; the only call here checks that first.
    const qsizetype n = text.string().size();
    AttributedText result = slice(text, 0, n - 1);
    TextAttributes last = attributesAt(text, n - 1);
    last.insert(key, value);
    result.append(text.string().right(1), last);
    return result;
}

// Maps a pasted list's marker format to an editor list kind; "{square}" and any other format give
// null, so such lines are pasted as they are.
const ListFormatter* pastedFormatter(const QString& markerFormat)
{
    if (markerFormat == u"{disc}")
        return ParagraphTypes::listFormatter(ParagraphType::bulletList);
    if (markerFormat == u"{hyphen}")
        return ParagraphTypes::listFormatter(ParagraphType::dashedList);
    if (markerFormat == u"{check}" || markerFormat == u"{circle}")
        return ParagraphTypes::listFormatter(ParagraphType::todo);
    if (markerFormat == u"{decimal}" || markerFormat == u"{decimal}.")
        return ParagraphTypes::listFormatter(ParagraphType::numberedList);
    return nullptr;
}

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// Text is escaped before it is wrapped; the tags nest in a fixed order, so a bold, italic,
// underlined run gives "<u><i><b>x</b></i></u>".
QString styledHtml(const AttributedText& text)
{
    QString out;
    qsizetype offset = 0;
    for (const TextRun& run : text.runs()) {
        QString piece = escaped(text.string().mid(offset, run.length));
        offset += run.length;
        if (const auto font = NoteTextFormat::font(run.attributes)) {
            if (NotesFonts::isBold(*font))
                piece = QStringLiteral("<b>") + piece + QStringLiteral("</b>");
            if (NotesFonts::isItalic(*font))
                piece = QStringLiteral("<i>") + piece + QStringLiteral("</i>");
        }
        if (NoteTextFormat::isOne(run.attributes, NoteTextFormat::underlineKey))
            piece = QStringLiteral("<u>") + piece + QStringLiteral("</u>");
        if (NoteTextFormat::isOne(run.attributes, NoteTextFormat::strikethroughKey))
            piece = QStringLiteral("<s>") + piece + QStringLiteral("</s>");
        out += piece;
    }
    return out;
}

} // namespace

// Fills the placeholders and keeps any other text: "{decimal}." with 3 gives "3.".
QString listMarker(const TextList& list, qint64 number)
{
    QString marker = list.markerFormat;
    marker.replace(QStringLiteral("{decimal}"), QString::number(number));
    marker.replace(QStringLiteral("{disc}"), QStringLiteral("\u2022"));
    marker.replace(QStringLiteral("{circle}"), QStringLiteral("\u25E6"));
    marker.replace(QStringLiteral("{square}"), QStringLiteral("\u25AA"));
    marker.replace(QStringLiteral("{hyphen}"), QStringLiteral("\u2043"));
    marker.replace(QStringLiteral("{check}"), QStringLiteral("\u2713"));
    return marker;
}

AttributedText copiedText(const QTextDocument* document, int from, int to)
{
    AttributedText copied;
    // An empty or reversed range copies nothing.
    if (from >= to)
        return copied;
    const AttributedText whole = NoteDocumentText::text(document);
    for (QTextBlock block = document->findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        const int start = std::max(from, block.position());
        // The block's length counts its separator, which the copy leaves out.
        const int end = std::min(to, block.position() + block.length() - 1);
        if (start > end)
            continue;
        // A newline goes only between paragraphs, so the copy never starts with one.
        if (!copied.string().isEmpty())
            copied.append(QStringLiteral("\n"));
        std::optional<ParagraphType> kind;
        qint64 value = 0;
        // The first list kind whose formatter finds an item at the block's start decides both the
        // kind and the item's number.
        for (ParagraphType type : ParagraphTypes::listTypes) {
            if (const auto item =
                    ParagraphTypes::listFormatter(type)->itemValue(document, block.position())) {
                kind = type;
                value = *item;
                break;
            }
        }
        AttributedText line = slice(whole, start, end - start);
        // The style is read at the first copied character, or is empty when the document's text
        // has no runs.
        ParagraphStyle style = NoteTextFormat::paragraphStyle(
            whole.runs().isEmpty() ? TextAttributes{} : attributesAt(whole, start));
        if (kind) {
            const ListFormatter* formatter = ParagraphTypes::listFormatter(*kind);
            const TextList list = *ParagraphTypes::textList(*kind);
            // The marker goes when the copied line starts with it.
            if (!line.string().isEmpty() &&
                NoteTextFormat::attachment(line.runs().first().attributes)) {
                AttributedText rest;
                // The characters after the marker take the list formatter's font.
                appendWith(rest, slice(line, 1, line.string().size() - 1), AttributedText::fontKey,
                           formatter->font());
                line = rest;
            }
            AttributedText prefixed;
            // For a format "{decimal}." and number 3 the prefix is "\t3.\t"; it carries no
            // attributes until appendWith gives the whole line the paragraph style below.
            prefixed.append(u'\t' + listMarker(list, value) + QChar(u'\t'));
            qsizetype offset = 0;
            for (const TextRun& run : line.runs()) {
                prefixed.append(line.string().mid(offset, run.length), run.attributes);
                offset += run.length;
            }
            // The style names only this list, which is how html and convertPasted tell an item
            // from a plain line.
            style.textLists = {list};
            appendWith(copied, prefixed, AttributedText::paragraphStyleKey, style);
        } else {
            style.textLists.clear();
            // An empty line has no character of its own to carry its style, so the style goes onto
            // the newline before it; an empty first line adds nothing.
            if (line.string().isEmpty()) {
                if (!copied.string().isEmpty())
                    copied = withLastCharacter(copied, AttributedText::paragraphStyleKey, style);
            } else {
                appendWith(copied, line, AttributedText::paragraphStyleKey, style);
            }
        }
    }
    return copied;
}

// Writes one paragraph per line and wraps runs of list items in a single list element, closing it
// when a plain line or a list of the other tag comes.
QString html(const AttributedText& copied)
{
    QString out = QStringLiteral("<meta charset=\"utf-8\">");
    QString openList;
    auto closeList = [&] {
        if (!openList.isEmpty())
            out += QStringLiteral("</") + openList + QChar(u'>');
        openList.clear();
    };
    for (const Line& line : lines(copied.string())) {
        AttributedText text = slice(copied, line.start, line.length);
        // The style is read at the line's first character; an empty line has none.
        const ParagraphStyle style = NoteTextFormat::paragraphStyle(
            line.length > 0 ? attributesAt(copied, line.start) : TextAttributes{});
        if (style.textLists.isEmpty()) {
            closeList();
            out += QStringLiteral("<p>") +
                   (text.string().isEmpty() ? QStringLiteral("<br>") : styledHtml(text)) +
                   QStringLiteral("</p>");
            continue;
        }
        const TextList& list = style.textLists.first();
        // The item's text without the standard tab, marker, tab.
        const qsizetype second = text.string().indexOf(u'\t', 1);
        if (text.string().startsWith(u'\t') && second > 0)
            text = slice(text, second + 1, text.string().size() - second - 1);
        // Any format with a number placeholder makes an ordered list; every other format makes a
        // bulleted one.
        const bool numbered = list.markerFormat.contains(u"{decimal}");
        const QString tag = numbered ? QStringLiteral("ol") : QStringLiteral("ul");
        if (openList != tag) {
            closeList();
            openList = tag;
            // Hyphen lists get a string marker, circle lists "circle", and every other bulleted
            // list "disc".
            QString type = QStringLiteral("disc");
            if (list.markerFormat == u"{hyphen}")
                type = QStringLiteral("'\u2013 '");
            else if (list.markerFormat == u"{circle}")
                type = QStringLiteral("circle");
            out += numbered ? QStringLiteral("<ol>")
                            : QStringLiteral("<ul style=\"list-style-type: ") + type +
                                  QStringLiteral("\">");
        }
        out += QStringLiteral("<li>") + styledHtml(text) + QStringLiteral("</li>");
    }
    // A list still open at the last line is closed here.
    closeList();
    return out;
}

QMimeData* mimeData(const AttributedText& copied)
{
    // The caller gets the new object; the archive is left out when encoding fails, while HTML and
    // plain text are always set.
    auto* data = new QMimeData;
    if (const auto archive = NotesArchive::encode(copied))
        data->setData(RichTextView::archiveMimeType, *archive);
    data->setHtml(html(copied));
    data->setText(copied.string());
    return data;
}

std::optional<AttributedText> pastedText(const QMimeData* data, const TextAttributes& plainStyle)
{
    // The archive comes first because it keeps every attribute; an archive that fails to decode or
    // has no attributed string at its root falls through to HTML.
    if (data->hasFormat(RichTextView::archiveMimeType)) {
        const auto decoded = NotesArchive::decode(data->data(RichTextView::archiveMimeType));
        if (decoded && *decoded)
            return **decoded;
    }
    if (data->hasHtml()) {
        // Only block text and list kinds survive this path: every character takes plainStyle, so
        // inline bold, italic and the like are not carried.
        QTextDocument document;
        document.setHtml(data->html());
        AttributedText result;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            if (block != document.begin())
                result.append(QStringLiteral("\n"), plainStyle);
            TextAttributes attributes = plainStyle;
            QString prefix;
            if (QTextList* list = block.textList()) {
                TextList textList;
                // The list's item numbers start at zero, markers at one.
                qint64 number = list->itemNumber(block) + 1;
                switch (list->format().style()) {
                case QTextListFormat::ListDisc:
                    textList.markerFormat = QStringLiteral("{disc}");
                    break;
                case QTextListFormat::ListCircle:
                    textList.markerFormat = QStringLiteral("{circle}");
                    break;
                case QTextListFormat::ListDecimal:
                    textList.markerFormat = QStringLiteral("{decimal}.");
                    break;
                // Other list styles keep no list, and their lines are pasted without a marker.
                default:
                    break;
                }
                if (!textList.markerFormat.isEmpty()) {
                    ParagraphStyle style = NoteTextFormat::paragraphStyle(plainStyle);
                    style.textLists = {textList};
                    attributes.insert(AttributedText::paragraphStyleKey, style);
                    // The same tab, marker, tab form copiedText writes, so convertPasted
                    // recognises these items.
                    prefix = QChar(u'\t') + listMarker(textList, number) + QChar(u'\t');
                }
            }
            result.append(prefix + block.text(), attributes);
        }
        return result;
    }
    if (data->hasText()) {
        AttributedText result;
        // Plain text becomes one run with plainStyle.
        result.append(data->text(), plainStyle);
        return result;
    }
    // Null when the data holds none of the three formats, or the archive failed and there is no
    // HTML or text.
    return std::nullopt;
}

AttributedText convertPasted(const AttributedText& pasted)
{
    // Items are made in a document of their own, by the formatters the editor uses.
    QTextDocument scratch;
    QTextCursor cursor(&scratch);
    bool first = true;
    // A newline is inserted before every line but the first, so the line breaks are kept while the
    // lines are rebuilt.
    for (const Line& line : lines(pasted.string())) {
        if (!first)
            NoteDocumentText::insert(cursor, AttributedText(QStringLiteral("\n")));
        first = false;
        const QString text = pasted.string().mid(line.start, line.length);
        const ParagraphStyle style = NoteTextFormat::paragraphStyle(
            line.start < pasted.string().size() ? attributesAt(pasted, line.start)
                                                : TextAttributes{});
        const ListFormatter* formatter = nullptr;
        QString prefix;
        if (!style.textLists.isEmpty()) {
            const TextList& list = style.textLists.first();
            formatter = pastedFormatter(list.markerFormat);
            if (formatter) {
                // The formatter reads the item's number from the line's text, or 1 when it finds
                // none.
                const qint64 number = formatter->pastedItemNumber(text).value_or(1);
                prefix = QChar(u'\t') + listMarker(list, number) + QChar(u'\t');
            }
        }
        // Only a line that starts with exactly the expected prefix becomes an item: the prefix is
        // dropped and the formatter makes the item from the line's start. Other lines go in with
        // the attributes they were pasted with.
        if (formatter && text.startsWith(prefix)) {
            const int start = cursor.position();
            NoteDocumentText::insert(cursor, AttributedText(text.mid(prefix.size())));
            formatter->format(cursor, start);
            // The next line is inserted at the end of what is built so far.
            cursor.movePosition(QTextCursor::End);
        } else {
            NoteDocumentText::insert(cursor, slice(pasted, line.start, line.length));
        }
    }
    // Reading the result back from the scratch document gives items the editor's own markers and
    // styles.
    return NoteDocumentText::text(&scratch);
}

} // namespace Brannox::NotesTextTransfer
