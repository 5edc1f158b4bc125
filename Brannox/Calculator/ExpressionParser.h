#pragma once

#include "Brannox/Calculator/ParsedExpression.h"
#include "Brannox/Calculator/ScalarStream.h"

#include <deque>
#include <string>
#include <vector>

namespace Brannox {

/// Turns expression text into a tree: operators become prefix, infix or postfix by the
/// whitespace around them, and the operand stack is reduced by precedence. Failures throw
/// ExpressionError inside; the public entry points turn them into an error node at the root.
class ExpressionParser
{
public:
    /// Parses the whole text.
    static ParsedExpression parse(std::string_view text);
    /// Parses from the stream's position up to the first of the delimiters (or the end) and
    /// leaves the stream there, the delimiter unconsumed.
    static ParsedExpression parse(ScalarStream& stream, const std::vector<std::string>& delimiters);

    static Subexpression parseUntilDelimiter(ScalarStream& stream,
                                             const std::vector<std::u32string>& delimiters);

private:
    using OperandStack = std::deque<Subexpression>;

    static std::vector<Subexpression> parseArguments(ScalarStream& stream, char32_t closing);
    static void reduceOperandStack(OperandStack& stack, size_t start);
    static ParsedExpression parseWhole(ScalarStream& stream,
                                       const std::vector<std::u32string>& delimiters);
};

} // namespace Brannox
