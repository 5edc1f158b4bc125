/*
 * Checks how expressions print back to text. parsedTrees parses a string without the cache and
 * compares description() with the expected text. builtTrees builds Subexpression nodes directly,
 * to reach shapes and numbers the parser does not produce. The last two slots cover 20000-level
 * trees and expressions whose constant parts are folded when an Expression is made.
 */
#include "Brannox/Calculator/Expression.h"
#include "Brannox/Calculator/ExpressionPrinter.h"
#include "tests/Support/TestMain.h"

#include <cmath>
#include <limits>

using namespace Brannox;
using Symbol = ExpressionSymbol;

// Registers Subexpression with Qt's meta-type system so it can be a column of builtTrees_data.
Q_DECLARE_METATYPE(Brannox::Subexpression)

namespace {

Subexpression variable(const char* name)
{
    return Subexpression::symbol(Symbol::variable(name));
}

QString printed(const Subexpression& node)
{
    return QString::fromStdString(node.description());
}

} // namespace

class tst_ExpressionPrinter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parsedTrees_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("printed");
        auto row = [](const char* text, const char* printed) {
            QTest::newRow(text) << QString::fromUtf8(text) << QString::fromUtf8(printed);
        };
        row("(a + b) * c", "(a + b) * c");
        row("a * b + c", "a * b + c");
        // a - (b - c) keeps its parentheses because minus groups left, while (a - b) - c loses
        // them; for right-grouping = it is the other way round.
        row("a - (b - c)", "a - (b - c)");
        row("(a - b) - c", "a - b - c");
        row("a = (b = c)", "a = b = c");
        row("(a = b) = c", "(a = b) = c");
        row("a ? b : c", "a ? b : c");
        row("a?b:c", "a ? b : c");
        row("(a ? b : c) + 1", "(a ? b : c) + 1");
        row("a ?: b", "a ?: b");
        row("-a", "-a");
        // Nested prefix operators stay parenthesized rather than printed as adjacent signs.
        row("-(-a)", "-(-a)");
        row("!(!a)", "!(!a)");
        row("-(a + b)", "-(a + b)");
        row("-5", "-5");
        row("5!", "5!");
        row("(a + b)%", "(a + b)%");
        row("x!", "x!");
        row("-f(x)", "-f(x)");
        row("-a[1]", "-a[1]");
        row("f(x, y)", "f(x, y)");
        // A comma expression passed as one argument keeps its parentheses, while at top level (1,
        // 2) prints bare.
        row("f((a, b))", "f((a, b))");
        row("[1, 2, 3]", "[1, 2, 3]");
        row("a[i]", "a[i]");
        row("m[1][2]", "m[1][2]");
        row("2[0]", "2[0]");
        row("(1, 2)", "1, 2");
        row("f(x)(y)", "f(x)(y)");
        row("f(x)(1, 2)", "f(x)(1, 2)");
        row("f(x)()", "f(x)()");
        row("2(3)", "2(3)");
        row("3.0", "3");
        row("0.5", "0.5");
        // Whole numbers up to at least 1e18 print in full, without an exponent.
        row("1e18", "1000000000000000000");
        // 9223372036854775807 rounds to 2^63 as a double and prints in exponent form, while
        // 9223372036854774784 (2^63 - 1024, the largest double below it) prints in full.
        row("9223372036854775807", "9.223372036854776e+18");
        row("9223372036854774784", "9223372036854774784");
        // Small values get a two-digit exponent, as 1e-05, while 0.0001 stays in fixed notation.
        row("1e-5", "1e-05");
        row("0.0001", "0.0001");
        row("123456.789", "123456.789");
        row("1e300 * 10", "1e+300 * 10");
        row("a and b", "a and b");
        row("\"\\tab\"", "\"\\tab\"");
        row("\"\\u{1}\"", "\"\\u{1}\"");
        // A failed parse prints what was read up to the failure.
        row("1 )", "1 ");
        // The whole text is printed here, since the failure is found only after reading it.
        row("( 1 ) 2 ( )", "( 1 ) 2 ( )");
    }
    void parsedTrees()
    {
        QFETCH(QString, text);
        QFETCH(QString, printed);
        QCOMPARE(QString::fromStdString(Expression::parse(text.toStdString(), false).description()),
                 printed);
    }

    void builtTrees_data()
    {
        QTest::addColumn<Subexpression>("node");
        QTest::addColumn<QString>("printed");
        const auto a = variable("a");
        const auto b = variable("b");
        QTest::newRow("word prefix")
            << Subexpression::symbol(Symbol::prefix("not"), {a}) << "not(a)";
        QTest::newRow("prefix of a postfix")
            << Subexpression::symbol(Symbol::prefix("-"),
                                     {Subexpression::symbol(Symbol::postfix("!"), {a})})
            << "-(a!)";
        QTest::newRow("dot operator") << Subexpression::symbol(Symbol::prefix("."), {a}) << ".(a)";
        // Negative zero prints without its sign.
        QTest::newRow("minus zero") << Subexpression::literal(-0.0) << "0";
        QTest::newRow("2^63") << Subexpression::literal(0x1p63) << "9.223372036854776e+18";
        // -2^63 fits in a signed 64-bit integer and prints in full, while +2^63 does not and keeps
        // the exponent form.
        QTest::newRow("-2^63") << Subexpression::literal(-0x1p63) << "-9223372036854775808";
        QTest::newRow("infinity") << Subexpression::literal(INFINITY) << "inf";
        QTest::newRow("minus infinity") << Subexpression::literal(-INFINITY) << "-inf";
        QTest::newRow("nan") << Subexpression::literal(std::nan("")) << "nan";
        // A NaN with its sign bit set still prints as plain nan.
        QTest::newRow("minus nan") << Subexpression::literal(-std::nan("")) << "nan";
        QTest::newRow("third") << Subexpression::literal(1.0 / 3) << "0.3333333333333333";
        QTest::newRow("smallest") << Subexpression::literal(
                                         std::numeric_limits<double>::denorm_min())
                                  << "5e-324";
        QTest::newRow("largest") << Subexpression::literal(std::numeric_limits<double>::max())
                                 << "1.7976931348623157e+308";
        // A () node holding only the callee prints an empty argument list.
        QTest::newRow("computed call, no arguments")
            << Subexpression::symbol(Symbol::infix("()"), {a}) << "a()";
        // The callee of () is printed without parentheses even when it is a sum, giving a + b(b).
        QTest::newRow("computed call of a sum")
            << Subexpression::symbol(Symbol::infix("()"),
                                     {Subexpression::symbol(Symbol::infix("+"), {a, b}), b})
            << "a + b(b)";
        // An error node prints its read-so-far text, here x, parenthesized under the prefix
        // operator.
        QTest::newRow("error operand")
            << Subexpression::symbol(
                   Symbol::prefix("-"),
                   {Subexpression::error(ExpressionError::emptyExpression(), "x")})
            << "-(x)";
    }
    void builtTrees()
    {
        QFETCH(Subexpression, node);
        QFETCH(QString, printed);
        QCOMPARE(::printed(node), printed);
    }

    // A left-leaning sum must print back unchanged, and 20000 prefix minuses must print as nested
    // groups around -5.
    void deepTreesPrint()
    {
        std::string sum = "1";
        for (int i = 0; i < 20000; ++i)
            sum += " + 1";
        QCOMPARE(Expression::parse(sum, false).description(), sum);

        std::string signs;
        for (int i = 0; i < 20000; ++i)
            signs += "- ";
        std::string printed;
        // Starts at 1 because the innermost minus prints right against the literal as -5; only the
        // outer 19999 get -( and a closing parenthesis.
        for (int i = 1; i < 20000; ++i)
            printed += "-(";
        printed += "-5";
        printed += std::string(19999, ')');
        QCOMPARE(Expression::parse(signs + "5", false).description(), printed);
    }

    void boundTreesPrintFoldedParts()
    {
        // Making an Expression folds constant parts before printing: 1/0 becomes inf, -0 becomes
        // 0, and 2 + 3 becomes 5.
        QCOMPARE(QString::fromStdString(Expression("1/0").description()), "inf");
        QCOMPARE(QString::fromStdString(Expression("-0").description()), "0");
        QCOMPARE(QString::fromStdString(Expression("x * (2 + 3)").description()), "x * 5");
    }
};

TIRVELLE_TEST_MAIN(tst_ExpressionPrinter)
#include "tst_ExpressionPrinter.moc"
