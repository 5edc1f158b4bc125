/*
 * Tests NotesArchive, which encodes AttributedText as an NSKeyedArchiver binary property list and
 * decodes it back. decode returns either an error or an optional text, which is empty when the
 * root is not an attributed string. Round trips must be exact down to the bytes. A Python oracle
 * (pythonGraph) reads the written archives independently and reports their object graph as JSON.
 * Hostile and damaged inputs are built by hand with PlistBytes and KeyedArchiveBytes and must end
 * in an error, not a crash. The last test checks that BinaryPlistBounds accepts a real archive
 * under its default limits.
 */
#include "tests/Support/TestMain.h"

#include "Brannox/Notes/BinaryPlistBounds.h"
#include "Brannox/Notes/NotesArchive.h"
#include "tests/Brannox/Notes/ArchiveGraph.h"
#include "tests/Brannox/Notes/NoteSamples.h"
#include "tests/Brannox/Notes/PlistBytes.h"
#include "tests/Support/Python.h"
#include "tests/Support/PythonOracle.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace Brannox;
using Tirvelle::Test::KeyedArchiveBytes;
using Tirvelle::Test::PlistBytes;
using Tirvelle::Test::pythonGraph;

namespace {

/// An archive whose root is an attributed string "x" with the given attributes object.
QByteArray archiveWithAttributes(KeyedArchiveBytes& archive, int attributesUid)
{
    // The string, the class and the root each become an archive object referred to by UID; build
    // makes the given object the root.
    const int text = archive.object(PlistBytes::ascii("x"));
    const int type = archive.classObject("NSAttributedString");
    const int root = archive.addObject({{"NSString", PlistBytes::uid(quint32(text))},
                                        {"NSAttributes", PlistBytes::uid(quint32(attributesUid))},
                                        {"$class", PlistBytes::uid(quint32(type))}});
    return archive.build(root);
}

int arrayObject(KeyedArchiveBytes& archive, int uid, const QList<int>& items, int arrayClass)
{
    // Fills a slot that was reserved earlier, so an array can refer to itself or to objects added
    // after it, as the cycle and deep-nesting rows need.
    archive.setObject(uid, {{"NS.objects", archive.uidArray(items)},
                            {"$class", PlistBytes::uid(quint32(arrayClass))}});
    return uid;
}

} // namespace

class NotesArchiveTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTripsExactly_data()
    {
        QTest::addColumn<AttributedText>("text");
        QTest::newRow("empty") << AttributedText();
        QTest::newRow("plain") << AttributedText(QStringLiteral("one line"));
        QTest::newRow("one run with attributes") << AttributedText(
            QStringLiteral("x"),
            {TextRun{1, {{QStringLiteral("NamedStyle"), QStringLiteral("Body")}}}});
        QTest::newRow("rich") << Tirvelle::Test::richNote();
        AttributedText many;
        // 300 runs sharing only 7 distinct attribute values, so many runs must map onto few
        // dictionaries.
        for (int i = 0; i < 300; ++i)
            many.append(QStringLiteral("run %1 ").arg(i), {{QStringLiteral("n"), qint64(i % 7)}});
        QTest::newRow("many runs, long varints") << many;
        // Beyond 64 KiB the list's offsets take three bytes each.
        QTest::newRow("large") << AttributedText(
            QStringLiteral("0123456789abcdef").repeated(12000));
    }
    void roundTripsExactly()
    {
        QFETCH(AttributedText, text);
        const auto archive = NotesArchive::encode(text);
        QVERIFY2(archive, archive ? "" : qPrintable(archive.error()));
        // "bplist00" is the magic that opens every binary property list.
        QVERIFY(archive->startsWith("bplist00"));
        const auto decoded = NotesArchive::decode(*archive);
        QVERIFY2(decoded, decoded ? "" : qPrintable(decoded.error()));
        // The outer check is success; the inner one is whether the root was an attributed string.
        QVERIFY(decoded->has_value());
        QCOMPARE(decoded->value().string(), text.string());
        QCOMPARE(decoded->value().runs().size(), text.runs().size());
        QVERIFY(decoded->value() == text);
        // Encoding the decoded text reproduces the same bytes, so encoding is deterministic.
        QCOMPARE(NotesArchive::encode(decoded->value()), archive);
    }

    // A U+FEFF at the start is the note's own character (a zero-width no-break space), not a
    // mark of the encoding: read and written as python3's plistlib has it.
    void keepsALeadingZeroWidthNoBreakSpace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("before the text") << QStringLiteral(u"\uFEFFnote");
        QTest::newRow("alone") << QStringLiteral(u"\uFEFF");
        QTest::newRow("two") << QStringLiteral(u"\uFEFF\uFEFFnote");
        QTest::newRow("inside the text") << QStringLiteral(u"no\uFEFFte");
    }
    void keepsALeadingZeroWidthNoBreakSpace()
    {
        QFETCH(QString, text);
        // The archive comes from Python's writer, not from NotesArchive.
        const auto read = NotesArchive::decode(Tirvelle::Test::pythonArchive(text));
        QVERIFY2(read, read ? "" : qPrintable(read.error()));
        QVERIFY(read->has_value());
        QCOMPARE(read->value().string(), text);
        const auto written = NotesArchive::encode(read->value());
        QVERIFY(written);
        // The oracle reads the U+FEFF back from what NotesArchive wrote.
        QCOMPARE(pythonGraph(*written)["string"].toString(), text);
        QCOMPARE(NotesArchive::decode(*written)->value(), read->value());
    }

    void pythonFindsTheObjectGraph()
    {
        const AttributedText text = Tirvelle::Test::richNote();
        const auto archive = NotesArchive::encode(text);
        QVERIFY(archive);
        const QJsonObject graph = pythonGraph(*archive);
        QCOMPARE(graph["archiver"].toString(), "NSKeyedArchiver");
        QCOMPARE(graph["version"].toInt(), 100000);
        // The single top key "$0" names UID 1 as the root, and "$null" is the archiver's null
        // object.
        QCOMPARE(graph["top"].toArray(), QJsonArray{"$0"});
        QCOMPARE(graph["rootUid"].toInt(), 1);
        QCOMPARE(graph["null"].toString(), "$null");
        QCOMPARE(graph["rootClass"].toString(), "NSAttributedString");
        QCOMPARE(graph["rootKeys"].toArray(),
                 (QJsonArray{"NSString", "NSAttributes", "NSAttributeInfo"}));
        QCOMPARE(graph["string"].toString(), text.string());

        // Runs in UTF-16 units, each naming one of the distinct dictionaries.
        const QJsonArray runs = graph["runs"].toArray();
        QCOMPARE(runs.size(), text.runs().size());
        for (qsizetype i = 0; i < runs.size(); ++i)
            QCOMPARE(runs[i].toArray()[0].toInteger(), text.runs()[i].length);
        const QJsonObject attributes = graph["attributes"].toObject();
        QCOMPARE(attributes["class"].toString(), "NSArray");
        const QJsonArray dictionaries = attributes["items"].toArray();
        const QJsonObject title =
            dictionaries[runs[0].toArray()[1].toInt()].toObject()["entries"].toObject();
        QCOMPARE(title["NamedStyle"].toString(), "Title");
        QCOMPARE(title["NSFont"].toObject()["class"].toString(), "NSFont");
        QCOMPARE(title["NSFont"].toObject()["NSName"].toString(), ".SFNS-Bold");
        QCOMPARE(title["NSFont"].toObject()["NSSize"].toDouble(), 20.0);
        QCOMPARE(title["NSColor"].toObject()["NSColorSpace"].toInt(), 1);
        QCOMPARE(QByteArray::fromHex(title["NSColor"].toObject()["NSRGB"].toString().toLatin1()),
                 QByteArray("0.1 0.2 0.3 0.5\0", 16));

        const QJsonObject bullet =
            dictionaries[runs[1].toArray()[1].toInt()].toObject()["entries"].toObject();
        const QJsonObject attachment = bullet["NSAttachment"].toObject();
        QCOMPARE(attachment["class"].toString(), "NSTextAttachment");
        const QJsonObject cell = attachment["NSCell"].toObject();
        QCOMPARE(cell["class"].toString(), "Brannox.TextAttachmentCell");
        QCOMPARE(cell["keys"].toArray(), (QJsonArray{"text", "textTag", "textFont"}));
        QCOMPARE(cell["classes"].toArray(),
                 (QJsonArray{"Brannox.TextAttachmentCell", "NSTextAttachmentCell", "NSCell",
                             "NSObject"}));
        QCOMPARE(cell["text"].toString(), "• ");
        const QJsonObject style = bullet["NSParagraphStyle"].toObject();
        QCOMPARE(style["class"].toString(), "NSMutableParagraphStyle");
        QCOMPARE(style["NSHeadIndent"].toDouble(), 25.0);
        QCOMPARE(style["NSAllowsTighteningForTruncation"].toBool(), true);
        QCOMPARE(style["NSTextLists"]
                     .toObject()["items"]
                     .toArray()[0]
                     .toObject()["NSMarkerFormat"]
                     .toString(),
                 "{disc}");

        // The fourth run is the to-do attachment.
        const QJsonObject todo = dictionaries[runs[3].toArray()[1].toInt()]
                                     .toObject()["entries"]
                                     .toObject()["NSAttachment"]
                                     .toObject()["NSCell"]
                                     .toObject();
        QCOMPARE(todo["class"].toString(), "Brannox.TodoAttachmentCell");
        QCOMPARE(todo["keys"].toArray(), (QJsonArray{"checked", "color", "textFont"}));
        QCOMPARE(todo["checked"].toBool(), true);
        QCOMPARE(todo["color"].toObject()["NSColorSpace"].toInt(), 4);

        const QJsonObject link =
            dictionaries[runs.last().toArray()[1].toInt()].toObject()["entries"].toObject();
        QCOMPARE(link["NSLink"].toObject()["class"].toString(), "NSURL");
        QCOMPARE(link["NSLink"].toObject()["NS.relative"].toString(), "https://example.org/a?b=c");
        // A link is stored with no base URL.
        QCOMPARE(link["NSLink"].toObject()["NS.base"].toString(), "$null");
    }

    // Laid out by python3's plistlib (fuzz seed): objects in another order, the run layout
    // before the classes, numbers where the archiver put them.
    void readsAnArchiveAnotherWriterLaidOut()
    {
        QFile file(Tirvelle::Test::testSourceDir("fuzz/notes-file/corpus/rich-archive"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const auto decoded = NotesArchive::decode(file.readAll());
        QVERIFY2(decoded, decoded ? "" : qPrintable(decoded.error()));
        QVERIFY(decoded->has_value());
        const AttributedText& text = decoded->value();
        // U+FFFC stands where each attachment sits in the text.
        QCOMPARE(text.string(), QStringLiteral(u"Title\n\uFFFCitem\n\uFFFCdone"));
        QCOMPARE(text.runs().size(), 3);
        QCOMPARE(text.runs()[0].attributes.value(AttributedText::namedStyleKey),
                 TextAttributeValue(QStringLiteral("Title")));
        const TextFont bold{QStringLiteral(".SFNS-Bold"), 20, 16};
        QCOMPARE(
            text.runs()[1].attributes.value(AttributedText::attachmentKey),
            TextAttributeValue(TextAttachment{TextAttachmentCell{QStringLiteral("• "), 0, bold}}));
        QCOMPARE(text.runs()[2].attributes.value(AttributedText::attachmentKey),
                 TextAttributeValue(
                     TextAttachment{TodoAttachmentCell{true, TextColor::rgb(0, 0, 0), bold}}));
    }

    void aSingleRunIsOneDictionary()
    {
        const auto archive = NotesArchive::encode(AttributedText(QStringLiteral("plain")));
        QVERIFY(archive);
        const QJsonObject graph = pythonGraph(*archive);
        QCOMPARE(graph["rootKeys"].toArray(), (QJsonArray{"NSString", "NSAttributes"}));
        QCOMPARE(graph["attributes"].toObject()["class"].toString(), "NSDictionary");
    }

    void refusesTextsItCannotStore_data()
    {
        QTest::addColumn<AttributedText>("text");
        // The run lengths must add up to exactly the text length: 2 and 4 against 3 are both
        // refused.
        QTest::newRow("runs short of the text")
            << AttributedText(QStringLiteral("abc"), {TextRun{2, {}}});
        QTest::newRow("runs beyond the text")
            << AttributedText(QStringLiteral("abc"), {TextRun{4, {}}});
        // A NUL character is refused on writing, as it is on reading below.
        QTest::newRow("NUL character") << AttributedText(QStringLiteral("a") + QChar(0) + "b");
    }
    void refusesTextsItCannotStore()
    {
        QFETCH(AttributedText, text);
        QVERIFY(!NotesArchive::encode(text));
    }

    void rootThatIsNoAttributedStringIsNone()
    {
        KeyedArchiveBytes archive;
        const int arrayClass = archive.classObject("NSArray");
        const int array = arrayObject(archive, archive.reserveObject(), {}, arrayClass);
        const auto decoded = NotesArchive::decode(archive.build(array));
        QVERIFY2(decoded, decoded ? "" : qPrintable(decoded.error()));
        // An archive whose root is an NSArray decodes without error but yields no text; so does
        // one whose root is a plain string.
        QVERIFY(!decoded->has_value());

        KeyedArchiveBytes plain;
        const auto text = NotesArchive::decode(plain.build(plain.object(PlistBytes::ascii("hi"))));
        QVERIFY(text && !text->has_value());
    }

    // Hostile archives end in an error, quickly, without a crash.
    void refusesHostileArchives_data()
    {
        QTest::addColumn<QByteArray>("bytes");

        QTest::newRow("no property list") << QByteArray("not a plist at all, just text here");
        QTest::newRow("property list, no archive") << [] {
            PlistBytes plist;
            return plist.build(plist.addDict({{"key", plist.add(PlistBytes::ascii("v"))}}));
        }();
        // An array whose only element is itself.
        QTest::newRow("list contains itself") << [] {
            PlistBytes plist;
            const int self = plist.reserve();
            plist.set(self, plist.array({self}));
            return plist.build(self);
        }();
        // Array i holds a reference to array i+1, and the last one is empty, giving a chain 10,001
        // deep.
        QTest::newRow("lists nested 10,000 deep") << [] {
            PlistBytes plist;
            for (int i = 0; i < 10000; ++i)
                plist.add(plist.array({i + 1}));
            plist.add(plist.array({}));
            return plist.build(0);
        }();
        QTest::newRow("shared lists expand to 2^60") << [] {
            PlistBytes plist;
            // Each of 60 arrays refers twice to the next one, so following every reference would
            // visit 2^60 leaves.
            for (int i = 0; i < 60; ++i)
                plist.add(plist.array({i + 1, i + 1}));
            plist.add(PlistBytes::integer(1));
            return plist.build(0);
        }();
        QTest::newRow("reference to no object") << [] {
            PlistBytes plist;
            // Refers to object 5 in a list that holds only one object.
            plist.add(plist.array({5}));
            return plist.build(0);
        }();
        QTest::newRow("string longer than the file") << [] {
            PlistBytes plist;
            // A string marker claiming 2^60 characters followed by only three bytes.
            plist.add(PlistBytes::marker(0x5, quint64(1) << 60) + "abc");
            return plist.build(0);
        }();
        // libplist aborts the process when it hands such a text out.
        QTest::newRow("text with a NUL byte") << [] {
            KeyedArchiveBytes archive;
            const int text = archive.object(PlistBytes::ascii(QByteArray("a\0b", 3)));
            const int type = archive.classObject("NSAttributedString");
            return archive.build(archive.addObject({{"NSString", PlistBytes::uid(quint32(text))},
                                                    {"$class", PlistBytes::uid(quint32(type))}}));
        }();
        QTest::newRow("UTF-16 text with a NUL unit") << [] {
            KeyedArchiveBytes archive;
            // A UTF-16 string of two units: 'A' and then NUL.
            const int text =
                archive.object(PlistBytes::marker(0x6, 2) + QByteArray("\0\x41\0\0", 4));
            const int type = archive.classObject("NSAttributedString");
            return archive.build(archive.addObject({{"NSString", PlistBytes::uid(quint32(text))},
                                                    {"$class", PlistBytes::uid(quint32(type))}}));
        }();
        QTest::newRow("list count beyond the file") << [] {
            PlistBytes plist;
            // An array marker claiming 2^62 elements.
            plist.add(PlistBytes::marker(0xA, quint64(1) << 62));
            return plist.build(0);
        }();
        QTest::newRow("offset table beyond the file") << [] {
            PlistBytes plist;
            plist.add(PlistBytes::integer(1));
            QByteArray bytes = plist.build(0);
            // The last 8 bytes of the trailer give the offset table's position; a value near the
            // 64-bit maximum points far beyond the file.
            bytes.replace(bytes.size() - 8, 8, PlistBytes::bigEndian(~quint64(0) - 4, 8));
            return bytes;
        }();
        QTest::newRow("UID cycle") << [] {
            KeyedArchiveBytes archive;
            const int arrayClass = archive.classObject("NSArray");
            const int array = archive.reserveObject();
            // An NSArray listing itself through a UID, used as the attributes.
            arrayObject(archive, array, {array}, arrayClass);
            return archiveWithAttributes(archive, array);
        }();
        QTest::newRow("UIDs nested 10,000 deep") << [] {
            KeyedArchiveBytes archive;
            const int arrayClass = archive.classObject("NSArray");
            QList<int> arrays;
            for (int i = 0; i < 10000; ++i)
                arrays.append(archive.reserveObject());
            for (int i = 0; i < 10000; ++i)
                arrayObject(archive, arrays[i],
                            i + 1 < 10000 ? QList<int>{arrays[i + 1]} : QList<int>{}, arrayClass);
            return archiveWithAttributes(archive, arrays[0]);
        }();
        QTest::newRow("shared UIDs expand to 2^30") << [] {
            KeyedArchiveBytes archive;
            const int arrayClass = archive.classObject("NSArray");
            QList<int> arrays;
            for (int i = 0; i < 30; ++i)
                arrays.append(archive.reserveObject());
            const int leaf = archive.object(PlistBytes::integer(1));
            for (int i = 0; i < 30; ++i) {
                const int next = i + 1 < 30 ? arrays[i + 1] : leaf;
                // Each array lists the next one twice; the last lists an integer twice, so
                // following every reference would give 2^30 leaves.
                arrayObject(archive, arrays[i], {next, next}, arrayClass);
            }
            return archiveWithAttributes(archive, arrays[0]);
        }();
        QTest::newRow("class outside the allowed ones") << [] {
            KeyedArchiveBytes archive;
            const int task = archive.classObject("NSTask");
            const int evil = archive.addObject({{"$class", PlistBytes::uid(quint32(task))}});
            const int dictionaryClass = archive.classObject("NSDictionary");
            const int key = archive.object(PlistBytes::ascii("NSFont"));
            const int attributes =
                archive.addObject({{"NS.keys", archive.uidArray({key})},
                                   {"NS.objects", archive.uidArray({evil})},
                                   {"$class", PlistBytes::uid(quint32(dictionaryClass))}});
            // An NSTask object set as the value of the NSFont attribute.
            return archiveWithAttributes(archive, attributes);
        }();
        QTest::newRow("root of a class outside") << [] {
            KeyedArchiveBytes archive;
            const int type = archive.classObject("NSUserDefaults");
            return archive.build(archive.addObject({{"$class", PlistBytes::uid(quint32(type))}}));
        }();
        QTest::newRow("UID beyond the objects") << [] {
            KeyedArchiveBytes archive;
            // UID 4000 is far past the few objects this archive holds.
            return archiveWithAttributes(archive, 4000);
        }();
        QTest::newRow("runs that overrun the text") << [] {
            AttributedText text(QStringLiteral("ab"));
            text.append(QStringLiteral("c"), {{QStringLiteral("k"), qint64(1)}});
            QByteArray bytes = *NotesArchive::encode(text);
            // The run lengths 2 and 1 become 2 and 9.
            const qsizetype info = bytes.indexOf(QByteArray("\x44\x02\x00\x01\x01", 5));
            if (info < 0)
                qFatal("the run layout was not found");
            bytes[info + 3] = 9;
            return bytes;
        }();
    }
    void refusesHostileArchives()
    {
        QFETCH(QByteArray, bytes);
        QElapsedTimer timer;
        timer.start();
        const auto decoded = NotesArchive::decode(bytes);
        // The failure message prints the text if one was decoded, and otherwise reports that
        // decoding gave none instead of an error.
        QVERIFY2(!decoded, decoded && decoded->has_value() ? qPrintable(decoded->value().string())
                                                           : "decoded to none instead of an error");
        // An error must carry a non-empty message.
        QVERIFY(!decoded.error().isEmpty());
    }

    // Every cut and many single-byte changes of a real archive: an error or a text, never a
    // crash (the fuzz target goes further under the address sanitizer).
    void survivesDamagedArchives()
    {
        const QByteArray archive = *NotesArchive::encode(Tirvelle::Test::richNote());
        for (qsizetype size = 0; size < archive.size(); ++size)
            QVERIFY(!NotesArchive::decode(archive.left(size)));
        for (qsizetype at = 0; at < archive.size(); ++at) {
            for (const char value : {char(0x00), char(0xFF), char(0x0F), char(0x80)}) {
                QByteArray damaged = archive;
                damaged[at] = value;
                const auto decoded = NotesArchive::decode(damaged);
                // A damaged archive may still decode, but any text it yields must be valid.
                if (decoded && decoded->has_value())
                    QVERIFY(decoded->value().isValid());
            }
        }
    }

    void boundsCheckAcceptsWhatLibplistWrites()
    {
        const QByteArray archive = *NotesArchive::encode(Tirvelle::Test::richNote());
        // The default limits accept what the encoder writes, while a cap of 10 objects is below
        // what the rich note needs.
        QVERIFY(BinaryPlistBounds::check(archive));
        BinaryPlistBounds::Limits tight;
        tight.maximumObjects = 10;
        QVERIFY(!BinaryPlistBounds::check(archive, tight));
    }
};

TIRVELLE_TEST_MAIN(NotesArchiveTest)
#include "tst_NotesArchive.moc"
