#pragma once

#include "Brannox/Foundation/Error.h"

#include <QByteArray>
#include <QNetworkRequest>
#include <QObject>
#include <QSslConfiguration>

#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace Brannox {

class NetworkStatusMonitor;

/// What came back for one request: the HTTP status and body, or the transport's error (then
/// the status is 0).
struct NetworkReply
{
    int status = 0;
    QByteArray body;
    std::optional<Error> error;
};

/// The framework's HTTP client for the weather and location services, on the main thread:
/// every request goes out with a 60-second transfer time-out, an overall deadline, a cap on
/// the answer's size and the session's TLS configuration (the system's trust store unless one
/// is set; tests trust their own certificate this way, never by turning verification off).
/// Redirects never go from HTTPS to plain HTTP.
class NetworkSession : public QObject
{
    Q_OBJECT

public:
    static constexpr int kTimeoutMilliseconds = 60'000;
    /// A server that drips its answer is cut off here, however steadily it sends.
    static constexpr int kDeadlineMilliseconds = 120'000;
    static constexpr int kMaximumRedirects = 5;

    /// `reachability` is not owned and must outlive the session.
    explicit NetworkSession(NetworkStatusMonitor& reachability, QObject* parent = nullptr);
    ~NetworkSession() override;

    /// Made on first use with `NetworkStatusMonitor::shared()`, unless one was installed.
    static NetworkSession& shared();
    /// Not owned; returns the one it replaces.
    static NetworkSession* setShared(NetworkSession* session);

    void setSslConfiguration(const QSslConfiguration& configuration);
    /// Tests shorten it; a server that stops answering must still end the request.
    void setTransferTimeout(int milliseconds);
    void setDeadline(int milliseconds);

    /// The wait every request goes through first: returns once the network is reachable,
    /// never times out, never fails.
    void waitForInternet(QObject* context, std::function<void()> reached);

    /// Sends at once (no wait). `verb` is "GET" or "POST"; the body goes with a POST. An
    /// answer longer than `maxBytes` (announced or received) fails.
    void send(QNetworkRequest request, const QByteArray& verb, const QByteArray& body,
              qint64 maxBytes, QObject* context, std::function<void(NetworkReply)> done);

private:
    NetworkStatusMonitor& m_reachability;
    QNetworkAccessManager* m_manager;
    std::optional<QSslConfiguration> m_sslConfiguration;
    int m_transferTimeout = kTimeoutMilliseconds;
    int m_deadline = kDeadlineMilliseconds;
};

} // namespace Brannox
