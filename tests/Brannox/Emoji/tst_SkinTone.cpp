/*
 * Checks SkinTones against the Unicode emoji data files under /usr/share/unicode/emoji. It covers
 * the raw values of the six tones, where applyingSkinTone puts modifiers, which catalogue emoji
 * accept a tone, and removingSkinTone undoing a tone. The helpers parse emoji-data.txt for
 * modifier bases and emoji-test.txt for each sequence's status. They strip modifiers and FE0F so
 * that a catalogue text and a Unicode toned sequence compare equal, and list the catalogue's
 * symbols. differenceTable holds the couples whose answer departs from Unicode, and
 * forgetToneAnswers precedes each prepareToneAnswers so that earlier answers cannot mask the cache
 * file's.
 */
#include "Brannox/Emoji/EmojiCatalogue.h"
#include "Brannox/Emoji/SkinTone.h"
#include "tests/Support/TestMain.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest/QtTest>

using Brannox::SkinTone;
namespace SkinTones = Brannox::SkinTones;

namespace {

QString scalars(std::initializer_list<char32_t> codes)
{
    // std::data gives the initializer list's contiguous char32_t array, read as UTF-32;
    // scalars({0x1F44D}) gives one astral character held as two UTF-16 units.
    return QString::fromUcs4(std::data(codes), qsizetype(codes.size()));
}

// "1F469 1F3FD 200D 1F4BB" -> the text.
QString fromHex(const QString& hex)
{
    QList<char32_t> codes;
    // Empty parts from repeated spaces are skipped. A part that is not hex makes toUInt return 0,
    // which becomes a U+0000 character.
    for (const QString& part : hex.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        codes.append(char32_t(part.toUInt(nullptr, 16)));
    return QString::fromUcs4(codes.constData(), codes.size());
}

QString toHex(const QString& text)
{
    QStringList parts;
    // Upper-case hex without leading zeros, the same form the data files use, so "1F44D 1F3FF"
    // survives fromHex and toHex unchanged.
    for (const uint code : text.toUcs4())
        parts.append(QString::number(code, 16).toUpper());
    return parts.join(QLatin1Char(' '));
}

QString unicodeFile(const char* name)
{
    return QStringLiteral("/usr/share/unicode/emoji/") + QLatin1String(name);
}

// The scalars with Emoji_Modifier_Base in emoji-data.txt.
QSet<char32_t> modifierBases()
{
    QSet<char32_t> bases;
    QFile file(unicodeFile("emoji-data.txt"));
    // A missing file gives an empty set, which the caller's size check turns into a failure with a
    // message.
    if (!file.open(QIODevice::ReadOnly))
        return bases;
    // Matches a single code or a range first..last followed by the Emoji_Modifier_Base property;
    // comment lines and lines of other properties do not match.
    static const QRegularExpression line(
        QStringLiteral("^([0-9A-F]+)(?:\\.\\.([0-9A-F]+))?\\s*;\\s*Emoji_Modifier_Base\\b"));
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const auto match = line.match(QString::fromUtf8(raw));
        if (!match.hasMatch())
            continue;
        const char32_t first = match.captured(1).toUInt(nullptr, 16);
        // Without a second capture, the range is the single code.
        const char32_t last =
            match.capturedLength(2) ? match.captured(2).toUInt(nullptr, 16) : first;
        for (char32_t code = first; code <= last; ++code)
            bases.insert(code);
    }
    return bases;
}

// Every sequence of emoji-test.txt with its status ("fully-qualified", ...).
QHash<QString, QString> testSequences()
{
    QHash<QString, QString> sequences;
    QFile file(unicodeFile("emoji-test.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return sequences;
    // Captures the code list up to the semicolon, plus the status word. Comment and group lines
    // starting with '#' and blank lines do not match.
    static const QRegularExpression line(QStringLiteral("^([0-9A-F ]+?)\\s*;\\s*([a-z-]+)"));
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const auto match = line.match(QString::fromUtf8(raw));
        if (match.hasMatch())
            sequences.insert(fromHex(match.captured(1)), match.captured(2));
    }
    return sequences;
}

// The catalogue's text of each toned sequence Unicode lists as fully-qualified: its modifiers
// and selectors taken out on both sides.
QString withoutTonesAndSelectors(const QString& text)
{
    QList<uint> codes = text.toUcs4();
    // For example, 1F44D 1F3FF becomes 1F44D and 261D FE0F becomes 261D, so a toned form and an
    // untoned form meet at the same key.
    codes.removeIf([](uint code) { return SkinTones::isModifier(code) || code == 0xFE0F; });
    // toUcs4 yields uint values, reinterpreted as char32_t of the same width to build the string
    // again.
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(codes.constData()), codes.size());
}

QSet<QString> tonedInUnicode(const QHash<QString, QString>& sequences)
{
    QSet<QString> toned;
    for (auto it = sequences.cbegin(); it != sequences.cend(); ++it) {
        const QList<uint> codes = it.key().toUcs4();
        // Only fully-qualified sequences that carry a modifier count. Each is stored stripped, so
        // a base appears once however many tones Unicode lists for it.
        if (it.value() == QLatin1String("fully-qualified") &&
            std::any_of(codes.begin(), codes.end(),
                        [](uint code) { return SkinTones::isModifier(code); }))
            toned.insert(withoutTonesAndSelectors(it.key()));
    }
    return toned;
}

QList<QString> catalogueSymbols()
{
    QList<QString> symbols;
    // Loaded with yellow, whose modifier is empty. A failed load gives an empty list, which the
    // callers' size checks or contains checks then fail on.
    const auto groups =
        Brannox::EmojiCatalogue::load(Brannox::EmojiCatalogue::resourcePath(), SkinTone::yellow);
    if (!groups)
        return symbols;
    for (const Brannox::EmojiGroup& group : *groups) {
        for (const Brannox::Emoji& emoji : group.emojis)
            symbols.append(emoji.symbol);
    }
    return symbols;
}

// Catalogue emoji whose tone answer differs from Unicode's list of toned sequences, with the
// reason.
const QList<std::pair<const char*, const char*>>& differenceTable()
{
    static const char* couple = "Unicode tones both people of a couple; here that sequence is "
                                "drawn as several pictures, not one, so it stays untoned";
    // Each row is a hex sequence, decoded with fromHex by differingSymbols and by
    // knownDifferences.
    static const QList<std::pair<const char*, const char*>> rows{
        {"1F469 200D 2764 FE0F 200D 1F48B 200D 1F468", couple},
        {"1F468 200D 2764 FE0F 200D 1F48B 200D 1F468", couple},
        {"1F469 200D 2764 FE0F 200D 1F48B 200D 1F469", couple},
        {"1F469 200D 2764 FE0F 200D 1F468", couple},
        {"1F468 200D 2764 FE0F 200D 1F468", couple},
        {"1F469 200D 2764 FE0F 200D 1F469", couple},
    };
    return rows;
}

QSet<QString> differingSymbols()
{
    QSet<QString> texts;
    for (const auto& [hex, reason] : differenceTable())
        texts.insert(fromHex(QString::fromLatin1(hex)));
    return texts;
}

} // namespace

class SkinToneTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rawValues()
    {
        // allCases is in raw-value order: each tone's index equals its raw value, 0 to 5, and
        // fromRawValue refuses both 6 and -1.
        QCOMPARE(SkinTones::allCases().size(), 6);
        for (int raw = 0; raw < 6; ++raw) {
            QCOMPARE(SkinTones::rawValue(SkinTones::allCases().at(raw)), raw);
            QCOMPARE(SkinTones::fromRawValue(raw), SkinTones::allCases().at(raw));
        }
        QCOMPARE(SkinTones::fromRawValue(6), std::nullopt);
        QCOMPARE(SkinTones::fromRawValue(-1), std::nullopt);
        // Yellow, at index 0, adds nothing; index 5 carries 1F3FF.
        QCOMPARE(SkinTones::modifiers().at(0), QString());
        QCOMPARE(SkinTones::modifiers().at(5), scalars({0x1F3FF}));
    }

    void applying_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<SkinTone>("tone");
        QTest::addColumn<QString>("expected");
        // An empty text stays empty for any tone.
        QTest::newRow("empty") << QString() << SkinTone::dark << QString();
        QTest::newRow("thumbs light")
            << scalars({0x1F44D}) << SkinTone::light << scalars({0x1F44D, 0x1F3FB});
        QTest::newRow("thumbs dark")
            << scalars({0x1F44D}) << SkinTone::dark << scalars({0x1F44D, 0x1F3FF});
        // An existing modifier is replaced by the new one, except that yellow leaves it in place.
        QTest::newRow("modifier replaced")
            << scalars({0x1F44D, 0x1F3FD}) << SkinTone::dark << scalars({0x1F44D, 0x1F3FF});
        QTest::newRow("yellow keeps a modifier")
            << scalars({0x1F44D, 0x1F3FD}) << SkinTone::yellow << scalars({0x1F44D, 0x1F3FD});
        // In a joined sequence, the modifier follows the first person, before the joiner 200D.
        QTest::newRow("first person of a joined sequence")
            << scalars({0x1F469, 0x200D, 0x1F4BB}) << SkinTone::medium
            << scalars({0x1F469, 0x1F3FD, 0x200D, 0x1F4BB});
        // The modifier takes the place of the FE0F after the base. In the gendered row only that
        // first selector goes, and the one after 2642 stays.
        QTest::newRow("the modifier takes the selector's place")
            << scalars({0x261D, 0xFE0F}) << SkinTone::light << scalars({0x261D, 0x1F3FB});
        QTest::newRow("gendered, selector on the first scalar")
            << scalars({0x1F3CC, 0xFE0F, 0x200D, 0x2642, 0xFE0F}) << SkinTone::dark
            << scalars({0x1F3CC, 0x1F3FF, 0x200D, 0x2642, 0xFE0F});
        // Both persons of a couple get the modifier, while the heart between them gets none.
        // Likewise the two people get it but not their handshake, though a handshake alone does.
        QTest::newRow("every person of a couple")
            << scalars({0x1F469, 0x200D, 0x2764, 0xFE0F, 0x200D, 0x1F468}) << SkinTone::medium
            << scalars({0x1F469, 0x1F3FD, 0x200D, 0x2764, 0xFE0F, 0x200D, 0x1F468, 0x1F3FD});
        QTest::newRow("the people, not their handshake")
            << scalars({0x1F9D1, 0x200D, 0x1F91D, 0x200D, 0x1F9D1}) << SkinTone::light
            << scalars({0x1F9D1, 0x1F3FB, 0x200D, 0x1F91D, 0x200D, 0x1F9D1, 0x1F3FB});
        QTest::newRow("a handshake alone")
            << scalars({0x1F91D}) << SkinTone::light << scalars({0x1F91D, 0x1F3FB});
        QTest::newRow("one scalar of the astral planes")
            << scalars({0x1F9D1}) << SkinTone::mediumDark << scalars({0x1F9D1, 0x1F3FE});
    }
    void applying()
    {
        QFETCH(QString, text);
        QFETCH(SkinTone, tone);
        QFETCH(QString, expected);
        // Comparing hex forms makes a failure print readable scalars rather than glyphs.
        QCOMPARE(toHex(SkinTones::applyingSkinTone(text, tone)), toHex(expected));
    }

    void toneTestAtTheReference()
    {
        // A non-empty reference size must exist before acceptsSkinTone is asked.
        QVERIFY(!SkinTones::referenceEmojiSize().isEmpty());
        QVERIFY(SkinTones::acceptsSkinTone(scalars({0x1F44D})));
        // No toned picture for a heart: its toned form draws as two pictures.
        QVERIFY(!SkinTones::acceptsSkinTone(scalars({0x2764, 0xFE0F})));
    }

    // Whether a catalogue emoji takes a tone, and what each tone gives, against Unicode 15.0's
    // emoji-test.txt: an emoji takes a tone when Unicode lists a toned sequence for it (but
    // for the table of differences above), and
    // every tone gives a fully-qualified sequence of the list (shown and copied as it is).
    // Unicode also lists people of two different tones together; one tone is chosen here, so
    // such sequences are never made.
    void toneTestAgreesWithTheUnicodeData()
    {
        // The size floors tell a missing or empty data file apart from a real disagreement and
        // name the file in the message.
        QVERIFY2(modifierBases().size() > 100, "emoji-data.txt of unicode-data is missing");
        const QHash<QString, QString> sequences = testSequences();
        QVERIFY2(sequences.size() > 1000, "emoji-test.txt of unicode-data is missing");
        const QSet<QString> toned = tonedInUnicode(sequences);
        const QList<QString> symbols = catalogueSymbols();
        QVERIFY(symbols.size() > 1000);

        QStringList differences;
        QStringList badSequences;
        for (const QString& symbol : symbols) {
            const bool accepts = SkinTones::acceptsSkinTone(symbol);
            // Both sides are compared stripped. A mismatch is let through only when the symbol is
            // one of the table's rows.
            const bool inUnicode = toned.contains(withoutTonesAndSelectors(symbol));
            if (accepts != inUnicode && !differingSymbols().contains(symbol))
                differences.append(toHex(symbol) + (accepts ? " takes a tone" : " takes none"));
            if (!accepts)
                continue;
            // Every tone, yellow included, must give a fully-qualified sequence and strip back to
            // the catalogue text exactly.
            for (const SkinTone tone : SkinTones::allCases()) {
                const QString text = SkinTones::applyingSkinTone(symbol, tone);
                if (sequences.value(text) != QLatin1String("fully-qualified"))
                    badSequences.append(toHex(text));
                // Taking the tone off gives the catalogue's text back.
                if (SkinTones::removingSkinTone(text) != symbol)
                    badSequences.append(toHex(text) + " untoned");
            }
        }
        // All mismatches are gathered first, so one run reports every one of them.
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1String(", "))));
        QVERIFY2(badSequences.isEmpty(), qPrintable(badSequences.join(QLatin1String(", "))));
    }

    // Toned texts stored by an older build (the selector kept behind the modifier) are read
    // back as the same emoji.
    void olderTonedFormsLoseTheirTone_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("untoned");
        // The modifier is removed, and FE0F follows the base where Unicode's untoned form has it.
        // 270C gets FE0F back whether or not the stored text carried one, while 1F44D gets none.
        QTest::newRow("victory hand") << "270C 1F3FB FE0F"
                                      << "270C FE0F";
        QTest::newRow("golfer") << "1F3CC 1F3FD FE0F 200D 2640 FE0F"
                                << "1F3CC FE0F 200D 2640 FE0F";
        QTest::newRow("Unicode's victory hand") << "270C 1F3FB"
                                                << "270C FE0F";
        QTest::newRow("thumbs") << "1F44D 1F3FF"
                                << "1F44D";
        QTest::newRow("two people") << "1F9D1 1F3FB 200D 1F91D 200D 1F9D1 1F3FB"
                                    << "1F9D1 200D 1F91D 200D 1F9D1";
    }
    void olderTonedFormsLoseTheirTone()
    {
        QFETCH(QString, stored);
        QFETCH(QString, untoned);
        QCOMPARE(toHex(SkinTones::removingSkinTone(fromHex(stored))), untoned);
    }

    void knownDifferences_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("reason");
        // Each table row becomes a data row named by its hex, carrying its reason as the failure
        // message.
        for (const auto& [hex, reason] : differenceTable())
            QTest::newRow(hex) << fromHex(QString::fromLatin1(hex)) << QString::fromLatin1(reason);
    }
    void knownDifferences()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, reason);
        // A row for a symbol outside the catalogue fails here, so the table holds only catalogue
        // emoji.
        QVERIFY(catalogueSymbols().contains(symbol));
        const bool inUnicode =
            tonedInUnicode(testSequences()).contains(withoutTonesAndSelectors(symbol));
        // Fails once the widget's answer and Unicode's agree, printing that row's reason.
        QVERIFY2(SkinTones::acceptsSkinTone(symbol) != inUnicode, qPrintable(reason));
    }

    // The catalogue's answers measured at once on every core, kept in a file and read back from
    // it by a later start, agree with the Unicode data as the one-by-one answers do.
    void toneAnswersKeptInTheCacheFile()
    {
        // The temporary directory and the cache file inside it are removed when the test ends.
        const QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The cache subdirectory does not exist in a fresh temporary directory, yet accepting()
        // below finds the file there after preparing.
        const QString path = dir.filePath(QStringLiteral("cache/emoji-tones.json"));
        const QList<QString> symbols = catalogueSymbols();
        const QString thumbsUp = scalars({0x1F44D});
        // Reads the accepting array fresh on each call; a missing or unreadable file gives an
        // empty array.
        const auto accepting = [&path] {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                return QJsonArray();
            return QJsonDocument::fromJson(file.readAll())
                .object()
                .value(QLatin1StringView("accepting"))
                .toArray();
        };

        SkinTones::forgetToneAnswers();
        // waitForFinished blocks until the measuring is done and the file written, so the answers
        // and the file are both complete below.
        SkinTones::prepareToneAnswers(symbols, path).waitForFinished();
        const QSet<QString> toned = tonedInUnicode(testSequences());
        QStringList differences;
        for (const QString& symbol : symbols) {
            const bool inUnicode = toned.contains(withoutTonesAndSelectors(symbol));
            if (SkinTones::acceptsSkinTone(symbol) != inUnicode &&
                !differingSymbols().contains(symbol))
                differences.append(toHex(symbol));
        }
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1String(", "))));
        QVERIFY(accepting().contains(thumbsUp));
        QVERIFY(!accepting().contains(scalars({0x2764, 0xFE0F})));

        // A later start takes the file's answers without measuring: one struck out is false.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QJsonObject stored = QJsonDocument::fromJson(file.readAll()).object();
        file.close();
        QJsonArray list = stored.value(QLatin1StringView("accepting")).toArray();
        // Thumbs up is struck out of the stored list so that a later answer shows whether the file
        // was trusted or measurement was redone.
        const auto thumb = std::find(list.begin(), list.end(), QJsonValue(thumbsUp));
        QVERIFY(thumb != list.end());
        list.erase(thumb);
        stored.insert(QStringLiteral("accepting"), list);
        const auto write = [&path](const QByteArray& data) {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(data);
        };
        write(QJsonDocument(stored).toJson());
        SkinTones::forgetToneAnswers();
        // Not waited on: a valid file's answers are expected at once, so thumbs up reads false
        // straight after the call.
        SkinTones::prepareToneAnswers(symbols, path);
        QVERIFY(!SkinTones::acceptsSkinTone(thumbsUp));

        // A file written for another font, or not ours, is measured over and written anew.
        stored.insert(QStringLiteral("key"), QStringLiteral("another font"));
        // Three foreign files: valid JSON with another key, cut-off JSON, and 2 << 20 = 2,097,152
        // spaces. Each must be measured again and rewritten with thumbs up accepted.
        for (const QByteArray& foreign : {QJsonDocument(stored).toJson(), QByteArray("{\"key\": 1"),
                                          QByteArray(2 << 20, ' ')}) {
            write(foreign);
            SkinTones::forgetToneAnswers();
            SkinTones::prepareToneAnswers(symbols, path).waitForFinished();
            QVERIFY(SkinTones::acceptsSkinTone(thumbsUp));
            QVERIFY(accepting().contains(thumbsUp));
        }
    }

    void joinedSequenceInTheUnicodeList()
    {
        // The medium modifier goes after the first person of this joined sequence, and the result
        // must appear in Unicode's list as fully-qualified.
        const QString toned = SkinTones::applyingSkinTone(
            fromHex(QStringLiteral("1F469 200D 1F4BB")), SkinTone::medium);
        QCOMPARE(toHex(toned), QStringLiteral("1F469 1F3FD 200D 1F4BB"));
        QCOMPARE(testSequences().value(toned), QStringLiteral("fully-qualified"));
        QVERIFY(SkinTones::acceptsSkinTone(fromHex(QStringLiteral("1F469 200D 1F4BB"))));
    }
};

TIRVELLE_TEST_MAIN(SkinToneTest)
#include "tst_SkinTone.moc"
