#include "installer/writefailure.h"

#include "installer/installerglobals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <sys/stat.h>

namespace vt::installer {

int MakeFolders(const QString& AFolder, QString& AFailed)
{
    const QString path = QDir::cleanPath(QFileInfo(AFolder).absoluteFilePath());
    QStringList missing;
    for (QString probe = path; !QFileInfo::exists(probe);) {
        missing.prepend(probe);
        const QString parent = QFileInfo(probe).absolutePath();
        if (parent == probe)
            break;
        probe = parent;
    }
    for (const QString& folder : std::as_const(missing)) {
        if (::mkdir(QFile::encodeName(folder).constData(), 0777) != 0 && errno != EEXIST) {
            AFailed = folder;
            return errno;
        }
    }
    if (!QFileInfo(path).isDir()) {
        AFailed = path;
        return ENOTDIR;
    }
    AFailed.clear();
    return 0;
}

QString MakeFolderFailureText(int AErrno)
{
    switch (AErrno) {
    case EACCES:
    case EPERM:
        return TranslateText(QStringLiteral("Bu klasörü oluşturma izniniz yok."));
    case EROFS:
        return TranslateText(QStringLiteral("Klasörün bulunacağı dosya sistemi salt okunur."));
    case ENOSPC:
    case EDQUOT:
        return TranslateText(QStringLiteral("Diskte yeterli boş alan yok."));
    case ENOTDIR:
    case EEXIST:
        return TranslateText(QStringLiteral("Klasörün yolunda klasör yerine bir dosya var."));
    default:
        return TranslateText(QStringLiteral("Beklenmeyen bir hata oluştu."));
    }
}

}  // namespace vt::installer
