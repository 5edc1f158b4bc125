#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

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
    };

    LoopbackServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        });
    }

    QUrl url(const QString& path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    void answer(const QString& path, const Answer& answer) { m_answers[path] = answer; }
    int requests(const QString& path) const { return m_requests.value(path); }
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
        request.clear();
        ++m_requests[target];
        const Answer answer = m_answers.value(path, Answer{404, "text/html", "<html>none</html>"});
        if (answer.held)
            m_waiting[path] = socket;
        else
            send(socket, answer);
    }

    static void send(QTcpSocket* socket, const Answer& answer)
    {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " Answer\r\n" +
                          "Content-Type: " + answer.contentType + "\r\n" + answer.headers;
        if (answer.withoutLength)
            head += "Connection: close\r\n";
        else
            head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
        socket->write(head + "\r\n" + answer.body);
        if (answer.withoutLength)
            socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QString, Answer> m_answers;
    QHash<QString, int> m_requests;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QHash<QString, QPointer<QTcpSocket>> m_waiting;
};

} // namespace Tirvelle::Test
