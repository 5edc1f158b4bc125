/*
 * Checks the tokenizer on its own. The tokens helper walks a ScalarStream with skipWhitespace and
 * nextToken until no token comes back, naming each token as a number, identifier, operator or
 * error, and reports any text left unread as rest. The tables pin down number formats, dotted and
 * primed names, quoted names with escapes, operator runs, and some non-ASCII characters. Further
 * slots check isValidIdentifier, isValidOperator and the delimiter test, which must not move the
 * stream.
 */
#include "Brannox/Calculator/Expression.h"
#include "Brannox/Calculator/ExpressionPrinter.h"
#include "Brannox/Calculator/ExpressionTokenizer.h"
#include "tests/Support/TestMain.h"

using namespace Brannox;

namespace {

/// Every token of the text: "number 31", "identifier a", "operator ..", "error Missing `)`".
QStringList tokens(const QString& text)
{
    QStringList found;
    ScalarStream stream(text.toStdString());
    // Whitespace is skipped before the first token and again after each one, so nextToken never
    // starts on a space.
    ExpressionTokenizer::skipWhitespace(stream);
    // The loop ends when nextToken yields nothing, even with text left, as with ) or a no-break
    // space.
    while (auto token = ExpressionTokenizer::nextToken(stream)) {
        if (token->isLiteral()) {
            // Numbers are printed back through numberText, so 0x1F shows as 31.
            found << "number " +
                         QString::fromStdString(ExpressionPrinter::numberText(token->value()));
        } else if (token->isError()) {
            found << "error " + QString::fromStdString(token->error().description());
        } else {
            // Only variable symbols are listed as identifiers; every other symbol kind is listed
            // as an operator.
            const bool variable = token->symbol().kind() == ExpressionSymbol::Kind::variable;
            found << (variable ? "identifier " : "operator ") +
                         QString::fromStdString(token->symbol().name());
        }
        ExpressionTokenizer::skipWhitespace(stream);
    }
    // rest shows the text nextToken would not take, encoded back to text.
    if (!stream.atEnd())
        found << "rest " + QString::fromStdString(ScalarStream::encode(stream.remaining()));
    return found;
}

} // namespace

class tst_ExpressionTokenizer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tokens_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        auto row = [](const char* text, QStringList expected) {
            QTest::newRow(text) << QString::fromUtf8(text) << expected;
        };
        // Only a lower-case x after a single leading 0 starts a hex number: 0X1F and 00x1 split
        // into the number 0 and a name.
        row("0x1F", {"number 31"});
        row("0X1F", {"number 0", "identifier X1F"});
        row("00x1", {"number 0", "identifier x1"});
        row("10x", {"number 10", "identifier x"});
        row("0x", {"error Unexpected token `0x`"});
        row("1.5e-3", {"number 0.0015"});
        row(".5", {"number 0.5"});
        row("5e2", {"number 500"});
        row("5E+2", {"number 500"});
        // A dot after digits that no digit follows is left as an operator, and in 5.e3 it starts
        // the name .e3.
        row("5.", {"number 5", "operator ."});
        // An exponent with no digits is not taken, so 5e is the number 5 followed by the name e.
        row("5e", {"number 5", "identifier e"});
        row("5.e3", {"number 5", "identifier .e3"});
        // The second dot starts a new number, .3.
        row("1.2.3", {"number 1.2", "number 0.3"});
        // Dots join name parts into one identifier, and a leading dot before a letter starts a
        // name, while a leading dot before a digit starts a number.
        row("a.b", {"identifier a.b"});
        row("a.b.c", {"identifier a.b.c"});
        row("x.5", {"identifier x.5"});
        row(".x", {"identifier .x"});
        // A trailing dot is not part of the name and becomes the . operator.
        row("a.", {"identifier a", "operator ."});
        row("a..b", {"identifier a", "operator ..", "identifier b"});
        row("a.b.", {"identifier a.b", "operator ."});
        // A prime is accepted only right after a name; after a dot or a second prime it is an
        // error.
        row("a.'", {"identifier a", "operator .", "error Unexpected token `'`"});
        row("x'", {"identifier x'"});
        row("x''", {"identifier x'", "error Unexpected token `'`"});
        row("\"\\tab\"", {"identifier \"\tab\""});
        row("'a\\'b'", {"identifier 'a'b'"});
        row("\"\\u{41}\"", {"identifier \"A\""});
        row("\"\\u{1F600}\\n\"", {"identifier \"\U0001F600\n\""});
        row("\"\\ux\"", {"identifier \"ux\""});
        // A code point above 10FFFF, a surrogate, and empty braces are each rejected, and the
        // closing quote is then reported as an error of its own.
        row("\"\\u{110000}\"", {"error Unexpected token `110000`", "error Unexpected token `\"`"});
        row("\"\\u{D800}\"", {"error Unexpected token `D800`", "error Unexpected token `\"`"});
        row("\"\\u{}\"", {"error Unexpected token `}`", "error Unexpected token `\"`"});
        row("\"\\u{41\"", {"error Unexpected token `\"`"});
        // Running out of text inside the braces reports a missing }.
        row("\"\\u{41", {"error Missing `}`"});
        row("\"", {"error Unexpected token `\"`"});
        // An unterminated quote reports a missing closing quote, even when the text ends in a
        // backslash.
        row("\"ab", {"error Missing `\"`"});
        row("\"ab\\", {"error Missing `\"`"});
        // A minus after + or * starts a new token, so +- and *- split, while -+, -> and ..< each
        // stay one operator.
        row("+-", {"operator +", "operator -"});
        row("*-", {"operator *", "operator -"});
        row("-+", {"operator -+"});
        row("->", {"operator ->"});
        row("..<", {"operator ..<"});
        // U+00AD counts as a name character, alone or inside a name.
        row("\u00ad", {"identifier \u00ad"});
        row("a\u00adb", {"identifier a\u00adb"});
        // The no-break space and the vertical tab are neither skipped nor tokens, so they are left
        // as rest.
        row("\u00a0", {"rest \u00a0"});
        row("\u000b", {"rest \u000b"});
        // Opening brackets and commas are tokens, but a closing ) ends the loop and the rest stays
        // unread.
        row("( [ , ) ]", {"operator (", "operator [", "operator ,", "rest ) ]"});
        row(" \t\r\n1", {"number 1"});
        row("\u2260", {"operator \u2260"});
        row("\u03c0", {"identifier \u03c0"});
    }
    void tokens()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(::tokens(text), expected);
    }

    void validIdentifiers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("abc") << "abc" << true;
        QTest::newRow("_x1") << "_x1" << true;
        QTest::newRow("a.b") << "a.b" << true;
        QTest::newRow("x'") << "x'" << true;
        // Backquotes let a name contain a space, and an unclosed backquote makes it invalid.
        QTest::newRow("grave quoted") << "`a b`" << true;
        QTest::newRow("1a") << "1a" << false;
        QTest::newRow("space between") << "a b" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("a+") << "a+" << false;
        QTest::newRow("unclosed quote") << "`ab" << false;
    }
    void validIdentifiers()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(Expression::isValidIdentifier(text.toStdString()), valid);
    }

    void validOperators_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("+") << "+" << true;
        QTest::newRow("-") << "-" << true;
        QTest::newRow("->") << "->" << true;
        QTest::newRow("...") << "..." << true;
        QTest::newRow(",") << "," << true;
        QTest::newRow("(") << "(" << false;
        QTest::newRow("[") << "[" << false;
        // +- lexes as two tokens, so it is not one valid operator; ,, and the bracket characters
        // are rejected as well.
        QTest::newRow("+-") << "+-" << false;
        QTest::newRow("letter") << "a" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow(",,") << ",," << false;
    }
    void validOperators()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(Expression::isValidOperator(text.toStdString()), valid);
    }

    void delimiters()
    {
        ScalarStream stream("<= 1");
        // isAtDelimiter tests whether any listed delimiter starts at the current position; the
        // final position check shows it consumes nothing.
        QVERIFY(ExpressionTokenizer::isAtDelimiter(stream, {U";", U"<="}));
        // A list holding only the empty string matches here as well.
        QVERIFY(ExpressionTokenizer::isAtDelimiter(stream, {U""}));
        // <=1 fails because a space follows <= in the text, and > fails because the text starts
        // with <.
        QVERIFY(!ExpressionTokenizer::isAtDelimiter(stream, {U"<=1", U">"}));
        QCOMPARE(stream.position(), size_t(0));
    }
};

TIRVELLE_TEST_MAIN(tst_ExpressionTokenizer)
#include "tst_ExpressionTokenizer.moc"
