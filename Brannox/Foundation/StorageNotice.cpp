#include "Brannox/Foundation/StorageNotice.h"

#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Foundation/WidgetsContext.h"

#include <QCoreApplication>
#include <QCryptographicHash>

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
}

void StorageNotice::tell(const QString& identifier, const QString& title, const QString& body)
{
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
