/*
 * Builds the two standard symbol tables once and hands out references to them. Each operator and
 * function goes in through a small helper that makes the symbol with its kind and arity and wraps
 * the computation in taking, which checks the value count before any value is read. Variables take
 * no values and are stored without the wrapper. makeMathSymbols covers arithmetic, cmath functions
 * and max/min. makeBoolSymbols covers comparisons, logic and the conditional, with every truth
 * value given as 1 or 0.
 */
#include "Brannox/Calculator/StandardSymbols.h"

#include "Brannox/Calculator/ExpressionError.h"

#include <cmath>
#include <numbers>

namespace Brannox {

namespace {

using Values = std::span<const double>;

/// Wraps `compute` so that it never reads past the values given.
template<typename Compute>
SymbolFunction taking(size_t count, const ExpressionSymbol& symbol, Compute compute)
{
    // The symbol is captured by value, so the arity error can still name it after the helper has
    // returned.
    return [count, symbol, compute](Values values) -> double {
        // The check is only a minimum, so extra values pass through; the variadic max and min rely
        // on this.
        if (values.size() < count)
            throw ExpressionError::arityMismatch(symbol);
        return compute(values);
    };
}

double truth(bool value)
{
    return value ? 1 : 0;
}

SymbolTable makeMathSymbols()
{
    SymbolTable table;
    // The helpers capture the table by reference, and each one is used only before the table is
    // returned.
    auto infix = [&](const char* name, double (*op)(double, double)) {
        const auto symbol = ExpressionSymbol::infix(name);
        table.insert(symbol, taking(2, symbol, [op](Values v) { return op(v[0], v[1]); }));
    };
    auto unary = [&](const char* name, double (*op)(double)) {
        const auto symbol = ExpressionSymbol::function(name, 1);
        table.insert(symbol, taking(1, symbol, [op](Values v) { return op(v[0]); }));
    };
    auto binary = [&](const char* name, double (*op)(double, double)) {
        const auto symbol = ExpressionSymbol::function(name, 2);
        table.insert(symbol, taking(2, symbol, [op](Values v) { return op(v[0], v[1]); }));
    };
    auto extreme = [&](const char* name, bool (*takes)(double, double)) {
        // The arity admits two or more values, and taking only guarantees that the first two
        // exist.
        const auto symbol = ExpressionSymbol::function(name, ExpressionArity::atLeast(2));
        table.insert(symbol, taking(2, symbol, [takes](Values v) {
                         // Every value from the first on, so a NaN first stays and a later
                         // NaN is passed over.
                         double result = v[0];
                         for (double value : v) {
                             // With ">=" a later equal value replaces the running one, while "<"
                             // keeps the earlier one. For max(3, 7, 5): 3 stays against itself, 7
                             // >= 3 takes over, and 5 >= 7 fails, giving 7.
                             if (takes(value, result))
                                 result = value;
                         }
                         return result;
                     }));
    };

    // A variable is called with no values, so there is nothing to check and no wrapper.
    table.insert(ExpressionSymbol::variable("pi"), [](Values) { return std::numbers::pi; });
    infix("+", [](double a, double b) { return a + b; });
    infix("-", [](double a, double b) { return a - b; });
    infix("*", [](double a, double b) { return a * b; });
    infix("/", [](double a, double b) { return a / b; });
    // fmod keeps the sign of the dividend: -7 % 3 gives -1, not 2. The same holds for mod below.
    infix("%", [](double a, double b) { return std::fmod(a, b); });
    // The prefix minus has a different kind from the infix one, so both can be named "-" without
    // replacing each other.
    const auto negate = ExpressionSymbol::prefix("-");
    table.insert(negate, taking(1, negate, [](Values v) { return -v[0]; }));
    unary("sqrt", [](double a) { return std::sqrt(a); });
    unary("floor", [](double a) { return std::floor(a); });
    unary("ceil", [](double a) { return std::ceil(a); });
    unary("round", [](double a) { return std::round(a); });
    unary("cos", [](double a) { return std::cos(a); });
    unary("acos", [](double a) { return std::acos(a); });
    unary("sin", [](double a) { return std::sin(a); });
    unary("asin", [](double a) { return std::asin(a); });
    unary("tan", [](double a) { return std::tan(a); });
    unary("atan", [](double a) { return std::atan(a); });
    unary("abs", [](double a) { return std::fabs(a); });
    binary("pow", [](double a, double b) { return std::pow(a, b); });
    binary("atan2", [](double a, double b) { return std::atan2(a, b); });
    binary("mod", [](double a, double b) { return std::fmod(a, b); });
    extreme("max", [](double value, double running) { return value >= running; });
    extreme("min", [](double value, double running) { return value < running; });
    return table;
}

SymbolTable makeBoolSymbols()
{
    SymbolTable table;
    auto infix = [&](const char* name, bool (*op)(double, double)) {
        const auto symbol = ExpressionSymbol::infix(name);
        table.insert(symbol, taking(2, symbol, [op](Values v) { return truth(op(v[0], v[1])); }));
    };
    table.insert(ExpressionSymbol::variable("true"), [](Values) { return 1.0; });
    table.insert(ExpressionSymbol::variable("false"), [](Values) { return 0.0; });
    infix("==", [](double a, double b) { return a == b; });
    infix("!=", [](double a, double b) { return a != b; });
    infix(">", [](double a, double b) { return a > b; });
    infix(">=", [](double a, double b) { return a >= b; });
    infix("<", [](double a, double b) { return a < b; });
    infix("<=", [](double a, double b) { return a <= b; });
    // NaN is not zero, so it counts as true here and in the conditional.
    infix("&&", [](double a, double b) { return a != 0 && b != 0; });
    // Both operands reach these functions as values already computed, so neither && nor || skips
    // its right side at this level.
    infix("||", [](double a, double b) { return a != 0 || b != 0; });
    const auto negation = ExpressionSymbol::prefix("!");
    // Only an exact zero negates to 1; NaN, being nonzero, gives 0.
    table.insert(negation, taking(1, negation, [](Values v) { return truth(v[0] == 0); }));
    const auto conditional = ExpressionSymbol::infix("?:");
    table.insert(conditional, taking(2, conditional, [](Values v) {
                     // With three values this is "c ? a : b". With two it is "a ?: b", giving a
                     // when a is nonzero and b otherwise: 0 ?: 5 gives 5, and 3 ?: 5 gives 3.
                     if (v.size() >= 3)
                         return v[0] != 0 ? v[1] : v[2];
                     return v[0] != 0 ? v[0] : v[1];
                 }));
    return table;
}

} // namespace

const SymbolTable& StandardSymbols::mathSymbols()
{
    // A function-local static, so the returned reference stays valid for the rest of the program.
    static const SymbolTable table = makeMathSymbols();
    return table;
}

const SymbolTable& StandardSymbols::boolSymbols()
{
    static const SymbolTable table = makeBoolSymbols();
    return table;
}

} // namespace Brannox
