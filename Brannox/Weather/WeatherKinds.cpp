#include "Brannox/Foundation/WidgetFamilies.h"
#include "Brannox/Weather/WeatherWidget.h"

#include <QCoreApplication>

namespace Brannox {

// The weather widget. Its type text is the kind's stored "type" and never changes; not in the
// first-run set. Its gallery description adds the attribution link the settings name.
QList<WidgetKind> weatherKinds()
{
    WidgetKind weather = WidgetKind::of<WeatherWidget>(
        WeatherWidget::type,
        QUrl(QStringLiteral("qrc:/qt/qml/Brannox/Weather/WeatherWidgetView.qml")));
    weather.title = QCoreApplication::translate("WeatherWidget", "Weather");
    weather.subtitle = QCoreApplication::translate(
        "WeatherWidget", "Stay informed about the current weather and forecast for any location.");
    weather.gallery = {{.place = 13}};
    // A place of its own, so that nothing is looked up; without a weather service set it shows
    // the sample forecast.
    weather.sample = {{WeatherWidget::locationKey, Location::milano().components()}};
    return {weather};
}

} // namespace Brannox
