#pragma once

#include "Brannox/Weather/Geocoder.h"

#include <QPromise>

#include <memory>

namespace Tirvelle::Test {

/// A geocoder whose answers the test gives by hand, in any order: every question waits in
/// `searches` or `lookups` until the test finishes its promise.
class FakeGeocoder final : public Brannox::Geocoder
{
public:
    struct Search
    {
        QString query;
        std::shared_ptr<QPromise<SearchResult>> promise;

        void answer(SearchResult result) const
        {
            promise->addResult(std::move(result));
            promise->finish();
        }
    };
    struct Lookup
    {
        Brannox::Coordinates coordinate;
        std::shared_ptr<QPromise<std::optional<QString>>> promise;

        void answer(std::optional<QString> zone) const
        {
            promise->addResult(std::move(zone));
            promise->finish();
        }
    };

    QFuture<SearchResult> search(const QString& query) override
    {
        auto promise = std::make_shared<QPromise<SearchResult>>();
        promise->start();
        searches.append({query, promise});
        return promise->future();
    }

    QFuture<std::optional<QString>> timeZone(const Brannox::Coordinates& coordinate) override
    {
        auto promise = std::make_shared<QPromise<std::optional<QString>>>();
        promise->start();
        lookups.append({coordinate, promise});
        return promise->future();
    }

    QList<Search> searches;
    QList<Lookup> lookups;
};

} // namespace Tirvelle::Test
