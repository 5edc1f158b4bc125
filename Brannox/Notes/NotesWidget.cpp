/*
 * Implements the notes widget, a desktop widget whose only stored key is the identifier of a note
 * kept in the DocumentsManager store. The components constructor keeps, normalises or replaces
 * that identifier, or moves text from older keys into the store. A note not yet in the store waits
 * in m_unstored: storeUnstored sends it, and unstoredAnswer either clears it or retries after
 * storeRetryDelay, with components() giving back the keys as read. The static helpers strip NULs,
 * encode through NotesArchive and call DocumentsManager on the calling thread or its reading
 * thread, logging failures with Sherlog.
 */
#include "Brannox/Notes/NotesWidget.h"

#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Notes/DocumentsManager.h"
#include "Brannox/Notes/NotesArchive.h"
#include "Brannox/Notes/NotesChangeStream.h"

#include <QPointer>
#include <QUuid>

namespace Brannox {

// Only a real widget gets an identifier. A preview keeps m_id empty, so save answers with an empty
// header and saveLater hands done an empty header without writing anything.
NotesWidget::NotesWidget(bool forPreview, QObject* parent)
    : BaseWidget(forPreview, parent)
{
    if (!forPreview)
        m_id = freshIdentifier();
}

NotesWidget::NotesWidget(const Components& components, QObject* parent)
    : BaseWidget(components, parent)
{
    // When "id" yields a string it is kept, normalised or rejected. With no string at all, control
    // falls through to migrating the legacy keys under a fresh identifier.
    if (const auto id = componentString(components.value(idKey))) {
        // An empty "id" names no note (the kind's sample): the view shows the sample note
        // and nothing is written.
        if (id->isEmpty() || DocumentsManager::isNoteIdentifier(*id)) {
            m_id = *id;
            return;
        }
        // The store names notes by upper-case identifiers only: kept as it is, the widget
        // would never save. Another spelling of one (lower case, braces) is that note.
        const QUuid uuid = QUuid::fromString(*id);
        // A null UUID means the string is no UUID spelling. The widget then gets a new identifier
        // below.
        if (!uuid.isNull()) {
            m_id = uuid.toString(QUuid::WithoutBraces).toUpper();
            Sherlog::warning(QStringLiteral("A notes widget's id was not in upper case"),
                             QStringLiteral("Brannox/NotesWidget"),
                             QStringLiteral("init(components:)"), __LINE__);
            // Its text may lie in a file of that spelling, written by another program. Read
            // before any view of the widget reads the note: the reading thread keeps the order.
            m_unstored = Unstored{{{QString(idKey), *id}}, std::nullopt, *id};
            storeUnstored();
            return;
        }
        Sherlog::warning(QStringLiteral("A notes widget's id names no note: it gets a new one"),
                         QStringLiteral("Brannox/NotesWidget"), QStringLiteral("init(components:)"),
                         __LINE__);
    }
    // The legacy keys that are present are copied as they were read. If migration fails,
    // components() can write them back and a restart can try again.
    m_id = freshIdentifier();
    Components legacy;
    for (const QLatin1StringView key : {idKey, attributedContentKey, contentKey}) {
        if (components.contains(QString(key)))
            legacy.insert(QString(key), components.value(QString(key)));
    }
    // The spelling stays empty because text is set, which sends storeUnstored down the save
    // branch.
    m_unstored = Unstored{legacy, legacyNote(components), QString()};
    storeUnstored();
}

NotesWidget::~NotesWidget() = default;

// Each answer reaches unstoredAnswer only while the widget still exists, which the QPointer
// checks.
void NotesWidget::storeUnstored()
{
    if (!m_unstored)
        return;
    // Any retry timer still pending is dropped, so only this attempt is outstanding.
    m_retry.reset();
    const QPointer<NotesWidget> self(this);
    if (m_unstored->text) {
        saveNoteLater(*m_id, *m_unstored->text, this,
                      [self](const std::expected<FileHeader, QString>& saved) {
                          if (self)
                              self->unstoredAnswer(saved ? std::nullopt
                                                         : std::optional(saved.error()));
                      });
        return;
    }
    DocumentsManager::adoptSpellingLater(
        m_unstored->spelling, *m_id, [self](const std::expected<void, QString>& adopted) {
            // Adoption has no logged() path of its own, so its failure is logged here, even when
            // the widget has gone.
            if (!adopted)
                Sherlog::error(QStringLiteral("The note could not be saved: ") + adopted.error(),
                               QStringLiteral("Brannox/NotesWidget"),
                               QStringLiteral("init(components:)"), __LINE__);
            if (self)
                self->unstoredAnswer(adopted ? std::nullopt : std::optional(adopted.error()));
        });
}

// Success clears the pending state and publishes components again, now with the identifier.
// Failure marks the note failed and schedules another storeUnstored after storeRetryDelay (10 s).
// Only the first failure emits and publishes, because later ones change nothing visible.
void NotesWidget::unstoredAnswer(const std::optional<QString>& error)
{
    // An answer that arrives when nothing is pending is ignored.
    if (!m_unstored)
        return;
    if (!error) {
        m_unstored.reset();
        m_retry.reset();
        Q_EMIT noteUnstoredChanged();
        // The list is stored again, now with the note's identifier.
        publish();
        return;
    }
    // The flag is read before it is set, so first is true on the first failure only.
    const bool first = !m_unstored->failed;
    m_unstored->failed = true;
    m_retry = Clock::shared().startSingleShot(storeRetryDelay, [this] { storeUnstored(); });
    if (first) {
        Q_EMIT noteUnstoredChanged();
        // The list is stored again, with the keys as read.
        publish();
    }
}

// Prefers the Base64 archive under attributedContent. It falls back to the plain text under
// content, and to empty text when neither holds a string.
AttributedText NotesWidget::legacyNote(const Components& components)
{
    if (const auto encoded = componentString(components.value(attributedContentKey))) {
        // The Latin-1 round trip below rejects any character outside Latin-1. The length check
        // rejects unpadded input, so a 6-character string fails while an 8-character one can pass.
        const QByteArray text = encoded->toLatin1();
        auto bytes = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
        // Strict Base64: only the alphabet, padded to whole groups.
        if (bytes && text.size() % 4 == 0 && *encoded == QString::fromLatin1(text)) {
            // The decode and the value inside it must both be present. Otherwise the plain-text
            // key is used.
            if (const auto decoded = NotesArchive::decode(*bytes); decoded && *decoded)
                return **decoded;
        }
    }
    return AttributedText(componentString(components.value(contentKey)).value_or(QString()));
}

QString NotesWidget::title() const
{
    return QStringLiteral("Sticky Notes");
}

QString NotesWidget::subtitle() const
{
    return QStringLiteral("Notes you can stick… to your desktop.");
}

QList<WidgetSizeType> NotesWidget::supportedSizeTypes() const
{
    return allSizeTypes();
}

Components NotesWidget::components() const
{
    // Once a try has failed, the keys as read: the text is nowhere else.
    if (m_unstored && m_unstored->failed)
        return appending(BaseWidget::components(), m_unstored->keys);
    return appending(BaseWidget::components(), QString(idKey), m_id);
}

void NotesWidget::setId(std::optional<QString> id)
{
    setPublished(this, m_id, std::move(id), &NotesWidget::idChanged);
}

void NotesWidget::setIdText(const QString& id)
{
    setId(id.isEmpty() ? std::nullopt : std::optional<QString>(id));
}

void NotesWidget::newNote()
{
    setId(freshIdentifier());
}

// With no identifier this returns an empty header rather than none, so the caller sees success
// although nothing was written.
std::optional<FileHeader> NotesWidget::save(const AttributedText& content)
{
    return m_id ? store(*m_id, content, this) : FileHeader{};
}

QString NotesWidget::freshIdentifier()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

std::optional<FileHeader> NotesWidget::saveNote(const QString& id, const AttributedText& content)
{
    return store(id, content, nullptr);
}

void NotesWidget::saveLater(const AttributedText& content, QObject* receiver, SaveDone done)
{
    if (m_id)
        storeLater(*m_id, content, this, receiver, std::move(done));
    else if (done)
        done(FileHeader{});
}

void NotesWidget::saveNoteLater(const QString& id, const AttributedText& content, QObject* receiver,
                                SaveDone done)
{
    storeLater(id, content, nullptr, receiver, std::move(done));
}

namespace {

// Turns a failed result into none plus an error log, so every save path reports failure the same
// way.
std::optional<FileHeader> logged(const std::expected<FileHeader, QString>& saved)
{
    if (saved)
        return *saved;
    // The editor keeps the text and the next save tries again; the failure is never silent.
    Sherlog::error(QStringLiteral("The note could not be saved: ") + saved.error(),
                   QStringLiteral("Brannox/NotesWidget"), QStringLiteral("save(content:)"),
                   __LINE__);
    return std::nullopt;
}

} // namespace

std::optional<FileHeader> NotesWidget::store(const QString& id, const AttributedText& text,
                                             const QObject* sender)
{
    // A NUL cannot be archived: it would stop every later save of the note.
    const AttributedText content = text.withoutNul();
    const auto archive = NotesArchive::encode(content);
    // A failed encoding goes through logged just like a failed store, so both give none and one
    // log entry. With no sender, the class's meta object names the change's sender.
    return logged(archive
                      ? DocumentsManager::save(*archive, id, content.firstLine(), sender,
                                               sender ? nullptr : &NotesWidget::staticMetaObject)
                      : std::unexpected(archive.error()));
}

// Writes through the reading object on the calling thread and announces nothing. The result is
// logged, but it is still returned whole so the caller gets the error text.
std::expected<FileHeader, QString> NotesWidget::writeNote(const QString& id,
                                                          const AttributedText& text)
{
    const AttributedText content = text.withoutNul();
    const auto archive = NotesArchive::encode(content);
    const std::expected<FileHeader, QString> written =
        archive ? DocumentsManager::reading().write(*archive, id, content.firstLine())
                : std::unexpected(archive.error());
    logged(written);
    return written;
}

void NotesWidget::storeLater(const QString& id, const AttributedText& text, const QObject* sender,
                             QObject* receiver, SaveDone done)
{
    // A NUL cannot be archived: it would stop every later save of the note.
    const AttributedText content = text.withoutNul();
    const auto archive = NotesArchive::encode(content);
    // A failed encoding answers done at once, on the calling thread, before storeLater returns.
    if (!archive) {
        const std::expected<FileHeader, QString> failed = std::unexpected(archive.error());
        logged(failed);
        if (done)
            done(failed);
        return;
    }
    // The failure is logged even when the one who asked has gone (a view closing flushes).
    DocumentsManager::saveLater(*archive, id, content.firstLine(), sender,
                                sender ? nullptr : &NotesWidget::staticMetaObject,
                                &DocumentsManager::changes(),
                                [receiver = QPointer<QObject>(receiver), done = std::move(done)](
                                    const std::expected<FileHeader, QString>& saved) {
                                    logged(saved);
                                    // A null receiver becomes a null QPointer, so done never runs
                                    // for it. A receiver destroyed before the answer likewise
                                    // drops done.
                                    if (receiver && done)
                                        done(saved);
                                });
}

// A missing file and undecodable content both give none, so callers cannot tell the two apart.
std::optional<AttributedText> NotesWidget::loadNote(const QString& id)
{
    const auto document = DocumentsManager::load(id);
    if (!document)
        return std::nullopt;
    const auto text = NotesArchive::decode(document->content);
    if (!text)
        return std::nullopt;
    return *text;
}

void NotesWidget::loadNoteLater(const QString& id, QObject* receiver,
                                std::function<void(LoadedNote)> done)
{
    DocumentsManager::readLater<LoadedNote>(
        receiver, [id](const DocumentsManager::Reading& reading) { return readNote(reading, id); },
        std::move(done));
}

// The header is set whenever the file loads, and the text only when the content also decodes. A
// view can thus know a note exists even when its text cannot be read.
NotesWidget::LoadedNote NotesWidget::readNote(const DocumentsManager::Reading& reading,
                                              const QString& id)
{
    LoadedNote note;
    if (const auto document = reading.load(id)) {
        note.header = document->header;
        if (const auto text = NotesArchive::decode(document->content))
            note.text = *text;
    }
    return note;
}

void NotesWidget::notesLater(QObject* receiver, std::function<void(QList<FileHeader>)> done)
{
    // Only the headers are read on the reading thread. done receives them on the UI thread unless
    // receiver has gone.
    DocumentsManager::readLater<QList<FileHeader>>(
        receiver, [](const DocumentsManager::Reading& reading) { return reading.headers(); },
        std::move(done));
}

QList<FileHeader> NotesWidget::notes()
{
    return DocumentsManager::headers();
}

void NotesWidget::deleteNote(const QString& id)
{
    DocumentsManager::remove(id);
}

} // namespace Brannox
