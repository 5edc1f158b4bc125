#pragma once

#include "Brannox/Calendar/CalendarItems.h"
#include "Brannox/Calendar/RemindersWidget.h"
#include "Brannox/Foundation/Clock.h"
#include "Brannox/Foundation/LatestResult.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace Brannox {

/// What the reminders widget's list shows and does: the incomplete reminders of the widget's
/// list, a tick that is committed 3 seconds after the last change, titles saved on Return and
/// new reminders. A load that finishes after a newer one was started is dropped.
class ReminderList : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Brannox::RemindersWidget* widget READ widget WRITE setWidget NOTIFY widgetChanged)
    // Each: {id, title, isCompleted, notes, priorityText, dueText, isOverdue, hasDue}.
    Q_PROPERTY(QVariantList reminders READ reminderEntries NOTIFY remindersChanged)
    Q_PROPERTY(int count READ count NOTIFY remindersChanged)
    /// New reminders that were not stored, oldest first, each {title, text}: the text says
    /// why. Each is held apart from the new-reminder field until `retry` stores it.
    Q_PROPERTY(QVariantList unadded READ unaddedEntries NOTIFY unaddedChanged)

public:
    static constexpr std::chrono::seconds commitDelay{3};

    /// "Today", "Tomorrow", "Yesterday" or the short date, and ", " and the short time when the
    /// due date has one.
    static QString dueText(const ReminderDue& due, const QDateTime& now);
    /// A due time before now, or a due day before today.
    static bool isOverdue(const ReminderDue& due, const QDateTime& now);

    explicit ReminderList(QObject* parent = nullptr);
    /// A commit still waiting is made now.
    ~ReminderList() override;

    RemindersWidget* widget() const { return m_widget; }
    void setWidget(RemindersWidget* widget);
    const QList<EMReminder>& reminders() const { return m_reminders; }
    QVariantList reminderEntries() const;
    int count() const { return int(m_reminders.size()); }
    bool isCommitPending() const { return m_commit != nullptr; }

    Q_INVOKABLE void reload();
    /// The circle: completes or reopens, saved now and committed later.
    Q_INVOKABLE void toggle(int index);
    /// A typed title, kept in the list only.
    Q_INVOKABLE void setTitle(int index, const QString& title);
    /// Return in a title field: saved now and committed later.
    Q_INVOKABLE void submitTitle(int index);
    /// The new-reminder field's text; false when it stays in the field (empty, or nothing to
    /// add it to). Without a list it goes to the default list for new reminders. When it
    /// cannot be stored, it joins `unadded`.
    Q_INVOKABLE bool add(const QString& title);
    QVariantList unaddedEntries() const;
    /// Adds that reminder of `unadded` again; it is held again if that fails too.
    Q_INVOKABLE void retry(int index);

Q_SIGNALS:
    void widgetChanged();
    void remindersChanged();
    void loaded();
    void unaddedChanged();

private:
    void saveAndScheduleCommit(const EMReminder& reminder);
    void commitNow();
    bool canAdd() const;
    void store(const QString& title);

    QPointer<RemindersWidget> m_widget;
    QList<QMetaObject::Connection> m_connections;
    QList<EMReminder> m_reminders;
    LatestResult<QList<EMReminder>> m_fetch{this};
    std::unique_ptr<ClockTimer> m_commit;
    struct Unadded
    {
        QString title;
        QString why;
    };
    QList<Unadded> m_unadded;
};

} // namespace Brannox
