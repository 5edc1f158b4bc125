/*
 * Moves a note's attributed text into a `QTextDocument` and back out. `insert` splits each run at
 * line breaks, opens a block for each break and keeps a non-line-feed break on the next block's
 * character format. `text` and `changeAttributes` walk blocks and fragments clipped to a range and
 * add each block's closing character through `separatorFormat`. Any edit that can change a
 * paragraph's first character ends with `layParagraphs`, which rebuilds each touched block's
 * format from that character's paragraph style. The cursor's selection is saved and restored
 * around these passes.
 */
#include "Brannox/Notes/NoteDocumentText.h"

#include "Brannox/Notes/NoteTextFormat.h"

#include <QTextDocument>

namespace Brannox::NoteDocumentText {

namespace {

// QTextCursor ends a block at each of these: U+FDD0 and U+FDD1 mark frames for Qt and do not
// stay in the text. Each is kept on the character that closes its block, so the note's text
// stays as it is.
bool isBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == u'\uFDD0' ||
           c == u'\uFDD1';
}

// The format of a block's closing line break: the next block's character format.
QTextCharFormat separatorFormat(const QTextBlock& block)
{
    const QTextBlock next = block.next();
    // The document's last block has no next block, so its own character format stands in.
    return next.isValid() ? next.charFormat() : block.charFormat();
}

// The line break a block's closing character stands for.
QString separatorOf(const QTextBlock& block)
{
    const QVariant stored = separatorFormat(block).property(NoteTextFormat::separatorProperty);
    // Only breaks other than a line feed store the property; a missing one means "\n".
    return stored.isValid() ? stored.toString() : QStringLiteral("\n");
}

QTextCharFormat formatAt(const QTextDocument* document, int position)
{
    const QTextBlock block = document->findBlock(position);
    if (!block.isValid())
        return {};
    // The block's last position is its closing character. For example, a block at 0 holding "abc"
    // has length 4, so position 3 reads the separator's format.
    if (position >= block.position() + block.length() - 1)
        return separatorFormat(block);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (position >= fragment.position() && position < fragment.position() + fragment.length())
            return fragment.charFormat();
    }
    // Reached when no fragment covers the position, as in an empty block.
    return block.charFormat();
}

// Text in its format, with each U+FFFC that is no marker apart from the characters beside it.
void insertPiece(QTextCursor& cursor, const QString& piece, const QTextCharFormat& format)
{
    const QChar object(QChar::ObjectReplacementCharacter);
    // A marker object, or text with no U+FFFC, goes in as a single insertion.
    if (format.objectType() != QTextFormat::NoObject || !piece.contains(object)) {
        cursor.insertText(piece, format);
        return;
    }
    const QTextCharFormat apart = NoteTextFormat::loneObjectFormat(format);
    qsizetype start = 0;
    for (qsizetype at = piece.indexOf(object); at >= 0; at = piece.indexOf(object, start)) {
        if (at > start)
            cursor.insertText(piece.mid(start, at - start), format);
        cursor.insertText(QString(object), apart);
        start = at + 1;
    }
    if (start < piece.size())
        cursor.insertText(piece.mid(start), format);
}

} // namespace

int length(const QTextDocument* document)
{
    // `characterCount` includes the document's closing paragraph separator, which is not part of
    // the note.
    return document->characterCount() - 1;
}

QString plainText(const QTextDocument* document)
{
    // The raw text marks each block end with U+2029; `left` drops the final one. A "\r\n" block
    // end is one character here and becomes one "\n", so positions match the document's.
    QString plain = document->toRawText().left(length(document));
    plain.replace(QChar::ParagraphSeparator, u'\n');
    return plain;
}

QChar characterAt(const QTextDocument* document, int position)
{
    // Out of range, including a negative position, gives a null character.
    if (position < 0 || position >= length(document))
        return {};
    const QChar c = document->characterAt(position);
    return c == QChar::ParagraphSeparator ? QChar(u'\n') : c;
}

TextAttributes attributesAt(const QTextDocument* document, int position)
{
    return NoteTextFormat::attributes(formatAt(document, position));
}

Range paragraphRange(const QTextDocument* document, int position)
{
    const QTextBlock block = document->findBlock(position);
    if (!block.isValid())
        return {length(document), length(document)};
    const int start = block.position();
    // Clamping keeps the last block's end before the document's closing separator. For example, in
    // "ab" the block's length is 3, but the range ends at 2.
    return {start, std::min(start + block.length(), length(document))};
}

void setText(QTextDocument* document, const AttributedText& text)
{
    const bool undo = document->isUndoRedoEnabled();
    // With undo off, neither the clear nor the load leaves a history entry; the previous setting
    // is put back afterwards.
    document->setUndoRedoEnabled(false);
    document->clear();
    QTextCursor cursor(document);
    insert(cursor, text);
    document->setUndoRedoEnabled(undo);
}

void insert(QTextCursor& cursor, const AttributedText& inserted)
{
    // Every way in (typing, pasting, dropping, loading) comes here: a NUL never gets into a note.
    const AttributedText text = inserted.withoutNul();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    // `from` is read after the selection is removed, so it is where the new text begins.
    const int from = cursor.position();
    qsizetype offset = 0;
    for (const TextRun& run : text.runs()) {
        // Runs lie end to end over the string; `offset` is the running start of each run.
        const QString piece = text.string().mid(offset, run.length);
        offset += run.length;
        const QTextCharFormat format = NoteTextFormat::charFormat(run.attributes);
        qsizetype start = 0;
        for (qsizetype i = 0; i < piece.size(); ++i) {
            if (!isBreak(piece[i]))
                continue;
            if (i > start)
                insertPiece(cursor, piece.mid(start, i - start), format);
            // A carriage return and line feed end one line together, as other editors show
            // them; the pair closes one block and is kept as its separator.
            QString separator(piece[i]);
            if (piece[i] == u'\r' && i + 1 < piece.size() && piece[i + 1] == u'\n')
                separator.append(piece[++i]);
            QTextCharFormat closing = format;
            // A plain line feed stores no property, so its format stays the run's own format.
            if (separator != u"\n")
                closing.setProperty(NoteTextFormat::separatorProperty, separator);
            // The closing format becomes the new block's character format, which is where
            // `separatorFormat` later reads the break.
            cursor.insertBlock(QTextBlockFormat(), closing);
            start = i + 1;
        }
        if (start < piece.size())
            insertPiece(cursor, piece.mid(start), format);
    }
    // The inserted paragraphs, and the one the text was dropped into, take the style of their
    // first character.
    layParagraphs(cursor, from, cursor.position());
    cursor.endEditBlock();
}

AttributedText text(const QTextDocument* document, int from, int to)
{
    // A negative `to` means the whole text; a larger one is clamped to the length.
    const int end = to < 0 ? length(document) : std::min(to, length(document));
    AttributedText result;
    for (QTextBlock block = document->findBlock(from); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Each fragment is clipped to [from, end), so the first and last fragments can give
            // partial text.
            const int a = std::max(from, fragment.position());
            const int b = std::min(end, fragment.position() + fragment.length());
            if (a >= b)
                continue;
            result.append(fragment.text().mid(a - fragment.position(), b - a),
                          NoteTextFormat::attributes(fragment.charFormat()));
        }
        const int separator = block.position() + block.length() - 1;
        // The document's closing separator sits at `length`, never below `end`, so it is never
        // included.
        if (separator >= from && separator < end)
            result.append(separatorOf(block), NoteTextFormat::attributes(separatorFormat(block)));
    }
    return result;
}

void changeAttributes(QTextCursor& cursor, int from, int to,
                      const std::function<TextAttributes(TextAttributes)>& change)
{
    QTextDocument* document = cursor.document();
    to = std::min(to, length(document));
    if (from >= to)
        return;
    struct Piece
    {
        int start;
        int length;
        QTextCharFormat format;
    };
    // Every format in the range is read before any is set, so each change starts from the piece's
    // format as it was.
    QList<Piece> pieces;
    for (QTextBlock block = document->findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int a = std::max(from, fragment.position());
            const int b = std::min(to, fragment.position() + fragment.length());
            if (a < b)
                pieces.append({a, b - a, fragment.charFormat()});
        }
        const int separator = block.position() + block.length() - 1;
        if (separator >= from && separator < to)
            pieces.append({separator, 1, separatorFormat(block)});
    }
    cursor.beginEditBlock();
    const int anchor = cursor.anchor();
    const int position = cursor.position();
    for (const Piece& piece : pieces) {
        QTextCharFormat format = NoteTextFormat::charFormat(
            change(NoteTextFormat::attributes(piece.format)), piece.format);
        // The lone-object flag is carried over only when the new format is not a marker object.
        if (format.objectType() == QTextFormat::NoObject &&
            piece.format.hasProperty(NoteTextFormat::loneObjectProperty))
            format = NoteTextFormat::loneObjectFormat(format);
        if (piece.format.hasProperty(NoteTextFormat::separatorProperty))
            format.setProperty(NoteTextFormat::separatorProperty,
                               piece.format.property(NoteTextFormat::separatorProperty));
        // Unchanged pieces are skipped, so a change that alters nothing makes no edit.
        if (format == piece.format)
            continue;
        cursor.setPosition(piece.start);
        cursor.setPosition(piece.start + piece.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(format);
    }
    // The selection moved while pieces were formatted; this puts the caller's anchor and position
    // back.
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    layParagraphs(cursor, from, to);
    cursor.endEditBlock();
}

void layParagraphs(QTextCursor& cursor, int from, int to)
{
    QTextDocument* document = cursor.document();
    const int anchor = cursor.anchor();
    const int position = cursor.position();
    bool moved = false;
    // `<= to` includes a block that starts exactly at `to`.
    for (QTextBlock block = document->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        // An empty last paragraph takes the style of the line break before it.
        const TextAttributes first = block.length() > 1 || !block.previous().isValid()
                                         ? attributesAt(document, block.position())
                                         : attributesAt(document, block.position() - 1);
        const QTextBlockFormat format =
            NoteTextFormat::blockFormat(NoteTextFormat::paragraphStyle(first), block.blockFormat());
        if (format == block.blockFormat())
            continue;
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
        moved = true;
    }
    // The cursor is restored only when it was moved to set a block format.
    if (moved) {
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
    }
}

} // namespace Brannox::NoteDocumentText
