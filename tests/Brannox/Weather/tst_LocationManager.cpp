/*
 * Drives LocationManager against two loopback HTTPS servers that play the address echo and
 * geolocation services, with a manual clock and fresh settings for each test. A lookup first GETs
 * the echo for the public address, then POSTs that address as a one-element JSON array to the
 * geolocation service and builds a Location from the first record. The tests cover the exact
 * requests, one result shared for 12 hours, storing it under "kUserDefaultsLocation" for the next
 * run, falling back to the stored place on each kind of bad reply, waiting while offline, and
 * cancelling when the manager is destroyed. The shared network session and clock are swapped in
 * and put back afterwards.
 */
#include "tests/Support/TestMain.h"

#include "Brannox/Foundation/Clock.h"
#include "Brannox/Foundation/CodableUserDefault.h"
#include "Brannox/Foundation/UserDefaults.h"
#include "Brannox/Weather/LocationManager.h"
#include "Brannox/Weather/NetworkSession.h"
#include "tests/Support/FakeNetworkStatusMonitor.h"
#include "tests/Support/LoopbackHttpsServer.h"
#include "tests/Support/LoopbackServer.h"
#include "tests/Support/ManualClock.h"

#include <optional>

using namespace Brannox;
using namespace Tirvelle::Test;

namespace {

// Every test's manual clock starts here, so the hour advances below count from this instant.
const QDateTime start(QDate(2026, 3, 14), QTime(9, 30), Qt::UTC);
// A well-formed geolocation record; the failure rows build bad replies from it by replacing text.
const QByteArray milanoRecord =
    R"({"status":"success","city":"Milano","country":"Italy","countryCode":"IT","lat":45.4643,"lon":9.1895,"timezone":"Europe/Rome","regionName":"Lombardy","query":"203.0.113.7"})";
// What the record should become: the long name joins city, region and country as "city, region
// country", and the coordinates and zone are taken as given.
const Location milano{QStringLiteral("Milano"),
                      QStringLiteral("Milano, Lombardy Italy"),
                      QStringLiteral("IT"),
                      {45.4643, 9.1895},
                      QStringLiteral("Europe/Rome")};

// Spins the event loop for up to 15 seconds so network replies can arrive; on timeout it only
// warns and still asks for the result, which QFuture then waits for.
template<typename T>
T waited(QFuture<T> future)
{
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 15000))
        qWarning("the future did not finish");
    return future.result();
}

} // namespace

class LocationManagerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // One session for the whole run, bound to the fake network monitor and trusting the
        // loopback servers' certificates; the session it replaces is kept so cleanupTestCase can
        // put it back.
        m_session.emplace(m_network);
        m_session->setSslConfiguration(LoopbackHttpsServer::clientConfiguration());
        m_previousSession = NetworkSession::setShared(&*m_session);
    }

    void cleanupTestCase() { NetworkSession::setShared(m_previousSession); }

    void init()
    {
        // A fresh clock per test; cleanup restores the previous shared clock before the next init
        // replaces this object, so the shared pointer never refers to a destroyed clock.
        m_clock.emplace(start);
        m_previousClock = Clock::setShared(&*m_clock);
        m_settings.emplace();
        // The replies live in members that the server handlers read on each request, so a test can
        // change them after init and the next request sees the change.
        m_echoReply = R"({"ip":"203.0.113.7"})";
        m_geoReply = '[' + milanoRecord + ']';
        m_echo.emplace([this](const HttpRequest&) { return HttpResponse{200, m_echoReply}; });
        m_geolocation.emplace([this](const HttpRequest&) { return HttpResponse{200, m_geoReply}; });
        // Both service URLs are read from settings, so pointing these entries at the loopback
        // servers redirects the manager.
        m_settings->setObject(QString(LocationManager::kAddressServiceKey),
                              m_echo->url(QStringLiteral("/?format=json")));
        m_settings->setObject(QString(LocationManager::kGeolocationServiceKey),
                              m_geolocation->url(QStringLiteral("/batch")));
    }

    void cleanup() { Clock::setShared(m_previousClock); }

    // Checks the exact requests: one GET to the echo with its format query, then one POST to
    // /batch whose body is the address as a JSON array.
    void lookupAsTheServicesExpectIt()
    {
        LocationManager manager(*m_settings);
        QCOMPARE(waited(manager.currentLocation()), std::optional(milano));
        QCOMPARE(m_echo->requests().size(), 1);
        QCOMPARE(m_echo->requests().first().method, "GET");
        QCOMPARE(m_echo->requests().first().target, "/?format=json");
        QCOMPARE(m_geolocation->requests().size(), 1);
        const HttpRequest& post = m_geolocation->requests().first();
        QCOMPARE(post.method, "POST");
        QCOMPARE(post.target, "/batch");
        QCOMPARE(post.body, R"(["203.0.113.7"])");
    }

    // One lookup serves 12 hours of callers; stored where the next run finds it.
    void sharedAndStored()
    {
        {
            LocationManager manager(*m_settings);
            const auto first = manager.currentLocation();
            // Both calls are made before the first finishes, and the request counts below show
            // that one lookup serves them.
            const auto second = manager.currentLocation();
            QCOMPARE(waited(first), std::optional(milano));
            QCOMPARE(waited(second), std::optional(milano));
            // One hour on, the result is still shared, so no new request is sent.
            m_clock->advance(std::chrono::hours(1));
            QCOMPARE(waited(manager.currentLocation()), std::optional(milano));
            QCOMPARE(m_echo->requests().size(), 1);
            QCOMPARE(m_geolocation->requests().size(), 1);

            // At 12 hours in total the shared result has expired, so a second echo request goes
            // out.
            m_clock->advance(std::chrono::hours(11));
            QCOMPARE(waited(manager.currentLocation()), std::optional(milano));
            QCOMPARE(m_echo->requests().size(), 2);
        }
        // Once the manager is gone, the place is found in settings under this key, read back as an
        // optional Location.
        const CodableUserDefault<std::optional<Location>> stored(
            QStringLiteral("kUserDefaultsLocation"), std::nullopt, *m_settings);
        QCOMPARE(stored.value(), std::optional(milano));

        // A later run whose lookup fails answers with the stored place.
        m_echoReply = "{}";
        LocationManager nextRun(*m_settings);
        QCOMPARE(waited(nextRun.currentLocation()), std::optional(milano));
    }

    // Each row breaks one reply; an empty column keeps that service's good reply set in init.
    void failuresAnswerWithTheStoredPlace_data()
    {
        QTest::addColumn<QByteArray>("echo");
        QTest::addColumn<QByteArray>("geolocation");
        QTest::newRow("echo without ip")
            << QByteArray(R"({"address":"203.0.113.7"})") << QByteArray();
        QTest::newRow("ip as number") << QByteArray(R"({"ip":3})") << QByteArray();
        QTest::newRow("echo not JSON") << QByteArray("busy") << QByteArray();
        QTest::newRow("no records") << QByteArray() << QByteArray("[]");
        QTest::newRow("record without regionName")
            << QByteArray()
            << QByteArray(
                   R"([{"city":"Milano","country":"Italy","countryCode":"IT","lat":45.4,"lon":9.1,"timezone":"Europe/Rome"}])");
        // A latitude of 145 is out of range, so the record is refused even though its JSON is well
        // formed.
        QTest::newRow("latitude off the globe")
            << QByteArray()
            << QByteArray(milanoRecord).replace("45.4643", "145.4643").prepend('[').append(']');
        // A country code containing "&" is refused.
        QTest::newRow("country code with &")
            << QByteArray()
            << QByteArray(milanoRecord).replace(R"("IT")", R"("I&T")").prepend('[').append(']');
        // The address goes on as the next request's body; names are stored.
        QTest::newRow("ip not an address")
            << QByteArray(R"({"ip":"203.0.113.7, and more"})") << QByteArray();
        // An address of 100,000 digits is refused even though it is text under "ip".
        QTest::newRow("ip over the size cap")
            << "{\"ip\":\"" + QByteArray(100'000, '1') + "\"}" << QByteArray();
        // A city name of 201 characters is refused.
        QTest::newRow("city name too long")
            << QByteArray()
            << QByteArray(milanoRecord)
                   .replace("\"Milano\"", "\"" + QByteArray(201, 'M') + "\"")
                   .prepend('[')
                   .append(']');
        // A zone name that is not a real zone is refused.
        QTest::newRow("unknown zone") << QByteArray()
                                      << QByteArray(milanoRecord)
                                             .replace("Europe/Rome", "Europe/Milano")
                                             .prepend('[')
                                             .append(']');
    }

    void failuresAnswerWithTheStoredPlace()
    {
        QFETCH(QByteArray, echo);
        QFETCH(QByteArray, geolocation);
        if (!echo.isEmpty())
            m_echoReply = echo;
        if (!geolocation.isEmpty())
            m_geoReply = geolocation;

        // A failed first run answers with nothing and stores nothing, so no settings key is
        // created.
        LocationManager firstRun(*m_settings);
        QVERIFY(!waited(firstRun.currentLocation()));
        QVERIFY(!m_settings->contains(QStringLiteral("kUserDefaultsLocation")));

        // Once a place is stored, a later run with the same bad replies answers with it instead.
        CodableUserDefault<std::optional<Location>> stored(QStringLiteral("kUserDefaultsLocation"),
                                                           std::nullopt, *m_settings);
        stored.setValue(Location::lasVegas());
        LocationManager laterRun(*m_settings);
        QCOMPARE(waited(laterRun.currentLocation()), std::optional(Location::lasVegas()));
    }

    void errorTexts()
    {
        // A mistyped address and an empty record list report the same error text.
        QCOMPARE(LocationManager::addressFromReply(R"({"ip":3})").error().text,
                 "Server data is incorrect format");
        QCOMPARE(LocationManager::locationFromReply("[]").error().text,
                 "Server data is incorrect format");
    }

    void firstRecordCounts()
    {
        // Two records, the second with a different city; the answer is built from the first.
        m_geoReply =
            '[' + milanoRecord + ',' + QByteArray(milanoRecord).replace("Milano", "Roma") + ']';
        LocationManager manager(*m_settings);
        QCOMPARE(waited(manager.currentLocation()), std::optional(milano));
    }

    // A failed lookup is not shared for 12 hours: the next call looks again.
    void failedLookupIsNotKept()
    {
        // The first lookup fails on an echo reply that has no address.
        m_echoReply = "{}";
        LocationManager manager(*m_settings);
        QVERIFY(!waited(manager.currentLocation()));
        m_echoReply = R"({"ip":"203.0.113.7"})";
        // Only a minute later, far inside 12 hours, the manager asks again because the failure was
        // not shared; the echo count of two shows it.
        m_clock->advance(std::chrono::minutes(1));
        QCOMPARE(waited(manager.currentLocation()), std::optional(milano));
        QCOMPARE(m_echo->requests().size(), 2);
    }

    // The geolocation service answers free accounts only over plain HTTP, so that is its
    // default; HTTPS set in its place works too. The echo service stays HTTPS only.
    void geolocationOverPlainHttp()
    {
        // The built-in geolocation default is plain HTTP with the /batch path.
        const QUrl fallback(QString(LocationManager::kDefaultGeolocationService));
        QCOMPARE(fallback.scheme(), QStringLiteral("http"));
        QCOMPARE(fallback.path(), QStringLiteral("/batch"));

        // A plain, non-TLS loopback server stands in for the geolocation service here.
        LoopbackServer plain;
        plain.answer(QStringLiteral("/batch"), {200, "application/json", m_geoReply});
        m_settings->setObject(QString(LocationManager::kGeolocationServiceKey),
                              plain.url(QStringLiteral("/batch")).toString());
        LocationManager manager(*m_settings);
        QCOMPARE(waited(manager.currentLocation()), std::optional(milano));
        QCOMPARE(plain.requests(QStringLiteral("/batch")), 1);

        // Plain HTTP for the echo is not even tried.
        m_settings->setObject(QString(LocationManager::kAddressServiceKey),
                              plain.url(QStringLiteral("/?format=json")).toString());
        // Thirteen hours passes the 12 hours a lookup is shared, so the address is fetched again;
        // the failure shows the changed echo setting was read, and the zero count shows it was
        // refused before any request.
        m_clock->advance(std::chrono::hours(13));
        QVERIFY(!waited(manager.publicIPAddress()));
        QCOMPARE(plain.requests(QStringLiteral("/?format=json")), 0);
    }

    void offlineWaits()
    {
        m_network.setReachable(false);
        // The guard restores reachability even when a check below returns early, since this
        // monitor backs the shared session used by every later test.
        const auto restore = qScopeGuard([&] { m_network.setReachable(true); });
        LocationManager manager(*m_settings);
        const auto first = manager.currentLocation();
        const auto second = manager.currentLocation();
        // After 200 ms offline nothing has finished and nothing has been sent: the lookup waits
        // instead of failing.
        QTest::qWait(200);
        QVERIFY(!first.isFinished());
        QCOMPARE(m_echo->requests().size(), 0);
        // Once the network is back, a single echo request answers both waiting callers.
        m_network.setReachable(true);
        QCOMPARE(waited(first), std::optional(milano));
        QCOMPARE(waited(second), std::optional(milano));
        QCOMPARE(m_echo->requests().size(), 1);
    }

    // Quitting tears the manager down while its lookup waits for the network: the callers'
    // futures end cancelled, nothing runs on the manager's remains.
    void managerGoneWhileLookupWaits()
    {
        m_network.setReachable(false);
        const auto restore = qScopeGuard([&] { m_network.setReachable(true); });
        // Made on the heap so it can be destroyed while both futures still wait.
        auto* manager = new LocationManager(*m_settings);
        const auto first = manager->currentLocation();
        const auto second = manager->currentLocation();
        delete manager;
        // Destroying the manager must finish both futures as cancelled instead of leaving them
        // pending.
        QTRY_VERIFY(first.isFinished() && second.isFinished());
        QVERIFY(first.isCanceled() && second.isCanceled());
        // Coming back online afterwards must not start the abandoned lookup.
        m_network.setReachable(true);
        QCOMPARE(m_echo->requests().size(), 0);
    }

private:
    // Declared first so it outlives the session bound to it; the offline tests switch its
    // reachability.
    FakeNetworkStatusMonitor m_network;
    // Built once in initTestCase and installed as the shared session for the whole run.
    std::optional<NetworkSession> m_session;
    // The shared session from before initTestCase, put back by cleanupTestCase.
    NetworkSession* m_previousSession = nullptr;
    std::optional<ManualClock> m_clock;
    Clock* m_previousClock = nullptr;
    // Recreated in each init; it holds the service URLs and receives the stored place.
    std::optional<UserDefaults> m_settings;
    std::optional<LoopbackHttpsServer> m_echo;
    std::optional<LoopbackHttpsServer> m_geolocation;
    // Bodies the two servers send back, read at request time.
    QByteArray m_echoReply;
    QByteArray m_geoReply;
};

TIRVELLE_TEST_MAIN(LocationManagerTest)
#include "tst_LocationManager.moc"
