#pragma once

#include "Brannox/Weather/Location.h"
#include "Brannox/Weather/WeatherManager.h"

#include <QCoreApplication>
#include <QList>
#include <QPromise>

#include <memory>

namespace Tirvelle::Test {

/// Weather requests that answer when the test says so.
struct PendingForecasts
{
    QList<Brannox::Location> asked;
    QList<std::shared_ptr<QPromise<Brannox::WeatherManager::ForecastResult>>> pending;

    Brannox::WeatherManager::Provider provider()
    {
        return [this](const Brannox::Location& location) {
            asked.append(location);
            auto promise = std::make_shared<QPromise<Brannox::WeatherManager::ForecastResult>>();
            promise->start();
            pending.append(promise);
            return promise->future();
        };
    }

    void answer(int index, Brannox::WeatherManager::ForecastResult result)
    {
        pending.at(index)->addResult(std::move(result));
        pending.at(index)->finish();
    }
};

/// A weather manager over requests the test answers. Requests still open at the end fail while
/// the manager is there to hear it.
struct PendingWeatherService
{
    PendingForecasts forecasts;
    Brannox::WeatherManager manager{forecasts.provider()};

    ~PendingWeatherService()
    {
        for (qsizetype index = 0; index < forecasts.pending.size(); ++index) {
            if (!forecasts.pending.at(index)->future().isFinished())
                forecasts.answer(int(index), std::unexpected(Brannox::Error{"ended"}));
        }
        QCoreApplication::processEvents();
    }
};

} // namespace Tirvelle::Test
