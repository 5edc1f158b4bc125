#include "Brannox/Calculator/ExpressionPrinter.h"

#include "Brannox/Calculator/ExpressionTokenizer.h"
#include "Brannox/Calculator/OperatorPrecedence.h"
#include "Brannox/Calculator/ScalarStream.h"
#include "Brannox/Calculator/Subexpression.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace Brannox {

namespace {

using Kind = ExpressionSymbol::Kind;

bool isInfixNode(const Subexpression& node)
{
    return node.isSymbolOfKind(Kind::infix);
}

bool isOperatorLike(char32_t c)
{
    return c == '-' || ExpressionTokenizer::isOperatorCharacter(c);
}

std::string parenthesized(const std::string& text)
{
    return "(" + text + ")";
}

} // namespace

std::string ExpressionPrinter::numberText(double value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    // 2^63 is exact as a double; the cast is defined below it.
    if (value == std::trunc(value) && value >= -0x1p63 && value < 0x1p63)
        return std::to_string(static_cast<long long>(value));

    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific);
    const std::string scientific(buffer, result.ptr);
    const size_t e = scientific.find('e');
    std::string digits = scientific.substr(0, e);
    if (digits.size() > 1)
        digits.erase(1, 1); // the decimal point
    const int exponent = std::atoi(scientific.c_str() + e + 1);

    std::string text = value < 0 ? "-" : "";
    if (exponent >= -4 && exponent < 16) {
        if (exponent < 0) {
            text += "0." + std::string(size_t(-exponent - 1), '0') + digits;
        } else {
            const size_t whole = size_t(exponent) + 1;
            if (digits.size() <= whole)
                text += digits + std::string(whole - digits.size(), '0') + ".0";
            else
                text += digits.substr(0, whole) + "." + digits.substr(whole);
        }
        return text;
    }
    text += digits.substr(0, 1);
    if (digits.size() > 1)
        text += "." + digits.substr(1);
    const std::string exponentDigits = std::to_string(std::abs(exponent));
    text += exponent < 0 ? "e-" : "e+";
    if (exponentDigits.size() < 2)
        text += "0";
    text += exponentDigits;
    return text;
}

std::string ExpressionPrinter::argumentList(const Subexpression& node, size_t first)
{
    std::string text;
    const auto& arguments = node.arguments();
    for (size_t i = first; i < arguments.size(); ++i) {
        if (i > first)
            text += ", ";
        const auto& argument = arguments[i];
        const bool isComma = isInfixNode(argument) && argument.symbol().name() == ",";
        text += isComma ? parenthesized(print(argument)) : print(argument);
    }
    return text;
}

std::string ExpressionPrinter::operandOfUnary(const Subexpression& node, bool prefix)
{
    const Subexpression& operand = node.arguments().front();
    const std::string text = print(operand);
    if (operand.isLiteral())
        return text;
    if (operand.isError() || isInfixNode(operand) || operand.isSymbolOfKind(Kind::postfix))
        return parenthesized(text);
    const std::u32string name = ScalarStream::decode(node.symbol().printableName());
    const std::u32string operandText = ScalarStream::decode(text);
    if (name.empty() || operandText.empty())
        return parenthesized(text);
    const char32_t left = prefix ? name.back() : operandText.back();
    const char32_t right = prefix ? operandText.front() : name.front();
    if (left == '.')
        return parenthesized(text);
    return isOperatorLike(left) != isOperatorLike(right) ? text : parenthesized(text);
}

std::string ExpressionPrinter::print(const Subexpression& node)
{
    if (node.isLiteral())
        return numberText(node.value());
    if (node.isError())
        return node.errorText();

    const ExpressionSymbol& symbol = node.symbol();
    const std::string name = symbol.printableName();
    const auto& arguments = node.arguments();
    if (arguments.empty() && (symbol.isOperator() || symbol.kind() == Kind::variable))
        return name;

    switch (symbol.kind()) {
    case Kind::variable:
        return name;
    case Kind::infix: {
        const std::string& op = symbol.name();
        if (op == "()") // a computed callee's call, with any number of arguments
            return print(arguments[0]) + "(" + argumentList(node, 1) + ")";
        if (arguments.size() != 2 && !(op == "?:" && arguments.size() == 3))
            return name + "(" + argumentList(node, 0) + ")";
        if (op == ",")
            return print(arguments[0]) + ", " + print(arguments[1]);
        if (op == "?:" && arguments.size() == 3)
            return print(arguments[0]) + " ? " + print(arguments[1]) + " : " + print(arguments[2]);
        if (op == "[]")
            return print(arguments[0]) + "[" + print(arguments[1]) + "]";
        const auto& lhs = arguments[0];
        const auto& rhs = arguments[1];
        std::string left = print(lhs);
        if (isInfixNode(lhs) &&
            !OperatorPrecedence::operatorTakesPrecedence(lhs.symbol().name(), op))
            left = parenthesized(left);
        std::string right = print(rhs);
        if (isInfixNode(rhs) &&
            OperatorPrecedence::operatorTakesPrecedence(op, rhs.symbol().name()))
            right = parenthesized(right);
        return left + " " + name + " " + right;
    }
    case Kind::prefix:
        return name + operandOfUnary(node, true);
    case Kind::postfix:
        return operandOfUnary(node, false) + name;
    case Kind::function:
        if (symbol.name() == "[]")
            return "[" + argumentList(node, 0) + "]";
        return name + "(" + argumentList(node, 0) + ")";
    case Kind::array:
        return name + "[" + argumentList(node, 0) + "]";
    }
    return name;
}

} // namespace Brannox
