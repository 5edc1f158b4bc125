#include "Brannox/Foundation/WidgetFamilies.h"
#include "Brannox/Weather/WeatherWidget.h"

namespace Brannox {

// The weather widget. Its type text is the kind's stored "type" and never changes; not in the
// first-run set.
QList<WidgetKind> weatherKinds()
{
    WidgetKind weather = WidgetKind::of<WeatherWidget>(
        WeatherWidget::type,
        QUrl(QStringLiteral("qrc:/qt/qml/Brannox/Weather/WeatherWidgetView.qml")));
    weather.gallery = {{.place = 13}};
    return {weather};
}

} // namespace Brannox
