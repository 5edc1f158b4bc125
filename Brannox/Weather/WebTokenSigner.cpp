#include "Brannox/Weather/WebTokenSigner.h"

#include <QByteArrayView>

#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>

namespace Brannox {

namespace {

template<auto Free>
struct Deleter
{
    template<typename T>
    void operator()(T* pointer) const
    {
        Free(pointer);
    }
};

using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;

Error keyError()
{
    return Error{QStringLiteral("The weather service key is not a P-256 private key")};
}

std::expected<Key, Error> readKey(const QByteArray& pem)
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
    if (!der || der.decoded.isEmpty())
        return std::unexpected(keyError());

    const auto* cursor = reinterpret_cast<const unsigned char*>(der.decoded.constData());
    std::unique_ptr<PKCS8_PRIV_KEY_INFO, Deleter<PKCS8_PRIV_KEY_INFO_free>> info(
        d2i_PKCS8_PRIV_KEY_INFO(nullptr, &cursor, long(der.decoded.size())));
    if (!info)
        return std::unexpected(keyError());
    Key key(EVP_PKCS82PKEY(info.get()));
    char group[32] = {};
    if (!key || !EVP_PKEY_is_a(key.get(), "EC") ||
        !EVP_PKEY_get_group_name(key.get(), group, sizeof group, nullptr) ||
        QByteArrayView(group) != "prime256v1") {
        return std::unexpected(keyError());
    }
    return key;
}

QByteArray base64url(const QByteArray& bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

} // namespace

std::expected<QString, Error> WebTokenSigner::sign(const QByteArray& header,
                                                   const QByteArray& claims,
                                                   const QByteArray& privateKeyPem)
{
    auto key = readKey(privateKeyPem);
    if (!key)
        return std::unexpected(key.error());

    const QByteArray input = base64url(header) + '.' + base64url(claims);
    const Error signError{QStringLiteral("Could not sign the weather request")};
    std::unique_ptr<EVP_MD_CTX, Deleter<EVP_MD_CTX_free>> context(EVP_MD_CTX_new());
    size_t length = 0;
    if (!context ||
        EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, key->get()) != 1 ||
        EVP_DigestSign(context.get(), nullptr, &length,
                       reinterpret_cast<const unsigned char*>(input.constData()),
                       size_t(input.size())) != 1) {
        return std::unexpected(signError);
    }
    QByteArray der(qsizetype(length), Qt::Uninitialized);
    if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(der.data()), &length,
                       reinterpret_cast<const unsigned char*>(input.constData()),
                       size_t(input.size())) != 1) {
        return std::unexpected(signError);
    }

    // JOSE wants R and S side by side, 32 bytes each, not OpenSSL's DER sequence.
    const auto* cursor = reinterpret_cast<const unsigned char*>(der.constData());
    std::unique_ptr<ECDSA_SIG, Deleter<ECDSA_SIG_free>> signature(
        d2i_ECDSA_SIG(nullptr, &cursor, long(length)));
    if (!signature)
        return std::unexpected(signError);
    const BIGNUM* r = nullptr;
    const BIGNUM* s = nullptr;
    ECDSA_SIG_get0(signature.get(), &r, &s);
    QByteArray raw(64, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(raw.data());
    if (BN_bn2binpad(r, out, 32) != 32 || BN_bn2binpad(s, out + 32, 32) != 32)
        return std::unexpected(signError);
    return QString::fromLatin1(input + '.' + base64url(raw));
}

} // namespace Brannox
