#include "Brannox/Emoji/SkinTone.h"

#include "Brannox/Foundation/SafeFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRawFont>
#include <QStandardPaths>
#include <QThread>
#include <QtConcurrentMap>
#include <QtConcurrentRun>

#include <algorithm>
#include <iterator>
#include <utility>

namespace Brannox::SkinTones {

namespace {

constexpr char32_t firstModifier = 0x1F3FB;
constexpr char32_t lastModifier = 0x1F3FF;
constexpr char32_t variationSelector = 0xFE0F;
constexpr char32_t handshake = 0x1F91D;

// Emoji_Modifier_Base of Unicode 15.0's emoji-data.txt, as ranges.
constexpr std::pair<char32_t, char32_t> modifierBases[] = {
    {0x261D, 0x261D},   {0x26F9, 0x26F9},   {0x270A, 0x270D},   {0x1F385, 0x1F385},
    {0x1F3C2, 0x1F3C4}, {0x1F3C7, 0x1F3C7}, {0x1F3CA, 0x1F3CC}, {0x1F442, 0x1F443},
    {0x1F446, 0x1F450}, {0x1F466, 0x1F478}, {0x1F47C, 0x1F47C}, {0x1F481, 0x1F483},
    {0x1F485, 0x1F487}, {0x1F48F, 0x1F48F}, {0x1F491, 0x1F491}, {0x1F4AA, 0x1F4AA},
    {0x1F574, 0x1F575}, {0x1F57A, 0x1F57A}, {0x1F590, 0x1F590}, {0x1F595, 0x1F596},
    {0x1F645, 0x1F647}, {0x1F64B, 0x1F64F}, {0x1F6A3, 0x1F6A3}, {0x1F6B4, 0x1F6B6},
    {0x1F6C0, 0x1F6C0}, {0x1F6CC, 0x1F6CC}, {0x1F90C, 0x1F90C}, {0x1F90F, 0x1F90F},
    {0x1F918, 0x1F91F}, {0x1F926, 0x1F926}, {0x1F930, 0x1F939}, {0x1F93C, 0x1F93E},
    {0x1F977, 0x1F977}, {0x1F9B5, 0x1F9B6}, {0x1F9B8, 0x1F9B9}, {0x1F9BB, 0x1F9BB},
    {0x1F9CD, 0x1F9CF}, {0x1F9D1, 0x1F9DD}, {0x1FAC3, 0x1FAC5}, {0x1FAF0, 0x1FAF8},
};

// The bases without Emoji_Presentation: alone they show as text unless a selector follows.
bool isTextByDefault(char32_t scalar)
{
    switch (scalar) {
    case 0x261D:
    case 0x26F9:
    case 0x270C:
    case 0x270D:
    case 0x1F3CB:
    case 0x1F3CC:
    case 0x1F574:
    case 0x1F575:
    case 0x1F590:
        return true;
    default:
        return false;
    }
}

// Bases that Unicode 15.0 gives no toned sequence for (recommended toned wrestlers were
// withdrawn), though a font may still draw one.
bool hasNoTonedSequence(char32_t scalar)
{
    return scalar == 0x1F93C;
}

// The colour emoji font at a fixed size: only the equality of two sizes matters.
QFont emojiFont()
{
    QFont font(QStringLiteral("Noto Color Emoji"));
    font.setPixelSize(25);
    return font;
}

const QFontMetricsF& emojiMetrics()
{
    static const QFontMetricsF metrics(emojiFont());
    return metrics;
}

// The ink of the text: a variation selector has none, while the line box would take the height
// of the font that Qt falls back to for it.
QSizeF measured(const QFontMetricsF& metrics, const QString& text)
{
    return metrics.tightBoundingRect(text).size();
}

QSizeF measured(const QString& text)
{
    return measured(emojiMetrics(), text);
}

bool sameSize(QSizeF size, QSizeF reference)
{
    return size.width() == reference.width() && size.height() == reference.height();
}

// The whole catalogue is tested for every store: a second store costs no measuring.
QHash<QString, bool>& answers()
{
    static QHash<QString, bool> known;
    return known;
}

// What the answers depend on: the font's own header (its revision, dates and checksum) and
// naming, the reference size and the texts asked about. A font file replaced by another
// version changes the header.
QByteArray answersKey(const QStringList& texts)
{
    const QRawFont raw = QRawFont::fromFont(emojiFont());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(raw.familyName().toUtf8() + '\n' + raw.styleName().toUtf8() + '\n');
    hash.addData(raw.fontTable("head"));
    hash.addData(raw.fontTable("maxp"));
    const QSizeF reference = referenceEmojiSize();
    hash.addData(QByteArray::number(reference.width()) + 'x' +
                 QByteArray::number(reference.height()) + '\n');
    hash.addData(texts.join(QChar(0)).toUtf8());
    return hash.result().toHex();
}

// The texts that take a tone, from a file written for `key`; none for any other file.
std::optional<QStringList> cachedAccepting(const QString& path, const QByteArray& key)
{
    // Our own small file, read with the care of any outside file all the same.
    constexpr qint64 sizeCap = 1 << 20;
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > sizeCap)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject object = QJsonDocument::fromJson(file.read(sizeCap)).object();
    if (object.value(QLatin1StringView("key")).toString().toLatin1() != key)
        return std::nullopt;
    const QJsonValue accepting = object.value(QLatin1StringView("accepting"));
    if (!accepting.isArray())
        return std::nullopt;
    QStringList texts;
    for (const QJsonValue& text : accepting.toArray()) {
        if (!text.isString())
            return std::nullopt;
        texts.append(text.toString());
    }
    return texts;
}

void writeAccepting(const QString& path, const QByteArray& key, const QStringList& accepting)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return;
    const QJsonObject object{{QStringLiteral("key"), QString::fromLatin1(key)},
                             {QStringLiteral("accepting"), QJsonArray::fromStringList(accepting)}};
    // A cache: a failed write only means measuring again next time.
    (void)SafeFile::write(path, QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

const QList<SkinTone>& allCases()
{
    static const QList<SkinTone> tones{SkinTone::yellow,      SkinTone::light,
                                       SkinTone::mediumLight, SkinTone::medium,
                                       SkinTone::mediumDark,  SkinTone::dark};
    return tones;
}

int rawValue(SkinTone tone)
{
    return int(tone);
}

std::optional<SkinTone> fromRawValue(int raw)
{
    if (raw < 0 || raw > 5)
        return std::nullopt;
    return SkinTone(raw);
}

const QList<QString>& modifiers()
{
    static const QList<QString> texts = [] {
        QList<QString> list{QString()};
        for (char32_t scalar = firstModifier; scalar <= lastModifier; ++scalar)
            list.append(QString::fromUcs4(&scalar, 1));
        return list;
    }();
    return texts;
}

bool isModifier(char32_t scalar)
{
    return scalar >= firstModifier && scalar <= lastModifier;
}

bool isModifierBase(char32_t scalar)
{
    return std::any_of(
        std::begin(modifierBases), std::end(modifierBases),
        [scalar](const auto& range) { return scalar >= range.first && scalar <= range.second; });
}

QString applyingSkinTone(const QString& text, SkinTone tone)
{
    if (text.isEmpty() || tone == SkinTone::yellow)
        return text;
    const QList<uint> modifier = modifiers().at(rawValue(tone)).toUcs4();
    if (modifier.size() != 1 || !isModifier(modifier.first()))
        return text;
    const QList<uint> plain = removingSkinTone(text).toUcs4();
    // Unicode tones every person of a sequence (a handshake between two people is theirs,
    // untoned); a text with no person at all takes the tone on its first scalar.
    QList<qsizetype> toned;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        if (isModifierBase(plain.at(i)))
            toned.append(i);
    }
    if (toned.size() > 1)
        toned.removeIf([&](qsizetype i) { return plain.at(i) == handshake; });
    if (toned.isEmpty())
        toned.append(0);
    QList<uint> scalars;
    scalars.reserve(plain.size() + toned.size());
    for (qsizetype i = 0; i < plain.size(); ++i) {
        if (i > 0 && plain.at(i) == variationSelector && toned.contains(i - 1))
            continue; // the modifier asks for the emoji picture already
        scalars.append(plain.at(i));
        if (toned.contains(i))
            scalars.append(modifier.first());
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(scalars.constData()),
                             scalars.size());
}

QString removingSkinTone(const QString& text)
{
    const QList<uint> scalars = text.toUcs4();
    QList<uint> plain;
    plain.reserve(scalars.size());
    for (qsizetype i = 0; i < scalars.size(); ++i) {
        if (i == 0 || !isModifier(scalars.at(i))) {
            plain.append(scalars.at(i));
            continue;
        }
        // A scalar shown as text by default needs its selector back once the modifier goes.
        const bool selectorFollows =
            i + 1 < scalars.size() && scalars.at(i + 1) == variationSelector;
        if (isTextByDefault(scalars.at(i - 1)) && !selectorFollows)
            plain.append(variationSelector);
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(plain.constData()), plain.size());
}

QSizeF referenceEmojiSize()
{
    static const QSizeF size = measured(QStringLiteral("\U0001F44D"));
    return size;
}

// Only what Unicode lists as toned: a person or a hand; the font then tells whether it has the
// toned picture (families and groups have none). Cached answers are the font's.
static bool listedAsToned(const QString& text)
{
    const QList<uint> scalars = text.toUcs4();
    return std::any_of(scalars.begin(), scalars.end(), [](uint s) { return isModifierBase(s); }) &&
           std::none_of(scalars.begin(), scalars.end(),
                        [](uint s) { return hasNoTonedSequence(s); });
}

bool acceptsSkinTone(const QString& text)
{
    if (!listedAsToned(text))
        return false;
    const auto known = answers().constFind(text);
    if (known != answers().constEnd())
        return *known;
    const bool accepts =
        sameSize(measured(applyingSkinTone(text, SkinTone::light)), referenceEmojiSize());
    answers().insert(text, accepts);
    return accepts;
}

QFuture<void> prepareToneAnswers(const QStringList& texts, const QString& cacheFile)
{
    QStringList asked;
    for (const QString& text : texts) {
        if (!text.isEmpty() && !answers().contains(text) && listedAsToned(text))
            asked.append(text);
    }
    if (asked.isEmpty())
        return QtFuture::makeReadyFuture();
    const QByteArray key = answersKey(texts);
    if (const auto accepting = cachedAccepting(cacheFile, key)) {
        const QSet<QString> taking(accepting->cbegin(), accepting->cend());
        for (const QString& text : std::as_const(asked))
            answers().insert(text, taking.contains(text));
        return QtFuture::makeReadyFuture();
    }
    // Measuring is shaping and drawing each sequence in the colour font: split over the cores,
    // each thread with metrics of its own (Qt's font engines are kept per thread).
    const QSizeF reference = referenceEmojiSize();
    const int chunks = std::max(1, QThread::idealThreadCount());
    QList<QStringList> parts(chunks);
    for (qsizetype index = 0; index < asked.size(); ++index)
        parts[index % chunks].append(asked.at(index));
    const QList<QList<bool>> results =
        QtConcurrent::blockingMapped(parts, [reference](const QStringList& part) {
            const QFontMetricsF metrics(emojiFont());
            QList<bool> accepts;
            accepts.reserve(part.size());
            for (const QString& text : part) {
                accepts.append(sameSize(measured(metrics, applyingSkinTone(text, SkinTone::light)),
                                        reference));
            }
            return accepts;
        });
    for (int chunk = 0; chunk < chunks; ++chunk) {
        for (qsizetype index = 0; index < parts.at(chunk).size(); ++index)
            answers().insert(parts.at(chunk).at(index), results.at(chunk).at(index));
    }
    QStringList accepting;
    for (const QString& text : texts) {
        if (answers().value(text))
            accepting.append(text);
    }
    return QtConcurrent::run(writeAccepting, cacheFile, key, accepting);
}

void forgetToneAnswers()
{
    answers().clear();
}

QString toneCacheFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
           QStringLiteral("/emoji-tones.json");
}

} // namespace Brannox::SkinTones
