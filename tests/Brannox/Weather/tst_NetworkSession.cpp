/*
 * Checks how NetworkSession ends a request against a loopback HTTP server whose answers can be
 * held back, dripped, flooded or sent without a length. Each test builds its own server, fake
 * network monitor and session, then sends one GET through the get helper and checks status, body
 * and error. Together they show that the transfer time-out, the overall deadline and the size cap
 * each end a request with an error and an empty body, while a refused connection also gives an
 * error.
 */
#include "tests/Support/TestMain.h"

#include "Brannox/Weather/NetworkSession.h"
#include "tests/Support/FakeNetworkStatusMonitor.h"
#include "tests/Support/LoopbackServer.h"

#include <QTcpServer>

using namespace Brannox;
using Tirvelle::Test::FakeNetworkStatusMonitor;
using Tirvelle::Test::LoopbackServer;

class tst_NetworkSession : public QObject
{
    Q_OBJECT

    static std::optional<NetworkReply> get(NetworkSession& session, const QUrl& url,
                                           qint64 maxBytes = 1024 * 1024)
    {
        // Sends one GET with a size cap, 1 MiB by default, and waits for the callback; nullopt
        // means the callback never ran within 20 seconds.
        std::optional<NetworkReply> result;
        // The session is also the callback's context object, and the callback moves the reply into
        // the local result that the wait polls.
        session.send(QNetworkRequest(url), "GET", {}, maxBytes, &session,
                     [&](NetworkReply reply) { result = std::move(reply); });
        // Generous: only a request that never ends fails here.
        if (!QTest::qWaitFor([&] { return result.has_value(); }, 20'000))
            return std::nullopt;
        return result;
    }

private Q_SLOTS:
    void replies_data()
    {
        // Answer can be a column only because of the Q_DECLARE_METATYPE at the end of the file.
        QTest::addColumn<LoopbackServer::Answer>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("failed");

        QTest::newRow("ok") << LoopbackServer::Answer{200, "application/json", "{}"} << 200
                            << QByteArray("{}") << false;
        // A status is the caller's to judge, not a transport failure.
        QTest::newRow("server error") << LoopbackServer::Answer{500, "text/plain", "down"} << 500
                                      << QByteArray("down") << false;
        // With no length sent, the whole body is read until the server closes the connection.
        QTest::newRow("body until the connection closes")
            << LoopbackServer::Answer{200, "text/plain", "all of it", false, true} << 200
            << QByteArray("all of it") << false;
        // Without a transfer time-out Qt waits for ever on a server that stops answering.
        QTest::newRow("server never answers")
            << LoopbackServer::Answer{200, "text/plain", "late", true} << 0 << QByteArray() << true;
    }

    void replies()
    {
        QFETCH(LoopbackServer::Answer, answer);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, failed);

        LoopbackServer server;
        server.answer(QStringLiteral("/x"), answer);
        FakeNetworkStatusMonitor network;
        NetworkSession session(network);
        // With 300 ms of transfer time-out, the held answer in the last row fails quickly with
        // status 0 and an empty body.
        session.setTransferTimeout(300);

        const std::optional<NetworkReply> reply = get(session, server.url(QStringLiteral("/x")));
        QVERIFY2(reply, "the request never ended");
        QCOMPARE(reply->status, status);
        QCOMPARE(reply->body, body);
        QCOMPARE(reply->error.has_value(), failed);
        // Exactly one request reaches the server, so nothing is retried, whatever the outcome.
        QCOMPARE(server.requests(QStringLiteral("/x")), 1);
    }

    // However a server behaves, an answer ends by the deadline and within its size: one that
    // drips a byte at a time never trips the transfer time-out, and one that floods would fill
    // memory.
    void boundedAnswers_data()
    {
        QTest::addColumn<LoopbackServer::Answer>("answer");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("failure");

        const QByteArray hundred(100, 'x');
        const QString late = QStringLiteral("The server took too long to answer");
        const QString large = QStringLiteral("The server's answer is too large");
        LoopbackServer::Answer drip{200, "text/plain", hundred};
        // At 50 ms per byte the 100 bytes take about 5 seconds: each gap is far inside the 1,000
        // ms transfer time-out, so only the 1,500 ms deadline can stop it.
        drip.dripMilliseconds = 50;
        QTest::newRow("drips past the deadline") << drip << QByteArray() << late;
        drip.withoutLength = true;
        QTest::newRow("drips past the deadline, no length") << drip << QByteArray() << late;
        LoopbackServer::Answer flood{200, "text/plain"};
        // 50 MiB against the 999-byte cap given to get below must fail as too large, whether or
        // not the length is announced first.
        flood.floodBytes = 50 * 1024 * 1024;
        QTest::newRow("floods, length announced") << flood << QByteArray() << large;
        flood.withoutLength = true;
        QTest::newRow("floods, no length") << flood << QByteArray() << large;
        // 100 bytes fit both the cap and the deadline, with or without a length.
        LoopbackServer::Answer fits{200, "text/plain", hundred};
        QTest::newRow("within both") << fits << hundred << QString();
        fits.withoutLength = true;
        QTest::newRow("within both, no length") << fits << hundred << QString();
        // 1,000 bytes is one over the 999-byte cap and is caught even though its size was never
        // announced.
        fits.body = QByteArray(1000, 'x');
        QTest::newRow("one byte over, no length") << fits << QByteArray() << large;
    }

    void boundedAnswers()
    {
        QFETCH(LoopbackServer::Answer, answer);
        QFETCH(QByteArray, body);
        QFETCH(QString, failure);

        LoopbackServer server;
        server.answer(QStringLiteral("/x"), answer);
        FakeNetworkStatusMonitor network;
        NetworkSession session(network);
        // The deadline is longer than the transfer time-out, so in the drip rows it is the
        // deadline, not a silent gap, that fails them.
        session.setTransferTimeout(1'000);
        session.setDeadline(1'500);
        const std::optional<NetworkReply> reply =
            get(session, server.url(QStringLiteral("/x")), 999);
        QVERIFY2(reply, "the request never ended");
        // The error text tells which bound ended the request, and an empty text means success; on
        // failure the body is empty, never partial.
        QCOMPARE(reply->error ? reply->error->text : QString(), failure);
        QCOMPARE(reply->body, body);
    }

    void refusedConnectionIsAnError()
    {
        // Listening finds a free local port; leaving the block closes the server, so nothing
        // listens there when the request is sent.
        quint16 port = 0;
        {
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            port = closed.serverPort();
        }
        FakeNetworkStatusMonitor network;
        NetworkSession session(network);
        const std::optional<NetworkReply> reply =
            get(session, QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)));
        QVERIFY(reply);
        // A refused connection still gives a reply, with status 0 and an error set.
        QCOMPARE(reply->status, 0);
        QVERIFY(reply->error.has_value());
    }

    void answerWithinTheTimeOutArrives()
    {
        LoopbackServer server;
        // The fourth value holds the answer back until release is called.
        server.answer(QStringLiteral("/slow"),
                      LoopbackServer::Answer{200, "text/plain", "slow", true});
        FakeNetworkStatusMonitor network;
        NetworkSession session(network);
        session.setTransferTimeout(10'000);
        // Released after 300 ms, far inside the 10-second transfer time-out, so the answer arrives
        // whole with its status.
        QTimer::singleShot(300, &server, [&] { server.release(QStringLiteral("/slow")); });
        const std::optional<NetworkReply> reply = get(session, server.url(QStringLiteral("/slow")));
        QVERIFY(reply);
        QCOMPARE(reply->status, 200);
        QCOMPARE(reply->body, QByteArray("slow"));
    }
};

Q_DECLARE_METATYPE(LoopbackServer::Answer)

TIRVELLE_TEST_MAIN(tst_NetworkSession)
#include "tst_NetworkSession.moc"
