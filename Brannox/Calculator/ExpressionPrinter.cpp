/*
 * Prints expression trees as text. print walks the tree without recursion, keeping the pending
 * nodes and the finished argument texts on two vectors, so each node is printed after its
 * arguments and receives their texts as a span. printNode joins those texts by the node's kind. It
 * asks OperatorPrecedence about infix operands and operandOfUnary about the operand of a prefix or
 * postfix operator, and it formats literals with numberText.
 */
#include "Brannox/Calculator/ExpressionPrinter.h"

#include "Brannox/Calculator/ExpressionTokenizer.h"
#include "Brannox/Calculator/OperatorPrecedence.h"
#include "Brannox/Calculator/ScalarStream.h"
#include "Brannox/Calculator/Subexpression.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace Brannox {

namespace {

using Kind = ExpressionSymbol::Kind;

bool isInfixNode(const Subexpression& node)
{
    return node.isSymbolOfKind(Kind::infix);
}

// The tokenizer's operator table leaves '-' out, because its scanner takes minus signs in a run of
// their own, so '-' is added here.
bool isOperatorLike(char32_t c)
{
    return c == '-' || ExpressionTokenizer::isOperatorCharacter(c);
}

std::string parenthesized(const std::string& text)
{
    return "(" + text + ")";
}

/// The first or last code point of valid UTF-8 text, decoding only that one: operands can be
/// long, and each level of a chain of signs looks at its operand's ends.
char32_t endScalar(const std::string& text, bool last)
{
    // A scalar takes at most four UTF-8 bytes, so the first four bytes hold the whole first one.
    if (!last)
        return ScalarStream::decode(std::string_view(text).substr(0, 4)).front();
    size_t start = text.size() - 1;
    // Steps back over continuation bytes (10xxxxxx) to the lead byte of the last scalar; the
    // caller never passes empty text.
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    return ScalarStream::decode(std::string_view(text).substr(start)).back();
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
    // Without a precision, to_chars gives the shortest digits that read back the same. The sign is
    // dropped here and added by hand, so 0.00012 gives "1.2e-04".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific);
    const std::string scientific(buffer, result.ptr);
    const size_t e = scientific.find('e');
    std::string digits = scientific.substr(0, e);
    // Only the significant digits remain: "1.2" becomes "12".
    if (digits.size() > 1)
        digits.erase(1, 1); // the decimal point
    const int exponent = std::atoi(scientific.c_str() + e + 1);

    std::string text = value < 0 ? "-" : "";
    // Positional notation. Digits "12" with exponent -4 give "0." plus three zeros plus "12",
    // which is 0.00012; 1234.5 ("1.2345e+03") splits after whole = 4 digits into "1234.5".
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
    // Otherwise the text is one digit, the rest after a point, and an exponent of at least two
    // digits: 1e20 gives "1e+20" and 1.5e-7 gives "1.5e-07".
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

std::string ExpressionPrinter::argumentList(const Subexpression& node, Texts texts, size_t first)
{
    std::string text;
    const auto& arguments = node.arguments();
    for (size_t i = first; i < arguments.size(); ++i) {
        if (i > first)
            text += ", ";
        const auto& argument = arguments[i];
        // An argument that is itself a comma operator gets parentheses, so f((a, b), c) keeps two
        // arguments rather than three.
        const bool isComma = isInfixNode(argument) && argument.symbol().name() == ",";
        text += isComma ? parenthesized(texts[i]) : texts[i];
    }
    return text;
}

// Adds parentheses only when the bare text would read back differently. Literals never get them;
// errors, infix and postfix operands always do. Otherwise it compares the two scalars that would
// touch: the operator's last and the operand's first for prefix, or the operand's last and the
// operator's first for postfix.
std::string ExpressionPrinter::operandOfUnary(const Subexpression& node, std::string text,
                                              bool prefix)
{
    const Subexpression& operand = node.arguments().front();
    if (operand.isLiteral())
        return text;
    if (operand.isError() || isInfixNode(operand) || operand.isSymbolOfKind(Kind::postfix))
        return parenthesized(text);
    const std::u32string name = ScalarStream::decode(node.symbol().printableName());
    if (name.empty() || text.empty())
        return parenthesized(text);
    const char32_t left = prefix ? name.back() : endScalar(text, true);
    const char32_t right = prefix ? endScalar(text, false) : name.front();
    // A dot on the left would be scanned together with what follows it into a number or
    // identifier.
    if (left == '.')
        return parenthesized(text);
    // Exactly one operator-like side keeps the tokens apart. "-" before x prints "-x", but "-"
    // before "-x" would merge into "--", so it prints "-(-x)".
    return isOperatorLike(left) != isOperatorLike(right) ? text : parenthesized(text);
}

std::string ExpressionPrinter::print(const Subexpression& root)
{
    // Children before parents, with the pending nodes on the heap: a long sum or a chain of
    // signs is as deep as it is long.
    struct Pending
    {
        const Subexpression* node;
        // Index of the next argument to visit.
        size_t next;
    };
    std::vector<Pending> pending{{&root, 0}};
    std::vector<std::string> texts;
    while (!pending.empty()) {
        Pending& top = pending.back();
        const Subexpression& node = *top.node;
        const size_t count = node.isSymbol() ? node.arguments().size() : 0;
        if (top.next < count) {
            const Subexpression& argument = node.arguments()[top.next];
            ++top.next;
            pending.push_back({&argument, 0});
            continue;
        }
        // Each finished child pushed exactly one text, so this node's argument texts are the last
        // count entries. They are replaced by its own text, which leaves one text, the root's, at
        // the end.
        const auto first = texts.end() - ptrdiff_t(count);
        std::string text = printNode(node, Texts(first, texts.end()));
        texts.erase(first, texts.end());
        texts.push_back(std::move(text));
        pending.pop_back();
    }
    return std::move(texts.back());
}

std::string ExpressionPrinter::printNode(const Subexpression& node, Texts texts)
{
    if (node.isLiteral())
        return numberText(node.value());
    if (node.isError())
        return node.errorText();

    const ExpressionSymbol& symbol = node.symbol();
    const std::string name = symbol.printableName();
    const auto& arguments = node.arguments();
    // A bare variable or operator with no arguments prints as its name.
    if (arguments.empty() && (symbol.isOperator() || symbol.kind() == Kind::variable))
        return name;

    switch (symbol.kind()) {
    case Kind::variable:
        return name;
    case Kind::infix: {
        const std::string& op = symbol.name();
        if (op == "()") // a computed callee's call, with any number of arguments
            return texts[0] + "(" + argumentList(node, texts, 1) + ")";
        // An infix node with an unusual argument count prints in call form, name(args), so no
        // argument is lost.
        if (arguments.size() != 2 && !(op == "?:" && arguments.size() == 3))
            return name + "(" + argumentList(node, texts, 0) + ")";
        if (op == ",")
            return texts[0] + ", " + texts[1];
        if (op == "?:" && arguments.size() == 3)
            return texts[0] + " ? " + texts[1] + " : " + texts[2];
        if (op == "[]")
            return texts[0] + "[" + texts[1] + "]";
        const auto& lhs = arguments[0];
        const auto& rhs = arguments[1];
        std::string left = std::move(texts[0]);
        // The left operand stays bare only when its operator takes precedence over this one; the
        // right stays bare only when this one does not take precedence over it. So a - b - c
        // prints bare, a - (b - c) keeps its parentheses, and with right-associative "=" the tree
        // a = (b = c) prints as a = b = c.
        if (isInfixNode(lhs) &&
            !OperatorPrecedence::operatorTakesPrecedence(lhs.symbol().name(), op))
            left = parenthesized(left);
        std::string right = std::move(texts[1]);
        if (isInfixNode(rhs) &&
            OperatorPrecedence::operatorTakesPrecedence(op, rhs.symbol().name()))
            right = parenthesized(right);
        return left + " " + name + " " + right;
    }
    case Kind::prefix:
        return name + operandOfUnary(node, std::move(texts[0]), true);
    case Kind::postfix:
        return operandOfUnary(node, std::move(texts[0]), false) + name;
    case Kind::function:
        // A function named "[]" prints as a bracketed list.
        if (symbol.name() == "[]")
            return "[" + argumentList(node, texts, 0) + "]";
        return name + "(" + argumentList(node, texts, 0) + ")";
    case Kind::array:
        return name + "[" + argumentList(node, texts, 0) + "]";
    }
    return name;
}

} // namespace Brannox
