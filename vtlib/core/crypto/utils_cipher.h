#pragma once
// TUtils' cipher share: AES text by password, JSON wrapping, the byte cipher with the built-in
// key over texts and streams, base64 of a stream, the Blowfish text cipher and the enciphered
// TCP line message.

#include <QByteArray>
#include <QString>

class QIODevice;

namespace vt::TUtils {

// EncryptText of Value with Password; the empty-password assertion propagates.
QString AES128_Encrypt(const QString& Value, const QString& Password);
// DecryptText of Value with Password; "" on any failure (empty password, bad base64, wrong
// password).
QString AES128_Decrypt(const QString& Value, const QString& Password);
// {"aRoot":"C"} with C the AES128_Encrypt of AJson under AKey (key 1 when AKey is empty); the
// root and the cipher text go in as they are, without JSON escaping.
QString Json_Encrypt(const QString& AJson, const QString& AKey, const QString& aRoot);
// The string at the path aRoot of the JSON AJson, deciphered with AES128_Decrypt under AKey
// (key 1 when empty) and parsed as JSON; returned as compact JSON in the settings files'
// escaped form. "" on any failure.
QString Json_Decrypt(const QString& AJson, const QString& AKey, const QString& aRoot);
// The Vigenere cipher with key 3 over the ANSI bytes of a text. Enciphering returns the cipher
// bytes as ANSI text, or their one-line base64 with ABase64; deciphering reads that back (line
// breaks in base64 are skipped). Then "|^13|" becomes CR and "|^10|" LF. "" on any failure.
QString StrCipher1(const QString& AValue, bool AEncode, bool ABase64);
// Enciphers or deciphers the whole stream in place with the Vigenere cipher and key 3; the
// position ends at the end.
void StreamCipher(QIODevice& AStream, bool AEncode);
// The base64 of the whole stream from position 0, a CR LF after every 76 characters.
QString EncodeBase64(QIODevice& Input);
// BlowfishEncryptPadded of the ANSI text with IV 0, as base64.
QString MadSifrele(const QString& DataStr, const QString& PasswordStr);
// The reverse of MadSifrele: the lenient base64 decoded, deciphered, unpadded, read as ANSI.
QString MadSifreCoz(const QString& DataStr, const QString& PasswordStr);
// Sends AMsg enciphered with key 0 as one line to AIPAdr:APort and returns the deciphered reply,
// "^M" turned into CR LF and trimmed. With AWait 0 it only sends; otherwise it reads what came
// within 500 ms, and when that is nothing, what came within AWait more seconds. Window messages
// are dispatched while it waits, so it belongs on the main thread. Reports no error: any failure
// gives "".
QString SocketMsg(const QString& AMsg, quint8 AWait, const QString& AIPAdr, quint16 APort);

// The time SocketMsg allows for connecting, in milliseconds.
inline constexpr int SocketMsgConnectTimeoutMs = 15000;

}  // namespace vt::TUtils
