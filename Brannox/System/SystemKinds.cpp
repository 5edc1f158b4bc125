#include "Brannox/Foundation/WidgetFamilies.h"
#include "Brannox/System/StatsWidget.h"

#include <QCoreApplication>

namespace Brannox {

// The system statistics. Its type text is stored and never changes; places count in the whole
// gallery.
QList<WidgetKind> systemKinds()
{
    WidgetKind stats = WidgetKind::of<StatsWidget>(
        StatsWidget::type, QUrl(QStringLiteral("qrc:/qt/qml/Brannox/System/StatsWidgetView.qml")));
    stats.title = QCoreApplication::translate("StatsWidget", "Stats");
    stats.subtitle =
        QCoreApplication::translate("StatsWidget", "Your computer is computing! Watch it compute.");
    stats.gallery = {{.place = 14}};
    return {stats};
}

} // namespace Brannox
