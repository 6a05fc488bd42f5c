#pragma once
// Shared pieces of the OpenSSL wrappers: owning handles and the error text of the last failure.

#include <QString>

#include <openssl/evp.h>

#include <memory>

namespace vt::crypto::detail {

struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* p) const { EVP_CIPHER_CTX_free(p); }
};
using CipherCtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

// A fresh cipher context; EOSError when OpenSSL has no memory for one.
CipherCtxPtr NewCipherCtx();

// Raises EOSError with what, followed by OpenSSL's queued reason when there is one; the queue
// is emptied so a later failure does not report this one.
[[noreturn]] void ThrowOpenSslError(const QString& what);

// Clears OpenSSL's error queue of this thread.
void ClearOpenSslErrors();

}  // namespace vt::crypto::detail
