#pragma once

#include "Brannox/Calendar/EventManager.h"
#include "Brannox/Foundation/BaseWidget.h"
#include "Brannox/Foundation/NeedsAuthorization.h"

#include <QStringList>

#include <optional>

namespace Brannox {

template<typename Kind>
class StoredProperties;

/// The calendar widget: the coming month's events of the chosen calendars (all of them until a
/// choice is stored) by day, or a month grid at the small size. Stores "tintAllEvents" (always),
/// "displayingCalendars" and "defaultWidgetCalendar" (each only when set).
class CalendarWidget : public BaseWidget, public NeedsAuthorization
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Widgets are made in C++ through WidgetRegistry")
    Q_PROPERTY(Brannox::EventManager* eventManager READ eventManager CONSTANT)
    Q_PROPERTY(
        bool tintAllEvents READ tintAllEvents WRITE setTintAllEvents NOTIFY tintAllEventsChanged)
    // Whether a choice of calendars is stored; none shows every calendar.
    Q_PROPERTY(
        bool hasDisplayingCalendars READ hasDisplayingCalendars NOTIFY displayingCalendarsChanged)
    Q_PROPERTY(QStringList displayingCalendarList READ displayingCalendarList NOTIFY
                   displayingCalendarsChanged)
    // "" when none.
    Q_PROPERTY(
        QString preferredCalendar READ preferredCalendarText NOTIFY defaultWidgetCalendarChanged)
    Q_PROPERTY(bool isAuthorized READ isAuthorized NOTIFY authorizationChanged)

public:
    static constexpr QLatin1StringView type{"calendar"};
    static constexpr QLatin1StringView tintAllEventsKey{"tintAllEvents"};
    static constexpr QLatin1StringView displayingCalendarsKey{"displayingCalendars"};
    static constexpr QLatin1StringView defaultWidgetCalendarKey{"defaultWidgetCalendar"};

    static const StoredProperties<CalendarWidget>& storedProperties();

    explicit CalendarWidget(bool forPreview, QObject* parent = nullptr);
    explicit CalendarWidget(const Components& components, QObject* parent = nullptr);

    Components components() const override;

    EventManager* eventManager() const;

    bool tintAllEvents() const { return m_tintAllEvents; }
    void setTintAllEvents(bool tint);
    const std::optional<QStringList>& displayingCalendars() const { return m_displayingCalendars; }
    void setDisplayingCalendars(std::optional<QStringList> calendars);
    bool hasDisplayingCalendars() const { return m_displayingCalendars.has_value(); }
    QStringList displayingCalendarList() const
    {
        return m_displayingCalendars.value_or(QStringList());
    }
    const std::optional<QString>& defaultWidgetCalendar() const { return m_defaultWidgetCalendar; }
    Q_INVOKABLE void setDefaultWidgetCalendar(const QString& identifier);
    /// The stored default, else the store's default for new events (its first calendar).
    std::optional<QString> preferredCalendar() const;
    QString preferredCalendarText() const { return preferredCalendar().value_or(QString()); }

    /// The manager's calendars the widget shows, in the manager's order.
    QStringList selectedCalendars() const;
    /// The options' switch of one calendar.
    Q_INVOKABLE bool isCalendarShown(const QString& identifier) const;
    Q_INVOKABLE void setCalendarShown(const QString& identifier, bool shown);

    bool isAuthorized() const override;

Q_SIGNALS:
    void tintAllEventsChanged();
    void displayingCalendarsChanged();
    void defaultWidgetCalendarChanged();
    void authorizationChanged();

private:
    void connectManager();

    bool m_tintAllEvents = true;
    std::optional<QStringList> m_displayingCalendars;
    std::optional<QString> m_defaultWidgetCalendar;
};

} // namespace Brannox
