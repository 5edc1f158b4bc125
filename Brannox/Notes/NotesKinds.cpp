#include "Brannox/Foundation/WidgetFamilies.h"
#include "Brannox/Notes/NotesWidget.h"

#include <QCoreApplication>

namespace Brannox {

// The notes widget. Its type text is stored and never changes; it is not in the first-run set.
// A real widget's note starts empty, so the sample (what the benchmark shows) is the preview's
// note: no identifier.
QList<WidgetKind> notesKinds()
{
    WidgetKind notes = WidgetKind::of<NotesWidget>(
        NotesWidget::type, QUrl(QStringLiteral("qrc:/qt/qml/Brannox/Notes/NotesWidgetView.qml")));
    notes.title = QCoreApplication::translate("NotesWidget", "Sticky Notes");
    notes.subtitle =
        QCoreApplication::translate("NotesWidget", "Notes you can stick… to your desktop.");
    // The note's text lives in the notes store; the legacy keys are read, never written.
    notes.storedKeys = {QString(NotesWidget::idKey)};
    notes.sizes = BaseWidget::allSizeTypes();
    notes.gallery = {{.place = 18}};
    notes.options = {.color = true, .background = false};
    notes.sample = {{QString(NotesWidget::idKey), QString()}};
    return {notes};
}

} // namespace Brannox
