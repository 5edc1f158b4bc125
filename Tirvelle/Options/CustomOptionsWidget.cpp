#include "Tirvelle/Options/CustomOptionsWidget.h"

#include "Brannox/Foundation/NotificationWidget.h"
#include "Brannox/Foundation/WidgetRegistry.h"

namespace Tirvelle {

QUrl CustomOptionsWidget::pageUrl(const QString& file)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Tirvelle/Options/") + file);
}

const QHash<QString, OptionsPage>& CustomOptionsWidget::table()
{
    // One row per kind: {type, {page, colour row, background row}}.
    static const QHash<QString, OptionsPage> pages{
        {QStringLiteral("stopwatch"),
         {pageUrl(QStringLiteral("StopwatchWidgetOptionsView.qml")), true, true}},
        // The default sections alone, with the colour and the background rows.
        {QStringLiteral("calculator"),
         {pageUrl(QStringLiteral("SimpleWidgetOptionsView.qml")), true, true}},
        {QStringLiteral("stats"),
         {pageUrl(QStringLiteral("SimpleWidgetOptionsView.qml")), true, true}},
        {QStringLiteral("timer"),
         {pageUrl(QStringLiteral("TimerWidgetOptionsView.qml")), true, true}},
        {QStringLiteral("clock"),
         {pageUrl(QStringLiteral("ClockWidgetOptionsView.qml")), true, true}},
        {QStringLiteral("countdown"),
         {pageUrl(QStringLiteral("CountdownWidgetOptionsView.qml")), true, true}},
        {QStringLiteral("weather"),
         {pageUrl(QStringLiteral("WeatherWidgetOptionsView.qml")), true, true}},
        {QStringLiteral("alarm"),
         {pageUrl(QStringLiteral("AlarmWidgetOptionsView.qml")), true, true}},
    };
    return pages;
}

std::optional<OptionsPage> CustomOptionsWidget::optionsPage(const Brannox::BaseWidget& widget)
{
    // The notice card is no kind of the gallery, so it has no type to be found by.
    if (qobject_cast<const Brannox::NotificationWidget*>(&widget))
        return OptionsPage{pageUrl(QStringLiteral("NotificationWidgetOptionsView.qml")), false,
                           false};
    const auto kind = Brannox::WidgetRegistry::kindOf(widget);
    if (!kind)
        return std::nullopt;
    const auto found = table().constFind(kind->type);
    if (found == table().constEnd())
        return std::nullopt;
    return *found;
}

OptionsPage CustomOptionsWidget::pageFor(const Brannox::BaseWidget& widget)
{
    return optionsPage(widget).value_or(
        OptionsPage{pageUrl(QStringLiteral("SimpleWidgetOptionsView.qml")), true, false});
}

} // namespace Tirvelle
