/*
 * Wraps OpenSSL's EVP cipher calls for AES-128-CBC. Start checks the key and IV lengths and builds
 * a context, RunUpdate feeds input through that context in pieces small enough for EVP's int
 * counts, and EVP_CipherFinal_ex ends the run with the padding block. The one-shot Run and the two
 * streaming classes share these helpers; each streaming object keeps its own context in TContext,
 * so its Update calls must come in data order and Final must come last. OpenSSL failures are
 * raised through detail::ThrowOpenSslError.
 */
#include "platform/crypto/aes.h"

#include "platform/crypto/openssl_p.h"
#include "platform/rtl/exception.h"

#include <climits>

namespace vt::crypto {

namespace {

const EVP_CIPHER* Aes128Cbc()
{
    // A function-local static is fetched once, on the first call, and then kept for the rest of
    // the process. If that fetch fails, the pointer stays null, so every later call throws again
    // rather than retrying.
    static EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr);
    if (!cipher)
        detail::ThrowOpenSslError(QStringLiteral("OpenSSL offers no AES-128-CBC"));
    return cipher;
}

detail::CipherCtxPtr Start(const QByteArray& key, const QByteArray& iv, bool encrypt)
{
    // The lengths are checked before any OpenSSL call, so a 15- or 32-byte key raises
    // EArgumentException and not an OpenSSL error.
    if (key.size() != 16)
        throw EArgumentException(QStringLiteral("AES-128 needs a key of 16 bytes, not %1").arg(key.size()));
    if (iv.size() != 16)
        throw EArgumentException(QStringLiteral("AES-128-CBC needs an IV of 16 bytes, not %1").arg(iv.size()));
    detail::CipherCtxPtr ctx = detail::NewCipherCtx();
    const auto* k = reinterpret_cast<const unsigned char*>(key.constData());
    const auto* v = reinterpret_cast<const unsigned char*>(iv.constData());
    if (EVP_CipherInit_ex2(ctx.get(), Aes128Cbc(), k, v, encrypt ? 1 : 0, nullptr) != 1)
        detail::ThrowOpenSslError(QStringLiteral("AES-128-CBC could not be set up"));
    return ctx;
}

// Runs data through the context into o; returns the bytes written.
qsizetype RunUpdate(EVP_CIPHER_CTX* ctx, const char* data, qsizetype size, unsigned char* o, bool encrypt)
{
    // EVP_CipherUpdate counts in int; larger inputs go through in chunks.
    constexpr qsizetype Chunk = 1 << 30;
    qsizetype written = 0;
    // A size of 0 skips the loop and returns 0. An input of 3 × 2^30 + 5 bytes goes through in
    // four calls.
    for (qsizetype pos = 0; pos < size; pos += Chunk) {
        const int n = int(std::min(Chunk, size - pos));
        int len = 0;
        // The output advances by written, not by pos, because EVP may hold input back. For
        // example, when decrypting 20 bytes, fewer bytes can come out than went in.
        if (EVP_CipherUpdate(ctx, o + written, &len, reinterpret_cast<const unsigned char*>(data) + pos, n) != 1)
            detail::ThrowOpenSslError(encrypt ? QStringLiteral("AES-128-CBC encryption failed")
                                              : QStringLiteral("AES-128-CBC decryption failed"));
        written += len;
    }
    return written;
}

QByteArray Run(const QByteArray& key, const QByteArray& iv, const QByteArray& data, bool encrypt)
{
    detail::CipherCtxPtr ctx = Start(key, iv, encrypt);
    // Update can emit at most the input plus one held-back block, and Final at most one block, so
    // data.size() + 16 is enough. For example, 20 bytes encrypt to 32; truncate then trims to what
    // was written.
    QByteArray out(data.size() + 16, Qt::Uninitialized);
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    qsizetype written = RunUpdate(ctx.get(), data.constData(), data.size(), o, encrypt);
    int len = 0;
    // When decrypting, this fails for a trailing partial block or padding that does not check out.
    if (EVP_CipherFinal_ex(ctx.get(), o + written, &len) != 1) {
        if (encrypt)
            detail::ThrowOpenSslError(QStringLiteral("AES-128-CBC encryption failed"));
        detail::ThrowOpenSslError(
            QStringLiteral("AES-128-CBC decryption failed: wrong key or damaged data"));
    }
    written += len;
    out.truncate(written);
    return out;
}

}  // namespace

QByteArray Aes128CbcEncrypt(const QByteArray& key, const QByteArray& iv, const QByteArray& data)
{
    return Run(key, iv, data, true);
}

QByteArray Aes128CbcDecrypt(const QByteArray& key, const QByteArray& iv, const QByteArray& data)
{
    return Run(key, iv, data, false);
}

struct TAes128CbcEncryptor::TContext {
    detail::CipherCtxPtr Ctx;
};

TAes128CbcEncryptor::TAes128CbcEncryptor(const QByteArray& key, const QByteArray& iv)
    : FContext(std::make_unique<TContext>(TContext{Start(key, iv, true)}))
{
}

TAes128CbcEncryptor::~TAes128CbcEncryptor() = default;

void TAes128CbcEncryptor::Update(const char* data, qsizetype size, QByteArray& out)
{
    // The buffer gets room for the piece plus one block and is then shrunk to the bytes produced.
    // For example, a first piece of 20 bytes gives 16, and 4 stay in the context for the next
    // call.
    out.resize(size + 16);
    out.resize(RunUpdate(FContext->Ctx.get(), data, size,
                                  reinterpret_cast<unsigned char*>(out.data()), true));
}

void TAes128CbcEncryptor::Final(QByteArray& out)
{
    // The final block is at most 16 bytes, and len tells how many were written.
    out.resize(16);
    int len = 0;
    if (EVP_CipherFinal_ex(FContext->Ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &len) != 1)
        detail::ThrowOpenSslError(QStringLiteral("AES-128-CBC encryption failed"));
    out.resize(len);
}

struct TAes128CbcDecryptor::TContext {
    detail::CipherCtxPtr Ctx;
};

TAes128CbcDecryptor::TAes128CbcDecryptor(const QByteArray& key, const QByteArray& iv)
    : FContext(std::make_unique<TContext>(TContext{Start(key, iv, false)}))
{
}

TAes128CbcDecryptor::~TAes128CbcDecryptor() = default;

qsizetype TAes128CbcDecryptor::Update(const char* data, qsizetype size, char* out)
{
    // The caller's out must hold size + 16 bytes, because a block held back by an earlier call can
    // come out here.
    return RunUpdate(FContext->Ctx.get(), data, size, reinterpret_cast<unsigned char*>(out), false);
}

qsizetype TAes128CbcDecryptor::Final(char* out)
{
    int len = 0;
    if (EVP_CipherFinal_ex(FContext->Ctx.get(), reinterpret_cast<unsigned char*>(out), &len) != 1)
        detail::ThrowOpenSslError(
            QStringLiteral("AES-128-CBC decryption failed: wrong key or damaged data"));
    return len;
}

}  // namespace vt::crypto
