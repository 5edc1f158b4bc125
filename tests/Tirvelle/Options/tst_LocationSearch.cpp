/*
 * Tests LocationSearch as the place page drives it: text waits for a quiet period on a shared
 * manual clock before a search is made through a fake geocoder. Answers come back through queued
 * continuations, so settle() runs them. Each test answers the recorded searches or zone lookups by
 * hand, in any order, which lets it check debouncing, the three-grapheme minimum, merging of
 * duplicate names, dropping of late answers and the loading flag.
 */
#include "Tirvelle/Options/LocationSearch.h"
#include "tests/Support/FakeGeocoder.h"
#include "tests/Support/ManualClock.h"
#include "tests/Support/TestMain.h"

#include <QSignalSpy>

using namespace Brannox;
using namespace std::chrono_literals;
using Tirvelle::LocationSearch;
using Tirvelle::Test::FakeGeocoder;
using Tirvelle::Test::ManualClock;
using Tirvelle::Test::SharedClockScope;

namespace {

GeocodedPlace place(const QString& name, const QString& title,
                    std::optional<QString> zone = QStringLiteral("Europe/Rome"))
{
    // Every place is in Italy, and the given title becomes the location's long name, which the
    // tests compare. The zone defaults to a value, so a test passes nullopt to force a zone
    // lookup.
    return {name, {}, QStringLiteral("Italy"), title, QStringLiteral("IT"), {45, 9}, zone};
}

QStringList longNames(const LocationSearch& search)
{
    QStringList names;
    for (const Location& location : search.locations())
        names.append(location.longName);
    return names;
}

} // namespace

// The search as the place page drives it, on a manual clock and a geocoder answered by hand.
class LocationSearchTest : public QObject
{
    Q_OBJECT

private:
    ManualClock m_clock;
    // Declared after m_clock so the clock exists before the scope installs it, and the scope is
    // destroyed before the clock.
    SharedClockScope m_scope{m_clock};
    FakeGeocoder m_geocoder;

    // Lets the queued continuations of finished answers run.
    static void settle() { QCoreApplication::processEvents(); }

private Q_SLOTS:
    void init()
    {
        // The fake keeps requests across tests, so clearing them lets each test index from the
        // first search.
        m_geocoder.searches.clear();
        m_geocoder.lookups.clear();
    }

    void graphemeCount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::newRow("letters") << "Rom" << 3;
        QTest::newRow("blanks") << "   " << 3;
        // Each letter with a combining accent counts as one, so this four-unit string has a count
        // of 2.
        QTest::newRow("combining accents") << QString::fromUtf8("e\xCC\x81"
                                                                "e\xCC\x81")
                                           << 2;
        // Two flags are eight UTF-16 units.
        QTest::newRow("flags") << QString::fromUtf8("\xF0\x9F\x87\xAE\xF0\x9F\x87\xB9"
                                                    "\xF0\x9F\x87\xAE\xF0\x9F\x87\xB9")
                               << 2;
        QTest::newRow("empty") << "" << 0;
    }

    void graphemeCount()
    {
        QFETCH(QString, text);
        QTEST(LocationSearch::graphemeCount(text), "count");
    }

    void searchesOnceTheTextRests()
    {
        LocationSearch search(&m_geocoder, nullptr);
        // Each edit comes 299 ms after the last and restarts the wait, so no search starts during
        // the typing.
        for (const char* text : {"R", "Ro", "Rom", "Roma", "Romag"}) {
            search.setSearchText(text);
            m_clock.advance(299ms);
        }
        QVERIFY(m_geocoder.searches.isEmpty());
        // One more millisecond makes 300 ms since the last edit: a single search starts, for the
        // latest text only.
        m_clock.advance(1ms);
        QCOMPARE(m_geocoder.searches.size(), 1);
        QCOMPARE(m_geocoder.searches.first().query, "Romag");
        QVERIFY(search.showLoadingIndicator());
    }

    void shortTextClearsWithoutSearching_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("searched");
        QTest::newRow("two letters") << "Ro" << false;
        QTest::newRow("three letters") << "Rom" << true;
        // Length is counted before trimming, so three blanks or one letter between two blanks
        // reach the three-grapheme minimum.
        QTest::newRow("untrimmed blanks") << "   " << true;
        QTest::newRow("one letter in blanks") << " R " << true;
        // Four UTF-16 units but two graphemes, so this text is below the minimum and clears the
        // list.
        QTest::newRow("two accented letters") << QString::fromUtf8("e\xCC\x81"
                                                                   "e\xCC\x81")
                                              << false;
    }

    void shortTextClearsWithoutSearching()
    {
        QFETCH(QString, text);
        QFETCH(bool, searched);
        LocationSearch search(&m_geocoder, nullptr);
        search.setSearchText(QStringLiteral("Milan"));
        m_clock.advance(300ms);
        m_geocoder.searches.first().answer(QList{place("Milan", "Milan, Italy")});
        settle();
        QCOMPARE(longNames(search), QStringList{"Milan, Italy"});

        search.setSearchText(text);
        m_clock.advance(300ms);
        QCOMPARE(m_geocoder.searches.size(), searched ? 2 : 1);
        if (searched) {
            QCOMPARE(m_geocoder.searches.last().query, text);
        } else {
            QVERIFY(search.locations().isEmpty());
            QVERIFY(!search.showLoadingIndicator());
        }
    }

    void firstOfEachLongNameIsKept()
    {
        LocationSearch search(&m_geocoder, nullptr);
        search.setSearchText(QStringLiteral("Milan"));
        m_clock.advance(300ms);
        m_geocoder.searches.first().answer(QList{
            place("A", "Milan, Italy"), place("B", "Milano, Italy"), place("C", "Milan, Italy"),
            place("D", "Milan, Michigan"), place("E", "Milano, Italy")});
        settle();
        // Duplicates are removed by long name, keeping the first of each in answer order, so
        // shortName A survives rather than C.
        QCOMPARE(longNames(search),
                 (QStringList{"Milan, Italy", "Milano, Italy", "Milan, Michigan"}));
        QCOMPARE(search.locations().first().shortName, "A");
        QCOMPARE(search.locationComponents().first().toMap().value("country").toString(),
                 "Milan, Italy");
        QVERIFY(!search.showLoadingIndicator());
    }

    // The last search started wins: an older answer arriving later is dropped.
    void supersededAnswerIsDropped()
    {
        LocationSearch search(&m_geocoder, nullptr);
        search.setSearchText(QStringLiteral("Mila"));
        m_clock.advance(300ms);
        search.setSearchText(QStringLiteral("Milano"));
        m_clock.advance(300ms);
        QCOMPARE(m_geocoder.searches.size(), 2);

        m_geocoder.searches.at(1).answer(QList{place("Milano", "Milano, Italy")});
        settle();
        QCOMPARE(longNames(search), QStringList{"Milano, Italy"});
        // The indicator stays on while the older search is still out, even though the newer answer
        // is already shown.
        QVERIFY(search.showLoadingIndicator());
        m_geocoder.searches.at(0).answer(QList{place("Milan", "Milan, Italy")});
        settle();
        // The late older answer leaves the list alone but still counts as finished, which turns
        // the indicator off.
        QCOMPARE(longNames(search), QStringList{"Milano, Italy"});
        QVERIFY(!search.showLoadingIndicator());
    }

    void answerAfterAClearedListIsDropped()
    {
        LocationSearch search(&m_geocoder, nullptr);
        search.setSearchText(QStringLiteral("Milan"));
        m_clock.advance(300ms);
        // Two letters clear the list, so the answer to the earlier search must not bring results
        // back.
        search.setSearchText(QStringLiteral("Mi"));
        m_clock.advance(300ms);
        m_geocoder.searches.first().answer(QList{place("Milan", "Milan, Italy")});
        settle();
        QVERIFY(search.locations().isEmpty());
    }

    // The page closes with a search and a zone lookup out; their answers come to nobody.
    void answersAfterThePageClosed()
    {
        auto search = std::make_unique<LocationSearch>(&m_geocoder, nullptr);
        search->setSearchText(QStringLiteral("Milan"));
        m_clock.advance(300ms);
        // With no zone, select(0) must ask for one, leaving a lookup out alongside the second
        // search.
        m_geocoder.searches.first().answer(QList{place("Milan", "Milan, Italy", std::nullopt)});
        settle();
        search->select(0);
        search->setSearchText(QStringLiteral("Milano"));
        m_clock.advance(300ms);
        QCOMPARE(m_geocoder.searches.size(), 2);
        QCOMPARE(m_geocoder.lookups.size(), 1);
        search.reset();
        // Both answers reach a search that no longer exists; the test checks they are delivered
        // and processed without it.
        m_geocoder.searches.last().answer(QList{place("Milano", "Milano, Italy")});
        m_geocoder.lookups.first().answer(QStringLiteral("Europe/Rome"));
        settle();
        // A promise dropped unanswered cancels its search.
        m_geocoder.searches.clear();
    }

    void failedSearchKeepsTheList()
    {
        LocationSearch search(&m_geocoder, nullptr);
        QSignalSpy loading(&search, &LocationSearch::showLoadingIndicatorChanged);
        search.setSearchText(QStringLiteral("Milan"));
        m_clock.advance(300ms);
        m_geocoder.searches.first().answer(QList{place("Milan", "Milan, Italy")});
        settle();
        search.setSearchText(QStringLiteral("Milanx"));
        m_clock.advance(300ms);
        // A failed search keeps the previous results and still turns the indicator off.
        m_geocoder.searches.last().answer(std::unexpected(Error{QStringLiteral("offline")}));
        settle();
        QCOMPARE(longNames(search), QStringList{"Milan, Italy"});
        QVERIFY(!search.showLoadingIndicator());
        // Four changes: on and off for the first search, then on and off for the failed one.
        QCOMPARE(loading.count(), 4);
    }

    void selectingResolvesAMissingZone_data()
    {
        QTest::addColumn<std::optional<QString>>("ownZone");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<QString>("zone");
        QTest::newRow("own zone") << std::optional<QString>("Europe/Rome") << false
                                  << std::optional<QString>() << "Europe/Rome";
        QTest::newRow("resolved") << std::optional<QString>() << true
                                  << std::optional<QString>("Europe/Rome") << "Europe/Rome";
        QTest::newRow("not found")
            << std::optional<QString>() << true << std::optional<QString>() << "";
    }

    void selectingResolvesAMissingZone()
    {
        QFETCH(std::optional<QString>, ownZone);
        QFETCH(bool, asks);
        QFETCH(std::optional<QString>, answer);
        LocationSearch search(&m_geocoder, nullptr);
        QSignalSpy selected(&search, &LocationSearch::locationSelected);
        search.setSearchText(QStringLiteral("Milan"));
        m_clock.advance(300ms);
        m_geocoder.searches.first().answer(QList{place("Milan", "Milan, Italy", ownZone)});
        settle();

        search.select(0);
        // A lookup is asked only when the place has no zone of its own.
        QCOMPARE(m_geocoder.lookups.size(), asks ? 1 : 0);
        if (asks)
            m_geocoder.lookups.takeFirst().answer(answer);
        // The selection arrives after the queued lookup answer, so the test waits for it.
        QTRY_COMPARE(selected.size(), 1);
        const Location chosen = Location::fromComponents(selected.first().first().toMap());
        QCOMPARE(chosen.shortName, "Milan");
        QCOMPARE(chosen.longName, "Milan, Italy");
        // A lookup that finds nothing gives an empty zone, not a default one.
        QTEST(chosen.timezone, "zone");
    }
};

TIRVELLE_TEST_MAIN(LocationSearchTest)
#include "tst_LocationSearch.moc"
