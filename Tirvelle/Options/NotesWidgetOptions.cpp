/*
 * Backs the notes widget's options page from QML. It lists stored note headers as plain maps,
 * hands them to script callbacks after reading them on the notes' reading thread, matches a
 * widget's identifier to a title, and exports a note's text to a file. The helper `listed()` is
 * the one place where headers become {id, title, date} maps, so `notes()` and `readNotes()`
 * deliver the same shape that `currentTitle()` then searches. An export reads the note and writes
 * the file inside one DocumentsManager read job. It then reports through a callback, which is
 * dropped if its receiver has gone.
 */
#include "Tirvelle/Options/NotesWidgetOptions.h"

#include "Brannox/Foundation/SafeFile.h"
#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Notes/DocumentsManager.h"
#include "Brannox/Notes/NotesChangeStream.h"
#include "Brannox/Notes/NotesWidget.h"

#include <QDateTime>
#include <QJSEngine>
#include <QLocale>
#include <QPointer>
#include <QStandardPaths>

namespace Tirvelle {

namespace {

// Keeps the headers' order. The creation time is converted to local time before its date is taken,
// so a note made just before midnight UTC shows the local day. An invalid creation time gives an
// empty date string.
QVariantList listed(const QList<Brannox::FileHeader>& headers)
{
    QVariantList list;
    for (const Brannox::FileHeader& header : headers) {
        const QDateTime created = header.creationDateTime().toLocalTime();
        list.append(QVariantMap{
            {QStringLiteral("id"), header.id},
            {QStringLiteral("title"), header.title},
            {QStringLiteral("date"), created.isValid()
                                         ? QLocale().toString(created.date(), QLocale::ShortFormat)
                                         : QString()},
        });
    }
    return list;
}

} // namespace

QVariantList NotesWidgetOptions::notes()
{
    return listed(Brannox::NotesWidget::notes());
}

void NotesWidgetOptions::readNotes(QObject* receiver, const QJSValue& done)
{
    Brannox::NotesWidget::notesLater(
        receiver, [receiver, done](const QList<Brannox::FileHeader>& headers) {
            // The engine is looked up when the answer arrives, not when it is asked for. If the
            // receiver no longer belongs to a QML engine, or `done` is not a function, the answer
            // is dropped.
            QJSEngine* engine = qjsEngine(receiver);
            if (engine && done.isCallable())
                QJSValue(done).call({engine->toScriptValue(listed(headers))});
        });
}

QString NotesWidgetOptions::currentTitle(const QVariantList& notes,
                                         const Brannox::NotesWidget* widget)
{
    // A missing widget, or one with no identifier yet, has no title to match.
    if (!widget || !widget->id())
        return {};
    for (const QVariant& note : notes) {
        const QVariantMap entry = note.toMap();
        // The map's id is compared as a string with the widget's identifier, and the first match
        // wins, so a repeated id gives the earlier note's title.
        if (entry.value(QStringLiteral("id")).toString() == *widget->id())
            return entry.value(QStringLiteral("title")).toString();
    }
    return {};
}

void NotesWidgetOptions::select(Brannox::NotesWidget* widget, const QString& id)
{
    // Comparing first avoids a `setId()` write, and whatever that write triggers, when the chosen
    // note is already shown.
    if (widget && widget->id() != id)
        widget->setId(id);
}

void NotesWidgetOptions::deleteNote(const QString& id)
{
    Brannox::NotesWidget::deleteNote(id);
}

QString NotesWidgetOptions::exportName(const QString& title)
{
    // Titles come from synced files: a separator would reach outside the chosen folder.
    QString name = title;
    // For example, "Plans/Q1" becomes "Plans-Q1.txt". An empty title gives just ".txt".
    name.replace(u'/', u'-').remove(QChar(0));
    return name + QStringLiteral(".txt");
}

QUrl NotesWidgetOptions::exportFolder()
{
    return QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QUrl NotesWidgetOptions::exportProposal(const QString& title)
{
    // The path is built from the folder's local path rather than by resolving URLs, so a title
    // holding '#' or '?' stays part of the file name.
    return QUrl::fromLocalFile(exportFolder().toLocalFile() + u'/' + exportName(title));
}

void NotesWidgetOptions::exportNote(const QString& id, const QUrl& file, QObject* receiver,
                                    std::function<void(bool)> done)
{
    // Written where the note is read: neither holds the UI.
    Brannox::DocumentsManager::readLater<std::expected<bool, QString>>(
        &Brannox::DocumentsManager::changes(),
        [id,
         file](const Brannox::DocumentsManager::Reading& reading) -> std::expected<bool, QString> {
            // `readNote` gets this job's reading. A missing text or a non-local target returns
            // plain false before anything is written.
            const auto text = Brannox::NotesWidget::readNote(reading, id).text;
            if (!text || !file.isLocalFile())
                return false;
            // A failed write becomes an unexpected value carrying the write's error text, which
            // the UI-thread step logs. Plain false marks the cases that are not logged.
            if (auto written =
                    Brannox::SafeFile::write(file.toLocalFile(), text->string().toUtf8());
                !written)
                return std::unexpected(written.error());
            return true;
        },
        [receiver = QPointer<QObject>(receiver),
         done = std::move(done)](const std::expected<bool, QString>& written) {
            if (!written)
                Brannox::Sherlog::error(written.error(),
                                        QStringLiteral("Tirvelle/NotesWidget+CustomOptionsWidget"),
                                        QStringLiteral("export(note:)"), __LINE__);
            // The QPointer becomes null if the receiver is destroyed meanwhile, and then `done` is
            // skipped. A null receiver, as in the two-argument overload, never calls `done`.
            // `value_or(false)` turns a logged error into false.
            if (receiver && done)
                done(written.value_or(false));
        });
}

void NotesWidgetOptions::exportNote(const QString& id, const QUrl& file)
{
    // Fire-and-forget form for QML: with no receiver and no callback, the result shows only as a
    // logged error when the write fails.
    exportNote(id, file, nullptr, nullptr);
}

} // namespace Tirvelle
