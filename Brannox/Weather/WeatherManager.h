#pragma once

#include "Brannox/Foundation/CacheEntry.h"
#include "Brannox/Weather/Coordinates.h"
#include "Brannox/Weather/SharedTask.h"
#include "Brannox/Weather/Weather.h"
#include "Brannox/Weather/WeatherKitAPI.h"

#include <QFuture>
#include <QHash>
#include <QObject>

#include <functional>

namespace Brannox {

/// Where widgets get weather: one request per place, shared by every caller until the
/// entry's deadline. The more places the weather-showing widgets register in
/// `WeatherWidgetPlaces`, the longer a forecast is kept (2 to 32 hours), which bounds the number of
/// requests. A failed request is dropped once its callers have the error, so the next call
/// asks again. Main thread only.
class WeatherManager : public QObject
{
    Q_OBJECT

public:
    using ForecastResult = WeatherKitAPI::ForecastResult;
    using WeatherResult = std::expected<Weather, Error>;
    /// Runs one request; the default is `WeatherKitAPI::forecast`.
    using Provider = std::function<QFuture<ForecastResult>(const Location&)>;

    static WeatherManager& shared();

    explicit WeatherManager(Provider provider = {}, QObject* parent = nullptr);

    /// Seconds an entry made now lives, from the number of distinct registered places:
    /// up to 4 → 7,140; 5-8 → 14,340; 9-15 → 28,740; 16-31 → 57,540; 32 or more → 115,140.
    static qint64 cacheLifetime(int places);
    qint64 cacheLifetime() const;

    /// The place's forecast; places with equal coordinates share one, titled with the name of
    /// the place that started its request. Finishes on the main thread.
    QFuture<ForecastResult> forecast(const Location& location);
    /// The forecast's condition and icon.
    QFuture<WeatherResult> current(const Location& location);

private:
    Provider m_provider;
    QHash<Coordinates, CacheEntry<SharedTask<ForecastResult>>> m_forecastCache;
};

} // namespace Brannox
