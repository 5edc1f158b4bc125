#include "Brannox/Calculator/Subexpression.h"

#include "Brannox/Calculator/ExpressionPrinter.h"

#include <algorithm>

namespace Brannox {

Subexpression Subexpression::symbol(ExpressionSymbol symbol, std::vector<Subexpression> arguments,
                                    SymbolFunction function)
{
    Subexpression node(0.0);
    node.m_kind = Kind::symbol;
    node.m_data = std::make_shared<const Data>(
        Data{std::move(symbol), std::move(arguments), std::move(function), nullptr, {}});
    return node;
}

Subexpression Subexpression::error(ExpressionError error, std::string text)
{
    Subexpression node(0.0);
    node.m_kind = Kind::error;
    node.m_data = std::make_shared<const Data>(
        Data{{}, {}, {}, std::make_unique<ExpressionError>(std::move(error)), std::move(text)});
    return node;
}

std::string Subexpression::description() const
{
    return ExpressionPrinter::print(*this);
}

std::vector<ExpressionSymbol> Subexpression::symbols() const
{
    std::vector<ExpressionSymbol> found;
    std::vector<const Subexpression*> pending{this};
    while (!pending.empty()) {
        const Subexpression* node = pending.back();
        pending.pop_back();
        if (!node->isSymbol())
            continue;
        if (std::find(found.begin(), found.end(), node->symbol()) == found.end())
            found.push_back(node->symbol());
        for (const auto& argument : node->arguments())
            pending.push_back(&argument);
    }
    return found;
}

} // namespace Brannox
