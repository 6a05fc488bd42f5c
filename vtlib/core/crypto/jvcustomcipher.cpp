/*
 * Implements the byte ciphers behind the stream, file and string entry points. The base class
 * takes the bytes from a stream's position to its end, passes them to the subclass's Encode or
 * Decode and writes them back over the same range, so the length never changes. Vigenere and XOR
 * combine each byte with the key bytes in turn; Caesar shifts every byte by one number read from
 * the key text.
 */
#include "vtlib/core/crypto/jvcustomcipher.h"

#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/sysutils.h"

#include <QFile>
#include <QIODevice>

namespace vt {

namespace {

// Pairs byte i with key byte i modulo the key length, so key "ab" over five bytes uses a b a b a;
// an empty key leaves the buffer unchanged.
template <typename Op>
void Cyclic(const QByteArray& AKey, char* ABuffer, qsizetype ASize, Op op)
{
    const qsizetype keyLen = AKey.size();
    if (keyLen == 0)
        return;
    const auto* key = reinterpret_cast<const unsigned char*>(AKey.constData());
    auto* buf = reinterpret_cast<unsigned char*>(ABuffer);
    qsizetype k = 0;
    for (qsizetype i = 0; i < ASize; ++i) {
        buf[i] = op(buf[i], key[k]);
        if (++k == keyLen)
            k = 0;
    }
}

}  // namespace

void TJvCustomCipher::TransformStream(const QByteArray& AKey, QIODevice& AStream, bool AEncode) const
{
    // The start is kept so the transformed bytes go back to the same place; an empty remainder
    // changes nothing.
    const qint64 start = AStream.pos();
    const qint64 left = AStream.size() - start;
    if (left <= 0)
        return;
    QByteArray data = AStream.read(left);
    if (AEncode)
        Encode(AKey, data.data(), data.size());
    else
        Decode(AKey, data.data(), data.size());
    // A failed seek back or a short write raises EWriteError; on success the position ends at the
    // stream's end.
    if (!AStream.seek(start) || AStream.write(data) != data.size())
        throw EWriteError(QStringLiteral("Stream write error"));
}

void TJvCustomCipher::TransformFile(const QByteArray& AKey, const QString& AFileName, bool AEncode) const
{
    QFile file(AFileName);
    // ExistingOnly keeps a missing file from being created; the newly opened file starts at
    // position 0, so the whole file is transformed.
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, file.errorString()));
    TransformStream(AKey, file, AEncode);
    if (!file.flush())
        throw EWriteError(QStringLiteral("Stream write error"));
}

void TJvCustomCipher::EncodeStream(const QByteArray& AKey, QIODevice& AStream) const
{
    TransformStream(AKey, AStream, true);
}

void TJvCustomCipher::DecodeStream(const QByteArray& AKey, QIODevice& AStream) const
{
    TransformStream(AKey, AStream, false);
}

QByteArray TJvCustomCipher::EncodeString(const QByteArray& AKey, const QByteArray& AValue) const
{
    // Works on a copy so AValue is untouched; an empty value skips the cipher call.
    QByteArray copy = AValue;
    if (!copy.isEmpty())
        Encode(AKey, copy.data(), copy.size());
    return copy;
}

QByteArray TJvCustomCipher::DecodeString(const QByteArray& AKey, const QByteArray& AValue) const
{
    QByteArray copy = AValue;
    if (!copy.isEmpty())
        Decode(AKey, copy.data(), copy.size());
    return copy;
}

void TJvCustomCipher::EncodeFile(const QByteArray& AKey, const QString& AFileName) const
{
    TransformFile(AKey, AFileName, true);
}

void TJvCustomCipher::DecodeFile(const QByteArray& AKey, const QString& AFileName) const
{
    TransformFile(AKey, AFileName, false);
}

void TJvVigenereCipher::Encode(const QByteArray& AKey, char* ABuffer, qsizetype ASize) const
{
    // Bytes wrap modulo 256: 0xF0 with key byte 0x20 gives 0x10, and Decode's subtraction restores
    // 0xF0.
    Cyclic(AKey, ABuffer, ASize, [](unsigned char b, unsigned char k) { return (unsigned char)(b + k); });
}

void TJvVigenereCipher::Decode(const QByteArray& AKey, char* ABuffer, qsizetype ASize) const
{
    Cyclic(AKey, ABuffer, ASize, [](unsigned char b, unsigned char k) { return (unsigned char)(b - k); });
}

void TJvXORCipher::Encode(const QByteArray& AKey, char* ABuffer, qsizetype ASize) const
{
    Cyclic(AKey, ABuffer, ASize, [](unsigned char b, unsigned char k) { return (unsigned char)(b ^ k); });
}

void TJvXORCipher::Decode(const QByteArray& AKey, char* ABuffer, qsizetype ASize) const
{
    // XOR with the same key bytes undoes itself, so decoding is encoding.
    Encode(AKey, ABuffer, ASize);
}

int TJvCaesarCipher::Shift(const QByteArray& AKey)
{
    int shift = 0;
    // The key's ANSI text is parsed as an integer; anything unparsable or outside 1..255 falls
    // back to 13, so "5" shifts by 5 while "300" or an empty key shifts by 13.
    if (!TryStrToInt(FromAnsi(AKey), shift) || shift < 1 || shift > 255)
        return 13;
    return shift;
}

void TJvCaesarCipher::Encode(const QByteArray& AKey, char* ABuffer, qsizetype ASize) const
{
    const unsigned char shift = (unsigned char)Shift(AKey);
    auto* buf = reinterpret_cast<unsigned char*>(ABuffer);
    for (qsizetype i = 0; i < ASize; ++i)
        buf[i] = (unsigned char)(buf[i] + shift);
}

void TJvCaesarCipher::Decode(const QByteArray& AKey, char* ABuffer, qsizetype ASize) const
{
    const unsigned char shift = (unsigned char)Shift(AKey);
    auto* buf = reinterpret_cast<unsigned char*>(ABuffer);
    for (qsizetype i = 0; i < ASize; ++i)
        buf[i] = (unsigned char)(buf[i] - shift);
}

}  // namespace vt
