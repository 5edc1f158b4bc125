#pragma once

#include "Brannox/Calculator/ExpressionSymbol.h"

#include <exception>
#include <string>

namespace Brannox {

/// Every failure of parsing, binding or evaluating an expression. Thrown by
/// Expression::evaluate(); `what()` is the description.
class ExpressionError : public std::exception
{
public:
    enum class Kind
    {
        message,
        unexpectedToken,
        missingDelimiter,
        undefinedSymbol,
        arityMismatch,
        arrayBounds,
    };

    static ExpressionError message(std::string text) { return {Kind::message, std::move(text)}; }
    /// The empty token stands for an expression with nothing in it.
    static ExpressionError unexpectedToken(std::string token)
    {
        return {Kind::unexpectedToken, std::move(token)};
    }
    static ExpressionError missingDelimiter(std::string delimiter)
    {
        return {Kind::missingDelimiter, std::move(delimiter)};
    }
    static ExpressionError undefinedSymbol(ExpressionSymbol symbol)
    {
        return {Kind::undefinedSymbol, {}, std::move(symbol)};
    }
    /// The symbol as declared: for functions, with the arity they accept.
    static ExpressionError arityMismatch(ExpressionSymbol symbol)
    {
        return {Kind::arityMismatch, {}, std::move(symbol)};
    }
    static ExpressionError arrayBounds(ExpressionSymbol symbol, double index)
    {
        return {Kind::arrayBounds, {}, std::move(symbol), index};
    }
    static ExpressionError emptyExpression() { return unexpectedToken({}); }

    Kind kind() const { return m_kind; }
    /// The message, token or delimiter.
    const std::string& text() const { return m_text; }
    const ExpressionSymbol& symbol() const { return m_symbol; }
    double index() const { return m_index; }

    const std::string& description() const { return m_description; }
    const char* what() const noexcept override { return m_description.c_str(); }

    friend bool operator==(const ExpressionError& a, const ExpressionError& b)
    {
        return a.m_kind == b.m_kind && a.m_text == b.m_text && a.m_symbol == b.m_symbol &&
               a.m_index == b.m_index;
    }

private:
    ExpressionError(Kind kind, std::string text, ExpressionSymbol symbol = {}, double index = 0);
    std::string makeDescription() const;

    Kind m_kind;
    std::string m_text;
    ExpressionSymbol m_symbol;
    double m_index;
    std::string m_description;
};

} // namespace Brannox
