// kpserver: serves a folder of setup programs the way a control-panel computer serves them to
// the installers of its clients, for trying the installer on one machine.
//
//   kpserver --root <folder> [--address 127.0.0.1] [--port 3056] [--port-file <file>] [--quiet]
//
// "/setupfiles.json" lists every "<name>.exe" of the folder whose version is known (from a side
// file "<name>.exe.version", else from the file's version resource). It listens on the loopback
// address unless told otherwise; --port 0 takes a free port, which --port-file receives.
#include "tools/kpserver/kpserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QSaveFile>

#include <cstdio>

namespace {

int Usage(const QString& AMessage)
{
    std::fprintf(stderr,
                 "kpserver: %s\n"
                 "usage: kpserver --root <folder> [--address 127.0.0.1] [--port 3056]\n"
                 "                [--port-file <file>] [--quiet]\n",
                 qPrintable(AMessage));
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString root, portFile;
    QHostAddress address(QHostAddress::LocalHost);
    int port = 3056;
    bool quiet = false;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == u"--quiet") {
            quiet = true;
            continue;
        }
        if (arg != u"--root" && arg != u"--address" && arg != u"--port" && arg != u"--port-file")
            return Usage(QStringLiteral("unknown option ") + arg);
        if (i + 1 >= args.size())
            return Usage(QStringLiteral("missing value after ") + arg);
        const QString value = args[++i];
        if (arg == u"--root") {
            root = value;
        } else if (arg == u"--port-file") {
            portFile = value;
        } else if (arg == u"--address") {
            if (!address.setAddress(value))
                return Usage(QStringLiteral("not an IP address: ") + value);
        } else {
            bool ok = false;
            port = value.toInt(&ok);
            if (!ok || port < 0 || port > 65535)
                return Usage(QStringLiteral("not a port: ") + value);
        }
    }
    if (root.isEmpty())
        return Usage(QStringLiteral("--root is required"));
    if (!QDir(root).exists())
        return Usage(QStringLiteral("no such folder: ") + root);

    vt::kpserver::TKpServer server(root);
    if (!quiet)
        server.OnRequest = [](const QString& AMethod, const QString& ATarget, int AStatus,
                              const QString& ARange) {
            std::fprintf(stderr, "kpserver: %s %s %d%s%s\n", qPrintable(AMethod), qPrintable(ATarget),
                         AStatus, ARange.isEmpty() ? "" : " ", qPrintable(ARange));
        };
    if (!server.Listen(address, quint16(port))) {
        std::fprintf(stderr, "kpserver: cannot listen on %s:%d: %s\n", qPrintable(address.toString()),
                     port, qPrintable(server.ErrorString()));
        return 1;
    }
    if (!portFile.isEmpty()) {
        // Written whole or not at all, so that a script waiting for it never reads half a number.
        QSaveFile out(portFile);
        if (!out.open(QIODevice::WriteOnly) || out.write(QByteArray::number(server.Port()) + '\n') < 0
            || !out.commit()) {
            std::fprintf(stderr, "kpserver: cannot write %s\n", qPrintable(portFile));
            return 1;
        }
    }
    std::printf("kpserver: serving %s at %s\n", qPrintable(QDir(root).absolutePath()),
                qPrintable(server.BaseUrl()));
    std::fflush(stdout);
    return app.exec();
}
