#include "Brannox/Calculator/Expression.h"

#include "Brannox/Calculator/ExpressionParseCache.h"
#include "Brannox/Calculator/ExpressionParser.h"
#include "Brannox/Calculator/ExpressionTokenizer.h"
#include "Brannox/Calculator/StandardSymbols.h"

namespace Brannox {

namespace {

double evaluateNode(const Subexpression& node)
{
    switch (node.kind()) {
    case Subexpression::Kind::literal:
        return node.value();
    case Subexpression::Kind::error:
        throw node.error();
    case Subexpression::Kind::symbol:
        break;
    }
    const SymbolFunction& function = node.function();
    if (!function)
        throw ExpressionError::undefinedSymbol(node.symbol());
    const auto& arguments = node.arguments();
    constexpr size_t inlineCount = 8;
    if (arguments.size() <= inlineCount) {
        double values[inlineCount];
        for (size_t i = 0; i < arguments.size(); ++i)
            values[i] = evaluateNode(arguments[i]);
        return function(std::span<const double>(values, arguments.size()));
    }
    std::vector<double> values;
    values.reserve(arguments.size());
    for (const auto& argument : arguments)
        values.push_back(evaluateNode(argument));
    return function(values);
}

} // namespace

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
