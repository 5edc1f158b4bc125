/*
 * Checks doubleDescription's text for doubles against fixed texts and against python3's repr for
 * many generated values. The fixed rows pin down the layout: a trailing .0 on whole numbers, plain
 * notation up to 1e15, exponent form from 1e16 and below 1e-4, and exponents with at least two
 * digits. For the python comparison, each value is sent as exact hex text, so python reads the
 * very same double.
 */
#include "tests/Support/TestMain.h"

#include "Brannox/Weather/DoubleDescription.h"
#include "tests/Support/Python.h"

#include <QRandomGenerator>

#include <bit>
#include <cmath>
#include <cstdio>

using namespace Brannox;

namespace {
// Exact text of a double for python's float.fromhex (QString::asprintf has no %a).
QString hexFloat(double value)
{
    // %a prints the double's exact bits in hex, so nothing is rounded on the way to python.
    char text[64];
    std::snprintf(text, sizeof text, "%a", value);
    return QString::fromLatin1(text);
}
} // namespace

class DoubleDescriptionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void knownTexts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 45.0 << "45.0";
        QTest::newRow("zero") << 0.0 << "0.0";
        QTest::newRow("negative zero") << -0.0 << "-0.0";
        QTest::newRow("plain small") << 0.0001 << "0.0001";
        QTest::newRow("scientific small") << 1e-05 << "1e-05";
        QTest::newRow("coordinate") << 45.447319 << "45.447319";
        QTest::newRow("negative coordinate") << -115.2654 << "-115.2654";
        QTest::newRow("sum") << 0.1 + 0.2 << "0.30000000000000004";
        QTest::newRow("largest plain") << 1e15 << "1000000000000000.0";
        QTest::newRow("scientific large") << 1e16 << "1e+16";
        QTest::newRow("digits and exponent") << 1.5e-07 << "1.5e-07";
        QTest::newRow("three-digit exponent") << 1e-300 << "1e-300";
    }

    void knownTexts()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(doubleDescription(value), text);
    }

    // python3's repr is the same shortest round-trip text with the same layout.
    void matchesPythonRepr()
    {
        QList<double> values;
        // A fixed seed gives the same 900 values on every run.
        QRandomGenerator random(20);
        for (int index = 0; index < 300; ++index) {
            // Each round adds three kinds of value: a coordinate-like value within ±180, a double
            // built from masked random bits, and a whole number up to a million divided by 10 to
            // the power 0 through 11.
            values.append((random.generateDouble() - 0.5) * 360);
            values.append(std::bit_cast<double>(random.generate64() & 0x7FEFFFFFFFFFFFFFull));
            values.append(std::round(random.generateDouble() * 1e6) / std::pow(10, index % 12));
        }
        QStringList hex;
        for (const double value : values)
            hex.append(hexFloat(value));
        // Python reads one hex line per value from stdin and prints repr of each, in the same
        // order.
        const QString printed = Tirvelle::Test::runPython(
            QStringLiteral("import sys\nfor line in sys.stdin: print(repr(float.fromhex(line)))"),
            {}, hex.join(u'\n').toLatin1());
        const QStringList expected = printed.split(u'\n', Qt::SkipEmptyParts);
        // There is one output line per value, so the lines match the values by index.
        QCOMPARE(expected.size(), values.size());
        for (qsizetype index = 0; index < values.size(); ++index)
            QCOMPARE(doubleDescription(values.at(index)), expected.at(index));
    }
};

TIRVELLE_TEST_MAIN(DoubleDescriptionTest)
#include "tst_DoubleDescription.moc"
