#include "platform/crypto/digest.h"

#include "platform/crypto/openssl_p.h"

#include <openssl/evp.h>

namespace vt::crypto {

namespace {

QByteArray Digest(const EVP_MD* md, const QByteArray& data, const char* name)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (!md || EVP_Digest(data.constData(), size_t(data.size()), out, &len, md, nullptr) != 1)
        detail::ThrowOpenSslError(QStringLiteral("%1 digest failed").arg(QLatin1String(name)));
    return QByteArray(reinterpret_cast<const char*>(out), int(len));
}

}  // namespace

QByteArray Md5(const QByteArray& data)
{
    // Fetched once: an implicit fetch on every call costs more than hashing a short text.
    static EVP_MD* md = EVP_MD_fetch(nullptr, "MD5", nullptr);
    return Digest(md, data, "MD5");
}

QByteArray Sha256(const QByteArray& data)
{
    static EVP_MD* md = EVP_MD_fetch(nullptr, "SHA2-256", nullptr);
    return Digest(md, data, "SHA-256");
}

}  // namespace vt::crypto
