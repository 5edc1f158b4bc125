#pragma once

#include <cstdint>
#include <initializer_list>

namespace Brannox {

/// Flags of the options initialiser of Expression, as a set over a signed raw value.
class ExpressionOptions
{
public:
    enum Option : int64_t
    {
        /// No folding: every symbol's function runs at each evaluation.
        noOptimize = 2,
        /// The standard comparison and logic symbols are available.
        boolSymbols = 4,
        /// Operators and functions the caller supplies may be folded.
        pureSymbols = 8,
    };

    constexpr ExpressionOptions() = default;
    constexpr ExpressionOptions(Option option) // NOLINT: an option is a one-member set
        : m_rawValue(option)
    {}
    constexpr ExpressionOptions(std::initializer_list<Option> options)
    {
        for (Option option : options)
            m_rawValue |= option;
    }
    static constexpr ExpressionOptions fromRawValue(int64_t rawValue)
    {
        ExpressionOptions options;
        options.m_rawValue = rawValue;
        return options;
    }

    constexpr int64_t rawValue() const { return m_rawValue; }
    constexpr bool isEmpty() const { return m_rawValue == 0; }
    constexpr bool contains(ExpressionOptions other) const
    {
        return (m_rawValue & other.m_rawValue) == other.m_rawValue;
    }
    constexpr bool isSubsetOf(ExpressionOptions other) const { return other.contains(*this); }
    constexpr bool isSupersetOf(ExpressionOptions other) const { return contains(other); }
    constexpr bool isDisjointWith(ExpressionOptions other) const
    {
        return (m_rawValue & other.m_rawValue) == 0;
    }
    constexpr void insert(ExpressionOptions other) { m_rawValue |= other.m_rawValue; }
    constexpr void remove(ExpressionOptions other) { m_rawValue &= ~other.m_rawValue; }

    friend constexpr ExpressionOptions operator|(ExpressionOptions a, ExpressionOptions b)
    {
        return fromRawValue(a.m_rawValue | b.m_rawValue);
    }
    friend constexpr ExpressionOptions operator&(ExpressionOptions a, ExpressionOptions b)
    {
        return fromRawValue(a.m_rawValue & b.m_rawValue);
    }
    friend constexpr ExpressionOptions operator^(ExpressionOptions a, ExpressionOptions b)
    {
        return fromRawValue(a.m_rawValue ^ b.m_rawValue);
    }
    friend constexpr ExpressionOptions operator-(ExpressionOptions a, ExpressionOptions b)
    {
        return fromRawValue(a.m_rawValue & ~b.m_rawValue);
    }
    friend constexpr bool operator==(ExpressionOptions, ExpressionOptions) = default;

private:
    int64_t m_rawValue = 0;
};

} // namespace Brannox
