#pragma once

#include "Brannox/Notes/AttributedText.h"

#include <QTextBlock>
#include <QTextCursor>

#include <functional>

class QTextDocument;

namespace Brannox {

/// A note's `AttributedText` in a `QTextDocument` and back. A paragraph is a block; each
/// character's attribute map rides in its format (`NoteTextFormat`), so `text(setText(t))`
/// gives `t` again. Positions are the same in both, except that a carriage return with its line
/// feed ends one block, one character of the document (`plainText` has the document's positions).
namespace NoteDocumentText {

/// Replaces the document's content (and clears its undo history); as `insert`.
void setText(QTextDocument* document, const AttributedText& text);
/// The whole text, or the characters in [from, to).
AttributedText text(const QTextDocument* document, int from = 0, int to = -1);
/// Inserts at the cursor (replacing its selection) as one edit; NUL characters are left out.
void insert(QTextCursor& cursor, const AttributedText& text);

/// The number of characters (the document's closing paragraph separator is none of them).
int length(const QTextDocument* document);
/// The characters at the document's positions, each line end a line feed.
QString plainText(const QTextDocument* document);
QChar characterAt(const QTextDocument* document, int position);
/// The attributes of the character at the position (a line break's included).
TextAttributes attributesAt(const QTextDocument* document, int position);
/// The paragraph holding the position: start, and end after its line break when it has one.
struct Range
{
    int start = 0;
    int end = 0;
    int length() const { return end - start; }
};
Range paragraphRange(const QTextDocument* document, int position);

/// Gives each character in [from, to) the attributes `change` makes of its own, as one edit of
/// `cursor`; then lays out the paragraphs touched by their first character's style.
void changeAttributes(QTextCursor& cursor, int from, int to,
                      const std::function<TextAttributes(TextAttributes)>& change);
/// Lays the paragraphs over [from, to] out by the paragraph style of their first character.
void layParagraphs(QTextCursor& cursor, int from, int to);

} // namespace NoteDocumentText
} // namespace Brannox
