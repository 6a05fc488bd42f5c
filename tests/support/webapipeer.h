#pragma once
// The maker's web API cipher as the tests' peer does it, with its own OpenSSL code: SHA-256 of
// the key's UTF-16LE bytes, its first 16 bytes as the AES-128-CBC key, a zero IV, PKCS#7
// padding, the UTF-16LE text, base64. A peer that deciphers and enciphers this way checks the
// client's wire form from outside.

#include <QString>

namespace vt::test {

// The text enciphered with AKey, in base64.
QString PeerEncipher(const QString& AText, const QString& AKey);
// The base64 cipher deciphered with AKey; "" when it does not decipher.
QString PeerDecipher(const QString& ABase64, const QString& AKey);

}  // namespace vt::test
