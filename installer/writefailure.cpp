/*
 * Makes folders and probes whether a folder takes a new file, both straight through POSIX calls,
 * so failures come back as errno values. Two functions turn those numbers into user sentences, one
 * for making a folder and one for writing into it. SaveInstallerSettings ties it together: when
 * saving settings throws, it probes the settings file's folder for the reason, logs the system
 * text and shows the user the translated sentence.
 */
#include "installer/writefailure.h"

#include "installer/installer_p.h"
#include "installer/installerglobals.h"
#include "platform/rtl/exception.h"
#include "vtlib/core/log/logger.h"
#include "vtlib/core/settings/vtstorage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vt::installer {

namespace {

// What the probe writes: a settings file or a package's first block takes no more room.
constexpr qsizetype kProbeBytes = 4096;

}  // namespace

int MakeFolders(const QString& AFolder, QString& AFailed)
{
    // Example: with /a present and /a/b/c asked for, the walk up collects /a/b/c, then /a/b, and
    // stops at /a; prepending leaves them in creation order [/a/b, /a/b/c].
    const QString path = QDir::cleanPath(QFileInfo(AFolder).absoluteFilePath());
    QStringList missing;
    for (QString probe = path; !QFileInfo::exists(probe);) {
        missing.prepend(probe);
        const QString parent = QFileInfo(probe).absolutePath();
        // At the root the parent equals the path, which ends the walk even if nothing above
        // exists.
        if (parent == probe)
            break;
        probe = parent;
    }
    for (const QString& folder : std::as_const(missing)) {
        // EEXIST is tolerated because a folder may appear between the check and mkdir; the mode is
        // still narrowed by the process umask.
        if (::mkdir(QFile::encodeName(folder).constData(), 0777) != 0 && errno != EEXIST) {
            AFailed = folder;
            return errno;
        }
    }
    // Also catches a path that already exists as a file, where the walk collected nothing to make.
    if (!QFileInfo(path).isDir()) {
        AFailed = path;
        return ENOTDIR;
    }
    AFailed.clear();
    return 0;
}

int FolderWriteError(const QString& AFolder)
{
    // A name of our own that replaces nothing, in the folder itself: the refusal is the folder's
    // (its rights, its file system, its disk), as it was for the file that could not be written.
    QByteArray name = QFile::encodeName(QDir::cleanPath(AFolder)) + "/.kurulum-probe-XXXXXX";
    // mkostemp fills in the XXXXXX and creates the file exclusively, so it cannot open or truncate
    // a file already there.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = 0;
    const QByteArray block(kProbeBytes, '\0');
    // A short write moves on by what was written; EINTR retries the same piece.
    for (qsizetype done = 0; done < block.size();) {
        const ssize_t n = ::write(fd, block.constData() + done, size_t(block.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        done += n;
    }
    // A close failure counts only when the writes succeeded; the probe file is unlinked in every
    // case once it was made.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    ::unlink(name.constData());
    return error;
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
    // EEXIST counts as a file on the path because MakeFolders tolerates EEXIST and reports it only
    // when a failed mkdir left errno set to it.
    case EEXIST:
        return TranslateText(QStringLiteral("Klasörün yolunda klasör yerine bir dosya var."));
    default:
        return TranslateText(QStringLiteral("Beklenmeyen bir hata oluştu."));
    }
}

QString WriteFailureText(int AErrno)
{
    switch (AErrno) {
    case EACCES:
    case EPERM:
        return TranslateText(QStringLiteral("Bu klasöre yazma izniniz yok."));
    case EROFS:
        return TranslateText(QStringLiteral("Klasörün bulunduğu dosya sistemi salt okunur."));
    case ENOSPC:
    case EDQUOT:
    // EFBIG (file too large) is reported as lack of space, like ENOSPC and EDQUOT.
    case EFBIG:
        return TranslateText(QStringLiteral("Diskte yeterli boş alan yok."));
    default:
        return TranslateText(QStringLiteral("Dosya yazılamadı."));
    }
}

bool SaveInstallerSettings(TVtStorage* ASettings)
{
    // Without a settings object there is nothing to save, which counts as success.
    if (!ASettings)
        return true;
    try {
        ASettings->SaveValues();
        return true;
    } catch (const std::exception& e) {
        // Abort exceptions pass through untouched; only write failures are reported here.
        if (IsAbort(e))
            throw;
        // The file layer says only that the file could not be written; the folder tells why.
        const QString folder = QFileInfo(ASettings->FileName()).absolutePath();
        const int error = FolderWriteError(folder);
        QString detail = ExceptionMessage(e);
        // When the probe succeeds (error 0) no system text is added, and the user gets the general
        // write-failure sentence.
        if (error != 0)
            detail += QStringLiteral(" (") + qt_error_string(error) + u')';
        TVtLogger::Instance()->Error(QStringLiteral("Ayarlar kaydedilemedi: ") + detail);
        MesajHata(FormatText(TranslateText(QStringLiteral("Kurulum ayarları şu klasöre kaydedilemedi: %s^M%s")),
                             {folder, WriteFailureText(error)}));
        return false;
    }
}

}  // namespace vt::installer
