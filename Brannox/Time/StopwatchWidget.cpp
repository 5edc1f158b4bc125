#include "Brannox/Time/StopwatchWidget.h"

#include "Brannox/Time/StopwatchTime.h"

#include <QCoreApplication>

namespace Brannox {

namespace {

QList<double> lapsFromComponents(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantList)
        return {};
    QList<double> laps;
    for (const QVariant& entry : value.toList()) {
        const auto lap = componentDouble(entry);
        if (!lap)
            return {};
        laps.append(*lap);
    }
    return laps;
}

} // namespace

StopwatchWidget::StopwatchWidget(bool forPreview, QObject* parent)
    : BaseWidget(forPreview, parent)
    , m_ticker(this)
{
    connect(&m_ticker, &StopwatchTicker::elapsed, this, &StopwatchWidget::addElapsed);
    updateTexts();
}

StopwatchWidget::StopwatchWidget(const Components& components, QObject* parent)
    : BaseWidget(components, parent)
    , m_duration(componentDouble(components.value(durationKey)).value_or(0))
    , m_showMilliseconds(componentBool(components.value(showMillisecondsKey)).value_or(true))
    , m_laps(lapsFromComponents(components.value(lapsKey)))
    , m_ticker(this)
{
    connect(&m_ticker, &StopwatchTicker::elapsed, this, &StopwatchWidget::addElapsed);
    updateTexts();
}

QString StopwatchWidget::title() const
{
    return QCoreApplication::translate("StopwatchWidget", "Stopwatch");
}

QString StopwatchWidget::subtitle() const
{
    return QCoreApplication::translate("StopwatchWidget",
                                       "Easily track how much time something takes.");
}

Components StopwatchWidget::components() const
{
    QVariantList laps;
    laps.reserve(m_laps.size());
    for (const double lap : m_laps)
        laps.append(lap);
    return appending(BaseWidget::components(), Components{
                                                   {durationKey, m_duration},
                                                   {showMillisecondsKey, m_showMilliseconds},
                                                   {lapsKey, laps},
                                               });
}

void StopwatchWidget::setDuration(double seconds)
{
    const double clamped = StopwatchTime::clamped(seconds);
    if (clamped == m_duration)
        return;
    const bool wasZero = isZero();
    const bool markedLaps = marksLaps();
    m_duration = clamped;
    Q_EMIT durationChanged();
    updateDerived(wasZero, markedLaps);
    updateTimeText();
    publish();
}

void StopwatchWidget::setShowMilliseconds(bool show)
{
    if (setPublished(this, m_showMilliseconds, show, &StopwatchWidget::showMillisecondsChanged))
        updateTexts();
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
    m_ticker.start();
    setTimerRunning(true);
}

void StopwatchWidget::stop()
{
    m_ticker.stop();
    setTimerRunning(false);
}

void StopwatchWidget::reset()
{
    setDuration(0);
    setLaps({});
}

void StopwatchWidget::newLap()
{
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
    const bool markedLaps = marksLaps();
    if (setPublished(this, m_isTimerRunning, running, &StopwatchWidget::isTimerRunningChanged))
        updateDerived(isZero(), markedLaps);
}

void StopwatchWidget::addElapsed(double seconds)
{
    if (m_isTimerRunning)
        setDuration(m_duration + seconds);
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
