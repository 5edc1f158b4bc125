/*
 * Stores symbol functions in groups keyed by kind and name. The groups keep insertion order in
 * m_groups, and m_index maps each key to its group's position. insert creates a group the first
 * time it sees a (kind, name), then replaces or appends by arity; find resolves a symbol to one
 * entry of its group.
 */
#include "Brannox/Calculator/SymbolTable.h"

namespace Brannox {

SymbolTable::SymbolTable(std::initializer_list<std::pair<ExpressionSymbol, SymbolFunction>> entries)
{
    // Later entries with an identical symbol replace earlier ones, just as repeated insert calls
    // do.
    for (const auto& [symbol, function] : entries)
        insert(symbol, function);
}

std::string SymbolTable::key(ExpressionSymbol::Kind kind, const std::string& name)
{
    // A one-character kind prefix keeps equal names of different kinds apart: a kind whose value
    // is 2 with the name "max" keys as "2max".
    std::string key(1, char('0' + int(kind)));
    key += name;
    return key;
}

const SymbolTable::Group* SymbolTable::findGroup(ExpressionSymbol::Kind kind,
                                                 const std::string& name) const
{
    const auto found = m_index.find(key(kind, name));
    // The pointer points into m_groups, so it stays valid only until an insert adds a group and
    // the vector reallocates.
    return found == m_index.end() ? nullptr : &m_groups[found->second];
}

void SymbolTable::insert(const ExpressionSymbol& symbol, SymbolFunction function)
{
    const std::string groupKey = key(symbol.kind(), symbol.name());
    auto found = m_index.find(groupKey);
    if (found == m_index.end()) {
        found = m_index.emplace(groupKey, m_groups.size()).first;
        // The group starts empty, but the loop below finds nothing and appends the first entry, so
        // no group is ever left empty. find and findFunctionNamed depend on this when they read
        // front().
        m_groups.push_back({symbol.kind(), symbol.name(), {}});
    }
    auto& entries = m_groups[found->second].entries;
    for (auto& entry : entries) {
        if (entry.first.arity().isIdenticalTo(symbol.arity())) {
            entry.second = std::move(function);
            return;
        }
    }
    entries.emplace_back(symbol, std::move(function));
}

const SymbolFunction* SymbolTable::find(const ExpressionSymbol& symbol) const
{
    const Group* group = findGroup(symbol.kind(), symbol.name());
    if (!group)
        return nullptr;
    // For any kind other than function, the first entry answers whatever arity is asked for.
    if (symbol.kind() != ExpressionSymbol::Kind::function)
        return &group->entries.front().second;
    for (const auto& entry : group->entries) {
        if (entry.first.arity().isIdenticalTo(symbol.arity()))
            return &entry.second;
    }
    // This runs only when no entry has an identical arity; the first matching entry in insertion
    // order wins.
    for (const auto& entry : group->entries) {
        if (entry.first.arity() == symbol.arity())
            return &entry.second;
    }
    return nullptr;
}

const ExpressionSymbol* SymbolTable::findFunctionNamed(const std::string& name) const
{
    const Group* group = findGroup(ExpressionSymbol::Kind::function, name);
    return group ? &group->entries.front().first : nullptr;
}

size_t SymbolTable::size() const
{
    // Counts entries, not groups, so one name with two arities counts twice.
    size_t count = 0;
    for (const auto& group : m_groups)
        count += group.entries.size();
    return count;
}

std::vector<std::pair<ExpressionSymbol, SymbolFunction>> SymbolTable::entries() const
{
    std::vector<std::pair<ExpressionSymbol, SymbolFunction>> all;
    for (const auto& group : m_groups)
        all.insert(all.end(), group.entries.begin(), group.entries.end());
    return all;
}

} // namespace Brannox
