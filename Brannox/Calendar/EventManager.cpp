/*
 * Gives the widgets calendars, events and reminders from one installed store. There are two
 * process-wide managers, one for events and one for reminders, and a folder-based store is made
 * when none was installed. Access is a stored per-kind answer: until it is authorized, a manager
 * offers only the sample calendar and sample data. Reads run on Qt's global pool. Reminder writes
 * run in order on a one-thread pool, and each finished write reloads the calendars. Edits
 * collected by save are written on commit, on quit or when the manager is destroyed.
 */
#include "Brannox/Calendar/EventManager.h"

#include "Brannox/Calendar/IcalFolderStore.h"
#include "Brannox/Calendar/PreviewCalendarData.h"
#include "Brannox/Foundation/Clock.h"
#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Foundation/UserDefault.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace Brannox {

namespace {

// Empty until store() makes the default folder store or installStore fills it.
std::shared_ptr<EventStore>& installedStore()
{
    static std::shared_ptr<EventStore> store;
    return store;
}

// QPointer entries become null when a manager is destroyed, so the loops skip them.
QList<QPointer<EventManager>>& sharedManagers()
{
    static QList<QPointer<EventManager>> managers;
    return managers;
}

QString eventsRoot()
{
    // The folder is read from the settings on every call, so a changed setting is used at the next
    // reload.
    return UserDefault<QString>(QString(EventManager::calendarsFolderKey),
                                IcalFolderStore::defaultEventsRoot())
        .value();
}

QString remindersRoot()
{
    return UserDefault<QString>(QString(EventManager::remindersFolderKey),
                                IcalFolderStore::defaultRemindersRoot())
        .value();
}

// One writer: writes keep their order, and the last one done means all are.
QThreadPool& writerPool()
{
    static QThreadPool pool;
    // The lambda runs once, during static initialisation, to cap the pool at one thread.
    static const bool single = [] {
        pool.setMaxThreadCount(1);
        return true;
    }();
    Q_UNUSED(single);
    return pool;
}

void writeChanges(EventStore& store, const QHash<QString, ReminderChange>& pending,
                  const QList<QString>& order)
{
    // order holds each id once, because save appends only ids not yet pending.
    for (const QString& id : order)
        store.writeReminder(pending.value(id));
}

// A store that lives on its own thread is let go there.
std::shared_ptr<EventStore> owned(EventStore* store)
{
    // deleteLater hands deletion to the event loop of the store's own thread instead of deleting
    // on the caller's thread.
    return std::shared_ptr<EventStore>(store, [](EventStore* gone) { gone->deleteLater(); });
}

} // namespace

EventManager& EventManager::sharedEvents()
{
    // Made once and parented to the application. It is registered so that installStore and
    // writeAllNow can reach it.
    static EventManager* manager = [] {
        auto* made = new EventManager(CalendarEntityType::event, qApp);
        sharedManagers().append(made);
        return made;
    }();
    return *manager;
}

EventManager& EventManager::sharedReminders()
{
    static EventManager* manager = [] {
        auto* made = new EventManager(CalendarEntityType::reminder, qApp);
        sharedManagers().append(made);
        return made;
    }();
    return *manager;
}

std::shared_ptr<EventStore> EventManager::installStore(std::shared_ptr<EventStore> store)
{
    // The previous store is returned to the caller. Each live manager then reconnects to the new
    // store and reloads from it.
    std::shared_ptr<EventStore> previous = std::exchange(installedStore(), std::move(store));
    for (const auto& manager : std::as_const(sharedManagers())) {
        if (manager) {
            manager->connectStore();
            manager->reloadCalendars();
        }
    }
    return previous;
}

std::shared_ptr<EventStore> EventManager::store()
{
    std::shared_ptr<EventStore>& store = installedStore();
    // The default folder store is made lazily on first use.
    if (!store)
        store = owned(new IcalFolderStore(eventsRoot(), remindersRoot()));
    return store;
}

EventManager::EventManager(CalendarEntityType type, QObject* parent)
    : QObject(parent)
    , m_type(type)
{
    connectStore();
    reloadCalendars();
    // A change waiting for its commit is written before the process ends.
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &EventManager::writeNow);
}

EventManager::~EventManager()
{
    // Pending edits are flushed before the manager goes away.
    writeNow();
}

void EventManager::finishWrites()
{
    // The writer pool has one thread, so when the last write is done, every earlier write is done
    // too.
    m_lastWrite.waitForFinished();
}

void EventManager::writeNow()
{
    finishWrites();
    if (m_pending.isEmpty())
        return;
    // The queue is emptied before writing, so a second call finds nothing to write.
    const QHash<QString, ReminderChange> pending = std::exchange(m_pending, {});
    const QList<QString> order = std::exchange(m_pendingOrder, {});
    // No new thread: the process may be inside exit().
    writeChanges(*store(), pending, order);
}

void EventManager::writeAllNow()
{
    for (const auto& manager : std::as_const(sharedManagers())) {
        if (manager)
            manager->writeNow();
    }
}

void EventManager::afterWrite(QFuture<void> write)
{
    // m_lastWrite lets finishWrites wait for this write. The watcher reloads the calendars
    // afterwards so that they show the write, then deletes itself.
    m_lastWrite = write;
    auto* watcher = new QFutureWatcher<void>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        reloadCalendars();
    });
    watcher->setFuture(std::move(write));
}

void EventManager::connectStore()
{
    // The old store's connection is dropped, so only the installed store triggers reloads.
    disconnect(m_storeConnection);
    m_storeConnection =
        connect(store().get(), &EventStore::changed, this, &EventManager::reloadCalendars);
}

QString EventManager::folder() const
{
    return m_type == CalendarEntityType::event ? eventsRoot() : remindersRoot();
}

QString EventManager::accessKey() const
{
    return m_type == CalendarEntityType::event ? QString(calendarsAccessKey)
                                               : QString(remindersAccessKey);
}

EventManager::AccessStatus EventManager::accessStatus() const
{
    const int status = UserDefault<int>(accessKey(), notDetermined).value();
    // Any stored number other than authorized or denied reads as notDetermined.
    return status == authorized ? authorized : status == denied ? denied : notDetermined;
}

QVariantList EventManager::calendarList() const
{
    QVariantList list;
    for (const EMCalendar& calendar : m_calendars) {
        list.append(QVariantMap{{QStringLiteral("calendarIdentifier"), calendar.calendarIdentifier},
                                {QStringLiteral("title"), calendar.title},
                                {QStringLiteral("color"), calendar.calendarColor}});
    }
    return list;
}

bool EventManager::isStoreCalendar(const QString& identifier) const
{
    // A calendar counts as the store's only with access, when it is in the loaded list and is not
    // the sample calendar.
    return isAuthorized() &&
           std::ranges::any_of(m_calendars,
                               [&](const EMCalendar& calendar) {
                                   return calendar.calendarIdentifier == identifier;
                               }) &&
           identifier != PreviewCalendarData::sampleCalendar().calendarIdentifier;
}

void EventManager::reloadCalendars()
{
    if (!isAuthorized()) {
        m_reload.forget();
        // Without access the list is the single sample calendar.
        m_calendars = {PreviewCalendarData::sampleCalendar()};
        Q_EMIT calendarsChanged();
        return;
    }
    std::shared_ptr<EventStore> current = store();
    // Only the folder store takes new roots, so changed folder settings apply on every reload.
    if (auto* folders = qobject_cast<IcalFolderStore*>(current.get()))
        folders->setRoots(eventsRoot(), remindersRoot());
    // Titles and colours are files of the user's folders, read like the items.
    m_reload.watch(QtConcurrent::run([store = std::move(current), type = m_type] {
                       return store->calendars(type);
                   }),
                   [this](QList<EMCalendar> calendars) {
                       m_calendars = std::move(calendars);
                       Q_EMIT calendarsChanged();
                   });
}

void EventManager::requestAccess()
{
    // Asks only once: not when access is already decided, and not while the question is open.
    if (accessStatus() != notDetermined || m_isAskingAccess)
        return;
    m_isAskingAccess = true;
    Q_EMIT accessChanged();
}

void EventManager::answerAccess(bool granted)
{
    // The answer is stored under this kind's key, and the calendars reload for the new access.
    UserDefault<int>(accessKey(), notDetermined).setValue(granted ? authorized : denied);
    m_isAskingAccess = false;
    Q_EMIT accessChanged();
    reloadCalendars();
}

void EventManager::askAgain()
{
    UserDefault<int>(accessKey(), notDetermined).setValue(notDetermined);
    m_isAskingAccess = false;
    requestAccess();
}

QFuture<QList<EMEvent>> EventManager::fetchEvents(const QStringList& calendarIdentifiers) const
{
    const QDateTime now = Clock::shared().now().toLocalTime();
    const bool samples =
        !isAuthorized() || !std::ranges::all_of(calendarIdentifiers, [this](const QString& id) {
            return isStoreCalendar(id);
        });
    if (samples)
        return QtFuture::makeReadyFuture(PreviewCalendarData::sampleEvents(now));
    // The window is one month from now. If adding a month leaves QDateTime's range, end is set to
    // now.
    QDateTime end = now.addMonths(1);
    if (!end.isValid())
        end = now;
    return QtConcurrent::run([store = store(), calendarIdentifiers, now, end] {
        return store->events(calendarIdentifiers, now, end);
    });
}

QFuture<QList<EMReminder>>
EventManager::fetchReminders(const std::optional<QString>& calendarIdentifier) const
{
    // Without access the result is samples, with no list it is empty, and for a list that is not
    // the store's it is samples.
    if (!isAuthorized())
        return QtFuture::makeReadyFuture(PreviewCalendarData::sampleReminders());
    if (!calendarIdentifier)
        return QtFuture::makeReadyFuture(QList<EMReminder>());
    if (!isStoreCalendar(*calendarIdentifier))
        return QtFuture::makeReadyFuture(PreviewCalendarData::sampleReminders());
    return QtConcurrent::run(
        [store = store(), id = *calendarIdentifier] { return store->incompleteReminders(id); });
}

QFuture<QString> EventManager::addReminder(const QString& title, const QString& calendarIdentifier)
{
    // For a calendar that is not the store's, the result is a ready empty string and nothing is
    // written.
    if (!isStoreCalendar(calendarIdentifier))
        return QtFuture::makeReadyFuture(QString());
    QFuture<QString> added =
        QtConcurrent::run(&writerPool(), [store = store(), title, calendarIdentifier] {
            return store->addReminder(title, calendarIdentifier);
        });
    afterWrite(QFuture<void>(added));
    return added;
}

QFuture<QString> EventManager::addReminderToDefaultList(const QString& title)
{
    if (!isAuthorized())
        return QtFuture::makeReadyFuture(QString());
    QFuture<QString> added = QtConcurrent::run(&writerPool(), [store = store(), title] {
        // The default list is looked up on the writer thread. If the lookup fails, the error text
        // is logged and returned as the future's result.
        const auto list = store->defaultCalendarForNewReminders();
        if (!list) {
            Sherlog::error(QStringLiteral("No list for a new reminder: ") + list.error());
            return list.error();
        }
        return store->addReminder(title, *list);
    });
    afterWrite(QFuture<void>(added));
    return added;
}

void EventManager::save(const EMReminder& reminder)
{
    if (!isStoreCalendar(reminder.calendarIdentifier))
        return;
    // Only the first save of an id fixes its place, and later saves replace its change. Saving A,
    // B and then A again writes A with its latest fields, then B.
    if (!m_pending.contains(reminder.id))
        m_pendingOrder.append(reminder.id);
    m_pending.insert(reminder.id, {reminder.id, reminder.calendarIdentifier, reminder.titleString,
                                   reminder.isCompleted});
}

void EventManager::commit()
{
    // Nothing is scheduled when no edits are pending.
    if (!m_pending.isEmpty())
        afterWrite(writePending());
}

QFuture<void> EventManager::writePending()
{
    // With nothing pending, the last write's future is returned, so the caller can still wait on
    // it.
    if (m_pending.isEmpty())
        return m_lastWrite;
    const QHash<QString, ReminderChange> pending = std::exchange(m_pending, {});
    const QList<QString> order = std::exchange(m_pendingOrder, {});
    m_lastWrite = QtConcurrent::run(
        &writerPool(), [store = store(), pending, order] { writeChanges(*store, pending, order); });
    return m_lastWrite;
}

} // namespace Brannox
