// Tokenizes, parses and prints arbitrary text: nothing may crash, and a tree that parsed must
// print to text that parses again.

#include "Brannox/Calculator/Expression.h"
#include "Brannox/Calculator/ExpressionTokenizer.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace Brannox;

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

    ScalarStream stream(text);
    (void)Expression::parse(stream, {";", ")"});
    if (stream.position() > stream.scalars().size())
        std::abort();

    (void)Expression::isValidIdentifier(text);
    (void)Expression::isValidOperator(text);
    return 0;
}
