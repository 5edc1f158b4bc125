#pragma once

#include "Brannox/Foundation/RawEnum.h"

#include <array>
#include <string_view>

namespace Brannox {

/// How serious a log line is. The raw values are the texts the in-memory table and the report
/// print; debug lines are never recorded there.
enum class LogLevel
{
    Error,
    Warning,
    Info,
    Debug,
};

template<>
struct RawNames<LogLevel>
{
    static constexpr const char* typeName = "LogLevel";
    static constexpr std::array<std::u16string_view, 4> names = {u"Error", u"Warning", u"Info",
                                                                 u"Debug"};
};

} // namespace Brannox
