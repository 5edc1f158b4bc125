/*
 * Produces a symbol's texts for messages and printing, and the arity that arity errors name.
 * description labels a symbol by its kind, with three infix names singled out. printableName
 * escapes the inside of quoted names. expectedArity is fixed per kind, except for functions, which
 * report their stored arity.
 */
#include "Brannox/Calculator/ExpressionSymbol.h"

#include "Brannox/Calculator/ExpressionTokenizer.h"
#include "Brannox/Calculator/ScalarStream.h"

#include <cstdio>

namespace Brannox {

namespace {

bool isSymbolCombiningMark(char32_t c)
{
    return (c >= 0x300 && c <= 0x36F) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F);
}

} // namespace

std::string ExpressionSymbol::description() const
{
    const std::string name = printableName();
    switch (m_kind) {
    case Kind::variable:
        return "variable " + name;
    case Kind::infix:
        if (m_name == "?:")
            return "ternary operator " + name;
        if (m_name == "[]")
            return "subscript operator " + name;
        if (m_name == "()")
            return "function call operator " + name;
        return "infix operator " + name;
    case Kind::prefix:
        return "prefix operator " + name;
    case Kind::postfix:
        return "postfix operator " + name;
    case Kind::function:
        return "function " + name + "()";
    case Kind::array:
        return "array " + name + "[]";
    }
    return name;
}

std::string ExpressionSymbol::printableName() const
{
    // Only names that open with a quote character, as scanQuotedName produces them, are escaped;
    // all others return unchanged.
    if (m_name.empty() || (m_name[0] != '`' && m_name[0] != '\'' && m_name[0] != '"'))
        return m_name;
    const std::u32string scalars = ScalarStream::decode(m_name);
    // The opening quote is copied as is; the loop handles the rest, the closing quote included.
    std::string text(1, m_name[0]);
    for (size_t i = 1; i < scalars.size(); ++i) {
        const char32_t c = scalars[i];
        switch (c) {
        case 0:
            text += "\\0";
            continue;
        case '\t':
            text += "\\t";
            continue;
        case '\n':
            text += "\\n";
            continue;
        case '\r':
            text += "\\r";
            continue;
        default:
            break;
        }
        if ((c >= 0x20 && c <= 0x7E) || isSymbolCombiningMark(c) ||
            ExpressionTokenizer::isOperatorCharacter(c) ||
            ExpressionTokenizer::isIdentifierHead(c)) {
            ScalarStream::append(text, c);
        } else {
            char escape[16];
            std::snprintf(escape, sizeof escape, "\\u{%X}", unsigned(c));
            text += escape;
        }
    }
    return text;
}

ExpressionArity ExpressionSymbol::expectedArity() const
{
    switch (m_kind) {
    case Kind::variable:
        return ExpressionArity::exactly(0);
    case Kind::infix:
        // A computed call has the callee plus any number of arguments.
        if (m_name == "()")
            return ExpressionArity::atLeast(1);
        if (m_name == "[]")
            return ExpressionArity::exactly(1);
        if (m_name == "?:")
            return ExpressionArity::exactly(3);
        return ExpressionArity::exactly(2);
    case Kind::prefix:
    case Kind::postfix:
    case Kind::array:
        return ExpressionArity::exactly(1);
    case Kind::function:
        return m_arity;
    }
    return m_arity;
}

} // namespace Brannox
