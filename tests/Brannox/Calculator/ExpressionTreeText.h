/*
 * Renders an expression tree as one line for tests to compare. Literals print through the
 * printer's number text and errors as their description inside "error(...)". Variables print by
 * bare name; every other node prints its symbol name and its arguments in brackets, built
 * recursively. qtreeText returns the same string as a QString.
 */
#pragma once

#include "Brannox/Calculator/ExpressionPrinter.h"
#include "Brannox/Calculator/Subexpression.h"

#include <QString>

#include <string>

namespace Tirvelle::Test {

/// A tree's structure in one line, every node with its fixity: "+(1, prefix -(x))",
/// "function f(x)", "array a(1)", "error(Missing `)`)".
inline std::string treeText(const Brannox::Subexpression& node)
{
    using Kind = Brannox::ExpressionSymbol::Kind;
    if (node.isLiteral())
        return Brannox::ExpressionPrinter::numberText(node.value());
    if (node.isError())
        return "error(" + node.error().description() + ")";
    const auto& symbol = node.symbol();
    if (symbol.kind() == Kind::variable)
        return symbol.name();
    std::string text;
    // Only prefix, postfix, function and array nodes get a fixity word; any other kind, such as an
    // infix operator, prints bare, as in "+(1, x)".
    switch (symbol.kind()) {
    case Kind::prefix:
        text = "prefix ";
        break;
    case Kind::postfix:
        text = "postfix ";
        break;
    case Kind::function:
        text = "function ";
        break;
    case Kind::array:
        text = "array ";
        break;
    default:
        break;
    }
    text += symbol.name() + "(";
    for (size_t i = 0; i < node.arguments().size(); ++i)
        text += (i ? ", " : "") + treeText(node.arguments()[i]);
    return text + ")";
}

inline QString qtreeText(const Brannox::Subexpression& node)
{
    return QString::fromStdString(treeText(node));
}

} // namespace Tirvelle::Test
