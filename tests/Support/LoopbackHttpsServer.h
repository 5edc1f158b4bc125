/*
 * Serves HTTPS on the loopback address for tests. The constructor takes a certificate and key made
 * once per process, listens, and hands each accepted TLS socket to `read`, which gathers bytes
 * until a whole request has come. Each complete request is parsed into an `HttpRequest`, kept in
 * arrival order in `requests()` and passed to the handler, whose `HttpResponse` is written back,
 * now or after its delay, before the connection is closed. Clients reach it through `url()` and
 * verify it with `clientConfiguration()`, which trusts the same certificate.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QPointer>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

namespace Tirvelle::Test {

/// One request as it arrived: the request target byte for byte (path and query), headers as
/// sent, the body.
struct HttpRequest
{
    QByteArray method;
    QByteArray target;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // Matches names without regard to case and returns the first match; a missing header gives an
    // empty array.
    QByteArray header(const QByteArray& name) const
    {
        for (const auto& [key, value] : headers) {
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        }
        return {};
    }
};

// What the handler gives back for one request; the body always goes out as JSON with its exact
// length.
struct HttpResponse
{
    int status = 200;
    QByteArray body;
    /// Held back this long before answering.
    int delayMilliseconds = 0;
};

/// An HTTPS server on 127.0.0.1 with a throw-away self-signed certificate (made once per
/// process with the openssl tool). Clients trust it through `clientConfiguration()`, which
/// adds the certificate as the only authority: verification stays on.
class LoopbackHttpsServer : public QObject
{
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    explicit LoopbackHttpsServer(Handler handler = {})
        : m_handler(std::move(handler))
    {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(identity().certificate);
        configuration.setPrivateKey(identity().key);
        // The server asks clients for no certificate; checking happens only on the client side.
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        m_server.setSslConfiguration(configuration);
        // Each time the signal fires, `acceptPending` takes every queued socket, not just one.
        QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, this,
                         [this] { acceptPending(); });
        // With no port given the system picks a free one, which `port()` reads back.
        m_server.listen(QHostAddress::LocalHost);
    }

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    quint16 port() const { return m_server.serverPort(); }
    /// "127.0.0.1:PORT".
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(port()); }
    QString url(const QString& pathAndQuery) const
    {
        return QStringLiteral("https://") + host() + pathAndQuery;
    }
    const QList<HttpRequest>& requests() const { return m_requests; }

    /// A client configuration that trusts this server's certificate and nothing else.
    static QSslConfiguration clientConfiguration()
    {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setCaCertificates({identity().certificate});
        configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
        return configuration;
    }

private:
    struct Identity
    {
        QSslCertificate certificate;
        QSslKey key;
    };

    static const Identity& identity()
    {
        // A function-local static: made on first use, then shared by every server and every client
        // configuration in the process.
        static const Identity made = [] {
            // The directory and both files are removed when the lambda returns, after they have
            // been read.
            QTemporaryDir directory;
            const QString key = directory.filePath(QStringLiteral("key.pem"));
            const QString certificate = directory.filePath(QStringLiteral("cert.pem"));
            // Blocks until openssl exits: an EC prime256v1 key without a passphrase and a
            // self-signed certificate for 127.0.0.1.
            QProcess::execute(
                QStringLiteral("openssl"),
                {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                 QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                 QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                 QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                 QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                 QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"), key,
                 QStringLiteral("-out"), certificate});
            QFile keyFile(key);
            QFile certificateFile(certificate);
            keyFile.open(QIODevice::ReadOnly);
            certificateFile.open(QIODevice::ReadOnly);
            // The key is read as EC, matching the `-newkey ec` above.
            return Identity{QSslCertificate(certificateFile.readAll()),
                            QSslKey(keyFile.readAll(), QSsl::Ec)};
        }();
        return made;
    }

    void acceptPending()
    {
        while (m_server.hasPendingConnections()) {
            // Anything that is not an SSL socket is skipped.
            auto* socket = qobject_cast<QSslSocket*>(m_server.nextPendingConnection());
            if (!socket)
                continue;
            // One buffer per connection, held by the readyRead lambda, so it lasts as long as that
            // connection.
            auto buffer = std::make_shared<QByteArray>();
            // The socket deletes itself once the peer hangs up, which also drops its lambda and
            // buffer.
            QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QSslSocket::readyRead, this,
                             [this, socket, buffer] { read(socket, *buffer); });
            // Data may have arrived before readyRead was connected; it would not raise the signal
            // again.
            if (socket->bytesAvailable() > 0)
                read(socket, *buffer);
        }
    }

    void read(QSslSocket* socket, QByteArray& buffer)
    {
        buffer += socket->readAll();
        // Nothing is parsed until the blank line that ends the headers has come.
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        HttpRequest request;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        // "POST /a?x=1 HTTP/1.1" gives method "POST" and target "/a?x=1".
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        qsizetype length = 0;
        for (qsizetype index = 1; index < lines.size(); ++index) {
            // Trimming drops the '\r' left by splitting on '\n'.
            const QByteArray line = lines.at(index).trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon < 0)
                continue;
            request.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
            // Without Content-Length the body is taken as empty.
            if (line.left(colon).compare("content-length", Qt::CaseInsensitive) == 0)
                length = line.mid(colon + 1).trimmed().toLongLong();
        }
        // Waits for the whole body: headers ending at 100 with length 20 need 124 bytes.
        if (buffer.size() < end + 4 + length)
            return;
        request.body = buffer.mid(end + 4, length);
        buffer.clear();
        m_requests.append(request);
        // With no handler every request gets 404 and an empty body.
        const HttpResponse response = m_handler ? m_handler(request) : HttpResponse{404, {}};
        // Held through QPointer so a delayed answer does nothing once the socket is gone.
        const auto answer = [socket = QPointer<QSslSocket>(socket), response] {
            if (!socket)
                return;
            socket->write("HTTP/1.1 " + QByteArray::number(response.status) +
                          " Status\r\nContent-Type: application/json\r\nContent-Length: " +
                          QByteArray::number(response.body.size()) +
                          "\r\nConnection: close\r\n\r\n" + response.body);
            // Each answer closes its connection, so every connection carries one request.
            socket->disconnectFromHost();
        };
        if (response.delayMilliseconds > 0)
            QTimer::singleShot(response.delayMilliseconds, socket, answer);
        else
            answer();
    }

    QSslServer m_server;
    Handler m_handler;
    QList<HttpRequest> m_requests;
};

} // namespace Tirvelle::Test
