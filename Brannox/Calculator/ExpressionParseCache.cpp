/*
 * Keeps an LRU cache of parse results keyed by exact text. m_entries maps each text to its result
 * and to an iterator into m_order, a list of the same texts ordered most recent first. A hit in
 * find or a repeat store moves that text to the front by splice. A new store evicts the list's
 * back entry when full. Every method takes the one mutex for its whole body.
 */
#include "Brannox/Calculator/ExpressionParseCache.h"

namespace Brannox {

ExpressionParseCache& ExpressionParseCache::shared()
{
    // A function-local static is initialised once even under concurrent first calls, so all
    // callers share this one cache.
    static ExpressionParseCache cache;
    return cache;
}

std::optional<ParsedExpression> ExpressionParseCache::find(const std::string& text)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_entries.find(text);
    if (found == m_entries.end())
        return std::nullopt;
    // splice relinks the node without invalidating iterators, so the `place` kept in every entry
    // stays correct.
    m_order.splice(m_order.begin(), m_order, found->second.place);
    return found->second.parsed;
}

void ExpressionParseCache::store(const std::string& text, const ParsedExpression& parsed)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_entries.find(text);
    if (found != m_entries.end()) {
        // A concurrent parse of the same text: the last store wins.
        found->second.parsed = parsed;
        m_order.splice(m_order.begin(), m_order, found->second.place);
        return;
    }
    // With capacity zero nothing is kept; without this return the eviction below would read back()
    // of an empty list.
    if (m_capacity == 0)
        return;
    if (m_entries.size() >= m_capacity) {
        // The map is erased by the list's back text before that node is popped, because the string
        // is the key.
        m_entries.erase(m_order.back());
        m_order.pop_back();
    }
    m_order.push_front(text);
    // The stored place is the node just pushed to the front.
    m_entries.emplace(text, Entry{parsed, m_order.begin()});
}

void ExpressionParseCache::clear(const std::optional<std::string>& text)
{
    std::lock_guard lock(m_mutex);
    if (!text) {
        m_entries.clear();
        m_order.clear();
        return;
    }
    const auto found = m_entries.find(*text);
    if (found == m_entries.end())
        return;
    m_order.erase(found->second.place);
    m_entries.erase(found);
}

bool ExpressionParseCache::contains(const std::string& text) const
{
    std::lock_guard lock(m_mutex);
    return m_entries.contains(text);
}

size_t ExpressionParseCache::size() const
{
    std::lock_guard lock(m_mutex);
    return m_entries.size();
}

} // namespace Brannox
