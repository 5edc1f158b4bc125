/*
 * Answers place searches, and questions about which time zone a coordinate is in, from a
 * tab-separated list read into memory once, with no network. load parses each line into a
 * GeocodedPlace plus folded word lists. searchNow matches query words against those lists as
 * prefixes, and timeZoneNow scans the list for the nearest entry. The Geocoder overrides wrap
 * these immediate answers in futures that are already finished.
 */
#include "Brannox/Weather/OfflineGeocoder.h"

#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Weather/WeatherKitAPI.h"

#include <QFile>

#include <cmath>
#include <numbers>

namespace Brannox {

namespace {

// Great-circle distance by the haversine formula on a sphere of radius 6,371 km. The min keeps
// asin's argument at most 1 when rounding pushes it over. Two points one degree of latitude apart
// come out at about 111 km.
double distanceKilometres(const Coordinates& a, const Coordinates& b)
{
    constexpr double radians = std::numbers::pi / 180;
    const double dLatitude = (b.latitude - a.latitude) * radians;
    const double dLongitude = (b.longitude - a.longitude) * radians;
    const double h = std::pow(std::sin(dLatitude / 2), 2) +
                     std::cos(a.latitude * radians) * std::cos(b.latitude * radians) *
                         std::pow(std::sin(dLongitude / 2), 2);
    return 2 * 6371.0 * std::asin(std::min(1.0, std::sqrt(h)));
}

bool beginsAny(const QStringList& words, const QString& prefix)
{
    for (const QString& word : words) {
        if (word.startsWith(prefix))
            return true;
    }
    return false;
}

template<typename T>
QFuture<T> ready(T value)
{
    return QtFuture::makeReadyFuture(std::move(value));
}

} // namespace

OfflineGeocoder::OfflineGeocoder(QString path)
    : m_path(std::move(path))
{}

OfflineGeocoder::~OfflineGeocoder() = default;

QStringList OfflineGeocoder::foldedWords(const QString& text)
{
    // Compatibility decomposition splits accented letters into a base letter and non-spacing
    // marks, which the loop drops. "São Paulo" becomes ["sao", "paulo"], and a hyphen or a space
    // ends a word.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD).toCaseFolded();
    QStringList words;
    QString word;
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        if (c.isLetterOrNumber()) {
            word += c;
        } else if (!word.isEmpty()) {
            words.append(word);
            word.clear();
        }
    }
    if (!word.isEmpty())
        words.append(word);
    return words;
}

bool OfflineGeocoder::load()
{
    // m_loaded is set before the file is opened, so an unreadable file is tried only once and
    // every later call reports that there are no places.
    if (m_loaded)
        return !m_places.empty();
    m_loaded = true;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        Sherlog::error(QStringLiteral("The place list cannot be read: %1").arg(m_path));
        return false;
    }
    const QString text = QString::fromUtf8(file.readAll());
    for (const QStringView line : QStringView(text).split(u'\n', Qt::SkipEmptyParts)) {
        const auto fields = line.split(u'\t');
        // A line with any other number of tab-separated fields is skipped without a message.
        if (fields.size() != 8)
            continue;
        GeocodedPlace place;
        place.name = fields[0].toString();
        place.locality = fields[1].toString();
        place.country = fields[2].toString();
        place.isoCountryCode = fields[3].toString();
        place.coordinate = {fields[4].toDouble(), fields[5].toDouble()};
        place.timeZone = fields[7].toString();
        QStringList parts{place.name};
        if (!place.locality.isEmpty() && place.locality != place.name)
            parts.append(place.locality);
        parts.append(place.country);
        // The title leaves out a locality that equals the name: name "Paris", locality "Paris" and
        // country "France" give "Paris, France".
        place.title = parts.join(QStringLiteral(", "));
        Place entry{place, foldedWords(place.name),
                    foldedWords(place.locality + u' ' + place.country),
                    foldedWords(place.name).join(u' ')};
        m_places.push_back(std::move(entry));
    }
    return !m_places.empty();
}

Geocoder::SearchResult OfflineGeocoder::searchNow(const QString& query)
{
    if (!load())
        return std::unexpected(Error{QStringLiteral("The place list is not available")});
    const QStringList words = foldedWords(query);
    // A query with no letters or digits gives an empty list, not an error.
    if (words.isEmpty())
        return QList<GeocodedPlace>{};
    const QString whole = words.join(u' ');
    QList<GeocodedPlace> first;
    QList<GeocodedPlace> rest;
    for (const Place& entry : m_places) {
        bool inName = false;
        bool all = true;
        // Query "san fran" keeps a place named San Francisco, since "san" and "fran" each begin a
        // name word. Query "paris france" keeps Paris, with "france" matched among the country
        // words.
        for (const QString& word : words) {
            const bool name = beginsAny(entry.nameWords, word);
            inName = inName || name;
            if (!name && !beginsAny(entry.otherWords, word)) {
                all = false;
                break;
            }
        }
        if (!all || !inName)
            continue;
        // "san francisco" begins with "san fran", so that place goes first, while "paris" does not
        // begin with "paris france", so Paris goes to the rest. The scan stops once the first
        // group holds 25; the rest is capped while it fills, and both keep list order.
        if (entry.foldedName.startsWith(whole))
            first.append(entry.place);
        else if (rest.size() < kMaximumResults)
            rest.append(entry.place);
        if (first.size() >= kMaximumResults)
            break;
    }
    first.append(rest);
    first.resize(std::min<qsizetype>(first.size(), kMaximumResults));
    return first;
}

std::optional<QString> OfflineGeocoder::timeZoneNow(const Coordinates& coordinate)
{
    // Coordinates that are not finite or are out of range get no answer, and the list is not
    // loaded for them.
    if (!std::isfinite(coordinate.latitude) || !std::isfinite(coordinate.longitude) ||
        std::abs(coordinate.latitude) > 90 || std::abs(coordinate.longitude) > 180 || !load()) {
        return std::nullopt;
    }
    const Place* nearest = nullptr;
    // Starting at the reach means a place exactly 1,000 km away still counts; because the test is
    // <=, a tie goes to the later entry.
    double shortest = kReverseReach;
    for (const Place& entry : m_places) {
        const double distance = distanceKilometres(coordinate, entry.place.coordinate);
        if (distance <= shortest) {
            shortest = distance;
            nearest = &entry;
        }
    }
    // Only a zone this machine's zone database holds is of any use to the clocks.
    if (!nearest || !WeatherKitAPI::isKnownTimeZone(nearest->place.timeZone.value_or(QString())))
        return std::nullopt;
    return nearest->place.timeZone;
}

QFuture<Geocoder::SearchResult> OfflineGeocoder::search(const QString& query)
{
    return ready(searchNow(query));
}

QFuture<std::optional<QString>> OfflineGeocoder::timeZone(const Coordinates& coordinate)
{
    return ready(timeZoneNow(coordinate));
}

} // namespace Brannox
