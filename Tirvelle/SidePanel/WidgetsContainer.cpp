/*
 * Owns the gallery's preview widgets and forwards each one's changed() as the container's own.
 * galleryWidgets makes one preview per registry gallery cell, skips cells meant only for outside a
 * sandbox when sandboxed, and applies the cell's setUp. The constructor takes ownership and
 * subscribes at once. The connections are kept so that observeWidgets can remake them and the
 * destructor can cut them.
 */
#include "Tirvelle/SidePanel/WidgetsContainer.h"

#include "Brannox/Foundation/BaseWidget.h"
#include "Brannox/Foundation/WidgetRegistry.h"

namespace Tirvelle {

std::vector<std::unique_ptr<Brannox::BaseWidget>> WidgetsContainer::galleryWidgets(bool sandboxed)
{
    std::vector<std::unique_ptr<Brannox::BaseWidget>> widgets;
    for (const auto& [kind, cell] : Brannox::WidgetRegistry::galleryCells()) {
        if (cell.onlyOutsideSandbox && sandboxed)
            continue;
        std::unique_ptr<Brannox::BaseWidget> widget = kind.makePreview(true);
        if (cell.setUp)
            cell.setUp(*widget);
        widgets.push_back(std::move(widget));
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
    // Cut before m_widgets is destroyed, so a widget emitting changed on its way out no longer
    // reaches this container.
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
    // Dropping the old connections first keeps a repeated call from forwarding each change twice.
    for (const auto& connection : std::as_const(m_subscriptions))
        disconnect(connection);
    m_subscriptions.clear();
    for (const auto& widget : m_widgets)
        m_subscriptions.append(
            connect(widget.get(), &Brannox::BaseWidget::changed, this, &WidgetsContainer::changed));
}

} // namespace Tirvelle
