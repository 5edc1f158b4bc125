#pragma once

#include "Brannox/Calculator/ScalarStream.h"
#include "Brannox/Calculator/Subexpression.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Brannox {

/// Splits expression text into tokens: numbers, identifiers, quoted names, operators and the
/// punctuation "(", "[" and ",". Nothing here throws: failures travel as error nodes.
class ExpressionTokenizer
{
public:
    static bool isWhitespace(char32_t c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }
    static bool isDigit(char32_t c) { return c >= '0' && c <= '9'; }
    static bool isHexDigit(char32_t c)
    {
        return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    }
    static bool isQuote(char32_t c) { return c == '`' || c == '\'' || c == '"'; }
    static bool isIdentifierHead(char32_t c);
    static bool isIdentifierCharacter(char32_t c);
    static bool isOperatorCharacter(char32_t c);

    /// Consumes a run of whitespace; true when there was any.
    static bool skipWhitespace(ScalarStream& stream);
    /// Whether one of the delimiters starts at the position; consumes nothing.
    static bool isAtDelimiter(const ScalarStream& stream,
                              const std::vector<std::u32string>& delimiters);
    /// Consumes a run of anything but whitespace.
    static std::optional<std::string> scanNonWhitespace(ScalarStream& stream);
    /// The next token as a node, or nothing (position unchanged) when none starts here.
    static std::optional<Subexpression> nextToken(ScalarStream& stream);

    static std::optional<std::string> scanNumber(ScalarStream& stream);
    static std::optional<std::string> scanIdentifier(ScalarStream& stream);
    static std::optional<std::string> scanOperator(ScalarStream& stream);
    /// A variable node named by the whole quoted text, or an error node.
    static std::optional<Subexpression> scanQuotedName(ScalarStream& stream);
    /// The value of a number text by the C library's rules in the C locale, when the whole
    /// text converts.
    static std::optional<double> numberValue(const std::string& text);

    static bool isValidIdentifier(std::string_view text);
    static bool isValidOperator(std::string_view text);

private:
    static std::u32string scanRun(ScalarStream& stream, bool (*belongs)(char32_t));
    static std::optional<std::u32string> scanExponent(ScalarStream& stream);
};

} // namespace Brannox
