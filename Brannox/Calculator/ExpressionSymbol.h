#pragma once

#include "Brannox/Calculator/ExpressionArity.h"

#include <string>

namespace Brannox {

/// A named thing an expression refers to. Names are UTF-8. Two function symbols are equal
/// when their names are and their arities match (see ExpressionArity).
class ExpressionSymbol
{
public:
    /// In declaration order; the order is part of the symbol's identity.
    enum class Kind
    {
        variable,
        infix,
        prefix,
        postfix,
        function,
        array,
    };

    ExpressionSymbol() = default;
    ExpressionSymbol(Kind kind, std::string name, ExpressionArity arity = {})
        : m_kind(kind)
        , m_name(std::move(name))
        , m_arity(arity)
    {}

    static ExpressionSymbol variable(std::string name) { return {Kind::variable, std::move(name)}; }
    static ExpressionSymbol infix(std::string name) { return {Kind::infix, std::move(name)}; }
    static ExpressionSymbol prefix(std::string name) { return {Kind::prefix, std::move(name)}; }
    static ExpressionSymbol postfix(std::string name) { return {Kind::postfix, std::move(name)}; }
    static ExpressionSymbol function(std::string name, ExpressionArity arity)
    {
        return {Kind::function, std::move(name), arity};
    }
    static ExpressionSymbol array(std::string name) { return {Kind::array, std::move(name)}; }

    Kind kind() const { return m_kind; }
    /// The name without the arity, for every kind.
    const std::string& name() const { return m_name; }
    /// Meaningful for functions only.
    ExpressionArity arity() const { return m_arity; }
    bool isOperator() const
    {
        return m_kind == Kind::infix || m_kind == Kind::prefix || m_kind == Kind::postfix;
    }

    /// "variable x", "ternary operator ?:", "function sqrt()", "array a[]".
    std::string description() const;
    /// The name, with the inside of a quoted name escaped so that it prints on one line.
    std::string printableName() const;
    /// The arity an arity error about this symbol names.
    ExpressionArity expectedArity() const;

    friend bool operator==(const ExpressionSymbol& a, const ExpressionSymbol& b)
    {
        if (a.m_kind != b.m_kind || a.m_name != b.m_name)
            return false;
        return a.m_kind != Kind::function || a.m_arity == b.m_arity;
    }

private:
    Kind m_kind = Kind::variable;
    std::string m_name;
    ExpressionArity m_arity;
};

} // namespace Brannox
