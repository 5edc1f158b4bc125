// Evaluates expressions the way the calculator does (standard mathematical symbols, no options)
// and prints one line per expression: the value's number text, or "error: " and the error.
//   expr-eval EXPRESSION...      or, with no arguments, one expression per line of stdin

#include "Brannox/Calculator/Expression.h"
#include "Brannox/Calculator/ExpressionPrinter.h"

#include <iostream>
#include <string>

namespace {

void evaluate(const std::string& text)
{
    try {
        const double value = Brannox::Expression(text).evaluate();
        std::cout << Brannox::ExpressionPrinter::numberText(value) << '\n';
    } catch (const Brannox::ExpressionError& error) {
        // what() would end at a NUL in the token.
        std::cout << "error: " << error.description() << '\n';
    } catch (const std::exception& error) {
        std::cout << "error: " << error.what() << '\n';
    }
}

} // namespace

int main(int argc, char* argv[])
{
    std::ios::sync_with_stdio(false);
    if (argc > 1) {
        for (int i = 1; i < argc; ++i)
            evaluate(argv[i]);
        return 0;
    }
    std::string line;
    while (std::getline(std::cin, line))
        evaluate(line);
    return 0;
}
