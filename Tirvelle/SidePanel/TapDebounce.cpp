/*
 * Remembers the steady time of the last accepted tap; handled() moves it forward to when that
 * tap's work ended.
 */
#include "Tirvelle/SidePanel/TapDebounce.h"

namespace Tirvelle {

TapDebounce::TapDebounce(QObject* parent)
    : QObject(parent)
{}

bool TapDebounce::accept()
{
    const auto now = Brannox::Clock::shared().steadyNow();
    if (m_lastTapTime && now - *m_lastTapTime < interval)
        return false;
    m_lastTapTime = now;
    return true;
}

void TapDebounce::handled()
{
    // With no accepted tap yet there is no interval to restart.
    if (m_lastTapTime)
        m_lastTapTime = Brannox::Clock::shared().steadyNow();
}

} // namespace Tirvelle
