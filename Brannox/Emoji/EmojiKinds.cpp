#include "Brannox/Emoji/EmojiWidget.h"
#include "Brannox/Foundation/WidgetFamilies.h"

#include <QCoreApplication>

namespace Brannox {

// The emoji widget. Its type text is stored and never changes; places count in the whole
// gallery. Not in the first-run set.
QList<WidgetKind> emojiKinds()
{
    WidgetKind emoji = WidgetKind::of<EmojiWidget>(
        EmojiWidget::type, QUrl(QStringLiteral("qrc:/qt/qml/Brannox/Emoji/EmojiWidgetView.qml")));
    emoji.title = QCoreApplication::translate("EmojiWidget", "Emoji");
    emoji.subtitle = QCoreApplication::translate("EmojiWidget", "Emoji faster 🙌");
    emoji.sizes = BaseWidget::allSizeTypes();
    emoji.gallery = {{.place = 11}};
    // A tone, recents and a favourite: the whole catalogue toned, and the two lists filled.
    emoji.sample = {{EmojiWidget::skinToneKey, 3},
                    {EmojiWidget::recentSymbolsKey,
                     QVariantList{QStringLiteral("👍"), QStringLiteral("🎉"), QStringLiteral("😀")}},
                    {EmojiWidget::favoriteSymbolsKey, QVariantList{QStringLiteral("❤️")}}};
    // New widgets are large; a stored one without a size has the window's default size.
    emoji.decodedDefaults = {
        {QStringLiteral("size"), toRaw(WidgetWindow::defaultWindow().sizeType())}};
    return {emoji};
}

} // namespace Brannox
