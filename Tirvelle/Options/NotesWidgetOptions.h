#pragma once

#include <QJSValue>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QJSEngine;
class QQmlEngine;

namespace Brannox {
class NotesWidget;
}

namespace Tirvelle {

/// What the notes widget's options page does beside showing: the stored notes, choosing one for
/// the widget, deleting one and exporting one as plain text.
class NotesWidgetOptions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_MOC_INCLUDE("Brannox/Notes/NotesWidget.h")

public:
    using QObject::QObject;
    static NotesWidgetOptions* create(QQmlEngine*, QJSEngine*) { return new NotesWidgetOptions(); }

    /// Every stored note, oldest first, as maps with "id", "title" and "date" (the creation day
    /// in the locale's short numeric form). Reads on the calling thread.
    static QVariantList notes();
    /// `notes()` read on the notes' reading thread and handed to `done` on the UI thread, unless
    /// `receiver` (a QML object) has gone. Answers come in the order asked.
    Q_INVOKABLE static void readNotes(QObject* receiver, const QJSValue& done);
    /// The title of the first listed note with the widget's identifier; empty when none.
    Q_INVOKABLE static QString currentTitle(const QVariantList& notes,
                                            const Brannox::NotesWidget* widget);
    /// Shows the note on the widget; nothing is written when it already shows it.
    Q_INVOKABLE static void select(Brannox::NotesWidget* widget, const QString& id);
    Q_INVOKABLE static void deleteNote(const QString& id);
    /// The file name the save dialog proposes: the title and ".txt", with no folder in it.
    Q_INVOKABLE static QString exportName(const QString& title);
    /// The user's documents folder, where the save dialog starts.
    Q_INVOKABLE static QUrl exportFolder();
    /// The proposed name in that folder.
    Q_INVOKABLE static QUrl exportProposal(const QString& title);
    /// Writes the note's characters, without formatting, to the file in UTF-8, replacing it
    /// whole, on the notes' reading thread. `done` gets, on the UI thread unless `receiver` has
    /// gone, false when the note does not load (nothing is written) or the write fails (logged).
    static void exportNote(const QString& id, const QUrl& file, QObject* receiver,
                           std::function<void(bool)> done);
    Q_INVOKABLE static void exportNote(const QString& id, const QUrl& file);
};

} // namespace Tirvelle
