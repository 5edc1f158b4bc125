/*
 * Each function returns a fixed hint text, built from a UTF-16 literal on each call; nothing is
 * stored, and `SettingsContext::hint` picks the function by row name.
 */
#include "Tirvelle/Settings/SettingsHints.h"

namespace Tirvelle {

QString SettingsHints::openAtLogin()
{
    return QStringLiteral(
        u"This one is pretty self explanatory, so here\u2019s an emoji animal party "
        u"instead of a tool tip. \U0001F389\U0001F408\U0001F415\U0001F422"
        u"\U0001F994\U0001F986");
}

// The `\n` escapes break the hint into three lines wherever it is shown.
QString SettingsHints::mirrorAllMonitors()
{
    // Three desktop computers, a woman joined to a laptop (U+200D), two more computers and a
    // last one without its variation selector.
    return QStringLiteral(u"Widgets here, widgets there, widgets everywhere!\n"
                          u"Mirror your main monitor\u2019s widgets on your external monitors.\n"
                          u"\U0001F5A5\uFE0F\U0001F5A5\uFE0F\U0001F5A5\uFE0F"
                          u"\U0001F469\u200D\U0001F4BB"
                          u"\U0001F5A5\uFE0F\U0001F5A5\uFE0F\U0001F5A5");
}

QString SettingsHints::mirrorAllSpaces()
{
    // Two zero-width spaces between the second and third invader of each group.
    return QStringLiteral(u"Spaces Invaders! Mirror your main widget selections on your Spaces. "
                          u"\U0001F47E\U0001F47E\u200B\u200B\U0001F47E "
                          u"\U0001F47E\U0001F47E\u200B\u200B\U0001F47E");
}

// The escape near the middle stands inside the sentence, so the text on each side of it has to
// stay as written.
QString SettingsHints::hideWidgets()
{
    return QStringLiteral(u"Hide your widgets, or hide not. There is no try. \U0001F438 (This is "
                          u"the Yoda emoji you were looking for.)");
}

// Plain text without escapes.
QString SettingsHints::gridSize()
{
    return QStringLiteral(u"Sonoma Grid: Matches macOS default widget size so you can mix and "
                          u"match widgets. Tirvelle Grid: A modified grid that fits more widgets "
                          u"on a monitor, maximizing space.");
}

QString SettingsHints::snapToGrid()
{
    return QStringLiteral(u"Snap widgets to an invisible grid. Helps remove eye twitches for those "
                          u"that like things aligned. \U0001F616\U0001FAF0\U0001F60C");
}

QString SettingsHints::hideSystemScrollbars()
{
    return QStringLiteral(u"Ditch those chunky macOS scrollbars that appear when using a tablet or "
                          u"mouse. \U0001F45E\U0001F4A8\U0001F4CF");
}

QString SettingsHints::notifications()
{
    return QStringLiteral(u"Stay in the loop! Receive alerts for widgets like countdowns, alarms, "
                          u"plus app updates. \U0001F514\U0001F6A8\U0001F552");
}

// The only hint with no escape sequence at all.
QString SettingsHints::layout()
{
    return QStringLiteral(
        u"Gather all widgets onto the main monitor, in case any got moved off screen.");
}

} // namespace Tirvelle
