#include "Brannox/Weather/WebTokenSigner.h"

#include "Brannox/Platform/FrameworkLibrary.h"

#include <QLibrary>

namespace Brannox {

namespace {

using Sign = int (*)(const QByteArray& pkcs8, const QByteArray& input, QByteArray& signature);

Error keyError()
{
    return Error{QStringLiteral("The weather service key is not a P-256 private key")};
}

// The PKCS#8 DER inside a PEM text, whatever its line breaks.
QByteArray derFromPem(const QByteArray& pem)
{
    // OpenSSL's PEM reader wants 64-column lines; the DER inside is all we need.
    QByteArray body = pem;
    body.replace("-----BEGIN PRIVATE KEY-----", "");
    body.replace("-----END PRIVATE KEY-----", "");
    QByteArray base64;
    for (const char c : body) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            base64.append(c);
    }
    const auto der =
        QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    return der ? der.decoded : QByteArray();
}

QByteArray base64url(const QByteArray& bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// Loaded once, at the first signature, and kept.
std::expected<Sign, Error> signer()
{
    static QLibrary library(frameworkLibraryPath(QStringLiteral("BrannoxWebToken")));
    static const auto sign = reinterpret_cast<Sign>(library.resolve("brannoxSignEs256"));
    if (!sign)
        return std::unexpected(Error{QStringLiteral("No signatures: ") + library.errorString()});
    return sign;
}

} // namespace

std::expected<QString, Error> WebTokenSigner::sign(const QByteArray& header,
                                                   const QByteArray& claims,
                                                   const QByteArray& privateKeyPem)
{
    const QByteArray der = derFromPem(privateKeyPem);
    if (der.isEmpty())
        return std::unexpected(keyError());
    const auto sign = signer();
    if (!sign)
        return std::unexpected(sign.error());
    const QByteArray input = base64url(header) + '.' + base64url(claims);
    QByteArray raw;
    switch ((*sign)(der, input, raw)) {
    case 0:
        return QString::fromLatin1(input + '.' + base64url(raw));
    case 1:
        return std::unexpected(keyError());
    default:
        return std::unexpected(Error{QStringLiteral("Could not sign the weather request")});
    }
}

} // namespace Brannox
