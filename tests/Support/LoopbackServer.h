#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace Tirvelle::Test {

// A loopback HTTP server of fixed answers by path (the query only tells requests apart, in
// `requests`). A held path keeps its answer back until
// the test releases it; a path without a length answers until the connection closes.
class LoopbackServer : public QObject
{
public:
    struct Answer
    {
        int status = 200;
        QByteArray contentType = "image/png";
        QByteArray body;
        bool held = false;
        bool withoutLength = false;
        QByteArray headers = "Cache-Control: max-age=3600\r\n";
        /// The body goes one byte at a time, this far apart.
        int dripMilliseconds = 0;
        /// In place of the body: this many bytes, as fast as the client takes them.
        qint64 floodBytes = 0;
    };

    /// `QHostAddress::Any` also answers on the machine's other addresses (a host that is not
    /// loopback, for rules about them).
    explicit LoopbackServer(const QHostAddress& address = QHostAddress::LocalHost)
    {
        m_server.listen(address);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        });
    }

    quint16 port() const { return m_server.serverPort(); }
    QUrl url(const QString& path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    void answer(const QString& path, const Answer& answer) { m_answers[path] = answer; }
    int requests(const QString& path) const { return m_requests.value(path); }
    /// Every request in order of arrival: its target and its User-Agent header.
    struct Logged
    {
        QString target;
        QByteArray userAgent;
    };
    const QList<Logged>& log() const { return m_log; }
    QStringList loggedTargets() const
    {
        QStringList targets;
        for (const Logged& entry : m_log)
            targets.append(entry.target);
        return targets;
    }
    void release(const QString& path)
    {
        m_answers[path].held = false;
        if (QPointer<QTcpSocket> socket = m_waiting.take(path))
            send(socket, m_answers[path]);
    }

private:
    void read(QTcpSocket* socket)
    {
        QByteArray& request = m_buffers[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        const QString target = QString::fromLatin1(request.split(' ').value(1));
        const QString path = target.section(u'?', 0, 0);
        QByteArray userAgent;
        for (const QByteArray& line : request.split('\n')) {
            if (line.toLower().startsWith("user-agent:"))
                userAgent = line.mid(11).trimmed();
        }
        request.clear();
        ++m_requests[target];
        m_log.append({target, userAgent});
        const Answer answer = m_answers.value(path, Answer{404, "text/html", "<html>none</html>"});
        if (answer.held)
            m_waiting[path] = socket;
        else
            send(socket, answer);
    }

    static void send(QTcpSocket* socket, const Answer& answer)
    {
        const qint64 length = answer.floodBytes > 0 ? answer.floodBytes : answer.body.size();
        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " Answer\r\n" +
                          "Content-Type: " + answer.contentType + "\r\n" + answer.headers;
        if (answer.withoutLength)
            head += "Connection: close\r\n";
        else
            head += "Content-Length: " + QByteArray::number(length) + "\r\n";
        if (answer.floodBytes > 0) {
            socket->write(head + "\r\n");
            flood(socket, answer.floodBytes, answer.withoutLength);
            return;
        }
        if (answer.dripMilliseconds > 0) {
            socket->write(head + "\r\n");
            drip(socket, answer.body, answer.dripMilliseconds, answer.withoutLength);
            return;
        }
        socket->write(head + "\r\n" + answer.body);
        if (answer.withoutLength)
            socket->disconnectFromHost();
    }

    // Writes the next chunk whenever the last has gone out; stops when the client hangs up.
    static void flood(QTcpSocket* socket, qint64 total, bool close)
    {
        auto left = std::make_shared<qint64>(total);
        auto more = [socket, left, close] {
            if (socket->bytesToWrite() > 0 || socket->state() != QAbstractSocket::ConnectedState)
                return;
            if (*left == 0) {
                if (close)
                    socket->disconnectFromHost();
                return;
            }
            const qint64 chunk = std::min<qint64>(*left, 64 * 1024);
            *left -= chunk;
            socket->write(QByteArray(chunk, 'x'));
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
        more();
    }

    static void drip(QTcpSocket* socket, const QByteArray& body, int milliseconds, bool close)
    {
        auto* timer = new QTimer(socket);
        auto sent = std::make_shared<qsizetype>(0);
        QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, body, sent, close] {
            if (*sent == body.size()) {
                timer->stop();
                if (close)
                    socket->disconnectFromHost();
                return;
            }
            socket->write(body.mid((*sent)++, 1));
        });
        timer->start(milliseconds);
    }

    QTcpServer m_server;
    QHash<QString, Answer> m_answers;
    QHash<QString, int> m_requests;
    QList<Logged> m_log;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QHash<QString, QPointer<QTcpSocket>> m_waiting;
};

} // namespace Tirvelle::Test
