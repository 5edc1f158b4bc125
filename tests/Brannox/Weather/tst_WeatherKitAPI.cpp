#include "tests/Support/TestMain.h"

#include "Brannox/Foundation/Clock.h"
#include "Brannox/Foundation/UserDefaults.h"
#include "Brannox/Weather/Location.h"
#include "Brannox/Weather/NetworkSession.h"
#include "Brannox/Weather/WeatherKitAPI.h"
#include "tests/Brannox/Weather/WeatherReplyFixture.h"
#include "tests/Brannox/Weather/WeatherTestAccount.h"
#include "tests/Support/FakeNetworkStatusMonitor.h"
#include "tests/Support/LoopbackHttpsServer.h"
#include "tests/Support/ManualClock.h"
#include "tests/Support/Python.h"

#include <cstdio>
#include <optional>

using namespace Brannox;
using namespace Tirvelle::Test;
namespace API = Brannox::WeatherKitAPI;

namespace {

// Exact text of a double for python's float.fromhex (QString::asprintf has no %a).
QString hexFloat(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%a", value);
    return QString::fromLatin1(text);
}

const QDateTime now(QDate(2026, 3, 14), QTime(9, 30), Qt::UTC);
const QString dataSets = QStringLiteral("dataSets=currentWeather,forecastDaily,forecastHourly");

Location place(double latitude, double longitude, const QString& country, const QString& zone)
{
    return {QStringLiteral("Place"),
            QStringLiteral("Place, Region Country"),
            country,
            {latitude, longitude},
            zone};
}

} // namespace

class WeatherKitAPITest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_account.emplace();
        m_session.emplace(m_network);
        m_session->setSslConfiguration(LoopbackHttpsServer::clientConfiguration());
        m_previousSession = NetworkSession::setShared(&*m_session);
    }

    void cleanupTestCase() { NetworkSession::setShared(m_previousSession); }

    void init()
    {
        m_network.setReachable(true);
        m_server.emplace([this](const HttpRequest&) { return m_response; });
        m_response = {200, WeatherReplyFixture::text(WeatherReplyFixture::reply(now))};
        m_account->account.host = m_server->host();
    }

    // Coordinates are written as python's repr writes them; it makes the expected paths.
    void address_data()
    {
        QTest::addColumn<Location>("location");
        QTest::addColumn<QString>("query");
        QTest::newRow("Milano") << place(45.447319, 9.118788, "IT", "Europe/Rome")
                                << "country=IT&" + dataSets + "&timezone=Europe/Rome";
        QTest::newRow("no country") << place(36.2333, -115.2654, "", "America/Los_Angeles")
                                    << dataSets + "&timezone=America/Los_Angeles";
        QTest::newRow("no time zone")
            << place(45.0, 0.0001, "ITA", "") << "country=ITA&" + dataSets + "&timezone=";
        QTest::newRow("tiny and negative zero")
            << place(1e-05, -0.0, "", "UTC") << dataSets + "&timezone=UTC";
        QTest::newRow("sum") << place(0.1 + 0.2, -179.99999999999997, "", "")
                             << dataSets + "&timezone=";
        // "+" would read as a space in a query.
        QTest::newRow("zone with plus") << place(-33.865143, 151.2093, "AUS", "Etc/GMT+5")
                                        << "country=AUS&" + dataSets + "&timezone=Etc/GMT%2B5";
        QTest::newRow("zone with minus")
            << place(90, 180, "", "Etc/GMT-14") << dataSets + "&timezone=Etc/GMT-14";
    }

    void address()
    {
        QFETCH(Location, location);
        QFETCH(QString, query);
        const QString coordinates = runPython(
            QStringLiteral("import sys\nprint(repr(float.fromhex(sys.argv[1])) + '/' + "
                           "repr(float.fromhex(sys.argv[2])), end='')"),
            {hexFloat(location.coordinates.latitude), hexFloat(location.coordinates.longitude)});
        const auto url = API::address(QStringLiteral("weather.example:8443"), location);
        QVERIFY(url);
        QCOMPARE(url->toEncoded(), "https://weather.example:8443/api/v1/weather/en-US/" +
                                       coordinates.toLatin1() + '?' + query.toLatin1());
    }

    void addressRefusesWhatWouldChangeTheQuery_data()
    {
        QTest::addColumn<Location>("location");
        QTest::newRow("lower-case country") << place(1, 2, "it", "");
        QTest::newRow("country with &") << place(1, 2, "I&T", "");
        QTest::newRow("four letters") << place(1, 2, "ITAL", "");
        QTest::newRow("unknown zone") << place(1, 2, "", "Europe/Nowhere");
        QTest::newRow("zone with a query") << place(1, 2, "", "Europe/Rome&dataSets=x");
        QTest::newRow("zone with #") << place(1, 2, "", "UTC#");
        QTest::newRow("offset, not a name") << place(1, 2, "", "UTC+05:00");
        QTest::newRow("path out of the database") << place(1, 2, "", "../../etc/passwd");
        QTest::newRow("not a number") << place(std::nan(""), 2, "", "");
    }

    void addressRefusesWhatWouldChangeTheQuery()
    {
        QFETCH(Location, location);
        QVERIFY(!API::address(QStringLiteral("weather.example"), location));
    }

    void tokenVerifiedByPyJWT()
    {
        const auto token = API::makeToken(m_account->account, now);
        QVERIFY2(token, qPrintable(token.error().text));
        const QJsonObject checked = m_account->verify(*token);
        QCOMPARE(checked.value("headerText").toString(),
                 R"({"alg":"ES256","typ":"JWT","kid":"KEY0123456"})");
        QCOMPARE(
            checked.value("claimsText").toString(),
            QStringLiteral(R"({"iss":"TEAM012345","iat":%1,"exp":%2,"sub":"org.tirvelle.weather"})")
                .arg(now.toSecsSinceEpoch())
                .arg(now.toSecsSinceEpoch() + 60));
        QCOMPARE(checked.value("signatureLength").toInt(), 64);
        QCOMPARE(checked.value("padded").toBool(), false);
    }

    void keyProblemsFailBeforeAnythingIsSent_data()
    {
        QTest::addColumn<QByteArray>("pem");
        QTest::addColumn<int>("permissions");
        QTest::addColumn<QString>("error");
        const int owner = int(QFile::ReadOwner | QFile::WriteOwner);
        QTest::newRow("readable by the group")
            << QByteArray() << int(owner | QFile::ReadGroup) << "make it mode 0600";
        QTest::newRow("readable by all")
            << QByteArray() << int(owner | QFile::ReadOther) << "make it mode 0600";
        QTest::newRow("not Base64")
            << QByteArray("-----BEGIN PRIVATE KEY-----@@@@") << owner << "not a P-256 private key";
        QTest::newRow("not a key")
            << QByteArray("-----BEGIN PRIVATE KEY-----AAAA") << owner << "not a P-256 private key";
    }

    void keyProblemsFailBeforeAnythingIsSent()
    {
        QFETCH(QByteArray, pem);
        QFETCH(int, permissions);
        QFETCH(QString, error);
        m_account->writeKey(pem.isEmpty() ? m_account->privateKey : pem,
                            QFile::Permissions(permissions));
        const auto restore = qScopeGuard([&] {
            m_account->writeKey(m_account->privateKey, QFile::ReadOwner | QFile::WriteOwner);
        });
        const auto result = runForecast(Location::milano());
        QVERIFY(!result);
        QVERIFY2(result.error().text.contains(error), qPrintable(result.error().text));
        QVERIFY(
            !result.error().text.contains(QString::fromLatin1(m_account->privateKey.mid(30, 20))));
        QCOMPARE(m_server->requests().size(), 0);
    }

    void missingSettingsFailAtOnce()
    {
        const auto result = API::forecast(Location::milano(), WeatherServiceAccount{});
        QTRY_VERIFY(result.isFinished());
        QVERIFY(!result.result());
        QCOMPARE(result.result().error().text, "No weather service host is set");
    }

    void requestAsTheServiceExpectsIt()
    {
        const auto result = runForecast(Location::milano());
        QVERIFY2(result, qPrintable(result.error().text));
        QCOMPARE(m_server->requests().size(), 1);
        const HttpRequest& request = m_server->requests().first();
        QCOMPARE(request.method, "GET");
        QCOMPARE(request.target, "/api/v1/weather/en-US/45.447319/9.118788?country=ITA&" +
                                     dataSets.toLatin1() + "&timezone=Europe/Rome");
        QVERIFY(request.header("Authorization").startsWith("Bearer "));
        QVERIFY(request.body.isEmpty());
        const QJsonObject checked =
            m_account->verify(QString::fromLatin1(request.header("Authorization").mid(7)));
        const QJsonObject claims = checked.value("claims").toObject();
        QCOMPARE(claims.value("exp").toInteger() - claims.value("iat").toInteger(), 60);
        QVERIFY(std::abs(claims.value("iat").toInteger() - QDateTime::currentSecsSinceEpoch()) <=
                5);
        QCOMPARE(checked.value("header").toObject().value("kid").toString(), "KEY0123456");
    }

    void replyBecomesForecast()
    {
        const auto result = runForecast(Location::milano());
        QVERIFY2(result, qPrintable(result.error().text));
        QCOMPARE(result->locationName, "Milano");
        QCOMPARE(result->condition, "Partly Cloudy");
        QCOMPARE(result->icon, "cloud.sun.fill");
        QCOMPARE(result->temperature, 12.75);
        QCOMPARE(result->temperatureMax, 18.5);
        QCOMPARE(result->temperatureMin, 7.25);
        QCOMPARE(result->hours.size(), 6);
        QCOMPARE(result->hours.at(0).date, QDateTime(QDate(2026, 3, 14), QTime(9, 0), Qt::UTC));
        QCOMPARE(result->hours.at(0).icon, "sun.max.fill");
        QCOMPARE(result->days.size(), 4);
        QCOMPARE(result->days.at(0).condition, "Rain");
        QCOMPARE(result->days.at(0).icon, "cloud.rain.fill");
    }

    // Each row answers the request differently; `error` is empty for a forecast.
    void replies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        const QJsonValue none(QJsonValue::Undefined);
        QTest::newRow("199") << 199 << "" << none << QByteArray() << "Bad server response";
        QTest::newRow("200") << 200 << "" << none << QByteArray() << "";
        QTest::newRow("399") << 399 << "" << none << QByteArray() << "";
        QTest::newRow("400") << 400 << "" << none << QByteArray() << "Bad server response";
        QTest::newRow("401") << 401 << "" << none << QByteArray() << "Bad server response";
        QTest::newRow("503") << 503 << "" << none << QByteArray() << "Bad server response";
        QTest::newRow("fractional date")
            << 200 << "currentWeather.asOf" << QJsonValue("2026-03-14T09:30:00.123Z")
            << QByteArray() << "currentWeather.asOf is not a date";
        QTest::newRow("no hourly")
            << 200 << "forecastHourly" << none << QByteArray() << "Data is incorrect format";
        QTest::newRow("no daily") << 200 << "forecastDaily" << none << QByteArray()
                                  << "Data is incorrect format";
        QTest::newRow("no current")
            << 200 << "currentWeather" << none << QByteArray() << "Data is incorrect format";
        QTest::newRow("not JSON") << 200 << "" << none << QByteArray("Service Unavailable")
                                  << "not JSON";
    }

    void replies()
    {
        QFETCH(int, status);
        QFETCH(QString, path);
        QFETCH(QJsonValue, value);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        QJsonValue reply = WeatherReplyFixture::reply(now);
        if (!path.isEmpty()) {
            reply = WeatherReplyFixture::changed(
                reply, path.split(u'.'),
                value.isUndefined() ? std::nullopt : std::optional<QJsonValue>(value));
        }
        m_response = {status, body.isEmpty() ? WeatherReplyFixture::text(reply) : body};
        const auto result = runForecast(Location::milano());
        if (error.isEmpty()) {
            QVERIFY2(result, qPrintable(result.error().text));
        } else {
            QVERIFY(!result);
            QVERIFY2(result.error().text.contains(error), qPrintable(result.error().text));
        }
    }

    void unknownConditionsAndMissingDaylight()
    {
        QJsonValue reply = WeatherReplyFixture::reply(now, 2, 0);
        reply = WeatherReplyFixture::changed(reply, {"currentWeather", "conditionCode"},
                                             QJsonValue("Volcano"));
        reply = WeatherReplyFixture::changed(reply, {"forecastHourly", "hours", "0", "daylight"},
                                             std::nullopt);
        reply = WeatherReplyFixture::changed(
            reply, {"forecastHourly", "hours", "1", "conditionCode"}, QJsonValue("Rain"));
        reply = WeatherReplyFixture::changed(reply, {"forecastHourly", "hours", "1", "daylight"},
                                             QJsonValue(false));
        m_response = {200, WeatherReplyFixture::text(reply)};
        const auto result = runForecast(Location::milano());
        QVERIFY2(result, qPrintable(result.error().text));
        QCOMPARE(result->condition, QString());
        QVERIFY(!result->icon);
        // No days: the day's range is 0 to 0.
        QCOMPARE(result->temperatureMax, 0.0);
        QCOMPARE(result->temperatureMin, 0.0);
        QCOMPARE(result->hours.at(0).icon, "sun.max.fill");
        QCOMPARE(result->hours.at(1).icon, "cloud.moon.rain.fill");
    }

    // A reply of endless hours costs no more than the forecast keeps; one past the size cap is
    // not read at all.
    void bigRepliesAreBounded()
    {
        m_response = {200, WeatherReplyFixture::text(WeatherReplyFixture::reply(now, 2000, 30))};
        const auto result = runForecast(Location::milano());
        QVERIFY2(result, qPrintable(result.error().text));
        QCOMPARE(result->hours.size(), API::kMaximumHours);
        QCOMPARE(result->days.size(), API::kMaximumDays);
        QCOMPARE(result->hours.first().date, QDateTime(QDate(2026, 3, 14), QTime(9, 0), Qt::UTC));

        QJsonObject padded = WeatherReplyFixture::reply(now);
        padded.insert(QStringLiteral("padding"),
                      QString(int(API::kMaximumReplyBytes), QLatin1Char('x')));
        m_response = {200, WeatherReplyFixture::text(padded)};
        const auto tooLarge = runForecast(Location::milano());
        QVERIFY(!tooLarge);
        QCOMPARE(tooLarge.error().text, QStringLiteral("The server's answer is too large"));
    }

    void refusedConnectionIsTheTransportsError()
    {
        const quint16 closedPort = m_server->port();
        m_server.reset();
        m_account->account.host = QStringLiteral("127.0.0.1:%1").arg(closedPort);
        const auto result = runForecast(Location::milano());
        QVERIFY(!result);
        QVERIFY(!result.error().text.isEmpty());
    }

    // Offline, the request waits without failing; the token is made when it leaves, not when
    // the request was asked for, so a long wait does not send an expired one.
    void offlineWaitsAndSignsWhenItLeaves()
    {
        ManualClock clock(now);
        auto* previousClock = Clock::setShared(&clock);
        const auto restore = qScopeGuard([&] { Clock::setShared(previousClock); });
        m_network.setReachable(false);

        const auto future = API::forecast(Location::milano(), m_account->account);
        QTest::qWait(200);
        QVERIFY(!future.isFinished());
        QCOMPARE(m_server->requests().size(), 0);

        clock.advance(std::chrono::minutes(5));
        m_network.setReachable(true);
        QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), 15000);
        QVERIFY(future.result());
        QCOMPARE(m_server->requests().size(), 1);
        const QJsonObject claims =
            m_account
                ->verify(QString::fromLatin1(
                    m_server->requests().first().header("Authorization").mid(7)))
                .value("claims")
                .toObject();
        QCOMPARE(claims.value("iat").toInteger(), clock.now().toSecsSinceEpoch());
        QCOMPARE(claims.value("exp").toInteger(), clock.now().toSecsSinceEpoch() + 60);
    }

private:
    API::ForecastResult runForecast(const Location& location)
    {
        auto future = API::forecast(location, m_account->account);
        if (!QTest::qWaitFor([&] { return future.isFinished(); }, 15000))
            return std::unexpected(Error{QStringLiteral("timed out")});
        return future.result();
    }

    FakeNetworkStatusMonitor m_network;
    std::optional<NetworkSession> m_session;
    NetworkSession* m_previousSession = nullptr;
    std::optional<WeatherTestAccount> m_account;
    std::optional<LoopbackHttpsServer> m_server;
    HttpResponse m_response;
};

TIRVELLE_TEST_MAIN(WeatherKitAPITest)
#include "tst_WeatherKitAPI.moc"
