/*
 * Hosts a widget's own view, which makeView builds once the item is complete and has a QML engine,
 * and which is resized with the host on every geometry change. A new widget drops the old view.
 * Wheel events are filtered at the host's window, which is followed through scene changes. A wheel
 * inside the host's bounds is sent again to the nearest Flickable above the host and then
 * consumed, so the view never receives it.
 */
#include "Tirvelle/SidePanel/WidgetPreviewHost.h"

#include "Brannox/Foundation/BaseWidget.h"

#include <QQmlEngine>
#include <QWheelEvent>

namespace Tirvelle {

WidgetPreviewHost::WidgetPreviewHost(QQuickItem* parent)
    : QQuickItem(parent)
{}

WidgetPreviewHost::~WidgetPreviewHost()
{
    // The QPointer is null if the window was destroyed first, so nothing is removed then.
    if (m_filteredWindow)
        m_filteredWindow->removeEventFilter(this);
}

void WidgetPreviewHost::setWidget(Brannox::BaseWidget* widget)
{
    if (widget == m_widget)
        return;
    m_widget = widget;
    // The old view belongs to the old widget, and makeView refuses while any view exists, so the
    // view must be reset before a new one is made.
    m_view.reset();
    if (isComponentComplete())
        makeView();
    Q_EMIT widgetChanged();
}

void WidgetPreviewHost::componentComplete()
{
    QQuickItem::componentComplete();
    makeView();
}

void WidgetPreviewHost::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (m_view)
        m_view->setSize(newGeometry.size());
}

void WidgetPreviewHost::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change != ItemSceneChange)
        return;
    // A filter left on the previous window would keep catching wheels from a scene the host no
    // longer lies in.
    if (m_filteredWindow)
        m_filteredWindow->removeEventFilter(this);
    m_filteredWindow = value.window;
    // Seen at the window, before the scene hands the wheel to the view's own lists, which
    // lie above the gallery and would take it first.
    if (m_filteredWindow)
        m_filteredWindow->installEventFilter(this);
}

QQuickItem* WidgetPreviewHost::scrollingAncestor() const
{
    for (QQuickItem* item = parentItem(); item; item = item->parentItem()) {
        if (item->inherits("QQuickFlickable"))
            return item;
    }
    return nullptr;
}

bool WidgetPreviewHost::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel || watched != m_filteredWindow || !isVisible())
        return QQuickItem::eventFilter(watched, event);
    auto* wheel = static_cast<QWheelEvent*>(event);
    QQuickItem* list = scrollingAncestor();
    // Wheels elsewhere in the window, or with no list above the host, pass on unchanged.
    if (!list || !contains(mapFromScene(wheel->position())))
        return QQuickItem::eventFilter(watched, event);
    // Only the position is mapped into the list's coordinates; deltas, phase, device and, below,
    // the timestamp are copied so scrolling momentum stays intact.
    QWheelEvent forwarded(list->mapFromScene(wheel->position()), wheel->globalPosition(),
                          wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(),
                          wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source(),
                          wheel->pointingDevice());
    forwarded.setTimestamp(wheel->timestamp());
    QCoreApplication::sendEvent(list, &forwarded);
    return true;
}

void WidgetPreviewHost::makeView()
{
    QQmlEngine* engine = qmlEngine(this);
    // Without an engine or widget nothing is made; a later setWidget or componentComplete tries
    // again.
    if (!m_widget || !engine || m_view)
        return;
    m_view = m_widget->makeWidgetView(*engine);
    if (!m_view)
        return;
    m_view->setParentItem(this);
    m_view->setSize(size());
}

} // namespace Tirvelle
