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
    /// Why the last new reminder was not stored; empty once one is.
    Q_PROPERTY(QString addError READ addError NOTIFY addErrorChanged)
    Q_PROPERTY(bool hasUnadded READ hasUnadded NOTIFY addErrorChanged)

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
    /// add it to). Without a list it goes to the default list for new reminders; when that
    /// fails, the title waits in `takeUnadded` and `addError` says why.
    Q_INVOKABLE bool add(const QString& title);
    QString addError() const { return m_addError; }
    bool hasUnadded() const { return !m_unadded.isEmpty(); }
    /// The oldest title that was not stored, for the field to hold again.
    Q_INVOKABLE QString takeUnadded();

Q_SIGNALS:
    void widgetChanged();
    void remindersChanged();
    void loaded();
    void addErrorChanged();

private:
    void saveAndScheduleCommit(const EMReminder& reminder);
    void commitNow();
    void addToDefaultList(const QString& title);

    QPointer<RemindersWidget> m_widget;
    QList<QMetaObject::Connection> m_connections;
    QList<EMReminder> m_reminders;
    LatestResult<QList<EMReminder>> m_fetch{this};
    std::unique_ptr<ClockTimer> m_commit;
    QString m_addError;
    QStringList m_unadded;
};

} // namespace Brannox
