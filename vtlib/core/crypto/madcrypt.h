#pragma once
// The Blowfish text cipher of unit madCrypt: Blowfish over ANSI passwords, in ECB (IV 0) or in
// counter mode (any other IV), with its own padding rule and a lenient base64 reader. Every
// caller in the system passes IV 0.

#include <QByteArray>

namespace vt::madCrypt {

// Transforms every whole 8-byte block of ALength bytes at ABuffer in place; a trailing part
// shorter than 8 bytes is left alone. IV 0: ECB. Otherwise counter mode: a 64-bit big-endian
// counter starting at AIV is incremented before each block, enciphered and XORed into it, so
// enciphering and deciphering are the same. EArgumentException for an empty password when
// there is a block to transform.
void BlowfishCryptBuffer(char* ABuffer, qsizetype ALength, bool AEncrypt, quint64 AIV,
                         const QByteArray& APassword);

// Appends n bytes of value n (1 to 8, a whole block when the length is a multiple of 8) and
// enciphers the whole; an empty text stays empty.
void BlowfishEncryptPadded(QByteArray& AData, const QByteArray& APassword, quint64 AIV = 0);
// Deciphers and, when the last byte n is 1 to 8 and the n - 1 bytes before it are n too, drops
// those n bytes; otherwise the deciphered bytes stay as they are. An empty text stays empty.
void BlowfishDecryptPadded(QByteArray& AData, const QByteArray& APassword, quint64 AIV = 0);

// Standard base64 with "=" padding, no line breaks.
QByteArray EncodeBase64(const QByteArray& AData);
// Groups of four characters to three bytes, ending at the first "="; a length that is 0 or not
// a multiple of 4, or a character outside the alphabet, gives an empty result.
QByteArray DecodeBase64(const QByteArray& AData);

}  // namespace vt::madCrypt
