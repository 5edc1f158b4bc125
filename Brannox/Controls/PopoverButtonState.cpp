/*
 * Keeps the button's wish and the popover's shown state in step. Turning the wish on or off opens
 * or closes the popover, and a close while the wish is still set schedules the wish's reset.
 */
#include "Brannox/Controls/PopoverButtonState.h"

#include "Brannox/Foundation/Clock.h"

namespace Brannox {

void PopoverButtonState::toggle()
{
    setShouldShouldPopover(!m_shouldShouldPopover);
}

void PopoverButtonState::popoverDidClose()
{
    setPopoverPresented(false);
}

void PopoverButtonState::setShouldShouldPopover(bool value)
{
    if (m_shouldShouldPopover == value)
        return;
    m_shouldShouldPopover = value;
    Q_EMIT shouldShouldPopoverChanged();
    if (value)
        setPopoverPresented(true);
    else if (m_isPopoverPresented)
        setPopoverPresented(false);
}

void PopoverButtonState::setPopoverPresented(bool value)
{
    if (m_isPopoverPresented == value)
        return;
    m_isPopoverPresented = value;
    Q_EMIT isPopoverPresentedChanged();
    Q_EMIT phaseChanged(value);
    // This fires only when the popover closed while still wished for, that is from outside; a
    // close through toggle() has already cleared the wish.
    if (!value && m_shouldShouldPopover) {
        // Unconditional when it fires: a wish made again within the delay is undone too.
        Clock::shared().singleShot(std::chrono::milliseconds(resetDelayMs), this,
                                   [this] { setShouldShouldPopover(false); });
    }
}

} // namespace Brannox
