#pragma once

#include "Brannox/Foundation/RawEnum.h"

namespace Brannox {

/// The kind of a media source: the text stored under "photoSource".
enum class MediaSourceKind
{
    url,
    file,
    album,
    image,
    cats,
};

template<>
struct RawNames<MediaSourceKind>
{
    static constexpr const char* typeName = "MediaSourceKind";
    static constexpr std::array<std::u16string_view, 5> names = {u"url", u"file", u"album",
                                                                 u"image", u"cats"};
};

} // namespace Brannox
