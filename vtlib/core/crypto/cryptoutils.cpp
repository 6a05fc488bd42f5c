/*
 * Implements the password AES helpers. Each entry point checks the password, derives a 16-byte key
 * from the SHA-256 of its UTF-16LE bytes and runs AES-128-CBC over a whole byte array. Texts
 * travel as UTF-16LE bytes and are then carried as base64 or hexadecimal, while the stream forms
 * read the rest of the source into memory and write one result to the target.
 */
#include "vtlib/core/crypto/cryptoutils.h"
#include "vtlib/core/crypto/cryptoio_p.h"

#include "platform/crypto/aes.h"
#include "platform/crypto/base64.h"
#include "platform/crypto/digest.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/sysutils.h"
#include "vtlib/core/helpers/utils.h"

#include <QIODevice>
#include <QtEndian>

namespace vt {

namespace {

// One static 16-byte zero array, built on first use, serves as the IV of every encryption and
// decryption.
const QByteArray& ZeroIv()
{
    static const QByteArray iv(16, '\0');
    return iv;
}

void CheckPassword(const QString& APassword)
{
    if (APassword.isEmpty())
        throw EAssertionFailed(QStringLiteral("Şifre Boş Olamaz"));
}

// Writes each UTF-16 code unit low byte first with no terminator, so "A" gives the bytes 41 00 and
// the result is twice the text's length.
QByteArray Utf16Le(const QString& AText)
{
    QByteArray out(AText.size() * 2, Qt::Uninitialized);
    qToLittleEndian<quint16>(AText.utf16(), AText.size(), out.data());
    return out;
}

QString FromUtf16Le(const QByteArray& ABytes)
{
    // An odd last byte is no code unit and is dropped.
    QString out(ABytes.size() / 2, Qt::Uninitialized);
    qFromLittleEndian<quint16>(ABytes.constData(), out.size(), out.data());
    return out;
}

QByteArray ReadRest(QIODevice& AStream)
{
    // Only the bytes after the current position are read: size 10 at position 4 gives 6 bytes, and
    // at or past the end the result is empty.
    const qint64 left = AStream.size() - AStream.pos();
    return left > 0 ? AStream.read(left) : QByteArray();
}

}  // namespace

QByteArray DeriveAesKey(const QString& APassword)
{
    CheckPassword(APassword);
    return crypto::Sha256(Utf16Le(APassword)).left(16);
}

QByteArray EncryptBytesAes(const QByteArray& AData, const QString& APassword)
{
    // The key is derived before the empty check, so an empty password raises even when there is no
    // data.
    const QByteArray key = DeriveAesKey(APassword);
    if (AData.isEmpty())
        return {};
    return crypto::Aes128CbcEncrypt(key, ZeroIv(), AData);
}

QByteArray DecryptBytesAes(const QByteArray& AData, const QString& APassword)
{
    const QByteArray key = DeriveAesKey(APassword);
    if (AData.isEmpty())
        return {};
    return crypto::Aes128CbcDecrypt(key, ZeroIv(), AData);
}

QString EncryptText(const QString& AText, const QString& APassword)
{
    // Checked before the empty-text test so that an empty password raises even for an empty text.
    CheckPassword(APassword);
    if (AText.isEmpty())
        return {};
    return Trim(EncodeBytesBase64(EncryptBytesAes(Utf16Le(AText), APassword)));
}

QString DecryptText(const QString& AText, const QString& APassword)
{
    CheckPassword(APassword);
    if (AText.isEmpty())
        return {};
    return Trim(FromUtf16Le(DecryptBytesAes(DecodeBytesBase64(AText), APassword)));
}

void EncryptStreamAes(QIODevice& ASource, QIODevice& ATarget, const QString& APassword)
{
    CheckPassword(APassword);
    // The whole remainder of ASource is held in memory; when none is left, the cipher result is
    // empty and nothing reaches ATarget.
    WriteAll(ATarget, EncryptBytesAes(ReadRest(ASource), APassword));
}

void DecryptStreamAes(QIODevice& ASource, QIODevice& ATarget, const QString& APassword)
{
    CheckPassword(APassword);
    WriteAll(ATarget, DecryptBytesAes(ReadRest(ASource), APassword));
}

QString TextToHex(const QString& AText)
{
    return TUtils::StringToHex(AText);
}

QString HexToText(const QString& AText)
{
    return TUtils::HexToString(AText);
}

QString EncryptTextToHex(const QString& AText, const QString& APassword)
{
    return TextToHex(EncryptText(AText, APassword));
}

QString DecryptTextFromHex(const QString& AText, const QString& APassword)
{
    return DecryptText(HexToText(AText), APassword);
}

QString EncodeBytesBase64(const QByteArray& ABytes)
{
    return QString::fromLatin1(crypto::Base64Encode(ABytes));
}

QByteArray DecodeBytesBase64(const QString& AText)
{
    // A character beyond Latin-1 cannot be base64; toLatin1 would make it "?", which the
    // decoder refuses as well.
    return crypto::Base64Decode(AText.toLatin1());
}

}  // namespace vt
