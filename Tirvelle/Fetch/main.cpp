// tirvelle-fetch URL MAXBYTES: one GET of the update feed, so that the application itself never
// loads TLS, the proxy lookup or their libraries. On success it exits 0 and writes
// "STATUS LENGTH\n" and then LENGTH bytes of body to standard output; any failure (no answer,
// an address it refuses, a body over MAXBYTES) exits non-zero with the reason on standard error.

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <cstdio>

namespace {

constexpr int kTransferTimeoutMs = 60'000;
constexpr int kMaximumRedirects = 5;

enum Exit
{
    answered = 0,
    failed = 1,
    refused = 2
};

// Plain HTTP only for a server on this machine (the tests'); everything else goes over TLS.
bool isAllowed(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    return url.scheme() == QLatin1String("http") && QHostAddress(url.host()).isLoopback();
}

int fail(Exit code, const QString& reason)
{
    std::fprintf(stderr, "tirvelle-fetch: %s\n", qPrintable(reason));
    return code;
}

// An error Qt derives from the server's HTTP status is still an answer; the rest are not.
bool isTransportError(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::NoError:
        return false;
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::ProtocolFailure:
        return true;
    default:
        return error < QNetworkReply::ContentAccessDenied;
    }
}

} // namespace

int main(int argc, char* argv[])
{
    // Read before QCoreApplication, which may take arguments it recognises out of argv.
    if (argc != 3)
        return fail(refused, QStringLiteral("usage: tirvelle-fetch URL MAXBYTES"));
    const QUrl url(QString::fromLocal8Bit(argv[1]), QUrl::StrictMode);
    bool isNumber = false;
    const qint64 maxBytes = QByteArray(argv[2]).toLongLong(&isNumber);
    QCoreApplication app(argc, argv);
    if (!isNumber || maxBytes < 0)
        return fail(refused, QStringLiteral("MAXBYTES is not a byte count"));
    if (!isAllowed(url))
        return fail(refused, QStringLiteral("not an https address: ") + url.toDisplayString());

    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Every hop is held to the rule of the first address: plain HTTP stays on this machine,
    // and nothing goes from HTTPS down to plain HTTP.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaximumRedirects);
    request.setTransferTimeout(kTransferTimeoutMs);
    QNetworkReply* reply = network.get(request);
    bool redirectRefused = false;
    QObject::connect(reply, &QNetworkReply::redirected, reply,
                     [reply, url, &redirectRefused](const QUrl& target) {
                         const QUrl next = url.resolved(target);
                         const bool downgrade = url.scheme() == QLatin1String("https") &&
                                                next.scheme() != QLatin1String("https");
                         if (isAllowed(next) && !downgrade) {
                             Q_EMIT reply->redirectAllowed();
                             return;
                         }
                         redirectRefused = true;
                         reply->abort();
                     });
    bool tooLarge = false;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, maxBytes, &tooLarge](qint64 received, qint64) {
                         if (received > maxBytes && !tooLarge) {
                             tooLarge = true;
                             reply->abort();
                         }
                     });
    QObject::connect(reply, &QNetworkReply::finished, &app, &QCoreApplication::quit);
    QCoreApplication::exec();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QByteArray body = reply->readAll();
    if (redirectRefused)
        return fail(refused, QStringLiteral("a redirect leaves the address's rule"));
    if (tooLarge || body.size() > maxBytes)
        return fail(failed, QStringLiteral("the answer is larger than %1 bytes").arg(maxBytes));
    if (isTransportError(reply->error()) || !status.isValid())
        return fail(failed, reply->errorString());
    std::printf("%d %lld\n", status.toInt(), static_cast<long long>(body.size()));
    std::fwrite(body.constData(), 1, size_t(body.size()), stdout);
    return std::fflush(stdout) == 0 ? answered : fail(failed, QStringLiteral("output lost"));
}
