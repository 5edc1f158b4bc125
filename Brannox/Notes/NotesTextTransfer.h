#pragma once

#include "Brannox/Notes/AttributedText.h"

#include <optional>

class QMimeData;
class QTextDocument;

namespace Brannox {

/// A note's text on its way to and from the clipboard. Copied list items become lines of the
/// standard list form other programs read (a tab, the list's marker, a tab, then the text, in a
/// paragraph with that text list); pasted lines of that form become items again.
namespace NotesTextTransfer {

/// The marker a standard list draws for an item ("•", "3.").
QString listMarker(const TextList& list, qint64 number);

/// The document's characters in [from, to), lists made standard, lines joined by line feeds.
AttributedText copiedText(const QTextDocument* document, int from, int to);
/// The copied text as our archive, HTML (lists as lists) and plain text.
QMimeData* mimeData(const AttributedText& copied);
QString html(const AttributedText& copied);

/// What the clipboard holds, as text with standard lists: our archive, else HTML, else plain
/// text; text from HTML and plain text takes `plainStyle`. None when it holds no text.
std::optional<AttributedText> pastedText(const QMimeData* data, const TextAttributes& plainStyle);
/// Pasted text with its standard-list lines made items, lines joined by line feeds.
AttributedText convertPasted(const AttributedText& pasted);

} // namespace NotesTextTransfer
} // namespace Brannox
