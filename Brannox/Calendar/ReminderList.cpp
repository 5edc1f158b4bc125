/*
 * Holds the reminders that the widget's event manager returns and hands them to QML as maps,
 * recomputing due text and overdue state on every read. setWidget ties reload to the widget's list
 * choice and to the manager's calendar changes, and each reload goes through m_fetch. A tick or a
 * submitted title changes the local copy, is saved to the manager at once and is committed after
 * commitDelay, and a newer change commits the waiting one first. New reminders are stored
 * asynchronously, and a failed one is parked in m_unadded with its reason until retry stores it
 * again.
 */
#include "Brannox/Calendar/ReminderList.h"

#include "Brannox/Calendar/CalendarEventList.h"
#include "Brannox/Calendar/EventManager.h"
#include "Brannox/Calendar/RemindersWidget.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QLocale>

namespace Brannox {

QString ReminderList::dueText(const ReminderDue& due, const QDateTime& now)
{
    if (!due.date.isValid())
        return {};
    // The day boundary is the user's local one: now is converted before its date is taken, so a
    // UTC moment just after midnight still counts as the local day.
    const QDate today = now.toLocalTime().date();
    QString text;
    // Example: with today as day D, D+1 gives "Tomorrow", D-1 gives "Yesterday" and D+2 gives the
    // locale's short date. A due time appends ", " and the short time.
    if (due.date == today)
        text = QCoreApplication::translate("RemindersWidget", "Today");
    else if (due.date == today.addDays(1))
        text = QCoreApplication::translate("RemindersWidget", "Tomorrow");
    else if (due.date == today.addDays(-1))
        text = QCoreApplication::translate("RemindersWidget", "Yesterday");
    else
        text = QLocale().toString(due.date, QLocale::ShortFormat);
    if (due.time)
        text += QStringLiteral(", ") + CalendarEventList::timeText(due.dateTime());
    return text;
}

bool ReminderList::isOverdue(const ReminderDue& due, const QDateTime& now)
{
    if (!due.date.isValid())
        return false;
    if (due.time)
        return due.dateTime() < now;
    // A date without a time becomes overdue only once its day has passed, so a reminder due today
    // is not overdue before midnight.
    return due.date < now.toLocalTime().date();
}

ReminderList::ReminderList(QObject* parent)
    : QObject(parent)
{}

ReminderList::~ReminderList()
{
    // A tick made less than commitDelay before destruction would otherwise never be committed.
    if (m_commit)
        commitNow();
}

void ReminderList::setWidget(RemindersWidget* widget)
{
    if (m_widget == widget)
        return;
    // The old widget's signals must stop reloading this list, so every connection made for it is
    // dropped before the new one is wired.
    for (const auto& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_widget = widget;
    if (widget) {
        m_connections.append(connect(widget, &RemindersWidget::calendarIdentifierChanged, this,
                                     &ReminderList::reload));
        m_connections.append(connect(widget->eventManager(), &EventManager::calendarsChanged, this,
                                     &ReminderList::reload));
    }
    Q_EMIT widgetChanged();
    reload();
}

QVariantList ReminderList::reminderEntries() const
{
    // A single moment is read once, so that every entry judges its due state against the same now.
    const QDateTime now = Clock::shared().now();
    QVariantList entries;
    for (const EMReminder& reminder : m_reminders) {
        entries.append(QVariantMap{
            {QStringLiteral("id"), reminder.id},
            {QStringLiteral("title"), reminder.titleString},
            {QStringLiteral("isCompleted"), reminder.isCompleted},
            {QStringLiteral("notes"), reminder.notes.value_or(QString())},
            {QStringLiteral("priorityText"), reminder.priorityString().value_or(QString())},
            {QStringLiteral("hasDue"), reminder.due.has_value()},
            {QStringLiteral("dueText"), reminder.due ? dueText(*reminder.due, now) : QString()},
            {QStringLiteral("isOverdue"), reminder.due && isOverdue(*reminder.due, now)},
        });
    }
    return entries;
}

void ReminderList::reload()
{
    if (!m_widget)
        return;
    // calendar() falls back to the first list. With no list at all, the fetch gets no identifier.
    const auto calendar = m_widget->calendar();
    m_fetch.watch(
        m_widget->eventManager()->fetchReminders(
            calendar ? std::optional<QString>(calendar->calendarIdentifier) : std::nullopt),
        [this](QList<EMReminder> reminders) {
            m_reminders = std::move(reminders);
            Q_EMIT remindersChanged();
            Q_EMIT loaded();
        });
}

void ReminderList::toggle(int index)
{
    if (index < 0 || index >= m_reminders.size())
        return;
    // The flip is made locally and announced before saving, so the view changes at once rather
    // than after the commit.
    m_reminders[index].isCompleted = !m_reminders[index].isCompleted;
    Q_EMIT remindersChanged();
    saveAndScheduleCommit(m_reminders[index]);
}

void ReminderList::setTitle(int index, const QString& title)
{
    if (index < 0 || index >= m_reminders.size() || m_reminders[index].titleString == title)
        return;
    // No signal and no save: the title field already shows the text, and only submitTitle writes
    // it to the manager.
    m_reminders[index].titleString = title;
}

void ReminderList::submitTitle(int index)
{
    if (index < 0 || index >= m_reminders.size())
        return;
    saveAndScheduleCommit(m_reminders[index]);
}

bool ReminderList::add(const QString& title)
{
    if (title.isEmpty() || !canAdd())
        return false;
    store(title);
    return true;
}

// Without a list, only with access: the store's default list is made for it.
bool ReminderList::canAdd() const
{
    // A chosen or first list is enough on its own. Without any list, adding still works when
    // authorized, because store then targets the default list.
    return m_widget && (m_widget->calendar() || m_widget->eventManager()->isAuthorized());
}

void ReminderList::store(const QString& title)
{
    EventManager* manager = m_widget->eventManager();
    const auto calendar = m_widget->calendar();
    auto* watcher = new QFutureWatcher<QString>(this);
    // The watcher deletes itself later on finish. An empty result means the reminder was stored,
    // and any other text is the reason it was not.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, title] {
        watcher->deleteLater();
        const QString why = watcher->result();
        if (why.isEmpty())
            return;
        // Never back into the field: what is typed there meanwhile would join it.
        m_unadded.append({title, why});
        Q_EMIT unaddedChanged();
    });
    watcher->setFuture(calendar ? manager->addReminder(title, calendar->calendarIdentifier)
                                : manager->addReminderToDefaultList(title));
}

QVariantList ReminderList::unaddedEntries() const
{
    QVariantList entries;
    for (const Unadded& unadded : m_unadded) {
        entries.append(QVariantMap{
            {QStringLiteral("title"), unadded.title},
            {QStringLiteral("text"),
             tr("\"%1\" was not added: %2.").arg(unadded.title, unadded.why)},
        });
    }
    return entries;
}

void ReminderList::retry(int index)
{
    // Without access nothing would be stored, and the title would be gone.
    if (index < 0 || index >= m_unadded.size() || !m_widget ||
        !m_widget->eventManager()->isAuthorized())
        return;
    // The entry is removed before storing, and a second failure appends it again at the end of
    // m_unadded.
    const QString title = m_unadded.takeAt(index).title;
    Q_EMIT unaddedChanged();
    store(title);
}

void ReminderList::saveAndScheduleCommit(const EMReminder& reminder)
{
    if (!m_widget)
        return;
    m_widget->eventManager()->save(reminder);
    // A new change ends the wait of the one before: it is committed at once.
    if (m_commit)
        commitNow();
    // A new timer replaces any earlier one. When it fires, commitNow resets it, so isCommitPending
    // turns false.
    m_commit = Clock::shared().startSingleShot(commitDelay, [this] { commitNow(); });
}

void ReminderList::commitNow()
{
    // The reset comes first, so the destructor or a later change finds nothing pending and does
    // not commit twice.
    m_commit.reset();
    if (m_widget)
        m_widget->eventManager()->commit();
}

} // namespace Brannox
