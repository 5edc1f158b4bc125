#pragma once

#include "Brannox/Foundation/Error.h"
#include "Brannox/Foundation/Ticker.h"
#include "Brannox/Weather/Coordinates.h"
#include "Brannox/Weather/Location.h"
#include "Brannox/Weather/LocationLookup.h"

#include <QDateTime>
#include <QFuture>
#include <QPointer>

#include <chrono>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace Brannox {

class LocationManager;
class WeatherManager;

/// What the clock and the weather widget share, one per widget: the count of shown views, the
/// minute they show (checked every 2 s on the shared `Ticker` while one is shown), the
/// periodic refresh, the lookup of the user's place and the services they ask. The owner says
/// what a turned minute and a refresh do.
class WeatherWidgetUpdates
{
public:
    static constexpr std::chrono::seconds minuteCheckPeriod{2};

    /// `owner` is the widget holding this; the callbacks run only while it is shown.
    WeatherWidgetUpdates(QObject* owner, std::chrono::seconds refreshPeriod,
                         std::function<void()> minuteTurned, std::function<void()> refresh);
    ~WeatherWidgetUpdates();

    /// The moment the views show, moved on only when the minute turns.
    QDateTime now() const { return m_now; }
    bool isShown() const { return m_shownViews > 0; }

    /// The first shown view checks the minute, starts the ticks and refreshes at once; the
    /// last hidden one stops them.
    void viewShown();
    void viewHidden();

    /// The user's place, for an owner without one: one lookup at a time, its answer dropped
    /// once the owner is gone.
    void lookUpLocation(std::function<void(const Location&)> found);

    /// Hands `apply` a successful answer asked for the place `asked`, only while the owner
    /// lives and still shows that place (`shown`): a late answer never lands under another.
    template<typename T, typename Shown, typename Apply>
    void whenAnswered(QFuture<std::expected<T, Error>> answer, Coordinates asked, Shown shown,
                      Apply apply) const
    {
        // Not the context form of `then`: Qt 6.4 asserts when the context is gone before the
        // answer, and a widget may be deleted while it waits.
        answer.then([owner = QPointer(m_owner), asked, shown = std::move(shown),
                     apply = std::move(apply)](const std::expected<T, Error>& result) {
            if (!owner || !result || shown() != std::optional(asked))
                return;
            apply(*result);
        });
    }

    /// The services asked; the shared ones unless set (not owned).
    void setServices(WeatherManager* weather, LocationManager* location);
    WeatherManager& weatherManager() const;
    LocationManager& locationManager() const;

private:
    void checkMinute();

    QObject* m_owner;
    std::chrono::seconds m_refreshPeriod;
    std::function<void()> m_minuteTurned;
    std::function<void()> m_refresh;
    QDateTime m_now;
    int m_shownViews = 0;
    LocationLookup m_locationLookup;
    std::unique_ptr<Ticker::Subscription> m_minuteChecks;
    std::unique_ptr<Ticker::Subscription> m_refreshes;
    WeatherManager* m_weatherManager = nullptr;
    LocationManager* m_locationManager = nullptr;
};

} // namespace Brannox
