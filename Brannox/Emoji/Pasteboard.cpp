/*
 * Puts text on the system clipboard through QGuiApplication, replacing its contents.
 */
#include "Brannox/Emoji/Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace Brannox {

void copyToPasteboard(const QString& text)
{
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

} // namespace Brannox
