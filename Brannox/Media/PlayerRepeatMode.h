#pragma once

#include "Brannox/Foundation/RawEnum.h"

namespace Brannox {

/// The music players' repeat state. The raw values are the players' own repeat codes; `none`
/// ends in the capital letter O.
enum class PlayerRepeatMode
{
    none,
    one,
    all,
};

template<>
struct RawNames<PlayerRepeatMode>
{
    static constexpr const char* typeName = "PlayerRepeatMode";
    static constexpr std::array<std::u16string_view, 3> names = {u"kRpO", u"kRp1", u"kAll"};
};

} // namespace Brannox
