/*
 * Finds the number and root window of the X screen the DISPLAY variable names.
 */
#include "Tirvelle/Platform/XcbDisplayScreen.h"

#include <cstdlib>

namespace Tirvelle {

std::expected<XcbDisplayScreen, Brannox::Error> XcbDisplayScreen::find(xcb_connection_t* connection)
{
    char* host = nullptr;
    int display = 0, screenNumber = 0;
    // A null name makes xcb read DISPLAY, and screen 0 is used when it cannot be parsed; a display
    // with too few screens yields an error.
    if (xcb_parse_display(nullptr, &host, &display, &screenNumber))
        std::free(host);
    else
        screenNumber = 0;
    xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && roots.rem > 0; ++i)
        xcb_screen_next(&roots);
    if (roots.rem <= 0)
        return std::unexpected(
            Brannox::Error{QStringLiteral("The X11 display has no screen %1").arg(screenNumber)});
    return XcbDisplayScreen{screenNumber, roots.data->root};
}

} // namespace Tirvelle
