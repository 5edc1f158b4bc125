#pragma once

#include "Brannox/Foundation/CompositingManager.h"

namespace Brannox {

/// The X11 answer: a compositing manager owns the selection _NET_WM_CM_S<n> of the default
/// screen. On any other display platform (offscreen, Wayland) there is nothing to ask and the
/// answer is no.
class X11CompositingManager final : public CompositingManager
{
public:
    bool isRunning() const override;

private:
    // The selection's atom, interned at the first question: one round trip per question after.
    mutable quint32 m_selection = 0;
    mutable const void* m_connection = nullptr;
};

} // namespace Brannox
