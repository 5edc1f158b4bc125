#pragma once

#include "Brannox/Foundation/BaseWidget.h"
#include "Brannox/Foundation/Clock.h"
#include "Brannox/Foundation/Ticker.h"

#include <QDateTime>
#include <QStringList>

#include <memory>
#include <optional>

namespace Brannox {

template<typename Kind>
class StoredProperties;

/// The countdown timer: the remaining time and the length of the current run, the end sound,
/// the label and the two end-of-run switches, kept in the components under "duration",
/// "total", "soundName", "label", "showsNotification" and "showsConfetti".
///
/// The run itself (its screen, whether it is going, the ticks) lives here too, unsaved, so that
/// every window showing the widget shows one run, counted once, and its end sounds once. While
/// running, the model wakes only when the shown text changes or the run ends, on the shared
/// `Ticker`'s shared second (every running time display wakes on it together, each turn of
/// the text never early and less than a second late; the last second to the end runs on a
/// rhythm of its own, so the run ends on time); each wake subtracts the wall-clock time since
/// the last, so a stretch of sleep counts whole.
class TimerWidget : public BaseWidget
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Widgets are made in C++ through WidgetRegistry")
    Q_PROPERTY(double duration READ duration WRITE setDuration NOTIFY durationChanged)
    Q_PROPERTY(double total READ total WRITE setTotal NOTIFY totalChanged)
    // "" for no sound.
    Q_PROPERTY(QString soundName READ soundNameText WRITE setSoundNameText NOTIFY soundNameChanged)
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)
    Q_PROPERTY(bool showsNotification READ showsNotification WRITE setShowsNotification NOTIFY
                   showsNotificationChanged)
    Q_PROPERTY(
        bool showsConfetti READ showsConfetti WRITE setShowsConfetti NOTIFY showsConfettiChanged)
    Q_PROPERTY(QStringList soundNames READ soundNames CONSTANT)
    // "input", "timer" or "ready".
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool isTimerRunning READ isTimerRunning NOTIFY isTimerRunningChanged)
    Q_PROPERTY(QString timeText READ timeText NOTIFY timeTextChanged)
    Q_PROPERTY(QString totalText READ totalText NOTIFY totalTextChanged)
    // duration / total within 0...1 (0 without a total), for the ring.
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)

public:
    enum class State
    {
        input,
        timer,
        ready,
    };
    Q_ENUM(State)

    static constexpr QLatin1StringView type{"timer"};
    static constexpr QLatin1StringView durationKey{"duration"};
    static constexpr QLatin1StringView totalKey{"total"};
    static constexpr QLatin1StringView labelKey{"label"};
    static constexpr QLatin1StringView showsNotificationKey{"showsNotification"};
    static constexpr QLatin1StringView showsConfettiKey{"showsConfetti"};
    static constexpr QLatin1StringView soundNameKey{"soundName"};
    /// The same for every timer: a new end replaces the notification of the last.
    static constexpr QLatin1StringView notificationIdentifier{"org.tirvelle.Tirvelle-timer"};

    static QString defaultLabel();
    /// The end sounds offered, in the order the options list them.
    static const QStringList& soundNames();

    /// The defaults; a gallery preview (`forPreview`) shows 9:28 left of a ten-minute run.
    explicit TimerWidget(bool forPreview, QObject* parent = nullptr);
    /// Never fails: a missing or mistyped key takes its default. A remaining time above zero
    /// comes back as a paused run.
    explicit TimerWidget(const Components& components, QObject* parent = nullptr);
    /// The stored keys with their members and defaults.
    static const StoredProperties<TimerWidget>& storedProperties();
    ~TimerWidget() override;

    Components components() const override;

    /// As of the latest tick.
    double duration() const { return m_duration; }
    void setDuration(double seconds);
    double total() const { return m_total; }
    void setTotal(double seconds);
    const std::optional<QString>& soundName() const { return m_soundName; }
    void setSoundName(std::optional<QString> name);
    QString soundNameText() const { return m_soundName.value_or(QString()); }
    void setSoundNameText(const QString& name);
    QString label() const { return m_label; }
    void setLabel(const QString& label);
    bool showsNotification() const { return m_showsNotification; }
    void setShowsNotification(bool shows);
    bool showsConfetti() const { return m_showsConfetti; }
    void setShowsConfetti(bool shows);

    /// duration / total, unguarded: not finite for a total of 0.
    double percent() const { return m_duration / m_total; }
    /// Total, then duration, to `seconds`; starts nothing.
    void start(double seconds);
    /// Duration 0, then total 0.
    void reset();
    /// Plays the sound once when one is set; an unknown name plays nothing.
    Q_INVOKABLE void playSoundIfNeeded();

    State state() const { return m_state; }
    bool isTimerRunning() const { return m_isTimerRunning; }
    QString timeText() const { return m_timeText; }
    QString totalText() const { return m_totalText; }
    double progress() const;

    /// A new run of `seconds` (nothing for 0 or less), replacing any run going.
    Q_INVOKABLE void run(int seconds);
    /// Starts or resumes ticking; a pause never counts as elapsed time.
    Q_INVOKABLE void startTicking();
    /// Pauses; the screen stays.
    Q_INVOKABLE void stopTicking();
    /// The cancel button outside the entry screen: a run is dropped (duration and total 0), an
    /// ended run's screen is left; both return to the entry screen.
    Q_INVOKABLE void cancel();
    /// Subtracts the time since the previous tick and ends the run below zero.
    void tick();

Q_SIGNALS:
    void durationChanged();
    void totalChanged();
    void soundNameChanged();
    void labelChanged();
    void showsNotificationChanged();
    void showsConfettiChanged();
    void stateChanged();
    void isTimerRunningChanged();
    void timeTextChanged();
    void totalTextChanged();
    void progressChanged();

private:
    bool assignDuration(double seconds);
    bool assignTotal(double seconds);
    void setState(State state);
    void setTimerRunning(bool running);
    /// The remaining time with the time since the latest tick.
    double runningDuration() const;
    void scheduleTick();
    void endRun();
    void postNotificationIfNeeded();
    void updateTexts();

    double m_duration{};
    double m_total{};
    std::optional<QString> m_soundName;
    QString m_label;
    bool m_showsNotification{};
    bool m_showsConfetti{};

    State m_state = State::input;
    bool m_isTimerRunning = false;
    QDateTime m_lastTime;
    std::unique_ptr<Ticker::Subscription> m_ticks;
    QString m_timeText;
    QString m_totalText;
};

} // namespace Brannox
