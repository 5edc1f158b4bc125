/*
 * Maps symbol names to single code points of the Material Icons font through a compile-time table,
 * and turns a found code point into a one-character string. The table is checked as sorted at
 * compile time, so codepoint can find a name by binary search. glyph builds on codepoint, and
 * names lists the table in its sorted order. Several names share one code point, for example the
 * drizzle and hail rows, so the mapping only runs from name to code point and never back.
 */
#include "Brannox/Controls/Symbols.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace Brannox {

namespace {

// One row of the table: a name held as a view of a UTF-16 literal, so the table needs no
// allocation and can be constexpr, and the code point it stands for.
struct Entry
{
    std::u16string_view name;
    char32_t codepoint; // the Material Icons glyph named in the comment
};

// Sorted by name: looked up by binary search.
constexpr auto table = std::to_array<Entry>({
    {u"arrow.clockwise", 0xe5d5},                                  // refresh
    {u"arrow.triangle.2.circlepath", 0xe627},                      // sync
    {u"arrowshape.down.circle", 0xf181},                           // arrow_circle_down
    {u"autostartstop", 0xe9c1},                                    // motion_photos_on
    {u"autostartstop.slash", 0xe9c0},                              // motion_photos_off
    {u"backward.fill", 0xe020},                                    // fast_rewind
    {u"bell.fill", 0xe7f4},                                        // notifications
    {u"bold", 0xe238},                                             // format_bold
    {u"bolt", 0xea0b},                                             // bolt
    {u"bubble.left.and.bubble.right", 0xe0bf},                     // forum
    {u"calendar.badge.plus", 0xe742},                              // edit_calendar
    {u"checklist", 0xe6b1},                                        // checklist
    {u"checkmark", 0xe5ca},                                        // check
    {u"checkmark.circle", 0xe92d},                                 // check_circle_outline
    {u"chevron.down", 0xe5cf},                                     // expand_more
    {u"chevron.left", 0xe5cb},                                     // chevron_left
    {u"chevron.right", 0xe5cc},                                    // chevron_right
    {u"chevron.up", 0xe5ce},                                       // expand_less
    {u"circle", 0xe836},                                           // radio_button_unchecked
    {u"circle.dotted", 0xe40c},                                    // panorama_fish_eye
    {u"cloud.bolt.fill", 0xe3e7},                                  // flash_on
    {u"cloud.bolt.rain.fill", 0xebdb},                             // thunderstorm
    {u"cloud.drizzle.fill", 0xe3ea},                               // grain
    {u"cloud.fill", 0xe2bd},                                       // cloud
    {u"cloud.fog.fill", 0xe818},                                   // foggy
    {u"cloud.hail.fill", 0xe3ea},                                  // grain
    {u"cloud.heavyrain.fill", 0xf084},                             // water
    {u"cloud.moon.bolt.fill", 0xebdb},                             // thunderstorm
    {u"cloud.moon.fill", 0xea46},                                  // nights_stay
    {u"cloud.moon.rain.fill", 0xf1ad},                             // umbrella
    {u"cloud.rain.fill", 0xf1ad},                                  // umbrella
    {u"cloud.sleet.fill", 0xe810},                                 // cloudy_snowing
    {u"cloud.snow.fill", 0xe810},                                  // cloudy_snowing
    {u"cloud.sun.bolt.fill", 0xebdb},                              // thunderstorm
    {u"cloud.sun.fill", 0xe3dd},                                   // filter_drama
    {u"cloud.sun.rain.fill", 0xf1ad},                              // umbrella
    {u"command", 0xeae7},                                          // keyboard_command_key
    {u"ellipsis.circle", 0xef64},                                  // pending
    {u"eye", 0xe8f4},                                              // visibility
    {u"eye.slash", 0xe8f5},                                        // visibility_off
    {u"film", 0xe02c},                                             // movie
    {u"forward.fill", 0xe01f},                                     // fast_forward
    {u"gearshape", 0xe8b8},                                        // settings
    {u"heart", 0xe87e},                                            // favorite_border
    {u"heart.fill", 0xe87d},                                       // favorite
    {u"info.circle", 0xe88f},                                      // info_outline
    {u"italic", 0xe23f},                                           // format_italic
    {u"magnifyingglass", 0xe8b6},                                  // search
    {u"moon.haze.fill", 0xf03d},                                   // nightlight
    {u"moon.stars.fill", 0xef44},                                  // bedtime
    {u"music.note", 0xe405},                                       // music_note
    {u"paintbrush", 0xe3ae},                                       // brush
    {u"pause.fill", 0xe034},                                       // pause
    {u"photo.stack", 0xe413},                                      // photo_library
    {u"pin.fill", 0xf10d},                                         // push_pin
    {u"play.fill", 0xe037},                                        // play_arrow
    {u"plus", 0xe145},                                             // add
    {u"plus.circle", 0xe148},                                      // add_circle_outline
    {u"plus.circle.fill", 0xe147},                                 // add_circle
    {u"power", 0xe8ac},                                            // power_settings_new
    {u"questionmark.app.dashed", 0xf1c0},                          // help_center
    {u"questionmark.circle", 0xe8fd},                              // help_outline
    {u"repeat", 0xe040},                                           // repeat
    {u"repeat.1", 0xe041},                                         // repeat_one
    {u"shuffle", 0xe043},                                          // shuffle
    {u"smoke.fill", 0xe3a5},                                       // blur_on
    {u"speaker", 0xe050},                                          // volume_up
    {u"speaker.slash", 0xe04f},                                    // volume_off
    {u"square.and.arrow.up", 0xe6b8},                              // ios_share
    {u"square.stack.3d.up.trianglebadge.exclamationmark", 0xe53c}, // layers_clear
    {u"strikethrough", 0xe246},                                    // format_strikethrough
    {u"sun.haze.fill", 0xe1c6},                                    // wb_twilight
    {u"sun.max.fill", 0xe430},                                     // wb_sunny
    {u"textformat.alt", 0xe165},                                   // text_format
    {u"thermometer.snowflake", 0xeb3b},                            // ac_unit
    {u"thermometer.sun.fill", 0xf076},                             // thermostat
    {u"trash", 0xe92e},                                            // delete_outline
    {u"underline", 0xe249},                                        // format_underlined
    {u"wifi.slash", 0xe648},                                       // wifi_off
    {u"wind.snow", 0xefd8},                                        // air
    {u"xmark", 0xe5cd},                                            // close
    {u"xmark.circle.fill", 0xe5c9},                                // cancel
    {u"zzz", 0xe046},                                              // snooze
});

// Names compare by UTF-16 code unit, so '.' sorts before every letter: "heart" comes before
// "heart.fill", and "plus" before "plus.circle" before "plus.circle.fill". A row added out of
// place stops the build instead of making lookups miss. Two equal names next to each other still
// pass this check, and the lookup then returns the first of them.
static_assert(std::is_sorted(table.begin(), table.end(),
                             [](const Entry& a, const Entry& b) { return a.name < b.name; }));

} // namespace

// This gives a value only for an exact, case-sensitive match; a name missing from the table, a
// prefix of one, or one that differs in case gives no value.
std::optional<char32_t> Symbols::codepoint(QStringView name)
{
    // This views the caller's UTF-16 data in place without copying it, and the view is used only
    // within this call.
    const std::u16string_view key(name.utf16(), name.size());
    // This finds the first row whose name is not less than the key, by the same ordering the
    // static_assert checked: at most seven comparisons for the 83 rows.
    const auto it =
        std::lower_bound(table.begin(), table.end(), key,
                         [](const Entry& e, std::u16string_view k) { return e.name < k; });
    // For a missing key, lower_bound lands on the next larger name; "chevron", for example, lands
    // on "chevron.down", so the name must also match exactly. end() means the key sorts after
    // "zzz".
    if (it == table.end() || it->name != key)
        return std::nullopt;
    return it->codepoint;
}

// Returns all names in table order, which is sorted; each one is copied into a new QString, so the
// list owns its strings.
QStringList Symbols::names()
{
    QStringList names;
    // The list is sized once to the table's row count, so appending never reallocates.
    names.reserve(static_cast<qsizetype>(table.size()));
    for (const Entry& entry : table)
        names.append(
            QString::fromUtf16(entry.name.data(), static_cast<qsizetype>(entry.name.size())));
    return names;
}

// Returns the symbol as text: a one-character string holding the code point, or an empty string
// for an unknown name.
QString Symbols::glyph(const QString& name)
{
    const std::optional<char32_t> code = codepoint(name);
    if (!code)
        return {};
    // fromUcs4 takes UTF-32 units, so a code point above U+FFFF would come out as a surrogate
    // pair; every row here is below that and gives a single UTF-16 unit.
    const char32_t units[] = {*code};
    return QString::fromUcs4(units, 1);
}

} // namespace Brannox
