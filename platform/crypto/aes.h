#pragma once
// AES-128 in CBC mode with PKCS#7 padding, over OpenSSL's default provider.

#include <QByteArray>

namespace vt::crypto {

// Enciphers data with a 16-byte key and a 16-byte IV; the result is 1 to 16 bytes longer than
// the data, a multiple of 16. EArgumentException for a key or IV of another length; EOSError
// when OpenSSL fails.
QByteArray Aes128CbcEncrypt(const QByteArray& key, const QByteArray& iv, const QByteArray& data);
// Deciphers and removes the padding. EOSError when the data is not a whole number of blocks or
// its padding does not check out (a wrong key or damaged data); EArgumentException as above.
QByteArray Aes128CbcDecrypt(const QByteArray& key, const QByteArray& iv, const QByteArray& data);

}  // namespace vt::crypto
