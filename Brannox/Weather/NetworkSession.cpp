#include "Brannox/Weather/NetworkSession.h"

#include "Brannox/Foundation/NetworkStatusMonitor.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

#include <memory>
#include <utility>

namespace Brannox {

namespace {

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

void NetworkSession::send(QNetworkRequest request, const QByteArray& verb, const QByteArray& body,
                          QObject* context, std::function<void(NetworkReply)> done)
{
    request.setTransferTimeout(m_transferTimeout);
    if (m_sslConfiguration)
        request.setSslConfiguration(*m_sslConfiguration);
    QNetworkReply* reply = verb == "POST" ? m_manager->post(request, body)
                                          : m_manager->sendCustomRequest(request, verb);
    connect(reply, &QNetworkReply::finished, context, [reply, done = std::move(done)] {
        reply->deleteLater();
        NetworkReply result;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // Codes below 200 are the connection's own (refused, TLS, time-out, cut off
        // mid-body); the ones above stand for an HTTP status, which the caller judges.
        const auto error = reply->error();
        const bool transportFailed = error != QNetworkReply::NoError && int(error) < 200;
        if (status.isValid() && !transportFailed) {
            result.status = status.toInt();
            result.body = reply->readAll();
        } else {
            result.error = Error{reply->errorString()};
        }
        done(std::move(result));
    });
}

} // namespace Brannox
