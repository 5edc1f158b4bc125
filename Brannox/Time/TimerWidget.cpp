#include "Brannox/Time/TimerWidget.h"

#include "Brannox/Controls/ConfettiWindow.h"
#include "Brannox/Controls/ModalWindow.h"
#include "Brannox/Foundation/SoundPlayer.h"
#include "Brannox/Foundation/StoredProperties.h"
#include "Brannox/Foundation/WidgetsContext.h"
#include "Brannox/Time/TimeIsDoneNotification.h"
#include "Brannox/Time/TimerTime.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace Brannox {

QString TimerWidget::defaultLabel()
{
    return QStringLiteral("🍝 Pasta ready");
}

const QStringList& TimerWidget::soundNames()
{
    static const QStringList names{
        QStringLiteral("Basso"),     QStringLiteral("Blow"),  QStringLiteral("Bottle"),
        QStringLiteral("Frog"),      QStringLiteral("Funk"),  QStringLiteral("Glass"),
        QStringLiteral("Hero"),      QStringLiteral("Morse"), QStringLiteral("Ping"),
        QStringLiteral("Pop"),       QStringLiteral("Purr"),  QStringLiteral("Sosumi"),
        QStringLiteral("Submarine"), QStringLiteral("Tink"),
    };
    return names;
}

const StoredProperties<TimerWidget>& TimerWidget::storedProperties()
{
    static const StoredProperties<TimerWidget> properties{
        // A running timer writes the time it shows.
        stored(durationKey, &TimerWidget::m_duration, 0.0, anyValue, &TimerWidget::runningDuration),
        stored(totalKey, &TimerWidget::m_total, 0.0),
        stored(soundNameKey, &TimerWidget::m_soundName, std::nullopt),
        stored(labelKey, &TimerWidget::m_label, defaultLabel),
        stored(showsNotificationKey, &TimerWidget::m_showsNotification, true),
        stored(showsConfettiKey, &TimerWidget::m_showsConfetti, true),
    };
    return properties;
}

TimerWidget::TimerWidget(bool forPreview, QObject* parent)
    : BaseWidget(forPreview, parent)
{
    storedProperties().setDefaults(*this);
    if (forPreview) {
        m_duration = 568;
        m_total = 600;
        m_state = State::timer;
    }
    updateTexts();
}

TimerWidget::TimerWidget(const Components& components, QObject* parent)
    : BaseWidget(components, parent)
{
    storedProperties().read(*this, components);
    m_state = m_duration > 0 ? State::timer : State::input;
    updateTexts();
}

TimerWidget::~TimerWidget() = default;

Components TimerWidget::components() const
{
    return appending(BaseWidget::components(), storedProperties().components(*this));
}

double TimerWidget::runningDuration() const
{
    if (!m_isTimerRunning)
        return m_duration;
    return m_duration - m_lastTime.msecsTo(Clock::shared().now()) / 1000.0;
}

void TimerWidget::setDuration(double seconds)
{
    if (assignDuration(seconds))
        publish();
}

void TimerWidget::setTotal(double seconds)
{
    if (assignTotal(seconds))
        publish();
}

bool TimerWidget::assignDuration(double seconds)
{
    if (m_duration == seconds)
        return false;
    m_duration = seconds;
    Q_EMIT durationChanged();
    updateTexts();
    return true;
}

bool TimerWidget::assignTotal(double seconds)
{
    if (m_total == seconds)
        return false;
    m_total = seconds;
    Q_EMIT totalChanged();
    updateTexts();
    return true;
}

void TimerWidget::setSoundName(std::optional<QString> name)
{
    setPublished(this, m_soundName, std::move(name), &TimerWidget::soundNameChanged);
}

void TimerWidget::setSoundNameText(const QString& name)
{
    setSoundName(name.isEmpty() ? std::nullopt : std::optional<QString>(name));
}

void TimerWidget::setLabel(const QString& label)
{
    setPublished(this, m_label, label, &TimerWidget::labelChanged);
}

void TimerWidget::setShowsNotification(bool shows)
{
    setPublished(this, m_showsNotification, shows, &TimerWidget::showsNotificationChanged);
}

void TimerWidget::setShowsConfetti(bool shows)
{
    setPublished(this, m_showsConfetti, shows, &TimerWidget::showsConfettiChanged);
}

void TimerWidget::start(double seconds)
{
    setTotal(seconds);
    setDuration(seconds);
}

void TimerWidget::reset()
{
    setDuration(0);
    setTotal(0);
}

void TimerWidget::playSoundIfNeeded()
{
    // The player knows only its own names; anything else plays nothing.
    if (m_soundName && soundNames().contains(*m_soundName))
        SoundPlayer::shared().play(*m_soundName);
}

double TimerWidget::progress() const
{
    const double value = percent();
    if (!std::isfinite(value))
        return 0;
    return std::clamp(value, 0.0, 1.0);
}

void TimerWidget::run(int seconds)
{
    if (seconds <= 0)
        return;
    setTotal(seconds);
    setDuration(seconds);
    startTicking();
}

void TimerWidget::startTicking()
{
    m_lastTime = Clock::shared().now();
    setTimerRunning(true);
    setState(State::timer);
    scheduleTick();
}

void TimerWidget::stopTicking()
{
    if (!m_isTimerRunning)
        return;
    tick();
    if (!m_isTimerRunning)
        return;
    m_ticks.reset();
    setTimerRunning(false);
    // The time it paused at is worth keeping; the ticks before were not saved.
    publish();
}

void TimerWidget::cancel()
{
    switch (m_state) {
    case State::input:
        return;
    case State::timer:
        setState(State::input);
        m_ticks.reset();
        setTimerRunning(false);
        setDuration(0);
        setTotal(0);
        return;
    case State::ready:
        setState(State::input);
        return;
    }
}

void TimerWidget::tick()
{
    if (!m_isTimerRunning)
        return;
    const QDateTime now = Clock::shared().now();
    const double elapsed = m_lastTime.msecsTo(now) / 1000.0;
    m_lastTime = now;
    // Ticks are not saved: the stored time follows at a pause, at the end and with every save.
    assignDuration(m_duration - elapsed);
    if (m_duration < 0)
        endRun();
    else
        scheduleTick();
}

void TimerWidget::scheduleTick()
{
    using namespace std::chrono;
    constexpr Clock::Duration period = 1s;
    const Clock::SteadyTime now = Clock::shared().steadyNow();
    const std::chrono::duration<double> untilChange(TimerTime::untilNextChange(m_duration));
    const Clock::SteadyTime change = now + duration_cast<Clock::Duration>(untilChange);
    // The last turns ("0:01" to "0:00", below 0.2 s, then the end) are kept to the moment, on a
    // rhythm of the run's own; every other turn comes at the shared second's next tick after it.
    const bool endsNext = m_duration < 1.2;
    if (m_ticks && !endsNext) {
        // The rhythm's next tick still falls on the turn: past it (the margin of a millisecond
        // in `change` absorbs the wall clock's rounding) and within a period. A sleep, a jump
        // or slew of the wall clock move the turn off it.
        const Clock::SteadyTime next = Ticker::shared().nextTick(*m_ticks);
        if (next >= change - 500us && next <= change + Ticker::slack(period))
            return;
    }
    // The old subscription goes first: a rhythm held by this run alone moves to its turn.
    m_ticks.reset();
    m_ticks = Ticker::shared().subscribe({period, change, !endsNext}, [this] { tick(); });
}

void TimerWidget::endRun()
{
    m_ticks.reset();
    setTimerRunning(false);
    publish();
    setState(State::ready);
    playSoundIfNeeded();
    postNotificationIfNeeded();
    if (m_showsConfetti)
        ConfettiWindow::shared().show();
}

void TimerWidget::postNotificationIfNeeded()
{
    if (m_showsNotification)
        postTimeIsDoneNotification(notificationIdentifier, m_label);
}

void TimerWidget::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
}

void TimerWidget::setTimerRunning(bool running)
{
    // Not stored: a relaunch always comes back paused.
    if (m_isTimerRunning == running)
        return;
    m_isTimerRunning = running;
    Q_EMIT isTimerRunningChanged();
}

void TimerWidget::updateTexts()
{
    // Views repaint only when what they show changes: once a second while running.
    QString time = TimerTime::formatted(m_duration);
    if (time != m_timeText) {
        m_timeText = std::move(time);
        Q_EMIT timeTextChanged();
    }
    QString total = TimerTime::formatted(m_total);
    if (total != m_totalText) {
        m_totalText = std::move(total);
        Q_EMIT totalTextChanged();
    }
    Q_EMIT progressChanged();
}

} // namespace Brannox
