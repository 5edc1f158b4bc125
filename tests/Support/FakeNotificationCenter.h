#pragma once

#include "Brannox/Foundation/NotificationCenter.h"

#include <algorithm>

namespace Tirvelle::Test {

/// A notification centre in memory: records what widgets add, keeps it pending in the order
/// added, and lets a test answer for the user with `respond`. It adds no signals of its own, so
/// it has no Q_OBJECT and tests need not moc this header.
class FakeNotificationCenter : public Brannox::NotificationCenter
{
public:
    using Brannox::NotificationCenter::NotificationCenter;

    /// What requestAuthorization answers.
    std::expected<bool, QString> authorization = true;
    /// When set, add() fails with this text.
    QString addError;
    QList<Brannox::NotificationRequest> added;
    QList<Brannox::NotificationCategory> categories;
    int authorizationRequests = 0;

    std::expected<bool, QString> requestAuthorization() override
    {
        ++authorizationRequests;
        return authorization;
    }
    std::expected<void, QString> add(const Brannox::NotificationRequest& request) override
    {
        if (!addError.isEmpty())
            return std::unexpected(addError);
        if (auto valid = request.trigger.validate(); !valid)
            return valid;
        added.append(request);
        m_pending.removeIf([&](const auto& r) { return r.identifier == request.identifier; });
        m_pending.append(request);
        return {};
    }
    void removePendingRequests(const QStringList& identifiers) override
    {
        m_pending.removeIf([&](const auto& r) { return identifiers.contains(r.identifier); });
    }
    /// Keeps no dates: a one-shot request goes, a repeating one stays.
    void skipPendingOccurrence(const QString& identifier) override
    {
        m_pending.removeIf(
            [&](const auto& r) { return r.identifier == identifier && !r.trigger.repeats(); });
    }
    QList<Brannox::NotificationRequest> pendingRequests() const override { return m_pending; }
    void setCategories(const QList<Brannox::NotificationCategory>& list) override
    {
        categories = list;
    }

    /// The user answers a notification with an action ("default" for a click) at `date`.
    void respond(const QString& identifier, const QString& action,
                 const QDateTime& date = QDateTime::currentDateTimeUtc())
    {
        auto it = std::find_if(added.cbegin(), added.cend(),
                               [&](const auto& r) { return r.identifier == identifier; });
        Brannox::NotificationRequest request =
            it != added.cend() ? *it : Brannox::NotificationRequest{identifier, {}, {}};
        Q_EMIT responseReceived({action, request, date});
    }

private:
    QList<Brannox::NotificationRequest> m_pending;
};

} // namespace Tirvelle::Test
