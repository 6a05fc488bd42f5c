/*
 * Prepares the process for Firebird's embedded engine and turns a client-library status vector
 * into readable text. The lock-folder choice runs at most once per process through std::call_once,
 * and it never replaces a FIREBIRD_LOCK that is already set.
 */
#include "platform/db/firebird/firebird.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <ibase.h>

#include <cstring>
#include <mutex>
#include <unistd.h>

namespace vt::db {

void PrepareFirebirdEmbedded()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
            return;
        const QByteArray standard = "/tmp/firebird";
        // Only a /tmp/firebird that exists yet denies this user read, write or search access leads
        // to a private folder; a missing one is left for the engine to make.
        if (!QFileInfo::exists(QString::fromLatin1(standard))
            || ::access(standard.constData(), R_OK | W_OK | X_OK) == 0)
            return;
        const QString own = QDir::tempPath() + QStringLiteral("/firebird-%1").arg(::getuid());
        QDir().mkpath(own);
        QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("FIREBIRD_LOCK", QFile::encodeName(own));
    });
}

QString FirebirdStatusText(const intptr_t* AStatus, const TDbTextCodec& codec)
{
    QString text;
    char buffer[512];
    const ISC_STATUS* p = AStatus;
    // fb_interpret moves p past each message it writes and returns 0 once none remain.
    while (fb_interpret(buffer, sizeof buffer, &p)) {
        if (!text.isEmpty())
            text += QStringLiteral(" - ");
        text += codec.Decode(buffer, qsizetype(std::strlen(buffer)));
    }
    return text;
}

}  // namespace vt::db
