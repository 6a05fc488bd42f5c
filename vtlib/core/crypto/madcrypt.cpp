/*
 * Runs the Blowfish text cipher over raw buffers and byte arrays. The block work is left to
 * crypto::BlowfishEcb and the base64 work to the platform helpers. The padded forms add or strip
 * the pad around a call to BlowfishCryptBuffer, which is the one place that chooses between ECB
 * and counter mode.
 */
#include "vtlib/core/crypto/madcrypt.h"

#include "platform/crypto/base64.h"
#include "platform/crypto/blowfish.h"

#include <QtEndian>

#include <cstring>

namespace vt::madCrypt {

void BlowfishCryptBuffer(char* ABuffer, qsizetype ALength, bool AEncrypt, quint64 AIV,
                         const QByteArray& APassword)
{
    // Rounds down to whole blocks: a length of 13 gives 8 and leaves 5 bytes as they are, and a
    // length under 8 changes nothing.
    const qsizetype whole = ALength / 8 * 8;
    if (whole <= 0)
        return;
    if (AIV == 0) {
        const QByteArray out =
            crypto::BlowfishEcb(APassword, QByteArray::fromRawData(ABuffer, whole), AEncrypt);
        std::memcpy(ABuffer, out.constData(), size_t(whole));
        return;
    }
    // Counter mode: the key stream is the run of counters enciphered in one ECB pass.
    QByteArray counters(whole, Qt::Uninitialized);
    quint64 counter = AIV;
    for (qsizetype pos = 0; pos < whole; pos += 8)
        qToBigEndian<quint64>(++counter, counters.data() + pos);
    // The counters are always enciphered, whatever AEncrypt says, because the XOR below makes both
    // directions the same.
    const QByteArray stream = crypto::BlowfishEcb(APassword, counters, true);
    for (qsizetype i = 0; i < whole; ++i)
        ABuffer[i] = char(ABuffer[i] ^ stream[i]);
}

void BlowfishEncryptPadded(QByteArray& AData, const QByteArray& APassword, quint64 AIV)
{
    if (AData.isEmpty())
        return;
    // A length of 5 gives n = 3, and a length of 8 gives n = 8, a full block; the padded length is
    // therefore always a multiple of 8.
    const int n = 8 - int(AData.size() % 8);
    AData.append(QByteArray(n, char(n)));
    BlowfishCryptBuffer(AData.data(), AData.size(), true, AIV, APassword);
}

void BlowfishDecryptPadded(QByteArray& AData, const QByteArray& APassword, quint64 AIV)
{
    if (AData.isEmpty())
        return;
    BlowfishCryptBuffer(AData.data(), AData.size(), false, AIV, APassword);
    const int n = static_cast<unsigned char>(AData.back());
    // A pad that fails these checks is kept, not rejected, so a wrong password gives altered bytes
    // rather than an error.
    if (n < 1 || n > 8 || n > AData.size())
        return;
    for (qsizetype i = AData.size() - n; i < AData.size(); ++i)
        if (static_cast<unsigned char>(AData[i]) != n)
            return;
    AData.chop(n);
}

QByteArray EncodeBase64(const QByteArray& AData)
{
    return crypto::Base64Encode(AData);
}

QByteArray DecodeBase64(const QByteArray& AData)
{
    return crypto::Base64DecodeGroups(AData);
}

}  // namespace vt::madCrypt
