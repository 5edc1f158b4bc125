#pragma once

#include "Brannox/Media/MediaSource.h"

#include <functional>

namespace Brannox {

/// Rebuilds media sources from components. The framework's kinds are built in; a tool or test
/// may put its own decoder in a kind's place. A decoder returns null when the dictionary does
/// not describe a source of its kind.
class MediaSourceFactory
{
public:
    using Decoder = std::function<MediaSourcePointer(const Components&)>;

    /// Puts `decoder` in the kind's place.
    static void registerKind(MediaSourceKind kind, Decoder decoder);
    /// Puts the built-in decoder back.
    static void unregisterKind(MediaSourceKind kind);

    /// With a known kind text under "photoSource", only that kind's decoder is asked. Without
    /// one, the web-address, file and album kinds are tried in that order; the embedded-data
    /// and built-in kinds are never guessed.
    static MediaSourcePointer make(const Components& components);
};

inline MediaSourcePointer makeMediaSource(const Components& components)
{
    return MediaSourceFactory::make(components);
}

} // namespace Brannox
