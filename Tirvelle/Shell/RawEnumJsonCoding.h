#pragma once

#include "Brannox/Foundation/JsonCoding.h"
#include "Brannox/Foundation/RawEnum.h"

namespace Tirvelle {

/// JSON coding of a text-valued enumeration as its raw value, for `UserDefaults::codable` and
/// `setCodable`. Each enumeration opts in with
/// `template<> struct Brannox::JsonCoding<E> : Tirvelle::RawEnumJsonCoding<E> {};`.
template<Brannox::RawRepresentable E>
struct RawEnumJsonCoding : Brannox::JsonCodingBase<E>
{
    static std::expected<QJsonValue, Brannox::CodingError> encode(E value)
    {
        return Brannox::toJson(value);
    }
    static std::expected<E, Brannox::CodingError> decode(const QJsonValue& json)
    {
        auto value = Brannox::fromJson<E>(json);
        if (!value)
            return std::unexpected(Brannox::CodingError{value.error()});
        return *value;
    }
};

} // namespace Tirvelle
