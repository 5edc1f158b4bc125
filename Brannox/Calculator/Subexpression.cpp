/*
 * Builds symbol and error nodes, and provides operations over whole trees: a teardown that frees
 * deep trees with a heap stack instead of recursion, and a walk that collects the tree's distinct
 * symbols. Nodes share their Data through shared_ptr, so the teardown frees only children that no
 * other node still holds.
 */
#include "Brannox/Calculator/Subexpression.h"

#include "Brannox/Calculator/ExpressionPrinter.h"

#include <algorithm>

namespace Brannox {

Subexpression Subexpression::symbol(ExpressionSymbol symbol, std::vector<Subexpression> arguments,
                                    SymbolFunction function)
{
    // The only private constructor makes a literal, so the node starts out as one and is then
    // retyped.
    Subexpression node(0.0);
    node.m_kind = Kind::symbol;
    node.m_data = std::make_shared<const Data>(std::move(symbol), std::move(arguments),
                                               std::move(function), nullptr, std::string());
    return node;
}

Subexpression Subexpression::error(ExpressionError error, std::string text)
{
    Subexpression node(0.0);
    node.m_kind = Kind::error;
    // Error nodes carry an empty symbol and no arguments, so walks over the tree find no children
    // below them.
    node.m_data = std::make_shared<const Data>(
        ExpressionSymbol(), std::vector<Subexpression>(), SymbolFunction(),
        std::make_unique<ExpressionError>(std::move(error)), std::move(text));
    return node;
}

Subexpression::Data::Data(ExpressionSymbol symbol, std::vector<Subexpression> arguments,
                          SymbolFunction function, std::unique_ptr<ExpressionError> error,
                          std::string text)
    : symbol(std::move(symbol))
    , arguments(std::move(arguments))
    , function(std::move(function))
    , error(std::move(error))
    , text(std::move(text))
{}

Subexpression::Data::~Data()
{
    // A 100,000-term sum is 100,000 levels deep. Children this node alone holds are taken out
    // before they die, so each dies with no children of its own left to destroy.
    std::vector<std::shared_ptr<const Data>> pending;
    auto detach = [&pending](const Data& data) {
        for (Subexpression& argument : data.arguments) {
            // A child also held elsewhere is left in place, and its other owner frees it later.
            // Moving out of a const Data works because arguments is mutable.
            if (argument.m_data && argument.m_data.use_count() == 1)
                pending.push_back(std::move(argument.m_data));
        }
    };
    detach(*this);
    while (!pending.empty()) {
        // The popped node's Data dies at the end of each pass, but its children were just
        // detached, so its own destructor finds nothing to descend into.
        std::shared_ptr<const Data> node = std::move(pending.back());
        pending.pop_back();
        detach(*node);
    }
}

std::string Subexpression::description() const
{
    return ExpressionPrinter::print(*this);
}

std::vector<ExpressionSymbol> Subexpression::symbols() const
{
    std::vector<ExpressionSymbol> found;
    // An explicit stack keeps deep trees off the call stack. The last argument pushed pops first,
    // so for f(x, y) the order found is f, y, x.
    std::vector<const Subexpression*> pending{this};
    while (!pending.empty()) {
        const Subexpression* node = pending.back();
        pending.pop_back();
        // Literals and error nodes contribute no symbol and have no arguments to walk.
        if (!node->isSymbol())
            continue;
        // A linear scan of found keeps first-seen order, at the cost of one comparison per symbol
        // already found.
        if (std::find(found.begin(), found.end(), node->symbol()) == found.end())
            found.push_back(node->symbol());
        for (const auto& argument : node->arguments())
            pending.push_back(&argument);
    }
    return found;
}

} // namespace Brannox
