#pragma once

#include "Brannox/Foundation/BaseWidget.h"
#include "Brannox/Foundation/Clock.h"
#include "Brannox/Foundation/Ticker.h"

#include <QList>
#include <QStringList>

namespace Brannox {

template<typename Kind>
class StoredProperties;

/// The stopwatch widget: the measured time, whether hundredths are shown, and the laps, kept in
/// the components under "duration", "showMilliseconds" and "laps". The running state and the
/// ticks live here rather than in a view, so that every window showing the widget (mirrors
/// included) sees one time, counted once. The time is measured on the steady clock; ticks
/// (from the shared `Ticker`: every 0.04 s with hundredths, else its shared second, less than
/// a second after the shown second turns, on the turn when this stopwatch started the rhythm)
/// only bring the shown time up to date and are never saved by themselves.
class StopwatchWidget : public BaseWidget
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Widgets are made in C++ through WidgetRegistry")
    Q_PROPERTY(double duration READ duration WRITE setDuration NOTIFY durationChanged)
    Q_PROPERTY(bool showMilliseconds READ showMilliseconds WRITE setShowMilliseconds NOTIFY
                   showMillisecondsChanged)
    Q_PROPERTY(QList<double> laps READ laps WRITE setLaps NOTIFY lapsChanged)
    Q_PROPERTY(bool isTimerRunning READ isTimerRunning NOTIFY isTimerRunningChanged)
    Q_PROPERTY(bool isZero READ isZero NOTIFY isZeroChanged)
    Q_PROPERTY(bool marksLaps READ marksLaps NOTIFY marksLapsChanged)
    Q_PROPERTY(QString timeText READ timeText NOTIFY timeTextChanged)
    Q_PROPERTY(QStringList lapTexts READ lapTexts NOTIFY lapTextsChanged)

public:
    static constexpr QLatin1StringView type{"stopwatch"};
    static constexpr QLatin1StringView durationKey{"duration"};
    static constexpr QLatin1StringView showMillisecondsKey{"showMilliseconds"};
    static constexpr QLatin1StringView lapsKey{"laps"};
    /// How often a running stopwatch that shows hundredths ticks.
    static constexpr std::chrono::milliseconds tickPeriod{40};

    /// A fresh, stopped stopwatch with the default window; the Bool changes nothing.
    explicit StopwatchWidget(bool forPreview, QObject* parent = nullptr);
    /// Never fails: a missing or mistyped key takes its initial value. The decoded duration is
    /// kept as stored, even outside the range, until the next write.
    explicit StopwatchWidget(const Components& components, QObject* parent = nullptr);
    /// The stored keys with their members and defaults.
    static const StoredProperties<StopwatchWidget>& storedProperties();

    bool hasSonomaSupport() const override { return true; }
    Components components() const override;

    /// As of the latest tick.
    double duration() const { return m_duration; }
    /// Clamped to 0...59:59.99; NaN gives 0. While running, the time runs on from this value.
    void setDuration(double seconds);
    bool showMilliseconds() const { return m_showMilliseconds; }
    void setShowMilliseconds(bool show);
    /// Each lap's own length, oldest first; their sum is the duration at the latest mark.
    const QList<double>& laps() const { return m_laps; }
    void setLaps(QList<double> laps);
    bool isTimerRunning() const { return m_isTimerRunning; }

    bool isZero() const { return m_duration == 0; }
    /// While running or at zero: then the left button of a view that lists laps marks a lap
    /// (disabled at zero); otherwise it resets.
    bool marksLaps() const { return m_isTimerRunning || isZero(); }
    QString timeText() const { return m_timeText; }
    /// Each lap formatted, oldest first.
    QStringList lapTexts() const { return m_lapTexts; }

    Q_INVOKABLE QString formattedTime(double seconds) const;

    /// Measures from now; nothing when already running (another window started it).
    Q_INVOKABLE void start();
    /// Counts the time up to now, then stops.
    Q_INVOKABLE void stop();
    /// Duration 0, then no laps; the running state stays.
    Q_INVOKABLE void reset();
    /// Appends the time since the previous lap mark; the duration stays.
    Q_INVOKABLE void newLap();
    /// The left button: a lap on a view that lists laps while laps are marked, else a reset.
    Q_INVOKABLE void pressLeftButton(bool listsLaps);

Q_SIGNALS:
    void durationChanged();
    void showMillisecondsChanged();
    void lapsChanged();
    void isTimerRunningChanged();
    void isZeroChanged();
    void marksLapsChanged();
    void timeTextChanged();
    void lapTextsChanged();

private:
    void setTimerRunning(bool running);
    bool assignDuration(double seconds);
    /// The duration with the time since the latest tick.
    double runningDuration() const;
    /// Measures the running time from `seconds` at now.
    void runFrom(double seconds);
    static double secondsSince(Clock::SteadyTime time);
    void followTicks();
    /// Adds the time since the latest tick, without a save.
    void catchUp();
    void updateDerived(bool wasZero, bool markedLaps);
    void updateTexts();
    void updateTimeText();
    void updateLapTexts();

    double m_duration{};
    bool m_showMilliseconds{};
    QList<double> m_laps;
    bool m_isTimerRunning = false;
    QString m_timeText;
    QStringList m_lapTexts;
    // While running: the duration is m_runningFrom plus the steady time since m_runningSince.
    double m_runningFrom = 0;
    Clock::SteadyTime m_runningSince;
    std::unique_ptr<Ticker::Subscription> m_ticks;
};

} // namespace Brannox
