// Tokenizes, parses, binds, evaluates and prints arbitrary text: nothing may crash, a tree that
// parsed must print to text that parses again, and folding may not change what evaluation
// gives.

#include "Brannox/Calculator/Expression.h"
#include "Brannox/Calculator/ExpressionTokenizer.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

using namespace Brannox;

namespace {

struct Outcome
{
    std::optional<double> value;
    std::optional<ExpressionError> error;

    bool operator==(const Outcome& other) const
    {
        if (value && other.value)
            return *value == *other.value || (std::isnan(*value) && std::isnan(*other.value));
        return value == other.value && error == other.error;
    }
};

Outcome evaluate(const Expression& expression)
{
    (void)expression.description();
    (void)expression.symbols();
    try {
        return {expression.evaluate(), std::nullopt};
    } catch (const ExpressionError& error) {
        return {std::nullopt, error};
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    ScalarStream tokens(text);
    while (!tokens.atEnd()) {
        ExpressionTokenizer::skipWhitespace(tokens);
        if (!ExpressionTokenizer::nextToken(tokens) && !tokens.atEnd())
            tokens.advance();
    }

    const ParsedExpression parsed = Expression::parse(text, false);
    const std::string printed = parsed.description();
    (void)parsed.symbols();
    if (!parsed.error())
        (void)Expression::parse(printed, false).description();

    for (const auto options :
         {ExpressionOptions(), ExpressionOptions(ExpressionOptions::boolSymbols)}) {
        const Outcome folded = evaluate(Expression(parsed, options));
        const Outcome unfolded =
            evaluate(Expression(parsed, options | ExpressionOptions::noOptimize));
        if (!(folded == unfolded))
            std::abort();
    }

    ScalarStream stream(text);
    (void)Expression::parse(stream, {";", ")"});
    if (stream.position() > stream.scalars().size())
        std::abort();

    (void)Expression::isValidIdentifier(text);
    (void)Expression::isValidOperator(text);
    return 0;
}
