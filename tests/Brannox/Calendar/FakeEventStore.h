#pragma once

#include "Brannox/Calendar/EventManager.h"
#include "Brannox/Calendar/EventStore.h"
#include "Brannox/Calendar/IcalFolderStore.h"

#include <QMutex>
#include <QSemaphore>

#include <atomic>
#include <memory>

namespace Tirvelle::Test {

/// The calendars, events and reminders of a test, in memory. `holdFetches` makes fetches wait
/// until `release()`, so a test can finish them out of order.
class FakeEventStore final : public Brannox::EventStore
{
public:
    QList<Brannox::EMCalendar> eventCalendars;
    QList<Brannox::EMCalendar> reminderLists;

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

    std::atomic<int> eventFetches = 0;
    std::atomic<int> writes = 0;
    std::atomic<bool> holdFetches = false;
    QSemaphore released;

    QList<Brannox::EMCalendar> calendars(Brannox::CalendarEntityType type) const override
    {
        return type == Brannox::CalendarEntityType::event ? eventCalendars : reminderLists;
    }
    QList<Brannox::EMEvent> events(const QStringList& ids, const QDateTime& start,
                                   const QDateTime& end) const override
    {
        QList<Brannox::EMEvent> snapshot;
        {
            const QMutexLocker lock(&m_mutex);
            snapshot = m_events;
        }
        ++const_cast<FakeEventStore*>(this)->eventFetches;
        if (holdFetches)
            const_cast<FakeEventStore*>(this)->released.acquire();
        QList<Brannox::EMEvent> result;
        for (const auto& event : snapshot) {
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
            reminder.id = QStringLiteral("new-") + QString::number(m_reminders.size());
            reminder.titleString = title;
            reminder.calendarIdentifier = id;
            m_reminders.append(reminder);
        }
        ++writes;
        Q_EMIT changed();
        return {};
    }
    QString writeReminder(const Brannox::ReminderChange& change) override
    {
        {
            const QMutexLocker lock(&m_mutex);
            for (auto& reminder : m_reminders) {
                if (reminder.id == change.id) {
                    reminder.titleString = change.titleString;
                    reminder.isCompleted = change.isCompleted;
                }
            }
        }
        ++writes;
        Q_EMIT changed();
        return {};
    }

private:
    mutable QMutex m_mutex;
    QList<Brannox::EMEvent> m_events;
    QList<Brannox::EMReminder> m_reminders;
};

/// Installs a store for the shared managers for the scope, with the given consents.
class InstalledEventStore
{
public:
    explicit InstalledEventStore(std::shared_ptr<Brannox::EventStore> store)
        : m_store(store)
        , m_previous(Brannox::EventManager::installStore(std::move(store)))
    {}
    ~InstalledEventStore() { Brannox::EventManager::installStore(m_previous); }

private:
    std::shared_ptr<Brannox::EventStore> m_store;
    std::shared_ptr<Brannox::EventStore> m_previous;
};

inline Brannox::EMCalendar testCalendar(const QString& id, const QString& title, QColor color = {})
{
    return {id, title, color};
}

} // namespace Tirvelle::Test
