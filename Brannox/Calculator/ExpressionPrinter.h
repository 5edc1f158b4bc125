#pragma once

#include <span>
#include <string>

namespace Brannox {

class Subexpression;

/// Prints expression trees back as expression text, with parentheses only where precedence
/// needs them.
class ExpressionPrinter
{
public:
    static std::string print(const Subexpression& node);
    /// Whole values of the signed 64-bit range as integers ("-0" as "0"); other values as the
    /// shortest text that reads back the same, scientific below 1e-4 and from 1e16 ("1e-05",
    /// "1e+20"); "inf", "-inf", "nan".
    static std::string numberText(double value);

private:
    /// The printed texts of a node's arguments, in order.
    using Texts = std::span<std::string>;

    static std::string printNode(const Subexpression& node, Texts texts);
    static std::string argumentList(const Subexpression& node, Texts texts, size_t first);
    static std::string operandOfUnary(const Subexpression& node, std::string text, bool prefix);
};

} // namespace Brannox
