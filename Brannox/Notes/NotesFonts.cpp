/*
 * Maps the font names stored in notes to their bold and italic traits and to fonts installed here.
 * A fixed table lists the known names in groups, each group one face with its plain, bold, italic
 * and bold italic names. isBold, isItalic and withTraits use a name's table entry when there is
 * one, and otherwise read the style word after the name's last dash. qtFont picks installed
 * families by the entry's face and always adds a colour emoji family last. The four font makers
 * return fixed names with the given size, or 12 for the default.
 */
#include "Brannox/Notes/NotesFonts.h"

#include <algorithm>
#include <array>

namespace Brannox::NotesFonts {

namespace {

// Which list of installed families qtFont draws a known name with.
enum class Face
{
    sans,
    monospace,
    emoji,
};

// One known stored name: its group, face and traits.
struct Entry
{
    QLatin1StringView name;
    // Entries of one group are the same face with other traits.
    int group;
    Face face;
    bool bold;
    bool italic;
};

// Order matters: withTraits takes the first entry of a group with the asked traits, so turning
// bold off on ".SFNS-Bold" gives ".AppleSystemUIFont", not ".SFNS-Regular". Group 5 has only a
// plain entry, so asking bold or italic of it leaves the name as it is.
constexpr std::array table{
    Entry{QLatin1StringView(".AppleSystemUIFont"), 0, Face::sans, false, false},
    Entry{QLatin1StringView(".SFNS-Regular"), 0, Face::sans, false, false},
    Entry{QLatin1StringView(".SFNS-Bold"), 0, Face::sans, true, false},
    Entry{QLatin1StringView(".SFNS-RegularItalic"), 0, Face::sans, false, true},
    Entry{QLatin1StringView(".SFNS-BoldItalic"), 0, Face::sans, true, true},
    Entry{QLatin1StringView("HelveticaNeue"), 1, Face::sans, false, false},
    Entry{QLatin1StringView("HelveticaNeue-Bold"), 1, Face::sans, true, false},
    Entry{QLatin1StringView("HelveticaNeue-Italic"), 1, Face::sans, false, true},
    Entry{QLatin1StringView("HelveticaNeue-BoldItalic"), 1, Face::sans, true, true},
    Entry{QLatin1StringView("Helvetica"), 2, Face::sans, false, false},
    Entry{QLatin1StringView("Helvetica-Bold"), 2, Face::sans, true, false},
    Entry{QLatin1StringView("Helvetica-Oblique"), 2, Face::sans, false, true},
    Entry{QLatin1StringView("Helvetica-BoldOblique"), 2, Face::sans, true, true},
    Entry{QLatin1StringView(".AppleSystemUIFontMonospaced-Regular"), 3, Face::monospace, false,
          false},
    Entry{QLatin1StringView(".AppleSystemUIFontMonospaced-Bold"), 3, Face::monospace, true, false},
    Entry{QLatin1StringView(".AppleSystemUIFontMonospaced-RegularItalic"), 3, Face::monospace,
          false, true},
    Entry{QLatin1StringView(".AppleSystemUIFontMonospaced-BoldItalic"), 3, Face::monospace, true,
          true},
    Entry{QLatin1StringView("Menlo-Regular"), 4, Face::monospace, false, false},
    Entry{QLatin1StringView("Menlo-Bold"), 4, Face::monospace, true, false},
    Entry{QLatin1StringView("Menlo-Italic"), 4, Face::monospace, false, true},
    Entry{QLatin1StringView("Menlo-BoldItalic"), 4, Face::monospace, true, true},
    Entry{QLatin1StringView("AppleColorEmoji"), 5, Face::emoji, false, false},
};

// Linear search with an exact, case-sensitive match; null for any name not in the table.
const Entry* find(const QString& name)
{
    for (const Entry& entry : table) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

const QLatin1StringView boldSuffix("-Bold");
const QLatin1StringView italicSuffix("-Italic");

// Only the text after the last dash counts: "Avenir-HeavyOblique" is both bold (Heavy) and italic
// (Oblique), while a name without a dash has neither trait.
bool hasTrait(const QString& name, QLatin1StringView word)
{
    // "Name-BoldItalic", "Name-Bold", "Name-Italic", and the oblique forms of other families.
    const qsizetype dash = name.lastIndexOf(u'-');
    if (dash < 0)
        return false;
    const QStringView style = QStringView(name).mid(dash + 1);
    // Any word other than the bold suffix asks for the italic test.
    if (word == boldSuffix)
        return style.contains(u"Bold") || style.contains(u"Heavy") || style.contains(u"Black");
    return style.contains(u"Italic") || style.contains(u"Oblique");
}

} // namespace

TextFont systemFont(double size)
{
    return TextFont{QStringLiteral(".AppleSystemUIFont"), size, 16};
}

TextFont boldSystemFont(double size)
{
    return TextFont{QStringLiteral(".SFNS-Bold"), size, 16};
}

TextFont monospacedSystemFont(double size)
{
    return TextFont{QStringLiteral(".AppleSystemUIFontMonospaced-Regular"), size, 16};
}

TextFont defaultFont()
{
    return TextFont{QStringLiteral("Helvetica"), 12, 16};
}

// A table entry wins, so ".AppleSystemUIFont" is plain and "Menlo-Regular" is not italic, whatever
// its suffix would say.
bool isBold(const TextFont& font)
{
    if (const Entry* entry = find(font.name))
        return entry->bold;
    return hasTrait(font.name, boldSuffix);
}

bool isItalic(const TextFont& font)
{
    if (const Entry* entry = find(font.name))
        return entry->italic;
    return hasTrait(font.name, italicSuffix);
}

// A known name changes only within its group; a name left unchanged keeps its size and every other
// field of the font.
TextFont withTraits(const TextFont& font, bool bold, bool italic)
{
    TextFont result = font;
    if (const Entry* entry = find(font.name)) {
        for (const Entry& other : table) {
            if (other.group == entry->group && other.bold == bold && other.italic == italic) {
                result.name = other.name;
                return result;
            }
        }
        return result;
    }
    // An unknown name that already has the asked traits is returned as it is, so "Foo-Light" stays
    // "Foo-Light" when both traits are off.
    if (isBold(font) == bold && isItalic(font) == italic)
        return result;
    QString base = font.name;
    const qsizetype dash = base.lastIndexOf(u'-');
    // The style word is cut only when it carries a trait, and never at a leading dash:
    // "Foo-Italic" made bold and italic becomes "Foo-BoldItalic", but "Foo-Light" made bold
    // becomes "Foo-Light-Bold".
    if (dash > 0 && (hasTrait(base, boldSuffix) || hasTrait(base, italicSuffix)))
        base.truncate(dash);
    // With both traits off the bare base is kept: "Foo-BoldItalic" becomes "Foo".
    if (bold || italic)
        base += QStringLiteral("-") + (bold ? QStringLiteral("Bold") : QString()) +
                (italic ? QStringLiteral("Italic") : QString());
    result.name = base;
    return result;
}

// A name missing from the table counts as sans and gets DejaVu Sans; known sans names get TeX Gyre
// Heros, then Liberation Sans; the emoji entry gets only the emoji family.
QFont qtFont(const TextFont& font)
{
    QFont result;
    const Entry* entry = find(font.name);
    const Face face = entry ? entry->face : Face::sans;
    QStringList families;
    switch (face) {
    case Face::sans:
        if (entry)
            families = {QStringLiteral("TeX Gyre Heros"), QStringLiteral("Liberation Sans")};
        else
            families = {QStringLiteral("DejaVu Sans")};
        break;
    case Face::monospace:
        families = {QStringLiteral("DejaVu Sans Mono")};
        break;
    case Face::emoji:
        break;
    }
    families.append(QStringLiteral("Noto Color Emoji"));
    result.setFamilies(families);
    result.setStyleHint(face == Face::monospace ? QFont::Monospace : QFont::SansSerif);
    // The stored sizes are points of a 72-dpi screen: one logical pixel each.
    result.setPixelSize(std::max(1, qRound(font.size > 0 ? font.size : defaultFont().size)));
    // Bold and italic come from the stored name's traits, not from the family chosen.
    result.setBold(isBold(font));
    result.setItalic(isItalic(font));
    return result;
}

} // namespace Brannox::NotesFonts
