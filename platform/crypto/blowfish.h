#pragma once
// Blowfish in ECB mode. OpenSSL 3 keeps Blowfish in its legacy provider; it is loaded into a
// library context of its own, so the providers the rest of the process sees stay as they are.

#include <QByteArray>

namespace vt::crypto {

// Enciphers (encrypt true) or deciphers whole 8-byte blocks with the standard Blowfish key
// schedule over the key's bytes (at most the first 72 count), each block read as two
// big-endian 32-bit words. EArgumentException for an empty key or a length that is not a
// multiple of 8; EOSError when the legacy provider cannot be loaded or OpenSSL fails.
QByteArray BlowfishEcb(const QByteArray& key, const QByteArray& blocks, bool encrypt);

}  // namespace vt::crypto
