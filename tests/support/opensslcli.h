#pragma once
// The openssl command-line program as an independent second implementation for known-answer
// tests of the cipher code.

#include <QByteArray>
#include <QStringList>

namespace vt::test {

// Runs "openssl <args>" with input on its standard input and returns its standard output. ok is
// set to false (and the output is empty) when the program is missing, fails or takes too long.
QByteArray RunOpenSsl(const QStringList& args, const QByteArray& input, bool* ok);

// "openssl enc -<cipher> -K <hex key> [-iv <hex iv>] [-nopad]" over the input, enciphering or
// deciphering; the Blowfish ciphers are fetched from the legacy provider.
QByteArray OpenSslEnc(const QString& cipher, const QByteArray& key, const QByteArray& iv,
                      const QByteArray& input, bool encrypt, bool pad, bool* ok);

}  // namespace vt::test
