/*
 * Lets an item provide a WindowFocusStatus through its attached object, and lets any item find the
 * nearest one by walking up its parent items. Each attached object watches its own item and every
 * ancestor for reparenting. It also forwards the statusChanged of the ancestors' attached objects,
 * so readers are told when a provider above them changes or the tree moves.
 */
#include "Brannox/Controls/WindowFocusEnvironment.h"

#include <QQuickItem>
#include <QtQml/qqml.h>

namespace Brannox {
namespace {

WindowFocusEnvironment* existingEnvironment(QQuickItem* item)
{
    // False means no object is created, so walking the ancestors only reads the ones already
    // attached.
    return qobject_cast<WindowFocusEnvironment*>(
        qmlAttachedPropertiesObject<WindowFocusEnvironment>(item, false));
}

} // namespace

WindowFocusEnvironment::WindowFocusEnvironment(QObject* parent)
    : QObject(parent)
    , m_item(qobject_cast<QQuickItem*>(parent))
{
    watchAncestors();
}

WindowFocusEnvironment* WindowFocusEnvironment::qmlAttachedProperties(QObject* object)
{
    return new WindowFocusEnvironment(object);
}

WindowFocusStatus* WindowFocusEnvironment::status() const
{
    if (m_provided)
        return m_provided;
    for (QQuickItem* item = m_item ? m_item->parentItem() : nullptr; item;
         item = item->parentItem()) {
        if (auto* environment = existingEnvironment(item); environment && environment->m_provided)
            return environment->m_provided;
    }
    return nullptr;
}

void WindowFocusEnvironment::setStatus(WindowFocusStatus* status)
{
    if (m_provided == status)
        return;
    m_provided = status;
    Q_EMIT statusChanged();
}

void WindowFocusEnvironment::watchAncestors()
{
    // The old connections go first, since each reparenting calls this again and would otherwise
    // add a second set.
    for (const auto& connection : std::as_const(m_ancestorConnections))
        disconnect(connection);
    m_ancestorConnections.clear();
    // A view is often made before it is placed; any move of it or of an ancestor can change
    // which provider is nearest.
    for (QQuickItem* item = m_item; item; item = item->parentItem()) {
        m_ancestorConnections << connect(item, &QQuickItem::parentChanged, this, [this] {
            watchAncestors();
            Q_EMIT statusChanged();
        });
        if (item != m_item) {
            if (auto* environment = existingEnvironment(item))
                m_ancestorConnections
                    << connect(environment, &WindowFocusEnvironment::statusChanged, this,
                               &WindowFocusEnvironment::statusChanged);
        }
    }
}

} // namespace Brannox
