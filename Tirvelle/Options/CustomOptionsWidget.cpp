#include "Tirvelle/Options/CustomOptionsWidget.h"

#include "Brannox/Foundation/WidgetRegistry.h"

namespace Tirvelle {

const QHash<QString, OptionsPage>& CustomOptionsWidget::table()
{
    // One row per kind: {type, {page, colour row, background row}}.
    static const QHash<QString, OptionsPage> pages{
        {QStringLiteral("stopwatch"), {QUrl(), true, true}},
        {QStringLiteral("timer"),
         {QUrl(QStringLiteral("qrc:/qt/qml/Tirvelle/Options/TimerOptionsView.qml")), true, true}},
    };
    return pages;
}

std::optional<OptionsPage> CustomOptionsWidget::optionsPage(const Brannox::BaseWidget& widget)
{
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
    return optionsPage(widget).value_or(OptionsPage{QUrl(), true, false});
}

} // namespace Tirvelle
