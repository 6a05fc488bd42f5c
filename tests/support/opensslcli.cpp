#include "tests/support/opensslcli.h"

#include <QProcess>

namespace vt::test {

QByteArray RunOpenSsl(const QStringList& args, const QByteArray& input, bool* ok)
{
    QProcess p;
    p.start(QStringLiteral("openssl"), args);
    bool good = p.waitForStarted(10000);
    if (good) {
        p.write(input);
        p.closeWriteChannel();
        good = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit
               && p.exitCode() == 0;
    }
    if (ok)
        *ok = good;
    return good ? p.readAllStandardOutput() : QByteArray();
}

QByteArray OpenSslEnc(const QString& cipher, const QByteArray& key, const QByteArray& iv,
                      const QByteArray& input, bool encrypt, bool pad, bool* ok)
{
    QStringList args{QStringLiteral("enc"), QStringLiteral("-") + cipher,
                     encrypt ? QStringLiteral("-e") : QStringLiteral("-d"), QStringLiteral("-K"),
                     QString::fromLatin1(key.toHex())};
    if (!iv.isEmpty())
        args << QStringLiteral("-iv") << QString::fromLatin1(iv.toHex());
    if (!pad)
        args << QStringLiteral("-nopad");
    if (cipher.startsWith(QLatin1String("bf")))
        args << QStringLiteral("-provider") << QStringLiteral("legacy") << QStringLiteral("-provider")
             << QStringLiteral("default");
    return RunOpenSsl(args, input, ok);
}

}  // namespace vt::test
