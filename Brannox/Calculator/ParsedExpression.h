#pragma once

#include "Brannox/Calculator/Subexpression.h"

#include <optional>
#include <string>
#include <vector>

namespace Brannox {

/// The tree a parse gives, before binding. A failed parse is an error node at the root.
class ParsedExpression
{
public:
    ParsedExpression() = default;
    explicit ParsedExpression(Subexpression root)
        : m_root(std::move(root))
    {}

    const Subexpression& root() const { return m_root; }
    std::vector<ExpressionSymbol> symbols() const { return m_root.symbols(); }
    std::string description() const { return m_root.description(); }
    /// The root's error when the root is an error node; errors further down are not reported.
    std::optional<ExpressionError> error() const
    {
        if (m_root.isError())
            return m_root.error();
        return std::nullopt;
    }

private:
    Subexpression m_root;
};

} // namespace Brannox
