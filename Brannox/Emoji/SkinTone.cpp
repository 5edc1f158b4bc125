#include "Brannox/Emoji/SkinTone.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>

namespace Brannox::SkinTones {

namespace {

constexpr char32_t firstModifier = 0x1F3FB;
constexpr char32_t lastModifier = 0x1F3FF;

// The colour emoji font at a fixed size: only the equality of two sizes matters.
const QFontMetricsF& emojiMetrics()
{
    static const QFontMetricsF metrics = [] {
        QFont font(QStringLiteral("Noto Color Emoji"));
        font.setPixelSize(25);
        return QFontMetricsF(font);
    }();
    return metrics;
}

// The ink of the text: a variation selector has none, while the line box would take the height
// of the font that Qt falls back to for it.
QSizeF measured(const QString& text)
{
    return emojiMetrics().tightBoundingRect(text).size();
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

QString applyingSkinTone(const QString& text, SkinTone tone)
{
    if (text.isEmpty())
        return text;
    const QList<uint> modifier = modifiers().at(rawValue(tone)).toUcs4();
    if (modifier.size() != 1 || !isModifier(modifier.first()))
        return text;
    QList<uint> scalars = text.toUcs4();
    if (scalars.size() >= 2 && isModifier(scalars.at(1)))
        scalars.removeAt(1);
    scalars.insert(1, modifier.first());
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(scalars.constData()),
                             scalars.size());
}

QString removingSkinTone(const QString& text)
{
    QList<uint> scalars = text.toUcs4();
    if (scalars.size() < 2 || !isModifier(scalars.at(1)))
        return text;
    scalars.removeAt(1);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(scalars.constData()),
                             scalars.size());
}

QSizeF referenceEmojiSize()
{
    static const QSizeF size = measured(QStringLiteral("\U0001F44D"));
    return size;
}

bool acceptsSkinTone(const QString& text)
{
    // The whole catalogue is tested for every store: a second store costs no measuring.
    static QHash<QString, bool> answers;
    const auto known = answers.constFind(text);
    if (known != answers.constEnd())
        return *known;
    const QSizeF size = measured(applyingSkinTone(text, SkinTone::light));
    const QSizeF reference = referenceEmojiSize();
    const bool accepts = size.width() == reference.width() && size.height() == reference.height();
    answers.insert(text, accepts);
    return accepts;
}

} // namespace Brannox::SkinTones
