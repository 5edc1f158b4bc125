#pragma once

#include "Brannox/Calendar/CalendarItems.h"
#include "Brannox/Calendar/EventStore.h"
#include "Brannox/Foundation/LatestResult.h"

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace Brannox {

/// The one gateway of the widgets to the user's calendars (events) or reminders lists: it
/// publishes the lists of its kind, fetches events and incomplete reminders, and creates and
/// changes reminders. Without access it answers with the sample data (`PreviewCalendarData`)
/// and writes nothing.
///
/// Access is the user's consent, kept per kind in the settings ("calendarsAccess",
/// "remindersAccess": 0 not asked, 2 refused, 3 granted). `requestAccess()` while not asked
/// raises `isAskingAccess`, which the placed widgets show as a question; `answerAccess()` keeps
/// the answer. The folders come from "calendarsFolder" and "remindersFolder".
class EventManager : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The two managers are shared")
    // Each entry: {calendarIdentifier, title, color (invalid when none)}.
    Q_PROPERTY(QVariantList calendars READ calendarList NOTIFY calendarsChanged)
    Q_PROPERTY(bool isAuthorized READ isAuthorized NOTIFY accessChanged)
    Q_PROPERTY(bool isAskingAccess READ isAskingAccess NOTIFY accessChanged)
    Q_PROPERTY(bool isReminders READ isReminders CONSTANT)
    /// Where the lists of this kind are read from (the setting, else the default folder).
    Q_PROPERTY(QString folder READ folder NOTIFY calendarsChanged)

public:
    enum AccessStatus
    {
        notDetermined = 0,
        denied = 2,
        authorized = 3
    };

    static constexpr QLatin1StringView calendarsAccessKey{"calendarsAccess"};
    static constexpr QLatin1StringView remindersAccessKey{"remindersAccess"};
    static constexpr QLatin1StringView calendarsFolderKey{"calendarsFolder"};
    static constexpr QLatin1StringView remindersFolderKey{"remindersFolder"};

    static EventManager& sharedEvents();
    static EventManager& sharedReminders();

    /// The store of both shared managers (the folders of the settings unless one is installed);
    /// returns the one it replaces. Fetches under way keep the store they started with.
    static std::shared_ptr<EventStore> installStore(std::shared_ptr<EventStore> store);
    static std::shared_ptr<EventStore> store();

    explicit EventManager(CalendarEntityType type, QObject* parent = nullptr);
    ~EventManager() override;

    CalendarEntityType type() const { return m_type; }
    bool isReminders() const { return m_type == CalendarEntityType::reminder; }
    QString folder() const;

    const QList<EMCalendar>& calendars() const { return m_calendars; }
    QVariantList calendarList() const;
    /// The store's list of that identifier, not the sample list.
    bool isStoreCalendar(const QString& identifier) const;

    AccessStatus accessStatus() const;
    bool isAuthorized() const { return accessStatus() == authorized; }
    bool isAskingAccess() const { return m_isAskingAccess; }

    /// Reads the lists again and publishes them (also when nothing changed). The store is read
    /// on a worker thread: a stuck folder never holds the UI, and the lists arrive later.
    Q_INVOKABLE void reloadCalendars();
    /// A reload of the store's lists has not arrived yet.
    bool isReloading() const { return m_reload.isPending(); }
    /// Asks the user once: nothing while access is granted or refused.
    Q_INVOKABLE void requestAccess();
    Q_INVOKABLE void answerAccess(bool granted);
    /// Asks again after a refusal: what "Enable" does.
    Q_INVOKABLE void askAgain();

    /// From now to a month later: the events of the given calendars, or the sample days while
    /// not authorised or when a calendar is the sample list.
    QFuture<QList<EMEvent>> fetchEvents(const QStringList& calendarIdentifiers) const;
    /// The incomplete reminders of the list; the samples while not authorised or for the sample
    /// list; none without a list.
    QFuture<QList<EMReminder>>
    fetchReminders(const std::optional<QString>& calendarIdentifier) const;

    /// Writes run one after another on a worker thread (they read the files they change); the
    /// store logs what fails, and the lists are read again after each. Without access they do
    /// nothing. Gives why the reminder was not stored, empty when it was (or nothing was asked).
    QFuture<QString> addReminder(const QString& title, const QString& calendarIdentifier);
    /// For a widget that has no list: the reminder goes to the store's default list for new
    /// reminders, made when there is none. Gives why it was not stored, empty when it was.
    QFuture<QString> addReminderToDefaultList(const QString& title);
    /// Keeps the change until `commit()`.
    void save(const EMReminder& reminder);
    void commit();
    /// Waits for the writes under way: before the process ends.
    void finishWrites();
    /// Writes the changes still waiting for their commit on the calling thread, after the
    /// writes under way: at the quit, and when the process ends without one.
    void writeNow();
    /// `writeNow` of every shared manager made so far (none is made for it).
    static void writeAllNow();
    bool hasPendingChanges() const { return !m_pending.isEmpty(); }

Q_SIGNALS:
    void calendarsChanged();
    void accessChanged();

private:
    QString accessKey() const;
    QFuture<void> writePending();
    void afterWrite(QFuture<void> write);
    void connectStore();

    CalendarEntityType m_type;
    QList<EMCalendar> m_calendars;
    LatestResult<QList<EMCalendar>> m_reload{this};
    QFuture<void> m_lastWrite;
    bool m_isAskingAccess = false;
    QHash<QString, ReminderChange> m_pending;
    QList<QString> m_pendingOrder;
    QMetaObject::Connection m_storeConnection;
};

} // namespace Brannox
