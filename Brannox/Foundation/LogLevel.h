#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <utility>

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

inline constexpr std::array<std::pair<LogLevel, const char16_t*>, 4> kLogLevelNames{{
    {LogLevel::Error, u"Error"},
    {LogLevel::Warning, u"Warning"},
    {LogLevel::Info, u"Info"},
    {LogLevel::Debug, u"Debug"},
}};

inline QString toRaw(LogLevel level)
{
    for (const auto& [value, name] : kLogLevelNames) {
        if (value == level)
            return QString::fromUtf16(name);
    }
    return {};
}

inline std::optional<LogLevel> logLevelFromRaw(QStringView raw)
{
    for (const auto& [value, name] : kLogLevelNames) {
        if (raw == QStringView(name))
            return value;
    }
    return std::nullopt;
}

} // namespace Brannox
