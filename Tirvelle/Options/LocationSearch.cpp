/*
 * Drives the place search. setSearchText restarts a debounce timer whose callback searches the
 * text current when it fires. search sends the text to the geocoder and routes the answer to
 * finishSearch, tagged with a generation number so only the newest search replaces m_locations.
 * m_pending counts searches in flight and drives the loading indicator. select completes a listed
 * place's time zone before emitting it.
 */
#include "Tirvelle/Options/LocationSearch.h"

#include <QPointer>
#include <QSet>
#include <QTextBoundaryFinder>

namespace Tirvelle {

using namespace Brannox;

LocationSearch::LocationSearch(QObject* parent)
    : LocationSearch(nullptr, parent)
{}

LocationSearch::LocationSearch(Geocoder* geocoder, QObject* parent)
    : QObject(parent)
    , m_geocoder(geocoder)
{
    // The page starts with its (empty) text, which rests and clears the list like any other.
    restartDebounce();
}

LocationSearch::~LocationSearch() = default;

Geocoder& LocationSearch::geocoder() const
{
    // Resolved on each call, so the shared geocoder is only reached when a search or selection
    // needs it.
    return m_geocoder ? *m_geocoder : Geocoder::shared();
}

void LocationSearch::setSearchText(const QString& text)
{
    if (m_searchText == text)
        return;
    m_searchText = text;
    Q_EMIT searchTextChanged();
    restartDebounce();
}

void LocationSearch::restartDebounce()
{
    // The timer is kept in m_debounce, replacing the one started for the previous text.
    m_debounce = Clock::shared().startSingleShot(kDebounce, [this] {
        // m_searchText is read when the timer fires, not captured at start, so the latest text is
        // the one searched.
        const QString text = m_searchText;
        search(text);
    });
}

QVariantList LocationSearch::locationComponents() const
{
    QVariantList list;
    list.reserve(m_locations.size());
    for (const Location& location : m_locations)
        list.append(QVariantMap(location.components()));
    return list;
}

int LocationSearch::graphemeCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    // Counts the boundaries after the start: "abc" gives 3, an empty string 0, and a letter with a
    // combining accent counts once.
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

QList<Location> LocationSearch::uniqueLocations(const QList<GeocodedPlace>& places)
{
    QList<Location> kept;
    QSet<QString> names;
    for (const GeocodedPlace& place : places) {
        Location location = Location::fromGeocodedPlace(place);
        // Duplicates are judged by longName alone, so of two places sharing a long name the first
        // one's details are kept.
        if (names.contains(location.longName))
            continue;
        names.insert(location.longName);
        kept.append(std::move(location));
    }
    return kept;
}

void LocationSearch::search(const QString& text)
{
    // Every search, the short ones too, outdates the answers still on their way.
    const quint64 generation = ++m_generation;
    // For example "ab" clears the list at once and sends no request, yet still outdates answers in
    // flight.
    if (graphemeCount(text) < kMinimumLength) {
        setLocations({});
        return;
    }
    // Counted before the request; each answer or cancellation takes one off in finishSearch.
    setPending(m_pending + 1);
    // Not `then(this, ...)`: Qt 6.4 asserts when that context is gone before the answer comes,
    // and the page may close with a search out.
    const QPointer<LocationSearch> self(this);
    geocoder()
        .search(text)
        .then([self, generation](const Geocoder::SearchResult& result) {
            if (self)
                self->finishSearch(generation, result);
        })
        .onCanceled([self] {
            // Generation 0 never matches, since m_generation is at least 1 once any search ran, so
            // a cancellation only lowers the pending count.
            if (self)
                self->finishSearch(0, std::unexpected(Error{QStringLiteral("cancelled")}));
        });
}

void LocationSearch::finishSearch(quint64 generation, const Geocoder::SearchResult& result)
{
    // Every answer lowers the count, stale or not, so the indicator stays on while any search is
    // out.
    setPending(m_pending - 1);
    // A failed search keeps what is shown.
    if (generation == m_generation && result)
        setLocations(uniqueLocations(*result));
}

void LocationSearch::select(int index)
{
    if (index < 0 || index >= m_locations.size())
        return;
    const QPointer<LocationSearch> self(this);
    // The QPointer guard drops the announcement if the page is gone before the time zone arrives.
    m_locations.at(index).updatingTimeZoneIfNeeded(geocoder()).then([self](const Location& place) {
        if (self)
            Q_EMIT self->locationSelected(QVariantMap(place.components()));
    });
}

void LocationSearch::setLocations(QList<Location> locations)
{
    // An equal list emits nothing, so an identical answer does not rebuild the view.
    if (m_locations == locations)
        return;
    m_locations = std::move(locations);
    Q_EMIT locationsChanged();
}

void LocationSearch::setPending(int pending)
{
    const bool was = showLoadingIndicator();
    m_pending = pending;
    // Signals only when the count crosses between zero and positive: going from 1 to 2 stays
    // silent.
    if (was != showLoadingIndicator())
        Q_EMIT showLoadingIndicatorChanged();
}

} // namespace Tirvelle
