/*
 * Builds a private Firebird root beside the installed one found through the client library's
 * master interface, hands processes an environment pointing at it, and runs the peer program under
 * such an environment. The constructor stops at the first failing step and leaves the reason in
 * FError; AddAlias appends to the databases.conf the constructor created.
 */
#include "tests/support/firebirdroot.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <firebird/Interface.h>

namespace vt::test {

FirebirdRoot::FirebirdRoot(const QString& folder, const QStringList& configLines) : FPath(folder)
{
    const QString installed = InstalledRoot();
    QDir dir(folder);
    // Without an installed root there is nothing to link or copy from.
    if (installed.isEmpty() || !QDir().mkpath(folder) || !dir.mkpath(QStringLiteral("lock"))) {
        FError = QStringLiteral("cannot make a Firebird root in %1 beside %2").arg(folder, installed);
        return;
    }
    // What the engine loads from its root: its plugins, the messages, and the character sets,
    // whose module it takes only from a file that really lies in the root's own folder (a link
    // to the installed one leaves every set but the built-in ones undefined): that one is copied.
    for (const char* name : {"plugins", "firebird.msg", "UDF", "plugins.conf"}) {
        const QString target = installed + u'/' + QLatin1String(name);
        // Entries the installed root lacks are skipped; only an existing one that cannot be linked
        // is a failure.
        if (QFileInfo::exists(target) && !QFile::link(target, dir.filePath(QLatin1String(name)))) {
            FError = QStringLiteral("cannot link %1 into %2").arg(target, folder);
            return;
        }
    }
    if (!dir.mkpath(QStringLiteral("intl"))) {
        FError = QStringLiteral("cannot make %1/intl").arg(folder);
        return;
    }
    for (const char* name : {"intl/fbintl.conf", "intl/libfbintl.so"}) {
        // canonicalFilePath follows links to the real file, so the copy holds the module's
        // content, not a link; it is empty when the file is missing, which skips it.
        const QString source = QFileInfo(installed + u'/' + QLatin1String(name)).canonicalFilePath();
        if (!source.isEmpty() && !QFile::copy(source, dir.filePath(QLatin1String(name)))) {
            FError = QStringLiteral("cannot copy %1 into %2").arg(source, folder);
            return;
        }
    }
    QFile conf(dir.filePath(QStringLiteral("firebird.conf")));
    // Each line of configLines becomes one line of firebird.conf, the last one ended by a newline
    // too.
    if (!conf.open(QIODevice::WriteOnly) || conf.write((configLines.join(u'\n') + u'\n').toUtf8()) < 0) {
        FError = QStringLiteral("cannot write %1").arg(conf.fileName());
        return;
    }
    QFile aliases(dir.filePath(QStringLiteral("databases.conf")));
    // WriteOnly truncates, so every new root starts with an empty alias list.
    if (!aliases.open(QIODevice::WriteOnly))
        FError = QStringLiteral("cannot write %1").arg(aliases.fileName());
}

bool FirebirdRoot::AddAlias(const QString& alias, const QString& path)
{
    QFile aliases(QDir(FPath).filePath(QStringLiteral("databases.conf")));
    return aliases.open(QIODevice::Append) && aliases.write((alias + QStringLiteral(" = ") + path + u'\n').toUtf8()) > 0;
}

QProcessEnvironment FirebirdRoot::Environment(QProcessEnvironment base) const
{
    base.insert(QStringLiteral("FIREBIRD"), FPath);
    base.insert(QStringLiteral("FIREBIRD_LOCK"), QDir(FPath).filePath(QStringLiteral("lock")));
    return base;
}

QString FirebirdRoot::InstalledRoot()
{
    Firebird::IMaster* master = Firebird::fb_get_master_interface();
    // No master interface or no root directory gives an empty string, which the constructor takes
    // as failure.
    const char* root = master ? master->getConfigManager()->getRootDirectory() : nullptr;
    return root ? QFile::decodeName(root) : QString();
}

QString FbPeerProgram()
{
    return QStringLiteral(VT_FB_PEER);
}

QStringList RunFbPeer(const QProcessEnvironment& env, const QString& database, const QByteArray& lcCtype,
                      const QStringList& commands)
{
    QProcess peer;
    peer.setProcessEnvironment(env);
    peer.start(FbPeerProgram(), QStringList({database, QString::fromLatin1(lcCtype)}) + commands);
    // After 120 seconds the peer is killed and waited for, so no process outlives the call.
    if (!peer.waitForFinished(120000)) {
        peer.kill();
        peer.waitForFinished();
        return {QStringLiteral("failed: the peer did not end")};
    }
    if (peer.exitStatus() != QProcess::NormalExit || peer.exitCode() != 0) {
        const QString error = QString::fromUtf8(peer.readAllStandardError()).trimmed();
        return {error.startsWith(u"failed: ") ? error : QStringLiteral("failed: ") + error};
    }
    QStringList values;
    // Only lines starting with N or V count, so the empty piece after the last newline adds
    // nothing; V values are percent-decoded and read as UTF-8.
    for (const QByteArray& line : peer.readAllStandardOutput().split('\n')) {
        if (line.startsWith('N'))
            values.append(QStringLiteral("NULL"));
        else if (line.startsWith('V'))
            values.append(QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(1))));
    }
    return values;
}

}  // namespace vt::test
