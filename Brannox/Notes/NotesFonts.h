#pragma once

#include "Brannox/Notes/TextAttributes.h"

#include <QFont>

namespace Brannox {

/// The fonts notes name, mapped to fonts installed here. Notes store the names of the system
/// they were written on; this one table says which face draws each, and which name a font
/// gets when bold or italic is turned on or off.
namespace NotesFonts {

/// The names the editor writes.
TextFont systemFont(double size);
TextFont boldSystemFont(double size);
TextFont monospacedSystemFont(double size);
/// What a character without a font attribute is drawn in.
TextFont defaultFont();

bool isBold(const TextFont& font);
bool isItalic(const TextFont& font);
/// The same face with the trait on or off; an unknown name gets or loses a "-Bold" /
/// "-Italic" suffix, so the trait still travels with the note.
TextFont withTraits(const TextFont& font, bool bold, bool italic);

/// The installed font that draws a stored one (colour emoji as a fallback for every face).
QFont qtFont(const TextFont& font);

} // namespace NotesFonts
} // namespace Brannox
