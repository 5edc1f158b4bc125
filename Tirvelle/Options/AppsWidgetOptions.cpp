/*
 * Filters application maps by a case-insensitive substring of their "name" and flips one
 * application's membership in an apps widget, logging an analytics event named after the change
 * before making it.
 */
#include "Tirvelle/Options/AppsWidgetOptions.h"

#include "Brannox/Apps/AppsWidget.h"
#include "Tirvelle/Shell/AnalyticsSink.h"

namespace Tirvelle {

QVariantList AppsWidgetOptions::matching(const QVariantList& applications, const QString& query)
{
    if (query.isEmpty())
        return applications;
    const QString wanted = query.toLower();
    QVariantList found;
    for (const QVariant& application : applications) {
        if (application.toMap().value(QStringLiteral("name")).toString().toLower().contains(wanted))
            found.append(application);
    }
    return found;
}

void AppsWidgetOptions::toggle(Brannox::AppsWidget* widget, const QString& path)
{
    if (!widget)
        return;
    // Membership is read before toggleApp so the event says what is about to happen; read
    // afterwards, every add would be logged as a remove.
    const bool isMember = widget->apps().contains(path);
    logAnalyticsEvent(AnalyticsEvent::event(
        (isMember ? QStringLiteral("Remove Application: ") : QStringLiteral("Add Application: ")) +
        path));
    widget->toggleApp(path);
}

} // namespace Tirvelle
