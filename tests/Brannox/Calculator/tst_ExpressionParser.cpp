/*
 * Checks the calculator's expression parser through Qt Test data-driven slots: each `_data` slot
 * fills a table, and the matching slot fetches one row at a time and compares the parsed tree
 * (rendered by qtreeText) or the error and the text read before it with the expected strings.
 * Further slots parse from a caller's stream up to a delimiter, query the operator precedence
 * table, parse a 10000-step sum, and exercise the parse cache. The cache slots cover the shared
 * cache, a small cache's least-recently-used eviction, and use from four threads at once. init
 * empties the shared cache before each slot, so no slot sees entries left by another.
 */
#include "Brannox/Calculator/Expression.h"
#include "Brannox/Calculator/ExpressionParseCache.h"
#include "Brannox/Calculator/OperatorPrecedence.h"
#include "tests/Brannox/Calculator/ExpressionTreeText.h"
#include "tests/Support/TestMain.h"

#include <thread>

using namespace Brannox;
using Tirvelle::Test::qtreeText;

class tst_ExpressionParser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init before each test function, so a cache hit from an earlier slot cannot
    // stand in for a fresh parse here.
    void init() { Expression::clearCache(); }

    void trees_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tree");
        // The input text doubles as the row name, so a failing row is reported by its expression.
        auto row = [](const char* text, const char* tree) {
            QTest::newRow(text) << QString::fromUtf8(text) << QString::fromUtf8(tree);
        };
        row("1 + 2 * 3", "+(1, *(2, 3))");
        row("1 * 2 + 3", "+(*(1, 2), 3)");
        // Minus of equal precedence groups to the left: 2 - 3 - 4 is read as (2 - 3) - 4.
        row("2 - 3 - 4", "-(-(2, 3), 4)");
        // = and < group to the right, so the later pair is nested inside the first.
        row("a = b = c", "=(a, =(b, c))");
        row("a < b < c", "<(a, <(b, c))");
        // ^ groups to the left here, so 2 ^ 3 ^ 4 is (2 ^ 3) ^ 4.
        row("2 ^ 3 ^ 4", "^(^(2, 3), 4)");
        // ^ binds more loosely than + in this grammar: 1 + 2 ^ 3 parses as (1 + 2) ^ 3.
        row("1 + 2 ^ 3", "^(+(1, 2), 3)");
        row("(1 + 2) * 3", "*(+(1, 2), 3)");
        row("-5", "prefix -(5)");
        row("- 5", "prefix -(5)");
        // In each spacing shown, a minus after an operand is infix; at the start of the text it is
        // prefix.
        row("a - b", "-(a, b)");
        row("a-b", "-(a, b)");
        row("a -b", "-(a, b)");
        row("a- b", "-(a, b)");
        row("2*-3", "*(2, prefix -(3))");
        row("2 * - 3", "*(2, prefix -(3))");
        // A % right after an operand is postfix, so the following minus becomes infix: (2%) - 3.
        row("2%-3", "-(postfix %(2), 3)");
        row("5!", "postfix !(5)");
        row("5 !", "postfix !(5)");
        row("a and b", "and(a, b)");
        // A word between two operands acts as an infix operator named by that word, and a word
        // after the last operand becomes a postfix operator, as 2 pi shows.
        row("a b c", "b(a, c)");
        row("2 pi", "postfix pi(2)");
        row("a ? b : c", "?:(a, b, c)");
        row("a ?: b", "?:(a, b)");
        // The conditional groups to the left: the first ?: becomes the condition of the second.
        row("a ? b : c ? d : e", "?:(?:(a, b, c), d, e)");
        row("f(x, y)", "function f(x, y)");
        row("f()", "function f()");
        row("f (x)", "function f(x)");
        // Arguments applied to anything but a plain name become the () operator with the callee as
        // first argument, while (f)(2) still counts as a call of f.
        row("f(x)(y)", "()(function f(x), y)");
        row("2(3)", "()(2, 3)");
        row("(f)(2)", "function f(2)");
        // A name followed by [ is an array access, a bracket list with nothing before it is a call
        // of function [], and indexing any other operand uses the [] operator.
        row("a[1]", "array a(1)");
        row("[1, 2, 3]", "function [](1, 2, 3)");
        row("[]", "function []()");
        row("a[1][2]", "[](array a(1), 2)");
        row("2[0]", "[](2, 0)");
        row("(1, 2)", ",(1, 2)");
        // Here the comma before -b is read as a postfix comma on a, and the minus as infix.
        row("(a, -b)", "-(postfix ,(a), b)");
        row("(a)", "a");
        row("a.", "postfix .(a)");
        row("a..b", "..(a, b)");
        row("a...b", "...(a, b)");
        // The prime belongs to the name, so x' is a single variable.
        row("x' + 1", "+(x', 1)");
        row("\"a b\" * 2", "*(\"a b\", 2)");
        row("-(-a)", "prefix -(prefix -(a))");
        // !! is lexed as one prefix operator, not two.
        row("!!a", "prefix !!(a)");
        row("1 + -2 * 3", "+(1, *(prefix -(2), 3))");
        row("a && b || c", "||(&&(a, b), c)");
        row("a || b && c", "||(a, &&(b, c))");
        row("1 ?? 2", "?\?(1, 2)");
    }
    void trees()
    {
        QFETCH(QString, text);
        QFETCH(QString, tree);
        // Passing false keeps the parse out of the shared cache, as cacheKeepsAndForgets checks
        // with "3".
        QCOMPARE(qtreeText(Expression::parse(text.toStdString(), false).root()), tree);
    }

    void errors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("readSoFar");
        auto row = [](const char* name, const char* text, const char* error, const char* read) {
            QTest::newRow(name) << QString::fromUtf8(text) << QString::fromUtf8(error)
                                << QString::fromUtf8(read);
        };
        row("empty", "", "Empty expression", "");
        row("spaces", "   ", "Empty expression", "   ");
        // readSoFar is the text consumed up to the failure: for () only the ( was read when the
        // empty contents were found.
        row("()", "()", "Empty expression", "(");
        row("+", "+", "Unexpected token `+`", "+");
        row("only operators", "+ -", "Unexpected token `+`", "+ -");
        row("1 2", "1 2", "Unexpected token `2`", "1 2");
        // The stray ) is not consumed, so the text read ends with the 1 and its trailing space.
        row("1 )", "1 )", "Unexpected token `)`", "1 ");
        row("1 ; 2", "1 ; 2", "Unexpected token `;`", "1 ");
        row("f(1,)", "f(1,)", "Unexpected token `)`", "f(1,)");
        row("f(,1)", "f(,1)", "Unexpected token `,`", "f(,");
        row("f(1", "f(1", "Missing `)`", "f(1");
        row("(1", "(1", "Missing `)`", "(1");
        row("[1", "[1", "Missing `]`", "[1");
        row("a[1, 2]", "a[1, 2]", "Array a[] expects 1 argument", "a[1, 2]");
        row("2[1, 2]", "2[1, 2]", "Subscript operator [] expects 1 argument", "2[1, 2]");
        // 0x without digits is a single bad token, and the rest of the text is still read.
        row("0x", "0x + 1", "Unexpected token `0x`", "0x + 1");
        row("unclosed quote", "1 + \"ab", "Missing `\"`", "1 + \"ab");
        // A call of a computed callee without arguments is quoted as the callee and "()".
        row("computed call, no arguments", "( 1 ) 2 ( )", "Unexpected token `2()`", "( 1 ) 2 ( )");
        row("computed call, two arguments", "1 2(3, 4)", "Unexpected token `2(3, 4)`", "1 2(3, 4)");
        row("subscript of subscript", "1 2[1][2]", "Unexpected token `2[1][2]`", "1 2[1][2]");
    }
    void errors()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        QFETCH(QString, readSoFar);
        const auto parsed = Expression::parse(text.toStdString(), false);
        QVERIFY(parsed.error().has_value());
        QCOMPARE(QString::fromStdString(parsed.error()->description()), error);
        // errorText on the root gives the text read up to the failure.
        QCOMPARE(QString::fromStdString(parsed.root().errorText()), readSoFar);
        // The error travels to evaluation; making the expression does not fail.
        try {
            // Wrapping the failed parse in an Expression succeeds; only evaluate throws, and it
            // must carry the same description.
            Expression(parsed).evaluate();
            QFAIL("evaluating a failed parse must throw");
        } catch (const ExpressionError& thrown) {
            QCOMPARE(QString::fromStdString(thrown.description()), error);
        }
    }

    void parseUpTo_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QString>("tree");
        QTest::addColumn<QString>("rest");
        // rest is what the stream still holds after the parse, encoded back to text; the delimiter
        // itself stays unread.
        QTest::newRow("semicolon") << "1 + 2; 3"
                                   << ";"
                                   << "+(1, 2)"
                                   << "; 3";
        QTest::newRow("parenthesis") << "2)"
                                     << ")"
                                     << "2"
                                     << ")";
        QTest::newRow("no delimiter met") << "a * b"
                                          << ";"
                                          << "*(a, b)"
                                          << "";
        // A failed parse still stops at the delimiter, so the caller can go on after it.
        QTest::newRow("failure") << "1 2; 3"
                                 << ";"
                                 << "error(Unexpected token `2`)"
                                 << "; 3";
    }
    void parseUpTo()
    {
        QFETCH(QString, text);
        QFETCH(QString, delimiter);
        QFETCH(QString, tree);
        QFETCH(QString, rest);
        ScalarStream stream("x" + text.toStdString());
        stream.advance(); // the caller's stream need not start at the beginning
        // Parsing from a stream stops before the first listed delimiter and leaves the stream
        // there; when none is met, the whole remainder is read.
        const auto parsed = Expression::parse(stream, {delimiter.toStdString()});
        QCOMPARE(qtreeText(parsed.root()), tree);
        QCOMPARE(QString::fromStdString(ScalarStream::encode(stream.remaining())), rest);
    }

    void precedence_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("takesPrecedence");
        // operatorTakesPrecedence(left, right) is true when left binds first in "x left y right
        // z": equal operators that group left give true, right-grouping ones false.
        QTest::newRow("* over +") << "*"
                                  << "+" << true;
        QTest::newRow("+ not over *") << "+"
                                      << "*" << false;
        QTest::newRow("+ then - groups left") << "+"
                                              << "-" << true;
        QTest::newRow("= groups right") << "="
                                        << "=" << false;
        QTest::newRow("< groups right") << "<"
                                        << "<=" << false;
        QTest::newRow("unknown words at 0") << "foo"
                                            << "+" << true;
        QTest::newRow("[] binds tightest") << "[]"
                                           << "<<" << true;
        QTest::newRow(", binds loosest") << ","
                                         << "=" << false;
    }
    void precedence()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(bool, takesPrecedence);
        QCOMPARE(
            OperatorPrecedence::operatorTakesPrecedence(left.toStdString(), right.toStdString()),
            takesPrecedence);
    }

    // A sum of 10001 terms must parse without error; the loop below then counts its left spine.
    void longSumParsesWithoutDeepRecursion()
    {
        std::string text = "1";
        for (int i = 0; i < 10000; ++i)
            text += " + 1";
        const auto parsed = Expression::parse(text, false);
        QVERIFY(!parsed.error());
        // Left-leaning: walk the spine instead of recursing.
        int depth = 0;
        const Subexpression* node = &parsed.root();
        // Each + node's first argument is the shorter sum to its left, so the walk ends at the
        // leftmost literal after exactly 10000 steps.
        while (node->isSymbol()) {
            QCOMPARE(QString::fromStdString(node->symbol().name()), "+");
            node = &node->arguments().front();
            ++depth;
        }
        QCOMPARE(depth, 10000);
    }

    void cacheKeepsAndForgets()
    {
        // This is the shared cache that parse consults when the second argument is left at its
        // default.
        auto& cache = ExpressionParseCache::shared();
        const auto first = Expression::parse("1 + x");
        QVERIFY(cache.contains("1 + x"));
        // A hit returns the stored tree itself, not a new parse.
        const auto second = Expression::parse("1 + x");
        QVERIFY(&first.root().arguments().front() == &second.root().arguments().front());
        // Dropping just this key makes the next parse build a fresh tree, found at a different
        // address.
        Expression::clearCache("1 + x");
        QVERIFY(!cache.contains("1 + x"));
        const auto third = Expression::parse("1 + x");
        QVERIFY(&first.root().arguments().front() != &third.root().arguments().front());

        Expression::parse("2 +");
        QVERIFY(cache.contains("2 +")); // failures are kept too
        Expression::clearCache();
        QCOMPARE(cache.size(), size_t(0));
        // With false the parse neither reads nor fills the shared cache.
        Expression::parse("3", false);
        QVERIFY(!cache.contains("3"));
    }

    void cacheDropsTheLeastRecentlyUsed()
    {
        // A separate cache holding at most 2 entries, independent of the shared one.
        ExpressionParseCache cache(2);
        cache.store("a", Expression::parse("a", false));
        cache.store("b", Expression::parse("b", false));
        QVERIFY(cache.find("a")); // a is now the most recent
        // Because find refreshed a, storing a third entry evicts b, the least recently used.
        cache.store("c", Expression::parse("c", false));
        QVERIFY(cache.contains("a"));
        QVERIFY(!cache.contains("b"));
        QVERIFY(cache.contains("c"));
        QCOMPARE(cache.size(), size_t(2));
        // clear with a key removes only that entry.
        cache.clear("a");
        QCOMPARE(cache.size(), size_t(1));
    }

    // Four threads parse and evaluate overlapping texts while the shared cache is cleared under
    // them, so hits, misses and clears interleave.
    void cacheUnderConcurrentUse()
    {
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([t] {
                for (int i = 0; i < 500; ++i) {
                    // Each text recurs every 50 iterations: thread 3 at i = 57 evaluates "7 * 3"
                    // and expects 21.
                    const std::string text = std::to_string(i % 50) + " * " + std::to_string(t);
                    // A wrong value ends the whole process, since this lambda runs on a worker
                    // thread outside the test function.
                    if (Expression(text).evaluate() != double(i % 50) * t)
                        std::abort();
                    // i % 97 == 0 holds at 0, 97, 194, 291, 388 and 485, so each thread clears the
                    // cache six times.
                    if (i % 97 == 0)
                        Expression::clearCache();
                }
            });
        }
        for (auto& thread : threads)
            thread.join();
    }
};

TIRVELLE_TEST_MAIN(tst_ExpressionParser)
#include "tst_ExpressionParser.moc"
