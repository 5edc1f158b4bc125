#pragma once

#include "Brannox/Foundation/Error.h"

#include <xcb/xcb.h>

#include <expected>

namespace Tirvelle {

/// The X screen Qt opened: the one DISPLAY names (screen 0 when it names none).
struct XcbDisplayScreen
{
    int number = 0;
    xcb_window_t root = XCB_WINDOW_NONE;

    static std::expected<XcbDisplayScreen, Brannox::Error> find(xcb_connection_t* connection);
};

} // namespace Tirvelle
