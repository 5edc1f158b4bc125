/*
 * Drives RemoteURLSource against a loopback TCP server that answers with hand-written HTTP. A
 * PhotoFetch is either an error or a value that may hold no picture. The tests check that a
 * picture downloads and keeps its address as origin, that a 404 or HTML answer succeeds with no
 * picture, and that oversized or silent transfers and a closed port end in an error. They also
 * check that a download waits until the swapped-in network monitor reports reachability. Finally,
 * makeMediaSource must accept only http or https addresses with a host, and fetchVideo must finish
 * at once with the address itself.
 */
#include "tests/Support/FakeNetworkStatusMonitor.h"
#include "tests/Support/TestMain.h"

#include "Brannox/Media/MediaSourceFactory.h"
#include "Brannox/Media/RemoteURLSource.h"

#include <QBuffer>
#include <QTcpServer>
#include <QTcpSocket>

using namespace Brannox;
using namespace std::chrono_literals;

namespace {

// A 6×4 blue PNG held in memory; its size is what the download test checks.
QByteArray png()
{
    QImage image(QSize(6, 4), QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Answers each request by its path: "/picture.png" a picture, "/missing" 404, "/page" HTML,
// "/huge" a body longer than the test's limit (announced), "/stream" one without a length,
// "/silent" never answers.
class LoopbackServer : public QTcpServer
{
public:
    // Listening on port 0 lets the system pick a free local port, which url() reads back.
    LoopbackServer() { listen(QHostAddress::LocalHost); }

    QUrl url(const QString& path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path));
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        // The socket is a child of the server, and it deletes itself once the client disconnects.
        auto* socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        connect(socket, &QTcpSocket::readyRead, socket, [socket] {
            const QByteArray request = socket->readAll();
            // The request line "GET /page HTTP/1.1" splits on spaces into three parts, and part 1
            // is "/page"; a line without spaces gives an empty path.
            const QByteArray path = request.split(' ').value(1);
            // Writes nothing, so the client is left waiting until its time-out.
            if (path == "/silent")
                return;
            // An unknown path gets a 200 image/png answer with an empty body.
            QByteArray status = "200 OK";
            QByteArray type = "image/png";
            QByteArray body;
            bool announce = true;
            if (path == "/picture.png") {
                body = png();
            } else if (path == "/missing") {
                status = "404 Not Found";
                type = "text/plain";
                body = "Not found";
            } else if (path == "/page") {
                type = "text/html";
                body = "<html><body>Hello</body></html>";
            } else if (path == "/huge") {
                // 64 × 1024 = 65536 bytes, well over the 16384-byte limit the tests pass to the
                // source.
                body = QByteArray(64 * 1024, 'x');
            } else if (path == "/stream") {
                body = QByteArray(64 * 1024, 'x');
                // Leaving out Content-Length means the body ends only when the connection closes,
                // so the limit must be enforced while reading.
                announce = false;
            }
            QByteArray response = "HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\n";
            if (announce)
                response += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
            // The headers end with a blank line, then the body follows; the socket closes after
            // writing.
            response += "Connection: close\r\n\r\n" + body;
            socket->write(response);
            socket->disconnectFromHost();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
};

// Waits up to 10 s for the future. A future that is still unfinished, or one with no result,
// becomes the error "no result", so a hang counts as a failure.
PhotoFetch fetch(const RemoteURLSource& source)
{
    QFuture<PhotoFetch> future = source.fetchImage(false, MediaOrientation::any);
    // The download runs on this thread's event loop.
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 10000) || future.resultCount() == 0)
        return std::unexpected(QStringLiteral("no result"));
    return future.result();
}

} // namespace

class RemoteURLSourceTest : public QObject
{
    Q_OBJECT

    LoopbackServer m_server;
    // Passed as 500 ms and 16 × 1024 = 16384 bytes; "/silent" runs past the first value and both
    // 65536-byte bodies exceed the second.
    const RemoteURLSource::Limits m_limits{500ms, 16 * 1024};

private Q_SLOTS:
    void aPictureIsDownloaded()
    {
        const auto source = RemoteURLSource::make(m_server.url("/picture.png"), m_limits);
        QVERIFY(source);
        const PhotoFetch result = fetch(*source);
        QVERIFY(result && *result);
        QCOMPARE((*result)->image().size(), QSize(6, 4));
        QCOMPARE(std::get<QUrl>((*result)->origin()), m_server.url("/picture.png"));
    }

    void answersThatAreNoPictureGiveNone_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("404") << "/missing";
        QTest::newRow("HTML") << "/page";
    }

    // The source must succeed without a picture here, not report an error; the message prints the
    // error text when the check fails.
    void answersThatAreNoPictureGiveNone()
    {
        QFETCH(QString, path);
        const PhotoFetch result = fetch(*RemoteURLSource::make(m_server.url(path), m_limits));
        QVERIFY2(result.has_value(), qPrintable(result ? QString() : result.error()));
        QVERIFY(!*result);
    }

    void transfersThatGoWrongFail_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("announced body over the limit") << "/huge";
        QTest::newRow("unannounced body over the limit") << "/stream";
        QTest::newRow("no answer within the time-out") << "/silent";
    }

    // Each of these paths must end with an error rather than an empty success.
    void transfersThatGoWrongFail()
    {
        QFETCH(QString, path);
        const PhotoFetch result = fetch(*RemoteURLSource::make(m_server.url(path), m_limits));
        QVERIFY(!result.has_value());
    }

    void aClosedPortFails()
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        // The port was free a moment ago and closes before the fetch, so the connection is
        // refused.
        const QUrl url(QStringLiteral("http://127.0.0.1:%1/x.png").arg(closed.serverPort()));
        closed.close();
        QVERIFY(!fetch(*RemoteURLSource::make(url, m_limits)).has_value());
    }

    void theDownloadWaitsForTheNetwork()
    {
        // The fake monitor starts unreachable and is swapped in for the shared one; the previous
        // monitor is put back at the end.
        Tirvelle::Test::FakeNetworkStatusMonitor offline(false);
        NetworkStatusMonitor* previous = NetworkStatusMonitor::setShared(&offline);
        const auto source = RemoteURLSource::make(m_server.url("/picture.png"), m_limits);
        QFuture<PhotoFetch> future = source->fetchImage(false, MediaOrientation::any);
        // 300 ms is shorter than the 500 ms limit, so an unfinished future here means the source
        // is waiting for the network, not timing out.
        QTest::qWait(300);
        QVERIFY(!future.isFinished());
        offline.setReachable(true);
        QTRY_VERIFY(future.isFinished());
        QVERIFY(future.result() && *future.result());
        NetworkStatusMonitor::setShared(previous);
    }

    // The scheme is compared without regard to case. A file or qrc URL, a missing scheme, an empty
    // string, a number and an address without a host must all give no source.
    void onlyWebAddressesAreSources_data()
    {
        QTest::addColumn<QVariant>("url");
        QTest::addColumn<bool>("decodes");
        QTest::newRow("https") << QVariant("https://example.org/a.png") << true;
        QTest::newRow("http in capitals") << QVariant("HTTP://example.org/a.png") << true;
        QTest::newRow("file") << QVariant("file:///etc/passwd") << false;
        QTest::newRow("qrc") << QVariant("qrc:/qt/qml/Brannox/x.png") << false;
        QTest::newRow("no scheme") << QVariant("example.org/a.png") << false;
        QTest::newRow("empty") << QVariant("") << false;
        QTest::newRow("a number") << QVariant(3.0) << false;
        QTest::newRow("no host") << QVariant("https:///a.png") << false;
    }

    void onlyWebAddressesAreSources()
    {
        QFETCH(QVariant, url);
        const Components components{{"photoSource", "url"}, {"url", url}};
        const auto source = makeMediaSource(components);
        QTEST(bool(source), "decodes");
        if (source)
            QCOMPARE(QUrl(source->components().value("url").toString()), QUrl(url.toString()));
    }

    void videosAreTheAddressAtOnce()
    {
        // Uses the default limits. The .invalid domain never resolves, so the result shows that no
        // network access is needed.
        const auto source = RemoteURLSource::make(QUrl("https://unreachable.invalid/v.mp4"));
        auto future = source->fetchVideo(true, true, MediaOrientation::portrait);
        QVERIFY(future.isFinished());
        // The future is already finished, and its player URL is the address that was given.
        QCOMPARE(future.result()->playerUrl(), QUrl("https://unreachable.invalid/v.mp4"));
    }
};

TIRVELLE_TEST_MAIN(RemoteURLSourceTest)
#include "tst_RemoteURLSource.moc"
