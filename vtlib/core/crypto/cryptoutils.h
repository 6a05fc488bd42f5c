#pragma once
// The password AES cipher of unit CryptoUtils: AES-128-CBC with a zero IV and PKCS#7 padding,
// its key the first 16 bytes of the SHA-256 digest of the password's UTF-16LE bytes. Texts are
// enciphered as their UTF-16LE bytes and carried as base64 or as hexadecimal text. Nothing is
// cached: every call derives its own key.
//
// Failures: an empty password raises EAssertionFailed "Şifre Boş Olamaz" before any work;
// a wrong password or damaged cipher text raises EOSError (the padding check fails), bad
// base64 EConvertError.

#include <QByteArray>
#include <QString>

class QIODevice;

namespace vt {

// The AES-128 key of a password: the first 16 bytes of SHA-256 over its UTF-16LE bytes (no
// terminator). Raises the empty-password assertion.
QByteArray DeriveAesKey(const QString& APassword);

// The bytes enciphered with the password's key; an empty input gives an empty result.
QByteArray EncryptBytesAes(const QByteArray& AData, const QString& APassword);
// The reverse of EncryptBytesAes; an empty input gives an empty result.
QByteArray DecryptBytesAes(const QByteArray& AData, const QString& APassword);

// The base64 of the enciphered UTF-16LE bytes of AText, trimmed; "" for an empty text.
QString EncryptText(const QString& AText, const QString& APassword);
// The base64 text deciphered and read as UTF-16LE, then trimmed (leading and trailing blanks and
// control characters of the plain text are lost); "" for an empty text.
QString DecryptText(const QString& AText, const QString& APassword);

// Enciphers ASource from its position to its end and writes the cipher bytes to ATarget at its
// position; nothing is written when no bytes remain. EWriteError when ATarget takes less.
void EncryptStreamAes(QIODevice& ASource, QIODevice& ATarget, const QString& APassword);
// The reverse of EncryptStreamAes.
void DecryptStreamAes(QIODevice& ASource, QIODevice& ATarget, const QString& APassword);

// Each UTF-16 code unit as at least two upper-case hexadecimal digits ("AB" gives "4142").
QString TextToHex(const QString& AText);
// Each pair of hexadecimal digits as one character, a single last digit read alone. Raises
// EConvertError for a pair that is not hexadecimal.
QString HexToText(const QString& AText);
// TextToHex of EncryptText.
QString EncryptTextToHex(const QString& AText, const QString& APassword);
// DecryptText of HexToText.
QString DecryptTextFromHex(const QString& AText, const QString& APassword);

// Standard base64 without line breaks.
QString EncodeBytesBase64(const QByteArray& ABytes);
// Decodes standard base64 without line breaks; EConvertError for anything else.
QByteArray DecodeBytesBase64(const QString& AText);

}  // namespace vt
