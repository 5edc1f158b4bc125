#pragma once

#include "Brannox/Foundation/Clock.h"
#include "Brannox/Weather/Geocoder.h"
#include "Brannox/Weather/Location.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace Tirvelle {

/// What the place-search page shows and does: the search text, the places found, and the
/// loading state. The text is searched once it has rested for 300 ms on the steady clock; a
/// text under three characters (grapheme clusters, untrimmed) clears the list instead. Places
/// with a long name already listed are left out. When searches overlap, only the last one
/// started is shown: an older answer arriving later is dropped. Choosing a place fills in its
/// time zone through the geocoder when it has none, then announces it. The geocoder's futures
/// finish on this thread.
class LocationSearch : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    // Each place in its components form ("city", "country" = the long name, ...).
    Q_PROPERTY(QVariantList locations READ locationComponents NOTIFY locationsChanged)
    Q_PROPERTY(
        bool showLoadingIndicator READ showLoadingIndicator NOTIFY showLoadingIndicatorChanged)

public:
    static constexpr Brannox::Clock::Duration kDebounce = std::chrono::milliseconds(300);
    static constexpr int kMinimumLength = 3;

    /// `geocoder` none: the shared one, asked at the first search.
    explicit LocationSearch(QObject* parent = nullptr);
    LocationSearch(Brannox::Geocoder* geocoder, QObject* parent);
    ~LocationSearch() override;

    QString searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    const QList<Brannox::Location>& locations() const { return m_locations; }
    QVariantList locationComponents() const;
    bool showLoadingIndicator() const { return m_pending > 0; }

    /// The user-perceived characters of `text`.
    static int graphemeCount(const QString& text);
    /// `places` as locations, the first of each long name kept, in order.
    static QList<Brannox::Location> uniqueLocations(const QList<Brannox::GeocodedPlace>& places);

    /// Completes the place at `index` of the list and announces it with `locationSelected`.
    Q_INVOKABLE void select(int index);
    /// Runs one search for `text` now, as the rested text does.
    void search(const QString& text);

Q_SIGNALS:
    void searchTextChanged();
    void locationsChanged();
    void showLoadingIndicatorChanged();
    /// The chosen place in its components form, its time zone filled in where one was found.
    void locationSelected(const QVariantMap& location);

private:
    Brannox::Geocoder& geocoder() const;
    void restartDebounce();
    void finishSearch(quint64 generation, const Brannox::Geocoder::SearchResult& result);
    void setLocations(QList<Brannox::Location> locations);
    void setPending(int pending);

    Brannox::Geocoder* m_geocoder = nullptr;
    QString m_searchText;
    QList<Brannox::Location> m_locations;
    int m_pending = 0;
    quint64 m_generation = 0;
    std::unique_ptr<Brannox::ClockTimer> m_debounce;
};

} // namespace Tirvelle
