/*
 * Builds a one-shot notification with the given identifier and title, a fixed body and the default
 * sound, and hands it to the shared widgets context to deliver a second later.
 */
#include "Brannox/Time/TimeIsDoneNotification.h"

#include "Brannox/Foundation/NotificationRequest.h"
#include "Brannox/Foundation/NotificationTrigger.h"
#include "Brannox/Foundation/WidgetsContext.h"

namespace Brannox {

void postTimeIsDoneNotification(const QString& identifier, const QString& title)
{
    NotificationRequest request;
    request.identifier = identifier;
    request.content.title = title;
    request.content.body = QStringLiteral("Your time is done");
    request.content.sound = NotificationSound::defaultSound();
    request.trigger = NotificationTrigger::timeInterval(1.0, false);
    WidgetsContext::shared().addAsync(request);
}

} // namespace Brannox
