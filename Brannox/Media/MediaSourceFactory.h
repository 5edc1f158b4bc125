#pragma once

#include "Brannox/Media/MediaSource.h"

#include <functional>

namespace Brannox {

/// Rebuilds media sources from components. Each kind registers its decoder once (at start-up,
/// before widgets are decoded); a decoder returns null when the dictionary does not describe
/// a source of its kind.
class MediaSourceFactory
{
public:
    using Decoder = std::function<MediaSourcePointer(const Components&)>;

    static void registerKind(MediaSourceKind kind, Decoder decoder);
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
