#include "tests/Support/StandardOutputCapture.h"
#include "tests/Support/TestMain.h"

#include "Brannox/Foundation/Clock.h"
#include "Brannox/Weather/Location.h"
#include "Brannox/Weather/NetworkSession.h"
#include "Brannox/Weather/WeatherManager.h"
#include "Brannox/Weather/WeatherWidgetPlaces.h"
#include "tests/Brannox/Weather/WeatherReplyFixture.h"
#include "tests/Brannox/Weather/WeatherTestAccount.h"
#include "tests/Support/FakeNetworkStatusMonitor.h"
#include "tests/Support/LoopbackHttpsServer.h"
#include "tests/Support/ManualClock.h"

#include <QPromise>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

#include <memory>

using Tirvelle::Test::captureStdout;
using namespace Brannox;
using namespace Tirvelle::Test;
using ForecastResult = WeatherManager::ForecastResult;

namespace {

const QDateTime start(QDate(2026, 3, 14), QTime(9, 30), Qt::UTC);

Location named(const QString& name, const Coordinates& coordinates)
{
    return {name, name, QStringLiteral("IT"), coordinates, QStringLiteral("Europe/Rome")};
}

// Requests that finish when the test says so.
struct FakeProvider
{
    QList<Location> asked;
    QList<std::shared_ptr<QPromise<ForecastResult>>> pending;

    WeatherManager::Provider provider()
    {
        return [this](const Location& location) {
            asked.append(location);
            auto promise = std::make_shared<QPromise<ForecastResult>>();
            promise->start();
            pending.append(promise);
            return promise->future();
        };
    }

    void finish(int index, ForecastResult result)
    {
        pending.at(index)->addResult(std::move(result));
        pending.at(index)->finish();
    }
};

template<typename T>
T waited(QFuture<T> future)
{
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 15000))
        qWarning("the future did not finish");
    return future.result();
}

} // namespace

class WeatherManagerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_clock.emplace(start);
        m_previousClock = Clock::setShared(&*m_clock);
    }

    void cleanup()
    {
        Clock::setShared(m_previousClock);
        for (const Coordinates& coordinates : std::as_const(m_registered))
            WeatherWidgetPlaces::shared().remove(coordinates);
        m_registered.clear();
    }

    void lifetimeByNumberOfPlaces_data()
    {
        QTest::addColumn<int>("places");
        QTest::addColumn<qint64>("lifetime");
        QTest::newRow("none") << 0 << qint64(7140);
        QTest::newRow("4") << 4 << qint64(7140);
        QTest::newRow("5") << 5 << qint64(14340);
        QTest::newRow("8") << 8 << qint64(14340);
        QTest::newRow("9") << 9 << qint64(28740);
        QTest::newRow("15") << 15 << qint64(28740);
        QTest::newRow("16") << 16 << qint64(57540);
        QTest::newRow("31") << 31 << qint64(57540);
        QTest::newRow("32") << 32 << qint64(115140);
        QTest::newRow("40") << 40 << qint64(115140);
    }

    // An entry serves every call before its deadline; the call at the deadline asks again.
    void lifetimeByNumberOfPlaces()
    {
        QFETCH(int, places);
        QFETCH(qint64, lifetime);
        for (int index = 0; index < places; ++index)
            registerPlace({double(index), 1});
        // A second widget at a place already listed adds no place.
        registerPlace({0, 1});
        QCOMPARE(WeatherWidgetPlaces::shared().count(), places == 0 ? 1 : places);

        FakeProvider provider;
        WeatherManager manager(provider.provider());
        const Location milano = Location::milano();
        QCOMPARE(manager.cacheLifetime(), lifetime);
        manager.forecast(milano);
        provider.finish(0, Forecast{});
        m_clock->advance(std::chrono::seconds(lifetime - 1));
        QVERIFY(waited(manager.forecast(milano)));
        QCOMPARE(provider.asked.size(), 1);
        m_clock->advance(std::chrono::seconds(1));
        manager.forecast(milano);
        QCOMPARE(provider.asked.size(), 2);
        // Qt 6.4 requires a continuation's context to outlive the work.
        provider.finish(1, Forecast{});
    }

    void placesWithEqualCoordinatesShareOneForecast()
    {
        FakeProvider provider;
        WeatherManager manager(provider.provider());
        const auto first = manager.forecast(named("Milano", {45.5, 9.25}));
        const auto second = manager.forecast(named("Milan", {45.5, 9.25}));
        const auto elsewhere = manager.forecast(named("Milano", {45.5, 9.250000000000002}));
        QCOMPARE(provider.asked.size(), 2);
        provider.finish(0, Forecast{provider.asked.at(0).shortName});
        QCOMPARE(waited(first)->locationName, "Milano");
        QCOMPARE(waited(second)->locationName, "Milano");
        QVERIFY(!elsewhere.isFinished());
        provider.finish(1, Forecast{});
    }

    // Each caller's own continuation runs: they do not share one future.
    void everyCallerIsAnswered()
    {
        FakeProvider provider;
        WeatherManager manager(provider.provider());
        int answered = 0;
        manager.forecast(Location::milano()).then(this, [&](const ForecastResult&) { ++answered; });
        manager.forecast(Location::milano()).then(this, [&](const ForecastResult&) { ++answered; });
        provider.finish(0, Forecast{});
        QTRY_COMPARE(answered, 2);
        manager.forecast(Location::milano()).then(this, [&](const ForecastResult&) { ++answered; });
        QTRY_COMPARE(answered, 3);
    }

    // A failure reaches every caller waiting for it, and the next call asks again instead of
    // getting the old error for hours.
    void failureIsNotKept()
    {
        FakeProvider provider;
        WeatherManager manager(provider.provider());
        const auto first = manager.forecast(Location::milano());
        const auto second = manager.forecast(Location::milano());
        provider.finish(0, std::unexpected(Error{QStringLiteral("Bad server response")}));
        QCOMPARE(waited(first).error().text, "Bad server response");
        QCOMPARE(waited(second).error().text, "Bad server response");
        QCOMPARE(provider.asked.size(), 1);

        m_clock->advance(std::chrono::seconds(1));
        const auto third = manager.forecast(Location::milano());
        QCOMPARE(provider.asked.size(), 2);
        provider.finish(1, Forecast{QStringLiteral("Milano")});
        QVERIFY(waited(third));
    }

    void currentWeatherOfAForecast()
    {
        FakeProvider provider;
        WeatherManager manager(provider.provider());
        const auto known = manager.current(Location::milano());
        const auto unknown = manager.current(Location::lasVegas());
        Forecast rain{QStringLiteral("Milano"), QStringLiteral("Rain")};
        rain.icon = QStringLiteral("cloud.rain.fill");
        provider.finish(0, rain);
        provider.finish(1, Forecast{QStringLiteral("Las Vegas")});
        QCOMPARE(*waited(known),
                 (Weather{QStringLiteral("Rain"), QStringLiteral("cloud.rain.fill")}));
        QCOMPARE(*waited(unknown), Weather{});
    }

    // Through the real request: two widgets asking at once cause one request to the service.
    void concurrentCallersShareOneRequest()
    {
        Clock::setShared(m_previousClock);
        WeatherTestAccount account;
        LoopbackHttpsServer server([](const HttpRequest&) {
            return HttpResponse{200, WeatherReplyFixture::text(WeatherReplyFixture::reply(start)),
                                300};
        });
        account.account.host = server.host();
        account.store(UserDefaults::standard());
        FakeNetworkStatusMonitor network;
        NetworkSession session(network);
        session.setSslConfiguration(LoopbackHttpsServer::clientConfiguration());
        auto* previousSession = NetworkSession::setShared(&session);
        const auto restore = qScopeGuard([&] { NetworkSession::setShared(previousSession); });

        WeatherManager manager;
        const auto first = manager.forecast(Location::milano());
        const auto second = manager.forecast(Location::milano());
        QVERIFY(waited(first));
        QVERIFY(waited(second));
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(waited(second)->temperature, 12.75);
    }

    // Quitting tears the manager down while requests are out: their answers still reach the
    // callers, and nothing runs on the manager's remains.
    void managerGoneWhileRequestsWait()
    {
        FakeProvider provider;
        auto* manager = new WeatherManager(provider.provider());
        const Location milano = named(QStringLiteral("Milano"), {45.46, 9.19});
        const auto forecast = manager->forecast(milano);
        const auto current = manager->current(milano);
        delete manager;
        provider.finish(0, std::unexpected(Error{QStringLiteral("late")}));
        QTRY_VERIFY(forecast.isFinished() && current.isFinished());
        QCOMPARE(forecast.result().error().text, QStringLiteral("late"));
        QCOMPARE(current.result().error().text, QStringLiteral("late"));
    }

    // Each widget lists its place once; the count is of distinct places.
    void weatherPlacesAreAMultiset()
    {
        WeatherWidgetPlaces& places = WeatherWidgetPlaces::shared();
        const Coordinates oslo{59.91, 10.75};
        const Coordinates osloNext{59.91, 10.750000000000002};
        QCOMPARE(places.count(), 0);
        QString out = captureStdout([&] {
            places.add(oslo);
            places.add(oslo);
            places.remove(oslo);
        });
        QCOMPARE(out, QStringLiteral("Weather Widgets Update, count: 1\n"
                                     "Weather Widgets Update, count: 1\n"
                                     "Weather Widgets Update, count: 1\n"));
        QCOMPARE(places.count(), 1);

        out = captureStdout([&] {
            places.remove({1, 1}); // never added: silent
            places.replace(std::nullopt, std::nullopt);
            places.replace(Coordinates{2, 2}, osloNext);
        });
        QCOMPARE(out, QStringLiteral("Weather Widgets Update, count: 2\n"));
        QCOMPARE(places.count(), 2);

        captureStdout([&] {
            places.remove(oslo);
            places.remove(osloNext);
        });
        QCOMPARE(places.count(), 0);
    }

private:
    void registerPlace(const Coordinates& coordinates)
    {
        WeatherWidgetPlaces::shared().add(coordinates);
        m_registered.append(coordinates);
    }

    std::optional<ManualClock> m_clock;
    Clock* m_previousClock = nullptr;
    QList<Coordinates> m_registered;
};

TIRVELLE_TEST_MAIN(WeatherManagerTest)
#include "tst_WeatherManager.moc"
