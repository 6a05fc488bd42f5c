/*
 * TUtils' cipher helpers as thin wrappers: AES through EncryptText and DecryptText, the Vigenere
 * byte cipher with key 3 over ANSI bytes, madCrypt's Blowfish with IV 0 and base64, and a one-shot
 * TCP exchange. Keys are fetched with KeyByIndex on each call, so they follow whatever the key
 * provider holds at that moment. AES128_Decrypt, Json_Decrypt, StrCipher1 and SocketMsg catch
 * every exception and return "", so their callers cannot tell a failure from an empty result.
 */
#include "vtlib/core/crypto/utils_cipher.h"

#include "platform/crypto/base64.h"
#include "platform/json/json.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/sysutils.h"
#include "platform/threads/synchronize.h"
#include "platform/threads/thread.h"
#include "vtlib/core/crypto/cryptoutils.h"
#include "vtlib/core/crypto/jvcustomcipher.h"
#include "vtlib/core/crypto/keyprovider.h"
#include "vtlib/core/crypto/madcrypt.h"

#include <QElapsedTimer>
#include <QIODevice>
#include <QTcpSocket>

namespace vt::TUtils {

namespace {

QByteArray Key3Ansi()
{
    // KeyByIndex appends key 3's control character, so that character is part of the cipher key
    // bytes too.
    return ToAnsi(KeyByIndex(3));
}

QString ReplaceLineCodes(QString AText)
{
    // This runs after both enciphering and deciphering, so those markers come back as real line
    // breaks either way.
    return AText.replace(QStringLiteral("|^13|"), QStringLiteral("\r"))
        .replace(QStringLiteral("|^10|"), QStringLiteral("\n"));
}

// Waits up to AMs while dispatching window messages on the main thread; elsewhere it waits on
// the socket itself. Returns early only when until() holds.
void SocketWait(QTcpSocket& ASocket, int AMs, const std::function<bool()>& until)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (until && until())
            return;
        const qint64 left = AMs - clock.elapsed();
        if (left <= 0)
            return;
        // Slices of at most 10 ms let until() be checked often: with 25 ms left, the waits are 10,
        // 10 and then 5 ms.
        const int slice = int(std::min<qint64>(left, 10));
        // On the main thread the socket is driven by the pumped events; elsewhere the blocking
        // socket waits process its events.
        if (IsMainThread()) {
            WaitPumping([] { return false; }, slice, slice);
        } else if (ASocket.state() == QAbstractSocket::ConnectedState) {
            ASocket.waitForReadyRead(slice);
        } else {
            ASocket.waitForConnected(slice);
        }
    }
}

}  // namespace

QString AES128_Encrypt(const QString& Value, const QString& Password)
{
    return EncryptText(Value, Password);
}

QString AES128_Decrypt(const QString& Value, const QString& Password)
{
    try {
        return DecryptText(Value, Password);
    } catch (...) {
        return {};
    }
}

QString Json_Encrypt(const QString& AJson, const QString& AKey, const QString& aRoot)
{
    // An empty key means key 1, read at the time of the call.
    const QString key = AKey.isEmpty() ? KeyByIndex(1) : AKey;
    // The AES result is base64, which holds no quote or backslash; aRoot is inserted as it is.
    return QStringLiteral("{\"") + aRoot + QStringLiteral("\":\"") + AES128_Encrypt(AJson, key)
           + QStringLiteral("\"}");
}

QString Json_Decrypt(const QString& AJson, const QString& AKey, const QString& aRoot)
{
    try {
        const json::TJson doc = json::TJson::Parse(AJson);
        const json::TJson member = doc.Find(aRoot);
        // A missing member, or one that is not a string, ends here with "".
        if (!member.IsString())
            return {};
        const QString key = AKey.isEmpty() ? KeyByIndex(1) : AKey;
        const QString plain = AES128_Decrypt(member.AsString(), key);
        const json::TJson result = json::TJson::Parse(plain);
        // A wrong key makes AES128_Decrypt give "", which ends here or in the catch below.
        if (result.IsNil())
            return {};
        return result.ToString(json::jlCompact, json::SuperObjectEscapes);
    } catch (...) {
        return {};
    }
}

QString StrCipher1(const QString& AValue, bool AEncode, bool ABase64)
{
    try {
        const TJvVigenereCipher cipher;
        const QByteArray key = Key3Ansi();
        QString result;
        if (AEncode) {
            const QByteArray bytes = cipher.EncodeString(key, ToAnsi(AValue));
            // Enciphering writes one-line base64, while deciphering uses the MIME reader, so a
            // value that gained line breaks still decodes.
            result = ABase64 ? QString::fromLatin1(crypto::Base64Encode(bytes)) : FromAnsi(bytes);
        } else {
            const QByteArray bytes = ABase64 ? crypto::Base64DecodeMime(AValue.toLatin1())
                                             : ToAnsi(AValue);
            result = FromAnsi(cipher.DecodeString(key, bytes));
        }
        return ReplaceLineCodes(result);
    } catch (...) {
        return {};
    }
}

void StreamCipher(QIODevice& AStream, bool AEncode)
{
    const TJvVigenereCipher cipher;
    // The rewind makes the cipher pass cover the whole stream, wherever its position was.
    if (!AStream.seek(0))
        throw EStreamError(QStringLiteral("Stream seek error"));
    if (AEncode)
        cipher.EncodeStream(Key3Ansi(), AStream);
    else
        cipher.DecodeStream(Key3Ansi(), AStream);
}

QString EncodeBase64(QIODevice& Input)
{
    if (!Input.seek(0))
        throw EStreamError(QStringLiteral("Stream seek error"));
    return QString::fromLatin1(crypto::Base64EncodeMime(Input.readAll()));
}

QString MadSifrele(const QString& DataStr, const QString& PasswordStr)
{
    QByteArray data = ToAnsi(DataStr);
    // IV 0 selects ECB in madCrypt.
    madCrypt::BlowfishEncryptPadded(data, ToAnsi(PasswordStr), 0);
    return QString::fromLatin1(madCrypt::EncodeBase64(data));
}

QString MadSifreCoz(const QString& DataStr, const QString& PasswordStr)
{
    // Malformed base64 decodes to an empty array, which stays empty through deciphering and gives
    // "".
    QByteArray data = madCrypt::DecodeBase64(DataStr.toLatin1());
    madCrypt::BlowfishDecryptPadded(data, ToAnsi(PasswordStr), 0);
    return FromAnsi(data);
}

QString SocketMsg(const QString& AMsg, quint8 AWait, const QString& AIPAdr, quint16 APort)
{
    try {
        QTcpSocket socket;
        socket.connectToHost(AIPAdr, APort);
        const auto connecting = [&] {
            const auto st = socket.state();
            return st == QAbstractSocket::HostLookupState || st == QAbstractSocket::ConnectingState;
        };
        // The wait ends as soon as the socket leaves the lookup and connecting states, whether it
        // connected or failed.
        SocketWait(socket, SocketMsgConnectTimeoutMs, [&] { return !connecting(); });
        if (socket.state() != QAbstractSocket::ConnectedState)
            return {};

        // The line is the base64 cipher text under key 0; CR LF ends it for the receiver.
        const QByteArray line = ToAnsi(MadSifrele(AMsg, KeyByIndex(0))) + "\r\n";
        const qint64 sent = socket.write(line);
        // Hand the line to the system before reading or closing; the socket writes only from
        // its event processing otherwise.
        SocketWait(socket, SocketMsgConnectTimeoutMs, [&] {
            return socket.bytesToWrite() == 0 || socket.state() != QAbstractSocket::ConnectedState;
        });
        QString reply;
        // A failed write or AWait 0 skips reading, which leaves the reply empty and the result "".
        if (sent > 0 && AWait != 0) {
            SocketWait(socket, 500, {});
            reply = Trim(FromAnsi(socket.readAll()));
            if (reply.isEmpty()) {
                // This longer wait runs only when nothing came in the first 500 ms; with AWait 3
                // the wait is at most 3.5 s in all.
                SocketWait(socket, int(AWait) * 1000, {});
                reply = Trim(FromAnsi(socket.readAll()));
            }
        }
        // abort discards data not yet sent, which is why the write wait above runs until
        // bytesToWrite reaches 0.
        socket.abort();
        if (reply.isEmpty())
            return {};
        // The reply is itself a MadSifrele text under key 0, and "^M" in its clear text becomes CR
        // LF.
        return Trim(MadSifreCoz(reply, KeyByIndex(0)).replace(QStringLiteral("^M"), QStringLiteral("\r\n")));
    } catch (...) {
        return {};
    }
}

}  // namespace vt::TUtils
