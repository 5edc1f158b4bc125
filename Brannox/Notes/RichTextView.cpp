/*
 * Holds the notes editor's rules over a QTextDocument it is handed: one cursor, `m_selection`, is
 * the selection every edit works on, and `m_typing` holds the attributes that text typed at a
 * caret takes. Paragraph types are kept as a named style plus, for lists, a formatter's marker; a
 * single outer edit block makes a change across lines undo as one step. The view's own edits run
 * inside an `Internal`, which raises `m_internal` so that `documentChanged` ignores them. Changes
 * the TextEdit makes by itself are instead settled on the next event-loop turn by
 * `keepTypingRules` and `afterChange`. `afterChange` gives an empty note a title line, marks
 * links, reports `textChanged` and queues a pass that converts typed list markers;
 * `flushPendingWork` runs whatever is still queued at once.
 */
#include "Brannox/Notes/RichTextView.h"

#include "Brannox/Notes/ListFormatter.h"
#include "Brannox/Notes/NoteDocumentText.h"
#include "Brannox/Notes/NoteTextFormat.h"
#include "Brannox/Notes/NotesArchive.h"
#include "Brannox/Notes/NotesFonts.h"
#include "Brannox/Notes/NotesLinks.h"
#include "Brannox/Notes/NotesTextTransfer.h"
#include "Brannox/Notes/TextMarkers.h"

#include <QAbstractTextDocumentLayout>
#include <QMimeData>
#include <QTextDocument>
#include <QTimer>

namespace Brannox {

namespace {

// Our own edits: the document's change signal then means no outside edit.
class Internal
{
public:
    // Each live `Internal` adds one to the view's depth and takes it off again when destroyed, so
    // nested edits stack and the depth only falls back to zero when the outermost one ends. It
    // cannot be copied, because a copy would take the depth down twice.
    explicit Internal(int& depth)
        : m_depth(depth)
    {
        ++m_depth;
    }
    ~Internal() { --m_depth; }
    Internal(const Internal&) = delete;
    Internal& operator=(const Internal&) = delete;

private:
    // A reference to the view's counter, so an `Internal` must not outlive the view that owns it.
    int& m_depth;
};

// Null for paragraph types that are not lists. Callers test the result, except in loops over
// `listTypes`, where they dereference it unchecked.
const ListFormatter* formatterOf(ParagraphType type)
{
    return ParagraphTypes::listFormatter(type);
}

} // namespace

RichTextView::RichTextView(QTextDocument* document, QObject* parent)
    : QObject(parent)
    , m_document(document)
    , m_selection(document)
{
    // TextMarkers are installed again each time the document's layout is replaced, because
    // installing them goes with the layout that is current at the time.
    m_document->setDocumentMargin(0);
    m_document->setUndoRedoEnabled(true);
    TextMarkers::install(m_document);
    connect(m_document, &QTextDocument::documentLayoutChanged, this,
            [this] { TextMarkers::install(m_document); });
    connect(m_document, &QTextDocument::contentsChange, this, &RichTextView::documentChanged);
    // At this point the selection is a caret at 0, so setting body here also writes the body font
    // and named style into `m_typing`, and the first thing typed takes them.
    applyParagraphType(ParagraphType::body);
}

RichTextView::~RichTextView() = default;

int RichTextView::length() const
{
    return NoteDocumentText::length(m_document);
}

AttributedText RichTextView::text() const
{
    return NoteDocumentText::text(m_document);
}

void RichTextView::setText(const AttributedText& text)
{
    {
        // The whole load runs as one internal edit, so `documentChanged` queues no outside-change
        // pass for it.
        Internal internal(m_internal);
        NoteDocumentText::setText(m_document, text);
        m_selection = QTextCursor(m_document);
        // With undo turned off, the title fixup and link marking done in `afterChange` do not
        // become undo steps, and `false` keeps it from emitting `textChanged`.
        const bool undo = m_document->isUndoRedoEnabled();
        m_document->setUndoRedoEnabled(false);
        afterChange(false);
        // A loaded note is shown as stored: marker text in it is no typing to convert.
        m_markerPassQueued = false;
        m_document->setUndoRedoEnabled(undo);
    }
    selectionDidChange();
}

// Both ends are clamped to the text. For example, with 10 characters, `select(-3, 20)` selects
// from 0 to 10.
void RichTextView::select(int anchor, int position)
{
    const int end = length();
    anchor = std::clamp(anchor, 0, end);
    position = std::clamp(position, 0, end);
    // The same caret again is no move: a style just chosen there stays for the next typing.
    const bool moved = anchor != m_selection.anchor() || position != m_selection.position();
    m_selection.setPosition(anchor);
    m_selection.setPosition(position, QTextCursor::KeepAnchor);
    selectionDidChange(moved ? TypingAttributes::fromPlace : TypingAttributes::kept);
}

void RichTextView::moveSelection(int anchor, int position)
{
    // A caret that would land on an attachment character steps past it in the direction it moved.
    // For example, moving from 5 onto a marker at 6 gives 7, and moving from 8 onto it gives 5.
    // The result is clamped to between 1 and length − 1, and to 0 when the note has a single
    // character.
    if (anchor == position && position >= 0 && position < length() &&
        NoteTextFormat::hasAttachment(NoteDocumentText::attributesAt(m_document, position))) {
        const int old = m_selection.position();
        int next = position >= old ? position + 1 : position - 1;
        next = std::min(std::max(next, 1), length() - 1);
        anchor = position = std::max(next, 0);
    }
    select(anchor, position);
}

void RichTextView::selectionDidChange(TypingAttributes typing)
{
    // Only a caret placed with `fromPlace` takes its style anew. A selection, or a caret marked
    // `kept`, keeps the current typing attributes.
    if (!m_selection.hasSelection() && typing == TypingAttributes::fromPlace) {
        const int location = m_selection.position();
        if (location > 0 && location == length()) {
            // At the end nothing follows to take the style from, and the typing attributes are
            // those of wherever the caret was before (the title's, after a note is loaded): the
            // last line's style goes on, and an empty last line is body text.
            m_typing = NoteDocumentText::attributesAt(m_document, location - 1);
            // The caret sits at the start of its block, which means the last line is empty and
            // nothing precedes the caret on it.
            if (m_document->findBlock(location).position() == location) {
                m_typing.insert(QString(AttributedText::fontKey),
                                ParagraphTypes::font(ParagraphType::body));
                m_typing.insert(QString(AttributedText::namedStyleKey),
                                ParagraphTypes::rawValue(ParagraphType::body));
            }
        } else {
            // Inside the text this is the style of the character just after the caret. In an empty
            // note it is `m_typing` unchanged.
            m_typing = attributes(location, 0);
        }
        // Before a marker: what is typed there is text, never another marker.
        m_typing.remove(AttributedText::attachmentKey);
    }
    Q_EMIT selectionChanged();
}

// The result is the character at `location` when there is one; otherwise, for a non-empty range at
// the end, the last character; otherwise the typing attributes. For example, with 10 characters,
// `(10, 2)` reads character 9 and `(10, 0)` returns `m_typing`.
TextAttributes RichTextView::attributes(int location, int length) const
{
    if (location < this->length())
        return NoteDocumentText::attributesAt(m_document, location);
    if (length > 0 && this->length() > 0)
        return NoteDocumentText::attributesAt(m_document, location - 1);
    return m_typing;
}

ParagraphType RichTextView::paragraphType(int location) const
{
    const NoteDocumentText::Range paragraph =
        NoteDocumentText::paragraphRange(m_document, location);
    TextAttributes described;
    if (paragraph.start < length())
        described = NoteDocumentText::attributesAt(m_document, paragraph.start);
    else if (paragraph.length() > 0 && length() > 0)
        described = NoteDocumentText::attributesAt(m_document, paragraph.start - 1);
    else
        described = m_typing;
    // A named style decides the type first. List paragraphs carry no named style, so for them each
    // list formatter is asked whether the paragraph's start holds one of its items.
    if (const auto name = NoteTextFormat::namedStyle(described)) {
        if (const auto type = ParagraphTypes::fromRawValue(*name))
            return *type;
    }
    for (ParagraphType type : ParagraphTypes::listTypes) {
        if (formatterOf(type)->itemValue(m_document, paragraph.start))
            return type;
    }
    return ParagraphType::body;
}

void RichTextView::applyParagraphType(ParagraphType type)
{
    {
        Internal internal(m_internal);
        QTextCursor edit(m_document);
        edit.beginEditBlock();
        if (m_selection.hasSelection()) {
            // Lines within the selection, which moves as markers come and go.
            QTextBlock block = m_document->findBlock(m_selection.selectionStart());
            while (block.isValid()) {
                const int start = block.position();
                applyParagraphType(type, start);
                block = m_document->findBlock(start).next();
                if (!block.isValid() || block.position() >= m_selection.selectionEnd())
                    break;
            }
        } else {
            applyParagraphType(type, m_selection.position());
        }
        edit.endEditBlock();
    }
    Q_EMIT textChanged();
    selectionDidChange();
}

void RichTextView::applyParagraphType(ParagraphType type, int location)
{
    const ParagraphType old = paragraphType(location);
    // Nothing happens, not even an edit block, when the paragraph already has the requested type.
    if (old == type)
        return;
    Internal internal(m_internal);
    QTextCursor edit(m_document);
    edit.beginEditBlock();
    NoteDocumentText::Range paragraph = NoteDocumentText::paragraphRange(m_document, location);
    applyAttributes({{AttributedText::fontKey, ParagraphTypes::font(type)}}, paragraph.start,
                    paragraph.end);
    // List types give up their named style and are recognised by their formatter's marker instead.
    // The old type's marker is removed before the new type's marker is added.
    if (ParagraphTypes::isList(type)) {
        removeAttributes({AttributedText::namedStyleKey}, paragraph.start, paragraph.end);
    } else {
        applyAttributes({{AttributedText::namedStyleKey, ParagraphTypes::rawValue(type)}},
                        paragraph.start, paragraph.end);
    }
    if (const ListFormatter* formatter = formatterOf(old))
        formatter->removeFormat(edit, paragraph.start);
    if (const ListFormatter* formatter = formatterOf(type))
        formatter->format(edit, paragraph.start);
    edit.endEditBlock();
}

void RichTextView::applyAttributes(const TextAttributes& attributes, int from, int to)
{
    // At a caret the range may be empty, so the keys also go into the typing attributes, and the
    // next text typed there carries them.
    if (!m_selection.hasSelection()) {
        for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
            m_typing.insert(it.key(), it.value());
    }
    Internal internal(m_internal);
    QTextCursor edit(m_document);
    // Each run keeps its other keys; only the given keys are set or replaced.
    NoteDocumentText::changeAttributes(edit, from, to, [&](TextAttributes current) {
        for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
            current.insert(it.key(), it.value());
        return current;
    });
}

void RichTextView::removeAttributes(const QStringList& keys, int from, int to)
{
    // As in `applyAttributes`, a caret also drops the keys from what is typed next.
    if (!m_selection.hasSelection()) {
        for (const QString& key : keys)
            m_typing.remove(key);
    }
    Internal internal(m_internal);
    QTextCursor edit(m_document);
    NoteDocumentText::changeAttributes(edit, from, to, [&](TextAttributes current) {
        for (const QString& key : keys)
            current.remove(key);
        return current;
    });
}

TextAttributes RichTextView::selectionAttributes() const
{
    // At a caret the typing attributes: those of the place, unless a style was chosen there.
    if (!m_selection.hasSelection())
        return m_typing;
    // A selection reports the attributes of its first character, so a mixed selection shows that
    // character's style.
    return attributes(selectionStart(), selectionEnd() - selectionStart());
}

TextFont RichTextView::selectionFont() const
{
    // When no font attribute is present, the system font at size 13 is used.
    return NoteTextFormat::font(selectionAttributes()).value_or(NotesFonts::systemFont(13));
}

bool RichTextView::isBold() const
{
    return NotesFonts::isBold(selectionFont());
}

bool RichTextView::isItalic() const
{
    return NotesFonts::isItalic(selectionFont());
}

bool RichTextView::isUnderlined() const
{
    return NoteTextFormat::isOne(selectionAttributes(), NoteTextFormat::underlineKey);
}

bool RichTextView::isStrikethrough() const
{
    return NoteTextFormat::isOne(selectionAttributes(), NoteTextFormat::strikethroughKey);
}

void RichTextView::setFontTraits(std::optional<bool> bold, std::optional<bool> italic)
{
    const TextFont font = selectionFont();
    // A trait left unset keeps its value from the selection's font. The whole selection then takes
    // that one font with the traits changed, so mixed fonts become uniform.
    const TextFont changed = NotesFonts::withTraits(font, bold.value_or(NotesFonts::isBold(font)),
                                                    italic.value_or(NotesFonts::isItalic(font)));
    const int anchor = m_selection.anchor();
    const int position = m_selection.position();
    applyAttributes({{AttributedText::fontKey, changed}}, selectionStart(), selectionEnd());
    Q_EMIT textChanged();
    // Selecting the same anchor and position again counts as no move, so the typing attributes
    // just set stay for the next character typed.
    select(anchor, position);
}

void RichTextView::setBold(bool on)
{
    setFontTraits(on, std::nullopt);
}

void RichTextView::setItalic(bool on)
{
    setFontTraits(std::nullopt, on);
}

void RichTextView::setUnderlined(bool on)
{
    const int anchor = m_selection.anchor();
    const int position = m_selection.position();
    // The flag is stored as a `qint64` 1 or 0, which `isOne` reads back.
    applyAttributes({{NoteTextFormat::underlineKey, qint64(on ? 1 : 0)}}, selectionStart(),
                    selectionEnd());
    Q_EMIT textChanged();
    select(anchor, position);
}

void RichTextView::setStrikethrough(bool on)
{
    const int anchor = m_selection.anchor();
    const int position = m_selection.position();
    applyAttributes({{NoteTextFormat::strikethroughKey, qint64(on ? 1 : 0)}}, selectionStart(),
                    selectionEnd());
    Q_EMIT textChanged();
    select(anchor, position);
}

void RichTextView::replaceSelection(const AttributedText& text)
{
    // Marked internal so that the insertion is not taken for an outside change.
    Internal internal(m_internal);
    NoteDocumentText::insert(m_selection, text);
}

void RichTextView::insertText(const QString& text)
{
    // Empty text with a selection deletes the selection. Empty text at a caret does nothing.
    if (text.isEmpty() && !m_selection.hasSelection())
        return;
    TextAttributes attributes = m_typing;
    // The attachment key is dropped, so text typed beside a marker never becomes a marker itself.
    attributes.remove(AttributedText::attachmentKey);
    AttributedText typed;
    typed.append(text, attributes);
    replaceSelection(typed);
    // Typing goes on in the style it was typed in, a style chosen at the caret included; only a
    // caret put elsewhere takes the style of its place.
    if (!text.isEmpty())
        m_typing = attributes;
    afterChange();
    // After a deletion the caret takes the style of its new place; after typing, the typed style
    // is kept.
    selectionDidChange(text.isEmpty() ? TypingAttributes::fromPlace : TypingAttributes::kept);
}

void RichTextView::insertNewline()
{
    const ParagraphType type = paragraphType(m_selection.selectionStart());
    const ListFormatter* formatter = formatterOf(type);
    // Outside a list, Return adds a line break and turns the new line into body text, so Return
    // after a title continues in body text.
    if (!formatter) {
        insertText(QStringLiteral("\n"));
        applyParagraphType(ParagraphType::body);
        return;
    }
    {
        Internal internal(m_internal);
        QTextCursor edit(m_document);
        edit.beginEditBlock();
        const NoteDocumentText::Range paragraph =
            NoteDocumentText::paragraphRange(m_document, m_selection.selectionStart());
        if (paragraph.length() == 1 && !m_selection.hasSelection()) {
            // An empty last item: the list ends here.
            formatter->removeFormat(edit, paragraph.start);
        } else {
            // The new line break takes the typing attributes, without the attachment key. The
            // formatter then puts a marker on the line where the caret now sits.
            TextAttributes attributes = m_typing;
            attributes.remove(AttributedText::attachmentKey);
            AttributedText lineBreak;
            lineBreak.append(QStringLiteral("\n"), attributes);
            NoteDocumentText::insert(m_selection, lineBreak);
            formatter->format(edit, m_selection.position());
        }
        // This runs inside the edit block, so the link marking (which joins the previous block)
        // undoes together with the new line.
        afterChange();
        edit.endEditBlock();
    }
    selectionDidChange();
}

bool RichTextView::toggleTodo(int position)
{
    // False for positions outside the text, and false for any character that is not a to-do
    // marker.
    if (position < 0 || position >= length())
        return false;
    const QTextBlock block = m_document->findBlock(position);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (position < fragment.position() || position >= fragment.position() + fragment.length())
            continue;
        const NoteTextFormat::TodoStatePointer state =
            NoteTextFormat::todoState(fragment.charFormat());
        if (!state || fragment.charFormat().objectType() != NoteTextFormat::todoMarkerObject)
            return false;
        // Only the marker's shared state object changes; the text itself does not, so the document
        // raises no change signal of its own.
        state->checked = !state->checked;
        {
            Internal internal(m_internal);
            // The dirty mark and the emitted `contentsChange` make the layout redraw the marker.
            // `Internal` keeps `documentChanged` from taking this signal for an outside edit.
            m_document->markContentsDirty(position, 1);
            // The view redraws what the document announces.
            Q_EMIT m_document->contentsChange(position, 1, 1);
        }
        Q_EMIT textChanged();
        return true;
    }
    return false;
}

void RichTextView::afterChange(bool report)
{
    // An empty note goes back to a title paragraph at 0, so the first line typed into it is a
    // title.
    if (length() == 0) {
        Internal internal(m_internal);
        QTextCursor edit(m_document);
        edit.beginEditBlock();
        applyParagraphType(ParagraphType::title, 0);
        edit.endEditBlock();
        if (report)
            Q_EMIT textChanged();
    }
    detectLinks();
    if (report)
        Q_EMIT textChanged();
    // Only one marker pass is queued at a time. The timer re-checks the flag, so `setText` or
    // `flushPendingWork` can cancel a pass or run it first.
    if (!m_markerPassQueued) {
        m_markerPassQueued = true;
        QTimer::singleShot(0, this, [this] {
            if (m_markerPassQueued)
                typedMarkerPass();
        });
    }
}

void RichTextView::detectLinks()
{
    // The whole note is scanned on every change. The pass only adds link attributes and never
    // removes them.
    const QString plain = NoteDocumentText::plainText(m_document);
    const QList<NotesLinks::Match> found = NotesLinks::find(plain);
    if (found.isEmpty())
        return;
    Internal internal(m_internal);
    QTextCursor edit(m_document);
    // Joining the previous edit block makes link attributes undo together with the edit that
    // produced them.
    edit.joinPreviousEditBlock();
    for (const NotesLinks::Match& match : found) {
        NoteDocumentText::changeAttributes(
            edit, match.start, match.start + match.length, [&](TextAttributes current) {
                current[AttributedText::linkKey] = TextLink{match.address};
                return current;
            });
    }
    edit.endEditBlock();
}

void RichTextView::typedMarkerPass()
{
    m_markerPassQueued = false;
    bool changed = false;
    {
        Internal internal(m_internal);
        QTextCursor edit(m_document);
        edit.joinPreviousEditBlock();
        // Only the paragraph that holds the selection's start is checked, and each list type's
        // formatter gets its chance to convert typed marker text there.
        const int start = NoteDocumentText::paragraphRange(m_document, selectionStart()).start;
        for (ParagraphType type : ParagraphTypes::listTypes) {
            if (formatterOf(type)->convertTypedMarker(edit, start))
                changed = true;
        }
        edit.endEditBlock();
    }
    if (changed) {
        // The converted paragraph is an edit like any other: the note must save it.
        Q_EMIT textChanged();
        selectionDidChange();
    }
}

void RichTextView::flushPendingWork()
{
    // The outside-change pass goes first, because its `afterChange` may queue a marker pass, and
    // that pass then runs at once below.
    if (m_outsideChangeQueued)
        outsideChangeSettled();
    if (m_markerPassQueued)
        typedMarkerPass();
}

void RichTextView::documentChanged(int, int, int)
{
    // This runs while an internal edit is under way and while a pass is already queued. One
    // outside edit may send several `contentsChange` signals, but they lead to a single settle
    // pass on the next event-loop turn.
    if (m_internal > 0 || m_outsideChangeQueued)
        return;
    m_outsideChangeQueued = true;
    QTimer::singleShot(0, this, [this] {
        if (m_outsideChangeQueued)
            outsideChangeSettled();
    });
}

void RichTextView::outsideChangeSettled()
{
    m_outsideChangeQueued = false;
    // Formats are corrected first, so the link and marker passes in `afterChange` see the
    // corrected text.
    keepTypingRules();
    afterChange();
    selectionDidChange();
}

void RichTextView::keepTypingRules()
{
    // Text the TextEdit put in itself (an input method's commit) took the format before it: a
    // marker's, after a list item's marker. What is typed there is text, never another marker,
    // as the controller's typing rule says; and a NUL never gets in. Beside a U+FFFC that is no
    // marker it took that character's format, which keeps the U+FFFC apart: the text loses it,
    // and a U+FFFC put in that way gains it (`NoteDocumentText::insert`).
    const QString plain = NoteDocumentText::plainText(m_document);
    struct Piece
    {
        int start;
        int length;
        QTextCharFormat format;
    };
    // Changes are gathered during the scan and applied after it, so the scan never walks over
    // fragments that are being reformatted.
    QList<Piece> reformatted;
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            // Typed at the start of a line, it took the format of the line break before it,
            // which names that line break: characters keep none of that.
            const bool named = format.hasProperty(NoteTextFormat::separatorProperty);
            format.clearProperty(NoteTextFormat::separatorProperty);
            const QString characters = fragment.text();
            TextAttributes attributes = NoteTextFormat::attributes(format);
            const bool marker = NoteTextFormat::hasAttachment(attributes);
            // A fragment is apart when it carries the lone-object property but holds no marker.
            const bool apart = !marker && format.hasProperty(NoteTextFormat::loneObjectProperty);
            // A fragment is left alone when it holds no marker, is not apart, names no line break
            // and contains no U+FFFC.
            if (!marker && !apart && !named &&
                !characters.contains(AttributedText::attachmentCharacter))
                continue;
            QTextCharFormat changed;
            if (marker) {
                attributes.remove(AttributedText::attachmentKey);
                changed = NoteTextFormat::charFormat(attributes);
            } else {
                changed = apart ? NoteTextFormat::withoutLoneObject(format)
                                : NoteTextFormat::loneObjectFormat(format);
            }
            for (int i = 0; i < characters.size(); ++i) {
                const bool object = characters[i] == AttributedText::attachmentCharacter;
                // In a marker's fragment, every character except the marker itself loses the
                // attachment. In any other fragment, the characters whose object-ness differs from
                // `apart` change: text loses the lone-object format, and a bare U+FFFC gains it.
                // Every other character of a fragment that named a line break keeps its format,
                // with the separator property cleared.
                if (marker ? !object : object != apart)
                    reformatted.append({fragment.position() + i, 1, changed});
                else if (named)
                    reformatted.append({fragment.position() + i, 1, format});
            }
        }
    }
    // When there is nothing to reformat and no NUL in the text, no edit block is opened.
    if (reformatted.isEmpty() && !plain.contains(QChar(u'\0')))
        return;
    Internal internal(m_internal);
    QTextCursor edit(m_document);
    edit.joinPreviousEditBlock();
    for (const Piece& piece : std::as_const(reformatted)) {
        edit.setPosition(piece.start);
        edit.setPosition(piece.start + piece.length, QTextCursor::KeepAnchor);
        edit.setCharFormat(piece.format);
    }
    // NULs are deleted from the last one to the first, so the indexes taken from `plain` stay
    // valid as characters go.
    for (qsizetype at = plain.lastIndexOf(QChar(u'\0')); at >= 0;
         at = at > 0 ? plain.lastIndexOf(QChar(u'\0'), at - 1) : -1) {
        edit.setPosition(int(at));
        edit.deleteChar();
    }
    edit.endEditBlock();
}

AttributedText RichTextView::copiedText() const
{
    // Copies the range from the selection's start to its end.
    return NotesTextTransfer::copiedText(m_document, selectionStart(), selectionEnd());
}

QMimeData* RichTextView::copiedMimeData() const
{
    return NotesTextTransfer::mimeData(copiedText());
}

void RichTextView::cut(QMimeData** copied)
{
    // Without a selection there is nothing to cut, and `copied` is left untouched.
    if (!m_selection.hasSelection())
        return;
    // The data is taken before the text is removed. A null `copied` cuts without copying.
    if (copied)
        *copied = copiedMimeData();
    {
        Internal internal(m_internal);
        m_selection.removeSelectedText();
    }
    afterChange();
    selectionDidChange();
}

void RichTextView::paste(const QMimeData* data)
{
    if (!data)
        return;
    // Plain text that is pasted takes the caret's style, without the marker and link keys. Links
    // in it are then found by `detectLinks` as for typed text.
    TextAttributes plainStyle = m_typing;
    plainStyle.remove(AttributedText::attachmentKey);
    plainStyle.remove(AttributedText::linkKey);
    const std::optional<AttributedText> pasted = NotesTextTransfer::pastedText(data, plainStyle);
    // When the data yields no text, nothing happens.
    if (pasted)
        pasteText(*pasted);
}

void RichTextView::pasteText(const AttributedText& pasted)
{
    const AttributedText converted = NotesTextTransfer::convertPasted(pasted);
    {
        Internal internal(m_internal);
        QTextCursor edit(m_document);
        // Only the outermost call opens the edit block and runs `afterChange`. A nested call
        // inserts its text into the same undo step.
        if (m_editingCalls++ == 0)
            edit.beginEditBlock();
        NoteDocumentText::insert(m_selection, converted);
        if (--m_editingCalls == 0) {
            afterChange();
            edit.endEditBlock();
        }
    }
    selectionDidChange();
}

} // namespace Brannox
