#include "Brannox/Time/StopwatchWidget.h"

#include "Brannox/Foundation/Clock.h"
#include "Brannox/Foundation/StoredProperties.h"
#include "Brannox/Time/StopwatchTime.h"

#include <QCoreApplication>

#include <cmath>

namespace Brannox {

const StoredProperties<StopwatchWidget>& StopwatchWidget::storedProperties()
{
    static const StoredProperties<StopwatchWidget> properties{
        // A running stopwatch writes the time it shows.
        stored(durationKey, &StopwatchWidget::m_duration, 0.0, anyValue,
               &StopwatchWidget::runningDuration),
        stored(showMillisecondsKey, &StopwatchWidget::m_showMilliseconds, true),
        stored(lapsKey, &StopwatchWidget::m_laps, QList<double>()),
    };
    return properties;
}

StopwatchWidget::StopwatchWidget(bool forPreview, QObject* parent)
    : BaseWidget(forPreview, parent)
{
    storedProperties().setDefaults(*this);
    updateTexts();
}

StopwatchWidget::StopwatchWidget(const Components& components, QObject* parent)
    : BaseWidget(components, parent)
{
    storedProperties().read(*this, components);
    updateTexts();
}

Components StopwatchWidget::components() const
{
    return appending(BaseWidget::components(), storedProperties().components(*this));
}

double StopwatchWidget::runningDuration() const
{
    if (!m_isTimerRunning)
        return m_duration;
    return StopwatchTime::clamped(m_runningFrom + secondsSince(m_runningSince));
}

void StopwatchWidget::setDuration(double seconds)
{
    // While running, the time runs on from this value, measured from now.
    if (m_isTimerRunning) {
        runFrom(StopwatchTime::clamped(seconds));
        followTicks();
    }
    if (assignDuration(seconds))
        publish();
}

bool StopwatchWidget::assignDuration(double seconds)
{
    const double clamped = StopwatchTime::clamped(seconds);
    if (clamped == m_duration)
        return false;
    const bool wasZero = isZero();
    const bool markedLaps = marksLaps();
    m_duration = clamped;
    Q_EMIT durationChanged();
    updateDerived(wasZero, markedLaps);
    updateTimeText();
    return true;
}

void StopwatchWidget::setShowMilliseconds(bool show)
{
    catchUp();
    if (setPublished(this, m_showMilliseconds, show, &StopwatchWidget::showMillisecondsChanged)) {
        updateTexts();
        if (m_isTimerRunning)
            followTicks();
    }
}

void StopwatchWidget::setLaps(QList<double> laps)
{
    if (setPublished(this, m_laps, std::move(laps), &StopwatchWidget::lapsChanged))
        updateLapTexts();
}

QString StopwatchWidget::formattedTime(double seconds) const
{
    return StopwatchTime::formatted(seconds, m_showMilliseconds);
}

void StopwatchWidget::start()
{
    if (m_isTimerRunning)
        return;
    runFrom(m_duration);
    setTimerRunning(true);
    followTicks();
}

void StopwatchWidget::stop()
{
    if (!m_isTimerRunning)
        return;
    catchUp();
    m_ticks.reset();
    setTimerRunning(false);
    // The time it stopped at is worth keeping; the ticks before were not saved.
    publish();
}

void StopwatchWidget::reset()
{
    setDuration(0);
    setLaps({});
}

void StopwatchWidget::newLap()
{
    catchUp();
    QList<double> laps = m_laps;
    laps.append(StopwatchTime::nextLap(m_duration, m_laps));
    setLaps(std::move(laps));
}

void StopwatchWidget::pressLeftButton(bool listsLaps)
{
    if (listsLaps && marksLaps())
        newLap();
    else
        reset();
}

void StopwatchWidget::setTimerRunning(bool running)
{
    // Not stored, so no save: the running state never comes back after a relaunch.
    if (m_isTimerRunning == running)
        return;
    const bool markedLaps = marksLaps();
    m_isTimerRunning = running;
    Q_EMIT isTimerRunningChanged();
    updateDerived(isZero(), markedLaps);
}

void StopwatchWidget::followTicks()
{
    using namespace std::chrono;
    Ticker::Cadence cadence{tickPeriod, std::nullopt};
    if (!m_showMilliseconds) {
        // "mm:ss" turns when the time passes a whole second: wake then (a millisecond after,
        // so that rounding never shows the old second), once a second.
        const double toNextSecond = std::floor(m_runningFrom) + 1 - m_runningFrom;
        const auto toNext = duration_cast<nanoseconds>(std::chrono::duration<double>(toNextSecond));
        cadence = {1s, m_runningSince + toNext + 1ms, true};
    }
    // The old subscription goes first: a rhythm held by this stopwatch alone moves to its turn.
    m_ticks.reset();
    m_ticks = Ticker::shared().subscribe(cadence, [this] { catchUp(); });
}

void StopwatchWidget::catchUp()
{
    if (!m_isTimerRunning)
        return;
    // Ticking is not saved: the stored time follows at stop and with every other save.
    assignDuration(runningDuration());
    // It stays at the largest time until reset: nothing more to show.
    if (m_duration == StopwatchTime::maximum)
        m_ticks.reset();
}

void StopwatchWidget::runFrom(double seconds)
{
    m_runningFrom = seconds;
    m_runningSince = Clock::shared().steadyNow();
}

double StopwatchWidget::secondsSince(Clock::SteadyTime time)
{
    // One difference of whole nanoseconds, not a sum of ticks: no rounding piles up.
    return std::chrono::duration<double>(Clock::shared().steadyNow() - time).count();
}

void StopwatchWidget::updateDerived(bool wasZero, bool markedLaps)
{
    if (wasZero != isZero())
        Q_EMIT isZeroChanged();
    if (markedLaps != marksLaps())
        Q_EMIT marksLapsChanged();
}

void StopwatchWidget::updateTexts()
{
    updateTimeText();
    updateLapTexts();
}

void StopwatchWidget::updateTimeText()
{
    // Views repaint only when what they show changes: without hundredths, once a second.
    QString time = formattedTime(m_duration);
    if (time != m_timeText) {
        m_timeText = std::move(time);
        Q_EMIT timeTextChanged();
    }
}

void StopwatchWidget::updateLapTexts()
{
    QStringList lapTexts;
    lapTexts.reserve(m_laps.size());
    for (const double lap : m_laps)
        lapTexts.append(formattedTime(lap));
    if (lapTexts != m_lapTexts) {
        m_lapTexts = std::move(lapTexts);
        Q_EMIT lapTextsChanged();
    }
}

} // namespace Brannox
