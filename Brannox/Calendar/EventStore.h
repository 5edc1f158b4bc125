#pragma once

#include "Brannox/Calendar/CalendarItems.h"

#include <QObject>
#include <QStringList>

#include <expected>

namespace Brannox {

/// A change to one reminder that waits for a commit.
struct ReminderChange
{
    QString id;
    QString calendarIdentifier;
    QString titleString;
    bool isCompleted = false;
};

/// Where the user's calendars, events and reminders live. Reads may run on any thread at once;
/// writes and `changed()` belong to the thread the store lives on.
class EventStore : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QList<EMCalendar> calendars(CalendarEntityType type) const = 0;
    /// The occurrences of the given calendars' events that overlap [start, end): by start, all-day
    /// before timed at one start, then by end, title and identity.
    virtual QList<EMEvent> events(const QStringList& calendarIdentifiers, const QDateTime& start,
                                  const QDateTime& end) const = 0;
    /// The list's reminders that are not completed: due first (undated last), then by priority,
    /// title and identity.
    virtual QList<EMReminder> incompleteReminders(const QString& calendarIdentifier) const = 0;

    /// Each returns an error text, empty on success.
    virtual QString addReminder(const QString& title, const QString& calendarIdentifier) = 0;
    virtual QString writeReminder(const ReminderChange& change) = 0;
    /// The list a new reminder goes to when none is chosen: one of the lists, or, when there
    /// is none, a list "Reminders" made for it. Its identifier, or why there is none.
    virtual std::expected<QString, QString> defaultCalendarForNewReminders() = 0;

Q_SIGNALS:
    /// Something in the store changed, here or in another program.
    void changed();
};

} // namespace Brannox
