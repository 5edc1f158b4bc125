/*
 * Keeps the widget's optional chosen list identifier as a stored property and resolves it against
 * the shared reminders manager's current lists. Both constructors forward the manager's calendar
 * and access changes as calendarChanged and authorizationChanged. Both also request access, except
 * the preview constructor. calendar() falls back to the first list, so the shown identifier and
 * title follow lists that appear or vanish.
 */
#include "Brannox/Calendar/RemindersWidget.h"

#include "Brannox/Calendar/EventManager.h"
#include "Brannox/Foundation/StoredProperties.h"

namespace Brannox {

namespace {

WidgetWindow remindersLargeWindow()
{
    // The default window is made large before BaseWidget takes it, so new widgets start large.
    WidgetWindow window = WidgetWindow::defaultWindow();
    window.setSizeType(WidgetSizeType::large);
    return window;
}

} // namespace

const StoredProperties<RemindersWidget>& RemindersWidget::storedProperties()
{
    static const StoredProperties<RemindersWidget> properties{
        stored(calendarIdentifierKey, &RemindersWidget::m_calendarIdentifier, std::nullopt),
    };
    return properties;
}

// New widgets are large; one read from a stored entry without a size has the window's default.
RemindersWidget::RemindersWidget(bool forPreview, QObject* parent)
    : BaseWidget(remindersLargeWindow(), parent)
{
    // Sets the stored identifier to its default, no chosen list.
    storedProperties().setDefaults(*this);
    connect(eventManager(), &EventManager::calendarsChanged, this,
            &RemindersWidget::calendarChanged);
    connect(eventManager(), &EventManager::accessChanged, this,
            &RemindersWidget::authorizationChanged);
    if (!forPreview)
        eventManager()->requestAccess();
}

RemindersWidget::RemindersWidget(const Components& components, QObject* parent)
    : BaseWidget(components, parent)
{
    // Reads the identifier from the saved components. An entry without it keeps the default of
    // none.
    storedProperties().read(*this, components);
    connect(eventManager(), &EventManager::calendarsChanged, this,
            &RemindersWidget::calendarChanged);
    connect(eventManager(), &EventManager::accessChanged, this,
            &RemindersWidget::authorizationChanged);
    eventManager()->requestAccess();
}

Components RemindersWidget::components() const
{
    return appending(BaseWidget::components(), storedProperties().components(*this));
}

EventManager* RemindersWidget::eventManager() const
{
    return &EventManager::sharedReminders();
}

void RemindersWidget::setCalendarIdentifier(const QString& identifier)
{
    // When the stored identifier changes, the list being shown may change too, so calendarChanged
    // follows calendarIdentifierChanged.
    if (setPublished(this, m_calendarIdentifier, std::optional<QString>(identifier),
                     &RemindersWidget::calendarIdentifierChanged))
        Q_EMIT calendarChanged();
}

std::optional<EMCalendar> RemindersWidget::calendar() const
{
    const QList<EMCalendar>& calendars = eventManager()->calendars();
    // A chosen identifier that matches no current list is ignored, and the first list is shown
    // instead.
    if (m_calendarIdentifier) {
        for (const EMCalendar& calendar : calendars) {
            if (calendar.calendarIdentifier == *m_calendarIdentifier)
                return calendar;
        }
    }
    if (calendars.isEmpty())
        return std::nullopt;
    return calendars.first();
}

QString RemindersWidget::shownCalendarIdentifier() const
{
    const auto shown = calendar();
    return shown ? shown->calendarIdentifier : QString();
}

QString RemindersWidget::calendarTitle() const
{
    const auto shown = calendar();
    return shown ? shown->title : QString();
}

bool RemindersWidget::isAuthorized() const
{
    return eventManager()->isAuthorized();
}

} // namespace Brannox
