/*
 * Builds each error's human-readable description once, in the constructor, from its kind and
 * whichever of text, symbol or index that kind carries; `what()` and `description()` then hand out
 * that stored string. A local helper upper-cases the first ASCII letter of a symbol description so
 * it can open the arity message.
 */
#include "Brannox/Calculator/ExpressionError.h"

#include "Brannox/Calculator/ExpressionPrinter.h"

namespace Brannox {

namespace {

/// A symbol's text always starts with an ASCII word ("variable", "function", ...), so the
/// upper-case mapping of its first character is the ASCII one.
std::string upperCasedFirst(std::string text)
{
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = char(text[0] - 'a' + 'A');
    return text;
}

} // namespace

ExpressionError::ExpressionError(Kind kind, std::string text, ExpressionSymbol symbol, double index)
    : m_kind(kind)
    , m_text(std::move(text))
    , m_symbol(std::move(symbol))
    , m_index(index)
{
    // Runs after every field is initialised, since makeDescription reads all of them; `what()`
    // points into this string for the error's lifetime.
    m_description = makeDescription();
}

std::string ExpressionError::makeDescription() const
{
    switch (m_kind) {
    case Kind::message:
        return m_text;
    case Kind::unexpectedToken:
        if (m_text.empty())
            return "Empty expression";
        return "Unexpected token `" + m_text + "`";
    case Kind::missingDelimiter:
        return "Missing `" + m_text + "`";
    case Kind::undefinedSymbol:
        return "Undefined " + m_symbol.description();
    case Kind::arityMismatch:
        // The symbol description opens the sentence, so its first letter is capitalised: a
        // description starting "function f" gives "Function f expects …".
        return upperCasedFirst(m_symbol.description()) + " expects " +
               m_symbol.expectedArity().description();
    case Kind::arrayBounds:
        return "Index " + ExpressionPrinter::numberText(m_index) + " out of bounds for " +
               m_symbol.description();
    }
    // Reached only when m_kind holds a value outside the listed enumerators.
    return m_text;
}

} // namespace Brannox
