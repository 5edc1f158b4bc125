#pragma once

#include <QString>

namespace Brannox {

/// Puts the text on the clipboard in place of whatever it held (not on the primary selection).
void copyToPasteboard(const QString& text);

} // namespace Brannox
