#include "tests/support/webapipeer.h"

#include <QByteArray>

#include <openssl/evp.h>

#include <memory>

namespace vt::test {

namespace {

QByteArray PeerAes(const QString& AKey, const QByteArray& AData, bool AEncrypt)
{
    QByteArray keyBytes;
    for (QChar c : AKey) {
        keyBytes += char(c.unicode() & 0xFF);
        keyBytes += char(c.unicode() >> 8);
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestSize = 0;
    if (!EVP_Digest(keyBytes.constData(), size_t(keyBytes.size()), digest, &digestSize, EVP_sha256(), nullptr))
        return {};
    const unsigned char iv[16] = {};
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        EVP_CIPHER_CTX_free);
    QByteArray out(AData.size() + 32, '\0');
    int n = 0;
    int tail = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (!EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, digest, iv, AEncrypt ? 1 : 0)
        || !EVP_CipherUpdate(ctx.get(), o, &n, reinterpret_cast<const unsigned char*>(AData.constData()),
                             int(AData.size()))
        || !EVP_CipherFinal_ex(ctx.get(), o + n, &tail))
        return {};
    out.resize(n + tail);
    return out;
}

}  // namespace

QString PeerEncipher(const QString& AText, const QString& AKey)
{
    const QByteArray utf16(reinterpret_cast<const char*>(AText.utf16()), AText.size() * 2);
    return QString::fromLatin1(PeerAes(AKey, utf16, true).toBase64());
}

QString PeerDecipher(const QString& ABase64, const QString& AKey)
{
    const QByteArray plain = PeerAes(AKey, QByteArray::fromBase64(ABase64.toLatin1()), false);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(plain.constData()), plain.size() / 2);
}

}  // namespace vt::test
