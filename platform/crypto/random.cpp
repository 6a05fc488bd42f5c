#include "platform/crypto/random.h"

#include "platform/crypto/openssl_p.h"
#include "platform/rtl/exception.h"

#include <openssl/rand.h>

namespace vt::crypto {

QByteArray RandomBytes(int count)
{
    if (count < 0)
        throw EArgumentException(QStringLiteral("RandomBytes: negative count %1").arg(count));
    QByteArray out(count, Qt::Uninitialized);
    if (count > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), count) != 1)
        detail::ThrowOpenSslError(QStringLiteral("The random generator failed"));
    return out;
}

}  // namespace vt::crypto
