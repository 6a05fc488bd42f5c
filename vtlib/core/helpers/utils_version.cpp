#include "vtlib/core/helpers/utils_version.h"

#include "platform/rtl/sysutils.h"
#include "platform/win/versioninfo.h"
#include "vtlib/core/helpers/utils.h"

#include <QCoreApplication>

namespace vt {

QString TUtils::ExeVersion(const QString& FileName, const QString& AValue)
{
    return Trim(win::ReadVersionString(FileName, AValue));
}

void InstallExeVersionReader()
{
    SetExeVersionProvider([](int AIndex) {
        if (AIndex != 0)
            return QString();
        return TUtils::ExeVersion(QCoreApplication::applicationFilePath(),
                                  QStringLiteral("ProductVersion"));
    });
}

}  // namespace vt
