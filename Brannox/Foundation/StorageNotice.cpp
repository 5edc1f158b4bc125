/*
 * Shows save failures as notifications, at most once per thing and cause until a save of it works,
 * and collects what stays unsaved for a final notice. All state sits behind one mutex, and tell()
 * posts to the WidgetsContext notification centre on its thread. After holdNotices(), saveFailed
 * and tell stop showing and add to m_unsaved and m_heldNotices instead, which unsaved() and
 * unsavedNotice() read.
 */
#include "Brannox/Foundation/StorageNotice.h"

#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Foundation/WidgetsContext.h"

#include <QCoreApplication>
#include <QCryptographicHash>

#include <algorithm>

namespace Brannox {

StorageNotice& StorageNotice::shared()
{
    static StorageNotice notice;
    return notice;
}

void StorageNotice::saveFailed(const QString& what, const QString& why, const QString& then)
{
    {
        std::lock_guard lock(m_mutex);
        // At the end it waits with the rest, in the words of the end's notice.
        if (m_held) {
            // While held, the failure is kept under `what` as its own key, with no check against
            // causes already told.
            keepUnsaved(what, {what, why});
            return;
        }
        // Indexing creates an empty cause set for a new `what`; a cause already in it returns
        // without a notice.
        QSet<QString>& causes = m_told[what];
        if (causes.contains(why))
            return;
        causes.insert(why);
    }
    // The identifier comes from the first 12 hex digits of the SHA-1 of `what`, so later failures
    // of the same thing replace its notification; tell() is called after the lock is released
    // because it takes the non-recursive mutex itself.
    const QByteArray key = QCryptographicHash::hash(what.toUtf8(), QCryptographicHash::Sha1);
    tell(QStringLiteral("tirvelle.notSaved.") + QString::fromLatin1(key.toHex().left(12)),
         QCoreApplication::translate("StorageNotice", "Not saved"),
         QCoreApplication::translate("StorageNotice", "%1 could not be saved: %2. %3")
             .arg(what, why, then));
}

void StorageNotice::saved(const QString& what)
{
    std::lock_guard lock(m_mutex);
    // Notices kept while held are not removed here.
    m_told.remove(what);
    m_unsaved.removeIf([&what](const auto& entry) { return entry.first == what; });
}

void StorageNotice::stillUnsaved(const QString& key, const QString& what, const QString& why)
{
    std::lock_guard lock(m_mutex);
    keepUnsaved(key, {what, why});
}

void StorageNotice::keepUnsaved(const QString& key, const Unsaved& unsaved)
{
    const auto found = std::find_if(m_unsaved.begin(), m_unsaved.end(),
                                    [&key](const auto& entry) { return entry.first == key; });
    // Replacing in place keeps the position of the first failure, which unsaved() and
    // unsavedNotice() list in order.
    if (found != m_unsaved.end())
        found->second = unsaved;
    else
        m_unsaved.append({key, unsaved});
}

QList<StorageNotice::Unsaved> StorageNotice::unsaved() const
{
    std::lock_guard lock(m_mutex);
    QList<Unsaved> list;
    for (const auto& entry : m_unsaved)
        list.append(entry.second);
    for (const auto& entry : m_heldNotices)
        list.append(entry.second);
    return list;
}

std::optional<NotificationRequest> StorageNotice::unsavedNotice() const
{
    QStringList lines;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& [key, each] : m_unsaved) {
            lines.append(QCoreApplication::translate(
                             "StorageNotice", "%1 could not be saved when Tirvelle quit: %2.")
                             .arg(each.what, each.why));
        }
        // Each says itself what was not stored.
        for (const auto& [identifier, each] : m_heldNotices)
            lines.append(each.why);
    }
    if (lines.isEmpty())
        return std::nullopt;
    lines.append(
        QCoreApplication::translate("StorageNotice", "What changed since the last save is lost."));
    NotificationRequest request;
    request.identifier = QStringLiteral("tirvelle.notSavedAtQuit");
    request.content.title = QCoreApplication::translate("StorageNotice", "Not saved");
    request.content.body = lines.join(u'\n');
    request.trigger = NotificationTrigger::timeInterval(0.001, false);
    return request;
}

void StorageNotice::holdNotices()
{
    std::lock_guard lock(m_mutex);
    // Nothing clears the flag, so holding lasts for the rest of the process.
    m_held = true;
}

void StorageNotice::tell(const QString& identifier, const QString& title, const QString& body)
{
    {
        std::lock_guard lock(m_mutex);
        // The end tells what is still unsaved itself, once; a notice now would promise a retry,
        // or not be shown at all.
        if (m_held) {
            const auto found =
                std::ranges::find(m_heldNotices, identifier, &std::pair<QString, Unsaved>::first);
            // A later notice with the same identifier replaces the kept one in its place, as a
            // shown one would.
            if (found != m_heldNotices.end())
                found->second = {title, body};
            else
                m_heldNotices.append({identifier, {title, body}});
            return;
        }
    }
    NotificationRequest request;
    request.identifier = identifier;
    request.content.title = title;
    request.content.body = body;
    request.trigger = NotificationTrigger::timeInterval(0.001, false);
    // Without a context there is no centre to show it (a tool, a test without one).
    WidgetsContext* context = WidgetsContext::made();
    // Without a context the notice is dropped, not kept.
    if (!context)
        return;
    // The notification centre lives on the application's thread.
    QMetaObject::invokeMethod(
        context,
        [context, request] {
            if (auto added = context->add(request); !added) {
                Sherlog::warning(QStringLiteral("Could not show \"%1\": %2")
                                     .arg(request.content.body, added.error()));
            }
        },
        Qt::AutoConnection);
}

} // namespace Brannox
