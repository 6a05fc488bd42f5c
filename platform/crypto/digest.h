#pragma once
// Message digests over OpenSSL's default provider.

#include <QByteArray>

namespace vt::crypto {

// The 16-byte MD5 digest of the data.
QByteArray Md5(const QByteArray& data);
// The 32-byte SHA-256 digest of the data.
QByteArray Sha256(const QByteArray& data);

}  // namespace vt::crypto
