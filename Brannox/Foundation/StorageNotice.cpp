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

void StorageNotice::saveFailed(const QString& what, const QString& why)
{
    {
        std::lock_guard lock(m_mutex);
        QSet<QString>& causes = m_told[what];
        if (causes.contains(why))
            return;
        causes.insert(why);
    }
    const QByteArray key = QCryptographicHash::hash(what.toUtf8(), QCryptographicHash::Sha1);
    tell(QStringLiteral("tirvelle.notSaved.") + QString::fromLatin1(key.toHex().left(12)),
         QCoreApplication::translate("StorageNotice", "Not saved"),
         QCoreApplication::translate("StorageNotice",
                                     "%1 could not be saved: %2. Tirvelle tries again at the next "
                                     "change.")
             .arg(what, why));
}

void StorageNotice::saved(const QString& what)
{
    std::lock_guard lock(m_mutex);
    m_told.remove(what);
    m_unsaved.removeIf([&what](const auto& entry) { return entry.first == what; });
}

void StorageNotice::stillUnsaved(const QString& key, const QString& what, const QString& why)
{
    std::lock_guard lock(m_mutex);
    const auto found = std::find_if(m_unsaved.begin(), m_unsaved.end(),
                                    [&key](const auto& entry) { return entry.first == key; });
    if (found != m_unsaved.end())
        found->second = {what, why};
    else
        m_unsaved.append({key, {what, why}});
}

QList<StorageNotice::Unsaved> StorageNotice::unsaved() const
{
    std::lock_guard lock(m_mutex);
    QList<Unsaved> list;
    for (const auto& entry : m_unsaved)
        list.append(entry.second);
    return list;
}

std::optional<NotificationRequest> StorageNotice::unsavedNotice() const
{
    const QList<Unsaved> list = unsaved();
    if (list.isEmpty())
        return std::nullopt;
    QStringList lines;
    for (const Unsaved& each : list) {
        lines.append(QCoreApplication::translate("StorageNotice",
                                                 "%1 could not be saved when Tirvelle quit: %2.")
                         .arg(each.what, each.why));
    }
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
    m_held = true;
}

void StorageNotice::tell(const QString& identifier, const QString& title, const QString& body)
{
    {
        std::lock_guard lock(m_mutex);
        // The end tells what is still unsaved itself, once; a notice now would promise a retry.
        if (m_held)
            return;
    }
    NotificationRequest request;
    request.identifier = identifier;
    request.content.title = title;
    request.content.body = body;
    request.trigger = NotificationTrigger::timeInterval(0.001, false);
    // Without a context there is no centre to show it (a tool, a test without one).
    WidgetsContext* context = WidgetsContext::made();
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
