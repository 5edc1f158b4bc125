/*
 * Keeps pending notification requests sorted by fire date and stores them in the settings as JSON.
 * One clock timer is armed for the earliest date. Each change follows the same order: edit
 * m_entries, sort, save, rearm. When the timer fires, due entries are dropped or moved to their
 * next date before `due` is emitted. Loading at construction handles dates that passed while the
 * process was not running the same way.
 */
#include "Brannox/Platform/NotificationScheduler.h"

#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Foundation/UserDefaults.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace Brannox {

namespace {

// The next date after `now` of a request whose date has passed, or none when it is done.
std::optional<QDateTime> following(const NotificationTrigger& trigger, const QDateTime& fired,
                                   const QDateTime& now)
{
    // One-shot triggers have no following date.
    if (!trigger.repeats())
        return std::nullopt;
    // Calendar triggers search from the later of the fired date and now.
    if (trigger.isCalendar())
        return trigger.nextDate(std::max(fired, now));
    // Intervals keep their rhythm from the first date; missed repeats are skipped.
    const qint64 step = qint64(std::llround(trigger.interval() * 1000.0));
    const qint64 behind = fired.msecsTo(now);
    // Example: a 60000 ms step fired 150000 ms ago gives 150000/60000+1 = 3 steps, so the next
    // date is 30 s after now. A fired date still ahead moves one step.
    const qint64 steps = behind < 0 ? 1 : behind / step + 1;
    return fired.addMSecs(steps * step);
}

} // namespace

NotificationScheduler::NotificationScheduler(UserDefaults& store, Clock& clock, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_clock(clock)
{
    load();
}

std::expected<void, QString> NotificationScheduler::add(const NotificationRequest& request)
{
    if (auto valid = request.trigger.validate(); !valid)
        return std::unexpected(valid.error());
    if (request.identifier.isEmpty())
        return std::unexpected(QStringLiteral("A notification request needs an identifier"));
    // Validation runs before any change, so a rejected request leaves the schedule untouched.
    const auto date = request.trigger.nextDate(m_clock.now());
    if (!date)
        return std::unexpected(QStringLiteral("The trigger has no next date"));
    // A request with the same identifier replaces the earlier entry and goes last among equal
    // dates.
    m_entries.removeIf([&](const Entry& e) { return e.request.identifier == request.identifier; });
    m_entries.append({request, *date});
    sort();
    save();
    rearm();
    return {};
}

void NotificationScheduler::remove(const QStringList& identifiers)
{
    // When nothing matched, there is no save and no rearm.
    if (m_entries.removeIf(
            [&](const Entry& e) { return identifiers.contains(e.request.identifier); }) == 0) {
        return;
    }
    save();
    rearm();
}

void NotificationScheduler::skip(const QString& identifier)
{
    const auto entry = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) {
        return e.request.identifier == identifier;
    });
    if (entry == m_entries.end())
        return;
    // Moves on from the stored fire date, not from now, so interval triggers keep their rhythm.
    if (auto next = following(entry->request.trigger, entry->fireDate, m_clock.now()))
        entry->fireDate = *next;
    else
        m_entries.erase(entry);
    sort();
    save();
    rearm();
}

QList<NotificationRequest> NotificationScheduler::pending() const
{
    QList<NotificationRequest> requests;
    for (const Entry& entry : m_entries)
        requests.append(entry.request);
    return requests;
}

std::optional<QDateTime> NotificationScheduler::fireDate(const QString& identifier) const
{
    for (const Entry& entry : m_entries) {
        if (entry.request.identifier == identifier)
            return entry.fireDate;
    }
    return std::nullopt;
}

void NotificationScheduler::fireDueRequests()
{
    const QDateTime now = m_clock.now();
    QList<NotificationRequest> due;
    QList<Entry> kept;
    // Builds a new list instead of editing m_entries during the loop. Dates equal to now count as
    // due.
    for (const Entry& entry : std::as_const(m_entries)) {
        if (entry.fireDate > now) {
            kept.append(entry);
            continue;
        }
        due.append(entry.request);
        if (auto next = following(entry.request.trigger, entry.fireDate, now))
            kept.append({entry.request, *next});
    }
    // Saves only when something fired. The timer is rearmed in any case, since a wake-up may be
    // just the longest-wait recheck.
    if (!due.isEmpty()) {
        m_entries = kept;
        sort();
        save();
    }
    // Rearms before emitting, so a slot that calls add, remove or skip works on the updated
    // schedule.
    rearm();
    for (const NotificationRequest& request : std::as_const(due))
        Q_EMIT this->due(request);
}

void NotificationScheduler::sort()
{
    // A stable sort keeps entries with equal dates in insertion order.
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const Entry& a, const Entry& b) { return a.fireDate < b.fireDate; });
}

void NotificationScheduler::rearm()
{
    if (m_entries.isEmpty()) {
        // With nothing pending, the timer is released.
        m_timer.reset();
        return;
    }
    const qint64 wait =
        std::clamp<qint64>(m_clock.now().msecsTo(m_entries.first().fireDate), 0, kLongestWaitMs);
    m_timer =
        m_clock.startSingleShot(std::chrono::milliseconds(wait), [this] { fireDueRequests(); });
}

void NotificationScheduler::save()
{
    QJsonArray array;
    for (const Entry& entry : std::as_const(m_entries)) {
        array.append(QJsonObject{
            {QStringLiteral("request"), entry.request.toJson()},
            {QStringLiteral("fireDate"), *JsonCoding<QDateTime>::encode(entry.fireDate)}});
    }
    // Nothing pending is no key: the settings stay as they were before the first notice.
    if (array.isEmpty())
        m_store.removeObject(QString(kStoreKey));
    else
        m_store.setCodable(QJsonValue(array), QString(kStoreKey));
}

void NotificationScheduler::load()
{
    auto stored = m_store.codable<QJsonValue>(QString(kStoreKey));
    // An unreadable stored value is logged and leaves the schedule empty without overwriting it.
    if (!stored) {
        Sherlog::error(
            QStringLiteral("Stored notifications are unreadable: %1").arg(stored.error().text));
        return;
    }
    if (!*stored)
        return;
    const QDateTime now = m_clock.now();
    bool changed = false;
    for (const QJsonValue& value : (*stored)->toArray()) {
        const auto request = NotificationRequest::fromJson(value.toObject().value("request"));
        const auto date = JsonCoding<QDateTime>::decode(value.toObject().value("fireDate"));
        // A bad element is skipped, and the cleaned list is written back afterward.
        if (!request || !date) {
            Sherlog::warning(QStringLiteral("Dropped an unreadable stored notification"));
            changed = true;
            continue;
        }
        if (*date > now) {
            m_entries.append({*request, *date});
            continue;
        }
        // Its time passed while the application was not running.
        changed = true;
        if (auto next = following(request->trigger, *date, now))
            m_entries.append({*request, *next});
    }
    sort();
    // Writes back only when an entry was dropped or moved.
    if (changed)
        save();
    rearm();
}

} // namespace Brannox
