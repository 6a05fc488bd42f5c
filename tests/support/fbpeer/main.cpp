// Another workstation's bare client, as a process of its own: attaches to a database and runs
// commands, each in a transaction of its own that is committed, every statement prepared anew.
//   vt_fbpeer DATABASE LC_CTYPE COMMAND...
// A command is a statement to run, or "?" and a select whose first value is printed: "V" and the
// value's bytes percent-encoded, or "N" for NULL, one line each. The first failure ends the run
// with exit code 1 and "failed: " and the engine's message on the error output.
#include "tests/support/fbclientpeer.h"

#include <QByteArray>
#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: vt_fbpeer DATABASE LC_CTYPE COMMAND...\n");
        return 2;
    }
    vt::test::FbClientPeer peer(QString::fromLocal8Bit(argv[1]), QByteArray(argv[2]));
    if (!peer.Error().isEmpty()) {
        std::fprintf(stderr, "failed: %s\n", peer.Error().toLocal8Bit().constData());
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        const QByteArray command(argv[i]);
        if (command.startsWith('?')) {
            QByteArray error;
            const QByteArray value = peer.Bytes(command.mid(1), {}, &error);
            if (!error.isEmpty()) {
                std::fprintf(stderr, "failed: %s\n", error.constData());
                return 1;
            }
            std::printf("%s\n", value.isNull() ? "N" : ("V" + value.toPercentEncoding()).constData());
        } else {
            const QByteArray error = peer.Exec(command);
            if (!error.isEmpty()) {
                std::fprintf(stderr, "failed: %s\n", error.constData());
                return 1;
            }
        }
    }
    return 0;
}
