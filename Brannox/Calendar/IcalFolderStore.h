#pragma once

#include "Brannox/Calendar/EventStore.h"
#include "Brannox/Foundation/Clock.h"

#include <QMutex>
#include <QThread>

#include <memory>

namespace Brannox {

/// Calendars and task lists kept as folders of iCalendar files, one item per file: a folder per
/// collection under a root, with optional `displayname` and `color` files beside the items.
/// A collection's identifier is its folder's absolute path. Items are read through libical at
/// every fetch; task edits rewrite their file atomically (a temporary file in the same folder,
/// then a rename), keeping the lines we do not set. Changes of the folders, by us or by another
/// program, are noticed and announced with `changed()` (after a short quiet time). The folders
/// are listed and watched on a thread of the store's own, which a stuck folder may hold: each
/// new watch is announced with `changed()` once it is in place, so nothing that happened before
/// it is missed. A root made later, by us or by another program, is watched once it is there.
class IcalFolderStore : public EventStore
{
    Q_OBJECT

public:
    /// Files larger than this are not read: no calendar item is that big.
    static constexpr qint64 maximumFileSize = 8 * 1024 * 1024;

    IcalFolderStore(QString eventsRoot, QString remindersRoot, QObject* parent = nullptr);
    ~IcalFolderStore() override;

    /// `$XDG_DATA_HOME/calendars` and `$XDG_DATA_HOME/tasks`.
    static QString defaultEventsRoot();
    static QString defaultRemindersRoot();

    void setRoots(const QString& eventsRoot, const QString& remindersRoot);

    QList<EMCalendar> calendars(CalendarEntityType type) const override;
    QList<EMEvent> events(const QStringList& calendarIdentifiers, const QDateTime& start,
                          const QDateTime& end) const override;
    QList<EMReminder> incompleteReminders(const QString& calendarIdentifier) const override;
    QString addReminder(const QString& title, const QString& calendarIdentifier) override;
    QString writeReminder(const ReminderChange& change) override;
    /// The first list of the root; with none, a folder "reminders" titled "Reminders", made
    /// whole under a hidden name first so that no program sees it half made.
    std::expected<QString, QString> defaultCalendarForNewReminders() override;

    /// The occurrences of the events of one iCalendar text that overlap [start, end), in no
    /// particular order.
    static QList<EMEvent> eventsOfText(const QByteArray& text, const EMCalendar& calendar,
                                       const QDateTime& start, const QDateTime& end);
    /// The tasks of one iCalendar text, completed ones included.
    static QList<EMReminder> remindersOfText(const QByteArray& text,
                                             const QString& calendarIdentifier);

private:
    class FolderWatch;

    QString root(CalendarEntityType type) const;
    bool isCollection(CalendarEntityType type, const QString& identifier) const;
    void watchFolders();
    void folderChanged();

    mutable QMutex m_mutex;
    QString m_eventsRoot;
    QString m_remindersRoot;
    QThread m_watchThread;
    // Lives on m_watchThread, which lets it go.
    FolderWatch* m_watch = nullptr;
    std::unique_ptr<ClockTimer> m_quietTimer;
};

/// Sorting as the store promises.
void sortEvents(QList<EMEvent>& events);
void sortReminders(QList<EMReminder>& reminders);

} // namespace Brannox
