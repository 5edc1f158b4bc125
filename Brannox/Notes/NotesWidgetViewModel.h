#pragma once

#include "Brannox/Foundation/Clock.h"
#include "Brannox/Notes/AttributedText.h"
#include "Brannox/Notes/NoteChange.h"
#include "Brannox/Notes/NotesWidget.h"
#include "Brannox/Notes/RichTextContext.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

class QTextDocument;

namespace Brannox {

class KeptNotes;

/// What the notes view needs of its editor: the whole text put in without it counting as an
/// edit, and the whole text after each edit the user makes.
class NotesViewEditor
{
public:
    virtual ~NotesViewEditor();
    virtual void putText(const AttributedText& text) = 0;
    std::function<void(const AttributedText&)> onTextChange;
};

/// The editor as plain text on a text document: every edit reports the document's characters.
class PlainNotesEditor final : public NotesViewEditor
{
public:
    explicit PlainNotesEditor(QTextDocument* document);
    ~PlainNotesEditor() override;
    void putText(const AttributedText& text) override;

private:
    QPointer<QTextDocument> m_document;
    QMetaObject::Connection m_connection;
    bool m_putting = false;
};

/// The notes editor: its context's text, and its edits.
class RichNotesEditor final : public NotesViewEditor
{
public:
    explicit RichNotesEditor(RichTextContext* context);
    ~RichNotesEditor() override;
    void putText(const AttributedText& text) override;

private:
    void showTop();

    QPointer<RichTextContext> m_context;
    QList<QMetaObject::Connection> m_connections;
};

/// The notes widget view's wiring: it loads the widget's note (or the sample note of a preview)
/// into the editor, saves 500 ms after the last edit (and, while typing goes on, at least every
/// 2 s), follows another note being chosen, the shown note being deleted or saved by someone
/// else, and picks the text colour.
///
/// A save still waiting is written before the text can be lost or land on another note: when
/// the model goes away, when the application quits, and when the widget switches note (to the
/// note it was typed into). A note that does not load on a switch clears the editor.
///
/// What a view asked to write is kept for its note, shared by every view, until it is written,
/// a newer text of the note is kept, someone else saves the note or it is deleted. A view that
/// shows a note shows the text kept for it, not the older one on disk, and a save of older
/// typing never replaces a newer text kept. A kept text that cannot be written is tried again
/// every 10 s (also once its views have gone), when a view goes and at quit; meanwhile the views
/// that show the note hold `saveFailed` and the store's notice (`StorageNotice`) keeps it as
/// unsaved.
///
/// Notes are read and saved off the UI thread (`NotesWidget::loadNoteLater`, `saveLater`):
/// until the note is in, `loading` holds, the view takes no input and an edit saves nothing.
/// Reads answer and saves land in the order asked, and only the latest request for the shown
/// note is put in.
class NotesWidgetViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Brannox::NotesWidget* widget READ widget WRITE setWidget NOTIFY widgetChanged)
    // The editor: the notes editor's context, or a plain text document.
    Q_PROPERTY(
        Brannox::RichTextContext* context READ context WRITE setContext NOTIFY contextChanged)
    Q_PROPERTY(QQuickTextDocument* document READ document WRITE setDocument NOTIFY documentChanged)
    Q_PROPERTY(bool showHint READ showHint NOTIFY showHintChanged)
    // A save of what was typed could not be written yet: its text is kept and tried again.
    Q_PROPERTY(bool saveFailed READ saveFailed NOTIFY saveFailedChanged)
    Q_PROPERTY(QColor textColor READ textColor NOTIFY textColorChanged)
    // The editor does not hold the shown note yet: it is being read.
    Q_PROPERTY(bool loading READ isLoading NOTIFY loadingChanged)

public:
    static constexpr std::chrono::milliseconds saveDelay{500};
    /// While typing goes on, what was typed is written at least this often.
    static constexpr std::chrono::milliseconds saveMaxWait{2000};
    /// A save that could not be written is tried again this long after, as a migrated note is.
    static constexpr std::chrono::seconds retryDelay = NotesWidget::storeRetryDelay;

    /// The note a preview shows.
    static AttributedText sampleNote();
    /// Black, or white on a widget colour similar to black.
    static QColor textColorFor(const QColor& widgetColor);

    explicit NotesWidgetViewModel(QObject* parent = nullptr);
    /// A save still waiting is written now.
    ~NotesWidgetViewModel() override;

    NotesWidget* widget() const { return m_widget; }
    void setWidget(NotesWidget* widget);
    RichTextContext* context() const { return m_context; }
    void setContext(RichTextContext* context);
    QQuickTextDocument* document() const { return m_document; }
    void setDocument(QQuickTextDocument* document);
    /// Replaces the editor; the view model does not own it.
    void setEditor(NotesViewEditor* editor);

    bool showHint() const { return m_showHint; }
    bool saveFailed() const { return m_saveFailed; }
    QColor textColor() const { return m_textColor; }
    bool isSavePending() const { return m_pendingSave != nullptr; }
    bool isLoading() const { return m_loading; }
    /// The note whose text the editor holds.
    const std::optional<QString>& shownNote() const { return m_shownNote; }

    /// Puts the widget's note (an empty text when it does not load, the sample without a note)
    /// into the editor, a note once it has been read; the placeholder follows the text put in,
    /// after the current call has returned.
    Q_INVOKABLE void appear();
    /// Writes a save still waiting, to the note it was typed into.
    Q_INVOKABLE void flush();

    /// For an end of the process that skips the application's quit (the display connection
    /// broke): every view's waiting save and every save not known to be written, written now on
    /// the calling thread after what the notes' reading thread still has, whose answers are
    /// handed over first (`NotesReader::finish`); of the texts for one note, the one typed last.
    /// Announces nothing and needs no event loop or display.
    static void writeAllNow();

Q_SIGNALS:
    void widgetChanged();
    void contextChanged();
    void documentChanged();
    void showHintChanged();
    void saveFailedChanged();
    void textColorChanged();
    void loadingChanged();

private:
    friend class KeptNotes;

    std::optional<QString> widgetNote() const;
    void edited(const AttributedText& text);
    void put(const AttributedText& text);
    void setShowHint(bool showHint);
    void setSaveFailed(bool failed);
    void updateTextColor();
    void noteChosen();
    void storeChanged(const NoteChange& change);
    void noteDeleted();
    void cancelSave();
    /// Asks the reading thread to write the waiting typing as the note shown.
    void save(const QString& id, bool ownNote);
    void updateSaveFailed();
    /// The text the editor gets for a note read from the store: the one kept for it, if any.
    static std::optional<AttributedText> shownText(const QString& id,
                                                   const std::optional<AttributedText>& stored);
    void unstoredChanged();
    void setLoading(bool loading);
    /// Reads the shown note; with `replacing`, the editor holds none of it meanwhile.
    void loadShownNote(bool replacing);
    void shownNoteRead(const QString& id, bool replacing, quint64 savesBefore,
                       const NotesWidget::LoadedNote& note);
    void neighboursRead(const QString& deleted, std::optional<double> created,
                        const QList<FileHeader>& headers);

    QPointer<NotesWidget> m_widget;
    QPointer<RichTextContext> m_context;
    QPointer<QQuickTextDocument> m_document;
    std::unique_ptr<NotesViewEditor> m_ownEditor;
    NotesViewEditor* m_editor = nullptr;
    QList<QMetaObject::Connection> m_connections;
    std::optional<QString> m_shownNote;
    // When the shown note was made, once read or written here: where it stood in the list.
    std::optional<double> m_shownCreated;
    // The latest read for the editor; answers to earlier ones are stale.
    quint64 m_read = 0;
    // This view's saves asked for so far: a read asked for before one of them is older than
    // the file.
    quint64 m_saves = 0;
    bool m_loading = false;
    // The deleted note whose neighbour is being found.
    std::optional<QString> m_deleting;
    AttributedText m_latest;
    // When `m_latest` was typed, among the edits of every view.
    quint64 m_latestEdit = 0;
    std::unique_ptr<ClockTimer> m_pendingSave;
    // The first edit the waiting save holds: steady typing is written at least every
    // `saveMaxWait` from it.
    std::optional<Clock::SteadyTime> m_typingSince;
    bool m_showHint = true;
    // This view's save is being written.
    bool m_saving = false;
    bool m_saveFailed = false;
    QColor m_textColor = Qt::black;
};

} // namespace Brannox
