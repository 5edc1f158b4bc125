#include "Brannox/Time/ClockWidget.h"

#include "Brannox/Foundation/Clock.h"
#include "Brannox/Foundation/StoredProperties.h"
#include "Brannox/Foundation/WidgetsContext.h"
#include "Brannox/Weather/HourCycle.h"
#include "Brannox/Weather/LocationManager.h"
#include "Brannox/Weather/WeatherManager.h"

#include <QCoreApplication>
#include <QPointer>

namespace Brannox {

const StoredProperties<ClockWidget>& ClockWidget::storedProperties()
{
    static const StoredProperties<ClockWidget> properties{
        stored(locationKey, &ClockWidget::m_location, std::nullopt),
        stored(weatherKey, &ClockWidget::m_weather, std::nullopt),
        stored(showDateKey, &ClockWidget::m_showDate, true),
        stored(showLocationKey, &ClockWidget::m_showLocation, true),
        stored(showWeatherKey, &ClockWidget::m_showWeather, false),
        stored(show24TimeKey, &ClockWidget::m_show24Time, [] { return is24HourClock(); }),
    };
    return properties;
}

ClockWidget::ClockWidget(bool forPreview, QObject* parent)
    : BaseWidget(forPreview, parent)
{
    storedProperties().setDefaults(*this);
    setUp();
}

ClockWidget::ClockWidget(const Components& components, QObject* parent)
    : BaseWidget(components, parent)
{
    storedProperties().read(*this, components);
    setUp();
}

ClockWidget::~ClockWidget() = default;

void ClockWidget::setUp()
{
    withWeatherCoordinates([](const Coordinates& place) {
        WidgetsContext::shared().addWeatherWidgetCoordinates(place);
    });
    connect(this, &BaseWidget::isDeletedChanged, this, [this] {
        if (isDeleted()) {
            withWeatherCoordinates([](const Coordinates& place) {
                WidgetsContext::shared().removeWeatherWidgetCoordinates(place);
            });
        }
    });
    m_now = Clock::shared().now();
    updateFormatters();
}

template<typename Operation>
void ClockWidget::withWeatherCoordinates(Operation operation) const
{
    if (m_showWeather && m_location)
        operation(m_location->coordinates);
}

Components ClockWidget::components() const
{
    return appending(BaseWidget::components(), storedProperties().components(*this));
}

void ClockWidget::setLocation(std::optional<Location> location)
{
    if (m_location == location)
        return;
    // The register must hear of the place still stored, so this comes before the change.
    if (m_showWeather) {
        WidgetsContext::shared().replaceWeatherWidgetCoordinates(
            m_location ? std::optional(m_location->coordinates) : std::nullopt,
            location ? std::optional(location->coordinates) : std::nullopt);
    }
    if (!setPublished(this, m_location, std::move(location), &ClockWidget::locationChanged))
        return;
    updateFormatters();
    if (isShown()) {
        // After every observer of the change has seen it, as a view's own event would be.
        QMetaObject::invokeMethod(this, &ClockWidget::updateWeather, Qt::QueuedConnection);
    }
}

void ClockWidget::setLocationComponents(const QVariantMap& components)
{
    setLocation(Location::fromComponents(components));
}

void ClockWidget::setWeather(std::optional<Weather> weather)
{
    setPublished(this, m_weather, std::move(weather), &ClockWidget::weatherChanged);
}

void ClockWidget::setShowDate(bool show)
{
    setPublished(this, m_showDate, show, &ClockWidget::showDateChanged);
}

void ClockWidget::setShowLocation(bool show)
{
    setPublished(this, m_showLocation, show, &ClockWidget::showLocationChanged);
}

void ClockWidget::setShowWeather(bool show)
{
    if (m_showWeather == show)
        return;
    if (show && m_location)
        WidgetsContext::shared().addWeatherWidgetCoordinates(m_location->coordinates);
    else if (!show) {
        withWeatherCoordinates([](const Coordinates& place) {
            WidgetsContext::shared().removeWeatherWidgetCoordinates(place);
        });
    }
    setPublished(this, m_showWeather, show, &ClockWidget::showWeatherChanged);
    if (show && isShown())
        updateWeather();
}

void ClockWidget::setShow24Time(bool show)
{
    if (setPublished(this, m_show24Time, show, &ClockWidget::show24TimeChanged))
        updateFormatters();
}

Location ClockWidget::displayedLocation() const
{
    return m_location.value_or(Location::lasVegas());
}

QTimeZone ClockWidget::displayedTimeZone() const
{
    const QString identifier = displayedLocation().timezone;
    const QTimeZone zone(identifier.toUtf8());
    return !identifier.isEmpty() && zone.isValid() ? zone : QTimeZone::systemTimeZone();
}

QString ClockWidget::locationName() const
{
    return m_location ? m_location->shortName : QString();
}

QString ClockWidget::weatherIcon() const
{
    return m_weather && m_weather->icon ? *m_weather->icon : QString();
}

void ClockWidget::onShownChanged()
{
    if (!isShown()) {
        m_minuteChecks.reset();
        m_weatherRefreshes.reset();
        return;
    }
    checkMinute();
    m_minuteChecks = Clock::shared().ticker().subscribe({minuteCheckPeriod, std::nullopt},
                                                        [this] { checkMinute(); });
    m_weatherRefreshes = Clock::shared().ticker().subscribe({weatherRefreshPeriod, std::nullopt},
                                                            [this] { updateWeather(); });
    if (!m_location)
        fetchCurrentLocation();
    updateWeather();
}

void ClockWidget::updateWeather()
{
    if (!m_showWeather)
        return;
    if (!m_location)
        fetchCurrentLocation();
    const Location place = displayedLocation();
    // Answers come on the main thread. Not the context form of `then`: Qt 6.4 asserts when the
    // context is gone before the answer, and a clock may be deleted while it waits.
    weatherManager().current(place).then([self = QPointer(this), asked = place.coordinates](
                                             const WeatherManager::WeatherResult& result) {
        // A late answer for a place the clock no longer shows must not appear under the
        // new one.
        if (!self || !result || self->displayedLocation().coordinates != asked)
            return;
        self->setWeather(*result);
    });
}

void ClockWidget::fetchCurrentLocation()
{
    m_locationLookup.start(locationManager(), this, [this](const Location& place) {
        // A place chosen meanwhile stays.
        if (!m_location)
            setLocation(place);
    });
}

void ClockWidget::checkMinute()
{
    const QDateTime now = Clock::shared().now();
    if (Clock::minuteOf(now) == Clock::minuteOf(m_now))
        return;
    m_now = now;
    updateTexts();
    if (!m_location && isShown())
        fetchCurrentLocation();
}

void ClockWidget::updateFormatters()
{
    const QTimeZone zone = displayedTimeZone();
    m_timeFormat = DateFormatter(m_show24Time ? QStringLiteral("HH:mm") : QStringLiteral("h:mm"),
                                 zone, m_show24Time);
    m_meridiemFormat = DateFormatter(QStringLiteral("a"), zone, m_show24Time);
    m_dateFormat = DateFormatter(QStringLiteral("E, MMM d"), zone, m_show24Time);
    updateTexts();
}

void ClockWidget::updateTexts()
{
    const auto update = [this](QString& member, QString text, void (ClockWidget::*signal)()) {
        if (member == text)
            return;
        member = std::move(text);
        Q_EMIT(this->*signal)();
    };
    update(m_timeText, m_timeFormat.string(m_now), &ClockWidget::timeTextChanged);
    update(m_meridiemText, m_meridiemFormat.string(m_now).toUpper(),
           &ClockWidget::meridiemTextChanged);
    update(m_dateText, m_dateFormat.string(m_now), &ClockWidget::dateTextChanged);
}

void ClockWidget::setServices(WeatherManager* weather, LocationManager* location)
{
    m_weatherManager = weather;
    m_locationManager = location;
}

WeatherManager& ClockWidget::weatherManager() const
{
    return m_weatherManager ? *m_weatherManager : WeatherManager::shared();
}

LocationManager& ClockWidget::locationManager() const
{
    return m_locationManager ? *m_locationManager : LocationManager::shared();
}

} // namespace Brannox
