#include "platform/win/shellopen.h"

#include "platform/rtl/exception.h"
#include "platform/win/process.h"

#include <QFileInfo>

#include <mutex>

namespace vt::win {

namespace {

std::mutex OpenerLock;

QString& OpenerSetting()
{
    static QString opener;
    return opener;
}

}  // namespace

QString ShellOpener()
{
    {
        std::lock_guard guard(OpenerLock);
        if (!OpenerSetting().isEmpty())
            return OpenerSetting();
    }
    const QString env = qEnvironmentVariable("TAMRIX_OPENER");
    return env.isEmpty() ? QStringLiteral("xdg-open") : env;
}

void SetShellOpener(const QString& AProgram)
{
    std::lock_guard guard(OpenerLock);
    OpenerSetting() = AProgram;
}

void ShellOpen(const QString& ATarget)
{
    if (ATarget.isEmpty())
        throw EOSError(QStringLiteral("Nothing was named to open"));
    QString target = ATarget;
    const QFileInfo file(ATarget);
    if (file.exists())
        target = file.absoluteFilePath();
    else if (ATarget.startsWith(QLatin1Char('-')))
        // xdg-open knows no "--": a leading "-" would be taken for an option.
        throw EOSError(QStringLiteral("Cannot open \"%1\": no such file").arg(ATarget));
    RunDetached(ShellOpener(), {target});
}

}  // namespace vt::win
