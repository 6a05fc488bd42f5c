#include "platform/crypto/openssl_p.h"

#include "platform/rtl/exception.h"

#include <openssl/err.h>

namespace vt::crypto::detail {

CipherCtxPtr NewCipherCtx()
{
    CipherCtxPtr ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
        ThrowOpenSslError(QStringLiteral("OpenSSL could not make a cipher context"));
    return ctx;
}

void ThrowOpenSslError(const QString& what)
{
    const unsigned long code = ERR_peek_last_error();
    QString text = what;
    if (code != 0) {
        char reason[256] = {};
        ERR_error_string_n(code, reason, sizeof reason);
        text += QStringLiteral(" (%1)").arg(QString::fromLatin1(reason));
    }
    ERR_clear_error();
    throw EOSError(text);
}

void ClearOpenSslErrors()
{
    ERR_clear_error();
}

}  // namespace vt::crypto::detail
