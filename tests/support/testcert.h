#pragma once
// A self-signed server certificate for the loopback HTTPS server, made at run time so that no key
// is ever kept in the repository. Clients trust it by being given its certificate file as their CA
// file; the system's CA store never trusts it.

#include <QByteArray>
#include <QString>

namespace vt::test {

// A certificate and its private key, in PEM and as files on disk.
struct TTestCertificate {
    QByteArray certPem;
    QByteArray keyPem;
    QString certFile;  // the certificate in PEM: hand this to a client as its CA file
    QString keyFile;   // the private key in PEM (PKCS#8)

    // True when the certificate, the key and both files were made.
    bool isValid() const;
};

// Makes a new P-256 key and a self-signed certificate for "localhost" and 127.0.0.1 (subject
// alternative names DNS:localhost and IP:127.0.0.1), valid from an hour ago for 30 days, and writes
// "cert.pem" and "key.pem" into dir (a new folder of a per-process scratch folder when dir is
// empty). Returns an invalid certificate when anything fails.
TTestCertificate MakeTestCertificate(const QString& dir = QString());

// One certificate made on first use and kept until the process ends; safe from any thread.
const TTestCertificate& SharedTestCertificate();

}  // namespace vt::test
