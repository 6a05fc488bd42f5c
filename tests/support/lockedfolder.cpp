/*
 * Makes a test folder unwritable for as long as a TLockedFolder lives. A process without root
 * clears the write bits with chmod, and root sets the immutable attribute through the file-system
 * ioctl. The destructor undoes whichever form worked, and FHow records that form so Reason can
 * give the error text it causes.
 */
#include "tests/support/lockedfolder.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vt::test {

namespace {

// Sets or clears the immutable flag of a folder; false when the file system or our rights refuse.
bool SetImmutable(const QString& AFolder, bool AOn)
{
    const int fd = ::open(QFile::encodeName(AFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        // Only the immutable bit changes; every other attribute flag read by GETFLAGS is written
        // back as it was.
        flags = AOn ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

}  // namespace

TLockedFolder::TLockedFolder(const QString& AFolder) : FFolder(AFolder)
{
    const QByteArray native = QFile::encodeName(AFolder);
    // When chmod or the ioctl fails, FHow stays hNone and Locked() reports false.
    if (::geteuid() != 0) {
        if (::chmod(native.constData(), 0555) == 0)
            FHow = hBits;
    } else if (SetImmutable(AFolder, true)) {
        FHow = hImmutable;
    }
}

TLockedFolder::~TLockedFolder()
{
    if (FHow == hBits)
        ::chmod(QFile::encodeName(FFolder).constData(), 0755);
    else if (FHow == hImmutable)
        SetImmutable(FFolder, false);
}

QString TLockedFolder::Reason() const
{
    // A create fails with EACCES under missing write bits and with EPERM in an immutable folder.
    return QString::fromLocal8Bit(std::strerror(FHow == hImmutable ? EPERM : EACCES));
}

}  // namespace vt::test
