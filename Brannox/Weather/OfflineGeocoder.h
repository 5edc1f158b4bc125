#pragma once

#include "Brannox/Weather/Geocoder.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace Brannox {

/// The geocoder that needs no network: a list of about 7,300 cities with their zones, compiled
/// in (Weather/Places/places.tsv, made by scripts/make-places), largest first. A search keeps
/// the places of which every word of the query begins a word of the name, region or country,
/// and at least one the name; those whose name begins with the whole query come first, then
/// by size. The time zone of a coordinate is that of the nearest city, none beyond
/// `kReverseReach`. The list is read at the first question.
class OfflineGeocoder : public Geocoder
{
public:
    static constexpr auto kPlacesResource =
        QLatin1StringView(":/qt/qml/Brannox/Weather/Places/places.tsv");
    static constexpr int kMaximumResults = 25;
    /// Kilometres.
    static constexpr double kReverseReach = 1000;

    explicit OfflineGeocoder(QString path = QString(kPlacesResource));
    ~OfflineGeocoder() override;

    QFuture<SearchResult> search(const QString& query) override;
    QFuture<std::optional<QString>> timeZone(const Coordinates& coordinate) override;

    /// The same, answered at once.
    SearchResult searchNow(const QString& query);
    std::optional<QString> timeZoneNow(const Coordinates& coordinate);

    /// Lower case, without accents, one word per run of letters and digits.
    static QStringList foldedWords(const QString& text);

private:
    struct Place
    {
        GeocodedPlace place;
        QStringList nameWords;
        QStringList otherWords;
        QString foldedName;
    };

    bool load();

    QString m_path;
    bool m_loaded = false;
    std::vector<Place> m_places;
};

} // namespace Brannox
