#pragma once

#include "Brannox/Foundation/RawEnum.h"

#include <QMetaType>

namespace Tirvelle {

/// The persisted kind of a widget: the "type" of each entry of the stored widget list. Raw
/// values are the case names, matched exactly.
enum class WidgetType
{
    alarm,
    apps,
    browser,
    calculator,
    calendar,
    chatGPT,
    clock,
    countdown,
    emoji,
    music,
    notes,
    photos,
    reminders,
    stats,
    stopwatch,
    tiktok,
    timer,
    video,
    weather,
};

} // namespace Tirvelle

template<>
struct Brannox::RawNames<Tirvelle::WidgetType>
{
    static constexpr const char* typeName = "WidgetType";
    static constexpr std::array<std::u16string_view, 19> names = {
        u"alarm",     u"apps",   u"browser", u"calculator", u"calendar", u"chatGPT",   u"clock",
        u"countdown", u"emoji",  u"music",   u"notes",      u"photos",   u"reminders", u"stats",
        u"stopwatch", u"tiktok", u"timer",   u"video",      u"weather"};
};

Q_DECLARE_METATYPE(Tirvelle::WidgetType)
