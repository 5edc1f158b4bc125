#pragma once

#include <cstdint>
#include <string>

namespace Brannox {

/// How many arguments a symbol takes. Equality is a matching rule, not identity: exactly(n)
/// matches atLeast(m) when n >= m, so the relation is not transitive and arities must never
/// key a hashed container on their own.
class ExpressionArity
{
public:
    enum class Kind
    {
        exactly,
        atLeast,
    };

    constexpr ExpressionArity(int64_t count = 0) // NOLINT: a plain count means exactly
        : m_kind(Kind::exactly)
        , m_count(count)
    {}

    static constexpr ExpressionArity exactly(int64_t count) { return {Kind::exactly, count}; }
    static constexpr ExpressionArity atLeast(int64_t count) { return {Kind::atLeast, count}; }
    static constexpr ExpressionArity any() { return atLeast(0); }

    constexpr Kind kind() const { return m_kind; }
    constexpr int64_t count() const { return m_count; }
    /// Same case and count: what a table uses to tell its entries apart.
    constexpr bool isIdenticalTo(const ExpressionArity& other) const
    {
        return m_kind == other.m_kind && m_count == other.m_count;
    }

    /// "2 arguments", "at least 1 argument".
    std::string description() const;

    friend constexpr bool operator==(const ExpressionArity& a, const ExpressionArity& b)
    {
        if (a.m_kind == b.m_kind)
            return a.m_count == b.m_count;
        if (a.m_kind == Kind::exactly)
            return a.m_count >= b.m_count;
        return b.m_count >= a.m_count;
    }

private:
    constexpr ExpressionArity(Kind kind, int64_t count)
        : m_kind(kind)
        , m_count(count)
    {}

    Kind m_kind;
    int64_t m_count;
};

} // namespace Brannox
