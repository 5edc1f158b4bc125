#pragma once

#include "Brannox/Foundation/KeyboardFocus.h"

namespace Brannox {

/// The X11 hand-over: the input focus set on the window itself (`SetInputFocus`, reverting to
/// its parent), stamped with the user's event, on Qt's connection; the window manager follows
/// the focus change. On any other display platform it does nothing.
class X11KeyboardFocus final : public KeyboardFocus
{
public:
    void handTo(QWindow* window, quint64 userTime) const override;
};

} // namespace Brannox
