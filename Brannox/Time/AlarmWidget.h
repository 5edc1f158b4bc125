#pragma once

#include "Brannox/Controls/Weekdays.h"
#include "Brannox/Foundation/BaseWidget.h"
#include "Brannox/Foundation/NotificationCategory.h"
#include "Brannox/Foundation/NotificationRequest.h"
#include "Brannox/Foundation/NotificationResponse.h"
#include "Brannox/Foundation/Ticker.h"

#include <QDateTime>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

namespace Brannox {

class ClockTimer;
template<typename Kind>
class StoredProperties;

/// One alarm: a time of day, the days it repeats on (none: once), a label, a sound and three
/// switches, kept in the components under "id", "time", "isActive", "repeatWeekdays", "label",
/// "soundName", "isSnoozeAllowed" and "showsConfetti".
///
/// The alarm rings through local notifications: one calendar request (identifier `id`) for a
/// one-shot alarm, or one weekly request per repeat day (`id` and the weekday number, "0" for
/// Sunday), each at second 2 of the alarm's minute, in the category "alarm" with "Snooze" and
/// "Stop". While a view shows it, the model rings itself instead: it keeps the request due
/// first as its planned request, checks it every 2 s on the shared ticker and, when its minute
/// has come, takes that occurrence out of the notification centre, sets `isRinging` and loops
/// the sound until stop or snooze. The ringing lives here, so every window of one alarm shows
/// one ringing. Answers to delivered notifications ("Snooze", anything else stops) come through
/// `WidgetsContext`; each alarm handles one answer once, however often it is replayed.
class AlarmWidget : public BaseWidget
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Widgets are made in C++ through WidgetRegistry")
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QDateTime time READ time WRITE setTime NOTIFY timeChanged)
    Q_PROPERTY(bool isActive READ isActive WRITE setActive NOTIFY isActiveChanged)
    // The raw value of the `Weekdays` set.
    Q_PROPERTY(qint64 repeatWeekdays READ repeatWeekdaysRaw WRITE setRepeatWeekdaysRaw NOTIFY
                   repeatWeekdaysChanged)
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)
    Q_PROPERTY(QString soundName READ soundName WRITE setSoundName NOTIFY soundNameChanged)
    Q_PROPERTY(bool isSnoozeAllowed READ isSnoozeAllowed WRITE setSnoozeAllowed NOTIFY
                   isSnoozeAllowedChanged)
    Q_PROPERTY(
        bool showsConfetti READ showsConfetti WRITE setShowsConfetti NOTIFY showsConfettiChanged)
    Q_PROPERTY(QString timeText READ timeText NOTIFY textsChanged)
    // "" on a 24-hour clock.
    Q_PROPERTY(QString amPmText READ amPmText NOTIFY textsChanged)
    Q_PROPERTY(QString repeatText READ repeatText NOTIFY textsChanged)
    Q_PROPERTY(bool isRinging READ isRinging NOTIFY isRingingChanged)

public:
    static constexpr QLatin1StringView type{"alarm"};
    static constexpr QLatin1StringView idKey{"id"};
    static constexpr QLatin1StringView timeKey{"time"};
    static constexpr QLatin1StringView isActiveKey{"isActive"};
    static constexpr QLatin1StringView repeatWeekdaysKey{"repeatWeekdays"};
    static constexpr QLatin1StringView labelKey{"label"};
    static constexpr QLatin1StringView soundNameKey{"soundName"};
    static constexpr QLatin1StringView isSnoozeAllowedKey{"isSnoozeAllowed"};
    static constexpr QLatin1StringView showsConfettiKey{"showsConfetti"};

    static constexpr QLatin1StringView categoryIdentifier{"alarm"};
    static constexpr QLatin1StringView snoozeAction{"Snooze"};
    static constexpr QLatin1StringView stopAction{"Stop"};
    static constexpr QLatin1StringView snoozeSuffix{"snooze"};
    static constexpr QLatin1StringView notificationTitle{"Tirvelle"};
    static constexpr int snoozeMinutes = 9;
    /// The second of the alarm's minute at which its notifications fire.
    static constexpr int triggerSecond = 2;
    static constexpr std::chrono::seconds checkPeriod{2};
    /// An active alarm with no request this long after the model is made is switched off.
    static constexpr std::chrono::seconds pendingCheckDelay{1};

    static QString defaultLabel();
    static QString defaultSoundName();
    /// The stored keys with their members and defaults.
    static const StoredProperties<AlarmWidget>& storedProperties();
    /// Whether a stored identity can be kept: a UUID in its 36 characters. Any other gets a
    /// fresh identity, and the pending requests that are its own move to it.
    static bool isUsableIdentifier(const QString& identifier);

    explicit AlarmWidget(bool forPreview, QObject* parent = nullptr);
    /// Never fails: a missing or mistyped key takes its default.
    explicit AlarmWidget(const Components& components, QObject* parent = nullptr);
    ~AlarmWidget() override;

    Components components() const override;

    QString id() const { return m_id; }
    QDateTime time() const { return m_time; }
    void setTime(const QDateTime& time);
    /// Today's date with the given hour and minute, in local time (the options' picker).
    Q_INVOKABLE void setTimeOfDay(int hour, int minute);
    bool isActive() const { return m_isActive; }
    void setActive(bool active);
    Weekdays repeatWeekdays() const { return m_repeatWeekdays; }
    void setRepeatWeekdays(Weekdays days);
    qint64 repeatWeekdaysRaw() const { return m_repeatWeekdays.rawValue(); }
    void setRepeatWeekdaysRaw(qint64 raw) { setRepeatWeekdays(Weekdays(raw)); }
    QString label() const { return m_label; }
    void setLabel(const QString& label);
    QString soundName() const { return m_soundName; }
    void setSoundName(const QString& name);
    bool isSnoozeAllowed() const { return m_isSnoozeAllowed; }
    void setSnoozeAllowed(bool allowed);
    bool showsConfetti() const { return m_showsConfetti; }
    void setShowsConfetti(bool shows);

    QString timeText() const { return m_timeText; }
    QString amPmText() const { return m_amPmText; }
    QString repeatText() const { return m_repeatText; }

    // Notifications.
    /// The nine identifiers the alarm may own: `id`, `id` + "0" ... "6", `id` + "snooze".
    QStringList requestIdentifiers() const;
    /// Replaces the alarm's requests by fresh ones from the current time, days, label and
    /// sound. Refused requests are dropped silently. Does not look at `isActive`.
    void scheduleNotifications();
    /// Withdraws every pending request of the alarm, the snooze included.
    void removePendingNotifications();
    /// The alarm's pending calendar request due first (the first one on a tie), or none.
    std::optional<NotificationRequest> nextPendingRequest() const;
    /// Whether the request or answer with this identifier is one of the alarm's.
    bool owns(const QString& identifier) const;
    /// Brings the switch in line with the schedule, which is stored the moment it changes
    /// while the switch is saved later: an active alarm without pending requests switches
    /// off, an inactive one with pending requests on (it rings, so it must not show off).
    void deactivateIfNotPending();
    /// The "alarm" category; registered once per process by the first alarm.
    static NotificationCategory notificationCategory();
    static void registerNotificationCategory();
    /// Lists the pending calendar requests as debug lines, headed "Current Alarms".
    static void printPendingRequests();
    /// The trigger components of a snooze of a request with `components`: 9 minutes later,
    /// past midnight on the next day (the weekday moves on, Saturday to Sunday).
    static DateComponents snoozeComponents(const DateComponents& components);

    // Ringing.
    bool isRinging() const { return m_isRinging; }
    /// The earliest moment the planned request rings (its fire date less 2 s), if any.
    std::optional<QDateTime> plannedDate() const;
    /// The stop button, and any answer but "Snooze": a repeating alarm is scheduled again, a
    /// one-shot one switched off.
    Q_INVOKABLE void stopRinging();
    /// The snooze button: schedules the snooze and stops ringing.
    Q_INVOKABLE void snoozeRinging();
    /// Rings when the planned moment has come; run every 2 s while a view is shown.
    void checkPlannedRequest();
    /// Plans the pending request due first.
    void refreshPlannedRequest();
    /// An answer to a delivered notification, or none.
    void handle(const std::optional<NotificationResponse>& response);

Q_SIGNALS:
    void timeChanged();
    void isActiveChanged();
    void repeatWeekdaysChanged();
    void labelChanged();
    void soundNameChanged();
    void isSnoozeAllowedChanged();
    void showsConfettiChanged();
    void textsChanged();
    void isRingingChanged();

private:
    // While shown: the checks and refreshes run (at once for the first view).
    void onShownChanged() override;
    struct PlannedRequest
    {
        NotificationRequest request;
        QDateTime date;
    };
    struct DueRequest
    {
        NotificationRequest request;
        QDateTime fireDate;
    };

    /// The pending request due first strictly after `after`.
    std::optional<DueRequest> nextPendingRequest(const QDateTime& after) const;

    void setUp();
    void adoptRequestsOf(const QString& stored);
    void updateTexts();
    void ring();
    void setRinging(bool ringing);
    void scheduleSnooze(const NotificationRequest& request);
    void scheduleIfActive();
    void scheduleIfActiveLater();
    void activeChanged(bool active);
    void updateChecks();

    // Stored (`storedProperties()`, with their defaults).
    QString m_id;
    QDateTime m_time;
    bool m_isActive{};
    Weekdays m_repeatWeekdays;
    QString m_label;
    QString m_soundName;
    bool m_isSnoozeAllowed{};
    bool m_showsConfetti{};

    QString m_timeText;
    QString m_amPmText;
    QString m_repeatText;

    bool m_isRinging = false;
    std::optional<PlannedRequest> m_planned;
    // The fire date of the occurrence rung last: a refresh within its first 2 s must not find
    // it again (its request's next date from now is still that occurrence).
    QDateTime m_rungFireDate;
    std::unique_ptr<Ticker::Subscription> m_checks;
    bool m_scheduleQueued = false;
};

} // namespace Brannox
