#pragma once

#include "Brannox/Calculator/ExpressionOptions.h"
#include "Brannox/Calculator/Subexpression.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Brannox {

/// Attaches a function to every symbol of a parsed tree and folds what is pure and has only
/// numbers below it. What nothing defines gets a function that throws the right error when
/// evaluated, so binding itself never fails.
class ExpressionBinder
{
public:
    /// Answers a symbol's function, or an empty function for "no answer".
    using Resolver = std::function<SymbolFunction(const ExpressionSymbol&)>;
    using Constants = std::unordered_map<std::string, double>;
    using Arrays = std::unordered_map<std::string, std::vector<double>>;

    /// The binding of the options initialiser.
    ExpressionBinder(ExpressionOptions options, const Constants& constants, const Arrays& arrays,
                     const SymbolTable& symbols);

    Subexpression bind(const Subexpression& root) const;

    /// What `impure` answers is never folded; `pure` must always answer.
    static Subexpression bind(const Subexpression& node, const Resolver& impure,
                              const Resolver& pure);
    /// The pure side of the resolver initialisers: the caller's pure symbols, then the
    /// standard tables, then an arity probe, then the unresolved-symbol error.
    static Resolver generalPureChain(Resolver impureSymbols, Resolver pureSymbols);
    /// Throws the error evaluating a symbol that nothing defines raises.
    static SymbolFunction unresolved(const ExpressionSymbol& symbol);

private:
    static Subexpression bindNode(const Subexpression& node, std::vector<Subexpression> arguments,
                                  const Resolver& impure, const Resolver& pure);
    SymbolFunction caller(const ExpressionSymbol& symbol) const;
    SymbolFunction standard(const ExpressionSymbol& symbol) const;
    SymbolFunction impure(const ExpressionSymbol& symbol) const;

    const Constants& m_constants;
    const Arrays& m_arrays;
    const SymbolTable& m_symbols;
    const SymbolTable& m_boolSymbols;
    bool m_pureSymbols;
    bool m_optimize;
};

} // namespace Brannox
