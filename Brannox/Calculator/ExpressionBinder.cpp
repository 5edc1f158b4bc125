/*
 * Turns a parsed tree into a bound one, giving each symbol node a SymbolFunction from two
 * resolvers: what the impure resolver answers stays a call, and what the pure one answers is run
 * at once when every argument is already a literal, folding the node into a literal. The member
 * bind pairs impure() and standard(), which search the caller's constants, arrays and table, then
 * the standard tables; generalPureChain builds the pure resolver for callers with their own
 * resolvers. A symbol nothing resolves gets a function that throws the fitting error when called,
 * so binding never fails.
 */
#include "Brannox/Calculator/ExpressionBinder.h"

#include "Brannox/Calculator/StandardSymbols.h"

#include <algorithm>
#include <cmath>

namespace Brannox {

namespace {

using Kind = ExpressionSymbol::Kind;
using Values = std::span<const double>;

// Each call throws a copy of the captured error and ignores its arguments.
SymbolFunction raising(ExpressionError error)
{
    return [error = std::move(error)](Values) -> double { throw error; };
}

SymbolFunction constant(double value)
{
    return [value](Values) { return value; };
}

// The lambda captures the array by value. The first argument is floored: 2.7 reads element 2,
// while -0.5 becomes -1 and NaN fails every comparison, both giving arrayBounds; extra arguments
// are ignored. The 2^63 bound keeps the size_t conversion defined.
SymbolFunction element(const std::vector<double>& array, const ExpressionSymbol& symbol)
{
    return [array, symbol](Values values) -> double {
        if (values.empty())
            throw ExpressionError::arityMismatch(symbol);
        const double index = std::floor(values[0]);
        if (index >= 0 && index < 0x1p63 && index < double(array.size()))
            return array[size_t(index)];
        throw ExpressionError::arrayBounds(symbol, values[0]);
    };
}

// A lasting empty table for when bool symbols are off.
const SymbolTable& emptyTable()
{
    static const SymbolTable table;
    return table;
}

} // namespace

ExpressionBinder::ExpressionBinder(ExpressionOptions options, const Constants& constants,
                                   const Arrays& arrays, const SymbolTable& symbols)
    : m_constants(constants)
    , m_arrays(arrays)
    , m_symbols(symbols)
    , m_boolSymbols(options.contains(ExpressionOptions::boolSymbols)
                        ? StandardSymbols::boolSymbols()
                        : emptyTable())
    , m_pureSymbols(options.contains(ExpressionOptions::pureSymbols))
    , m_optimize(!options.contains(ExpressionOptions::noOptimize))
{}

SymbolFunction ExpressionBinder::caller(const ExpressionSymbol& symbol) const
{
    if (const SymbolFunction* function = m_symbols.find(symbol))
        return *function;
    // Only when bool symbols are off, an infix "?:" is composed from the caller's infix "?" and
    // ":": for c ? a : b, "?" gets (c, a) and ":" gets (its answer, b).
    if (m_boolSymbols.isEmpty() && symbol.kind() == Kind::infix && symbol.name() == "?:") {
        const SymbolFunction* question = m_symbols.find(ExpressionSymbol::infix("?"));
        const SymbolFunction* colon = m_symbols.find(ExpressionSymbol::infix(":"));
        if (question && colon) {
            return [question = *question, colon = *colon, symbol](Values values) -> double {
                // Only "c ? a : b" composes; the two-value form "a ?: b" has no meaning here.
                if (values.size() < 3)
                    throw ExpressionError::arityMismatch(symbol);
                const double pair[] = {values[0], values[1]};
                const double chosen[] = {question(pair), values[2]};
                return colon(chosen);
            };
        }
    }
    return {};
}

SymbolFunction ExpressionBinder::standard(const ExpressionSymbol& symbol) const
{
    // Order: the caller's table for operators and functions, its constants for variables or its
    // arrays for arrays; then the standard math table, the bool table, and an arity error when the
    // caller declares a function of that name with another arity.
    if (symbol.kind() != Kind::array) {
        if (symbol.isOperator() || symbol.kind() == Kind::function) {
            if (auto function = caller(symbol))
                return function;
        } else if (symbol.kind() == Kind::variable) {
            if (const auto found = m_constants.find(symbol.name()); found != m_constants.end())
                return constant(found->second);
        }
    } else if (const auto found = m_arrays.find(symbol.name()); found != m_arrays.end()) {
        return element(found->second, symbol);
    }
    if (const SymbolFunction* function = StandardSymbols::mathSymbols().find(symbol))
        return *function;
    if (const SymbolFunction* function = m_boolSymbols.find(symbol))
        return *function;
    if (symbol.kind() == Kind::function) {
        if (const ExpressionSymbol* declared = m_symbols.findFunctionNamed(symbol.name()))
            return raising(ExpressionError::arityMismatch(*declared));
    }
    return unresolved(symbol);
}

SymbolFunction ExpressionBinder::impure(const ExpressionSymbol& symbol) const
{
    switch (symbol.kind()) {
    case Kind::array:
        // A constant or array of the same name shadows the caller's symbol, so standard resolves
        // it and it can fold.
        if (!m_arrays.contains(symbol.name())) {
            if (const SymbolFunction* function = m_symbols.find(symbol))
                return *function;
        }
        break;
    case Kind::variable:
        if (!m_constants.contains(symbol.name())) {
            if (const SymbolFunction* function = m_symbols.find(symbol))
                return *function;
        }
        break;
    default:
        // With the pureSymbols option the caller's operators and functions go to standard instead,
        // so they can fold.
        if (!m_pureSymbols) {
            if (auto function = caller(symbol))
                return function;
        }
        break;
    }
    // With noOptimize, standard answers here and always returns a callable, so no node reaches
    // folding.
    return m_optimize ? SymbolFunction{} : standard(symbol);
}

Subexpression ExpressionBinder::bind(const Subexpression& root) const
{
    return bind(
        root, [this](const ExpressionSymbol& symbol) { return impure(symbol); },
        [this](const ExpressionSymbol& symbol) { return standard(symbol); });
}

Subexpression ExpressionBinder::bindNode(const Subexpression& node,
                                         std::vector<Subexpression> arguments,
                                         const Resolver& impure, const Resolver& pure)
{
    // Kept as a call even when every argument is a literal.
    if (auto function = impure(node.symbol()))
        return Subexpression::symbol(node.symbol(), std::move(arguments), std::move(function));
    SymbolFunction function = pure(node.symbol());
    // all_of is true for no arguments, so a variable bound to a constant folds to its value, as
    // does a call with only literal arguments.
    const bool allLiterals = std::all_of(arguments.begin(), arguments.end(),
                                         [](const Subexpression& a) { return a.isLiteral(); });
    if (allLiterals) {
        std::vector<double> values;
        values.reserve(arguments.size());
        for (const auto& argument : arguments)
            values.push_back(argument.value());
        try {
            // The pure function runs once, here, at bind time.
            return Subexpression::literal(function(values));
        } catch (...) {
            // Left unfolded: evaluating raises the same error again.
        }
    }
    return Subexpression::symbol(node.symbol(), std::move(arguments), std::move(function));
}

Subexpression ExpressionBinder::bind(const Subexpression& root, const Resolver& impure,
                                     const Resolver& pure)
{
    // Literals and error nodes have nothing to bind.
    if (!root.isSymbol())
        return root;
    // Children first, in order, as a recursion would, but with the pending nodes on the heap:
    // trees are as deep as a sum is long.
    struct Pending
    {
        const Subexpression* node;
        size_t next;
    };
    std::vector<Pending> pending{{&root, 0}};
    std::vector<Subexpression> bound;
    while (!pending.empty()) {
        Pending& top = pending.back();
        const auto& arguments = top.node->arguments();
        if (top.next < arguments.size()) {
            const Subexpression& argument = arguments[top.next];
            ++top.next;
            // Symbol children are bound first; literal and error children go into bound as they
            // are.
            if (argument.isSymbol())
                pending.push_back({&argument, 0});
            else
                bound.push_back(argument);
            continue;
        }
        // Children are bound before their parent, so a folded child lets its parent fold in turn:
        // (1+2)*3 becomes 3*3, then 9, when "+" and "*" are pure.
        const auto first = bound.end() - ptrdiff_t(arguments.size());
        std::vector<Subexpression> boundArguments(std::make_move_iterator(first),
                                                  std::make_move_iterator(bound.end()));
        bound.erase(first, bound.end());
        bound.push_back(bindNode(*top.node, std::move(boundArguments), impure, pure));
        pending.pop_back();
    }
    return bound.back();
}

ExpressionBinder::Resolver ExpressionBinder::generalPureChain(Resolver impureSymbols,
                                                              Resolver pureSymbols)
{
    return [impureSymbols = std::move(impureSymbols),
            pureSymbols = std::move(pureSymbols)](const ExpressionSymbol& symbol) {
        // Order: the caller's pure resolver, the standard math table, then the standard bool table
        // whatever the options.
        if (auto function = pureSymbols(symbol))
            return function;
        if (const SymbolFunction* function = StandardSymbols::mathSymbols().find(symbol))
            return *function;
        if (const SymbolFunction* function = StandardSymbols::boolSymbols().find(symbol))
            return *function;
        if (symbol.kind() == Kind::function) {
            // Arities above 10 are not probed.
            for (int64_t count = 0; count <= 10; ++count) {
                const auto probe = ExpressionSymbol::function(symbol.name(), count);
                if (impureSymbols(probe) || pureSymbols(probe))
                    return raising(ExpressionError::arityMismatch(probe));
            }
        }
        return unresolved(symbol);
    };
}

SymbolFunction ExpressionBinder::unresolved(const ExpressionSymbol& symbol)
{
    const std::string& name = symbol.name();
    if (symbol.kind() == Kind::function) {
        // A function named "[]" reports an unexpected "[".
        if (name == "[]")
            return raising(ExpressionError::unexpectedToken("["));
        // A standard function of this name with another arity gives an arity error naming the
        // standard one.
        for (const SymbolTable* table :
             {&StandardSymbols::mathSymbols(), &StandardSymbols::boolSymbols()}) {
            if (const ExpressionSymbol* standard = table->findFunctionNamed(name))
                return raising(ExpressionError::arityMismatch(*standard));
        }
        return raising(ExpressionError::undefinedSymbol(symbol));
    }
    // A stray ",", "[]" or "()" infix reports its first character as the unexpected token.
    if (symbol.kind() == Kind::infix && (name == "," || name == "[]" || name == "()"))
        return raising(ExpressionError::unexpectedToken(name.substr(0, 1)));
    return raising(ExpressionError::undefinedSymbol(symbol));
}

} // namespace Brannox
