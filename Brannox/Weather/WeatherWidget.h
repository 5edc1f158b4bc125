#pragma once

#include "Brannox/Foundation/BaseWidget.h"
#include "Brannox/Weather/Forecast.h"
#include "Brannox/Weather/Location.h"
#include "Brannox/Weather/TemperatureType.h"
#include "Brannox/Weather/WeatherWidgetUpdates.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>
#include <QVariantList>
#include <QVariantMap>

#include <chrono>
#include <memory>
#include <optional>

namespace Brannox {

template<typename Kind>
class StoredProperties;

class LocationManager;
class WeatherManager;

/// The weather widget: the current conditions, the next hours and days of one place. Stores
/// "temperatureType", "show24Time", "animateIcons", and "location" and "forecast" when set.
///
/// Its place stands in `WeatherWidgetPlaces`, the register of weather places from the moment it has
/// one until it is deleted. What the views show is worked out here, once for every window of the
/// widget, and announced only when a text changes: the hours and days roll over with the
/// minute (checked every 2 s on the shared `Ticker` while a view is shown), and the forecast
/// is refreshed when the first view comes on screen, every 900 s and when the place changes.
/// Without a forecast the views show the sample forecast of the place (or of Las Vegas), its
/// condition line reading "Sample" while no weather service is set.
class WeatherWidget : public BaseWidget
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Widgets are made in C++ through WidgetRegistry")
    // The unit's raw value, "ºC" or "ºF"; other texts are ignored when written.
    Q_PROPERTY(QString temperatureType READ temperatureTypeText WRITE setTemperatureTypeText NOTIFY
                   temperatureTypeChanged)
    Q_PROPERTY(bool show24Time READ show24Time WRITE setShow24Time NOTIFY show24TimeChanged)
    Q_PROPERTY(bool animateIcons READ animateIcons WRITE setAnimateIcons NOTIFY animateIconsChanged)
    // The stored place's short name; empty without one.
    Q_PROPERTY(QString locationName READ locationName NOTIFY locationChanged)
    Q_PROPERTY(QString placeText READ placeText NOTIFY placeTextChanged)
    Q_PROPERTY(QString temperatureText READ temperatureText NOTIFY temperatureTextChanged)
    Q_PROPERTY(QString conditionText READ conditionText NOTIFY conditionTextChanged)
    Q_PROPERTY(QString highLowText READ highLowText NOTIFY highLowTextChanged)
    // The current condition's icon name; empty without one.
    Q_PROPERTY(QString conditionIcon READ conditionIcon NOTIFY conditionIconChanged)
    // Up to 6 maps {"label", "icon", "temperature"}.
    Q_PROPERTY(QVariantList hourEntries READ hourEntries NOTIFY hourEntriesChanged)
    // Up to 4 maps {"weekday", "icon", "high", "low"}.
    Q_PROPERTY(QVariantList dayEntries READ dayEntries NOTIFY dayEntriesChanged)

public:
    static constexpr QLatin1StringView type{"weather"};
    static constexpr QLatin1StringView temperatureTypeKey{"temperatureType"};
    static constexpr QLatin1StringView show24TimeKey{"show24Time"};
    static constexpr QLatin1StringView animateIconsKey{"animateIcons"};
    static constexpr QLatin1StringView locationKey{"location"};
    static constexpr QLatin1StringView forecastKey{"forecast"};
    static constexpr std::chrono::seconds minuteCheckPeriod =
        WeatherWidgetUpdates::minuteCheckPeriod;
    static constexpr std::chrono::seconds forecastRefreshPeriod{900};
    static constexpr qsizetype hourCount = 6;
    static constexpr qsizetype dayCount = 4;

    /// No place, no forecast, animated icons, the locale's unit and hour cycle; the Bool
    /// changes nothing.
    explicit WeatherWidget(bool forPreview, QObject* parent = nullptr);
    /// Never fails: a missing or mistyped key takes its default.
    explicit WeatherWidget(const Components& components, QObject* parent = nullptr);
    /// The stored keys with their members and defaults.
    static const StoredProperties<WeatherWidget>& storedProperties();
    ~WeatherWidget() override;

    QString title() const override;
    QString subtitle() const override;
    QString shortSubtitle() const override;
    bool hasSonomaSupport() const override { return true; }
    Components components() const override;

    /// Celsius unless the locale measures in US units.
    static TemperatureType defaultTemperatureType(const QLocale& locale = QLocale());

    const std::optional<Location>& location() const { return m_location; }
    void setLocation(std::optional<Location> location);
    /// A place in its components form, as the place search hands it over.
    Q_INVOKABLE void setLocationComponents(const QVariantMap& components);
    const std::optional<Forecast>& forecast() const { return m_forecast; }
    void setForecast(std::optional<Forecast> forecast);
    TemperatureType temperatureType() const { return m_temperatureType; }
    void setTemperatureType(TemperatureType type);
    QString temperatureTypeText() const { return toRaw(m_temperatureType); }
    void setTemperatureTypeText(const QString& text);
    bool show24Time() const { return m_show24Time; }
    void setShow24Time(bool show);
    bool animateIcons() const { return m_animateIcons; }
    void setAnimateIcons(bool animate);

    /// The stored forecast, or the sample for the place (or Las Vegas).
    Forecast displayedForecast() const;
    /// The place's zone when it names a known one, else the system's.
    QTimeZone locationTimeZone() const;
    QString locationName() const;

    /// The entries from the start of `now`'s hour in `machineZone` on, at most `hourCount`.
    static QList<HourForecast> hourlyForecasts(const QList<HourForecast>& hours,
                                               const QDateTime& now, const QTimeZone& machineZone);
    /// The entries from the start of `now`'s day in `machineZone` on, at most `dayCount`.
    static QList<DayForecast> dailyForecasts(const QList<DayForecast>& days, const QDateTime& now,
                                             const QTimeZone& machineZone);

    QString placeText() const { return m_placeText; }
    QString temperatureText() const { return m_temperatureText; }
    QString conditionText() const { return m_conditionText; }
    QString highLowText() const { return m_highLowText; }
    QString conditionIcon() const { return m_conditionIcon; }
    QVariantList hourEntries() const { return m_hourEntries; }
    QVariantList dayEntries() const { return m_dayEntries; }
    /// The moment the hours and days are chosen for, turned at most once a minute.
    QDateTime shownTime() const { return m_updates.now(); }

    /// Fetches the place's forecast, or looks up a place when there is none. A failure keeps
    /// what is stored; an answer for a place the widget no longer has is dropped.
    Q_INVOKABLE void refresh();

    /// The services the widget asks; the shared ones unless set (not owned).
    void setServices(WeatherManager* weather, LocationManager* location);

Q_SIGNALS:
    void locationChanged();
    void forecastChanged();
    void temperatureTypeChanged();
    void show24TimeChanged();
    void animateIconsChanged();
    void placeTextChanged();
    void temperatureTextChanged();
    void conditionTextChanged();
    void highLowTextChanged();
    void conditionIconChanged();
    void hourEntriesChanged();
    void dayEntriesChanged();

private:
    // While shown: the checks and refreshes run (at once for the first view).
    void onShownChanged() override;
    void setUp();
    void lookUpLocation();
    void updateTexts();

    std::optional<Location> m_location;
    std::optional<Forecast> m_forecast;
    TemperatureType m_temperatureType = TemperatureType::celsius;
    bool m_show24Time{};
    bool m_animateIcons{};

    QString m_placeText;
    QString m_temperatureText;
    QString m_conditionText;
    QString m_highLowText;
    QString m_conditionIcon;
    QVariantList m_hourEntries;
    QVariantList m_dayEntries;

    WeatherWidgetUpdates m_updates;
};

} // namespace Brannox
