/*
 * Setters for the two visibility flags, each emitting its signal only when the value actually
 * changes.
 */
#include "Tirvelle/SidePanel/MenuVisibility.h"

namespace Tirvelle {

void MenuVisibility::setHidden(bool hidden)
{
    if (hidden == m_isHidden)
        return;
    m_isHidden = hidden;
    Q_EMIT isHiddenChanged();
}

void MenuVisibility::setWillBeHidden(bool willBeHidden)
{
    if (willBeHidden == m_willBeHidden)
        return;
    m_willBeHidden = willBeHidden;
    Q_EMIT willBeHiddenChanged();
}

} // namespace Tirvelle
