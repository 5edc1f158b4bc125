/*
 * Tests the note file format, which is a sequence of records, each an 8-byte little-endian tag, an
 * 8-byte length and then the payload. Files are written by NoteDocument and compared byte for byte
 * with files built by pythonNoteFile from struct expressions, where r(tag, payload[, length])
 * makes one record and d packs a double. Reading happens in two independent passes over the same
 * bytes: FileHeader::decode finds the title and date, and NoteDocument::decodeContent finds the
 * content, each with its own rules for repeats, damage and odd lengths. The last tests cover
 * turning a stored double of seconds into a QDateTime.
 */
#include "tests/Support/TestMain.h"

#include "Brannox/Notes/NoteDocument.h"
#include "tests/Brannox/Notes/NoteFileBytes.h"

#include <cmath>

using namespace Brannox;
using Tirvelle::Test::pythonNoteFile;

namespace {

// The fallback creation date handed to decode; the "no date" rows show it coming back when a file
// has no date record.
constexpr double now = 1800000000.5;

} // namespace

class NoteRecordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesRecordsAsStructPacksThem_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<double>("date");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("python");

        // Records are written as title (tag 1), date (tag 3), then content (tag 2).
        QTest::newRow("abc") << "abc" << 1700000000.25 << QByteArray("hello world")
                             << "r(1, b'abc') + r(3, d(1700000000.25)) + r(2, b'hello world')";
        QTest::newRow("empty title, empty content")
            << "" << 0.0 << QByteArray() << "r(1, b'') + r(3, d(0.0)) + r(2, b'')";
        // Content is raw bytes, so NUL and 0xFF are kept as they are, while the title is stored as
        // UTF-8.
        QTest::newRow("UTF-8 title") << "Grüße ✓" << -1.5 << QByteArray("\x00\xff", 2)
                                     << "r(1, 'Grüße ✓'.encode()) + r(3, d(-1.5)) + "
                                        "r(2, bytes([0, 255]))";
    }
    void writesRecordsAsStructPacksThem()
    {
        QFETCH(QString, title);
        QFETCH(double, date);
        QFETCH(QByteArray, content);
        QFETCH(QString, python);

        const NoteDocument document{FileHeader{"ID", title, date}, content, {}};
        const QByteArray written = document.serialized();
        QCOMPARE(written.toHex(), pythonNoteFile(python).toHex());
        const qsizetype titleBytes = title.toUtf8().size();
        // Title and content records each cost 16 bytes plus their payload, and the date record
        // costs 24. For "abc" with "hello world" that is 16+3+24+16+11 = 70 bytes.
        QCOMPARE(written.size(), 16 + titleBytes + 24 + 16 + content.size());
        // The header serializes on its own to exactly the title and date records at the front of
        // the file.
        QCOMPARE(document.header.serialized(), written.left(16 + titleBytes + 24));

        const auto read = NoteDocument::decode("ID", written, now);
        QVERIFY(read);
        QCOMPARE(read->header, document.header);
        QCOMPARE(read->content, content);
    }

    void theTitleAbcStartsWithTheseBytes()
    {
        const NoteDocument document{FileHeader{"ID", "abc", 1700000000.25}, "0123456789A", {}};
        // The first 19 bytes are tag 1, length 3 (both 64-bit little-endian), then "abc".
        QCOMPARE(document.serialized().left(19).toHex(' '),
                 QByteArray("01 00 00 00 00 00 00 00 03 00 00 00 00 00 00 00 61 62 63"));
    }

    // Both passes over files an independent writer made: what each reads or the error.
    void readsByTheRulesOfBothPasses_data()
    {
        QTest::addColumn<QString>("python");
        QTest::addColumn<QString>("title");   // or the header pass's error
        QTest::addColumn<double>("date");     // `now` when the file has none
        QTest::addColumn<QString>("content"); // hex, or the content pass's error

        const QString bound = "Index of bound";
        // Both passes accept records in any order.
        QTest::newRow("any order") << "r(2, b'xy') + r(3, d(5.5)) + r(1, b'T')"
                                   << "T" << 5.5 << "7879";
        QTest::newRow("unknown tag ignored by both")
            << "r(1, b'T') + r(7, b'zzzz') + r(3, d(2.0)) + r(7, b'') + r(2, b'c')"
            << "T" << 2.0 << "63";
        // The header pass keeps the last title and the last date, while the next row shows the
        // content pass keeping the first content.
        QTest::newRow("a later title and date win")
            << "r(1, b'one') + r(3, d(1.0)) + r(2, b'c') + r(1, b'two') + r(3, d(2.0))"
            << "two" << 2.0 << "63";
        QTest::newRow("the first content wins") << "r(1, b'T') + r(2, b'first') + r(2, b'second')"
                                                << "T" << now << "6669727374";
        // A bad title fails only the header pass; the content pass still reads "c".
        QTest::newRow("invalid UTF-8 title") << "r(1, b'\\xff\\xfe') + r(2, b'c')"
                                             << "Error" << now << "63";
        // UTF-8 that encodes a surrogate is refused like any other invalid UTF-8.
        QTest::newRow("encoded surrogate is invalid") << "r(1, b'\\xed\\xa0\\x80') + r(2, b'c')"
                                                      << "Error" << now << "63";
        QTest::newRow("title kept with its byte-order mark")
            << "r(1, '\\ufeffT'.encode()) + r(2, b'c')" << QStringLiteral(u"\uFEFFT") << now
            << "63";
        // A later empty title replaces the earlier "old".
        QTest::newRow("empty title length") << "r(1, b'old') + r(1, b'') + r(2, b'c')"
                                            << "" << now << "63";
        // A negative title length consumes nothing beyond the length field in the header pass;
        // the content pass skips the record by that length, which it refuses.
        QTest::newRow("negative title length") << "r(1, b'', -5) + r(2, b'c')"
                                               << "" << now << bound;
        QTest::newRow("no date") << "r(1, b'T') + r(2, b'c')"
                                 << "T" << now << "63";
        // A file with no content record is a format error for the content pass only.
        QTest::newRow("no content record") << "r(1, b'T') + r(3, d(4.0))"
                                           << "T" << 4.0 << "Format Error";
        QTest::newRow("zero bytes") << "b''"
                                    << "" << now << "Format Error";
        QTest::newRow("empty content") << "r(2, b'')"
                                       << "" << now << "";
        // Here the header pass refuses a negative content length, while the content pass reads it
        // as empty content.
        QTest::newRow("negative content length") << "r(2, b'', -3)" << bound << now << "";
        QTest::newRow("cut inside the content")
            << "(r(1, b'T') + r(2, b'0123456789'))[:-3]" << bound << now << bound;
        // The content pass has already found its content before the damaged tail, so only the
        // header pass fails.
        QTest::newRow("tag cut short")
            << "r(1, b'T') + r(2, b'c') + b'\\x01\\x00'" << bound << now << "63";
        QTest::newRow("length cut short")
            << "r(2, b'c') + struct.pack('<q', 7) + b'\\x01'" << bound << now << "63";
        // The date record claims 8 bytes but only 2 follow, so both passes fail.
        QTest::newRow("date cut short")
            << "struct.pack('<qq', 3, 8) + b'\\x00\\x01'" << bound << now << bound;
        // A record of unknown tag that ends exactly at the end of the file is accepted.
        QTest::newRow("skip lands on the end") << "r(2, b'c') + r(9, b'abc')"
                                               << "" << now << "63";
        // The third argument overrides the length: 4 is declared but only 3 bytes follow.
        QTest::newRow("skip lands past the end")
            << "r(9, b'abc', 4) + b'abc'" << bound << now << bound;
        // Would move the position backwards: refused, never a loop.
        QTest::newRow("negative skip") << "r(9, b'', -16) + r(2, b'c')" << bound << now << bound;
        // The content pass stops at its content and never reaches the backwards skip.
        QTest::newRow("negative skip before content")
            << "r(2, b'c') + r(9, b'', -40)" << bound << now << "63";
        // These lengths sit at the extremes of a signed 64-bit value, where adding them to the
        // position or negating them would overflow; both passes must report the bound error.
        QTest::newRow("huge length") << "r(2, b'c', 2**62)" << bound << now << bound;
        QTest::newRow("largest length") << "r(1, b'T', 2**63 - 1)" << bound << now << bound;
        QTest::newRow("smallest length")
            << "r(8, b'', -2**63) + r(2, b'c')" << bound << now << bound;
    }
    void readsByTheRulesOfBothPasses()
    {
        QFETCH(QString, python);
        QFETCH(QString, title);
        QFETCH(double, date);
        QFETCH(QString, content);

        const QByteArray file = pythonNoteFile(python);
        // A failed header is compared by its error text, which the title column holds for these
        // rows.
        const auto header = FileHeader::decode("ID", file, now);
        if (header) {
            QCOMPARE(header->title, title);
            QCOMPARE(header->creationDate, date);
            QCOMPARE(header->id, "ID");
        } else {
            QCOMPARE(header.error(), title);
        }
        const auto read = NoteDocument::decodeContent(file);
        // Success and failure share one column: the content in hex, or the error text.
        QCOMPARE(read ? QString::fromLatin1(read->toHex()) : read.error(), content);
    }

    void theDateKeepsItsExactBits()
    {
        // The next double above the value tests that the stored date round-trips bit for bit and
        // is not rounded to milliseconds.
        const FileHeader header{"ID", "", std::nextafter(1700000000.25, 2e9)};
        const auto read = FileHeader::decode("ID", header.serialized(), now);
        QVERIFY(read);
        QCOMPARE(read->creationDate, header.creationDate);
        // Converting to a date keeps milliseconds: 1700000000.25 s gives 1700000000250 ms.
        QCOMPARE(read->creationDateTime(), QDateTime::fromMSecsSinceEpoch(1700000000250, Qt::UTC));
    }

    // Stored numbers come from files: one that is no date gives no date, never a conversion
    // out of range.
    void storedNumbersThatAreNoDates_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QDateTime>("date");
        // NaN and the infinities give an invalid QDateTime.
        QTest::newRow("NaN") << std::nan("") << QDateTime();
        QTest::newRow("infinity") << HUGE_VAL << QDateTime();
        QTest::newRow("minus infinity") << -HUGE_VAL << QDateTime();
        QTest::newRow("1e300") << 1e300 << QDateTime();
        QTest::newRow("-1e300") << -1e300 << QDateTime();
        // 9.3e15 s is 9.3e18 ms, beyond the largest qint64 (about 9.22e18), so there is no date.
        QTest::newRow("beyond 64-bit milliseconds") << 9.3e15 << QDateTime();
        QTest::newRow("the epoch") << 0.0 << QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
        // Negative seconds are dates before the epoch: -1.5 s is -1500 ms.
        QTest::newRow("before it") << -1.5 << QDateTime::fromMSecsSinceEpoch(-1500, Qt::UTC);
        // 9e15 s is 9e18 ms, which still fits in a qint64 and so is a date.
        QTest::newRow("far but a date")
            << 9e15 << QDateTime::fromMSecsSinceEpoch(qint64(9e18), Qt::UTC);
    }
    void storedNumbersThatAreNoDates()
    {
        QFETCH(double, seconds);
        QFETCH(QDateTime, date);
        QCOMPARE(FileHeader({"ID", "", seconds}).creationDateTime(), date);
    }
};

TIRVELLE_TEST_MAIN(NoteRecordsTest)
#include "tst_NoteRecords.moc"
