#pragma once
// A Firebird root of a test's own: the installed engine's plugins, character sets and messages
// beside a firebird.conf and a databases.conf the test writes. A process whose FIREBIRD and
// FIREBIRD_LOCK point at it (Environment) reads that configuration; the client library reads it
// once, at its first call, so the process must run under the root from its start. With
// "ServerMode = SuperClassic" several processes of the embedded engine open one database file at
// once, as several workstations open the database of a server: what the tests of two workstations
// run on.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace vt::test {

class FirebirdRoot {
public:
    // Makes the root in folder (made when missing), firebird.conf holding configLines.
    FirebirdRoot(const QString& folder, const QStringList& configLines);

    // Empty when the root is ready, else why not.
    QString Error() const { return FError; }
    QString Path() const { return FPath; }
    // Adds "alias = path" to databases.conf, written in UTF-8; false when it cannot be written.
    bool AddAlias(const QString& alias, const QString& path);
    // base with FIREBIRD at the root and FIREBIRD_LOCK at its lock folder.
    QProcessEnvironment Environment(QProcessEnvironment base = QProcessEnvironment::systemEnvironment()) const;

    // The installed root the client library reads when nothing points it elsewhere.
    static QString InstalledRoot();

private:
    QString FPath;
    QString FError;
};

// The built peer program: another workstation's bare client (see tests/support/fbpeer/main.cpp).
QString FbPeerProgram();

// Runs the peer program in env on database with the attachment's lc_ctype and commands; the
// values its reads gave, one per read, or a list whose one item is "failed: " and its message.
QStringList RunFbPeer(const QProcessEnvironment& env, const QString& database, const QByteArray& lcCtype,
                      const QStringList& commands);

}  // namespace vt::test
