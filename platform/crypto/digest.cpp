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

const EVP_MD* Md5Algorithm()
{
    // Fetched once: an implicit fetch on every call costs more than hashing a short text.
    static EVP_MD* md = EVP_MD_fetch(nullptr, "MD5", nullptr);
    return md;
}

void StartMd5(EVP_MD_CTX* ctx)
{
    if (!Md5Algorithm() || EVP_DigestInit_ex(ctx, Md5Algorithm(), nullptr) != 1)
        detail::ThrowOpenSslError(QStringLiteral("MD5 digest failed"));
}

}  // namespace

QByteArray Md5(const QByteArray& data)
{
    return Digest(Md5Algorithm(), data, "MD5");
}

QByteArray Sha256(const QByteArray& data)
{
    static EVP_MD* md = EVP_MD_fetch(nullptr, "SHA2-256", nullptr);
    return Digest(md, data, "SHA-256");
}

struct Md5Stream::Ctx {
    EVP_MD_CTX* Md = nullptr;
    ~Ctx() { EVP_MD_CTX_free(Md); }
};

Md5Stream::Md5Stream() : FCtx(std::make_unique<Ctx>())
{
    FCtx->Md = EVP_MD_CTX_new();
    if (!FCtx->Md)
        detail::ThrowOpenSslError(QStringLiteral("MD5 digest failed"));
    StartMd5(FCtx->Md);
}

Md5Stream::~Md5Stream() = default;

void Md5Stream::Update(const char* data, qsizetype size)
{
    if (size > 0 && EVP_DigestUpdate(FCtx->Md, data, size_t(size)) != 1)
        detail::ThrowOpenSslError(QStringLiteral("MD5 digest failed"));
}

QByteArray Md5Stream::Final()
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_DigestFinal_ex(FCtx->Md, out, &len) != 1)
        detail::ThrowOpenSslError(QStringLiteral("MD5 digest failed"));
    StartMd5(FCtx->Md);
    return QByteArray(reinterpret_cast<const char*>(out), int(len));
}

}  // namespace vt::crypto
