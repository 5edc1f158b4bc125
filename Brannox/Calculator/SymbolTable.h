#pragma once

#include "Brannox/Calculator/ExpressionSymbol.h"

#include <functional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Brannox {

/// The implementation of a symbol: the argument values in source order (none for a variable)
/// in, a value out. It may throw any exception; the engine's own functions throw
/// ExpressionError. An empty function means "no function".
using SymbolFunction = std::function<double(std::span<const double>)>;

/// A dictionary from symbols to their functions. Entries are kept per (kind, name) with the
/// arities they accept, because arity equality is not transitive: a lookup tries the entry of
/// the same arity first and then one whose arity matches it.
class SymbolTable
{
public:
    SymbolTable() = default;
    SymbolTable(std::initializer_list<std::pair<ExpressionSymbol, SymbolFunction>> entries);

    /// Replaces the entry of the identical symbol (same arity), else adds one.
    void insert(const ExpressionSymbol& symbol, SymbolFunction function);
    /// The function of the entry equal to `symbol`, or nullptr.
    const SymbolFunction* find(const ExpressionSymbol& symbol) const;
    bool contains(const ExpressionSymbol& symbol) const { return find(symbol) != nullptr; }
    /// The first function symbol named `name`, in insertion order, or nullptr.
    const ExpressionSymbol* findFunctionNamed(const std::string& name) const;

    bool isEmpty() const { return m_groups.empty(); }
    size_t size() const;
    /// Every entry, in insertion order of the (kind, name) groups.
    std::vector<std::pair<ExpressionSymbol, SymbolFunction>> entries() const;

private:
    struct Group
    {
        ExpressionSymbol::Kind kind;
        std::string name;
        std::vector<std::pair<ExpressionSymbol, SymbolFunction>> entries;
    };

    const Group* findGroup(ExpressionSymbol::Kind kind, const std::string& name) const;

    static std::string key(ExpressionSymbol::Kind kind, const std::string& name);

    std::vector<Group> m_groups;
    /// key() to the group's position in m_groups.
    std::unordered_map<std::string, size_t> m_index;
};

} // namespace Brannox
