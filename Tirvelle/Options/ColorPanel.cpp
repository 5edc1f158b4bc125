#include "Tirvelle/Options/ColorPanel.h"

#include "Tirvelle/Options/ColorPanelHost.h"

#include "Brannox/Controls/PopoverWindow.h"

#include <QQuickItem>

namespace Tirvelle {

namespace {

ColorPanel* holder = nullptr;

// The window of the swatch: the panel object is declared inside its item.
QQuickWindow* windowOf(const QObject* object)
{
    for (; object; object = object->parent()) {
        if (const auto* item = qobject_cast<const QQuickItem*>(object))
            return item->window();
    }
    return nullptr;
}

} // namespace

ColorPanel::ColorPanel(QObject* parent)
    : QObject(parent)
{}

ColorPanel::~ColorPanel()
{
    close();
}

bool ColorPanel::isOpen() const
{
    return holder == this && ColorPanelHost::shared().isShown();
}

void ColorPanel::open(const QColor& initial)
{
    ColorPanelHost& host = ColorPanelHost::shared();
    if (holder && holder != this)
        holder->close();
    holder = this;
    disconnect(m_picked);
    disconnect(m_closed);
    m_picked = connect(&host, &ColorPanelHost::colorSet, this, &ColorPanel::colorPicked);
    m_closed = connect(&host, &ColorPanelHost::closed, this, [this] {
        releasePopover();
        Q_EMIT isOpenChanged();
    });
    // Before the panel takes the focus: the popover would take that for the user leaving.
    holdPopover();
    // Beside the swatch's window, and off the widget a popover is for (the colour shows there).
    QList<QRect> keepClear;
    if (const QWindow* window = windowOf(this)) {
        keepClear.append(window->frameGeometry());
        if (const QWindow* opener = window->transientParent(); opener && opener->isVisible())
            keepClear.append(opener->frameGeometry());
    }
    host.show(initial, keepClear);
    // A program that could not start at all shows nothing to hold the popover for.
    if (!host.isShown())
        releasePopover();
    Q_EMIT isOpenChanged();
}

void ColorPanel::close()
{
    if (holder != this)
        return;
    holder = nullptr;
    disconnect(m_picked);
    disconnect(m_closed);
    ColorPanelHost::shared().hide();
    releasePopover();
    Q_EMIT isOpenChanged();
}

void ColorPanel::holdPopover()
{
    releasePopover();
    m_popover = qobject_cast<Brannox::PopoverWindow*>(windowOf(this));
    if (m_popover)
        m_popover->externalWindowShown();
}

void ColorPanel::releasePopover()
{
    if (Brannox::PopoverWindow* popover = std::exchange(m_popover, nullptr))
        popover->externalWindowGone();
}

} // namespace Tirvelle
