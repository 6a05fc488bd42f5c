#pragma once
// Random bytes from OpenSSL's generator.

#include <QByteArray>

namespace vt::crypto {

// count bytes from a cryptographically secure generator; EOSError when it fails.
QByteArray RandomBytes(int count);

}  // namespace vt::crypto
