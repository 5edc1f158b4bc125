#pragma once

#include "Brannox/Foundation/BaseWidget.h"
#include "Brannox/Foundation/DateFormatter.h"
#include "Brannox/Weather/Location.h"
#include "Brannox/Weather/Weather.h"
#include "Brannox/Weather/WeatherWidgetUpdates.h"

#include <QDateTime>
#include <QVariantMap>

#include <chrono>
#include <memory>
#include <optional>

namespace Brannox {

template<typename Kind>
class StoredProperties;

class LocationManager;
class WeatherManager;

/// The clock widget: the time of day of a place, with its date, its name and the current
/// weather's icon, each switchable. Stores "showDate", "showLocation", "showWeather",
/// "show24Time", and "location" and "weather" when set.
///
/// While it shows weather for a place, the place stands in `WeatherWidgetPlaces`, the register of
/// weather places. What the views show is worked out here, once for every window of the
/// clock: the texts turn only when the minute does (checked every 2 s on the shared
/// `Ticker`), and while at least one view is shown the weather is refreshed every 900 s.
/// Without a place the clock shows the fallback place and asks `LocationManager` for the
/// user's own.
class ClockWidget : public BaseWidget
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Widgets are made in C++ through WidgetRegistry")
    Q_PROPERTY(bool showDate READ showDate WRITE setShowDate NOTIFY showDateChanged)
    Q_PROPERTY(bool showLocation READ showLocation WRITE setShowLocation NOTIFY showLocationChanged)
    Q_PROPERTY(bool showWeather READ showWeather WRITE setShowWeather NOTIFY showWeatherChanged)
    Q_PROPERTY(bool show24Time READ show24Time WRITE setShow24Time NOTIFY show24TimeChanged)
    // The stored place's short name; empty without one.
    Q_PROPERTY(QString locationName READ locationName NOTIFY locationChanged)
    // The name of the place whose time is shown (the fallback place's without one).
    Q_PROPERTY(QString displayedLocationName READ displayedLocationName NOTIFY locationChanged)
    // The stored weather's icon name; empty without weather or icon.
    Q_PROPERTY(QString weatherIcon READ weatherIcon NOTIFY weatherChanged)
    Q_PROPERTY(QString timeText READ timeText NOTIFY timeTextChanged)
    Q_PROPERTY(QString meridiemText READ meridiemText NOTIFY meridiemTextChanged)
    Q_PROPERTY(QString dateText READ dateText NOTIFY dateTextChanged)

public:
    static constexpr QLatin1StringView type{"clock"};
    static constexpr QLatin1StringView showDateKey{"showDate"};
    static constexpr QLatin1StringView showLocationKey{"showLocation"};
    static constexpr QLatin1StringView showWeatherKey{"showWeather"};
    static constexpr QLatin1StringView show24TimeKey{"show24Time"};
    static constexpr QLatin1StringView weatherKey{"weather"};
    static constexpr QLatin1StringView locationKey{"location"};
    static constexpr std::chrono::seconds minuteCheckPeriod =
        WeatherWidgetUpdates::minuteCheckPeriod;
    static constexpr std::chrono::seconds weatherRefreshPeriod{900};

    /// No place, no weather, date and place shown, no weather shown, the locale's hour cycle;
    /// the Bool changes nothing.
    explicit ClockWidget(bool forPreview, QObject* parent = nullptr);
    /// Never fails: a missing or mistyped key takes its default.
    explicit ClockWidget(const Components& components, QObject* parent = nullptr);
    /// The stored keys with their members and defaults.
    static const StoredProperties<ClockWidget>& storedProperties();
    ~ClockWidget() override;

    bool hasSonomaSupport() const override { return true; }
    Components components() const override;

    const std::optional<Location>& location() const { return m_location; }
    void setLocation(std::optional<Location> location);
    /// A place in its components form, as the place search hands it over.
    Q_INVOKABLE void setLocationComponents(const QVariantMap& components);
    const std::optional<Weather>& weather() const { return m_weather; }
    void setWeather(std::optional<Weather> weather);
    bool showDate() const { return m_showDate; }
    void setShowDate(bool show);
    bool showLocation() const { return m_showLocation; }
    void setShowLocation(bool show);
    bool showWeather() const { return m_showWeather; }
    void setShowWeather(bool show);
    bool show24Time() const { return m_show24Time; }
    void setShow24Time(bool show);

    /// The stored place, or the fallback place.
    Location displayedLocation() const;
    /// The displayed place's zone, or the system's when its identifier names none.
    QTimeZone displayedTimeZone() const;
    QString locationName() const;
    QString displayedLocationName() const { return displayedLocation().shortName; }
    QString weatherIcon() const;

    QString timeText() const { return m_timeText; }
    QString meridiemText() const { return m_meridiemText; }
    QString dateText() const { return m_dateText; }
    /// The moment the texts show, turned at most once a minute.
    QDateTime shownTime() const { return m_updates.now(); }

    /// Fetches the displayed place's weather when it is shown; a failure keeps what is stored,
    /// and an answer for a place the clock no longer shows is dropped.
    Q_INVOKABLE void updateWeather();

    /// The services the clock asks; the shared ones unless set (not owned).
    void setServices(WeatherManager* weather, LocationManager* location);

Q_SIGNALS:
    void locationChanged();
    void weatherChanged();
    void showDateChanged();
    void showLocationChanged();
    void showWeatherChanged();
    void show24TimeChanged();
    void timeTextChanged();
    void meridiemTextChanged();
    void dateTextChanged();

private:
    // While shown: the checks and refreshes run (at once for the first view).
    void onShownChanged() override;
    void setUp();
    /// Calls `operation` with the place's coordinates while weather is shown for a place.
    template<typename Operation>
    void withWeatherCoordinates(Operation operation) const;
    void fetchCurrentLocation();
    void minuteTurned();
    /// The place when it has none, then the weather.
    void refresh();
    void updateFormatters();
    void updateTexts();

    std::optional<Location> m_location;
    std::optional<Weather> m_weather;
    bool m_showDate{};
    bool m_showLocation{};
    bool m_showWeather{};
    bool m_show24Time{};

    DateFormatter m_timeFormat;
    DateFormatter m_meridiemFormat;
    DateFormatter m_dateFormat;
    QString m_timeText;
    QString m_meridiemText;
    QString m_dateText;

    WeatherWidgetUpdates m_updates;
};

} // namespace Brannox
