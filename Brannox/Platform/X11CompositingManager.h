#pragma once

#include "Brannox/Platform/CompositingManager.h"

namespace Brannox {

/// The X11 answer: a compositing manager owns the selection _NET_WM_CM_S<n> of the default
/// screen. On any other display platform (offscreen, Wayland) there is nothing to ask and the
/// answer is no.
class X11CompositingManager final : public CompositingManager
{
public:
    bool isRunning() const override;
};

} // namespace Brannox
