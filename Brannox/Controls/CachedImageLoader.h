#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QNetworkReply;

namespace Brannox {

class NetworkStatusMonitor;

/// The picture at a web address, shown from the process's URL cache at once when it is there
/// and then downloaded (into that cache) as soon as the network can be reached.
///
/// `phase` is empty (no address, or nothing loaded yet), success (`image`) or failure
/// (`failureReason` says why, `errorString` in words). Only http and https addresses are loaded. A
/// download that takes longer than 60 seconds without progress, or whose body is larger than
/// `maximumBytes`, fails. The HTTP status is not looked at: a body that is a picture is a
/// success, anything else (an error page) fails as `notAnImage`.
///
/// Each appearance (QML: completion) and each change of `url` starts a load; a load that ends
/// after `url` has moved on is dropped, so the picture always belongs to the current address.
class CachedImageLoader : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(QImage image READ image NOTIFY phaseChanged)
    Q_PROPERTY(FailureReason failureReason READ failureReason NOTIFY phaseChanged)
    Q_PROPERTY(QString errorString READ errorString NOTIFY phaseChanged)
    Q_PROPERTY(
        qint64 maximumBytes READ maximumBytes WRITE setMaximumBytes NOTIFY maximumBytesChanged)

public:
    enum class Phase
    {
        Empty,
        Success,
        Failure,
    };
    Q_ENUM(Phase)
    enum class FailureReason
    {
        None,
        /// The body did not decode as a picture.
        NotAnImage,
        /// The transfer failed: no connection, a time-out, a broken response.
        Network,
        TooLarge,
        /// Not an http or https address.
        UnsupportedAddress,
    };
    Q_ENUM(FailureReason)

    static constexpr qint64 defaultMaximumBytes = 20 * 1024 * 1024;
    static constexpr int transferTimeout = 60'000;

    /// `reachability` none: the shared one.
    explicit CachedImageLoader(NetworkStatusMonitor* reachability = nullptr,
                               QObject* parent = nullptr);

    /// The picture the URL cache holds for `url`; a null image when there is none.
    static QImage cachedImage(const QUrl& url);

    QUrl url() const { return m_url; }
    void setUrl(const QUrl& url);
    Phase phase() const { return m_phase; }
    QImage image() const { return m_image; }
    FailureReason failureReason() const { return m_failureReason; }
    QString errorString() const { return m_errorString; }
    qint64 maximumBytes() const { return m_maximumBytes; }
    void setMaximumBytes(qint64 bytes);

    /// The view comes on screen: the first time, the phase starts from the cache; every time,
    /// a load starts.
    void appear();

    void classBegin() override {}
    void componentComplete() override { appear(); }

Q_SIGNALS:
    void urlChanged();
    void phaseChanged();
    void maximumBytesChanged();

private:
    void load();
    void fetchWaiting();
    void fetch(const QUrl& url);
    void finish(QNetworkReply* reply, const QUrl& url);
    void setPhase(Phase phase, const QImage& image = {}, FailureReason reason = FailureReason::None,
                  const QString& errorString = {});

    QPointer<NetworkStatusMonitor> m_reachability;
    QUrl m_url;
    Phase m_phase = Phase::Empty;
    QImage m_image;
    FailureReason m_failureReason = FailureReason::None;
    QString m_errorString;
    qint64 m_maximumBytes = defaultMaximumBytes;
    bool m_appeared = false;
    /// Addresses whose load waits for the network.
    QList<QUrl> m_waiting;
};

} // namespace Brannox
