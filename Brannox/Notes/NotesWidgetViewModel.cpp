#include "Brannox/Notes/NotesWidgetViewModel.h"

#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Foundation/StorageNotice.h"
#include "Brannox/Foundation/WidgetColor.h"
#include "Brannox/Notes/DocumentsManager.h"
#include "Brannox/Notes/NotesChangeStream.h"
#include "Brannox/Notes/NotesReader.h"
#include "Brannox/Notes/RichTextView.h"

#include <QCoreApplication>
#include <QQuickTextDocument>
#include <QScopedValueRollback>
#include <QTextDocument>

#include <algorithm>
#include <vector>

namespace Brannox {

NotesViewEditor::~NotesViewEditor() = default;

PlainNotesEditor::PlainNotesEditor(QTextDocument* document)
    : m_document(document)
{
    if (!document)
        return;
    m_connection = QObject::connect(document, &QTextDocument::contentsChanged, document, [this] {
        if (!m_putting && onTextChange && m_document)
            onTextChange(AttributedText(m_document->toPlainText()));
    });
}

PlainNotesEditor::~PlainNotesEditor()
{
    QObject::disconnect(m_connection);
}

void PlainNotesEditor::putText(const AttributedText& text)
{
    if (!m_document)
        return;
    m_putting = true;
    m_document->setPlainText(text.string());
    m_putting = false;
}

RichNotesEditor::RichNotesEditor(RichTextContext* context)
    : m_context(context)
{
    if (!context)
        return;
    m_connections = {
        QObject::connect(context, &RichTextContext::edited, context,
                         [this] {
                             if (onTextChange && m_context)
                                 onTextChange(m_context->text());
                         }),
        // The text edit comes after the note when the view is built.
        QObject::connect(context, &RichTextContext::textEditChanged, context,
                         [this] {
                             if (m_context)
                                 showTop();
                         }),
    };
}

RichNotesEditor::~RichNotesEditor()
{
    for (const auto& connection : std::as_const(m_connections))
        QObject::disconnect(connection);
}

void RichNotesEditor::putText(const AttributedText& text)
{
    if (!m_context)
        return;
    m_context->setText(text);
    showTop();
}

void RichNotesEditor::showTop()
{
    // A note put in is read from its top.
    RichTextView* view = m_context->textView();
    view->moveSelection(0, 0);
    if (QQuickItem* edit = m_context->textEdit())
        edit->setProperty("cursorPosition", view->selectionEnd());
}

namespace {

constexpr QLatin1StringView underlineKey{"NSUnderline"};
constexpr QLatin1StringView strikethroughKey{"NSStrikethrough"};
constexpr QLatin1StringView strikethroughColorKey{"NSStrikethroughColor"};

TextAttributes fontOnly(const QString& name, double size)
{
    return {{AttributedText::fontKey, TextFont{name, size}}};
}

// Every live view, for a write at an end that skips the quit. Constant-initialised, so it is
// still there when the process's exit handlers run.
constinit std::vector<NotesWidgetViewModel*> g_views;

// What the store's notice keeps a note's unsaved text under.
QString noteKey(const QString& id)
{
    return QStringLiteral("note ") + id;
}

QString noteWhat(const AttributedText& text)
{
    const QString title = text.firstLine().trimmed();
    if (title.isEmpty())
        return QCoreApplication::translate("NotesWidgetViewModel", "An untitled note");
    return QCoreApplication::translate("NotesWidgetViewModel", "Your note “%1”").arg(title);
}

// Every edit of every view counts here: the higher, the newer the text.
constinit quint64 g_edits = 0;

} // namespace

/// The texts views asked to write, one per note (the newest), until each is known to be
/// written. It outlives the views: what failed is tried again after they have gone, and a
/// deletion of the note drops it, and its place among the unsaved, wherever it was typed.
class KeptNotes
{
public:
    struct Kept
    {
        AttributedText text;
        // The edit it was typed at (`g_edits`).
        quint64 edit = 0;
        quint64 request = 0;
        bool failed = false;
    };

    static KeptNotes& shared()
    {
        // Never destroyed: the write at an end that skips the quit may come from an exit
        // handler, after the statics made later have gone.
        static KeptNotes* const kept = new KeptNotes;
        return *kept;
    }

    /// Asks the reading thread to write `text`, typed at `edit`, as the note `id`, with
    /// `widget` as the sender (the class without one); nothing when a newer text is kept.
    /// `written` gets the header once this is written, unless `receiver` has gone.
    void save(const QString& id, const AttributedText& text, quint64 edit, NotesWidget* widget,
              QObject* receiver = nullptr, std::function<void(const FileHeader&)> written = {})
    {
        const auto found = m_kept.constFind(id);
        if (found != m_kept.cend() && found->edit > edit)
            return;
        Kept& kept = m_kept[id];
        kept.text = text;
        kept.edit = edit;
        kept.request = ++m_requests;
        const QScopedValueRollback saving(m_saving, true);
        auto done = [this, id, request = kept.request, receiver = QPointer(receiver),
                     hasReceiver = receiver != nullptr, written = std::move(written)](
                        const std::expected<FileHeader, QString>& saved) {
            if (!answered(id, request, saved) || !saved || !written || (hasReceiver && !receiver))
                return;
            written(*saved);
        };
        if (widget)
            widget->saveLater(text, &m_context, std::move(done));
        else
            NotesWidget::saveNoteLater(id, text, &m_context, std::move(done));
    }

    const Kept* find(const QString& id) const
    {
        const auto found = m_kept.constFind(id);
        return found == m_kept.cend() ? nullptr : &*found;
    }
    bool failed(const QString& id) const
    {
        const Kept* kept = find(id);
        return kept && kept->failed;
    }
    const QMap<QString, Kept>& all() const { return m_kept; }
    /// A retry is being announced: the views that show the note show its text already.
    bool isRetrying() const { return m_retrying; }

    /// Tries again every text that could not be written.
    void retryFailed()
    {
        m_retry.reset();
        const QScopedValueRollback retrying(m_retrying, true);
        const auto kept = m_kept;
        for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
            if (it->failed)
                save(it.key(), it->text, it->edit, nullptr);
        }
    }

private:
    KeptNotes()
    {
        QObject::connect(&DocumentsManager::changes(), &NotesChangeStream::changed, &m_context,
                         [this](const NoteChange& change) { storeChanged(change); });
        if (auto* application = QCoreApplication::instance())
            QObject::connect(application, &QCoreApplication::aboutToQuit, &m_context,
                             [this] { retryFailed(); });
    }

    /// True when the answer is for the text kept.
    bool answered(const QString& id, quint64 request,
                  const std::expected<FileHeader, QString>& saved)
    {
        const auto found = m_kept.find(id);
        if (found == m_kept.end() || found->request != request)
            return false;
        if (saved) {
            StorageNotice::shared().saved(noteKey(id));
            m_kept.erase(found);
        } else {
            found->failed = true;
            StorageNotice::shared().stillUnsaved(noteKey(id), noteWhat(found->text), saved.error());
            if (!m_retry)
                m_retry = Clock::shared().startSingleShot(NotesWidgetViewModel::retryDelay,
                                                          [this] { retryFailed(); });
        }
        changed();
        return true;
    }

    // Someone else's save or a deletion of the note replaces what is kept for it.
    void storeChanged(const NoteChange& change)
    {
        if (m_saving)
            return;
        const auto found = m_kept.constFind(change.id);
        if (found == m_kept.cend())
            return;
        if (found->failed)
            StorageNotice::shared().saved(noteKey(change.id));
        m_kept.erase(found);
        changed();
    }

    void changed()
    {
        if (std::ranges::none_of(m_kept, &Kept::failed))
            m_retry.reset();
        for (NotesWidgetViewModel* view : g_views)
            view->updateSaveFailed();
    }

    // Answers come on the UI thread as long as the application lives.
    QObject m_context;
    QMap<QString, Kept> m_kept;
    quint64 m_requests = 0;
    std::unique_ptr<ClockTimer> m_retry;
    bool m_saving = false;
    bool m_retrying = false;
};

AttributedText NotesWidgetViewModel::sampleNote()
{
    const TextAttributes lineBreak = fontOnly(QStringLiteral("Helvetica"), 12);
    AttributedText text;
    text.append(QStringLiteral("Here’s a sticky note"),
                fontOnly(QStringLiteral("HelveticaNeue-Bold"), 20));
    text.append(QStringLiteral("\n\n"), lineBreak);

    ParagraphStyle spaced;
    spaced.lineSpacing = 1;
    const auto styled = [&spaced](const QString& font, TextAttributes more = {}) {
        TextAttributes attributes = fontOnly(font, 13);
        attributes.insert(AttributedText::paragraphStyleKey, spaced);
        attributes.insert(more);
        return attributes;
    };
    const QString regular = QStringLiteral("HelveticaNeue");
    const TextAttributes struck{{strikethroughKey, qint64(1)},
                                {strikethroughColorKey, TextColor::rgb(0, 0, 0)}};
    text.append(QStringLiteral("You can format "), styled(regular));
    text.append(QStringLiteral("bold"), styled(QStringLiteral("HelveticaNeue-Bold")));
    text.append(QStringLiteral(", "), styled(regular));
    text.append(QStringLiteral("italic"), styled(QStringLiteral("HelveticaNeue-Italic")));
    text.append(QStringLiteral(", "), styled(regular));
    text.append(QStringLiteral("underline"), styled(regular, {{underlineKey, qint64(1)}}));
    text.append(QStringLiteral(", "), styled(regular));
    text.append(QStringLiteral("strikethrough"), styled(regular, struck));
    text.append(QStringLiteral(", or "), styled(regular));
    TextAttributes both = struck;
    both.insert(underlineKey, qint64(1));
    text.append(QStringLiteral("all together"),
                styled(QStringLiteral("HelveticaNeue-BoldItalic"), both));
    text.append(QStringLiteral("."), styled(regular));
    text.append(QStringLiteral("\n\n"), lineBreak);

    ParagraphStyle heading;
    heading.paragraphSpacing = 2;
    TextAttributes todo = fontOnly(QStringLiteral("HelveticaNeue-Bold"), 16);
    todo.insert(AttributedText::paragraphStyleKey, heading);
    text.append(QStringLiteral("To-do"), todo);
    text.append(QStringLiteral("\n\n"), lineBreak);

    const TextFont system{QStringLiteral(".AppleSystemUIFont"), 13};
    const TextFont emoji{QStringLiteral("AppleColorEmoji"), 13};
    ParagraphStyle item;
    item.headIndent = 25;
    item.allowsTighteningForTruncation = true;
    const QStringList items{QStringLiteral("Pickup 🍔 for dinner"),
                            QStringLiteral("🧹 the garage"), QStringLiteral("Get babysitter 👼"),
                            QStringLiteral("FaceTime grandma 👵")};
    for (qsizetype i = 0; i < items.size(); ++i) {
        const TextAttributes plain{{AttributedText::fontKey, system},
                                   {AttributedText::paragraphStyleKey, item}};
        TextAttributes marker = plain;
        marker.insert(AttributedText::attachmentKey,
                      TextAttachment{TextAttachmentCell{QStringLiteral("• "), 0, system}});
        text.append(QString(AttributedText::attachmentCharacter), marker);
        // Emoji (a surrogate pair each) in the colour font.
        const QString& line = items[i];
        for (qsizetype at = 0; at < line.size();) {
            const bool isEmoji = line[at].isHighSurrogate();
            qsizetype end = at;
            while (end < line.size() && line[end].isHighSurrogate() == isEmoji)
                end += isEmoji ? 2 : 1;
            TextAttributes run = plain;
            if (isEmoji)
                run.insert(AttributedText::fontKey, emoji);
            text.append(line.mid(at, end - at), run);
            at = end;
        }
        if (i + 1 < items.size())
            text.append(QStringLiteral("\n"), plain);
    }
    return text;
}

QColor NotesWidgetViewModel::textColorFor(const QColor& widgetColor)
{
    const auto widget = correctColor(widgetColor);
    const auto black = correctColor(Qt::black);
    if (widget && black && isSimilar(*widget, *black))
        return Qt::white;
    return Qt::black;
}

NotesWidgetViewModel::NotesWidgetViewModel(QObject* parent)
    : QObject(parent)
{
    // Made first: what it drops on a change is gone before a view reads the note again.
    (void)KeptNotes::shared();
    connect(&DocumentsManager::changes(), &NotesChangeStream::changed, this,
            &NotesWidgetViewModel::storeChanged);
    // Quitting destroys the views too late, or not at all.
    if (auto* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &NotesWidgetViewModel::flush);
    g_views.push_back(this);
}

NotesWidgetViewModel::~NotesWidgetViewModel()
{
    std::erase(g_views, this);
    flush();
    KeptNotes::shared().retryFailed();
    setEditor(nullptr);
}

void NotesWidgetViewModel::setWidget(NotesWidget* widget)
{
    if (m_widget == widget)
        return;
    flush();
    for (const auto& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_widget = widget;
    m_shownNote = widgetNote();
    if (widget) {
        m_connections.append(
            connect(widget, &NotesWidget::idChanged, this, &NotesWidgetViewModel::noteChosen));
        m_connections.append(connect(widget, &BaseWidget::colorChanged, this,
                                     &NotesWidgetViewModel::updateTextColor));
        m_connections.append(connect(widget, &NotesWidget::noteUnstoredChanged, this,
                                     &NotesWidgetViewModel::unstoredChanged));
    }
    updateTextColor();
    Q_EMIT widgetChanged();
}

void NotesWidgetViewModel::setContext(RichTextContext* context)
{
    if (m_context == context)
        return;
    m_context = context;
    m_document = nullptr;
    setEditor(nullptr);
    m_ownEditor.reset();
    if (context)
        m_ownEditor = std::make_unique<RichNotesEditor>(context);
    setEditor(m_ownEditor.get());
    Q_EMIT contextChanged();
}

void NotesWidgetViewModel::setDocument(QQuickTextDocument* document)
{
    if (m_document == document)
        return;
    m_document = document;
    m_context = nullptr;
    setEditor(nullptr);
    m_ownEditor.reset();
    if (document)
        m_ownEditor = std::make_unique<PlainNotesEditor>(document->textDocument());
    setEditor(m_ownEditor.get());
    Q_EMIT documentChanged();
}

void NotesWidgetViewModel::setEditor(NotesViewEditor* editor)
{
    if (m_editor)
        m_editor->onTextChange = nullptr;
    m_editor = editor;
    if (editor)
        editor->onTextChange = [this](const AttributedText& text) { edited(text); };
}

void NotesWidgetViewModel::appear()
{
    updateTextColor();
    m_shownNote = widgetNote();
    m_shownCreated.reset();
    updateSaveFailed();
    if (m_shownNote) {
        loadShownNote(true);
        return;
    }
    ++m_read;
    setLoading(false);
    const AttributedText text = sampleNote();
    put(text);
    QMetaObject::invokeMethod(
        this, [this, empty = text.string().isEmpty()] { setShowHint(empty); },
        Qt::QueuedConnection);
}

void NotesWidgetViewModel::loadShownNote(bool replacing)
{
    const QString id = *m_shownNote;
    if (replacing) {
        // Whatever the editor holds is not this note: typing there must not be saved over it.
        cancelSave();
        put(AttributedText());
        setLoading(true);
    }
    const quint64 read = ++m_read;
    NotesWidget::loadNoteLater(
        id, this,
        [this, read, id, replacing, saves = m_saves](const NotesWidget::LoadedNote& note) {
            if (read == m_read)
                shownNoteRead(id, replacing, saves, note);
        });
}

void NotesWidgetViewModel::shownNoteRead(const QString& id, bool replacing, quint64 savesBefore,
                                         const NotesWidget::LoadedNote& note)
{
    // The widget may have moved to another note meanwhile.
    if (m_shownNote != id)
        return;
    setLoading(false);
    if (note.header)
        m_shownCreated = note.header->creationDate;
    const std::optional<AttributedText> shown = shownText(id, note.text);
    // A reload read before this view's own save would bring back older text.
    if (!replacing && (savesBefore != m_saves || !shown))
        return;
    // A reload replaces the text shown: typing not yet saved must not overwrite it later.
    cancelSave();
    const AttributedText text = shown.value_or(AttributedText());
    put(text);
    setShowHint(text.string().isEmpty());
}

std::optional<AttributedText>
NotesWidgetViewModel::shownText(const QString& id, const std::optional<AttributedText>& stored)
{
    // What is kept is newer than the file: it did not reach it yet, or could not.
    if (const KeptNotes::Kept* kept = KeptNotes::shared().find(id))
        return kept->text;
    return stored;
}

void NotesWidgetViewModel::unstoredChanged()
{
    if (!m_widget)
        return;
    updateSaveFailed();
    if (m_widget->isNoteUnstored())
        return;
    // In the store at last: shown as it is there, and typed into.
    if (m_shownNote && m_shownNote == widgetNote())
        loadShownNote(true);
}

void NotesWidgetViewModel::setLoading(bool loading)
{
    // The widget's own note still on its way to the store takes no typing: typed text would
    // be written before it and win over it.
    if (!loading)
        m_deleting.reset();
    if (!loading && m_widget && m_widget->isNoteUnstored() && m_shownNote == widgetNote())
        loading = true;
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged();
}

void NotesWidgetViewModel::edited(const AttributedText& text)
{
    if (m_loading)
        return;
    // A placed widget without a note shows the sample: what is typed into it becomes the
    // widget's note at once, so the list stored at a quit names it. A gallery preview keeps
    // nothing.
    if (!m_shownNote && m_widget && !m_widget->isPreview()) {
        m_shownNote = NotesWidget::freshIdentifier();
        m_shownCreated.reset();
        m_widget->setId(*m_shownNote);
    }
    setShowHint(text.string().isEmpty());
    m_latest = text;
    m_latestEdit = ++g_edits;
    // A new edit restarts the wait, within the bound that steady typing keeps.
    const Clock::SteadyTime now = Clock::shared().steadyNow();
    if (!m_typingSince)
        m_typingSince = now;
    const Clock::Duration left = *m_typingSince + saveMaxWait - now;
    m_pendingSave = Clock::shared().startSingleShot(
        std::clamp<Clock::Duration>(left, Clock::Duration::zero(), saveDelay), [this] { flush(); });
}

std::optional<QString> NotesWidgetViewModel::widgetNote() const
{
    // An empty identifier names no note, as the widget's "id" property says.
    if (!m_widget || !m_widget->id() || m_widget->id()->isEmpty())
        return std::nullopt;
    return m_widget->id();
}

void NotesWidgetViewModel::flush()
{
    if (!m_pendingSave)
        return;
    m_pendingSave.reset();
    m_typingSince.reset();
    if (!m_shownNote)
        return;
    save(*m_shownNote, m_widget && widgetNote() == m_shownNote);
}

void NotesWidgetViewModel::save(const QString& id, bool ownNote)
{
    // Mirrored views share one widget: only this view's own save is not news to it. The
    // store announces it now and writes it on the reading thread.
    const QScopedValueRollback saving(m_saving, true);
    // A read asked for before this save answers with older text.
    ++m_saves;
    KeptNotes::shared().save(id, m_latest, m_latestEdit, ownNote ? m_widget.data() : nullptr, this,
                             [this, id, ownNote](const FileHeader& written) {
                                 if (ownNote && m_shownNote == id)
                                     m_shownCreated = written.creationDate;
                             });
    updateSaveFailed();
}

void NotesWidgetViewModel::updateSaveFailed()
{
    // Only the note shown: one typed into before and left unwritten is the store's notice's to
    // tell, and is shown again when the view comes back to it.
    const bool failed = m_shownNote && KeptNotes::shared().failed(*m_shownNote);
    // A migrated note that cannot be written yet shows the same.
    setSaveFailed(failed || (m_widget && m_widget->noteStoreFailed()));
}

void NotesWidgetViewModel::writeAllNow()
{
    // What the reading thread still has is older: it lands first, and its answers are handed
    // over as at the quit, so a widget whose note was deleted a moment ago moves on to the next
    // note before the widget list is written. What those answers ask in turn lands too.
    NotesReader::finish();
    NotesReader::waitForDone();
    // Of the texts for one note, the one typed last.
    QMap<QString, std::pair<quint64, AttributedText>> texts;
    const auto take = [&texts](const QString& id, quint64 edit, const AttributedText& text) {
        const auto found = texts.constFind(id);
        if (found == texts.cend() || found->first < edit)
            texts.insert(id, {edit, text});
    };
    const auto& kept = KeptNotes::shared().all();
    for (auto it = kept.cbegin(); it != kept.cend(); ++it)
        take(it.key(), it->edit, it->text);
    for (const NotesWidgetViewModel* view : g_views) {
        if (view->m_pendingSave && view->m_shownNote)
            take(*view->m_shownNote, view->m_latestEdit, view->m_latest);
    }
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        (void)NotesWidget::writeNote(it.key(), it->second);
}

void NotesWidgetViewModel::setSaveFailed(bool failed)
{
    if (m_saveFailed == failed)
        return;
    m_saveFailed = failed;
    Q_EMIT saveFailedChanged();
}

void NotesWidgetViewModel::cancelSave()
{
    m_pendingSave.reset();
    m_typingSince.reset();
}

void NotesWidgetViewModel::put(const AttributedText& text)
{
    if (m_editor)
        m_editor->putText(text);
}

void NotesWidgetViewModel::setShowHint(bool showHint)
{
    if (m_showHint == showHint)
        return;
    m_showHint = showHint;
    Q_EMIT showHintChanged();
}

void NotesWidgetViewModel::updateTextColor()
{
    const QColor color = m_widget ? textColorFor(m_widget->color()) : QColor(Qt::black);
    if (m_textColor == color)
        return;
    m_textColor = color;
    Q_EMIT textColorChanged();
}

void NotesWidgetViewModel::noteChosen()
{
    if (!m_widget || widgetNote() == m_shownNote)
        return;
    // What was typed belongs to the note it was typed into.
    flush();
    m_shownNote = widgetNote();
    m_shownCreated.reset();
    updateSaveFailed();
    if (!m_shownNote) {
        ++m_read;
        setLoading(false);
        return;
    }
    loadShownNote(true);
}

void NotesWidgetViewModel::storeChanged(const NoteChange& change)
{
    if (!m_widget || !widgetNote() || change.id != *widgetNote())
        return;
    if (change.type == NoteChange::Type::remove) {
        noteDeleted();
        return;
    }
    // The store announces inside the save, so this view's own save is the one under way. A
    // retry writes what every view of the note shows already.
    if (m_saving || KeptNotes::shared().isRetrying() || m_shownNote != change.id)
        return;
    // Read once the save that announces it has written, after the current call has returned.
    QMetaObject::invokeMethod(
        this,
        [this, id = change.id] {
            // The widget may have moved to another note meanwhile. A read still under way for
            // the editor is taken over: this one sees at least as much.
            if (m_shownNote == id)
                loadShownNote(m_loading);
        },
        Qt::QueuedConnection);
}

void NotesWidgetViewModel::noteDeleted()
{
    const QString id = *widgetNote();
    // A note in both folders is announced once for each: the first one is being handled.
    if (m_deleting == id)
        return;
    m_deleting = id;
    // The note goes, and what was typed into it with it; nothing typed from now on would be
    // saved but into the deleted note.
    cancelSave();
    setLoading(true);
    const quint64 read = ++m_read;
    NotesWidget::notesLater(
        this, [this, read, id, created = m_shownCreated](const QList<FileHeader>& headers) {
            if (read == m_read)
                neighboursRead(id, created, headers);
        });
}

void NotesWidgetViewModel::neighboursRead(const QString& deleted, std::optional<double> created,
                                          const QList<FileHeader>& headers)
{
    if (widgetNote() != deleted)
        return;
    // Listed after the file went, or before: the note stood where its date sorts it.
    QList<FileHeader> others;
    for (const FileHeader& header : headers) {
        if (header.id != deleted)
            others.append(header);
    }
    if (!created) {
        setLoading(false);
        Sherlog::error(QStringLiteral("Notes problem 1"), QStringLiteral("Brannox/NotesWidgetView"),
                       QStringLiteral("body"), __LINE__);
        return;
    }
    const qsizetype i = std::ranges::count_if(others, [&created](const FileHeader& header) {
        return std::strong_order(header.creationDate, *created) <= 0;
    });
    std::optional<QString> next;
    if (i < others.size())
        next = others[i].id;
    else if (i > 0)
        next = others[i - 1].id;
    // The widget moves on now, so the list stored from here on (a quit a moment later too)
    // names the note the view goes on to; its text comes as another note chosen does.
    m_widget->setId(next.value_or(NotesWidget::freshIdentifier()));
}

} // namespace Brannox
