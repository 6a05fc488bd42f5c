#include "tests/support/fakesms.h"

#include <QDir>
#include <QFile>

namespace vt::test {

QString FakeSmsServerProgram()
{
    return QStringLiteral(VT_FAKE_SMSSERVER);
}

bool InstallFakeSmsServer(const QString& AFolder, const QByteArray& AMode)
{
    const QString program = AFolder + QStringLiteral("/smsserver.exe");
    QFile::remove(program);
    if (!QDir().mkpath(AFolder) || !QFile::copy(FakeSmsServerProgram(), program))
        return false;
    QFile mode(AFolder + QStringLiteral("/fake.mode"));
    return mode.open(QIODevice::WriteOnly | QIODevice::Truncate) && mode.write(AMode) == AMode.size();
}

}  // namespace vt::test
