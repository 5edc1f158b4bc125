#pragma once

#include "Brannox/Notes/AttributedText.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTextDocument>

#include <memory>

namespace Brannox {

class RichTextView;

/// The notes editor as QML sees it: the selection's styles (bold, italic, underline,
/// strikethrough, paragraph type) to show and set, the text colour, and every user edit as
/// `edited()`. `RichTextEditor.qml` hands it its `TextEdit` and sends it typed text, Return,
/// copy, cut, paste, middle-click pastes, drops and clicks; the rules live in `RichTextView`.
///
/// Owners put a note in with `setText` (no `edited()`: loading is no edit) and read it back
/// with `text()` after each `edited()`.
class RichTextContext : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isBold READ isBold WRITE setBold NOTIFY stylesChanged)
    Q_PROPERTY(bool isItalic READ isItalic WRITE setItalic NOTIFY stylesChanged)
    Q_PROPERTY(bool isUnderlined READ isUnderlined WRITE setUnderlined NOTIFY stylesChanged)
    Q_PROPERTY(
        bool isStrikethrough READ isStrikethrough WRITE setStrikethrough NOTIFY stylesChanged)
    /// The raw value of the type of the selection's first paragraph ("Title", "Todo").
    Q_PROPERTY(QString paragraphType READ paragraphType WRITE setParagraphType NOTIFY stylesChanged)
    /// The colour of text that has none of its own.
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY textColorChanged)
    /// The editor's TextEdit; set by RichTextEditor.qml.
    Q_PROPERTY(QQuickItem* textEdit READ textEdit WRITE setTextEdit NOTIFY textEditChanged)
    /// Characters in the note (0: the placeholder shows).
    Q_PROPERTY(int length READ length NOTIFY lengthChanged)
    /// The style panel's paragraph rows, in order (no to-do: it has its own button).
    Q_PROPERTY(QStringList paragraphRows READ paragraphRows CONSTANT)

public:
    explicit RichTextContext(QObject* parent = nullptr);
    ~RichTextContext() override;

    RichTextView* textView() const { return m_view.get(); }
    QTextDocument* document() const;

    AttributedText text() const;
    /// Puts a note in; emits no `edited()`.
    void setText(const AttributedText& text);
    /// An empty note; emits no `edited()`.
    Q_INVOKABLE void clear();

    bool isBold() const { return m_bold; }
    bool isItalic() const { return m_italic; }
    bool isUnderlined() const { return m_underlined; }
    bool isStrikethrough() const { return m_strikethrough; }
    QString paragraphType() const { return m_paragraphType; }
    void setBold(bool on);
    void setItalic(bool on);
    void setUnderlined(bool on);
    void setStrikethrough(bool on);
    void setParagraphType(const QString& rawValue);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);
    QQuickItem* textEdit() const { return m_textEdit; }
    void setTextEdit(QQuickItem* edit);
    int length() const;
    QStringList paragraphRows() const;
    /// The font a paragraph type's row is shown in.
    Q_INVOKABLE QFont paragraphFont(const QString& rawValue) const;

    /// The to-do button: a to-do paragraph becomes body text, anything else a to-do.
    Q_INVOKABLE void toggleTodoParagraph();

    /// A key press in the editor; true when handled (typed text, Return, Tab, copy, cut,
    /// paste), false for the TextEdit's own keys (moves, deletion, undo).
    Q_INVOKABLE bool keyPressed(int key, int modifiers, const QString& text);
    Q_INVOKABLE void copy();
    Q_INVOKABLE void cut();
    Q_INVOKABLE void paste();
    /// A middle click: the primary selection pasted at the point.
    Q_INVOKABLE void pasteSelectionAt(qreal x, qreal y);
    /// A drop at the point (TextEdit coordinates).
    Q_INVOKABLE void dropAt(qreal x, qreal y, const QString& text, const QString& html);
    /// A left press at the point: toggles a to-do marker or opens a link; false when the
    /// press is the TextEdit's (placing the caret).
    Q_INVOKABLE bool pressAt(qreal x, qreal y);
    /// The web or mail link at the point; empty when there is none (or it would open
    /// anything else).
    Q_INVOKABLE QString linkAt(qreal x, qreal y) const;
    /// The marker of the list item holding the position as a reader sees it: its text
    /// ("• ", "3. "), or "☐ " / "☑ " for a to-do; empty for other paragraphs.
    Q_INVOKABLE QString listMarker(int position) const;
    /// The character under the point, -1 when none.
    Q_INVOKABLE int characterAt(qreal x, qreal y) const;

Q_SIGNALS:
    /// Every user edit: typing, Return, paste, cut, a converted list marker, a style or
    /// paragraph change, a to-do toggle, deletion and undo.
    void edited();
    void stylesChanged();
    void textColorChanged();
    void textEditChanged();
    void lengthChanged();
    void selectionChanged();

private Q_SLOTS:
    void editSelectionChanged();

private:
    /// Runs an edit on the view with the TextEdit's selection, then shows the view's.
    template<typename F>
    auto edit(F&& f);
    void attach(QTextDocument* document);
    bool handleKey(int key, int modifiers, const QString& text);
    void refreshStyles();
    void readEditSelection();
    void writeEditSelection();
    void placeCaretAt(qreal x, qreal y);

    QTextDocument m_ownDocument;
    std::unique_ptr<RichTextView> m_view;
    QPointer<QQuickItem> m_textEdit;
    QMetaObject::Connection m_documentGone;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underlined = false;
    bool m_strikethrough = false;
    QString m_paragraphType;
    QColor m_textColor = Qt::black;
    int m_length = 0;
    int m_syncing = 0;
};

} // namespace Brannox
