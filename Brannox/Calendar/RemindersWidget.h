#pragma once

#include "Brannox/Calendar/CalendarItems.h"
#include "Brannox/Calendar/EventManager.h"
#include "Brannox/Foundation/BaseWidget.h"
#include "Brannox/Foundation/NeedsAuthorization.h"

#include <optional>

namespace Brannox {

template<typename Kind>
class StoredProperties;

/// The reminders widget: the incomplete reminders of one list, ticked off, renamed and added in
/// place. Stores "calendarIdentifier" (only when a list was chosen).
class RemindersWidget : public BaseWidget, public NeedsAuthorization
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Widgets are made in C++ through WidgetRegistry")
    Q_PROPERTY(Brannox::EventManager* eventManager READ eventManager CONSTANT)
    // "" when none is chosen.
    Q_PROPERTY(QString calendarIdentifier READ calendarIdentifierText WRITE setCalendarIdentifier
                   NOTIFY calendarIdentifierChanged)
    // The shown list's identifier and title; "" without lists.
    Q_PROPERTY(QString shownCalendarIdentifier READ shownCalendarIdentifier NOTIFY calendarChanged)
    Q_PROPERTY(QString calendarTitle READ calendarTitle NOTIFY calendarChanged)
    Q_PROPERTY(bool isAuthorized READ isAuthorized NOTIFY authorizationChanged)

public:
    static constexpr QLatin1StringView type{"reminders"};
    static constexpr QLatin1StringView calendarIdentifierKey{"calendarIdentifier"};

    static const StoredProperties<RemindersWidget>& storedProperties();

    explicit RemindersWidget(bool forPreview, QObject* parent = nullptr);
    explicit RemindersWidget(const Components& components, QObject* parent = nullptr);

    Components components() const override;

    EventManager* eventManager() const;

    const std::optional<QString>& calendarIdentifier() const { return m_calendarIdentifier; }
    QString calendarIdentifierText() const { return m_calendarIdentifier.value_or(QString()); }
    void setCalendarIdentifier(const QString& identifier);

    /// The chosen list, else the first; none without lists.
    std::optional<EMCalendar> calendar() const;
    QString shownCalendarIdentifier() const;
    QString calendarTitle() const;

    bool isAuthorized() const override;

Q_SIGNALS:
    void calendarIdentifierChanged();
    void calendarChanged();
    void authorizationChanged();

private:
    std::optional<QString> m_calendarIdentifier;
};

} // namespace Brannox
