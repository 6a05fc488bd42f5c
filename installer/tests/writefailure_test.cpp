// What the installer makes beside itself when the system refuses: the system's error number from
// real refusals (a locked folder, a file in the way, a read-only or full file system on a mount of
// the test's own), and the words the user reads for each.

#include "installer/writefailure.h"

#include "tests/support/filesizelimit.h"
#include "tests/support/lockedfolder.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <stdexcept>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vt::test {
namespace {

// Exit code of a child that could not mount: this machine allows no mount of the test's own.
constexpr int kNoMount = 250;

// Writes AText into AFile; false when it cannot.
bool WriteText(const char* AFile, const char* AText)
{
    const int fd = ::open(AFile, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const ssize_t n = ::write(fd, AText, std::strlen(AText));
    ::close(fd);
    return n == ssize_t(std::strlen(AText));
}

// Runs AStep in a child process that has a mount namespace of its own, with a fresh tmpfs mounted
// on AFolder (flags AFlags, options AOptions); the step's result is the child's exit code (0..249).
// -1 when this machine lets the child mount nothing (a test then skips). Nothing the child mounts
// is seen outside it.
int InPrivateMount(const QString& AFolder, unsigned long AFlags, const char* AOptions,
                   const std::function<int()>& AStep)
{
    const QByteArray folder = QFile::encodeName(AFolder);
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        // Root may have a namespace of its own; anyone else (and root without the right, in a
        // container) may have one inside a user namespace that maps them to themselves.
        if (::unshare(CLONE_NEWNS) != 0) {
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
                ::_exit(kNoMount);
            const QByteArray uidMap = QByteArray::number(uid) + ' ' + QByteArray::number(uid) + " 1";
            const QByteArray gidMap = QByteArray::number(gid) + ' ' + QByteArray::number(gid) + " 1";
            if (!WriteText("/proc/self/setgroups", "deny") || !WriteText("/proc/self/uid_map", uidMap.constData())
                || !WriteText("/proc/self/gid_map", gidMap.constData()))
                ::_exit(kNoMount);
        }
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("tmpfs", folder.constData(), "tmpfs", AFlags, AOptions) != 0)
            ::_exit(kNoMount);
        ::_exit(AStep() & 0xff);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == kNoMount)
        return -1;
    return WEXITSTATUS(status);
}

// Fills the file system of AFolder to its last block and its last file.
void Fill(const QString& AFolder)
{
    const QByteArray base = QFile::encodeName(AFolder);
    const int fd = ::open((base + "/filler").constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
        const QByteArray block(4096, 'x');
        while (::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        ::close(fd);
    }
    for (int i = 0;; ++i) {
        const int more = ::open((base + "/f" + QByteArray::number(i)).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (more < 0)
            break;
        ::close(more);
    }
}

class WriteFailureTest : public TempDirTest {};

TEST_F(WriteFailureTest, FolderThatCannotBeMadeGivesTheSystemsAnswerAndTheFolder)
{
    // Made, and made again: a folder that is there already is no failure.
    QString failed = QStringLiteral("?");
    EXPECT_EQ(installer::MakeFolders(Path("a/b/c"), failed), 0);
    EXPECT_TRUE(QFileInfo(Path("a/b/c")).isDir());
    EXPECT_EQ(failed, QString());
    EXPECT_EQ(installer::MakeFolders(Path("a/b/c") + u'/', failed), 0);

    // A file where a folder of the path must be: the first folder that cannot be made.
    WriteFile("file", "x");
    EXPECT_EQ(installer::MakeFolders(Path("file/sub/deeper"), failed), ENOTDIR);
    EXPECT_EQ(failed, Path("file/sub"));
    EXPECT_EQ(installer::MakeFolders(Path("file"), failed), ENOTDIR);
    EXPECT_EQ(failed, Path("file"));

    TLockedFolder locked(Path("a"));
    if (!locked.Locked())
        GTEST_SKIP() << "this machine cannot lock a folder";
    const int error = installer::MakeFolders(Path("a/new/deeper"), failed);
    EXPECT_EQ(qt_error_string(error), locked.Reason());
    EXPECT_EQ(failed, Path("a/new"));
}

TEST_F(WriteFailureTest, FolderOnAReadOnlyOrFullFileSystemGivesItsOwnAnswer)
{
    const QString mount = Path("mount");
    ASSERT_TRUE(QDir().mkpath(mount));
    struct Row {
        const char* name;
        unsigned long flags;
        bool fill;
        int expected;
    };
    const Row rows[] = {
        {"read-only", MS_RDONLY, false, EROFS},
        {"full", 0, true, ENOSPC},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int error = InPrivateMount(mount, row.flags, "size=64k,nr_inodes=64", [&] {
            if (row.fill)
                Fill(mount);
            QString failed;
            const int made = installer::MakeFolders(mount + QStringLiteral("/TEMP/setup"), failed);
            return failed == mount + QStringLiteral("/TEMP") ? made : 249;
        });
        if (error < 0)
            GTEST_SKIP() << "this machine allows no mount of the test's own";
        EXPECT_EQ(error, row.expected) << qt_error_string(error).toStdString();
    }
    EXPECT_TRUE(QDir(mount).isEmpty()) << "the mount stays the child's";
}

TEST_F(WriteFailureTest, FolderProbeGivesTheSystemsAnswerAndLeavesNothingBehind)
{
    ASSERT_TRUE(QDir().mkpath(Path("open")));
    EXPECT_EQ(installer::FolderWriteError(Path("open")), 0);
    EXPECT_TRUE(QDir(Path("open")).isEmpty());
    WriteFile("file", "x");
    EXPECT_EQ(installer::FolderWriteError(Path("file")), ENOTDIR);
    EXPECT_EQ(installer::FolderWriteError(Path("missing")), ENOENT);

    // A file-size limit stops the block as a full disk does.
    EXPECT_EQ(RunWithFileSizeLimit(100,
                                   [&] {
                                       if (installer::FolderWriteError(Path("open")) != EFBIG)
                                           throw std::runtime_error("not EFBIG");
                                   }),
              TLimitedRun::Returned);
    EXPECT_TRUE(QDir(Path("open")).isEmpty());

    {
        TLockedFolder locked(Path("open"));
        if (locked.Locked()) {
            EXPECT_EQ(qt_error_string(installer::FolderWriteError(Path("open"))), locked.Reason());
        }
    }

    const QString mount = Path("mount");
    ASSERT_TRUE(QDir().mkpath(mount));
    for (const auto& [flags, expected] : {std::pair<unsigned long, int>{MS_RDONLY, EROFS}, {0, ENOSPC}}) {
        SCOPED_TRACE(std::strerror(expected));
        const int error = InPrivateMount(mount, flags, "size=64k,nr_inodes=64", [&, expected = expected] {
            if (expected == ENOSPC)
                Fill(mount);
            return installer::FolderWriteError(mount);
        });
        if (error < 0)
            GTEST_SKIP() << "this machine allows no mount of the test's own";
        EXPECT_EQ(error, expected) << qt_error_string(error).toStdString();
    }
}

TEST(WriteFailureWords, AFileThatCannotBeWrittenIsToldWhyInWords)
{
    // The rights, a read-only file system, a full disk (or a file-size limit, which the user meets
    // as one); anything else has no words of its own.
    const std::pair<int, const char*> rows[] = {
        {EACCES, "Bu klasöre yazma izniniz yok."},
        {EPERM, "Bu klasöre yazma izniniz yok."},
        {EROFS, "Klasörün bulunduğu dosya sistemi salt okunur."},
        {ENOSPC, "Diskte yeterli boş alan yok."},
        {EDQUOT, "Diskte yeterli boş alan yok."},
        {EFBIG, "Diskte yeterli boş alan yok."},
        {ENOTDIR, "Dosya yazılamadı."},
        {0, "Dosya yazılamadı."},
    };
    for (const auto& [error, words] : rows) {
        SCOPED_TRACE(std::strerror(error));
        EXPECT_EQ(installer::WriteFailureText(error), QString::fromUtf8(words));
    }
}

TEST(WriteFailureWords, AFolderThatCannotBeMadeIsToldWhyInWords)
{
    // What refused, in the user's words: the rights, a read-only file system, a full disk, a file in
    // the way; the system's own text is the log's.
    const std::pair<int, const char*> rows[] = {
        {EACCES, "Bu klasörü oluşturma izniniz yok."},
        {EPERM, "Bu klasörü oluşturma izniniz yok."},
        {EROFS, "Klasörün bulunacağı dosya sistemi salt okunur."},
        {ENOSPC, "Diskte yeterli boş alan yok."},
        {EDQUOT, "Diskte yeterli boş alan yok."},
        {ENOTDIR, "Klasörün yolunda klasör yerine bir dosya var."},
        {EIO, "Beklenmeyen bir hata oluştu."},
    };
    for (const auto& [error, words] : rows) {
        SCOPED_TRACE(std::strerror(error));
        EXPECT_EQ(installer::MakeFolderFailureText(error), QString::fromUtf8(words));
    }
}

}  // namespace
}  // namespace vt::test
