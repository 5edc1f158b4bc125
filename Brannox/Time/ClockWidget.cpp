/*
 * Keeps a clock widget's stored place, weather and display switches, and turns them into the time,
 * meridiem and date texts that the views show. A static `StoredProperties` table reads and writes
 * the stored keys. The setters publish each change and keep `WeatherWidgetPlaces` in step while
 * weather is shown for a place. `m_updates` is given `minuteTurned` and `refresh` as callbacks and
 * also carries the weather requests. The formatters are rebuilt whenever the zone or the hour
 * cycle may change, and the texts are then worked out again from `m_updates.now()`.
 */
#include "Brannox/Time/ClockWidget.h"

#include "Brannox/Foundation/Clock.h"
#include "Brannox/Foundation/StoredProperties.h"
#include "Brannox/Weather/HourCycle.h"
#include "Brannox/Weather/LocationManager.h"
#include "Brannox/Weather/WeatherKitAPI.h"
#include "Brannox/Weather/WeatherManager.h"
#include "Brannox/Weather/WeatherWidgetPlaces.h"

#include <QCoreApplication>
#include <QPointer>

namespace Brannox {

namespace {

// The zone names a file in the zone folder: a stored text that is not one of the system's
// zones ("../../tmp/x") is dropped, and the place keeps the rest.
std::optional<std::optional<Location>> withKnownTimeZone(const std::optional<Location>& stored)
{
    std::optional<Location> place = stored;
    // An absent place passes through as it is; a place with an unknown zone keeps its coordinates
    // and names, and only its zone text is cleared.
    if (place && !WeatherKitAPI::isKnownTimeZone(place->timezone))
        place->timezone.clear();
    return place;
}

} // namespace

const StoredProperties<ClockWidget>& ClockWidget::storedProperties()
{
    // Built once on the first call and shared by every clock. The 24-hour default is passed as a
    // callable rather than as a value.
    static const StoredProperties<ClockWidget> properties{
        stored(locationKey, &ClockWidget::m_location, std::nullopt, withKnownTimeZone),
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
    , m_updates(
          this, weatherRefreshPeriod, [this] { minuteTurned(); }, [this] { refresh(); })
{
    // Defaults must be in place before `setUp`, which reads `m_showWeather`, `m_location` and
    // `m_show24Time`. With these defaults weather is off, so nothing is registered.
    storedProperties().setDefaults(*this);
    setUp();
}

ClockWidget::ClockWidget(const Components& components, QObject* parent)
    : BaseWidget(components, parent)
    , m_updates(
          this, weatherRefreshPeriod, [this] { minuteTurned(); }, [this] { refresh(); })
{
    // Read before `setUp`, so that a stored widget showing weather for a place registers that
    // place.
    storedProperties().read(*this, components);
    setUp();
}

ClockWidget::~ClockWidget() = default;

void ClockWidget::setUp()
{
    withWeatherCoordinates(
        [](const Coordinates& place) { WeatherWidgetPlaces::shared().add(place); });
    // The place leaves the register when the widget is marked deleted, not in the destructor.
    connect(this, &BaseWidget::isDeletedChanged, this, [this] {
        if (isDeleted()) {
            withWeatherCoordinates(
                [](const Coordinates& place) { WeatherWidgetPlaces::shared().remove(place); });
        }
    });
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
    // An equal place returns here, so the register is never told of the same place twice.
    if (m_location == location)
        return;
    // The register must hear of the place still stored, so this comes before the change.
    if (m_showWeather) {
        // A side without a place is passed as `std::nullopt`.
        WeatherWidgetPlaces::shared().replace(
            m_location ? std::optional(m_location->coordinates) : std::nullopt,
            location ? std::optional(location->coordinates) : std::nullopt);
    }
    if (!setPublished(this, m_location, std::move(location), &ClockWidget::locationChanged))
        return;
    // The formatters depend on the place's zone, so they are rebuilt only once the new place is
    // stored.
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
        WeatherWidgetPlaces::shared().add(m_location->coordinates);
    else if (!show) {
        withWeatherCoordinates(
            [](const Coordinates& place) { WeatherWidgetPlaces::shared().remove(place); });
    }
    setPublished(this, m_showWeather, show, &ClockWidget::showWeatherChanged);
    // Turning weather on fetches at once while a view is shown, rather than waiting for the next
    // refresh.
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
    // An unknown identifier, including one cleared on reading, falls back to the system zone
    // instead of building an invalid `QTimeZone`.
    return WeatherKitAPI::isKnownTimeZone(identifier) ? QTimeZone(identifier.toUtf8())
                                                      : QTimeZone::systemTimeZone();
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
    if (isShown())
        m_updates.viewShown();
    else
        m_updates.viewHidden();
}

void ClockWidget::refresh()
{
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
    // Without a stored place, this asks for the fallback place's weather. The coordinates asked
    // for are passed along with a callable that reads the displayed coordinates again when the
    // answer arrives, so the two can be compared.
    m_updates.whenAnswered(
        m_updates.weatherManager().current(place), place.coordinates,
        [this] { return displayedLocation().coordinates; },
        [this](const Weather& weather) { setWeather(weather); });
}

void ClockWidget::fetchCurrentLocation()
{
    m_updates.lookUpLocation([this](const Location& place) {
        // A place chosen meanwhile stays.
        if (!m_location)
            setLocation(place);
    });
}

void ClockWidget::minuteTurned()
{
    updateTexts();
    // While no place is known and a view is shown, the lookup is retried on every minute turn.
    if (!m_location && isShown())
        fetchCurrentLocation();
}

void ClockWidget::updateFormatters()
{
    const QTimeZone zone = displayedTimeZone();
    // With 24-hour time on, 14:05 reads "14:05"; with it off, it reads "2:05" and the meridiem
    // comes from the separate "a" formatter.
    m_timeFormat = DateFormatter(m_show24Time ? QStringLiteral("HH:mm") : QStringLiteral("h:mm"),
                                 zone, m_show24Time);
    m_meridiemFormat = DateFormatter(QStringLiteral("a"), zone, m_show24Time);
    m_dateFormat = DateFormatter(QStringLiteral("E, MMM d"), zone, m_show24Time);
    // The texts change format immediately, without waiting for the next minute turn.
    updateTexts();
}

void ClockWidget::updateTexts()
{
    const auto update = [this](QString& member, QString text, void (ClockWidget::*signal)()) {
        if (member == text)
            return;
        member = std::move(text);
        // A text's signal fires only when that text changes, so the periodic checks repaint
        // nothing within a minute.
        Q_EMIT(this->*signal)();
    };
    // All three texts come from one moment, so the time and the date cannot straddle midnight.
    const QDateTime now = m_updates.now();
    update(m_timeText, m_timeFormat.string(now), &ClockWidget::timeTextChanged);
    // The meridiem is upper-cased, so a formatter giving "pm" is shown as "PM".
    update(m_meridiemText, m_meridiemFormat.string(now).toUpper(),
           &ClockWidget::meridiemTextChanged);
    update(m_dateText, m_dateFormat.string(now), &ClockWidget::dateTextChanged);
}

void ClockWidget::setServices(WeatherManager* weather, LocationManager* location)
{
    m_updates.setServices(weather, location);
}

} // namespace Brannox
