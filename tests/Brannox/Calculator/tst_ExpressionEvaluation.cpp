/*
 * Checks that Expression parses, folds and evaluates text to the expected number or error text.
 * Results are compared as a QString that holds either the printed value or the thrown error's
 * text. Most data-driven cases run twice, once optimised and once with noOptimize, so folding must
 * never change an answer. Other slots build an Expression from a parsed tree plus options,
 * constants, arrays and a SymbolTable or resolvers. They count callback calls to pin down when a
 * symbol runs once at construction and when it runs at every evaluate().
 */
#include "Brannox/Calculator/Expression.h"
#include "Brannox/Calculator/ExpressionPrinter.h"
#include "tests/Support/TestMain.h"

#include <stdexcept>

using namespace Brannox;
using Symbol = ExpressionSymbol;
using Options = ExpressionOptions;

// Registering these types lets QTest columns and QFETCH carry ExpressionSymbol and std::string
// values.
Q_DECLARE_METATYPE(Brannox::ExpressionSymbol)
Q_DECLARE_METATYPE(std::string)

namespace {

/// The value's number text, or the error's text.
QString outcome(const Expression& expression)
{
    // ExpressionError is caught first so its description() is the text used; any other
    // std::exception, such as a caller callback's std::runtime_error, falls back to what().
    try {
        return QString::fromStdString(ExpressionPrinter::numberText(expression.evaluate()));
    } catch (const ExpressionError& error) {
        return QString::fromStdString(error.description());
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
}

// Default options leave out the boolean symbols, so comparisons and ?: are undefined unless the
// caller adds Options::boolSymbols.
QString outcome(const std::string& text, Options options = {})
{
    return outcome(Expression(text, options));
}

std::string repeated(std::string_view text, int count)
{
    std::string result;
    // Reserving up front keeps the 100,000-repeat inputs to one allocation; for example, "- "
    // repeated 100000 times reserves 200000 bytes.
    result.reserve(text.size() * size_t(count));
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

// Goes through Symbol's operator==, under which a function symbol matches on a compatible arity,
// not only an identical one.
bool containsSymbol(const std::vector<Symbol>& symbols, const Symbol& symbol)
{
    return std::find(symbols.begin(), symbols.end(), symbol) != symbols.end();
}

} // namespace

class tst_ExpressionEvaluation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void standardSymbols_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("boolSymbols");
        QTest::addColumn<QString>("result");
        auto row = [](const char* text, const char* result, bool boolSymbols = false) {
            QTest::newRow(text) << QString::fromUtf8(text) << boolSymbols
                                << QString::fromUtf8(result);
        };
        row("2 + 3 * 4", "14");
        row("7 % 3", "1");
        // The remainder takes the dividend's sign: -7 % 3 gives -1 and 7 % -3 gives 1.
        row("-7 % 3", "-1");
        row("7 % -3", "1");
        row("5 % 0", "nan");
        row("mod(7, 3)", "1");
        row("1 / 0", "inf");
        row("-1 / 0", "-inf");
        row("0 / 0", "nan");
        // Halves round away from zero (2.5 to 3, -2.5 to -3, -0.5 to -1). 0.49999999999999994 must
        // give 0, which rules out adding 0.5 and flooring, because that sum rounds to 1.0 in
        // double.
        row("round(2.5)", "3");
        row("round(-2.5)", "-3");
        row("round(-0.5)", "-1");
        row("round(0.49999999999999994)", "0");
        row("floor(-1.5)", "-2");
        row("ceil(-1.5)", "-1");
        row("max(1, 5, 3)", "5");
        row("min(4, 2, 8, 1, 9)", "1");
        // NaN wins only in the first position: max(nan, 1) is nan, but a NaN after the first
        // argument is passed over, as in max(1, nan, 2) giving 2.
        row("max(0 / 0, 1)", "nan");
        row("max(1, 0 / 0, 2)", "2");
        row("min(3, 0 / 0)", "3");
        // The sign of the infinity shows which zero was picked: max(0, -0) must yield -0 and
        // min(0, -0) must yield +0.
        row("1 / max(0, -0)", "-inf");
        row("1 / min(0, -0)", "inf");
        row("sqrt(-1)", "nan");
        row("pow(2, 10)", "1024");
        // atan2(1, 0) is pi/2, so doubling it prints pi to 16 significant digits.
        row("atan2(1, 0) * 2", "3.141592653589793");
        row("abs(-3)", "3");
        row("1 / abs(-0)", "inf");
        row("pi", "3.141592653589793");
        row("sin(0) + cos(0) + tan(0)", "1");
        row("asin(1) - acos(0) + atan(0)", "0");
        // A hex literal and a leading-dot decimal both parse: 16 + 0.5.
        row("0x10 + .5", "16.5");
        row("max(1)", "Function max() expects at least 2 arguments");
        row("min()", "Function min() expects at least 2 arguments");
        row("sqrt(1, 2)", "Function sqrt() expects 1 argument");
        row("foo(1)", "Undefined function foo()");
        row("x + 1", "Undefined variable x");
        // Without boolSymbols, == is reported as an undefined operator; the same text with the
        // flag set gives 1 further down.
        row("1 == 1", "Undefined infix operator ==");
        row("5!", "Undefined postfix operator !");
        // A bare comma, and a subscript, call or bracket list with no name before it, are all
        // rejected at the token.
        row("(1, 2)", "Unexpected token `,`");
        row("2[0]", "Unexpected token `[`");
        row("2(3)", "Unexpected token `(`");
        row("[1, 2]", "Unexpected token `[`");
        row("a[0]", "Undefined array a[]");
        row("1 == 1", "1", true);
        row("3 > 2", "1", true);
        row("2 >= 3", "0", true);
        row("2 < 3", "1", true);
        row("3 <= 3", "1", true);
        row("!0", "1", true);
        row("!5", "0", true);
        row("0 && 1", "0", true);
        row("0 || 2", "1", true);
        row("1 ? 10 : 20", "10", true);
        row("0 ? 10 : 20", "20", true);
        row("0 ?: 7", "7", true);
        row("4 ?: 7", "4", true);
        // NaN counts as true in a condition and in &&, while NaN == NaN is false and NaN != NaN is
        // true.
        row("(0 / 0) ? 1 : 2", "1", true);
        row("(0 / 0) == (0 / 0)", "0", true);
        row("(0 / 0) != (0 / 0)", "1", true);
        row("(0 / 0) && 1", "1", true);
        // true and false come only with boolSymbols; the next row shows true is an undefined
        // variable without them.
        row("true + false", "1", true);
        row("true", "Undefined variable true");
        // No short-circuit: an error in either operand is raised.
        row("0 && x", "Undefined variable x", true);
        row("1 ? 2 : x", "Undefined variable x", true);
    }
    void standardSymbols()
    {
        QFETCH(QString, text);
        QFETCH(bool, boolSymbols);
        QFETCH(QString, result);
        // Options is wrapped explicitly so both branches of ?: have one type.
        const Options options = boolSymbols ? Options(Options::boolSymbols) : Options();
        QCOMPARE(outcome(text.toStdString(), options), result);
        // The second pass keeps every node, so each row must give the same text whether folded at
        // construction or computed at evaluation.
        QCOMPARE(outcome(text.toStdString(), options | Options::noOptimize), result);
    }

    void folding()
    {
        const Expression sum("2 + 3 * 4");
        // With only literals, the whole tree folds to one literal and no symbols are left.
        QVERIFY(sum.root().isLiteral());
        QVERIFY(sum.symbols().empty());

        const Expression::Constants x{{"x", 2}};
        // Constants are substituted like literals, so x + 1 with x = 2 folds to 3.
        const Expression folded(Expression::parse("x + 1"), Options(), x);
        QVERIFY(folded.root().isLiteral());
        QCOMPARE(folded.evaluate(), 3.0);

        // noOptimize keeps the tree, and symbols() then reports x and + once each.
        const Expression unfolded(Expression::parse("x + 1"), Options::noOptimize, x);
        QVERIFY(!unfolded.root().isLiteral());
        QCOMPARE(unfolded.evaluate(), 3.0);
        QCOMPARE(unfolded.symbols().size(), size_t(2));
        QVERIFY(containsSymbol(unfolded.symbols(), Symbol::variable("x")));
        QVERIFY(containsSymbol(unfolded.symbols(), Symbol::infix("+")));
    }

    void callerOperatorsFoldOnlyWhenPure()
    {
        int calls = 0;
        SymbolTable symbols;
        // The callback returns 10 * a + b, so 1 + 2 gives 12 and is told apart from the standard
        // +. The call count shows that default options never run it at construction but run it at
        // every evaluate.
        symbols.insert(Symbol::infix("+"), [&calls](std::span<const double> v) {
            ++calls;
            return v[0] * 10 + v[1];
        });
        const Expression impure(Expression::parse("1 + 2"), Options(), {}, {}, symbols);
        QCOMPARE(calls, 0);
        QCOMPARE(impure.evaluate(), 12.0);
        QCOMPARE(impure.evaluate(), 12.0);
        QCOMPARE(calls, 2);

        calls = 0;
        // pureSymbols lets the callback run once at construction, and the folded result is reused
        // afterwards.
        const Expression pure(Expression::parse("1 + 2"), Options::pureSymbols, {}, {}, symbols);
        QCOMPARE(calls, 1);
        QCOMPARE(pure.evaluate(), 12.0);
        QCOMPARE(calls, 1);
    }

    void callerVariablesRunAtEveryEvaluation()
    {
        int calls = 0;
        SymbolTable symbols;
        // The variable returns its own call count. Results of 1 and then 2 prove it runs at each
        // evaluation even with pureSymbols set.
        symbols.insert(Symbol::variable("x"), [&calls](auto) { return double(++calls); });
        const Expression expression(Expression::parse("x + 0"), Options::pureSymbols, {}, {},
                                    symbols);
        QCOMPARE(expression.evaluate(), 1.0);
        QCOMPARE(expression.evaluate(), 2.0);
        // A constant of the same name wins.
        const Expression constant(Expression::parse("x + 0"), Options::pureSymbols, {{"x", 7}}, {},
                                  symbols);
        QCOMPARE(constant.evaluate(), 7.0);
        // The count stays at 2 because the constant x meant the callback was never called.
        QCOMPARE(calls, 2);
    }

    void constantsBeatStandardVariables()
    {
        // A constant named pi replaces the standard pi.
        const Expression expression(Expression::parse("pi"), Options(), {{"pi", 3}});
        QCOMPARE(expression.evaluate(), 3.0);
    }

    void arrays_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("folds");
        QTest::newRow("a[1]") << "a[1]"
                              << "20" << true;
        // Fractional indices truncate (2.7 reads index 2, 1.9 reads index 1), and in-range reads
        // fold to a literal.
        QTest::newRow("a[2.7]") << "a[2.7]"
                                << "30" << true;
        QTest::newRow("a[1.9]") << "a[1.9]"
                                << "20" << true;
        QTest::newRow("a[3]") << "a[3]"
                              << "Index 3 out of bounds for array a[]" << false;
        QTest::newRow("a[-1]") << "a[-1]"
                               << "Index -1 out of bounds for array a[]" << false;
        // Negative fractions are rejected rather than truncated to 0, and NaN and 1e300 are out of
        // bounds too. A failed read does not fold, so the error comes from evaluate().
        QTest::newRow("a[-0.5]") << "a[-0.5]"
                                 << "Index -0.5 out of bounds for array a[]" << false;
        QTest::newRow("a[nan]") << "a[0 / 0]"
                                << "Index nan out of bounds for array a[]" << false;
        QTest::newRow("a[1e300]") << "a[1e300]"
                                  << "Index 1e+300 out of bounds for array a[]" << false;
        QTest::newRow("b[0]") << "b[0]"
                              << "Undefined array b[]" << false;
    }
    void arrays()
    {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QFETCH(bool, folds);
        const Expression expression(Expression::parse(text.toStdString()), Options(), {},
                                    {{"a", {10, 20, 30}}});
        QCOMPARE(outcome(expression), result);
        QCOMPARE(expression.root().isLiteral(), folds);
    }

    void callerFunctionArities()
    {
        SymbolTable symbols;
        // Only the exact two-argument form is registered. f(1) matches the name and reports an
        // arity error naming 2, not an undefined function.
        symbols.insert(Symbol::function("f", 2),
                       [](std::span<const double> v) { return v[0] + v[1]; });
        const Expression good(Expression::parse("f(1, 2)"), Options(), {}, {}, symbols);
        QCOMPARE(good.evaluate(), 3.0);
        const Expression bad(Expression::parse("f(1)"), Options(), {}, {}, symbols);
        QCOMPARE(outcome(bad), "Function f() expects 2 arguments");
    }

    void resolvers()
    {
        // The resolver answers only for f with an arity identical to exactly(count), and returns
        // an empty SymbolFunction for every other symbol.
        auto answeringFor = [](int64_t count) {
            return Expression::Resolver([count](const Symbol& symbol) -> SymbolFunction {
                if (symbol.kind() == Symbol::Kind::function && symbol.name() == "f" &&
                    symbol.arity().isIdenticalTo(ExpressionArity::exactly(count)))
                    return [](auto) { return 1.0; };
                return {};
            });
        };
        const auto call = Expression::parse("f(1)");
        // The test expects count 2 to give an arity error, count 11 to give an undefined function
        // and count 1 to evaluate to 1.
        QCOMPARE(outcome(Expression(call, answeringFor(2))), "Function f() expects 2 arguments");
        QCOMPARE(outcome(Expression(call, answeringFor(11))), "Undefined function f()");
        QCOMPARE(outcome(Expression(call, answeringFor(1))), "1");
        // The resolver initialisers always know the boolean symbols.
        QCOMPARE(outcome(Expression(Expression::parse("2 > 1"), answeringFor(1))), "1");
        int calls = 0;
        // Two resolvers are passed: one answers x with a counting callback, the other answers f. x
        // * 2 gives 2 and then 4, so x is re-run at each evaluation.
        const Expression impure(
            Expression::parse("x * 2"), Expression::Resolver([&calls](const Symbol& symbol) {
                return symbol == Symbol::variable("x")
                           ? SymbolFunction([&calls](auto) { return double(++calls); })
                           : SymbolFunction();
            }),
            answeringFor(1));
        QCOMPARE(impure.evaluate(), 2.0);
        QCOMPARE(impure.evaluate(), 4.0);
    }

    void composedConditional()
    {
        SymbolTable symbols;
        // With caller ? and :, "1 ? 2 : 3" is worked out as ? first, giving 1 * 100 + 2 = 102, and
        // then : gives 102 + 3 / 10 = 102.3.
        symbols.insert(Symbol::infix("?"),
                       [](std::span<const double> v) { return v[0] * 100 + v[1]; });
        symbols.insert(Symbol::infix(":"),
                       [](std::span<const double> v) { return v[0] + v[1] / 10; });
        const Expression composed(Expression::parse("1 ? 2 : 3"), Options(), {}, {}, symbols);
        QCOMPARE(composed.evaluate(), 102.3);
        // The two-operand form has no composed meaning: an arity error, not a read past the
        // two values.
        const Expression shortForm(Expression::parse("1 ?: 2"), Options(), {}, {}, symbols);
        QCOMPARE(outcome(shortForm), "Ternary operator ?: expects 3 arguments");
        // With boolSymbols, the test expects the standard ternary to answer 2 instead of the
        // caller's ? and :.
        const Expression standard(Expression::parse("1 ? 2 : 3"), Options::boolSymbols, {}, {},
                                  symbols);
        QCOMPARE(standard.evaluate(), 2.0);
    }

    void tableFunctionsCalledWithTooFewValues_data()
    {
        // Each row calls a standard table entry directly with too few values. It must throw
        // arityMismatch with the shown text rather than index past the span.
        QTest::addColumn<Symbol>("symbol");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("error");
        QTest::newRow("max") << Symbol::function("max", ExpressionArity::atLeast(2)) << 1
                             << "Function max() expects at least 2 arguments";
        QTest::newRow("pow") << Symbol::function("pow", 2) << 1
                             << "Function pow() expects 2 arguments";
        QTest::newRow("sqrt") << Symbol::function("sqrt", 1) << 0
                              << "Function sqrt() expects 1 argument";
        QTest::newRow("+") << Symbol::infix("+") << 1 << "Infix operator + expects 2 arguments";
        QTest::newRow("prefix -") << Symbol::prefix("-") << 0
                                  << "Prefix operator - expects 1 argument";
        QTest::newRow("?:") << Symbol::infix("?:") << 1
                            << "Ternary operator ?: expects 3 arguments";
        QTest::newRow("!") << Symbol::prefix("!") << 0 << "Prefix operator ! expects 1 argument";
    }
    void tableFunctionsCalledWithTooFewValues()
    {
        QFETCH(Symbol, symbol);
        QFETCH(int, count);
        QFETCH(QString, error);
        const SymbolFunction* function = Expression::mathSymbols().find(symbol);
        if (!function)
            function = Expression::boolSymbols().find(symbol);
        QVERIFY(function);
        // count copies of 1.0; a count of 0 passes an empty span.
        const std::vector<double> values(size_t(count), 1.0);
        try {
            (*function)(values);
            QFAIL("expected an arity error");
        } catch (const ExpressionError& thrown) {
            QCOMPARE(thrown.kind(), ExpressionError::Kind::arityMismatch);
            QCOMPARE(QString::fromStdString(thrown.description()), error);
        }
    }

    void errorsWhileFoldingAreRaisedAtEvaluation()
    {
        int calls = 0;
        SymbolTable symbols;
        // pureSymbols makes construction try fail(1) once. The error is held back, the node stays
        // unfolded, and each of the two evaluations runs it again, for 3 calls in all.
        symbols.insert(Symbol::function("fail", 1), [&calls](auto) -> double {
            ++calls;
            throw std::runtime_error("no");
        });
        const Expression expression(Expression::parse("fail(1) + 1"), Options::pureSymbols, {}, {},
                                    symbols);
        QCOMPARE(calls, 1);
        QVERIFY(!expression.root().isLiteral());
        QCOMPARE(outcome(expression), "no");
        QCOMPARE(outcome(expression), "no");
        QCOMPARE(calls, 3);
    }

    void sameNameCallerFunctionIsReported()
    {
        SymbolTable symbols;
        // Only a three-argument g exists, so g(1) names 3 in its arity error.
        symbols.insert(Symbol::function("g", 3), [](auto) { return 0.0; });
        const Expression expression(Expression::parse("g(1)"), Options(), {}, {}, symbols);
        QCOMPARE(outcome(expression), "Function g() expects 3 arguments");
    }

    // Input no person types but a paste or a held key can: each either evaluates or ends
    // with an error, within the stack and in time linear in its length.
    void hostileInputs_data()
    {
        // A std::string column, rather than QString, keeps the embedded NUL in the last row
        // intact.
        QTest::addColumn<std::string>("text");
        QTest::addColumn<bool>("boolSymbols");
        QTest::addColumn<QString>("result");
        const QString tooDeep = "Expression nested too deeply";
        // Unclosed or unfinished nesting past the limit gives the depth error, not a missing
        // delimiter.
        QTest::newRow("5,000 unclosed (") << repeated("(", 5000) << false << tooDeep;
        QTest::newRow("4,000 ( as keyed") << repeated("(", 4000) + "1" << false << tooDeep;
        QTest::newRow("10,000 nested sqrt")
            << repeated("sqrt(", 10000) + "4" + repeated(")", 10000) << false << tooDeep;
        QTest::newRow("5,000 [") << repeated("[", 5000) << false << tooDeep;
        QTest::newRow("3,000 calls") << repeated("f(", 3000) << false << tooDeep;
        // Nesting is capped at 256 groups: 256 evaluates to 7 and 257 fails. 128 nested calls also
        // pass.
        QTest::newRow("256 groups")
            << repeated("(", 256) + "7" + repeated(")", 256) << false << "7";
        QTest::newRow("257 groups")
            << repeated("(", 257) + "7" + repeated(")", 257) << false << tooDeep;
        QTest::newRow("128 nested calls")
            << repeated("abs(", 128) + "-2" + repeated(")", 128) << false << "2";
        // Long flat chains must not count as nesting: 19999 copies of "1 + " plus a final 1 sum to
        // 20000.
        QTest::newRow("20,000-term sum") << repeated("1 + ", 19999) + "1" << false << "20000";
        // Each "3 * 2 - 5 + " adds 1, so 25000 repeats give 25000.
        QTest::newRow("100,000-term mix")
            << repeated("3 * 2 - 5 + ", 25000) + "0" << false << "25000";
        // Prefix signs cancel in pairs: 100,000 leave 5 and 99,999 leave -5, with no depth error.
        QTest::newRow("100,000 signs") << repeated("- ", 100000) + "5" << false << "5";
        QTest::newRow("99,999 signs") << repeated("- ", 99999) + "5" << false << "-5";
        // Right-grouping chains nest as deeply as they are long, yet 100,000 ==s must still
        // evaluate to 1.
        QTest::newRow("100,000 right-grouping ==")
            << repeated("1 == ", 100000) + "1" << true << "1";
        // The = chain parses; the error reported is the undefined variable a.
        QTest::newRow("100,000 right-grouping =")
            << repeated("a = ", 100000) + "1" << false << "Undefined variable a";
        // 200 groups stay under the limit, and the even number of signs leaves 5.
        QTest::newRow("200 signs around groups")
            << repeated("-(", 200) + "5" + repeated(")", 200) << false << "5";
        // The message goes on past a NUL.
        QTest::newRow("NUL") << std::string("1 \0 2", 5) << false
                             << QString::fromUtf8("Unexpected token `\0`", 20);
    }
    void hostileInputs()
    {
        QFETCH(std::string, text);
        QFETCH(bool, boolSymbols);
        QFETCH(QString, result);
        const Options options = boolSymbols ? Options(Options::boolSymbols) : Options();
        // The text is parsed once and the same result is shared by both Expressions.
        const ParsedExpression parsed = Expression::parse(text, false);
        QCOMPARE(outcome(Expression(parsed, options)), result);
        // Unfolded, evaluation walks the whole tree.
        QCOMPARE(outcome(Expression(parsed, options | Options::noOptimize)), result);
    }

    void standardTables()
    {
        // The standard tables hold 23 math and 12 boolean symbols. The address check shows
        // mathSymbols() returns one shared table.
        QCOMPARE(Expression::mathSymbols().size(), size_t(23));
        QCOMPARE(Expression::boolSymbols().size(), size_t(12));
        QVERIFY(&Expression::mathSymbols() == &Expression::mathSymbols());
    }
};

TIRVELLE_TEST_MAIN(tst_ExpressionEvaluation)
#include "tst_ExpressionEvaluation.moc"
