/*
 * Sends HTTP requests through one QNetworkAccessManager with limits set per session, and waits for
 * reachability through the monitor it was given. send applies the transfer time-out, a redirect
 * policy that never goes to a less safe scheme, a redirect cap and any TLS configuration. It then
 * arms a deadline timer and size checks that abort the reply and record why. When the reply
 * finishes, one handler turns it into a NetworkReply: the recorded reason first, else the status
 * and the capped body, else the transport's error text. A session for the whole process is made on
 * demand unless another is installed.
 */
#include "Brannox/Weather/NetworkSession.h"

#include "Brannox/Foundation/NetworkStatusMonitor.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <utility>

namespace Brannox {

namespace {

// A QPointer, so an installed session that has been deleted reads as null and shared() falls back
// to the built-in one.
QPointer<NetworkSession>& installedSession()
{
    static QPointer<NetworkSession> instance;
    return instance;
}

} // namespace

NetworkSession::NetworkSession(NetworkStatusMonitor& reachability, QObject* parent)
    : QObject(parent)
    , m_reachability(reachability)
    , m_manager(new QNetworkAccessManager(this))
{}

NetworkSession::~NetworkSession() = default;

NetworkSession& NetworkSession::shared()
{
    if (!installedSession()) {
        // Made only once, with no parent, and kept for the whole process; each later fallback
        // reuses it.
        static NetworkSession* made = new NetworkSession(NetworkStatusMonitor::shared());
        installedSession() = made;
    }
    return *installedSession();
}

NetworkSession* NetworkSession::setShared(NetworkSession* session)
{
    return std::exchange(installedSession(), session);
}

void NetworkSession::setSslConfiguration(const QSslConfiguration& configuration)
{
    m_sslConfiguration = configuration;
}

void NetworkSession::setTransferTimeout(int milliseconds)
{
    m_transferTimeout = milliseconds;
}

void NetworkSession::waitForInternet(QObject* context, std::function<void()> reached)
{
    m_reachability.whenReachable(context, std::move(reached));
}

void NetworkSession::setDeadline(int milliseconds)
{
    m_deadline = milliseconds;
}

void NetworkSession::send(QNetworkRequest request, const QByteArray& verb, const QByteArray& body,
                          qint64 maxBytes, QObject* context, std::function<void(NetworkReply)> done)
{
    request.setTransferTimeout(m_transferTimeout);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaximumRedirects);
    if (m_sslConfiguration)
        request.setSslConfiguration(*m_sslConfiguration);
    QNetworkReply* reply = verb == "POST" ? m_manager->post(request, body)
                                          : m_manager->sendCustomRequest(request, verb);
    // The reply goes whether or not its caller is still there to hear it.
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    // Why this side ended the transfer, when it did.
    auto cutOff = std::make_shared<QString>();
    // Only the first reason is kept, so a deadline that fires after a size cut-off still reports
    // the size. The abort then makes the reply finish.
    const auto stop = [reply, cutOff](const QString& reason) {
        if (cutOff->isEmpty())
            *cutOff = reason;
        reply->abort();
    };
    // Parented to the reply, so the timer is destroyed with it and cannot fire after the reply is
    // gone.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply,
            [stop] { stop(QStringLiteral("The server took too long to answer")); });
    deadline->start(m_deadline);
    const auto tooLarge = QStringLiteral("The server's answer is too large");
    // A Content-Length above the cap stops the transfer before any body arrives; downloadProgress
    // catches answers that are sent without one.
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes, stop, tooLarge] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBytes)
            stop(tooLarge);
    });
    connect(reply, &QNetworkReply::downloadProgress, reply,
            [maxBytes, stop, tooLarge](qint64 received, qint64) {
                if (received > maxBytes)
                    stop(tooLarge);
            });
    // Runs only while context is alive and never after it is destroyed. The earlier deleteLater
    // only schedules the deletion, so the reply can still be read here.
    connect(reply, &QNetworkReply::finished, context,
            [reply, cutOff, maxBytes, done = std::move(done)] {
                NetworkReply result;
                const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
                // Codes below 200 are the connection's own (refused, TLS, time-out, cut off
                // mid-body); the ones above stand for an HTTP status, which the caller judges.
                const auto error = reply->error();
                const bool transportFailed = error != QNetworkReply::NoError && int(error) < 200;
                if (!cutOff->isEmpty()) {
                    result.error = Error{*cutOff};
                } else if (status.isValid() && !transportFailed) {
                    result.status = status.toInt();
                    // Reading one byte past the cap tells a full answer from an oversized one:
                    // with a 16,384-byte cap, reading 16,385 bytes means the answer is too large.
                    result.body = reply->read(maxBytes + 1);
                    if (result.body.size() > maxBytes) {
                        result = {};
                        result.error = Error{QStringLiteral("The server's answer is too large")};
                    }
                } else {
                    result.error = Error{reply->errorString()};
                }
                done(std::move(result));
            });
}

} // namespace Brannox
