#include "Brannox/Foundation/WidgetFamilies.h"
#include "Brannox/Time/AlarmWidget.h"
#include "Brannox/Time/ClockWidget.h"
#include "Brannox/Time/CountdownWidget.h"
#include "Brannox/Time/StopwatchWidget.h"
#include "Brannox/Time/TimerWidget.h"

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
    stopwatch.firstRun = {{.place = 6, .size = WidgetSizeType::small}};
    stopwatch.gallery = {{.place = 4}};

    // Not in the first-run set.
    WidgetKind timer =
        WidgetKind::of<TimerWidget>(TimerWidget::type, view(QStringLiteral("TimerWidgetView.qml")));
    timer.gallery = {{.place = 5}};

    // The first run's clocks: the user's own place, then two of the fallback places.
    WidgetKind clock =
        WidgetKind::of<ClockWidget>(ClockWidget::type, view(QStringLiteral("ClockWidgetView.qml")));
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

    // Not in the first-run set; two gallery cells, counting down and counting up.
    WidgetKind countdown = WidgetKind::of<CountdownWidget>(
        CountdownWidget::type, view(QStringLiteral("CountdownWidgetView.qml")));
    const auto sample = [](bool isCountdown) {
        return [isCountdown](BaseWidget& widget) {
            static_cast<CountdownWidget&>(widget).setUpGallerySample(isCountdown);
        };
    };
    countdown.gallery = {{.place = 9, .setUp = sample(true)},
                         {.place = 10, .setUp = sample(false)}};

    // Not in the first-run set.
    WidgetKind alarm =
        WidgetKind::of<AlarmWidget>(AlarmWidget::type, view(QStringLiteral("AlarmWidgetView.qml")));
    alarm.sizes = {WidgetSizeType::small, WidgetSizeType::medium};
    alarm.gallery = {{.place = 8}};

    return {stopwatch, timer, clock, countdown, alarm};
}

} // namespace Brannox
