#include "Brannox/Weather/WeatherWidgetUpdates.h"

#include "Brannox/Foundation/Clock.h"
#include "Brannox/Weather/LocationManager.h"
#include "Brannox/Weather/WeatherManager.h"

namespace Brannox {

WeatherWidgetUpdates::WeatherWidgetUpdates(QObject* owner, std::chrono::seconds refreshPeriod,
                                           std::function<void()> minuteTurned,
                                           std::function<void()> refresh)
    : m_owner(owner)
    , m_refreshPeriod(refreshPeriod)
    , m_minuteTurned(std::move(minuteTurned))
    , m_refresh(std::move(refresh))
    , m_now(Clock::shared().now())
{}

WeatherWidgetUpdates::~WeatherWidgetUpdates() = default;

void WeatherWidgetUpdates::viewShown()
{
    if (++m_shownViews > 1)
        return;
    checkMinute();
    m_minuteChecks = Clock::shared().ticker().subscribe({minuteCheckPeriod, std::nullopt},
                                                        [this] { checkMinute(); });
    m_refreshes = Clock::shared().ticker().subscribe({m_refreshPeriod, std::nullopt},
                                                     [this] { m_refresh(); });
    m_refresh();
}

void WeatherWidgetUpdates::viewHidden()
{
    if (m_shownViews == 0 || --m_shownViews > 0)
        return;
    m_minuteChecks.reset();
    m_refreshes.reset();
}

void WeatherWidgetUpdates::checkMinute()
{
    const QDateTime now = Clock::shared().now();
    if (Clock::minuteOf(now) == Clock::minuteOf(m_now))
        return;
    m_now = now;
    m_minuteTurned();
}

void WeatherWidgetUpdates::lookUpLocation(std::function<void(const Location&)> found)
{
    m_locationLookup.start(locationManager(), m_owner, std::move(found));
}

void WeatherWidgetUpdates::setServices(WeatherManager* weather, LocationManager* location)
{
    m_weatherManager = weather;
    m_locationManager = location;
}

WeatherManager& WeatherWidgetUpdates::weatherManager() const
{
    return m_weatherManager ? *m_weatherManager : WeatherManager::shared();
}

LocationManager& WeatherWidgetUpdates::locationManager() const
{
    return m_locationManager ? *m_locationManager : LocationManager::shared();
}

} // namespace Brannox
