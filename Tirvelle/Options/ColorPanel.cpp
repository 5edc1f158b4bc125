#include "Tirvelle/Options/ColorPanel.h"

#include "Tirvelle/Options/ColorPanelHost.h"

namespace Tirvelle {

namespace {

ColorPanel* holder = nullptr;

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
    m_closed = connect(&host, &ColorPanelHost::closed, this, &ColorPanel::isOpenChanged);
    host.show(initial);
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
    Q_EMIT isOpenChanged();
}

} // namespace Tirvelle
