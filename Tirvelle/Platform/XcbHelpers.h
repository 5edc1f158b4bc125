#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace Tirvelle {

/// An xcb reply, freed with the pointer.
template<typename Reply>
using XcbReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template<typename Reply>
XcbReplyPtr<Reply> ownReply(Reply* reply)
{
    return XcbReplyPtr<Reply>(reply, &std::free);
}

/// The atom named `name`, made when missing; XCB_ATOM_NONE when the server does not answer.
inline xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    const auto reply = ownReply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

/// Adds `events` to what this connection selected on `window`: Qt's own selection on the root
/// window stays.
inline void addEventMask(xcb_connection_t* connection, xcb_window_t window, std::uint32_t events)
{
    const auto attributes = ownReply(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr));
    if (!attributes || (attributes->your_event_mask & events) == events)
        return;
    const std::uint32_t mask = attributes->your_event_mask | events;
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
}

} // namespace Tirvelle
