#pragma once

#include "Brannox/Calculator/ExpressionError.h"
#include "Brannox/Calculator/ExpressionSymbol.h"
#include "Brannox/Calculator/SymbolTable.h"

#include <memory>
#include <string>
#include <vector>

namespace Brannox {

/// A node of an expression tree: a number, a symbol with its arguments (and, once bound, its
/// function), or a parse failure with the text read up to it. Nodes are immutable and share
/// their contents, so copying a tree is cheap.
class Subexpression
{
public:
    enum class Kind
    {
        literal,
        symbol,
        error,
    };

    Subexpression()
        : Subexpression(0.0)
    {}
    static Subexpression literal(double value) { return Subexpression(value); }
    static Subexpression symbol(ExpressionSymbol symbol, std::vector<Subexpression> arguments = {},
                                SymbolFunction function = {});
    static Subexpression error(ExpressionError error, std::string text);

    Kind kind() const { return m_kind; }
    bool isLiteral() const { return m_kind == Kind::literal; }
    bool isSymbol() const { return m_kind == Kind::symbol; }
    bool isError() const { return m_kind == Kind::error; }

    /// Literal nodes.
    double value() const { return m_value; }
    /// Symbol nodes.
    const ExpressionSymbol& symbol() const { return m_data->symbol; }
    const std::vector<Subexpression>& arguments() const { return m_data->arguments; }
    const SymbolFunction& function() const { return m_data->function; }
    /// Error nodes.
    const ExpressionError& error() const { return *m_data->error; }
    const std::string& errorText() const { return m_data->text; }

    /// An infix, prefix or postfix symbol without arguments: an operator the parser has not
    /// attached yet. Every other node is an operand.
    bool isBareOperator() const
    {
        return m_kind == Kind::symbol && m_data->symbol.isOperator() && m_data->arguments.empty();
    }
    bool isSymbolOfKind(ExpressionSymbol::Kind kind) const
    {
        return m_kind == Kind::symbol && m_data->symbol.kind() == kind;
    }

    /// The node printed as expression text.
    std::string description() const;
    /// Every symbol of the tree, each once.
    std::vector<ExpressionSymbol> symbols() const;

private:
    struct Data
    {
        Data(ExpressionSymbol symbol, std::vector<Subexpression> arguments, SymbolFunction function,
             std::unique_ptr<ExpressionError> error, std::string text);
        Data(const Data&) = delete;
        Data& operator=(const Data&) = delete;
        /// Tears the subtree down without a stack frame per level.
        ~Data();

        ExpressionSymbol symbol;
        // Mutable only for the teardown, which takes the children of a node it is the last
        // owner of.
        mutable std::vector<Subexpression> arguments;
        SymbolFunction function;
        std::unique_ptr<ExpressionError> error;
        std::string text;
    };

    explicit Subexpression(double value)
        : m_kind(Kind::literal)
        , m_value(value)
    {}

    Kind m_kind;
    double m_value = 0;
    std::shared_ptr<const Data> m_data;
};

} // namespace Brannox
