/*
 * Hands out forecasts through a cache keyed by coordinates, where each entry holds a SharedTask
 * for one provider request and a deadline. Each forecast call first drops expired entries. It then
 * reuses a pending or successful task, or starts a new one whose deadline comes from cacheLifetime
 * and the place count in WeatherWidgetPlaces. current maps a forecast to its condition and icon.
 */
#include "Brannox/Weather/WeatherManager.h"

#include "Brannox/Foundation/Clock.h"
#include "Brannox/Weather/Location.h"
#include "Brannox/Weather/WeatherWidgetPlaces.h"

#include <QCoreApplication>

namespace Brannox {

WeatherManager& WeatherManager::shared()
{
    // Made once, on first use, and parented to the application object, which deletes it along with
    // itself.
    static WeatherManager* instance = new WeatherManager({}, QCoreApplication::instance());
    return *instance;
}

WeatherManager::WeatherManager(Provider provider, QObject* parent)
    : QObject(parent)
    , m_provider(provider ? std::move(provider) : Provider([](const Location& location) {
        return WeatherKitAPI::forecast(location);
    }))
{}

qint64 WeatherManager::cacheLifetime(int places)
{
    constexpr qint64 kHour = 3600;
    const qint64 hours = places <= 4    ? 2
                         : places <= 8  ? 4
                         : places <= 15 ? 8
                         : places <= 31 ? 16
                                        : 32;
    // For example, 6 places fall in the 4-hour band: 4 × 3,600 − 60 = 14,340 seconds.
    return hours * kHour - 60;
}

qint64 WeatherManager::cacheLifetime() const
{
    return cacheLifetime(WeatherWidgetPlaces::shared().count());
}

QFuture<WeatherManager::ForecastResult> WeatherManager::forecast(const Location& location)
{
    const QDateTime now = Clock::shared().now();
    // Expired entries are removed first, so any entry found below is still within its deadline.
    m_forecastCache.removeIf([&](const auto& entry) { return entry.value().deadline <= now; });
    const qint64 lifetime = cacheLifetime();

    if (const auto found = m_forecastCache.constFind(location.coordinates);
        found != m_forecastCache.cend()) {
        // A failure is not kept: the callers that waited for it have it, this one asks again.
        const SharedTask<ForecastResult>& task = found->value;
        // An empty result() means the request is still running. A finished success is shared as
        // well; a finished failure falls through and is replaced.
        if (!task.result() || *task.result())
            return task.future();
    }
    const SharedTask<ForecastResult> task(m_provider(location));
    // insert overwrites a failed entry for the same coordinates, with a new deadline counted from
    // now.
    m_forecastCache.insert(location.coordinates, {now.addSecs(lifetime), task});
    return task.future();
}

QFuture<WeatherManager::WeatherResult> WeatherManager::current(const Location& location)
{
    // No context: the conversion needs no manager, which may be gone by the answer (at quit).
    return forecast(location).then([](const ForecastResult& result) -> WeatherResult {
        // Errors pass through unchanged; only a success is narrowed to condition and icon.
        if (!result)
            return std::unexpected(result.error());
        return Weather{result->condition, result->icon};
    });
}

} // namespace Brannox
