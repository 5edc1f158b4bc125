#pragma once

#include "Brannox/Calculator/ParsedExpression.h"
#include "Brannox/Calculator/ScalarStream.h"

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

    /// `nesting` counts the groups, calls and subscripts around the stream's position; past
    /// maxNesting the parse fails instead of recursing further.
    static Subexpression parseUntilDelimiter(ScalarStream& stream,
                                             const std::vector<std::u32string>& delimiters,
                                             size_t nesting = 0);

    /// Far more brackets than anyone types, and few enough that the recursion through them
    /// stays a small part of a thread's stack, sanitizers included.
    static constexpr size_t maxNesting = 256;
    static ExpressionError nestingError();

private:
    class OperandStack;

    static std::vector<Subexpression> parseArguments(ScalarStream& stream, char32_t closing,
                                                     size_t nesting);
    static void reduceOperandStack(OperandStack& stack);
    static ParsedExpression parseWhole(ScalarStream& stream,
                                       const std::vector<std::u32string>& delimiters);
};

} // namespace Brannox
