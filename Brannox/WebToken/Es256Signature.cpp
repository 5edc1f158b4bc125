// The OpenSSL half of WebTokenSigner, loaded at the first signature (see CMakeLists.txt).

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>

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

Key readKey(const QByteArray& pkcs8)
{
    const auto* cursor = reinterpret_cast<const unsigned char*>(pkcs8.constData());
    std::unique_ptr<PKCS8_PRIV_KEY_INFO, Deleter<PKCS8_PRIV_KEY_INFO_free>> info(
        d2i_PKCS8_PRIV_KEY_INFO(nullptr, &cursor, long(pkcs8.size())));
    if (!info)
        return nullptr;
    Key key(EVP_PKCS82PKEY(info.get()));
    char group[32] = {};
    if (!key || !EVP_PKEY_is_a(key.get(), "EC") ||
        !EVP_PKEY_get_group_name(key.get(), group, sizeof group, nullptr) ||
        QByteArrayView(group) != "prime256v1") {
        return nullptr;
    }
    return key;
}

} // namespace

/// Signs `input` with the PKCS#8 DER key `pkcs8`, which must be a P-256 key: 0 and the raw
/// 32-byte R and S in `signature`, 1 for any other key, 2 when signing fails.
extern "C" Q_DECL_EXPORT int brannoxSignEs256(const QByteArray& pkcs8, const QByteArray& input,
                                              QByteArray& signature)
{
    const Key key = readKey(pkcs8);
    if (!key)
        return 1;
    std::unique_ptr<EVP_MD_CTX, Deleter<EVP_MD_CTX_free>> context(EVP_MD_CTX_new());
    size_t length = 0;
    if (!context ||
        EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1 ||
        EVP_DigestSign(context.get(), nullptr, &length,
                       reinterpret_cast<const unsigned char*>(input.constData()),
                       size_t(input.size())) != 1) {
        return 2;
    }
    QByteArray der(qsizetype(length), Qt::Uninitialized);
    if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(der.data()), &length,
                       reinterpret_cast<const unsigned char*>(input.constData()),
                       size_t(input.size())) != 1) {
        return 2;
    }

    // JOSE wants R and S side by side, 32 bytes each, not OpenSSL's DER sequence.
    const auto* cursor = reinterpret_cast<const unsigned char*>(der.constData());
    std::unique_ptr<ECDSA_SIG, Deleter<ECDSA_SIG_free>> parsed(
        d2i_ECDSA_SIG(nullptr, &cursor, long(length)));
    if (!parsed)
        return 2;
    const BIGNUM* r = nullptr;
    const BIGNUM* s = nullptr;
    ECDSA_SIG_get0(parsed.get(), &r, &s);
    QByteArray raw(64, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(raw.data());
    if (BN_bn2binpad(r, out, 32) != 32 || BN_bn2binpad(s, out + 32, 32) != 32)
        return 2;
    signature = raw;
    return 0;
}
