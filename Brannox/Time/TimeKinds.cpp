#include "Brannox/Foundation/WidgetFamilies.h"
#include "Brannox/Time/AlarmWidget.h"
#include "Brannox/Time/ClockWidget.h"
#include "Brannox/Time/CountdownWidget.h"
#include "Brannox/Time/StopwatchWidget.h"
#include "Brannox/Time/TimerWidget.h"

#include <QCoreApplication>

namespace Brannox {

namespace {

QUrl view(const QString& file)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Brannox/Time/") + file);
}

} // namespace

// The time widgets. Each type text is the kind's stored "type" and never changes; places count
// in the whole first-run set and the whole gallery, so the other families' kinds slot in.
QList<WidgetKind> timeKinds()
{
    WidgetKind stopwatch = WidgetKind::of<StopwatchWidget>(
        StopwatchWidget::type, view(QStringLiteral("StopwatchWidgetView.qml")));
    stopwatch.title = QCoreApplication::translate("StopwatchWidget", "Stopwatch");
    stopwatch.subtitle = QCoreApplication::translate("StopwatchWidget",
                                                     "Easily track how much time something takes.");
    stopwatch.firstRun = {{.place = 6, .size = WidgetSizeType::small}};
    stopwatch.gallery = {{.place = 4}};

    // Not in the first-run set.
    WidgetKind timer =
        WidgetKind::of<TimerWidget>(TimerWidget::type, view(QStringLiteral("TimerWidgetView.qml")));
    timer.title = QStringLiteral("Timer");
    timer.subtitle = QCoreApplication::translate(
        "TimerWidget", "Ideal for short-term reminders—exams, meetings, and more. "
                       "Time it right, every time!");
    timer.gallery = {{.place = 5}};

    // The first run's clocks: the user's own place, then two of the fallback places.
    WidgetKind clock =
        WidgetKind::of<ClockWidget>(ClockWidget::type, view(QStringLiteral("ClockWidgetView.qml")));
    clock.title = QCoreApplication::translate("ClockWidget", "Clock");
    clock.subtitle = QCoreApplication::translate(
        "ClockWidget", "See your local time or the times of family, friends, and mortal enemies.");
    clock.sizes = {WidgetSizeType::small, WidgetSizeType::medium};
    clock.firstRun = {
        {.place = 1, .size = WidgetSizeType::medium},
        {.place = 2,
         .size = WidgetSizeType::small,
         .setUp =
             [](BaseWidget& widget) {
                 static_cast<ClockWidget&>(widget).setLocation(Location::lasVegas());
             }},
        {.place = 3,
         .size = WidgetSizeType::small,
         .setUp =
             [](BaseWidget& widget) {
                 static_cast<ClockWidget&>(widget).setLocation(Location::milano());
             }},
    };
    clock.gallery = {{.place = 1}};
    // A place of its own, so that no clock looks one up over the network.
    clock.sample = {{ClockWidget::locationKey, Location::milano().components()}};

    // Not in the first-run set; two gallery cells, counting down and counting up (the class
    // titles and describes each mode itself).
    WidgetKind countdown = WidgetKind::of<CountdownWidget>(
        CountdownWidget::type, view(QStringLiteral("CountdownWidgetView.qml")));
    countdown.title = CountdownWidget::defaultLabel(true);
    countdown.subtitle = QCoreApplication::translate(
        "CountdownWidget",
        "Count down to special events such as New Year's or your pet's birthday.");
    const auto sample = [](bool isCountdown) {
        return [isCountdown](BaseWidget& widget) {
            static_cast<CountdownWidget&>(widget).setUpGallerySample(isCountdown);
        };
    };
    countdown.gallery = {{.place = 9, .setUp = sample(true)},
                         {.place = 10, .setUp = sample(false)}};
    // Counting up from a past date: it ticks once a second from the start.
    countdown.sample = {{CountdownWidget::isCountdownKey, false},
                        {CountdownWidget::labelKey, CountdownWidget::defaultLabel(false)},
                        {CountdownWidget::dateKey, 1700000000},
                        {CountdownWidget::startDateKey, 1700000000}};

    // Not in the first-run set.
    WidgetKind alarm =
        WidgetKind::of<AlarmWidget>(AlarmWidget::type, view(QStringLiteral("AlarmWidgetView.qml")));
    alarm.title = QStringLiteral("Alarm");
    alarm.subtitle = QCoreApplication::translate(
        "AlarmWidget",
        "Wake up or stay on schedule with our Alarm widget—your punctuality partner!");
    alarm.sizes = {WidgetSizeType::small, WidgetSizeType::medium};
    alarm.gallery = {{.place = 8}};
    // Armed every day but with no request in the store: it switches itself off a second after
    // it is made, as after a lost schedule; then nothing runs.
    alarm.sample = {{AlarmWidget::timeKey, 1700020800}, {AlarmWidget::repeatWeekdaysKey, 127}};

    return {stopwatch, timer, clock, countdown, alarm};
}

} // namespace Brannox
