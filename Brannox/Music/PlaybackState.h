#pragma once

#include "Brannox/Foundation/RawEnum.h"

namespace Brannox {

/// A music player's playback state as the widget shows it. The players report `none` (not
/// running, or a state of their own), `playing`, `paused` and `stopped`; `loading` is what a
/// play/pause press shows until the player answers. The rest are never produced here.
enum class PlaybackState
{
    none,
    loading,
    playing,
    paused,
    stopped,
    ended,
    seeking,
    waiting,
    stalled,
    completed,
};

template<>
struct RawNames<PlaybackState>
{
    static constexpr const char* typeName = "PlaybackState";
    static constexpr std::array<std::u16string_view, 10> names = {
        u"none",  u"loading", u"playing", u"paused",  u"stopped",
        u"ended", u"seeking", u"waiting", u"stalled", u"completed"};
};

} // namespace Brannox
