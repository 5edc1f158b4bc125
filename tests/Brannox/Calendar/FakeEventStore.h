/*
 * Provides an in-memory EventStore for calendar tests, with helpers that install it for the shared
 * EventManagers and wait until their lists have loaded. FakeEventStore keeps events, reminders and
 * the default-list error behind one mutex and counts reads and writes in atomics, so tests can see
 * how many calls ran and on which thread. Calendar reads and event fetches can be held on the
 * released semaphore until a test releases a permit. Each write emits changed() after the mutex is
 * unlocked. InstalledEventStore swaps the store in for its scope and restores the previous one on
 * destruction, both times waiting for the shared managers to stop reloading.
 */
#pragma once

#include "Brannox/Calendar/EventManager.h"
#include "Brannox/Calendar/EventStore.h"
#include "Brannox/Calendar/IcalFolderStore.h"

#include <QCoreApplication>
#include <QMutex>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

namespace Tirvelle::Test {

/// The calendars, events and reminders of a test, in memory. `holdFetches` makes fetches wait
/// until `release()`, so a test can finish them out of order.
class FakeEventStore final : public Brannox::EventStore
{
public:
    // Returned by calendars() for the event entity type; reminderLists serves every other type.
    QList<Brannox::EMCalendar> eventCalendars;
    /// Set before the store is installed; after that through `defaultCalendarForNewReminders`.
    QList<Brannox::EMCalendar> reminderLists;
    /// Why no default list can be made (a folder that cannot be written); empty when it can.
    void setDefaultListError(const QString& why)
    {
        const QMutexLocker lock(&m_mutex);
        m_defaultListError = why;
    }
    // Counts default lists made by defaultCalendarForNewReminders.
    std::atomic<int> listsMade = 0;

    void setEvents(QList<Brannox::EMEvent> events)
    {
        const QMutexLocker lock(&m_mutex);
        m_events = std::move(events);
    }
    void setReminders(QList<Brannox::EMReminder> reminders)
    {
        const QMutexLocker lock(&m_mutex);
        m_reminders = std::move(reminders);
    }
    QList<Brannox::EMReminder> allReminders() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_reminders;
    }

    // Increased before any hold, so a test can see that a fetch has started while it still waits.
    std::atomic<int> eventFetches = 0;
    std::atomic<int> writes = 0;
    // Writes made on the application's main thread, counted apart from the total in writes.
    std::atomic<int> writesOnMainThread = 0;
    std::atomic<bool> holdFetches = false;
    // Shared by both holds: each held read or fetch takes one permit, so a test releases one
    // permit per call it wants to finish.
    QSemaphore released;

    /// Makes the lists wait until `release()` (a folder on a stuck disk); a read on the thread
    /// that should release them gives up after a while instead of hanging the test.
    std::atomic<bool> holdCalendars = false;
    std::atomic<int> calendarReadsOnMainThread = 0;
    std::atomic<int> calendarReadsDone = 0;

    QList<Brannox::EMCalendar> calendars(Brannox::CalendarEntityType type) const override
    {
        // calendars() is const in the interface, so the counters and semaphore are reached through
        // a cast.
        auto* self = const_cast<FakeEventStore*>(this);
        const bool onMainThread =
            QThread::currentThread() == QCoreApplication::instance()->thread();
        if (onMainThread)
            ++self->calendarReadsOnMainThread;
        // A held read waits at most 2 seconds on the main thread and 60 elsewhere, then goes on
        // whether or not it got a permit.
        if (holdCalendars)
            self->released.tryAcquire(1, onMainThread ? 2000 : 60000);
        // Counted after the wait, so it tells a test how many reads got past the hold.
        ++self->calendarReadsDone;
        const QMutexLocker lock(&m_mutex);
        return type == Brannox::CalendarEntityType::event ? eventCalendars : reminderLists;
    }
    QList<Brannox::EMEvent> events(const QStringList& ids, const QDateTime& start,
                                   const QDateTime& end) const override
    {
        QList<Brannox::EMEvent> snapshot;
        {
            const QMutexLocker lock(&m_mutex);
            // Copies the events and drops the lock before any wait, so a held fetch does not block
            // setEvents or other calls that take the mutex.
            snapshot = m_events;
        }
        ++const_cast<FakeEventStore*>(this)->eventFetches;
        // Unlike a calendar read, a held fetch waits for a permit with no time limit.
        if (holdFetches)
            const_cast<FakeEventStore*>(this)->released.acquire();
        QList<Brannox::EMEvent> result;
        for (const auto& event : snapshot) {
            // Keeps events of the requested calendars that overlap the half-open range: an event
            // from 9:00 to 10:00 is kept for a range starting at 9:30 but not for one starting at
            // 10:00.
            if (ids.contains(event.calendar.calendarIdentifier) && event.startDate < end &&
                event.endDate > start)
                result.append(event);
        }
        Brannox::sortEvents(result);
        return result;
    }
    QList<Brannox::EMReminder> incompleteReminders(const QString& id) const override
    {
        const QMutexLocker lock(&m_mutex);
        QList<Brannox::EMReminder> result;
        for (const auto& reminder : m_reminders) {
            if (reminder.calendarIdentifier == id && !reminder.isCompleted)
                result.append(reminder);
        }
        return result;
    }
    QString addReminder(const QString& title, const QString& id) override
    {
        {
            const QMutexLocker lock(&m_mutex);
            Brannox::EMReminder reminder;
            // The id is new- plus the count before appending, so with two reminders stored the new
            // one is new-2.
            reminder.id = QStringLiteral("new-") + QString::number(m_reminders.size());
            reminder.titleString = title;
            reminder.calendarIdentifier = id;
            m_reminders.append(reminder);
        }
        countWrite();
        Q_EMIT changed();
        return {};
    }
    QString writeReminder(const Brannox::ReminderChange& change) override
    {
        {
            const QMutexLocker lock(&m_mutex);
            for (auto& reminder : m_reminders) {
                // Every reminder with a matching id takes the new title and completion; an unknown
                // id changes nothing but still counts as a write and emits changed().
                if (reminder.id == change.id) {
                    reminder.titleString = change.titleString;
                    reminder.isCompleted = change.isCompleted;
                }
            }
        }
        countWrite();
        Q_EMIT changed();
        return {};
    }

    std::expected<QString, QString> defaultCalendarForNewReminders() override
    {
        {
            const QMutexLocker lock(&m_mutex);
            // An existing list wins over a set error, so the error matters only while no list
            // exists.
            if (!reminderLists.isEmpty())
                return reminderLists.first().calendarIdentifier;
            if (!m_defaultListError.isEmpty())
                return std::unexpected(m_defaultListError);
            // The list is made under the lock, with the same id that is returned below.
            reminderLists.append({QStringLiteral("default"), QStringLiteral("Reminders"), {}});
        }
        ++listsMade;
        countWrite();
        Q_EMIT changed();
        return QStringLiteral("default");
    }

private:
    static bool onMainThread()
    {
        return QThread::currentThread() == QCoreApplication::instance()->thread();
    }
    void countWrite()
    {
        if (onMainThread())
            ++writesOnMainThread;
        ++writes;
    }

    // Guards the private lists and error, and the public lists when the store reads them; mutable
    // so const readers can lock it.
    mutable QMutex m_mutex;
    QList<Brannox::EMEvent> m_events;
    QList<Brannox::EMReminder> m_reminders;
    QString m_defaultListError;
};

/// Waits until the lists of the manager (both shared ones by default) have arrived.
inline bool calendarsSettled(const Brannox::EventManager* manager = nullptr)
{
    // qWaitFor keeps processing events until the predicate holds or its default timeout passes,
    // and its result says which.
    return QTest::qWaitFor([manager] {
        if (manager)
            return !manager->isReloading();
        return !Brannox::EventManager::sharedEvents().isReloading() &&
               !Brannox::EventManager::sharedReminders().isReloading();
    });
}

/// Reads the manager's lists again and waits for them.
inline bool reloadCalendars(Brannox::EventManager& manager)
{
    manager.reloadCalendars();
    return calendarsSettled(&manager);
}

/// Installs a store for the shared managers for the scope, with the given consents.
class InstalledEventStore
{
public:
    explicit InstalledEventStore(std::shared_ptr<Brannox::EventStore> store)
        : m_store(store)
        , m_previous(Brannox::EventManager::installStore(std::move(store)))
    {
        // Waits so the test starts after the managers have read the new store's lists.
        calendarsSettled();
    }
    ~InstalledEventStore()
    {
        // Puts the previous store back and waits again, so the next test does not see lists still
        // loading from this one.
        Brannox::EventManager::installStore(m_previous);
        calendarsSettled();
    }

private:
    std::shared_ptr<Brannox::EventStore> m_store;
    std::shared_ptr<Brannox::EventStore> m_previous;
};

inline Brannox::EMCalendar testCalendar(const QString& id, const QString& title, QColor color = {})
{
    return {id, title, color};
}

} // namespace Tirvelle::Test
