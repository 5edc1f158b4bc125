#include "Tirvelle/SidePanel/WidgetsContainer.h"

#include "Tirvelle/Shell/WidgetType.h"

#include "Brannox/Foundation/BaseWidget.h"
#include "Brannox/Foundation/WidgetRegistry.h"

#include <algorithm>

namespace Tirvelle {

namespace {

struct CatalogueEntry
{
    WidgetType type;
    bool onlyOutsideSandbox = false;
};

// The gallery's one order.
constexpr CatalogueEntry kCatalogue[] = {
    {WidgetType::clock},         {WidgetType::calculator}, {WidgetType::photos},
    {WidgetType::stopwatch},     {WidgetType::timer},      {WidgetType::apps},
    {WidgetType::video},         {WidgetType::alarm},      {WidgetType::countdown},
    {WidgetType::emoji},         {WidgetType::tiktok},     {WidgetType::weather},
    {WidgetType::stats},         {WidgetType::music},      {WidgetType::calendar},
    {WidgetType::reminders},     {WidgetType::notes},      {WidgetType::browser},
    {WidgetType::chatGPT, true},
};

} // namespace

std::vector<std::unique_ptr<Brannox::BaseWidget>> WidgetsContainer::galleryWidgets(bool sandboxed)
{
    std::vector<std::unique_ptr<Brannox::BaseWidget>> widgets;
    for (const CatalogueEntry& entry : kCatalogue) {
        if (entry.onlyOutsideSandbox && sandboxed)
            continue;
        const auto kind = Brannox::WidgetRegistry::kind(Brannox::toRaw(entry.type));
        if (!kind)
            continue;
        QList<Brannox::GalleryCell> cells = kind->gallery;
        std::ranges::stable_sort(cells, {}, &Brannox::GalleryCell::place);
        for (const Brannox::GalleryCell& cell : cells) {
            std::unique_ptr<Brannox::BaseWidget> widget = kind->makePreview(true);
            if (cell.setUp)
                cell.setUp(*widget);
            widgets.push_back(std::move(widget));
        }
    }
    return widgets;
}

WidgetsContainer::WidgetsContainer(std::vector<std::unique_ptr<Brannox::BaseWidget>> widgets,
                                   QObject* parent)
    : QObject(parent)
    , m_widgets(std::move(widgets))
{
    observeWidgets();
}

WidgetsContainer::~WidgetsContainer()
{
    for (const auto& connection : std::as_const(m_subscriptions))
        disconnect(connection);
}

QList<Brannox::BaseWidget*> WidgetsContainer::widgets() const
{
    QList<Brannox::BaseWidget*> list;
    for (const auto& widget : m_widgets)
        list.append(widget.get());
    return list;
}

QList<QObject*> WidgetsContainer::widgetObjects() const
{
    QList<QObject*> list;
    for (const auto& widget : m_widgets)
        list.append(widget.get());
    return list;
}

void WidgetsContainer::observeWidgets()
{
    for (const auto& connection : std::as_const(m_subscriptions))
        disconnect(connection);
    m_subscriptions.clear();
    for (const auto& widget : m_widgets)
        m_subscriptions.append(
            connect(widget.get(), &Brannox::BaseWidget::changed, this, &WidgetsContainer::changed));
}

} // namespace Tirvelle
