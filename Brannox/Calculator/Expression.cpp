/*
 * Builds an Expression by parsing text, through a shared cache keyed by the exact text, and
 * binding the tree with ExpressionBinder, then evaluates the bound tree without recursion. Symbols
 * left without a function surface as errors only when evaluation reaches them. The static helpers
 * forward to StandardSymbols, ExpressionTokenizer and the parse cache.
 */
#include "Brannox/Calculator/Expression.h"

#include "Brannox/Calculator/ExpressionParseCache.h"
#include "Brannox/Calculator/ExpressionParser.h"
#include "Brannox/Calculator/ExpressionTokenizer.h"
#include "Brannox/Calculator/StandardSymbols.h"

namespace Brannox {

namespace {

// Throws undefinedSymbol for a node bound to no function; callers call it only for this check.
const SymbolFunction& functionOf(const Subexpression& node)
{
    const SymbolFunction& function = node.function();
    if (!function)
        throw ExpressionError::undefinedSymbol(node.symbol());
    return function;
}

/// Depth first, left to right, like the recursion it stands for: a long sum or a chain of
/// signs is as deep as it is long, so the pending nodes live on the heap.
double evaluateNode(const Subexpression& root)
{
    // A literal or error root needs no stack.
    switch (root.kind()) {
    case Subexpression::Kind::literal:
        return root.value();
    case Subexpression::Kind::error:
        throw root.error();
    case Subexpression::Kind::symbol:
        break;
    }
    // A symbol node being visited, and the index of its next argument.
    struct Pending
    {
        const Subexpression* node;
        size_t next;
    };
    std::vector<Pending> pending;
    // Finished values; once a node's arguments are all visited, they are the last arguments.size()
    // entries.
    std::vector<double> values;
    // Checking a node before its arguments makes an unbound symbol throw before any argument's
    // function runs.
    functionOf(root);
    pending.push_back({&root, 0});
    while (!pending.empty()) {
        Pending& top = pending.back();
        const auto& arguments = top.node->arguments();
        if (top.next < arguments.size()) {
            const Subexpression& argument = arguments[top.next];
            ++top.next;
            switch (argument.kind()) {
            case Subexpression::Kind::literal:
                values.push_back(argument.value());
                break;
            case Subexpression::Kind::error:
                throw argument.error();
            case Subexpression::Kind::symbol:
                functionOf(argument);
                pending.push_back({&argument, 0});
                break;
            }
            continue;
        }
        // Example, "1+2*3" unfolded: values go 1, 2, 3; "*" takes first = 1 and leaves 1, 6; "+"
        // takes first = 0 and leaves 7. A node without arguments gets an empty span.
        const size_t first = values.size() - arguments.size();
        const double value =
            top.node->function()(std::span<const double>(values.data() + first, arguments.size()));
        values.resize(first);
        values.push_back(value);
        pending.pop_back();
    }
    return values.back();
}

} // namespace

// The text form always uses the parse cache.
Expression::Expression(std::string_view text, Options options, const Constants& constants,
                       const Arrays& arrays, const SymbolTable& symbols)
    : Expression(parse(text, true), options, constants, arrays, symbols)
{}

Expression::Expression(const ParsedExpression& parsed, Options options, const Constants& constants,
                       const Arrays& arrays, const SymbolTable& symbols)
    : m_root(ExpressionBinder(options, constants, arrays, symbols).bind(parsed.root()))
{}

Expression::Expression(const ParsedExpression& parsed, const Resolver& impureSymbols,
                       const Resolver& pureSymbols)
    : m_root(ExpressionBinder::bind(parsed.root(), impureSymbols,
                                    ExpressionBinder::generalPureChain(impureSymbols, pureSymbols)))
{}

// With an impure resolver that answers nothing, every symbol goes through the pure chain and can
// fold.
Expression::Expression(const ParsedExpression& parsed, const Resolver& pureSymbols)
    : Expression(parsed, Resolver([](const Symbol&) { return SymbolFunction{}; }), pureSymbols)
{}

double Expression::evaluate() const
{
    return evaluateNode(m_root);
}

const SymbolTable& Expression::mathSymbols()
{
    return StandardSymbols::mathSymbols();
}

const SymbolTable& Expression::boolSymbols()
{
    return StandardSymbols::boolSymbols();
}

ParsedExpression Expression::parse(std::string_view text, bool usingCache)
{
    if (!usingCache)
        return ExpressionParser::parse(text);
    auto& cache = ExpressionParseCache::shared();
    const std::string key(text);
    // A hit returns a copy of the cached parse; a miss parses and stores the result under the same
    // text.
    if (auto cached = cache.find(key))
        return *cached;
    ParsedExpression parsed = ExpressionParser::parse(text);
    cache.store(key, parsed);
    return parsed;
}

ParsedExpression Expression::parse(ScalarStream& stream, const std::vector<std::string>& upTo)
{
    return ExpressionParser::parse(stream, upTo);
}

void Expression::clearCache(const std::optional<std::string>& text)
{
    ExpressionParseCache::shared().clear(text);
}

bool Expression::isValidIdentifier(std::string_view text)
{
    return ExpressionTokenizer::isValidIdentifier(text);
}

bool Expression::isValidOperator(std::string_view text)
{
    return ExpressionTokenizer::isValidOperator(text);
}

} // namespace Brannox
