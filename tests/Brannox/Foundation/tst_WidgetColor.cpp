/*
 * Tests WidgetColor: reading its text forms (hex digits, comma-separated fractions and palette
 * names), writing a custom colour as six hex digits, equality, and the free functions title,
 * colorResource, toRaw and isSimilar. Written hex must round exactly as the python3 script in
 * pythonHexTexts does, so the sweeps send every 8-bit rounding boundary to that script and compare
 * text by text. Palette colours are resolved through ColorResource against a FakeAppearance whose
 * scheme can be switched mid-test.
 */
#include "tests/Support/FakeAppearance.h"
#include "tests/Support/TestMain.h"

#include "Brannox/Foundation/WidgetColor.h"

#include <QProcess>
#include <QRandomGenerator>

using namespace Brannox;

namespace {

struct Rgba8
{
    int r, g, b, a;
};

// Expected hex texts from python3: the 16-bit channel as stored, taken to single precision,
// times 255 in single precision (both steps rounded to nearest, ties to even, computed
// exactly), then rounded half away from zero.
QStringList pythonHexTexts(const QList<std::array<quint16, 3>>& colors)
{
    // Reads "r g b" lines of 16-bit channels from standard input and prints one hex text per line,
    // in input order. f32 rounds an exact fraction to the nearest single by checking the float
    // found through struct against its two bit-neighbours, breaking ties towards an even bit
    // pattern. byte then adds one half and truncates, which is half away from zero because every
    // value here is non-negative.
    static const char* script = R"(
import struct, sys
from fractions import Fraction
def f32(x):
    d = struct.unpack('<f', struct.pack('<f', float(x)))[0]
    bits = struct.unpack('<I', struct.pack('<f', d))[0]
    candidates = [d] + [struct.unpack('<f', struct.pack('<I', b))[0]
                        for b in (bits - 1, bits + 1) if 0 <= b < 0x7f800000]
    return Fraction(min(candidates, key=lambda c: (abs(Fraction(c) - x),
                        struct.unpack('<I', struct.pack('<f', c))[0] & 1)))
def byte(n):
    scaled = f32(f32(Fraction(n, 65535)) * 255)
    return int(scaled + Fraction(1, 2))
for line in sys.stdin:
    r, g, b = (int(v) for v in line.split())
    print('%02X%02X%02X' % (byte(r), byte(g), byte(b)))
)";
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(script)});
    // Only a failure to start is fatal; a crash or timeout later gives fewer lines, which both
    // callers catch by comparing the count.
    if (!python.waitForStarted())
        qFatal("python3 is needed as the oracle of this test");
    for (const auto& c : colors)
        python.write(QByteArray::number(c[0]) + ' ' + QByteArray::number(c[1]) + ' ' +
                     QByteArray::number(c[2]) + '\n');
    // Closing standard input ends the script's loop; without it the script would wait for more
    // lines until the 60-second timeout.
    python.closeWriteChannel();
    python.waitForFinished(60000);
    const QString output = QString::fromLatin1(python.readAllStandardOutput());
    // SkipEmptyParts drops the empty piece after the last newline, leaving one entry per colour.
    return output.split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

class WidgetColorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsTextForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QColor>("expected");

        // Builds 8-bit expectations, opaque unless an alpha is given.
        auto rgb = [](int r, int g, int b, int a = 255) { return QColor(r, g, b, a); };
        QTest::newRow("six digits") << "FF0000" << true << rgb(255, 0, 0);
        QTest::newRow("number sign") << "#FF0000" << true << rgb(255, 0, 0);
        QTest::newRow("blanks and line breaks") << "  \n#FF0000\t\n" << true << rgb(255, 0, 0);
        QTest::newRow("lower case") << "ff0000" << true << rgb(255, 0, 0);
        // Eight digits are read as red, green, blue and then alpha, here 0x80 = 128.
        QTest::newRow("eight digits carry alpha")
            << "11223380" << true << rgb(0x11, 0x22, 0x33, 128);
        // The digits are read as one number whose low 24 bits are the colour: FFF is 0x000FFF, so
        // red 0, green 0x0F = 15 and blue 0xFF; ABCDEF1 likewise keeps BCDEF1.
        QTest::newRow("three digits are not a shorthand") << "FFF" << true << rgb(0, 15, 255);
        QTest::newRow("seven digits take the low 24 bits")
            << "ABCDEF1" << true << rgb(0xBC, 0xDE, 0xF1);
        // Sixteen hex digits still fit a 64-bit number and seventeen do not; that overflow makes
        // the text unreadable.
        QTest::newRow("sixteen digits fit") << "FFFFFFFFFF102030" << true << rgb(0x10, 0x20, 0x30);
        QTest::newRow("seventeen digits overflow") << "1FFFFFFFFFF102030" << false << QColor();
        QTest::newRow("only a number sign") << "#" << false << QColor();
        QTest::newRow("empty") << "" << false << QColor();
        QTest::newRow("two number signs") << "##FF0000" << false << QColor();
        QTest::newRow("0x prefix") << "0xFF0000" << false << QColor();
        QTest::newRow("plus sign") << "+FF0000" << false << QColor();
        QTest::newRow("inner blank") << "FF 0000" << false << QColor();
        QTest::newRow("resource name") << "AppRed" << false << QColor();
        // Fractions in 0..1 for red, green and blue, with an optional fourth part for alpha.
        QTest::newRow("comma form") << "1,0,0" << true << rgb(255, 0, 0);
        QTest::newRow("comma form with alpha")
            << "1,0,0,0.5" << true << QColor::fromRgbF(1, 0, 0, 0.5);
        // An alpha part that is not a number is ignored rather than rejected, and alpha stays
        // opaque.
        QTest::newRow("comma form, unreadable alpha") << "1,0,0,x" << true << rgb(255, 0, 0);
        QTest::newRow("comma form, extra parts ignored")
            << "0,1,0,1,junk" << true << rgb(0, 255, 0);
        QTest::newRow("comma form, exponent and plus")
            << "+1e0,.5,0" << true << QColor::fromRgbF(1, 0.5, 0);
        // A blank on either side of a comma makes that part unreadable, and with it the whole
        // text.
        QTest::newRow("comma form, blank after a comma") << "1, 0,0" << false << QColor();
        QTest::newRow("comma form, blank before a comma") << "1 ,0,0" << false << QColor();
        QTest::newRow("comma form, two parts") << "1,0" << false << QColor();
        QTest::newRow("comma form, empty part") << "1,,0" << false << QColor();
        QTest::newRow("comma form, German decimal") << "0,5;0;0" << false << QColor();
        QTest::newRow("comma form, not a number") << "nan,0,0" << false << QColor();
        QTest::newRow("comma form, infinite") << "inf,0,0" << false << QColor();
        QTest::newRow("comma form, hex float") << "0x1p0,0,0" << false << QColor();
    }

    void readsTextForms()
    {
        QFETCH(QString, text);
        QFETCH(bool, readable);
        // Unreadable text gives an empty optional.
        const auto color = WidgetColor::fromRaw(text);
        QCOMPARE(color.has_value(), readable);
        if (!readable)
            return;
        QFETCH(QColor, expected);
        // Every text form in these rows gives a custom colour, never a palette one.
        QVERIFY(color->isCustom());
        // rgba64 compares all 16 bits of each channel, so a fraction such as 0.5 must land on the
        // same 16-bit value that QColor::fromRgbF gives.
        QCOMPARE(color->color().rgba64(), expected.rgba64());
    }

    void readsPaletteNames_data()
    {
        QTest::addColumn<PaletteColor>("palette");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("resource");
        QTest::newRow("yellow") << PaletteColor::appYellow << "appYellow"
                                << "Yellow"
                                << "AppYellow";
        QTest::newRow("red") << PaletteColor::appRed << "appRed"
                             << "Red"
                             << "AppRed";
        QTest::newRow("pink") << PaletteColor::appPink << "appPink"
                              << "Pink"
                              << "AppPink";
        QTest::newRow("cyan") << PaletteColor::appCyan << "appCyan"
                              << "Cyan"
                              << "AppCyan";
        QTest::newRow("green") << PaletteColor::appGreen << "appGreen"
                               << "Green"
                               << "AppGreen";
        QTest::newRow("white") << PaletteColor::appWhite << "appWhite"
                               << "White"
                               << "AppWhite";
    }

    void readsPaletteNames()
    {
        QFETCH(PaletteColor, palette);
        QFETCH(QString, raw);
        QFETCH(QString, resource);
        const auto color = WidgetColor::fromRaw(raw);
        QVERIFY(color);
        QCOMPARE(color->paletteColor(), palette);
        QCOMPARE(color->rawValue(), raw);
        QTEST(title(palette), "title");
        QCOMPARE(colorResource(palette).name, resource);
        QVERIFY(colorResource(palette).exists());

        Tirvelle::Test::FakeAppearance appearance(ColorScheme::light);
        const QColor light = color->color();
        QVERIFY(light.isValid());
        // color() resolves through the resource with the appearance's current scheme; after the
        // switch to dark the same WidgetColor must return the dark colour, so the value is looked
        // up on each call.
        QCOMPARE(light, ColorResource{resource}.color(ColorScheme::light));
        appearance.set(ColorScheme::dark, Qt::red);
        QCOMPARE(color->color(), ColorResource{resource}.color(ColorScheme::dark));
        // Palette names are matched case-sensitively: the upper-case name is not read.
        QCOMPARE(WidgetColor::fromRaw(raw.toUpper()).has_value(), false);
    }

    void paletteCasesInOrder()
    {
        QStringList raws;
        // Fixes the order allCases yields; a change to that order or to any raw name fails here.
        for (PaletteColor color : allCases<PaletteColor>())
            raws << toRaw(color);
        QCOMPARE(raws, (QStringList{"appYellow", "appRed", "appPink", "appCyan", "appGreen",
                                    "appWhite"}));
    }

    // Every rounding boundary of every 8-bit value, checked against python3.
    void writesSixDigitsLikeSinglePrecision()
    {
        // For each 8-bit n, n × 257 is its exact 16-bit form (255 × 257 = 65535). Scaled to
        // 0..255, n × 257 + 128 lies at n + 128/257 ≈ n + 0.498 and + 129 at n + 0.502, just
        // either side of the half step; 766 channels in all.
        QList<quint16> channels;
        for (int n = 0; n < 256; ++n) {
            channels << quint16(n * 257);
            if (n < 255)
                channels << quint16(n * 257 + 128) << quint16(n * 257 + 129);
        }
        QList<std::array<quint16, 3>> colors;
        QRandomGenerator random(7);
        // Red walks every channel, green takes them in a scattered order via (i × 7) mod the
        // count, and blue is random; the fixed seed 7 makes a failing colour repeat on every run.
        for (qsizetype i = 0; i < channels.size(); ++i) {
            colors.append(
                {channels[i], channels[(i * 7) % channels.size()], quint16(random.bounded(65536))});
        }
        const QStringList expected = pythonHexTexts(colors);
        QCOMPARE(expected.size(), colors.size());
        for (qsizetype i = 0; i < colors.size(); ++i) {
            const auto& c = colors[i];
            // The 16-bit channels go in as given, so the writer starts from the same values python
            // was sent.
            const QColor color = QColor::fromRgba64(c[0], c[1], c[2]);
            QCOMPARE(WidgetColor::raw(color).rawValue(), expected[i]);
        }
    }

    // A channel outside 0..1 in the comma form is clamped on its own; the others keep their
    // full precision (every 8-bit rounding boundary, against python3).
    void outOfRangeChannelLeavesTheOthersAlone()
    {
        QList<quint16> channels;
        for (int n = 0; n < 256; ++n) {
            channels << quint16(n * 257);
            if (n < 255)
                channels << quint16(n * 257 + 128) << quint16(n * 257 + 129);
        }
        // Seventeen significant digits print a double so that it reads back as the same double, so
        // the parsed fraction is exactly c / 65535.
        const auto decimal = [](quint16 c) { return QString::number(c / 65535.0, 'g', 17); };
        QList<std::array<quint16, 3>> colors;
        QStringList texts;
        // Two texts per channel, each pushed with its colour in the same order: red 1.25 clamps to
        // 65535 and blue -0.5 to 0, while the other two channels must round as if given alone.
        for (qsizetype i = 0; i < channels.size(); ++i) {
            const quint16 other = channels[(i * 7) % channels.size()];
            colors.append({65535, channels[i], other});
            texts.append("1.25," + decimal(channels[i]) + "," + decimal(other));
            colors.append({channels[i], other, 0});
            texts.append(decimal(channels[i]) + "," + decimal(other) + ",-0.5");
        }
        const QStringList expected = pythonHexTexts(colors);
        QCOMPARE(expected.size(), colors.size());
        for (qsizetype i = 0; i < texts.size(); ++i) {
            const auto color = WidgetColor::fromRaw(texts[i]);
            QVERIFY(color);
            // The message names the failing text.
            QVERIFY2(color->rawValue() == expected[i], qPrintable(texts[i]));
        }
    }

    void writesCustomColours_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("text");
        // Half grey: 32768 / 65535 × 255 ≈ 127.502, rounded to 128 = 0x80.
        QTest::newRow("half grey rounds up") << QColor::fromRgbF(0.5, 0.5, 0.5) << "808080";
        QTest::newRow("red") << QColor::fromRgbF(1, 0, 0) << "FF0000";
        QTest::newRow("alpha is not written") << QColor(0x12, 0x34, 0x56, 0x10) << "123456";
        // HSV, HSL and CMYK colours are converted to RGB before writing, so each row gives the
        // text of its RGB equivalent.
        QTest::newRow("grey given as HSV") << QColor::fromHsvF(0, 0, 0.5) << "808080";
        QTest::newRow("HSL blue") << QColor::fromHslF(2.0f / 3.0f, 1, 0.5) << "0000FF";
        QTest::newRow("CMYK") << QColor::fromCmykF(0, 1, 1, 0) << "FF0000";
        // Each channel is clamped to 0..1 first: 1.25 gives FF, -0.5 gives 00 and 0.5 gives 80.
        QTest::newRow("extended range is clamped")
            << QColor::fromRgbF(1.25f, -0.5f, 0.5f) << "FF0080";
        // A colour with no valid value writes an empty text.
        QTest::newRow("invalid") << QColor() << "";
    }

    void writesCustomColours()
    {
        QFETCH(QColor, color);
        QTEST(WidgetColor::raw(color).rawValue(), "text");
    }

    void greyCustomColourSurvivesARoundTrip()
    {
        // Saturation 0 leaves a grey at value 0.25 whatever the hue; 0.25 × 255 = 63.75 rounds to
        // 64 = 0x40, so the text reads back as 64, 64, 64 and equals the written value.
        const auto written = WidgetColor::raw(QColor::fromHsvF(0.3f, 0, 0.25f));
        const auto read = WidgetColor::fromRaw(written.rawValue());
        QVERIFY(read);
        QCOMPARE(*read, written);
        QCOMPARE(read->color().rgb(), QColor(64, 64, 64).rgb());
    }

    void equality_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("equal");
        // As the rows show, custom colours compare by their written 8-bit values: 0.999 × 255 =
        // 254.745 rounds to 255, FF, and alpha is not written, so those pairs are equal while FE
        // and FF are not.
        QTest::newRow("same 8-bit values") << "FF0000"
                                           << "1,0,0" << true;
        QTest::newRow("0.999 rounds to FF") << "FF0000"
                                            << "0.999,0,0" << true;
        QTest::newRow("alpha is not written") << "FF000080"
                                              << "FF0000" << true;
        QTest::newRow("one step apart") << "FE0000"
                                        << "FF0000" << false;
        // A palette colour does not equal a custom one, whatever hex the custom text gives.
        QTest::newRow("palette and identical custom") << "appRed"
                                                      << "E5383B" << false;
        QTest::newRow("two palette colours") << "appRed"
                                             << "appRed" << true;
    }

    void equality()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        const auto a = WidgetColor::fromRaw(first);
        const auto b = WidgetColor::fromRaw(second);
        QVERIFY(a && b);
        // Checked both ways, so a comparison that is not symmetric fails.
        QTEST(*a == *b, "equal");
        QTEST(*b == *a, "equal");
    }

    void unwritableCustomColoursAreEqual()
    {
        // Two invalid colours both write the empty text and are equal; black writes 000000 and so
        // differs from them.
        QCOMPARE(WidgetColor::raw(QColor()), WidgetColor::raw(QColor()));
        QVERIFY(!(WidgetColor::raw(QColor()) == WidgetColor::raw(Qt::black)));
    }

    void similarity_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<bool>("similar");
        // The rows put the limit on one channel's difference between 0.09 and 0.1, for red and
        // blue alike; alpha alone is ignored, an HSV white counts as white, and invalid colours
        // are never similar, not even to each other.
        QTest::newRow("red 0 and 0.1")
            << QColor::fromRgbF(0, 0.5, 0.5) << QColor::fromRgbF(0.1, 0.5, 0.5) << false;
        QTest::newRow("red 0 and 0.09")
            << QColor::fromRgbF(0, 0.5, 0.5) << QColor::fromRgbF(0.09, 0.5, 0.5) << true;
        QTest::newRow("blue 0 and 0.1")
            << QColor::fromRgbF(0.5, 0.5, 0) << QColor::fromRgbF(0.5, 0.5, 0.1) << false;
        QTest::newRow("alpha only")
            << QColor::fromRgbF(1, 1, 1, 1) << QColor::fromRgbF(1, 1, 1, 0.1) << true;
        QTest::newRow("white and HSV white")
            << QColor(Qt::white) << QColor::fromHsvF(0, 0, 1) << true;
        QTest::newRow("invalid") << QColor() << QColor() << false;
    }

    void similarity()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        // Checked in both orders, so a comparison that is not symmetric fails.
        QTEST(isSimilar(a, b), "similar");
        QTEST(isSimilar(b, a), "similar");
    }
};

TIRVELLE_TEST_MAIN(WidgetColorTest)
#include "tst_WidgetColor.moc"
