#pragma once

#include "Brannox/Foundation/Error.h"

#include <QByteArray>
#include <QString>

#include <expected>

namespace Brannox {

/// Signs JSON Web Tokens with ES256 (ECDSA on P-256 with SHA-256, RFC 7518): the compact
/// form header.claims.signature, each part base64url without padding, the signature the raw
/// 32-byte R and S. The key is a PKCS#8 PEM text; the markers and line breaks may be there or
/// not (a key run together on one line is read too).
class WebTokenSigner
{
public:
    /// `header` and `claims` are the JSON texts as they are to be encoded.
    static std::expected<QString, Error> sign(const QByteArray& header, const QByteArray& claims,
                                              const QByteArray& privateKeyPem);
};

} // namespace Brannox
