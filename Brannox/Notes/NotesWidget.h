#pragma once

#include "Brannox/Foundation/BaseWidget.h"
#include "Brannox/Foundation/Clock.h"
#include "Brannox/Notes/AttributedText.h"
#include "Brannox/Notes/DocumentsManager.h"
#include "Brannox/Notes/FileHeader.h"

#include <QList>
#include <QString>

#include <chrono>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace Brannox {

/// The notes widget: one rich-text note on the desktop. Its only own state is the identifier
/// of the note it shows ("id", written only when set); the text lives in the notes store
/// (`DocumentsManager`), as the keyed archive of `NotesArchive`, titled by its first line.
///
/// Widgets stored by earlier versions kept the text itself under "attributedContent" (Base64
/// of an archive) or "content" (plain text); such a widget gets a fresh identifier and its text
/// moves into the store. Those keys are read, never written.
class NotesWidget : public BaseWidget
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Widgets are made in C++ through WidgetRegistry")
    // Empty while the widget has no note (a gallery preview).
    Q_PROPERTY(QString id READ idText WRITE setIdText NOTIFY idChanged)
    // The note this widget was read with has not reached the store yet.
    Q_PROPERTY(bool noteUnstored READ isNoteUnstored NOTIFY noteUnstoredChanged)
    Q_PROPERTY(bool noteStoreFailed READ noteStoreFailed NOTIFY noteUnstoredChanged)

public:
    static constexpr QLatin1StringView type{"notes"};
    static constexpr QLatin1StringView idKey{"id"};
    static constexpr QLatin1StringView attributedContentKey{"attributedContent"};
    static constexpr QLatin1StringView contentKey{"content"};

    /// A real widget (false) gets a fresh identifier, whose file is written at its first save;
    /// a preview (true) has none.
    explicit NotesWidget(bool forPreview, QObject* parent = nullptr);
    /// Never fails; migrates the legacy keys (which writes the note, on the notes' reading
    /// thread) when "id" holds no text. A migration, or the copy of a note filed under another
    /// spelling of "id", that cannot be written is logged, shown (`noteStoreFailed`) and tried
    /// again every `storeRetryDelay`; from that failure until it is written, `components()`
    /// gives the keys as they were read (announced with `changed()`), so a restart tries again
    /// and nothing is lost.
    explicit NotesWidget(const Components& components, QObject* parent = nullptr);
    ~NotesWidget() override;

    static constexpr std::chrono::seconds storeRetryDelay{10};

    QString title() const override;
    QString subtitle() const override;
    QList<WidgetSizeType> supportedSizeTypes() const override;
    Components components() const override;

    const std::optional<QString>& id() const { return m_id; }
    void setId(std::optional<QString> id);
    QString idText() const { return m_id.value_or(QString()); }
    void setIdText(const QString& id);
    /// Whether the note this widget was read with (migrated, another spelling's copy) is not
    /// in the store yet; the view then takes no typing.
    bool isNoteUnstored() const { return m_unstored.has_value(); }
    /// Whether writing that note failed at least once (it is tried again).
    bool noteStoreFailed() const { return m_unstored && m_unstored->failed; }

    /// Switches to a new, empty note; the previous one stays in the store.
    Q_INVOKABLE void newNote();
    /// Saves the text as this widget's note, with the widget as the change's sender; nothing
    /// without an identifier (then an empty header answers). The header written; none when the
    /// note could not be written (logged): the next save tries again. On the calling thread,
    /// which reads the stored note: not for the UI thread.
    std::optional<FileHeader> save(const AttributedText& content);
    /// The header written, or why the note could not be written.
    using SaveDone = std::function<void(const std::expected<FileHeader, QString>&)>;
    /// `save` for the UI thread: the note is read and written on the reading thread, after
    /// every request made before (`DocumentsManager::saveLater`); `done` gets the header
    /// written, or the error, on the UI thread unless `receiver` has gone. A failure is logged
    /// either way.
    void saveLater(const AttributedText& content, QObject* receiver, SaveDone done);

    /// A new random UUID in upper case.
    static QString freshIdentifier();
    /// Saves the text as the note `id`, the class being the change's sender; the header written,
    /// none (logged) when it could not be written.
    static std::optional<FileHeader> saveNote(const QString& id, const AttributedText& content);
    /// Writes the note `id` on the calling thread and announces nothing: for the process's end,
    /// when nothing else may run. The header written, or why not (logged).
    static std::expected<FileHeader, QString> writeNote(const QString& id,
                                                        const AttributedText& content);
    /// `saveNote` for the UI thread, on the terms of `saveLater`.
    static void saveNoteLater(const QString& id, const AttributedText& content, QObject* receiver,
                              SaveDone done);
    /// The stored note's text; none when there is no such note or its content does not decode.
    static std::optional<AttributedText> loadNote(const QString& id);

    /// A stored note as read for a view: the header when the file reads as a note, the text
    /// when its content decodes too.
    struct LoadedNote
    {
        std::optional<FileHeader> header;
        std::optional<AttributedText> text;
    };
    /// Reads and decodes the note on the calling thread, from the folders of `reading`.
    static LoadedNote readNote(const DocumentsManager::Reading& reading, const QString& id);
    /// Reads and decodes the note off the UI thread (`NotesReader`); `done` gets it on the UI
    /// thread unless `receiver` has gone.
    static void loadNoteLater(const QString& id, QObject* receiver,
                              std::function<void(LoadedNote)> done);
    /// `notes()` off the UI thread, on the same terms.
    static void notesLater(QObject* receiver, std::function<void(QList<FileHeader>)> done);
    /// Every stored note's header, oldest first.
    static QList<FileHeader> notes();
    static void deleteNote(const QString& id);

Q_SIGNALS:
    void idChanged();
    void noteUnstoredChanged();

private:
    /// The note this widget was read with, on its way to the store.
    struct Unstored
    {
        /// The keys as read, written back until the note is stored.
        Components keys;
        /// The migrated text; none for a copy of another spelling.
        std::optional<AttributedText> text;
        QString spelling;
        bool failed = false;
    };
    void storeUnstored();
    void unstoredAnswer(const std::optional<QString>& error);

    static std::optional<FileHeader> store(const QString& id, const AttributedText& content,
                                           const QObject* sender);
    static void storeLater(const QString& id, const AttributedText& content, const QObject* sender,
                           QObject* receiver, SaveDone done);
    static AttributedText legacyNote(const Components& components);

    std::optional<QString> m_id;
    std::optional<Unstored> m_unstored;
    std::unique_ptr<ClockTimer> m_retry;
};

} // namespace Brannox
