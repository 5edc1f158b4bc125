/*
 * Maps between enumeration cases and their raw text by scanning a fixed table of pairs, so a
 * repeated case or text resolves to its first entry.
 */
#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <array>

#include <optional>
#include <string_view>
#include <utility>

namespace Tirvelle::RawValueTable {

/// Lookups in a constexpr table of (case, raw text) pairs, shared by the string-valued
/// settings enumerations.
template<typename Enum, std::size_t N>
QString nameOf(const std::array<std::pair<Enum, std::string_view>, N>& table, Enum value)
{
    for (const auto& [candidate, name] : table) {
        if (candidate == value)
            return QLatin1StringView(name.data(), qsizetype(name.size()));
    }
    // A case missing from the table yields an empty string.
    return {};
}

template<typename Enum, std::size_t N>
std::optional<Enum> caseNamed(const std::array<std::pair<Enum, std::string_view>, N>& table,
                              QStringView raw)
{
    for (const auto& [candidate, name] : table) {
        // Exact, case-sensitive comparison, with the table text read as Latin-1; no match gives
        // none.
        if (raw == QLatin1StringView(name.data(), qsizetype(name.size())))
            return candidate;
    }
    return std::nullopt;
}

} // namespace Tirvelle::RawValueTable
