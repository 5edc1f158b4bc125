#pragma once

#include "Brannox/Foundation/Clock.h"
#include "Brannox/Foundation/NotificationRequest.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QStringList>

#include <expected>
#include <functional>

namespace Brannox {

class UserDefaults;

/// The waiting room of local notifications, which desktop notification servers cannot
/// schedule themselves. Each pending request keeps its fire date, fixed when it was added, in
/// the settings store, so that it survives restarts; `due` is emitted when that date comes
/// while the application runs. A one-shot request whose date passed while the application was
/// not running counts as delivered and is dropped; a repeating one moves to its next date.
class NotificationScheduler : public QObject
{
    Q_OBJECT

public:
    /// Settings key of the stored schedule.
    static constexpr auto kStoreKey = QLatin1StringView("kUserDefaultsPendingNotifications");
    /// Longest sleep between checks, so that clock changes and suspend are noticed.
    static constexpr int kLongestWaitMs = 60000;

    explicit NotificationScheduler(UserDefaults& store, Clock& clock = Clock::shared(),
                                   QObject* parent = nullptr);

    std::expected<void, QString> add(const NotificationRequest& request);
    void remove(const QStringList& identifiers);
    /// Passes over the next date of a request: a one-shot one goes, a repeating one moves to
    /// the date that follows.
    void skip(const QString& identifier);
    /// Pending requests by fire date, earlier first (ties in the order they were added).
    QList<NotificationRequest> pending() const;
    std::optional<QDateTime> fireDate(const QString& identifier) const;

    /// Emits `due` for every request whose date has come; runs by itself from a timer.
    void fireDueRequests();

Q_SIGNALS:
    void due(const Brannox::NotificationRequest& request);

private:
    struct Entry
    {
        NotificationRequest request;
        QDateTime fireDate;
    };

    void load();
    void save();
    void sort();
    void rearm();

    UserDefaults& m_store;
    Clock& m_clock;
    QList<Entry> m_entries;
    std::unique_ptr<ClockTimer> m_timer;
};

} // namespace Brannox
