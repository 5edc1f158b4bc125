#pragma once

#include "Brannox/Foundation/RawEnum.h"

namespace Brannox {

/// The music applications a music widget can follow. The raw values are stored with the widget.
enum class MusicProviderType
{
    appleMusic,
    spotify,
};

template<>
struct RawNames<MusicProviderType>
{
    static constexpr const char* typeName = "MusicProviderType";
    static constexpr std::array<std::u16string_view, 2> names = {u"Apple Music", u"Spotify"};
};

} // namespace Brannox
