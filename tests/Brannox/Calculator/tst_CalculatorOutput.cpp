/*
 * Checks the calculator's two display lines, operation and result, after sequences of key presses.
 * keyed() replays the keys into a fresh output, and a shared table gives the expected lines for
 * each sequence. The rows are checked directly and again against a Python script, along with many
 * more sequences built from starting texts and key pairs. Other tests cover the text for single
 * values, its independence from the C numeric locale, reset and clear, and the JSON round trip.
 */
#include "Brannox/Calculator/CalculatorOutput.h"
#include "tests/Support/PythonOracle.h"
#include "tests/Support/TestMain.h"

#include <QJsonArray>

#include <clocale>
#include <cmath>
#include <limits>

using Brannox::CalculatorOutput;

namespace {

// Each key string, whether a digit, an operator or a command such as "=", "±" or "⌫", goes through
// setOperation in order on one output.
CalculatorOutput keyed(const QStringList& keys)
{
    CalculatorOutput output;
    for (const QString& key : keys)
        output.setOperation(key);
    return output;
}

// One table entry: the data tag, the keys pressed, and the operation and result lines expected
// afterwards.
struct Row
{
    const char* name;
    QStringList keys;
    QString operation;
    QString result;
};

// Key sequences with the lines expected after them: the examples of how the calculator works,
// then the inputs it used to get wrong.
const QList<Row>& rows()
{
    // Static, so the table is built once and both keySequences_data and pythonAgrees read the same
    // rows. Worked example: "1", "/", "3" shows "1/3" over "0.33"; a following "=" moves "0.33" up
    // into the operation line and leaves it as the result too.
    static const QList<Row> table{
        {"2 +", {"2", "+"}, "2+", "2"},
        {"6 ×", {"6", "×"}, "6×", "6"},
        {"7 ÷", {"7", "÷"}, "7÷", "7"},
        {"1/3", {"1", "/", "3"}, "1/3", "0.33"},
        {"1/3 = moves up", {"1", "/", "3", "="}, "0.33", "0.33"},
        {"then + 1", {"1", "/", "3", "=", "+", "1"}, "0.33+1", "1.33"},
        {"50%", {"5", "0", "%"}, "50%", "0.50"},
        {"100%", {"1", "0", "0", "%"}, "100%", "1"},
        {"+ first", {"+"}, "", "0"},
        {"− after ×", {"2", "×", "−"}, "2×", "2"},
        {". alone", {"."}, ".", "0"},
        {"1.5.", {"1", ".", "5", "."}, "1.5", "1.50"},
        {"1.5+2.", {"1", ".", "5", "+", "2", "."}, "1.5+2.", "3.50"},
        {"± whole text", {"5", "+", "3", "±"}, "-5+3", "-2"},
        {"± twice", {"5", "+", "3", "±", "±"}, "5+3", "8"},
        {"± on empty", {"±"}, "-", "0"},
        {"⌫ to empty", {"1", "2", "⌫", "⌫"}, "", "0"},
        {"⌫ on empty", {"⌫"}, "", "0"},
        {"x", {"1", "+", "2", "x"}, "", "0"},
        {"1/0", {"1", "/", "0"}, "1/0", "inf"},
        {"-1/0", {"1", "/", "0", "±"}, "-1/0", "-inf"},
        {"0/0 never -nan", {"0", "/", "0"}, "0/0", "nan"},
        {"0/0 negated never -nan", {"0", "/", "0", "±"}, "-0/0", "nan"},
        {"2^63 is no 64-bit integer",
         {"9", "2", "2", "3", "3", "7", "2", "0", "3", "6", "8", "5", "4", "7", "7", "5", "8", "0",
          "8"},
         "9223372036854775808",
         "9223372036854775808.00"},
        {"-2^63 is",
         {"9", "2", "2", "3", "3", "7", "2", "0", "3", "6",
          "8", "5", "4", "7", "7", "5", "8", "0", "8", "±"},
         "-9223372036854775808",
         "-9223372036854775808"},
        {"10^20 with its digits",
         {"1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "×",
          "1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
         "10000000000×10000000000",
         "100000000000000000000.00"},
        {"unmatched ( keeps the result", {"2", "+", "("}, "2+(", "2"},
        {"( then −", {"(", "−", "3", ")"}, "(−3)", "-3"},
        {"% before an operator", {"5", "%", "+", "1"}, "5%+1", "1.05"},
        {"comma as separator", {"1", ",", "5", "+", "1"}, "1,5+1", "2.50"},
        {"0.1+0.2", {"0", ".", "1", "+", "0", ".", "2"}, "0.1+0.2", "0.30"},
        {"= on empty", {"="}, "0", "0"},
        // A separator without digits after it reads as ".0", also before an operator.
        {"5.+3", {"5", ".", "+", "3"}, "5.+3", "8"},
        {"5.×2", {"5", ".", "×", "2"}, "5.×2", "10"},
        {"(5.)", {"(", "5", ".", ")"}, "(5.)", "5"},
        // A percent sign before a number or a group multiplies by it.
        {"5%3", {"5", "%", "3"}, "5%3", "0.15"},
        {"5%(2)", {"5", "%", "(", "2", ")"}, "5%(2)", "0.10"},
        {"50%.5", {"5", "0", "%", ".", "5"}, "50%.5", "0.25"},
        // "=" right after a failed evaluation leaves the input alone.
        {"= after a failure", {"2", "+", "(", "="}, "2+(", "2"},
        {"= after a failure, closed", {"2", "+", "(", "=", "3", ")", "="}, "5", "5"},
        // The sign from "±" is no operator: "-5.5" takes no second separator.
        {"-5.5.", {"5", ".", "5", "±", "."}, "-5.5", "-5.50"},
        {"± then 5.5.", {"±", "5", ".", "5", "."}, "-5.5", "-5.50"},
        {"-5.5+1.", {"±", "5", ".", "5", "+", "1", "."}, "-5.5+1.", "-4.50"},
        {"negative result moved up", {"1", "−", "2", ".", "5", "=", "."}, "-1.50", "-1.50"},
    };
    return table;
}

} // namespace

class CalculatorOutputTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row is checked twice: against the text of the table and against python3's own copy
    // of the rules (calculator_oracle.py).
    void keySequences_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("result");
        // The row name becomes the data tag that QTest prints with any failure.
        for (const Row& row : rows())
            QTest::newRow(row.name) << row.keys << row.operation << row.result;
    }
    void keySequences()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, operation);
        QFETCH(QString, result);
        // const is enough: the labels are only read once the keys have been replayed.
        const CalculatorOutput output = keyed(keys);
        QCOMPARE(output.operationLabel(), operation);
        QCOMPARE(output.resultLabel(), result);
    }

    void pythonAgrees()
    {
        // Every row above, and every keypad key after a few starting texts.
        QJsonArray sequences;
        // all holds every sequence in one order; answer i from Python is matched to sequence i, so
        // the order must not change between sending and comparing.
        QList<QStringList> all;
        for (const Row& row : rows())
            all.append(row.keys);
        // 19 keys: the display operators together with their ASCII forms "-", "*" and "/", the
        // comma, and "x", which the table shows clearing everything.
        const QStringList keys{"0", "1", "7", ".", ",", "+", "−", "×", "÷", "-",
                               "*", "/", "%", "(", ")", "±", "⌫", "=", "x"};
        // 7 starts, each followed by all 19 × 19 key pairs, adds 2527 sequences to the table rows.
        const QList<QStringList> starts{{},
                                        {"5", "."},
                                        {"1", "2", "%"},
                                        {"3", "÷", "("},
                                        {"±", "4", ".", "2"},
                                        {"0", "÷", "0"},
                                        {"8", "×", "5", "."}};
        for (const QStringList& start : starts) {
            for (const QString& first : keys) {
                for (const QString& second : keys)
                    all.append(start + QStringList{first, second});
            }
        }
        for (const QStringList& sequence : all)
            sequences.append(QJsonArray::fromStringList(sequence));
        QString error;
        // answer is tested as a truth value and then dereferenced, so a failed run has to show up
        // as an empty answer with its reason in error.
        const auto answer = Tirvelle::Test::askPython(
            {Tirvelle::Test::testSourceDir("tests/Brannox/Calculator/calculator_oracle.py")},
            QJsonDocument(sequences), &error);
        QVERIFY2(answer, qPrintable(error));
        const QJsonArray expected = answer->array();
        // One answer per sequence; a count mismatch stops the test before any index could run past
        // the end.
        QCOMPARE(expected.size(), all.size());
        int mismatches = 0;
        for (qsizetype i = 0; i < all.size(); ++i) {
            const CalculatorOutput output = keyed(all[i]);
            // Each answer is a two-element array: the operation line, then the result line.
            const QJsonArray lines = expected[i].toArray();
            if (output.operationLabel() != lines[0].toString() ||
                output.resultLabel() != lines[1].toString()) {
                // Every mismatch is counted, but only the first ten are printed, so one broken
                // rule cannot flood the log with thousands of lines.
                if (++mismatches <= 10)
                    qWarning("%s: got %s | %s, python %s | %s", qPrintable(all[i].join(u' ')),
                             qPrintable(output.operationLabel()), qPrintable(output.resultLabel()),
                             qPrintable(lines[0].toString()), qPrintable(lines[1].toString()));
            }
        }
        QCOMPARE(mismatches, 0);
    }

    void formattedValues_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0";
        // Negative zero loses its sign, unlike -0.001 below, which rounds to "-0.00" and keeps it.
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("whole negative") << -42.0 << "-42";
        // 0.125 is exact in binary, so this is a true tie; it rounds to "0.12", not "0.13".
        QTest::newRow("half rounds to even digits as printf") << 0.125 << "0.12";
        QTest::newRow("tiny negative") << -0.001 << "-0.00";
        // The largest double below 2^63 prints as a whole number without decimals, while 2^63
        // itself gets ".00".
        QTest::newRow("largest below 2^63") << 9223372036854774784.0 << "9223372036854774784";
        QTest::newRow("2^63") << 9223372036854775808.0 << "9223372036854775808.00";
        QTest::newRow("inf") << std::numeric_limits<double>::infinity() << "inf";
        QTest::newRow("-inf") << -std::numeric_limits<double>::infinity() << "-inf";
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << "nan";
        // A NaN with its sign bit set still prints as plain "nan".
        QTest::newRow("-nan") << -std::numeric_limits<double>::quiet_NaN() << "nan";
    }
    void formattedValues()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(CalculatorOutput::formatted(value), text);
    }

    // Qt puts the user's numeric locale in force; the result keeps its "." all the same.
    void formattedWithADecimalComma()
    {
        // A null argument only queries the current setting. The string is copied because a later
        // setlocale call may overwrite the buffer it points to.
        const char* previous = std::setlocale(LC_NUMERIC, nullptr);
        const QByteArray saved = previous ? QByteArray(previous) : QByteArray("C");
        // Either locale uses a decimal comma; if neither is installed, the test is skipped rather
        // than failed.
        if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") &&
            !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
            QSKIP("No locale with a decimal comma is installed");
        // Both values are computed while the comma locale is in force.
        const CalculatorOutput output = keyed({"1", "/", "4"});
        const QString text = CalculatorOutput::formatted(2.5);
        // The locale is restored before the comparisons, because a failing QCOMPARE returns at
        // once and would otherwise leave the whole test process in the comma locale.
        std::setlocale(LC_NUMERIC, saved.constData());
        QCOMPARE(output.resultLabel(), QStringLiteral("0.25"));
        QCOMPARE(text, QStringLiteral("2.50"));
    }

    void clearAndReset()
    {
        CalculatorOutput output = keyed({"1", "+", "2"});
        // resetResult zeroes only the result line; the operation "1+2" stays.
        output.resetResult();
        QCOMPARE(output.resultLabel(), QStringLiteral("0"));
        QCOMPARE(output.operationLabel(), QStringLiteral("1+2"));
        output.clear();
        // After clear, the output equals a default-constructed one, which also shows the default
        // has an empty operation and a "0" result.
        QCOMPARE(output, CalculatorOutput());
    }

    void jsonCoding()
    {
        const CalculatorOutput output = keyed({"1", "+", "2"});
        const QJsonObject json = output.toJson();
        // QJsonObject keeps its keys sorted, so the expected list is in alphabetical order, not
        // write order.
        QCOMPARE(json.keys(), (QStringList{"operationLabel", "resultLabel"}));
        QCOMPARE(CalculatorOutput::fromJson(json), output);
        // A missing operationLabel yields nullopt; the next call shows that a number in its place
        // does too.
        QCOMPARE(CalculatorOutput::fromJson({{"resultLabel", "3"}}), std::nullopt);
        QCOMPARE(CalculatorOutput::fromJson({{"resultLabel", "3"}, {"operationLabel", 3}}),
                 std::nullopt);
    }
};

TIRVELLE_TEST_MAIN(CalculatorOutputTest)
#include "tst_CalculatorOutput.moc"
