/*
 * Describes how the emoji widget's tone and two lists move between its members and stored
 * components: each entry of storedProperties pairs a key, a member, a codec struct with static
 * read and write, and a default. The preview constructor sets the defaults on a large window, the
 * components constructor reads each key, and components() appends the stored values to the base
 * widget's. Setters hand the new value and the member's change signal to setPublished.
 */
#include "Brannox/Emoji/EmojiWidget.h"

#include "Brannox/Foundation/StoredProperties.h"

#include <cmath>

namespace Brannox {

namespace {

// The tone's number: a whole number 0 to 5 (JSON has no integers, so 3.0 is 3). A Boolean, a
// text or a fraction is no tone.
struct StoredSkinTone
{
    static std::optional<SkinTone> read(const QVariant& value)
    {
        const auto number = componentDouble(value);
        // 2.5 fails the whole-number test; the bound keeps the int conversion in range, and
        // fromRawValue then rejects negatives such as -3.
        if (!number || std::trunc(*number) != *number || std::abs(*number) > 5)
            return std::nullopt;
        return SkinTones::fromRawValue(int(*number));
    }
    static QVariant write(SkinTone tone) { return SkinTones::rawValue(tone); }
};

// An array of texts; one entry that is no text spoils the list.
struct StoredTexts
{
    static std::optional<QStringList> read(const QVariant& value)
    {
        // A string list is taken whole; any other type, such as a single text, is no list.
        if (value.typeId() == QMetaType::QStringList)
            return value.toStringList();
        if (value.typeId() != QMetaType::QVariantList)
            return std::nullopt;
        QStringList texts;
        for (const QVariant& entry : value.toList()) {
            const auto text = componentString(entry);
            if (!text)
                return std::nullopt;
            texts.append(*text);
        }
        return texts;
    }
    static QVariant write(const QStringList& texts)
    {
        // Written as a list of variants, the array form that read accepts.
        QVariantList list;
        list.reserve(texts.size());
        for (const QString& text : texts)
            list.append(text);
        return list;
    }
};

// New widgets are large; one read from a stored entry without a size has the window's default.
WidgetWindow largeWindow()
{
    // Used only by the preview constructor.
    WidgetWindow window = WidgetWindow::defaultWindow();
    window.setSizeType(WidgetSizeType::large);
    return window;
}

} // namespace

const StoredProperties<EmojiWidget>& EmojiWidget::storedProperties()
{
    // Built once on first call and shared by every emoji widget.
    static const StoredProperties<EmojiWidget> properties{
        stored<StoredSkinTone>(skinToneKey, &EmojiWidget::m_skinTone, SkinTone::yellow),
        stored<StoredTexts>(favoriteSymbolsKey, &EmojiWidget::m_favoriteSymbols, QStringList()),
        stored<StoredTexts>(recentSymbolsKey, &EmojiWidget::m_recentSymbols, QStringList()),
    };
    return properties;
}

// The flag is ignored: each widget made here is large with the defaults.
EmojiWidget::EmojiWidget(bool /*forPreview*/, QObject* parent)
    : BaseWidget(largeWindow(), parent)
{
    storedProperties().setDefaults(*this);
}

EmojiWidget::EmojiWidget(const Components& components, QObject* parent)
    : BaseWidget(components, parent)
{
    storedProperties().read(*this, components);
}

Components EmojiWidget::components() const
{
    // The stored keys follow the base widget's components.
    return appending(BaseWidget::components(), storedProperties().components(*this));
}

void EmojiWidget::setSkinTone(SkinTone tone)
{
    setPublished(this, m_skinTone, tone, &EmojiWidget::skinToneChanged);
}

void EmojiWidget::setSkinToneValue(int raw)
{
    if (const auto tone = SkinTones::fromRawValue(raw))
        setSkinTone(*tone);
}

void EmojiWidget::setFavoriteSymbols(QStringList symbols)
{
    setPublished(this, m_favoriteSymbols, std::move(symbols), &EmojiWidget::favoriteSymbolsChanged);
}

void EmojiWidget::setRecentSymbols(QStringList symbols)
{
    setPublished(this, m_recentSymbols, std::move(symbols), &EmojiWidget::recentSymbolsChanged);
}

} // namespace Brannox
