#pragma once

#include "Brannox/Calculator/ExpressionArity.h"
#include "Brannox/Calculator/ExpressionBinder.h"
#include "Brannox/Calculator/ExpressionError.h"
#include "Brannox/Calculator/ExpressionOptions.h"
#include "Brannox/Calculator/ExpressionSymbol.h"
#include "Brannox/Calculator/ParsedExpression.h"
#include "Brannox/Calculator/ScalarStream.h"
#include "Brannox/Calculator/SymbolTable.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Brannox {

/// A bound and folded expression, ready to evaluate as often as needed. Making one never
/// fails: parse errors, undefined symbols and wrong arities stay in the tree and are thrown
/// by evaluate(). Immutable; copies share the tree.
class Expression
{
public:
    using Arity = ExpressionArity;
    using Symbol = ExpressionSymbol;
    using Error = ExpressionError;
    using Options = ExpressionOptions;
    using Constants = ExpressionBinder::Constants;
    using Arrays = ExpressionBinder::Arrays;
    using Resolver = ExpressionBinder::Resolver;

    /// Parses through the parse cache, then binds as the next constructor.
    explicit Expression(std::string_view text, Options options = {},
                        const Constants& constants = {}, const Arrays& arrays = {},
                        const SymbolTable& symbols = {});
    explicit Expression(const ParsedExpression& parsed, Options options = {},
                        const Constants& constants = {}, const Arrays& arrays = {},
                        const SymbolTable& symbols = {});
    /// The caller decides per symbol; what `impureSymbols` answers is never folded.
    Expression(const ParsedExpression& parsed, const Resolver& impureSymbols,
               const Resolver& pureSymbols);
    Expression(const ParsedExpression& parsed, const Resolver& pureSymbols);

    /// Throws the first error met: ExpressionError, or whatever a caller's function throws.
    double evaluate() const;
    /// Every symbol left after folding.
    std::vector<Symbol> symbols() const { return m_root.symbols(); }
    std::string description() const { return m_root.description(); }
    const Subexpression& root() const { return m_root; }

    static const SymbolTable& mathSymbols();
    static const SymbolTable& boolSymbols();

    static ParsedExpression parse(std::string_view text, bool usingCache = true);
    /// Parses from the stream up to the first delimiter and leaves the rest in the stream.
    static ParsedExpression parse(ScalarStream& stream, const std::vector<std::string>& upTo);
    /// Forgets one text's parse, or every parse.
    static void clearCache(const std::optional<std::string>& text = std::nullopt);
    static bool isValidIdentifier(std::string_view text);
    static bool isValidOperator(std::string_view text);

private:
    Subexpression m_root;
};

} // namespace Brannox
