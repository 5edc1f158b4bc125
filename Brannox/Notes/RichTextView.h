#pragma once

#include "Brannox/Notes/AttributedText.h"
#include "Brannox/Notes/ParagraphType.h"

#include <QObject>
#include <QTextCursor>

class QMimeData;
class QTextDocument;

namespace Brannox {

/// The notes editor's rules on a `QTextDocument`: every paragraph keeps one `ParagraphType`
/// while the user types. Return continues and ends lists, an emptied note continues as a
/// title, marker text typed at a paragraph's start becomes a list item, the caret steps over
/// markers, a to-do toggles without an undo step, links are found as the text changes, and
/// lists travel to and from the clipboard as lists. Works on a bare document; the editor's
/// QML item drives it through `RichTextContext`.
///
/// Typed text, Return and paste come in here (the text then takes the typing attributes
/// the rules choose, not those of the character before the caret, and typing goes on in the
/// attributes it was typed in until the caret is put elsewhere); other edits made on the
/// document directly (deletion, undo) run the same after-change steps on the next turn of
/// the event loop.
class RichTextView : public QObject
{
    Q_OBJECT

public:
    /// The clipboard type holding the copied text's archive.
    static constexpr QLatin1StringView archiveMimeType{"application/x-tirvelle-note-text"};

    explicit RichTextView(QTextDocument* document, QObject* parent = nullptr);
    ~RichTextView() override;

    QTextDocument* document() const { return m_document; }
    int length() const;

    /// The whole text; replacing it reports no change (loading a note is no edit).
    AttributedText text() const;
    void setText(const AttributedText& text);

    // The selection.
    int anchor() const { return m_selection.anchor(); }
    int position() const { return m_selection.position(); }
    int selectionStart() const { return m_selection.selectionStart(); }
    int selectionEnd() const { return m_selection.selectionEnd(); }
    /// Selects as code does: no caret rule.
    void select(int anchor, int position);
    /// Selects as the user does: an empty selection that would stand before a marker moves
    /// past it in the direction of travel.
    void moveSelection(int anchor, int position);

    const TextAttributes& typingAttributes() const { return m_typing; }
    void setTypingAttributes(const TextAttributes& attributes) { m_typing = attributes; }
    /// The attributes that describe a place: the character there, else (for a non-empty
    /// range at the end) the one before, else the typing attributes.
    TextAttributes attributes(int location, int length) const;

    ParagraphType paragraphType(int location) const;
    /// Gives every paragraph the selection touches the type, as one undo step.
    void applyParagraphType(ParagraphType type);
    void applyParagraphType(ParagraphType type, int location);
    void applyAttributes(const TextAttributes& attributes, int from, int to);
    void removeAttributes(const QStringList& keys, int from, int to);

    // Character styles of the selection.
    bool isBold() const;
    bool isItalic() const;
    bool isUnderlined() const;
    bool isStrikethrough() const;
    void setBold(bool on);
    void setItalic(bool on);
    void setUnderlined(bool on);
    void setStrikethrough(bool on);

    /// Typed text in place of the selection.
    void insertText(const QString& text);
    void insertNewline();
    /// Flips the to-do at the position; no undo step. False when there is none.
    bool toggleTodo(int position);

    /// The selection as the clipboard gets it: list items as standard lists (tab, marker,
    /// tab), in the archive, HTML and plain text.
    AttributedText copiedText() const;
    QMimeData* copiedMimeData() const;
    void cut(QMimeData** copied = nullptr);
    /// Pastes in place of the selection: the archive, else HTML, else plain text.
    void paste(const QMimeData* data);
    void pasteText(const AttributedText& pasted);

    /// Runs the typed-marker pass now instead of on the next turn of the event loop.
    void flushPendingWork();

Q_SIGNALS:
    /// After every change of the text or of a to-do's state.
    void textChanged();
    void selectionChanged();

private:
    /// Whether a selection change reads the typing attributes from the caret's place.
    enum class TypingAttributes
    {
        fromPlace,
        kept
    };

    void afterChange(bool report = true);
    void detectLinks();
    void typedMarkerPass();
    void selectionDidChange(TypingAttributes typing = TypingAttributes::fromPlace);
    void documentChanged(int from, int removed, int added);
    /// After an edit the TextEdit made itself (an input method's text, undo).
    void outsideChangeSettled();
    void keepTypingRules();
    TextAttributes selectionAttributes() const;
    TextFont selectionFont() const;
    void setFontTraits(std::optional<bool> bold, std::optional<bool> italic);
    void replaceSelection(const AttributedText& text);

    QTextDocument* m_document;
    QTextCursor m_selection;
    TextAttributes m_typing;
    int m_internal = 0;
    int m_editingCalls = 0;
    bool m_markerPassQueued = false;
    bool m_outsideChangeQueued = false;
};

} // namespace Brannox
