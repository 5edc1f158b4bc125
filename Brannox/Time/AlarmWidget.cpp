/*
 * Models one alarm: settings are read and written through a stored-property table, local
 * notification requests are named after the alarm's identity, and the model rings by itself while
 * a view shows it. Setters publish a change and queue one rescheduling pass. That pass replaces
 * all of the alarm's requests and then refreshes the planned request, which the 2 s ticker checks.
 * Ringing skips the rung occurrence in the notification centre and loops the sound. It ends
 * through stopRinging or snoozeRinging, which add a snooze, replan the weekly requests or switch a
 * one-shot alarm off. Notification answers arrive through the widgets context and are deduplicated
 * per identity in one process-wide table.
 */
#include "Brannox/Time/AlarmWidget.h"

#include "Brannox/Controls/ConfettiWindow.h"
#include "Brannox/Controls/ModalWindow.h"
#include "Brannox/Controls/WeekCalendar.h"
#include "Brannox/Foundation/Clock.h"
#include "Brannox/Foundation/NotificationCenter.h"
#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Foundation/SoundPlayer.h"
#include "Brannox/Foundation/StoredProperties.h"
#include "Brannox/Foundation/WidgetsContext.h"
#include "Brannox/Time/AlarmTexts.h"
#include "Brannox/Weather/HourCycle.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QUuid>

#include <cmath>

namespace Brannox {

namespace {

QString newIdentity()
{
    // Produces 36 upper-case characters without braces, a form that isUsableIdentifier accepts.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

NotificationCenter* center()
{
    // The result may be null, and every caller here checks it before use.
    return WidgetsContext::shared().notificationCenter();
}

// The last answer each alarm handled, by alarm identity, for the life of the process: the
// response stream hands its latest value to every new subscriber, and a model made again (a
// reload) must not act on an answer a predecessor already acted on.
struct HandledResponse
{
    QString identifier;
    QString action;
    QDateTime date;

    friend bool operator==(const HandledResponse&, const HandledResponse&) = default;
};

QHash<QString, HandledResponse>& handledResponses()
{
    // Shared by every AlarmWidget and never cleared. It is keyed by m_id, so only the latest
    // answer per alarm is remembered.
    static QHash<QString, HandledResponse> handled;
    return handled;
}

void printPendingLater()
{
    // Queued on the context object, so the listing runs after the current event-loop turn, once
    // the scheduling in progress has finished.
    QMetaObject::invokeMethod(
        &WidgetsContext::shared(), [] { AlarmWidget::printPendingRequests(); },
        Qt::QueuedConnection);
}

} // namespace

QString AlarmWidget::defaultLabel()
{
    return QStringLiteral("⏰ Alarm");
}

QString AlarmWidget::defaultSoundName()
{
    return QStringLiteral("Alert");
}

// The repeat days as the raw value of their set: a whole number.
struct StoredWeekdays
{
    static std::optional<Weekdays> read(const QVariant& value)
    {
        // Only whole numbers below 9e15 in size are accepted, a range in which a double holds
        // every integer exactly and fits qint64. For example, 3.5 is refused and the key takes its
        // default.
        const auto days = componentDouble(value);
        if (days && std::trunc(*days) == *days && std::abs(*days) < 9e15)
            return Weekdays(qint64(*days));
        return std::nullopt;
    }
    static QVariant write(const Weekdays& days) { return days.rawValue(); }
};

const StoredProperties<AlarmWidget>& AlarmWidget::storedProperties()
{
    // Built once. Each entry pairs a key with a member and a default, which is either a value or a
    // function such as a fresh UUID or the clock's now. The id entry also takes isUsableIdentifier
    // as its check.
    static const StoredProperties<AlarmWidget> properties{
        stored(idKey, &AlarmWidget::m_id, newIdentity, isUsableIdentifier),
        stored<SecondsSince1970>(timeKey, &AlarmWidget::m_time,
                                 [] { return Clock::shared().now(); }),
        stored(isActiveKey, &AlarmWidget::m_isActive, true),
        stored<StoredWeekdays>(repeatWeekdaysKey, &AlarmWidget::m_repeatWeekdays, Weekdays()),
        stored(labelKey, &AlarmWidget::m_label, defaultLabel),
        stored(soundNameKey, &AlarmWidget::m_soundName, defaultSoundName),
        stored(isSnoozeAllowedKey, &AlarmWidget::m_isSnoozeAllowed, true),
        stored(showsConfettiKey, &AlarmWidget::m_showsConfetti, false),
    };
    return properties;
}

bool AlarmWidget::isUsableIdentifier(const QString& identifier)
{
    // A request's identifier is the identity with a suffix ("1", "snooze"): only identities of
    // one length keep it naming one alarm ("X" + "1" would be "X1"'s own).
    return identifier.size() == 36 && !QUuid::fromString(identifier).isNull();
}

AlarmWidget::AlarmWidget(bool forPreview, QObject* parent)
    : BaseWidget(forPreview, parent)
{
    // New and preview widgets start from the defaults, then set up watching and texts exactly as
    // restored ones do.
    storedProperties().setDefaults(*this);
    setUp();
}

AlarmWidget::AlarmWidget(const Components& components, QObject* parent)
    : BaseWidget(components, parent)
{
    storedProperties().read(*this, components);
    // When no id text is stored there is nothing to adopt. Stored text that differs from m_id, the
    // empty string included, triggers adoption.
    const std::optional<QString> stored = componentString(components.value(idKey));
    // Moved before the answers are watched: a replayed answer finds the requests under the
    // new identity.
    if (stored && *stored != m_id)
        adoptRequestsOf(*stored);
    setUp();
}

AlarmWidget::~AlarmWidget()
{
    // A widget destroyed while ringing stops its looping sound, so the loop does not outlive the
    // model.
    if (m_isRinging)
        SoundPlayer::shared().stop(m_soundName);
}

Components AlarmWidget::components() const
{
    // The base keys come first, then every stored property read from the current members.
    return appending(BaseWidget::components(), storedProperties().components(*this));
}

void AlarmWidget::adoptRequestsOf(const QString& stored)
{
    NotificationCenter* notifications = center();
    // An empty identity is a prefix of every identifier, so its requests cannot be picked by
    // prefix. They are removed by their exact names instead.
    if (stored.isEmpty()) {
        // What was scheduled under "" ("0" ... "6", "snooze") belongs to no alarm now: it goes,
        // and an active alarm is scheduled again under its new identity.
        if (notifications) {
            QStringList orphans{QString()};
            for (int day = 0; day < 7; ++day)
                orphans.append(QString::number(day));
            orphans.append(QString(snoozeSuffix));
            notifications->removePendingRequests(orphans);
        }
        scheduleIfActiveLater();
    } else if (notifications) {
        // The old identity's requests move to the new one. Another old identity may name the
        // same request ("X1": "X"'s Monday or "X1"'s one-off), so its shape decides too.
        const QTime local = m_time.toLocalTime().time();
        // Minutes since local midnight; for example, 07:30 gives 450.
        const int alarmMinute = local.hour() * 60 + local.minute();
        QStringList moved;
        for (const NotificationRequest& request : notifications->pendingRequests()) {
            if (!request.identifier.startsWith(stored) || !request.trigger.isCalendar())
                continue;
            const QStringView suffix = QStringView(request.identifier).mid(stored.size());
            const DateComponents& when = request.trigger.dateComponents();
            const int minute = when.hour.value_or(-1) * 60 + when.minute.value_or(-1);
            // Minutes from the alarm's minute forward to the request's, wrapped into 0 to 1439.
            // Example: alarm 23:55 (1435) and snooze 00:04 (4): (4 - 1435) % 1440 is -1431, plus
            // 1440 gives 9, which is a multiple of 9, so it matches.
            const int after = ((minute - alarmMinute) % 1440 + 1440) % 1440;
            bool ours = false;
            // A one-off request must not repeat, must have no weekday and must fall on the same
            // minute. A weekly request must repeat on weekday digit + 1 ("0" is 1, Sunday) at the
            // same minute.
            if (suffix.isEmpty())
                ours = !request.trigger.repeats() && !when.weekday && after == 0;
            else if (suffix.size() == 1 && suffix[0] >= u'0' && suffix[0] <= u'6')
                ours = request.trigger.repeats() && when.weekday == suffix[0].digitValue() + 1 &&
                       after == 0;
            else if (suffix == snoozeSuffix)
                // Every snooze is 9 minutes after the last, and a day is 160 of them.
                ours = !request.trigger.repeats() && after != 0 && after % snoozeMinutes == 0;
            if (!ours)
                continue;
            NotificationRequest adopted = request;
            adopted.identifier = m_id + suffix.toString();
            // The old name is removed only when the centre accepted the copy, so a refused copy
            // leaves the original pending.
            if (notifications->add(adopted))
                moved.append(request.identifier);
        }
        notifications->removePendingRequests(moved);
    }
    // This warning is logged on every adoption, including from an empty identity.
    Sherlog::warning(QStringLiteral("An alarm's id was no UUID: it gets a new one"),
                     QStringLiteral("Brannox/AlarmWidget"), QStringLiteral("init(components:)"),
                     __LINE__);
    // Queued, so publish() runs only after the constructor has returned.
    QMetaObject::invokeMethod(
        this, [this] { publish(); }, Qt::QueuedConnection);
}

void AlarmWidget::setUp()
{
    // Deleting the widget withdraws everything it scheduled, the snooze included.
    connect(this, &BaseWidget::isDeletedChanged, this, [this] {
        if (isDeleted())
            removePendingNotifications();
    });
    registerNotificationCategory();
    // Switch and schedule are compared only after pendingCheckDelay (1 s), by which time any
    // scheduling queued during construction has run.
    Clock::shared().singleShot(pendingCheckDelay, this, [this] { deactivateIfNotPending(); });
    // handle() drops answers that belong to other alarms and answers already acted on.
    WidgetsContext::shared().observeNotificationResponses(
        this, [this](const std::optional<NotificationResponse>& response) { handle(response); });
    updateTexts();
}

void AlarmWidget::setTime(const QDateTime& time)
{
    // Texts and schedule are updated only when the stored value actually changed.
    if (setPublished(this, m_time, time, &AlarmWidget::timeChanged)) {
        updateTexts();
        scheduleIfActiveLater();
    }
}

void AlarmWidget::setTimeOfDay(int hour, int minute)
{
    const QDate today = Clock::shared().now().toLocalTime().date();
    // The time is built in local time with zero seconds, then kept as UTC. For example, hour 7 and
    // minute 30 give 07:30 local time today.
    setTime(QDateTime(today, QTime(hour, minute), Qt::LocalTime).toUTC());
}

void AlarmWidget::setActive(bool active)
{
    // activeChanged schedules or withdraws requests, and it runs only on a real change.
    if (setPublished(this, m_isActive, active, &AlarmWidget::isActiveChanged))
        activeChanged(active);
}

void AlarmWidget::setRepeatWeekdays(Weekdays days)
{
    if (setPublished(this, m_repeatWeekdays, days, &AlarmWidget::repeatWeekdaysChanged)) {
        updateTexts();
        scheduleIfActiveLater();
    }
}

void AlarmWidget::setLabel(const QString& label)
{
    // Label and sound are part of the notification content, so changing them reschedules. The
    // snooze and confetti switches do not.
    if (setPublished(this, m_label, label, &AlarmWidget::labelChanged))
        scheduleIfActiveLater();
}

void AlarmWidget::setSoundName(const QString& name)
{
    if (setPublished(this, m_soundName, name, &AlarmWidget::soundNameChanged))
        scheduleIfActiveLater();
}

void AlarmWidget::setSnoozeAllowed(bool allowed)
{
    setPublished(this, m_isSnoozeAllowed, allowed, &AlarmWidget::isSnoozeAllowedChanged);
}

void AlarmWidget::setShowsConfetti(bool shows)
{
    setPublished(this, m_showsConfetti, shows, &AlarmWidget::showsConfettiChanged);
}

void AlarmWidget::updateTexts()
{
    // The texts are computed afresh each time, so a change of hour cycle or locale appears on the
    // next update. textsChanged fires only when at least one text differs.
    const bool is24Hour = is24HourClock();
    QString time = AlarmTexts::timeText(m_time, is24Hour);
    QString amPm = is24Hour ? QString() : AlarmTexts::amPmText(m_time);
    QString repeat = AlarmTexts::repeatText(m_repeatWeekdays, WeekCalendar::current());
    if (time == m_timeText && amPm == m_amPmText && repeat == m_repeatText)
        return;
    m_timeText = std::move(time);
    m_amPmText = std::move(amPm);
    m_repeatText = std::move(repeat);
    Q_EMIT textsChanged();
}

// Notifications.

QStringList AlarmWidget::requestIdentifiers() const
{
    // Nine names in all: an id X gives X, X0 to X6, and Xsnooze.
    QStringList identifiers{m_id};
    for (int day = 0; day < 7; ++day)
        identifiers.append(m_id + QString::number(day));
    identifiers.append(m_id + snoozeSuffix);
    return identifiers;
}

void AlarmWidget::scheduleNotifications()
{
    // Scheduling starts from nothing, so a reduced set of days leaves no stale weekly request
    // behind.
    removePendingNotifications();
    const NotificationContent content{QString(notificationTitle), m_label,
                                      QString(categoryIdentifier), NotificationSound{m_soundName}};
    const QTime local = m_time.toLocalTime().time();
    // Each request fires at second triggerSecond (2) of the alarm's local hour and minute. For
    // repeating alarms the weekday is filled in per day.
    DateComponents components{local.hour(), local.minute(), triggerSecond, std::nullopt};
    if (m_repeatWeekdays.rawValue() != 0) {
        for (const Weekdays day : m_repeatWeekdays.days()) {
            // Index 0 (Sunday) becomes weekday 1, and index 6 becomes 7.
            const int number = day.weekdayIndex().value_or(0);
            components.weekday = number + 1;
            // Refused requests are simply missing; the start-up check notices.
            (void)WidgetsContext::shared().add({m_id + QString::number(number), content,
                                                NotificationTrigger::calendar(components, true)});
        }
    } else {
        (void)WidgetsContext::shared().add(
            {m_id, content, NotificationTrigger::calendar(components, false)});
    }
    printPendingLater();
}

void AlarmWidget::removePendingNotifications()
{
    if (NotificationCenter* notifications = center())
        notifications->removePendingRequests(requestIdentifiers());
}

std::optional<NotificationRequest> AlarmWidget::nextPendingRequest() const
{
    // Searches from the clock's current time.
    const auto due = nextPendingRequest(Clock::shared().now());
    if (!due)
        return std::nullopt;
    return due->request;
}

std::optional<AlarmWidget::DueRequest> AlarmWidget::nextPendingRequest(const QDateTime& after) const
{
    NotificationCenter* notifications = center();
    if (!notifications)
        return std::nullopt;
    std::optional<DueRequest> best;
    for (const NotificationRequest& request : notifications->pendingRequests()) {
        // Only this alarm's own names with calendar triggers count. A request with no next date is
        // skipped.
        if (!owns(request.identifier) || !request.trigger.isCalendar())
            continue;
        const auto date = request.trigger.nextDate(after);
        if (!date)
            continue;
        // The comparison is strict, so on equal dates the request listed first is kept.
        if (!best || *date < best->fireDate)
            best = DueRequest{request, *date};
    }
    return best;
}

bool AlarmWidget::owns(const QString& identifier) const
{
    return requestIdentifiers().contains(identifier);
}

void AlarmWidget::deactivateIfNotPending()
{
    bool pending = false;
    if (NotificationCenter* notifications = center()) {
        const auto requests = notifications->pendingRequests();
        pending = std::any_of(requests.cbegin(), requests.cend(),
                              [this](const auto& request) { return owns(request.identifier); });
    }
    // Any of the alarm's nine names counts as pending, the snooze included.
    if (m_isActive && !pending) {
        setActive(false);
    } else if (!m_isActive && pending) {
        // Switched on, and the app ended before the switch was saved: the schedule is the
        // newer word. It stays as it is; only the switch follows.
        m_isActive = true;
        Q_EMIT isActiveChanged();
        publish();
        refreshPlannedRequest();
    }
}

NotificationCategory AlarmWidget::notificationCategory()
{
    return {QString(categoryIdentifier),
            {{QString(snoozeAction), QStringLiteral("Snooze"), true},
             {QString(stopAction), QStringLiteral("Stop"), false}}};
}

void AlarmWidget::registerNotificationCategory()
{
    // Once per notification centre: the process has one, tests install theirs in turn.
    static QPointer<NotificationCenter> registeredOn;
    NotificationCenter* notifications = center();
    // Nothing is done with no centre, or with the centre already registered. The QPointer empties
    // itself when that centre is destroyed, so a later centre registers again.
    if (!notifications || notifications == registeredOn)
        return;
    registeredOn = notifications;
    notifications->setCategories({notificationCategory()});
}

void AlarmWidget::printPendingRequests()
{
    // A trace of the schedule for whoever follows it: debug lines, off by default.
    if (!Sherlog::isEnabled(LogLevel::Debug))
        return;
    Sherlog::debug(QStringLiteral("Current Alarms"));
    if (NotificationCenter* notifications = center()) {
        for (const NotificationRequest& request : notifications->pendingRequests()) {
            // The listing stops at the first request that has no calendar trigger.
            if (!request.trigger.isCalendar())
                break;
            Sherlog::debug(request.trigger.dateComponents().description() + u' ' +
                           request.identifier);
        }
    }
}

DateComponents AlarmWidget::snoozeComponents(const DateComponents& components)
{
    DateComponents snooze = components;
    // Minutes past 59 carry into the hour. Example: 23:55 on weekday 7 gives 64 minutes, so hour
    // 24 and minute 4, then hour 0 and weekday 1.
    const int minutes = components.minute.value_or(0) + snoozeMinutes;
    int hour = components.hour.value_or(0) + minutes / 60;
    snooze.minute = minutes % 60;
    if (hour > 23) {
        // Past midnight: the next day, Saturday (7) on to Sunday (1).
        hour %= 24;
        if (snooze.weekday)
            snooze.weekday = *snooze.weekday % 7 + 1;
    }
    snooze.hour = hour;
    return snooze;
}

// Ringing.

std::optional<QDateTime> AlarmWidget::plannedDate() const
{
    if (!m_planned)
        return std::nullopt;
    return m_planned->date;
}

void AlarmWidget::onShownChanged()
{
    if (!isShown()) {
        // When hidden, only the checks stop; the plan is kept for the next time the alarm is
        // shown.
        updateChecks();
        return;
    }
    printPendingLater();
    // When shown, the alarm plans from the current schedule, which also starts the checks and
    // rings at once if the moment has already passed.
    refreshPlannedRequest();
}

void AlarmWidget::updateChecks()
{
    // Checks run only while the alarm is shown and something is planned. Resetting the pointer
    // drops the ticker subscription.
    const bool needed = isShown() && m_planned;
    if (!needed) {
        m_checks.reset();
        return;
    }
    if (!m_checks) {
        // Subscribed only once, with period checkPeriod (2 s).
        m_checks = Clock::shared().ticker().subscribe({checkPeriod, std::nullopt},
                                                      [this] { checkPlannedRequest(); });
    }
}

void AlarmWidget::refreshPlannedRequest()
{
    // An occurrence rings from 2 s before its fire date; stopped or snoozed within those 2 s,
    // its request's next date from now is still that occurrence.
    const QDateTime now = Clock::shared().now();
    // Rung at fire date 07:00:02 and stopped at 07:00:01, the search starts from 07:00:02 rather
    // than from now.
    const QDateTime after = m_rungFireDate.isValid() && m_rungFireDate > now ? m_rungFireDate : now;
    // The planned date is the fire date less 2 s: a request firing at 07:00:02 is planned for
    // 07:00:00, the start of its minute.
    if (const auto due = nextPendingRequest(after))
        m_planned = PlannedRequest{due->request, due->fireDate.addMSecs(-triggerSecond * 1000)};
    else
        m_planned.reset();
    updateChecks();
    // Checked at once, so an overdue plan rings without waiting for the next tick.
    checkPlannedRequest();
}

void AlarmWidget::checkPlannedRequest()
{
    // An alarm that is already ringing, or is not shown, does not ring again.
    if (!m_planned || m_isRinging || !isShown())
        return;
    if (Clock::shared().now() >= m_planned->date)
        ring();
}

void AlarmWidget::ring()
{
    if (!m_planned)
        return;
    // Only this occurrence: a weekly request moves on to next week and stays scheduled, so
    // a snooze followed by a quit loses no weekday.
    if (NotificationCenter* notifications = center())
        notifications->skipPendingOccurrence(m_planned->request.identifier);
    // The fire date (planned date + 2 s) is kept, so the refresh after a stop or snooze within
    // those seconds skips this occurrence.
    m_rungFireDate = m_planned->date.addMSecs(triggerSecond * 1000);
    setRinging(true);
    if (m_showsConfetti)
        ConfettiWindow::shared().show();
    // The sound loops until stopRinging or snoozeRinging stops it, or the widget is destroyed.
    SoundPlayer::shared().loop(m_soundName);
}

void AlarmWidget::setRinging(bool ringing)
{
    if (m_isRinging == ringing)
        return;
    m_isRinging = ringing;
    Q_EMIT isRingingChanged();
}

void AlarmWidget::stopRinging()
{
    // The sound is stopped only if it was ringing; the plan is cleared either way.
    const bool wasRinging = m_isRinging;
    setRinging(false);
    m_planned.reset();
    updateChecks();
    if (wasRinging)
        SoundPlayer::shared().stop(m_soundName);
    // A repeating alarm stays active and plans its next occurrence from its weekly requests.
    if (!m_repeatWeekdays.isEmpty()) {
        // The weekly requests stayed (only the rung occurrence was skipped); a snooze goes.
        if (NotificationCenter* notifications = center())
            notifications->removePendingRequests({m_id + snoozeSuffix});
        if (m_isActive)
            refreshPlannedRequest();
        return;
    }
    // A one-shot alarm switches off. If the switch was on, activeChanged withdraws all nine names
    // and clears the plan.
    setActive(false);
}

void AlarmWidget::snoozeRinging()
{
    // The sound stops first. With no plan there is nothing to snooze from, so ringing simply ends.
    if (m_isRinging)
        SoundPlayer::shared().stop(m_soundName);
    if (!m_planned) {
        setRinging(false);
        return;
    }
    // Copied because scheduleSnooze ends by reassigning m_planned, which holds the original.
    const NotificationRequest request = m_planned->request;
    setRinging(false);
    scheduleSnooze(request);
}

void AlarmWidget::scheduleSnooze(const NotificationRequest& request)
{
    // The snooze time is derived from calendar components, so a request with any other trigger
    // gets no snooze.
    if (!request.trigger.isCalendar())
        return;
    // The snooze is timed from the snoozed request's own components, not from now. Snoozing a
    // snooze therefore adds another 9 minutes.
    const NotificationRequest snooze{
        m_id + snoozeSuffix, request.content,
        NotificationTrigger::calendar(snoozeComponents(request.trigger.dateComponents()), false)};
    // A refused snooze is dropped; the planned request is refreshed all the same.
    (void)WidgetsContext::shared().add(snooze);
    refreshPlannedRequest();
    printPendingLater();
}

void AlarmWidget::scheduleIfActive()
{
    if (!m_isActive)
        return;
    // scheduleNotifications withdraws and re-adds the requests, and the refresh then picks the new
    // first one.
    scheduleNotifications();
    refreshPlannedRequest();
}

void AlarmWidget::scheduleIfActiveLater()
{
    // Several edits in one turn (the options' time picker) make one pass.
    if (m_scheduleQueued)
        return;
    m_scheduleQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The flag is cleared before the pass runs, so edits made during the pass queue
            // another one.
            m_scheduleQueued = false;
            scheduleIfActive();
        },
        Qt::QueuedConnection);
}

void AlarmWidget::activeChanged(bool active)
{
    if (active) {
        scheduleIfActive();
        return;
    }
    // Switching off withdraws every request, clears the plan and stops the checks.
    removePendingNotifications();
    m_planned.reset();
    updateChecks();
}

void AlarmWidget::handle(const std::optional<NotificationResponse>& response)
{
    // An empty answer, or one whose identifier is not among this alarm's names, is ignored.
    if (!response || !owns(response->request.identifier))
        return;
    const HandledResponse answer{response->request.identifier, response->actionIdentifier,
                                 response->date};
    auto& handled = handledResponses();
    // An answer with the same identifier, action and date as the last one handled for this id is a
    // replay and is ignored.
    if (const auto last = handled.constFind(m_id); last != handled.cend() && *last == answer)
        return;
    handled.insert(m_id, answer);
    // A Snooze answer schedules from the delivered request; every other action stops the alarm.
    if (response->actionIdentifier == snoozeAction) {
        scheduleSnooze(response->request);
        return;
    }
    stopRinging();
    printPendingLater();
}

} // namespace Brannox
