#pragma once
// Second implementations for known-answer tests: the byte ciphers computed the plain way and the
// password AES cipher through the openssl command line.

#include "tests/support/opensslcli.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

namespace vt::test {

inline QByteArray Utf16Le(const QString& s)
{
    QByteArray out;
    for (QChar c : s) {
        out += char(c.unicode() & 0xFF);
        out += char(c.unicode() >> 8);
    }
    return out;
}

// The AES key of a password by the command line: SHA-256 of its UTF-16LE bytes, first 16.
inline QByteArray CliAesKey(const QString& password)
{
    bool ok = false;
    const QByteArray digest = RunOpenSsl({"dgst", "-sha256", "-binary"}, Utf16Le(password), &ok);
    EXPECT_TRUE(ok) << "openssl dgst failed";
    return digest.left(16);
}

// AES-128-CBC with a zero IV and PKCS#7 padding under the password's key, by the command line.
inline QByteArray CliAes(const QString& password, const QByteArray& data, bool encrypt)
{
    bool ok = false;
    const QByteArray out =
        OpenSslEnc("aes-128-cbc", CliAesKey(password), QByteArray(16, '\0'), data, encrypt, true, &ok);
    EXPECT_TRUE(ok) << "openssl enc -aes-128-cbc failed";
    return out;
}

// Blowfish ECB without padding under a 16-byte key, by the command line.
inline QByteArray CliBlowfishEcb(const QByteArray& key16, const QByteArray& blocks, bool encrypt)
{
    bool ok = false;
    const QByteArray out = OpenSslEnc("bf-ecb", key16, {}, blocks, encrypt, false, &ok);
    EXPECT_TRUE(ok) << "openssl enc -bf-ecb failed";
    return out;
}

// The byte ciphers ("vigenere", "xor", "caesar") computed the plain way.
inline QByteArray ReferenceByteCipher(const char* kind, const QByteArray& key, QByteArray data, bool encode)
{
    for (int i = 0; i < data.size(); ++i) {
        const int b = static_cast<unsigned char>(data[i]);
        if (qstrcmp(kind, "caesar") == 0) {
            bool ok = false;
            int shift = QString::fromLatin1(key).toInt(&ok);
            if (!ok || shift < 1 || shift > 255)
                shift = 13;
            data[i] = char((encode ? b + shift : b - shift + 256) % 256);
        } else if (key.isEmpty()) {
            return data;
        } else {
            const int kb = static_cast<unsigned char>(key[i % key.size()]);
            if (qstrcmp(kind, "xor") == 0)
                data[i] = char(b ^ kb);
            else
                data[i] = char((encode ? b + kb : b - kb + 256) % 256);
        }
    }
    return data;
}

}  // namespace vt::test
