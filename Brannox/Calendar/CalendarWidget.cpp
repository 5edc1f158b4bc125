/*
 * Keeps the calendar widget's settings and connects them to the shared events manager. One static
 * StoredProperties table reads the settings or sets their defaults, and writes them after the base
 * widget's components. The shown calendars are an optional list: with no list every calendar is
 * shown, and the show and hide switches edit the list so that an emptied list goes back to none.
 * The default calendar falls back to the manager's first calendar, so calendar changes are
 * forwarded as changes of that default.
 */
#include "Brannox/Calendar/CalendarWidget.h"

#include "Brannox/Calendar/EventManager.h"
#include "Brannox/Foundation/StoredProperties.h"

namespace Brannox {

namespace {

WidgetWindow largeWindow()
{
    WidgetWindow window = WidgetWindow::defaultWindow();
    window.setSizeType(WidgetSizeType::large);
    return window;
}

// A list of texts; one entry that is no text spoils the list.
struct StoredCalendarIdentifiers
{
    // The outer optional is empty when the value cannot be read: it is neither a list nor a string
    // list, or one of its entries is not a string. The inner optional holds the identifiers.
    static std::optional<std::optional<QStringList>> read(const QVariant& value)
    {
        if (value.typeId() != QMetaType::QVariantList && value.typeId() != QMetaType::QStringList)
            return std::nullopt;
        QStringList identifiers;
        for (const QVariant& entry : value.toList()) {
            if (entry.typeId() != QMetaType::QString)
                return std::nullopt;
            identifiers.append(entry.toString());
        }
        return std::optional<QStringList>(identifiers);
    }
    static QVariant write(const std::optional<QStringList>& value)
    {
        // With no list, an invalid QVariant is returned.
        if (!value)
            return {};
        QVariantList list;
        for (const QString& identifier : *value)
            list.append(identifier);
        return list;
    }
};

} // namespace

const StoredProperties<CalendarWidget>& CalendarWidget::storedProperties()
{
    // Built once on first use. The defaults are: tinting on, and no calendar list and no default
    // calendar.
    static const StoredProperties<CalendarWidget> properties{
        stored(tintAllEventsKey, &CalendarWidget::m_tintAllEvents, true),
        stored<StoredCalendarIdentifiers>(displayingCalendarsKey,
                                          &CalendarWidget::m_displayingCalendars, std::nullopt),
        stored(defaultWidgetCalendarKey, &CalendarWidget::m_defaultWidgetCalendar, std::nullopt),
    };
    return properties;
}

// New widgets are large; one read from a stored entry without a size has the window's default.
CalendarWidget::CalendarWidget(bool forPreview, QObject* parent)
    : BaseWidget(largeWindow(), parent)
{
    storedProperties().setDefaults(*this);
    connectManager();
    // Previews do not request access, so they keep the sample data until access is granted
    // elsewhere.
    if (!forPreview)
        eventManager()->requestAccess();
}

CalendarWidget::CalendarWidget(const Components& components, QObject* parent)
    : BaseWidget(components, parent)
{
    storedProperties().read(*this, components);
    connectManager();
    // A widget read from storage always requests access. requestAccess returns at once when access
    // was already decided or is being asked.
    eventManager()->requestAccess();
}

void CalendarWidget::connectManager()
{
    connect(eventManager(), &EventManager::accessChanged, this,
            &CalendarWidget::authorizationChanged);
    // preferredCalendar can depend on the manager's calendar list, so a change of that list is
    // announced as a change of the default.
    connect(eventManager(), &EventManager::calendarsChanged, this,
            &CalendarWidget::defaultWidgetCalendarChanged);
}

Components CalendarWidget::components() const
{
    return appending(BaseWidget::components(), storedProperties().components(*this));
}

EventManager* CalendarWidget::eventManager() const
{
    // Every calendar widget uses the same process-wide events manager.
    return &EventManager::sharedEvents();
}

void CalendarWidget::setTintAllEvents(bool tint)
{
    setPublished(this, m_tintAllEvents, tint, &CalendarWidget::tintAllEventsChanged);
}

void CalendarWidget::setDisplayingCalendars(std::optional<QStringList> calendars)
{
    setPublished(this, m_displayingCalendars, std::move(calendars),
                 &CalendarWidget::displayingCalendarsChanged);
}

void CalendarWidget::setDefaultWidgetCalendar(const QString& identifier)
{
    // The identifier is always stored as a value, so this setter never clears the default, even
    // for "".
    setPublished(this, m_defaultWidgetCalendar, std::optional<QString>(identifier),
                 &CalendarWidget::defaultWidgetCalendarChanged);
}

std::optional<QString> CalendarWidget::preferredCalendar() const
{
    if (m_defaultWidgetCalendar)
        return m_defaultWidgetCalendar;
    const EventManager* manager = eventManager();
    // Without access or calendars there is no fallback. Otherwise the manager's first calendar is
    // used.
    if (!manager->isAuthorized() || manager->calendars().isEmpty())
        return std::nullopt;
    return manager->calendars().first().calendarIdentifier;
}

QStringList CalendarWidget::selectedCalendars() const
{
    QStringList selected;
    for (const EMCalendar& calendar : eventManager()->calendars()) {
        // With no list stored, every calendar of the manager is selected.
        if (!m_displayingCalendars || m_displayingCalendars->contains(calendar.calendarIdentifier))
            selected.append(calendar.calendarIdentifier);
    }
    return selected;
}

bool CalendarWidget::isCalendarShown(const QString& identifier) const
{
    return !m_displayingCalendars || m_displayingCalendars->contains(identifier);
}

void CalendarWidget::setCalendarShown(const QString& identifier, bool shown)
{
    if (shown) {
        // Without a list every calendar is shown already.
        if (m_displayingCalendars)
            setDisplayingCalendars(*m_displayingCalendars + QStringList{identifier});
        return;
    }
    if (m_displayingCalendars) {
        QStringList rest = *m_displayingCalendars;
        rest.removeAll(identifier);
        // An emptied list shows every calendar again.
        setDisplayingCalendars(rest.isEmpty() ? std::nullopt : std::optional<QStringList>(rest));
        return;
    }
    // With no list yet, hiding one calendar stores all the others. For calendars A, B and C,
    // hiding B stores [A, C]. Hiding A and then C then empties the list, so every calendar is
    // shown again.
    QStringList others;
    for (const EMCalendar& calendar : eventManager()->calendars()) {
        if (calendar.calendarIdentifier != identifier)
            others.append(calendar.calendarIdentifier);
    }
    setDisplayingCalendars(others);
}

bool CalendarWidget::isAuthorized() const
{
    return eventManager()->isAuthorized();
}

} // namespace Brannox
