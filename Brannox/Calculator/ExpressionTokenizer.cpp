/*
 * Classifies code points and scans tokens from a ScalarStream. Character classes come from sorted
 * range tables, and each scanner returns nothing only where it has consumed nothing. nextToken
 * tries numbers, identifiers, operators, punctuation and quoted names in that order and wraps the
 * result in a node; number texts are converted by strtod_l in a C locale. isValidIdentifier and
 * isValidOperator check that a whole text is a single such token.
 */
#include "Brannox/Calculator/ExpressionTokenizer.h"

#include <clocale>
#include <cstdlib>
#include <iterator>
#include <locale.h>

namespace Brannox {

namespace {

struct Range
{
    char32_t first;
    char32_t last;
};

// Scans the ranges in order and stops at the first one starting above c, which needs each table
// sorted by first and free of overlaps. For '0' (0x30) the second identifier range starts at '@'
// (0x40), so the answer is false.
template<size_t N>
bool inRanges(char32_t c, const Range (&ranges)[N])
{
    for (const Range& range : ranges) {
        if (c < range.first)
            return false;
        if (c <= range.last)
            return true;
    }
    return false;
}

// Both lists are sorted by their first member.
constexpr Range identifierHeads[] = {
    {'#', '$'},       {'@', '@'},       {'A', 'Z'},       {'_', '_'},       {'a', 'z'},
    {0xA8, 0xA8},     {0xAA, 0xAA},     {0xAD, 0xAD},     {0xAF, 0xAF},     {0xB2, 0xB5},
    {0xB7, 0xBA},     {0xBC, 0xBE},     {0xC0, 0xD6},     {0xD8, 0xF6},     {0xF8, 0xFF},
    {0x100, 0x2FF},   {0x370, 0x167F},  {0x1681, 0x180D}, {0x180F, 0x1DBF}, {0x1E00, 0x1FFF},
    {0x200B, 0x200D}, {0x202A, 0x202E}, {0x203F, 0x2040}, {0x2054, 0x2054}, {0x2060, 0x20CF},
    {0x2100, 0x218F}, {0x2460, 0x24FF}, {0x2776, 0x2793}, {0x2C00, 0x2DFF}, {0x2E80, 0x2FFF},
    {0x3004, 0x3007}, {0x3021, 0x302F}, {0x3031, 0x303F}, {0x3040, 0xD7FF}, {0xF900, 0xFD3D},
    {0xFD40, 0xFDCF}, {0xFDF0, 0xFE1F}, {0xFE30, 0xFE44}, {0xFE47, 0xFFFD}, {0x10000, 0x1FFFD},
};

// '-' and '.' are absent because scanOperator takes each of them in runs of its own.
constexpr Range operatorCharacters[] = {
    {'!', '!'},       {'%', '&'},       {'*', '+'},       {'/', '/'},       {':', ':'},
    {'<', '?'},       {'^', '^'},       {'|', '|'},       {'~', '~'},       {0xA1, 0xA7},
    {0xA9, 0xA9},     {0xAB, 0xAE},     {0xB0, 0xB1},     {0xB6, 0xB6},     {0xBB, 0xBB},
    {0xBF, 0xBF},     {0xD7, 0xD7},     {0xF7, 0xF7},     {0x2016, 0x2017}, {0x2020, 0x2027},
    {0x2030, 0x203E}, {0x2041, 0x2053}, {0x2055, 0x205E}, {0x2190, 0x23FF}, {0x2500, 0x2775},
    {0x2794, 0x2BFF}, {0x2E00, 0x2E7F}, {0x3001, 0x3003}, {0x3008, 0x3030},
};

bool isCombiningMark(char32_t c)
{
    return (c >= 0x300 && c <= 0x36F) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F);
}

// Closing brackets are no token here: nextToken returns nothing at ')' or ']' and consumes
// nothing.
bool isPunctuation(char32_t c)
{
    return c == '(' || c == '[' || c == ',';
}

bool isNotWhitespace(char32_t c)
{
    return !ExpressionTokenizer::isWhitespace(c);
}

/// Qt sets the process's numeric locale from the environment; numbers are read as in C.
locale_t cLocale()
{
    // Made once on first use and kept for the life of the process.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return locale;
}

} // namespace

bool ExpressionTokenizer::isIdentifierHead(char32_t c)
{
    // Planes 2 to 14 are taken whole except the last two code points of each; 0x2FFFE has low bits
    // 0xFFFE and is refused.
    if (c >= 0x20000 && c <= 0xEFFFD)
        return (c & 0xFFFF) <= 0xFFFD;
    return inRanges(c, identifierHeads);
}

bool ExpressionTokenizer::isIdentifierCharacter(char32_t c)
{
    return isIdentifierHead(c) || isDigit(c) || isCombiningMark(c);
}

bool ExpressionTokenizer::isOperatorCharacter(char32_t c)
{
    return inRanges(c, operatorCharacters);
}

// Consumes scalars while belongs accepts them and returns them; an empty result leaves the
// position unchanged.
std::u32string ExpressionTokenizer::scanRun(ScalarStream& stream, bool (*belongs)(char32_t))
{
    const size_t start = stream.position();
    while (!stream.atEnd() && belongs(stream.peek()))
        stream.advance();
    return std::u32string(stream.scalars(), start, stream.position() - start);
}

bool ExpressionTokenizer::skipWhitespace(ScalarStream& stream)
{
    return !scanRun(stream, isWhitespace).empty();
}

bool ExpressionTokenizer::isAtDelimiter(const ScalarStream& stream,
                                        const std::vector<std::u32string>& delimiters)
{
    const std::u32string_view rest = stream.remaining();
    for (const auto& delimiter : delimiters) {
        if (rest.starts_with(delimiter))
            return true;
    }
    return false;
}

std::optional<std::string> ExpressionTokenizer::scanNonWhitespace(ScalarStream& stream)
{
    const std::u32string run = scanRun(stream, isNotWhitespace);
    if (run.empty())
        return std::nullopt;
    return ScalarStream::encode(run);
}

// An exponent needs at least one digit. Otherwise the position goes back to the 'e', so "2e" and
// "2e+" read as the number 2 followed by more text.
std::optional<std::u32string> ExpressionTokenizer::scanExponent(ScalarStream& stream)
{
    const size_t start = stream.position();
    if (!stream.nextIs('e') && !stream.nextIs('E'))
        return std::nullopt;
    std::u32string text(1, stream.peek());
    stream.advance();
    if (stream.nextIs('+') || stream.nextIs('-')) {
        text += stream.peek();
        stream.advance();
    }
    const std::u32string digits = scanRun(stream, isDigit);
    if (digits.empty()) {
        stream.setPosition(start);
        return std::nullopt;
    }
    return text + digits;
}

std::optional<std::string> ExpressionTokenizer::scanNumber(ScalarStream& stream)
{
    const size_t start = stream.position();
    const std::u32string whole = scanRun(stream, isDigit);
    // Hex starts only after a lone "0" and a lowercase x, and it stops at the first non-hex
    // scalar. A bare "0x" still comes back as text and is judged by numberValue.
    if (whole == U"0" && stream.skip('x'))
        return "0x" + ScalarStream::encode(scanRun(stream, isHexDigit));
    std::u32string text;
    if (!whole.empty()) {
        const size_t afterWhole = stream.position();
        text = whole;
        if (stream.skip('.')) {
            const std::u32string fraction = scanRun(stream, isDigit);
            if (fraction.empty()) {
                // "5.e3" is the number 5 followed by the dot.
                stream.setPosition(afterWhole);
                return ScalarStream::encode(whole);
            }
            text += U'.' + fraction;
        }
    } else {
        // With no whole digits, a number must start with a dot and at least one fraction digit, as
        // in ".5"; a lone dot is given back.
        if (!stream.skip('.'))
            return std::nullopt;
        const std::u32string fraction = scanRun(stream, isDigit);
        if (fraction.empty()) {
            stream.setPosition(start);
            return std::nullopt;
        }
        text = U'.' + fraction;
    }
    if (const auto exponent = scanExponent(stream))
        text += *exponent;
    return ScalarStream::encode(text);
}

std::optional<std::string> ExpressionTokenizer::scanIdentifier(ScalarStream& stream)
{
    const size_t start = stream.position();
    std::u32string text;
    // Where the last dot began, so that a final dot can be given back whole: "a." is the
    // identifier a and the operator ".", and "a..b" keeps its "..".
    size_t beforeDot = start;
    auto takeDot = [&] {
        beforeDot = stream.position();
        stream.advance();
        text += U'.';
    };
    // An identifier may begin with a dot, as in ".x" (".5" is taken by scanNumber first), or with
    // a head scalar. Runs of identifier characters then alternate with single dots.
    if (stream.nextIs('.')) {
        takeDot();
    } else if (!stream.atEnd() && isIdentifierHead(stream.peek())) {
        text += stream.peek();
        stream.advance();
        if (stream.nextIs('.'))
            takeDot();
    } else {
        return std::nullopt;
    }
    for (;;) {
        const std::u32string run = scanRun(stream, isIdentifierCharacter);
        if (run.empty())
            break;
        text += run;
        if (!stream.nextIs('.'))
            break;
        takeDot();
    }
    // A trailing dot goes back to the stream. In "a..b" the loop stops after "a." and the position
    // returns to the first dot, leaving ".." for scanOperator.
    if (text.back() == U'.') {
        stream.setPosition(beforeDot);
        text.pop_back();
        // A lone "." is no identifier.
        if (text.empty())
            return std::nullopt;
        return ScalarStream::encode(text);
    }
    // One apostrophe right after the identifier joins it, as in f', instead of opening a quoted
    // name.
    if (stream.skip('\''))
        text += U'\'';
    return ScalarStream::encode(text);
}

std::optional<std::string> ExpressionTokenizer::scanOperator(ScalarStream& stream)
{
    std::u32string text;
    // A run of dots or of minus signs comes first, then any operator characters. "..<" and "-="
    // are one token each, but "+-" stops after "+" because '-' is taken only at the start.
    if (stream.nextIs('.'))
        text = scanRun(stream, [](char32_t c) { return c == U'.'; });
    else if (stream.nextIs('-'))
        text = scanRun(stream, [](char32_t c) { return c == U'-'; });
    text += scanRun(stream, isOperatorCharacter);
    if (text.empty())
        return std::nullopt;
    return ScalarStream::encode(text);
}

std::optional<Subexpression> ExpressionTokenizer::scanQuotedName(ScalarStream& stream)
{
    if (stream.atEnd() || !isQuote(stream.peek()))
        return std::nullopt;
    const char32_t quote = stream.peek();
    stream.advance();
    // The name keeps its quotes, so `x` stays apart from the identifier x, and escapes are stored
    // decoded.
    std::u32string text(1, quote);
    auto failure = [&](ExpressionError error) {
        return Subexpression::error(std::move(error), ScalarStream::encode(text));
    };
    for (;;) {
        while (!stream.atEnd() && stream.peek() != quote && stream.peek() != '\\') {
            text += stream.peek();
            stream.advance();
        }
        if (!stream.skip('\\'))
            break;
        // A backslash at the very end drops through to the unclosed-quote errors below.
        if (stream.atEnd())
            continue;
        const char32_t escaped = stream.peek();
        stream.advance();
        switch (escaped) {
        case 'n':
            text += U'\n';
            break;
        case 'r':
            text += U'\r';
            break;
        case 't':
            text += U'\t';
            break;
        case '0':
            text += char32_t(0);
            break;
        case 'u': {
            if (!stream.skip('{')) {
                text += U'u';
                break;
            }
            const std::u32string digits = scanRun(stream, isHexDigit);
            if (!stream.skip('}')) {
                // Reports the first run of text where "}" was expected, or a missing "}" when the
                // text ends there.
                if (const auto run = scanNonWhitespace(stream))
                    return failure(ExpressionError::unexpectedToken(*run));
                return failure(ExpressionError::missingDelimiter("}"));
            }
            if (digits.empty())
                return failure(ExpressionError::unexpectedToken("}"));
            // Past 16 digits the value leaves the signed 64-bit range; such a run is no
            // scalar value anyway.
            const std::string hex = ScalarStream::encode(digits);
            const unsigned long long value =
                digits.size() <= 16 ? std::strtoull(hex.c_str(), nullptr, 16) : ~0ull;
            if (value >= 0x110000 || (value >= 0xD800 && value <= 0xDFFF))
                return failure(ExpressionError::unexpectedToken(hex));
            text += char32_t(value);
            break;
        }
        default:
            // Any other escaped scalar stands for itself, so a doubled backslash or an escaped
            // quote gives the backslash or the quote.
            text += escaped;
            break;
        }
    }
    if (stream.skip(quote)) {
        text += quote;
        return Subexpression::symbol(ExpressionSymbol::variable(ScalarStream::encode(text)));
    }
    const std::string quoteText = ScalarStream::encode(std::u32string(1, quote));
    // With nothing after the opening quote, the error names the quote itself; otherwise the
    // closing quote is reported missing.
    if (text.size() == 1)
        return failure(ExpressionError::unexpectedToken(quoteText));
    return failure(ExpressionError::missingDelimiter(quoteText));
}

std::optional<double> ExpressionTokenizer::numberValue(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    char* end = nullptr;
    const double value = strtod_l(text.c_str(), &end, cLocale());
    // Only a full conversion counts; a text that strtod_l reads only in part yields nothing.
    if (end != text.c_str() + text.size())
        return std::nullopt;
    return value;
}

std::optional<Subexpression> ExpressionTokenizer::nextToken(ScalarStream& stream)
{
    // The order settles ambiguous starts: ".5" is a number, ".x" is an identifier, and only dots
    // followed by neither reach scanOperator.
    if (const auto number = scanNumber(stream)) {
        if (const auto value = numberValue(*number))
            return Subexpression::literal(*value);
        // A number text that does not convert still consumes its scalars and becomes an error node
        // that names it.
        return Subexpression::error(ExpressionError::unexpectedToken(*number), *number);
    }
    if (const auto identifier = scanIdentifier(stream))
        return Subexpression::symbol(ExpressionSymbol::variable(*identifier));
    // Every operator comes back as infix; by ExpressionParser's rule, whitespace later decides
    // prefix, infix or postfix.
    if (const auto op = scanOperator(stream))
        return Subexpression::symbol(ExpressionSymbol::infix(*op));
    // Punctuation is matched one scalar at a time, so "((" gives two tokens.
    if (!stream.atEnd() && isPunctuation(stream.peek())) {
        const char name = char(stream.peek());
        stream.advance();
        return Subexpression::symbol(ExpressionSymbol::infix(std::string(1, name)));
    }
    return scanQuotedName(stream);
}

bool ExpressionTokenizer::isValidIdentifier(std::string_view text)
{
    ScalarStream stream(text);
    // An identifier or a well-formed quoted name must take up the whole text, so "a b" is not
    // valid.
    if (!scanIdentifier(stream)) {
        const auto quoted = scanQuotedName(stream);
        if (!quoted || quoted->isError())
            return false;
    }
    return stream.atEnd();
}

bool ExpressionTokenizer::isValidOperator(std::string_view text)
{
    ScalarStream stream(text);
    if (!scanOperator(stream)) {
        // "(" and "[" open groups, calls and subscripts: only "," is an operator.
        if (!stream.nextIs(','))
            return false;
        stream.advance();
    }
    return stream.atEnd();
}

} // namespace Brannox
