#pragma once

#include "Brannox/Calculator/ParsedExpression.h"

#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace Brannox {

/// Parse results by exact text, failures included, shared by the process. Every access holds
/// one lock; parsing itself happens outside it. The least recently used entries leave once
/// the cache holds `capacity` texts.
class ExpressionParseCache
{
public:
    static constexpr size_t defaultCapacity = 4096;

    explicit ExpressionParseCache(size_t capacity = defaultCapacity)
        : m_capacity(capacity)
    {}

    static ExpressionParseCache& shared();

    std::optional<ParsedExpression> find(const std::string& text);
    void store(const std::string& text, const ParsedExpression& parsed);
    /// Drops one text's entry, or every entry when given none.
    void clear(const std::optional<std::string>& text = std::nullopt);
    bool contains(const std::string& text) const;
    size_t size() const;

private:
    using Order = std::list<std::string>;
    struct Entry
    {
        ParsedExpression parsed;
        Order::iterator place;
    };

    const size_t m_capacity;
    mutable std::mutex m_mutex;
    /// Most recently used first.
    Order m_order;
    std::unordered_map<std::string, Entry> m_entries;
};

} // namespace Brannox
