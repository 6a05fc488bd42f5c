#include "platform/zip/zipextract.h"

#include "platform/zip/zipentryreader_p.h"
#include "platform/zip/zipnames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QSet>

#include <zip.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace vt::zip {

namespace {

constexpr size_t WriteBufferSize = 256 * 1024;

QString ErrnoText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

QByteArray Native(const QString& path)
{
    return QFile::encodeName(path);
}

// Bytes free to an ordinary user on the volume that holds APath, or that would hold it: the
// nearest folder of it that exists is asked. -1 when the system cannot tell.
qint64 FreeSpaceFor(const QString& APath)
{
    QString probe = QFileInfo(APath).absoluteFilePath();
    while (!QFileInfo(probe).isDir()) {
        const QString parent = QFileInfo(probe).absolutePath();
        if (parent == probe)
            return -1;
        probe = parent;
    }
    struct statvfs st;
    if (::statvfs(Native(probe).constData(), &st) != 0)
        return -1;
    return qint64(st.f_bavail) * qint64(st.f_frsize);
}

QString SizeText(qint64 ABytes)
{
    return QLocale::c().formattedDataSize(ABytes);
}

// One selected entry with its checked path below the target folder.
struct TPlanItem : TEntryInfo {
    QString RelPath;
};

class TExtractor {
public:
    explicit TExtractor(const TExtractOptions& options) : FOpt(options) {}

    ~TExtractor()
    {
        if (FZip)
            zip_discard(FZip);
    }

    TZipResult Run(const QString& archive, const QString& target, const QStringList& masks)
    {
        if (OpenArchive(archive) && Plan(masks) && FitsTheTarget(target) && PrepareTarget(target)) {
            FBuffer.resize(WriteBufferSize);
            bool ok = true;
            for (const TPlanItem& item : FPlan) {
                ok = item.IsDir ? ExtractFolder(item) : ExtractFile(item);
                if (!ok)
                    break;
            }
            FResult.Ok = ok;
        }
        return FResult;
    }

private:
    bool Fail(const QString& text)
    {
        FResult.Ok = false;
        FResult.Error = text;
        return false;
    }

    bool FailEntry(const TPlanItem& item, const QString& cause)
    {
        return Fail(item.Name + QStringLiteral(": ") + cause);
    }

    bool OpenArchive(const QString& archive)
    {
        const QFileInfo info(archive);
        if (!info.isFile())
            return Fail(QStringLiteral("archive not found: ") + archive);
        // libzip 1.7 takes an empty file for an empty archive; a download cut to nothing is not.
        if (info.size() == 0)
            return Fail(QStringLiteral("not a zip archive (empty file): ") + archive);
        int err = 0;
        FZip = zip_open(Native(archive).constData(), ZIP_RDONLY, &err);
        if (!FZip) {
            zip_error_t e;
            zip_error_init_with_code(&e, err);
            const QString text = QString::fromUtf8(zip_error_strerror(&e));
            zip_error_fini(&e);
            return Fail(QStringLiteral("cannot open archive %1: %2").arg(archive, text));
        }
        FPassword = FOpt.Password.toUtf8();
        if (!FPassword.isEmpty() && zip_set_default_password(FZip, FPassword.constData()) != 0)
            return Fail(QString::fromUtf8(zip_strerror(FZip)));
        return true;
    }

    // Selects the entries and checks every one before anything is written, so that a hostile
    // archive leaves the target untouched.
    bool Plan(const QStringList& masks)
    {
        const zip_int64_t count = zip_get_num_entries(FZip, 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            zip_stat_t st;
            zip_stat_init(&st);
            if (zip_stat_index(FZip, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
                return Fail(QStringLiteral("entry %1: %2").arg(i).arg(
                    QString::fromUtf8(zip_strerror(FZip))));
            TPlanItem item;
            item.Index = zip_uint64_t(i);
            item.Name = QString::fromUtf8(st.name);
            item.IsDir = item.Name.endsWith(u'/') || item.Name.endsWith(u'\\');
            if (item.IsDir && !FOpt.KeepFolders)
                continue;
            if (!MatchesAnyMask(item.Name, masks))
                continue;
            QString reason;
            if (!SafeEntryPath(item.Name, &item.RelPath, &reason))
                return FailEntry(item, reason);
            if (IsSymlink(item.Index))
                return FailEntry(item, QStringLiteral("symbolic link refused"));
            if (!FOpt.KeepFolders)
                item.RelPath = item.RelPath.mid(item.RelPath.lastIndexOf(u'/') + 1);
            item.HasSize = st.valid & ZIP_STAT_SIZE;
            item.Size = item.HasSize ? st.size : 0;
            item.HasMTime = st.valid & ZIP_STAT_MTIME;
            item.MTime = item.HasMTime ? st.mtime : 0;
            item.HasCompSize = st.valid & ZIP_STAT_COMP_SIZE;
            item.CompSize = item.HasCompSize ? st.comp_size : 0;
            item.CompMethod = (st.valid & ZIP_STAT_COMP_METHOD) ? st.comp_method : ZIP_CM_STORE;
            item.EncryptionMethod =
                (st.valid & ZIP_STAT_ENCRYPTION_METHOD) ? st.encryption_method : ZIP_EM_NONE;
            item.Crc = (st.valid & ZIP_STAT_CRC) ? st.crc : 0;
            if (qint64(FPlan.size()) >= FOpt.MaxEntries)
                return Fail(QStringLiteral("the archive holds more than the limit of %1 "
                                           "entries to extract").arg(FOpt.MaxEntries));
            // Capped so that no sum of sizes can overflow: entries are limited in number.
            if (!item.IsDir)
                FPlannedBytes += qint64(std::min<zip_uint64_t>(item.Size, zip_uint64_t(1) << 48));
            FPlan.push_back(std::move(item));
        }
        return true;
    }

    // What the entries declare fits the free space of the target's volume and the cap. Room is
    // asked first: a volume that is too small is the user's to mend, whatever the cap.
    bool FitsTheTarget(const QString& target)
    {
        const qint64 free = FreeSpaceFor(target);
        if (free >= 0 && FPlannedBytes > free) {
            FResult.NoSpace = true;
            return Fail(QStringLiteral("not enough free space in %1: the archive needs %2, %3 "
                                       "are free").arg(target, SizeText(FPlannedBytes),
                                                       SizeText(free)));
        }
        if (FPlannedBytes > FOpt.MaxTotalBytes)
            return Fail(QStringLiteral("the archive would write more than the limit of %1 bytes")
                            .arg(FOpt.MaxTotalBytes));
        return true;
    }

    bool IsSymlink(zip_uint64_t index) const
    {
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(FZip, index, 0, &opsys, &attributes) != 0)
            return false;
        return opsys == ZIP_OPSYS_UNIX && S_ISLNK((attributes >> 16) & 0xFFFF);
    }

    bool PrepareTarget(const QString& target)
    {
        if (target.isEmpty())
            return Fail(QStringLiteral("no target folder given"));
        if (!QDir().mkpath(target))
            return Fail(QStringLiteral("cannot create the target folder ") + target);
        FTarget = QFileInfo(target).canonicalFilePath();
        if (FTarget.isEmpty() || !QFileInfo(FTarget).isDir())
            return Fail(QStringLiteral("the target folder %1 is not a folder").arg(target));
        FSafeFolders.insert(QString());
        return true;
    }

    // The full path of the folder rel below the target, made when missing. A folder that is a
    // link must lead to a folder inside the target: the file written through it would land
    // wherever it points.
    bool MakeFolder(const TPlanItem& item, const QString& rel, QString* full)
    {
        *full = rel.isEmpty() ? FTarget : FTarget + u'/' + rel;
        if (FSafeFolders.contains(rel))
            return true;
        const qsizetype slash = rel.lastIndexOf(u'/');
        QString parentFull;
        if (!MakeFolder(item, slash < 0 ? QString() : rel.left(slash), &parentFull))
            return false;
        const QByteArray native = Native(*full);
        struct stat st;
        if (::lstat(native.constData(), &st) != 0) {
            if (::mkdir(native.constData(), 0777) == 0) {
                ++FResult.Folders;
                FSafeFolders.insert(rel);
                return true;
            }
            if (errno != EEXIST || ::lstat(native.constData(), &st) != 0)
                return FailEntry(item, QStringLiteral("cannot create folder %1: %2")
                                           .arg(rel, ErrnoText(errno)));
        }
        if (S_ISLNK(st.st_mode)) {
            if (!LinkStaysInside(native))
                return FailEntry(item, QStringLiteral("folder %1 is a link that leads outside "
                                                      "the target folder").arg(rel));
        } else if (!S_ISDIR(st.st_mode)) {
            return FailEntry(item, QStringLiteral("%1 exists and is not a folder").arg(rel));
        }
        FSafeFolders.insert(rel);
        return true;
    }

    bool LinkStaysInside(const QByteArray& native) const
    {
        char* resolved = ::realpath(native.constData(), nullptr);
        if (!resolved)
            return false;
        const QString real = QFile::decodeName(resolved);
        std::free(resolved);
        struct stat st;
        const QString inside = FTarget.endsWith(u'/') ? FTarget : FTarget + u'/';
        return (real == FTarget || real.startsWith(inside)) &&
               ::stat(Native(real).constData(), &st) == 0 && S_ISDIR(st.st_mode);
    }

    bool ExtractFolder(const TPlanItem& item)
    {
        QString full;
        return MakeFolder(item, item.RelPath, &full);
    }

    bool ExtractFile(const TPlanItem& item)
    {
        const qsizetype slash = item.RelPath.lastIndexOf(u'/');
        QString folder;
        if (!MakeFolder(item, slash < 0 ? QString() : item.RelPath.left(slash), &folder))
            return false;
        const QString fileName = item.RelPath.mid(slash + 1);
        const QByteArray finalPath = Native(folder + u'/' + fileName);
        struct stat st;
        const bool exists = ::lstat(finalPath.constData(), &st) == 0;
        if (exists) {
            if (S_ISDIR(st.st_mode))
                return FailEntry(item, QStringLiteral("a folder of that name exists"));
            if (!FOpt.Overwrite) {
                ++FResult.Skipped;
                return true;
            }
        }

        TEntryReader reader;
        QString error;
        if (!reader.Open(FZip, item, FPassword, &error))
            return FailEntry(item, error);

        // A new file is written in place; an existing one is replaced only by a complete new one,
        // so a failed update keeps the old file. Neither open nor rename follows a link.
        QByteArray writePath = finalPath;
        int fd = -1;
        if (exists) {
            for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
                writePath = Native(folder + QStringLiteral("/.vtzip-%1.tmp").arg(
                                                QRandomGenerator::global()->generate(), 8, 16,
                                                QLatin1Char('0')));
                fd = ::open(writePath.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
                if (fd < 0 && errno != EEXIST)
                    break;
            }
        } else {
            fd = ::open(writePath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        0666);
        }
        if (fd < 0)
            return FailEntry(item, QStringLiteral("cannot create the file: ") + ErrnoText(errno));

        const bool ok = WriteData(item, reader, fd);
        bool closed = ::close(fd) == 0;
        if (ok && !closed)
            FailEntry(item, QStringLiteral("cannot write the file: ") + ErrnoText(errno));
        if (ok && closed && exists && ::rename(writePath.constData(), finalPath.constData()) != 0) {
            FailEntry(item, QStringLiteral("cannot replace the file: ") + ErrnoText(errno));
            closed = false;
        }
        if (!ok || !closed) {
            ::unlink(writePath.constData());
            return false;
        }
        ++FResult.Files;
        return true;
    }

    bool WriteData(const TPlanItem& item, TEntryReader& reader, int fd)
    {
        qint64 written = 0;
        QString error;
        for (;;) {
            const qint64 n = reader.Read(FBuffer.data(), FBuffer.size(), &error);
            if (n < 0)
                return FailEntry(item, error);
            if (n == 0)
                break;
            written += n;
            // The header's size is what the caps were checked against: more data than it states
            // is a damaged or hostile entry, whatever the CRC says.
            if (item.HasSize && zip_uint64_t(written) > item.Size)
                return FailEntry(item, QStringLiteral("the data is longer than the entry's "
                                                      "header states"));
            if (FResult.Bytes + n > FOpt.MaxTotalBytes)
                return FailEntry(item, QStringLiteral("the archive writes more than the limit of %1 "
                                                      "bytes").arg(FOpt.MaxTotalBytes));
            for (qint64 done = 0; done < n;) {
                const ssize_t w = ::write(fd, FBuffer.data() + done, size_t(n - done));
                if (w < 0 && errno == EINTR)
                    continue;
                if (w <= 0) {
                    const int err = w < 0 ? errno : ENOSPC;
                    FResult.NoSpace = err == ENOSPC || err == EDQUOT;
                    return FailEntry(item, QStringLiteral("cannot write the file: ") +
                                               ErrnoText(err));
                }
                done += w;
            }
            FResult.Bytes += n;
        }
        if (item.HasSize && zip_uint64_t(written) != item.Size)
            return FailEntry(item, QStringLiteral("the data is shorter than the entry's header "
                                                  "states"));
        if (FOpt.KeepTimes && item.HasMTime) {
            timespec times[2];
            times[0].tv_sec = times[1].tv_sec = item.MTime;
            times[0].tv_nsec = times[1].tv_nsec = 0;
            ::futimens(fd, times);  // a time that cannot be set is no reason to fail
        }
        return true;
    }

    TExtractOptions FOpt;
    QByteArray FPassword;
    zip_t* FZip = nullptr;
    QString FTarget;
    QSet<QString> FSafeFolders;
    std::vector<TPlanItem> FPlan;
    qint64 FPlannedBytes = 0;  // the sizes the selected files declare
    std::vector<char> FBuffer;
    TZipResult FResult;
};

}  // namespace

TZipResult Extract(const QString& AArchive, const QString& ATargetFolder, const QStringList& AMasks,
                   const TExtractOptions& AOptions)
{
    TExtractor extractor(AOptions);
    return extractor.Run(AArchive, ATargetFolder, AMasks);
}

}  // namespace vt::zip
