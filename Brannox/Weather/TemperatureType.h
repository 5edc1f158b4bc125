#pragma once

#include "Brannox/Foundation/RawEnum.h"

namespace Brannox {

/// The unit temperatures are shown in. The raw values begin with U+00BA (the masculine
/// ordinal indicator), not the degree sign.
enum class TemperatureType
{
    celsius,
    fahrenheit,
};

template<>
struct RawNames<TemperatureType>
{
    static constexpr const char* typeName = "TemperatureType";
    static constexpr std::array<std::u16string_view, 2> names = {u"\u00BAC", u"\u00BAF"};
};

} // namespace Brannox
