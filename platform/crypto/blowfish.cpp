#include "platform/crypto/blowfish.h"

#include "platform/crypto/openssl_p.h"
#include "platform/rtl/exception.h"

#include <openssl/core_names.h>
#include <openssl/params.h>
#include <openssl/provider.h>

#include <mutex>

namespace vt::crypto {

namespace {

// The legacy provider lives in a library context of its own: loading it into the default
// context would change what every other fetch in the process may pick.
struct LegacyContext {
    OSSL_LIB_CTX* Ctx = nullptr;
    EVP_CIPHER* BfEcb = nullptr;
    QString Error;
};

const LegacyContext& Legacy()
{
    // Never freed: OpenSSL tears itself down at exit, and freeing after that would crash.
    static LegacyContext* ctx = [] {
        auto* c = new LegacyContext;
        c->Ctx = OSSL_LIB_CTX_new();
        if (!c->Ctx) {
            c->Error = QStringLiteral("OpenSSL could not make a library context");
        } else if (!OSSL_PROVIDER_load(c->Ctx, "legacy")) {
            c->Error = QStringLiteral("OpenSSL's legacy provider, which holds Blowfish, could not be loaded");
        } else {
            c->BfEcb = EVP_CIPHER_fetch(c->Ctx, "BF-ECB", nullptr);
            if (!c->BfEcb)
                c->Error = QStringLiteral("OpenSSL's legacy provider offers no BF-ECB");
        }
        detail::ClearOpenSslErrors();
        return c;
    }();
    return *ctx;
}

}  // namespace

QByteArray BlowfishEcb(const QByteArray& key, const QByteArray& blocks, bool encrypt)
{
    if (key.isEmpty())
        throw EArgumentException(QStringLiteral("Blowfish needs a key of at least one byte"));
    if (blocks.size() % 8 != 0)
        throw EArgumentException(
            QStringLiteral("Blowfish ECB takes whole 8-byte blocks, not %1 bytes").arg(blocks.size()));
    const LegacyContext& legacy = Legacy();
    if (!legacy.BfEcb)
        throw EOSError(legacy.Error);
    if (blocks.isEmpty())
        return blocks;

    detail::CipherCtxPtr ctx = detail::NewCipherCtx();
    // The key schedule reads at most 72 key bytes (18 words of the P-array); a longer key adds
    // nothing, and the provider wants the length set before the key.
    size_t keyLen = size_t(std::min<qsizetype>(key.size(), 72));
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_size_t(OSSL_CIPHER_PARAM_KEYLEN, &keyLen),
        OSSL_PARAM_construct_end(),
    };
    if (EVP_CipherInit_ex2(ctx.get(), legacy.BfEcb, nullptr, nullptr, encrypt ? 1 : 0, params) != 1
        || EVP_CipherInit_ex2(ctx.get(), nullptr,
                              reinterpret_cast<const unsigned char*>(key.constData()), nullptr,
                              encrypt ? 1 : 0, nullptr) != 1
        || EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1)
        detail::ThrowOpenSslError(QStringLiteral("Blowfish could not be set up"));

    QByteArray out(blocks.size(), Qt::Uninitialized);
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    const auto* in = reinterpret_cast<const unsigned char*>(blocks.constData());
    constexpr qsizetype Chunk = 1 << 30;
    for (qsizetype pos = 0; pos < blocks.size(); pos += Chunk) {
        const int n = int(std::min(Chunk, blocks.size() - pos));
        int len = 0;
        if (EVP_CipherUpdate(ctx.get(), o + pos, &len, in + pos, n) != 1 || len != n)
            detail::ThrowOpenSslError(QStringLiteral("Blowfish failed"));
    }
    return out;
}

}  // namespace vt::crypto
