/*
 * A weather widget that keeps its place, last forecast and display choices as stored properties,
 * and turns them into the texts and hour and day lists a view binds to. Its place is registered in
 * WeatherWidgetPlaces on construction and on each change, and removed on deletion; that count sets
 * how long WeatherManager keeps forecasts. Requests and timing go through m_updates, whose
 * callbacks call refresh and updateTexts. refresh either asks WeatherManager for a forecast or,
 * with no place, looks one up. Each change that alters the display calls updateTexts, which emits
 * a signal only for texts that differ.
 */
#include "Brannox/Weather/WeatherWidget.h"

#include "Brannox/Foundation/Clock.h"
#include "Brannox/Foundation/DateFormatter.h"
#include "Brannox/Foundation/StoredProperties.h"
#include "Brannox/Foundation/TemperatureText.h"
#include "Brannox/Weather/HourCycle.h"
#include "Brannox/Weather/LocationManager.h"
#include "Brannox/Weather/WeatherKitAPI.h"
#include "Brannox/Weather/WeatherManager.h"
#include "Brannox/Weather/WeatherServiceAccount.h"
#include "Brannox/Weather/WeatherWidgetPlaces.h"

#include <QCoreApplication>
#include <QPointer>

namespace Brannox {

namespace {

std::optional<Coordinates> coordinatesOf(const std::optional<Location>& location)
{
    // None when no place is set; used wherever the register or a request compares places.
    return location ? std::optional(location->coordinates) : std::nullopt;
}

// The wall-clock moment in `zone`; in a repeated hour the earlier one, as a calendar builds it.
QDateTime wallClock(const QDate& date, const QTime& time, const QTimeZone& zone)
{
    const QDateTime made(date, time, zone);
    const QDateTime earlier = made.addSecs(-3600);
    // Where clocks fall back from 03:00 to 02:00, 02:30 happens twice. If the moment one hour
    // before the built one still reads 02:30 in the zone, that earlier moment is returned. Outside
    // such an hour, the earlier moment shows another time, so the built one stays.
    if (earlier.toTimeZone(zone).date() == date && earlier.toTimeZone(zone).time() == time)
        return earlier;
    return made;
}

template<typename Entry>
QList<Entry> entriesFrom(const QList<Entry>& entries, const QDateTime& start, qsizetype count)
{
    QList<Entry> chosen;
    for (const Entry& entry : entries) {
        // Takes, in list order, up to count entries dated at or after start; entries before start
        // are skipped and not counted.
        if (chosen.size() == count)
            break;
        if (entry.date >= start)
            chosen.append(entry);
    }
    return chosen;
}

template<typename T>
void update(WeatherWidget* self, T& member, T value, void (WeatherWidget::*signal)())
{
    // Assigns and emits only on a real change, so views are not told of equal texts on every
    // rebuild.
    if (member == value)
        return;
    member = std::move(value);
    Q_EMIT(self->*signal)();
}

} // namespace

const StoredProperties<WeatherWidget>& WeatherWidget::storedProperties()
{
    // The temperature-unit and 24-hour defaults are given as functions rather than values, so they
    // are computed from the locale when a default is needed.
    static const StoredProperties<WeatherWidget> properties{
        stored(locationKey, &WeatherWidget::m_location, std::nullopt),
        stored(forecastKey, &WeatherWidget::m_forecast, std::nullopt),
        stored(temperatureTypeKey, &WeatherWidget::m_temperatureType,
               [] { return defaultTemperatureType(); }),
        stored(show24TimeKey, &WeatherWidget::m_show24Time, [] { return is24HourClock(); }),
        stored(animateIconsKey, &WeatherWidget::m_animateIcons, true),
    };
    return properties;
}

WeatherWidget::WeatherWidget(bool forPreview, QObject* parent)
    : BaseWidget(forPreview, parent)
    , m_updates(
          this, forecastRefreshPeriod, [this] { updateTexts(); }, [this] { refresh(); })
{
    // A new widget starts from the defaults; the other constructor reads its saved components
    // instead.
    storedProperties().setDefaults(*this);
    setUp();
}

WeatherWidget::WeatherWidget(const Components& components, QObject* parent)
    : BaseWidget(components, parent)
    , m_updates(
          this, forecastRefreshPeriod, [this] { updateTexts(); }, [this] { refresh(); })
{
    storedProperties().read(*this, components);
    setUp();
}

WeatherWidget::~WeatherWidget() = default;

void WeatherWidget::setUp()
{
    // Registered before any forecast is asked for, so this place counts toward the cache lifetime.
    if (m_location)
        WeatherWidgetPlaces::shared().add(m_location->coordinates);
    // Deletion unregisters the place, so the register's count follows only widgets that are not
    // deleted.
    connect(this, &BaseWidget::isDeletedChanged, this, [this] {
        if (isDeleted() && m_location)
            WeatherWidgetPlaces::shared().remove(m_location->coordinates);
    });
    updateTexts();
}

TemperatureType WeatherWidget::defaultTemperatureType(const QLocale& locale)
{
    // The unit the locale measures in, not how a formatter happens to print 0 degrees: that
    // text differs by language ("0 °C" in German) and gave most of Europe Fahrenheit.
    return locale.measurementSystem() == QLocale::ImperialUSSystem ? TemperatureType::fahrenheit
                                                                   : TemperatureType::celsius;
}

QString WeatherWidget::title() const
{
    return QCoreApplication::translate("WeatherWidget", "Weather");
}

QString WeatherWidget::subtitle() const
{
    const QString text = QCoreApplication::translate(
        "WeatherWidget", "Stay informed about the current weather and forecast for any location. "
                         "Powered by Weather. ");
    // The attribution page lives with the weather service the settings name. No private-use
    // logo character stands in the text: Linux fonts draw it as a box.
    const QString host = WeatherServiceAccount::current().host;
    // Without a host, the trailing space is dropped and no attribution link is added. With one, a
    // Markdown link to that host's attribution page is appended.
    if (host.isEmpty())
        return text.trimmed();
    return text +
           QStringLiteral("[%1](https://%2/legal-attribution.html).")
               .arg(QCoreApplication::translate("WeatherWidget", "Other data sources"), host);
}

QString WeatherWidget::shortSubtitle() const
{
    return QCoreApplication::translate(
        "WeatherWidget", "Stay informed about the current weather and forecast for any location.");
}

Components WeatherWidget::components() const
{
    return appending(BaseWidget::components(), storedProperties().components(*this));
}

void WeatherWidget::setLocation(std::optional<Location> location)
{
    if (m_location == location)
        return;
    // The register must hear of the place still stored, so this comes before the change.
    WeatherWidgetPlaces::shared().replace(coordinatesOf(m_location), coordinatesOf(location));
    // setPublished stores the value and emits locationChanged; when it reports no change, the
    // texts and the refresh are skipped.
    if (!setPublished(this, m_location, std::move(location), &WeatherWidget::locationChanged))
        return;
    updateTexts();
    if (isShown()) {
        // After every observer of the change has seen it, as a view's own event would be.
        QMetaObject::invokeMethod(this, &WeatherWidget::refresh, Qt::QueuedConnection);
    }
}

void WeatherWidget::setLocationComponents(const QVariantMap& components)
{
    setLocation(Location::fromComponents(components));
}

void WeatherWidget::setForecast(std::optional<Forecast> forecast)
{
    if (setPublished(this, m_forecast, std::move(forecast), &WeatherWidget::forecastChanged))
        updateTexts();
}

void WeatherWidget::setTemperatureType(TemperatureType type)
{
    if (setPublished(this, m_temperatureType, type, &WeatherWidget::temperatureTypeChanged))
        updateTexts();
}

void WeatherWidget::setTemperatureTypeText(const QString& text)
{
    // Text that names no known type is ignored, and the unit stays as it was.
    if (const auto type = fromRaw<TemperatureType>(text))
        setTemperatureType(*type);
}

void WeatherWidget::setShow24Time(bool show)
{
    if (setPublished(this, m_show24Time, show, &WeatherWidget::show24TimeChanged))
        updateTexts();
}

void WeatherWidget::setAnimateIcons(bool animate)
{
    // Icon animation changes no text, so no updateTexts follows.
    setPublished(this, m_animateIcons, animate, &WeatherWidget::animateIconsChanged);
}

Forecast WeatherWidget::displayedForecast() const
{
    // With no forecast yet, a sample forecast fills the display: for the place, or for
    // Location::lasVegas() when no place is set.
    return m_forecast ? *m_forecast : Forecast::preview(m_location.value_or(Location::lasVegas()));
}

QTimeZone WeatherWidget::locationTimeZone() const
{
    // An unknown or empty zone name never reaches QTimeZone; the machine's zone is used instead.
    if (m_location && WeatherKitAPI::isKnownTimeZone(m_location->timezone))
        return QTimeZone(m_location->timezone.toUtf8());
    return QTimeZone::systemTimeZone();
}

QString WeatherWidget::locationName() const
{
    return m_location ? m_location->shortName : QString();
}

QList<HourForecast> WeatherWidget::hourlyForecasts(const QList<HourForecast>& hours,
                                                   const QDateTime& now,
                                                   const QTimeZone& machineZone)
{
    const QDateTime local = now.toTimeZone(machineZone);
    // Starts at the top of the current hour on the machine clock: at 14:37, the 14:00 entry is the
    // first kept, up to hourCount entries.
    const QDateTime start = wallClock(local.date(), QTime(local.time().hour(), 0), machineZone);
    return entriesFrom(hours, start, hourCount);
}

QList<DayForecast> WeatherWidget::dailyForecasts(const QList<DayForecast>& days,
                                                 const QDateTime& now, const QTimeZone& machineZone)
{
    const QDateTime local = now.toTimeZone(machineZone);
    // From midnight today in the machine's zone, so today's entry comes first, up to dayCount
    // days.
    return entriesFrom(days, local.date().startOfDay(machineZone), dayCount);
}

void WeatherWidget::onShownChanged()
{
    if (isShown())
        m_updates.viewShown();
    else
        m_updates.viewHidden();
}

void WeatherWidget::refresh()
{
    if (!m_location) {
        // With no place, one is looked up first; setLocation then queues a refresh if the widget
        // is shown.
        lookUpLocation();
        return;
    }
    // Passes the request, the coordinates asked for and a getter of the current ones, with
    // setForecast as the handler for a successful answer.
    m_updates.whenAnswered(
        m_updates.weatherManager().forecast(*m_location), m_location->coordinates,
        [this] { return coordinatesOf(m_location); },
        [this](const Forecast& forecast) { setForecast(forecast); });
}

void WeatherWidget::lookUpLocation()
{
    m_updates.lookUpLocation([this](const Location& place) {
        // A place chosen meanwhile stays.
        if (!m_location)
            setLocation(place);
    });
}

void WeatherWidget::updateTexts()
{
    const Forecast shown = displayedForecast();
    const auto temperature = [this](double celsius) {
        return formatTemperature(celsius, m_temperatureType);
    };
    update(this, m_placeText, shown.locationName, &WeatherWidget::placeTextChanged);
    update(this, m_temperatureText, temperature(shown.temperature),
           &WeatherWidget::temperatureTextChanged);
    // The sample's figures are invented: with no service that could ever replace them, the
    // condition line says so instead of passing them off as the weather.
    const bool isSample = !m_forecast && !WeatherServiceAccount::current().validate();
    update(this, m_conditionText,
           isSample ? QCoreApplication::translate("WeatherWidget", "Sample") : shown.condition,
           &WeatherWidget::conditionTextChanged);
    update(this, m_highLowText,
           QStringLiteral("H:") + temperature(shown.temperatureMax) + QStringLiteral("  L:") +
               temperature(shown.temperatureMin),
           &WeatherWidget::highLowTextChanged);
    update(this, m_conditionIcon, shown.icon.value_or(QString()),
           &WeatherWidget::conditionIconChanged);

    const QTimeZone machineZone = QTimeZone::systemTimeZone();
    const QTimeZone placeZone = locationTimeZone();
    // Hours are chosen by the machine's clock but labelled in the place's zone, with the pattern
    // picked by the 24-hour setting.
    const DateFormatter hourFormat(m_show24Time ? QStringLiteral("HH") : QStringLiteral("ha"),
                                   placeZone, m_show24Time);
    QVariantList hours;
    // One moment serves both hours and days, so the two lists agree on what now is.
    const QDateTime now = m_updates.now();
    for (const HourForecast& hour : hourlyForecasts(shown.hours, now, machineZone)) {
        hours.append(QVariantMap{{QStringLiteral("label"), hourFormat.string(hour.date)},
                                 {QStringLiteral("icon"), hour.icon.value_or(QString())},
                                 {QStringLiteral("temperature"), temperature(hour.temperature)}});
    }
    update(this, m_hourEntries, std::move(hours), &WeatherWidget::hourEntriesChanged);

    const DateFormatter dayFormat(QStringLiteral("EEEE"), placeZone, m_show24Time);
    QVariantList days;
    for (const DayForecast& day : dailyForecasts(shown.days, now, machineZone)) {
        days.append(QVariantMap{{QStringLiteral("weekday"), dayFormat.string(day.date)},
                                {QStringLiteral("icon"), day.icon.value_or(QString())},
                                {QStringLiteral("high"), temperature(day.temperatureMax)},
                                {QStringLiteral("low"), temperature(day.temperatureMin)}});
    }
    update(this, m_dayEntries, std::move(days), &WeatherWidget::dayEntriesChanged);
}

void WeatherWidget::setServices(WeatherManager* weather, LocationManager* location)
{
    // Hands the services to m_updates, through which refresh and lookUpLocation make all later
    // requests.
    m_updates.setServices(weather, location);
}

} // namespace Brannox
