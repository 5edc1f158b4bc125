/*
 * Tests BinaryReader, which scans little-endian values from a byte array and returns either the
 * value or an Error with a kind and a description such as "Index of bound", and BinaryWriter,
 * which appends values in the same layout. The operations test runs small scripts of reads and
 * skips over ten bytes and compares the last outcome's text and the final offset. A slice test
 * checks readers whose offsets start above zero. python3's struct module is run as a separate
 * process to give the expected writer bytes.
 */
#include "tests/Support/TestMain.h"

#include "Brannox/Foundation/BinaryWriter.h"

#include <QProcess>

using namespace Brannox;
using Error = BinaryReader::Error;

namespace {

// Each int is truncated to one char, so values 0 to 255 become those raw bytes.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (int value : values)
        result.append(char(value));
    return result;
}

// Runs python3 struct.pack(format, values) and returns the raw bytes it writes; the test stops
// with qFatal if python3 cannot run, exits non-zero or takes over 30 seconds.
QByteArray pythonPack(const QString& format, const QString& values)
{
    QProcess python;
    python.start("python3", {"-c", QString("import struct, sys; sys.stdout.buffer.write("
                                           "struct.pack('%1', %2))")
                                       .arg(format, values)});
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        qFatal("python3 is needed as the oracle of this test");
    return python.readAllStandardOutput();
}

} // namespace

class BinaryReaderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scansLittleEndian()
    {
        // Bytes 1,0,0,0 give 1 only if the low byte comes first; after that no bytes remain, so
        // scanByte fails.
        BinaryReader reader(bytes({1, 0, 0, 0}));
        QCOMPARE(reader.scan<qint32>(), 1);
        QVERIFY(reader.isEnd());
        QCOMPARE(reader.byteRemains(), 0);
        QCOMPARE(reader.scanByte(), std::unexpected(Error::indexOfBound()));
    }

    void aShortReadLeavesTheOffset()
    {
        // Three bytes are too few for a qint32; the failed read leaves the offset at 0, so the
        // next byte read still gets 7.
        BinaryReader reader(bytes({7, 8, 9}));
        const auto value = reader.scan<qint32>();
        QVERIFY(!value);
        QCOMPARE(value.error().description(), "Index of bound");
        QCOMPARE(reader.offset(), 0);
        QCOMPARE(reader.scanByte(), 7);
        QCOMPARE(reader.offset(), 1);
    }

    void errorTexts()
    {
        QCOMPARE(Error::format("bad tag").description(), "Format Error: bad tag");
        QCOMPARE(Error::format("x").kind(), Error::Kind::format);
    }

    // Each row: a program on a reader over bytes 0..9, the result text and the offset after.
    void operations_data()
    {
        // A negative or zero count reads nothing and succeeds with an empty result at offset 0.
        // For "skip 5; u16 3", two values fit in the five remaining bytes and the third does not,
        // and offset 9 is expected. "skip 11" fails but leaves offset 11. "skip64 2^60" overflows
        // as a byte count (2^60 × 8) and leaves offset 0. "skip32 2" moves eight bytes, so the
        // next byte is 8.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("result");
        QTest::addColumn<qint64>("offset");
        QTest::newRow("byte array of 0") << "bytes 0"
                                         << "" << 0ll;
        QTest::newRow("array of -1") << "u16 -1"
                                     << "" << 0ll;
        QTest::newRow("array of 3 u16 over 5 bytes") << "skip 5; u16 3"
                                                     << "Index of bound" << 9ll;
        QTest::newRow("byte array past the end") << "skip 8; bytes 3"
                                                 << "Index of bound" << 10ll;
        QTest::newRow("byte array to the end") << "skip 7; bytes 3"
                                               << "070809" << 10ll;
        QTest::newRow("u16 array") << "u16 2"
                                   << "256,770" << 4ll;
        QTest::newRow("skip to the end") << "skip 10"
                                         << "ok" << 10ll;
        QTest::newRow("skip one past the end") << "skip 11"
                                               << "Index of bound" << 11ll;
        QTest::newRow("every read fails after") << "skip 11; byte"
                                                << "Index of bound" << 11ll;
        QTest::newRow("negative skip") << "skip 2; skip -1"
                                       << "Index of bound" << 2ll;
        QTest::newRow("overflowing skip") << "skip64 1152921504606846976"
                                          << "Index of bound" << 0ll;
        QTest::newRow("skip u32 values") << "skip32 2; byte"
                                         << "8" << 9ll;
        QTest::newRow("huge array count") << "u16 4611686018427387903"
                                          << "Index of bound" << 10ll;
        QTest::newRow("huge byte count") << "bytes 9223372036854775807"
                                         << "Index of bound" << 10ll;
    }

    // Every step starts from where the previous one left the reader; a step without a number, such
    // as "byte", gets a count of 0 from toLongLong.
    void operations()
    {
        QFETCH(QString, operation);
        BinaryReader reader(bytes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        QString result;
        for (const QString& step : operation.split("; ")) {
            const QString verb = step.section(' ', 0, 0);
            const qint64 count = step.section(' ', 1).toLongLong();
            auto describe = [&result](const auto& outcome, auto text) {
                result = outcome ? text(*outcome) : outcome.error().description();
            };
            auto moved = [&result](const BinaryReader::Result<void>& outcome) {
                result = outcome ? QStringLiteral("ok") : outcome.error().description();
            };
            if (verb == "bytes")
                describe(reader.scanByteArray(count),
                         [](const QByteArray& b) { return QString(b.toHex()); });
            else if (verb == "u16")
                describe(reader.scanArray<quint16>(count), [](const QList<quint16>& values) {
                    QStringList texts;
                    for (quint16 v : values)
                        texts << QString::number(v);
                    return texts.join(',');
                });
            else if (verb == "byte")
                describe(reader.scanByte(), [](quint8 b) { return QString::number(b); });
            else if (verb == "skip")
                moved(reader.skipBytes(count));
            else if (verb == "skip32")
                moved(reader.skip<quint32>(count));
            else if (verb == "skip64")
                moved(reader.skip<quint64>(count));
            // The loop stops at the first out-of-bounds result, so no later step can replace that
            // error text.
            if (result == "Index of bound")
                break;
        }
        QTEST(result, "result");
        QTEST(reader.offset(), "offset");
    }

    void sliceKeepsItsNumbering()
    {
        // The second argument sets the offset of the first byte, so bytes 5, 6 and 7 sit at
        // offsets 10, 11 and 12. unsafeScanData takes absolute start and end offsets with the end
        // included: (11, 12) reads 6 then 7 as 0x0706. The expected failures are (9, 10), which
        // starts before the slice, (12, 12), one byte for a two-byte value, and (12, 11), an end
        // before the start. None of these calls moves the offset.
        BinaryReader reader(bytes({5, 6, 7}), 10);
        QCOMPARE(reader.offset(), 10);
        QCOMPARE(reader.scanByte(), 5);
        QCOMPARE(reader.offset(), 11);
        QCOMPARE(reader.unsafeScanData<quint16>(11, 12), 0x0706);
        QCOMPARE(reader.unsafeScanData<quint16>(9, 10), std::unexpected(Error::indexOfBound()));
        QCOMPARE(reader.unsafeScanData<quint16>(12, 12), std::unexpected(Error::indexOfBound()));
        QCOMPARE(reader.unsafeScanData<quint8>(12, 11), std::unexpected(Error::indexOfBound()));
        QCOMPARE(reader.offset(), 11);
    }

    // The layout python3's struct module writes with '<' (little-endian, no padding).
    void writerMatchesPythonStruct()
    {
        // "<iHdqfb2s3H" gives the same values in the same order with no padding; the empty quint32
        // span adds no bytes.
        BinaryWriter writer;
        writer.append(qint32(1));
        writer.append(quint16(2));
        writer.append(double(-1.5));
        writer.append(qint64(-2));
        writer.append(float(0.25f));
        writer.append(qint8(-3));
        writer.append(QByteArrayView("ab"));
        const QList<quint16> values{10, 20, 30};
        writer.appendContentsOf(std::span<const quint16>(values));
        writer.appendContentsOf(std::span<const quint32>());
        QCOMPARE(writer.data(),
                 pythonPack("<iHdqfb2s3H", "1, 2, -1.5, -2, 0.25, -3, b'ab', 10, 20, 30"));
        // The first six bytes are 1 as four little-endian bytes followed by 2 as two, checked
        // without python.
        QCOMPARE(writer.data().left(6), bytes({1, 0, 0, 0, 2, 0}).left(6));

        // Reading back in the order they were written returns every value and ends exactly at the
        // end of the data.
        BinaryReader reader(writer.data());
        QCOMPARE(reader.scan<qint32>(), 1);
        QCOMPARE(reader.scan<quint16>(), 2);
        QCOMPARE(reader.scan<double>(), -1.5);
        QCOMPARE(reader.scan<qint64>(), -2);
        QCOMPARE(reader.scan<float>(), 0.25f);
        QCOMPARE(reader.scan<qint8>(), -3);
        QCOMPARE(reader.scanByteArray(2), QByteArray("ab"));
        QCOMPARE(reader.scanArray<quint16>(3), values);
        QVERIFY(reader.isEnd());
    }
};

TIRVELLE_TEST_MAIN(BinaryReaderTest)
#include "tst_BinaryReader.moc"
