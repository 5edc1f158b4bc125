#pragma once

#include <QFuture>
#include <QList>
#include <QSizeF>
#include <QString>

#include <optional>

namespace Brannox {

/// The six skin tones of the emoji widget, by raw value 0 to 5 (the stored number). Every tone
/// but yellow puts an emoji modifier (U+1F3FB to U+1F3FF, in code point order) behind the
/// people of an emoji.
enum class SkinTone
{
    yellow,
    light,
    mediumLight,
    medium,
    mediumDark,
    dark
};

namespace SkinTones {

/// The six tones in their order (the tone picker's).
const QList<SkinTone>& allCases();
int rawValue(SkinTone tone);
/// None outside 0 to 5.
std::optional<SkinTone> fromRawValue(int raw);
/// The modifier text of each tone by raw value; empty for yellow.
const QList<QString>& modifiers();
/// Whether a scalar is one of the five emoji modifiers.
bool isModifier(char32_t scalar);
/// Whether a scalar takes a modifier (Emoji_Modifier_Base of Unicode 15.0).
bool isModifierBase(char32_t scalar);

/// The text in Unicode's fully-qualified toned form: the tone's modifier behind every person
/// or hand of the sequence (a handshake between two people stays untoned), replacing any
/// modifier there, and the variation selector that followed such a scalar dropped (the
/// modifier asks for the picture). A text without a base takes it behind its first scalar.
/// Yellow gives the text unchanged.
QString applyingSkinTone(const QString& text, SkinTone tone);
/// The text without its modifiers, a scalar shown as text by default given back its variation
/// selector: the untoned form of the emoji list, also for a toned text stored in an older form.
QString removingSkinTone(const QString& text);

/// The drawn size of the thumbs-up sign alone in the colour emoji font, measured once.
QSizeF referenceEmojiSize();
/// Whether the text takes a tone: its light-toned form draws at exactly the reference size (a
/// sequence the font has no toned picture for draws as two pictures, wider). Answers are kept
/// for the process: the fonts do not change under a running program. Main thread only.
bool acceptsSkinTone(const QString& text);
/// Answers `acceptsSkinTone` for all of `texts` at once (the catalogue's emoji): from the file
/// `cacheFile` when it was written for the same colour emoji font and the same texts, else by
/// measuring them on every core and writing the file, so that the measuring is paid once per
/// font, not once per process. An unreadable or foreign file is measured over. Main thread only;
/// the file is written (and synced) off it: the future ends with that write.
QFuture<void> prepareToneAnswers(const QStringList& texts, const QString& cacheFile);
/// The tone answers' file in the application's cache folder.
QString toneCacheFile();
/// Forgets every answer of this process, so that the next ones are found anew (tests).
void forgetToneAnswers();

} // namespace SkinTones

} // namespace Brannox
