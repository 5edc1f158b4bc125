/*
 * Checks the value types used by expressions: how ExpressionArity values match, ExpressionSymbol
 * equality and descriptions, SymbolTable lookup by arity, ExpressionError texts and equality,
 * ExpressionOptions set operations, and the errors and symbol lists that parsing reports. An exact
 * arity equals an at-least arity whose bound it meets, while two at-least arities are equal only
 * with the same bound. Symbols, table lookups and errors all inherit that matching, so it is
 * symmetric but not transitive. Each _data slot feeds rows to a QFETCH-ing slot of the same name.
 */
#include "Brannox/Calculator/Expression.h"
#include "tests/Support/TestMain.h"

#include <cmath>

using namespace Brannox;
using Arity = ExpressionArity;
using Symbol = ExpressionSymbol;
using Error = ExpressionError;

// Registration lets QTest columns and QFETCH carry arity, symbol and error values.
Q_DECLARE_METATYPE(Brannox::ExpressionArity)
Q_DECLARE_METATYPE(Brannox::ExpressionSymbol)
Q_DECLARE_METATYPE(Brannox::ExpressionError)

class tst_ExpressionModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void arityMatching_data()
    {
        QTest::addColumn<Arity>("a");
        QTest::addColumn<Arity>("b");
        QTest::addColumn<bool>("equal");
        // exactly(2) and atLeast(5)-style pairs match when the exact count meets the bound.
        // atLeast(1) and atLeast(2) differ even though both accept 2.
        QTest::newRow("exactly 2, at least 2") << Arity::exactly(2) << Arity::atLeast(2) << true;
        QTest::newRow("at least 2, exactly 5") << Arity::atLeast(2) << Arity::exactly(5) << true;
        QTest::newRow("exactly 1, at least 2") << Arity::exactly(1) << Arity::atLeast(2) << false;
        QTest::newRow("at least 1, at least 2") << Arity::atLeast(1) << Arity::atLeast(2) << false;
        QTest::newRow("exactly 2, exactly 3") << Arity::exactly(2) << Arity::exactly(3) << false;
        // A plain integer converts to an exact arity, and any() matches exactly(0).
        QTest::newRow("literal 3, exactly 3") << Arity(3) << Arity::exactly(3) << true;
        QTest::newRow("any, exactly 0") << Arity::any() << Arity::exactly(0) << true;
    }
    void arityMatching()
    {
        QFETCH(Arity, a);
        QFETCH(Arity, b);
        QFETCH(bool, equal);
        QCOMPARE(a == b, equal);
        // Checking both orders requires == to be symmetric.
        QCOMPARE(b == a, equal);
    }

    void arityIsNotTransitive()
    {
        // exactly(3) equals both atLeast(2) and atLeast(3), yet those two differ, so code must not
        // treat == as grouping symbols into classes.
        QVERIFY(Arity::exactly(3) == Arity::atLeast(2));
        QVERIFY(Arity::exactly(3) == Arity::atLeast(3));
        QVERIFY(Arity::atLeast(2) != Arity::atLeast(3));
    }

    void symbolEquality_data()
    {
        QTest::addColumn<Symbol>("a");
        QTest::addColumn<Symbol>("b");
        QTest::addColumn<bool>("equal");
        // Kind is part of a symbol's identity, and function symbols compare by arity matching: max
        // with at least 2 matches max(7) but not max(1).
        QTest::newRow("infix and prefix +") << Symbol::infix("+") << Symbol::prefix("+") << false;
        QTest::newRow("variable and array x")
            << Symbol::variable("x") << Symbol::array("x") << false;
        QTest::newRow("max at least 2, max 7")
            << Symbol::function("max", Arity::atLeast(2)) << Symbol::function("max", 7) << true;
        QTest::newRow("max at least 2, max 1")
            << Symbol::function("max", Arity::atLeast(2)) << Symbol::function("max", 1) << false;
        QTest::newRow("names differ") << Symbol::variable("x") << Symbol::variable("y") << false;
    }
    void symbolEquality()
    {
        QFETCH(Symbol, a);
        QFETCH(Symbol, b);
        QFETCH(bool, equal);
        QCOMPARE(a == b, equal);
    }

    void tableLooksUpByArity()
    {
        SymbolTable table;
        table.insert(Symbol::function("max", Arity::atLeast(2)), [](auto) { return 1.0; });
        table.insert(Symbol::function("f", 1), [](auto) { return 1.0; });
        table.insert(Symbol::function("f", 2), [](auto) { return 2.0; });
        // The lookup matches by arity, so max(7) finds the at-least-2 entry. The two f entries
        // stay separate, giving size 3.
        QVERIFY(table.contains(Symbol::function("max", 7)));
        QVERIFY(!table.contains(Symbol::function("max", 1)));
        QCOMPARE(table.size(), size_t(3));
        // A one-element array stands in as the argument span; these callbacks ignore their values.
        const double none[] = {0};
        QCOMPARE((*table.find(Symbol::function("f", 1)))(none), 1.0);
        QCOMPARE((*table.find(Symbol::function("f", 2)))(none), 2.0);
        QVERIFY(!table.contains(Symbol::function("f", 3)));
    }

    void tablePrefersTheExactArity()
    {
        // at least 1 and exactly 2 both accept two arguments: the exact entry answers.
        SymbolTable table;
        table.insert(Symbol::function("g", Arity::atLeast(1)), [](auto) { return 1.0; });
        table.insert(Symbol::function("g", 2), [](auto) { return 2.0; });
        const double none[] = {0};
        // An exact entry outranks a matching at-least entry, while 3 arguments fall through to the
        // at-least-1 entry.
        QCOMPARE((*table.find(Symbol::function("g", 2)))(none), 2.0);
        QCOMPARE((*table.find(Symbol::function("g", 3)))(none), 1.0);
        // Inserting an existing exact symbol replaces its callback, so the size stays 2.
        table.insert(Symbol::function("g", 2), [](auto) { return 3.0; });
        QCOMPARE(table.size(), size_t(2));
        QCOMPARE((*table.find(Symbol::function("g", 2)))(none), 3.0);
    }

    void descriptions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        auto row = [](const char* name, const std::string& text, const char* expected) {
            QTest::newRow(name) << QString::fromStdString(text) << QString::fromUtf8(expected);
        };
        // Only a count of 1 takes the singular "argument"; 0 takes the plural.
        row("at least 1", Arity::atLeast(1).description(), "at least 1 argument");
        row("exactly 0", Arity::exactly(0).description(), "0 arguments");
        row("exactly 1", Arity::exactly(1).description(), "1 argument");
        row("at least 2", Arity::atLeast(2).description(), "at least 2 arguments");
        // ?:, [] and () get their own operator names instead of the generic infix wording.
        row("ternary", Symbol::infix("?:").description(), "ternary operator ?:");
        row("subscript", Symbol::infix("[]").description(), "subscript operator []");
        row("call", Symbol::infix("()").description(), "function call operator ()");
        row("infix", Symbol::infix("+").description(), "infix operator +");
        row("prefix", Symbol::prefix("-").description(), "prefix operator -");
        row("postfix", Symbol::postfix("!").description(), "postfix operator !");
        row("function", Symbol::function("foo", 2).description(), "function foo()");
        row("array", Symbol::array("a").description(), "array a[]");
        row("variable", Symbol::variable("x").description(), "variable x");
        row("quoted with tab", Symbol::variable("\"ab\t\"").description(), "variable \"ab\\t\"");
        row("quoted escapes", Symbol::variable(std::string("'\0\n\r\\'", 6)).description(),
            "variable '\\0\\n\\r\\'");
        row("quoted unprintable", Symbol::variable("`a\x7f\xc2\xa0\u00e9\u0301`").description(),
            "variable `a\\u{7F}\\u{A0}\u00e9\u0301`");
        // A lone quote or a name with no quotes is printed raw, tab included.
        row("quote alone", Symbol::variable("\"").description(), "variable \"");
        row("unquoted stays", Symbol::variable("a\tb").description(), "variable a\tb");
    }
    void descriptions()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    void errorTexts_data()
    {
        QTest::addColumn<Error>("error");
        QTest::addColumn<QString>("expected");
        // Error texts start with a capital letter where symbol descriptions start lower-case, and
        // what() must equal description().
        QTest::newRow("empty") << Error::emptyExpression() << "Empty expression";
        QTest::newRow("token") << Error::unexpectedToken(")") << "Unexpected token `)`";
        QTest::newRow("delimiter") << Error::missingDelimiter("]") << "Missing `]`";
        QTest::newRow("message") << Error::message("Out of paper") << "Out of paper";
        QTest::newRow("undefined")
            << Error::undefinedSymbol(Symbol::variable("x")) << "Undefined variable x";
        QTest::newRow("infix arity")
            << Error::arityMismatch(Symbol::infix("+")) << "Infix operator + expects 2 arguments";
        // The call operator needs at least 1 argument, a subscript 1 and a variable 0.
        QTest::newRow("call arity") << Error::arityMismatch(Symbol::infix("()"))
                                    << "Function call operator () expects at least 1 argument";
        QTest::newRow("ternary arity") << Error::arityMismatch(Symbol::infix("?:"))
                                       << "Ternary operator ?: expects 3 arguments";
        QTest::newRow("subscript arity") << Error::arityMismatch(Symbol::infix("[]"))
                                         << "Subscript operator [] expects 1 argument";
        QTest::newRow("variable arity")
            << Error::arityMismatch(Symbol::variable("x")) << "Variable x expects 0 arguments";
        QTest::newRow("array arity")
            << Error::arityMismatch(Symbol::array("a")) << "Array a[] expects 1 argument";
        QTest::newRow("function arity")
            << Error::arityMismatch(Symbol::function("max", Arity::atLeast(2)))
            << "Function max() expects at least 2 arguments";
        QTest::newRow("bounds fraction") << Error::arrayBounds(Symbol::array("a"), 2.5)
                                         << "Index 2.5 out of bounds for array a[]";
        // A whole index prints with no decimal part: 5, not 5.0.
        QTest::newRow("bounds whole")
            << Error::arrayBounds(Symbol::array("a"), 5) << "Index 5 out of bounds for array a[]";
    }
    void errorTexts()
    {
        QFETCH(Error, error);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(error.description()), expected);
        QCOMPARE(QString::fromUtf8(error.what()), expected);
    }

    void errorEquality()
    {
        // An empty expression compares equal to an unexpected empty token.
        QVERIFY(Error::emptyExpression() == Error::unexpectedToken(""));
        // Arity errors compare through symbol matching, so at-least-1 f equals f(3).
        QVERIFY(Error::arityMismatch(Symbol::function("f", Arity::atLeast(1))) ==
                Error::arityMismatch(Symbol::function("f", 3)));
        QVERIFY(Error::arrayBounds(Symbol::array("a"), 1) ==
                Error::arrayBounds(Symbol::array("a"), 1));
        // A NaN index makes two otherwise equal bounds errors unequal, because NaN never equals
        // itself.
        QVERIFY(!(Error::arrayBounds(Symbol::array("a"), NAN) ==
                  Error::arrayBounds(Symbol::array("a"), NAN)));
        // Same text but a different error kind compares unequal.
        QVERIFY(!(Error::unexpectedToken("x") == Error::missingDelimiter("x")));
    }

    void options()
    {
        using Options = ExpressionOptions;
        const Options both{Options::boolSymbols, Options::pureSymbols};
        // The two flags together have raw value 12.
        QCOMPARE(both.rawValue(), 12);
        QVERIFY(both.contains(Options::boolSymbols));
        QVERIFY(!both.contains(Options::noOptimize));
        // - removes a flag and ^ toggles one off when it is present.
        QCOMPARE((both - Options::boolSymbols), Options(Options::pureSymbols));
        QCOMPARE((both ^ Options::pureSymbols), Options(Options::boolSymbols));
        QVERIFY(Options(Options::noOptimize).isDisjointWith(both));
        QVERIFY(Options().isEmpty());
        QVERIFY(Options(Options::boolSymbols).isSubsetOf(both));
    }

    void parsedError()
    {
        // "1 2" fails at the second token, and the failure is carried in error() rather than
        // thrown.
        const auto failed = Expression::parse("1 2", false);
        QVERIFY(failed.error().has_value());
        QCOMPARE(QString::fromStdString(failed.error()->description()), "Unexpected token `2`");
        QVERIFY(!Expression::parse("1 + 2", false).error().has_value());
    }

    void symbolSets()
    {
        const auto parsed = Expression::parse("1 + 2", false);
        // Before an Expression folds it, the parsed tree lists + once. Folding "1 + 2" then leaves
        // no symbols.
        QCOMPARE(parsed.symbols().size(), size_t(1));
        QVERIFY(parsed.symbols().front() == Symbol::infix("+"));
        QVERIFY(Expression(parsed).symbols().empty());
        // Each symbol once.
        QCOMPARE(Expression::parse("x + x + x", false).symbols().size(), size_t(2));
    }
};

TIRVELLE_TEST_MAIN(tst_ExpressionModel)
#include "tst_ExpressionModel.moc"
