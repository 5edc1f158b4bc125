/*
 * Keeps a RichTextView over a QTextDocument, either the one owned here or the one behind a QML
 * TextEdit. It exposes the view's bold, italic, underline, strikethrough and paragraph type as
 * state, and handles keys, clipboard, drops and clicks. Each change goes through edit, which
 * copies the TextEdit's selection into the view, runs the change, and then writes the view's
 * selection back. m_syncing counts the syncs in progress, so the TextEdit's selection signals
 * raised by that write-back are not read in again. Setting a TextEdit moves the text into a new
 * view over that TextEdit's document.
 */
#include "Brannox/Notes/RichTextContext.h"

#include "Brannox/Notes/NoteDocumentText.h"
#include "Brannox/Notes/NoteTextFormat.h"
#include "Brannox/Notes/NotesFonts.h"
#include "Brannox/Notes/NotesLinks.h"
#include "Brannox/Notes/ParagraphType.h"
#include "Brannox/Notes/RichTextView.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMimeData>
#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextLayout>

namespace Brannox {

namespace {

// Raises a depth counter for its scope, so handlers that test the counter for zero ignore the
// selection updates made inside it.
class Syncing
{
public:
    explicit Syncing(int& depth)
        : m_depth(depth)
    {
        ++m_depth;
    }
    ~Syncing() { --m_depth; }
    Syncing(const Syncing&) = delete;
    Syncing& operator=(const Syncing&) = delete;

private:
    int& m_depth;
};

bool matches(int key, int modifiers, QKeySequence::StandardKey standard)
{
    // Builds the pressed combination and compares it with each platform binding of the standard
    // action, so Copy matches every key the platform binds to copying.
    const QKeySequence pressed{QKeyCombination(Qt::KeyboardModifiers(modifiers), Qt::Key(key))};
    const QList<QKeySequence> bindings = QKeySequence::keyBindings(standard);
    return std::ranges::any_of(bindings, [&](const QKeySequence& s) { return s == pressed; });
}

bool printable(const QString& text)
{
    // Surrogates pass so that characters outside the basic plane, which arrive as pairs, still
    // count as printable; empty text never does.
    return !text.isEmpty() &&
           std::ranges::all_of(text, [](QChar c) { return c.isPrint() || c.isSurrogate(); });
}

} // namespace

template<typename F>
auto RichTextContext::edit(F&& f)
{
    // Read before the counter is raised: inside a nested edit, readEditSelection returns at once,
    // so only the outermost edit reads the selection.
    readEditSelection();
    // Its destructor runs after f's result is computed, so the selection is written back once,
    // when the outermost edit ends.
    struct Done
    {
        RichTextContext* context;
        ~Done()
        {
            if (--context->m_syncing == 0)
                context->writeEditSelection();
        }
    } done{this};
    ++m_syncing;
    return f();
}

void RichTextContext::editSelectionChanged()
{
    if (m_syncing == 0)
        readEditSelection();
}

RichTextContext::RichTextContext(QObject* parent)
    : QObject(parent)
{
    // A view exists from construction on, so the members that use m_view need no null check.
    attach(&m_ownDocument);
}

RichTextContext::~RichTextContext()
{
    // The view goes before the document it works on.
    m_view.reset();
}

void RichTextContext::attach(QTextDocument* document)
{
    // The text moves over from the old view. When there is no view, as after the TextEdit's
    // document was destroyed, the new view starts empty.
    const AttributedText current = m_view ? m_view->text() : AttributedText();
    m_view.reset();
    m_view = std::make_unique<RichTextView>(document);
    m_view->setText(current);
    // lengthChanged fires only when the length differs, while edited fires on every text change.
    connect(m_view.get(), &RichTextView::textChanged, this, [this] {
        const int length = m_view->length();
        if (length != m_length) {
            m_length = length;
            Q_EMIT lengthChanged();
        }
        Q_EMIT edited();
    });
    connect(m_view.get(), &RichTextView::selectionChanged, this, [this] {
        refreshStyles();
        // A selection moved by the view itself is pushed to the TextEdit, unless a sync is already
        // in progress.
        if (m_syncing == 0)
            writeEditSelection();
        Q_EMIT selectionChanged();
    });
    m_length = m_view->length();
    refreshStyles();
}

QTextDocument* RichTextContext::document() const
{
    return m_view->document();
}

AttributedText RichTextContext::text() const
{
    return m_view->text();
}

void RichTextContext::setText(const AttributedText& text)
{
    m_view->setText(text);
    if (m_view->length() != m_length) {
        m_length = m_view->length();
        Q_EMIT lengthChanged();
    }
    refreshStyles();
}

void RichTextContext::clear()
{
    setText({});
}

void RichTextContext::refreshStyles()
{
    const bool bold = m_view->isBold();
    const bool italic = m_view->isItalic();
    const bool underlined = m_view->isUnderlined();
    const bool strikethrough = m_view->isStrikethrough();
    // The paragraph type reported is the one at the start of the selection.
    const QString type = ParagraphTypes::rawValue(m_view->paragraphType(m_view->selectionStart()));
    // stylesChanged is emitted only when one of the five values differs from what was last
    // reported.
    if (bold == m_bold && italic == m_italic && underlined == m_underlined &&
        strikethrough == m_strikethrough && type == m_paragraphType)
        return;
    m_bold = bold;
    m_italic = italic;
    m_underlined = underlined;
    m_strikethrough = strikethrough;
    m_paragraphType = type;
    Q_EMIT stylesChanged();
}

void RichTextContext::setBold(bool on)
{
    // Applied only when the value differs, so a repeated call makes no document change.
    edit([&] {
        if (m_view->isBold() != on)
            m_view->setBold(on);
    });
    refreshStyles();
}

void RichTextContext::setItalic(bool on)
{
    edit([&] {
        if (m_view->isItalic() != on)
            m_view->setItalic(on);
    });
    refreshStyles();
}

void RichTextContext::setUnderlined(bool on)
{
    edit([&] {
        if (m_view->isUnderlined() != on)
            m_view->setUnderlined(on);
    });
    refreshStyles();
}

void RichTextContext::setStrikethrough(bool on)
{
    edit([&] {
        if (m_view->isStrikethrough() != on)
            m_view->setStrikethrough(on);
    });
    refreshStyles();
}

void RichTextContext::setParagraphType(const QString& rawValue)
{
    // An unknown raw value, such as "body" in lower case, changes nothing.
    const auto type = ParagraphTypes::fromRawValue(rawValue);
    if (!type)
        return;
    edit([&] {
        if (m_view->paragraphType(m_view->selectionStart()) != *type)
            m_view->applyParagraphType(*type);
    });
    refreshStyles();
}

void RichTextContext::toggleTodoParagraph()
{
    readEditSelection();
    const bool todo = m_view->paragraphType(m_view->selectionStart()) == ParagraphType::todo;
    setParagraphType(ParagraphTypes::rawValue(todo ? ParagraphType::body : ParagraphType::todo));
}

void RichTextContext::setTextColor(const QColor& color)
{
    if (color == m_textColor)
        return;
    m_textColor = color;
    Q_EMIT textColorChanged();
}

void RichTextContext::setTextEdit(QQuickItem* edit)
{
    if (edit == m_textEdit)
        return;
    // Drops every connection from the previous TextEdit to this object, including the selection
    // ones made below.
    if (m_textEdit)
        disconnect(m_textEdit, nullptr, this, nullptr);
    m_textEdit = edit;
    // Falls back to the owned document when there is no TextEdit or it exposes no textDocument.
    QTextDocument* document = &m_ownDocument;
    if (edit) {
        if (auto* quick = edit->property("textDocument").value<QQuickTextDocument*>())
            document = quick->textDocument();
    }
    disconnect(m_documentGone);
    attach(document);
    if (document != &m_ownDocument) {
        // The TextEdit may go first: the view must not outlive its document.
        m_documentGone = connect(document, &QObject::destroyed, this, [this] {
            m_view.reset();
            m_textEdit = nullptr;
            attach(&m_ownDocument);
        });
    }
    if (edit) {
        // These are string-based connections, since the TextEdit is only known as a QQuickItem;
        // all three signals lead to a selection read.
        for (const char* signal : {SIGNAL(cursorPositionChanged()), SIGNAL(selectionStartChanged()),
                                   SIGNAL(selectionEndChanged())})
            connect(edit, signal, this, SLOT(editSelectionChanged()));
    }
    Q_EMIT textEditChanged();
}

int RichTextContext::length() const
{
    return m_view->length();
}

QStringList RichTextContext::paragraphRows() const
{
    QStringList rows;
    for (ParagraphType type : ParagraphTypes::allCases) {
        if (type != ParagraphType::todo)
            rows.append(ParagraphTypes::rawValue(type));
    }
    return rows;
}

QFont RichTextContext::paragraphFont(const QString& rawValue) const
{
    const auto type = ParagraphTypes::fromRawValue(rawValue);
    // An unknown raw value gets the body font.
    return NotesFonts::qtFont(ParagraphTypes::font(type.value_or(ParagraphType::body)));
}

void RichTextContext::readEditSelection()
{
    // Skipped while a sync is in progress, so a selection being written back is not read in again.
    if (!m_textEdit || m_syncing > 0)
        return;
    const int position = m_textEdit->property("cursorPosition").toInt();
    const int start = m_textEdit->property("selectionStart").toInt();
    const int end = m_textEdit->property("selectionEnd").toInt();
    // The anchor is the selection end the cursor is not at. With selection 3 to 8 and the cursor
    // at 3, the anchor is 8; with the cursor at 8, it is 3; with no selection, all three values
    // are equal.
    const int anchor = position == start ? end : start;
    if (anchor == m_view->anchor() && position == m_view->position())
        return;
    m_view->moveSelection(anchor, position);
}

void RichTextContext::writeEditSelection()
{
    if (!m_textEdit)
        return;
    const int position = m_textEdit->property("cursorPosition").toInt();
    const int start = m_textEdit->property("selectionStart").toInt();
    const int end = m_textEdit->property("selectionEnd").toInt();
    // Nothing is written when the TextEdit already shows the view's cursor and selection.
    if (position == m_view->position() && start == m_view->selectionStart() &&
        end == m_view->selectionEnd())
        return;
    // Held across the call, so the TextEdit's selection signals raised during select are ignored.
    Syncing syncing(m_syncing);
    QMetaObject::invokeMethod(m_textEdit, "select", Q_ARG(int, m_view->anchor()),
                              Q_ARG(int, m_view->position()));
}

bool RichTextContext::keyPressed(int key, int modifiers, const QString& text)
{
    return edit([&] { return handleKey(key, modifiers, text); });
}

bool RichTextContext::handleKey(int key, int modifiers, const QString& text)
{
    // Keypad and group-switch modifiers are ignored when deciding on Return, Tab and command keys.
    const int plain = modifiers & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Return with Control, Alt or Meta is left unhandled for other bindings; with Shift alone,
        // it still inserts a newline.
        if (plain & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        m_view->insertNewline();
        return true;
    }
    if (matches(key, modifiers, QKeySequence::Copy)) {
        copy();
        return true;
    }
    if (matches(key, modifiers, QKeySequence::Cut)) {
        cut();
        return true;
    }
    if (matches(key, modifiers, QKeySequence::Paste)) {
        paste();
        return true;
    }
    // Tab inserts a tab character only with no modifier or with Shift alone.
    if (key == Qt::Key_Tab && (plain & ~Qt::ShiftModifier) == 0) {
        m_view->insertText(QStringLiteral("\t"));
        return true;
    }
    // Control or Meta without Alt marks a command. With Alt also held, printable text is still
    // inserted.
    const bool command =
        (plain & (Qt::ControlModifier | Qt::MetaModifier)) && !(plain & Qt::AltModifier);
    if (!command && printable(text)) {
        m_view->insertText(text);
        return true;
    }
    // Returning false leaves the key to the caller.
    return false;
}

void RichTextContext::copy()
{
    // An empty edit only syncs the TextEdit's selection in and out before copying; an empty
    // selection leaves the clipboard unchanged.
    edit([] {});
    if (m_view->selectionStart() == m_view->selectionEnd())
        return;
    QGuiApplication::clipboard()->setMimeData(m_view->copiedMimeData());
}

void RichTextContext::cut()
{
    QMimeData* copied = nullptr;
    edit([&] { m_view->cut(&copied); });
    // The clipboard takes over the mime data only when the cut produced some.
    if (copied)
        QGuiApplication::clipboard()->setMimeData(copied);
}

void RichTextContext::paste()
{
    edit([&] { m_view->paste(QGuiApplication::clipboard()->mimeData()); });
}

void RichTextContext::placeCaretAt(qreal x, qreal y)
{
    const int position = document()->documentLayout()->hitTest(QPointF(x, y), Qt::FuzzyHit);
    if (position >= 0)
        m_view->moveSelection(position, position);
}

void RichTextContext::pasteSelectionAt(qreal x, qreal y)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Does nothing on platforms without a selection clipboard.
    if (!clipboard->supportsSelection())
        return;
    edit([&] {
        // The caret moves to the point inside the edit, so the new position is written to the
        // TextEdit afterwards.
        placeCaretAt(x, y);
        m_view->paste(clipboard->mimeData(QClipboard::Selection));
    });
}

void RichTextContext::dropAt(qreal x, qreal y, const QString& text, const QString& html)
{
    QMimeData data;
    // Each form is set only when non-empty, and this stack-held mime data lives through the paste.
    if (!html.isEmpty())
        data.setHtml(html);
    if (!text.isEmpty())
        data.setText(text);
    edit([&] {
        placeCaretAt(x, y);
        m_view->paste(&data);
    });
}

int RichTextContext::characterAt(qreal x, qreal y) const
{
    const QPointF point(x, y);
    const QTextDocument* document = this->document();
    // A fuzzy hit gives the nearest caret position, which lies between characters, so the
    // character on each side of it is tested.
    const int near = document->documentLayout()->hitTest(point, Qt::FuzzyHit);
    if (near < 0)
        return -1;
    // A click on the right half of character 4 gives caret 5; candidate 4's box holds the point,
    // so 4 is returned.
    for (int candidate : {near - 1, near}) {
        if (candidate < 0 || candidate >= m_view->length())
            continue;
        const QTextBlock block = document->findBlock(candidate);
        const QTextLayout* layout = block.layout();
        if (!layout)
            continue;
        const int inBlock = candidate - block.position();
        const QTextLine line = layout->lineForTextPosition(inBlock);
        if (!line.isValid())
            continue;
        const QPointF origin = layout->position();
        const qreal left = line.cursorToX(inBlock);
        const qreal right = line.cursorToX(inBlock + 1);
        // min and abs keep the box valid for right-to-left text, where the caret after a character
        // lies left of the one before it.
        const QRectF box(origin.x() + std::min(left, right), origin.y() + line.y(),
                         std::abs(right - left), line.height());
        if (box.contains(point))
            return candidate;
    }
    return -1;
}

bool RichTextContext::pressAt(qreal x, qreal y)
{
    const int character = characterAt(x, y);
    if (character < 0)
        return false;
    const QTextBlock block = document()->findBlock(character);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (character >= fragment.position() &&
            character < fragment.position() + fragment.length() &&
            fragment.charFormat().objectType() == NoteTextFormat::todoMarkerObject)
            return edit([&] { return m_view->toggleTodo(character); });
    }
    const QString link = linkAt(x, y);
    if (!link.isEmpty()) {
        QDesktopServices::openUrl(QUrl(link));
        return true;
    }
    return false;
}

QString RichTextContext::linkAt(qreal x, qreal y) const
{
    const int character = characterAt(x, y);
    if (character < 0)
        return {};
    const TextAttributes attributes = NoteDocumentText::attributesAt(document(), character);
    const auto it = attributes.constFind(AttributedText::linkKey);
    if (it == attributes.cend())
        return {};
    // The link attribute may hold a TextLink or a plain string. Either one gives the address,
    // which is returned only when NotesLinks::opens accepts it.
    QString address;
    if (const TextLink* link = it->get<TextLink>())
        address = link->address;
    else if (const QString* text = it->get<QString>())
        address = *text;
    return NotesLinks::opens(address) ? address : QString();
}

} // namespace Brannox

namespace Brannox {

QString RichTextContext::listMarker(int position) const
{
    const NoteDocumentText::Range paragraph =
        NoteDocumentText::paragraphRange(document(), position);
    // A paragraph starting at or past the end has no first character, and so no marker.
    if (paragraph.start >= m_view->length())
        return {};
    const TextAttributes first = NoteDocumentText::attributesAt(document(), paragraph.start);
    const TextAttachment* marker = NoteTextFormat::attachment(first);
    if (!marker)
        return {};
    if (const auto* text = std::get_if<TextAttachmentCell>(&marker->cell))
        return text->text;
    if (const auto* todo = std::get_if<TodoAttachmentCell>(&marker->cell))
        return todo->checked ? QStringLiteral("\u2611 ") : QStringLiteral("\u2610 ");
    return {};
}

} // namespace Brannox
