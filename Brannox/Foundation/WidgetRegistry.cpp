#include "Brannox/Foundation/WidgetRegistry.h"

#include "Brannox/Foundation/BaseWidget.h"
#include "Brannox/Time/StopwatchWidget.h"

namespace Brannox {

namespace {

// The stored widget kinds. A new kind adds its row here:
//     WidgetKind::of<ClockWidget>(u"clock"_s,
//     QUrl(u"qrc:/qt/qml/Brannox/Time/ClockWidgetView.qml"_s)),
// The type text is the kind's `WidgetType` raw value in the stored list; it never changes.
QList<WidgetKind> builtInKinds()
{
    return {
        WidgetKind::of<StopwatchWidget>(
            StopwatchWidget::type,
            QUrl(QStringLiteral("qrc:/qt/qml/Brannox/Time/StopwatchWidgetView.qml"))),
    };
}

QList<WidgetKind>& table()
{
    static QList<WidgetKind> kinds = builtInKinds();
    return kinds;
}

} // namespace

QList<WidgetKind> WidgetRegistry::kinds()
{
    return table();
}

std::optional<WidgetKind> WidgetRegistry::kind(QStringView type)
{
    for (const WidgetKind& kind : table()) {
        if (kind.type == type)
            return kind;
    }
    return std::nullopt;
}

std::optional<WidgetKind> WidgetRegistry::kindOf(const BaseWidget& widget)
{
    const QMetaObject* exact = widget.metaObject();
    for (const WidgetKind& kind : table()) {
        if (kind.metaObject == exact)
            return kind;
    }
    return std::nullopt;
}

std::unique_ptr<BaseWidget> WidgetRegistry::makePreview(QStringView type, bool forPreview)
{
    if (const auto found = kind(type))
        return found->makePreview(forPreview);
    return nullptr;
}

std::unique_ptr<BaseWidget> WidgetRegistry::make(QStringView type, const Components& components)
{
    if (const auto found = kind(type))
        return found->make(components);
    return nullptr;
}

std::optional<Components> WidgetRegistry::storedComponents(const BaseWidget& widget)
{
    const auto found = kindOf(widget);
    if (!found)
        return std::nullopt;
    Components components = widget.components();
    components.insert(typeKey, found->type);
    return components;
}

std::unique_ptr<BaseWidget> WidgetRegistry::fromStoredComponents(const Components& components)
{
    const auto type = componentString(components.value(typeKey));
    if (!type)
        return nullptr;
    return make(*type, components);
}

void WidgetRegistry::add(WidgetKind kind)
{
    QList<WidgetKind>& kinds = table();
    for (WidgetKind& existing : kinds) {
        if (existing.type == kind.type) {
            existing = std::move(kind);
            return;
        }
    }
    kinds.append(std::move(kind));
}

void WidgetRegistry::remove(QStringView type)
{
    table().removeIf([type](const WidgetKind& kind) { return kind.type == type; });
}

} // namespace Brannox
