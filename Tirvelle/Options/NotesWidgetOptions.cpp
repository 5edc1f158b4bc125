#include "Tirvelle/Options/NotesWidgetOptions.h"

#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Notes/NotesWidget.h"

#include <QDateTime>
#include <QLocale>
#include <QSaveFile>
#include <QStandardPaths>

namespace Tirvelle {

QVariantList NotesWidgetOptions::notes()
{
    QVariantList list;
    for (const Brannox::FileHeader& header : Brannox::NotesWidget::notes()) {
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

QString NotesWidgetOptions::currentTitle(const QVariantList& notes,
                                         const Brannox::NotesWidget* widget)
{
    if (!widget || !widget->id())
        return {};
    for (const QVariant& note : notes) {
        const QVariantMap entry = note.toMap();
        if (entry.value(QStringLiteral("id")).toString() == *widget->id())
            return entry.value(QStringLiteral("title")).toString();
    }
    return {};
}

void NotesWidgetOptions::select(Brannox::NotesWidget* widget, const QString& id)
{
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
    name.replace(u'/', u'-').remove(QChar(0));
    return name + QStringLiteral(".txt");
}

QUrl NotesWidgetOptions::exportFolder()
{
    return QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QUrl NotesWidgetOptions::exportProposal(const QString& title)
{
    return QUrl::fromLocalFile(exportFolder().toLocalFile() + u'/' + exportName(title));
}

bool NotesWidgetOptions::exportNote(const QString& id, const QUrl& file)
{
    const auto text = Brannox::NotesWidget::loadNote(id);
    if (!text || !file.isLocalFile())
        return false;
    QSaveFile out(file.toLocalFile());
    if (out.open(QIODevice::WriteOnly) && out.write(text->string().toUtf8()) >= 0 && out.commit())
        return true;
    Brannox::Sherlog::error(out.errorString(),
                            QStringLiteral("Tirvelle/NotesWidget+CustomOptionsWidget"),
                            QStringLiteral("export(note:)"), __LINE__);
    return false;
}

} // namespace Tirvelle
