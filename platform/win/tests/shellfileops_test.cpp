#include "platform/win/shellfileops.h"
#include "platform/win/tests/winfixture.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace vt::win {
namespace {

class ShellFileOps : public test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        WriteFile(QStringLiteral("src/a.txt"), "a");
        WriteFile(QStringLiteral("src/sub/b.txt"), "b");
        QDir().mkpath(Path(QStringLiteral("src/empty")));
    }
    QString Src() const { return Path(QStringLiteral("src")); }
    bool Has(const QString& AName) const { return QFileInfo::exists(Path(AName)); }
};

TEST_F(ShellFileOps, CopyDirectoryMakesANewFolderOrGoesIntoAnExistingOne)
{
    // A target that is not there becomes the copy, with its missing parents.
    ASSERT_TRUE(CopyDirectory(Src(), Path(QStringLiteral("new/copy"))));
    EXPECT_EQ(ReadFile(Path(QStringLiteral("new/copy/sub/b.txt"))), "b");
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("new/copy/empty"))).isDir());
    EXPECT_TRUE(Has(QStringLiteral("src/a.txt"))) << "the source stays";

    // An existing folder receives the folder under its own name; files there are replaced.
    WriteFile(QStringLiteral("dest/src/a.txt"), "old");
    WriteFile(QStringLiteral("dest/src/keep.txt"), "k");
    ASSERT_TRUE(CopyDirectory(Src(), Path(QStringLiteral("dest"))));
    EXPECT_EQ(ReadFile(Path(QStringLiteral("dest/src/a.txt"))), "a");
    EXPECT_TRUE(Has(QStringLiteral("dest/src/keep.txt"))) << "folders are merged";
}

TEST_F(ShellFileOps, CopyAndMoveRefuseWhatTheShellRefuses)
{
    EXPECT_FALSE(CopyDirectory(Path(QStringLiteral("none")), Path(QStringLiteral("x"))));
    EXPECT_FALSE(CopyDirectory(Src(), Path(QStringLiteral("src/sub/inner")))) << "into itself";
    EXPECT_FALSE(CopyDirectory(Path(QStringLiteral("src/a.txt")), Path(QStringLiteral("x")))) << "a file";
    EXPECT_FALSE(MoveDirectory(Src(), Path(QStringLiteral("src/sub"))));
    EXPECT_FALSE(MoveDirectory(QString(), Path(QStringLiteral("x"))));
    EXPECT_FALSE(Has(QStringLiteral("x")));
    EXPECT_TRUE(Has(QStringLiteral("src/sub/b.txt")));
}

TEST_F(ShellFileOps, MoveDirectoryRenamesOrMergesAndLeavesNoSource)
{
    ASSERT_TRUE(MoveDirectory(Src(), Path(QStringLiteral("moved"))));
    EXPECT_FALSE(Has(QStringLiteral("src")));
    EXPECT_EQ(ReadFile(Path(QStringLiteral("moved/sub/b.txt"))), "b");

    WriteFile(QStringLiteral("two/x.txt"), "x");
    WriteFile(QStringLiteral("into/two/old.txt"), "o");
    ASSERT_TRUE(MoveDirectory(Path(QStringLiteral("two")), Path(QStringLiteral("into"))));
    EXPECT_FALSE(Has(QStringLiteral("two")));
    EXPECT_TRUE(Has(QStringLiteral("into/two/x.txt")));
    EXPECT_TRUE(Has(QStringLiteral("into/two/old.txt")));
}

TEST_F(ShellFileOps, DeleteDirectoryRemovesOrMovesToTheTrash)
{
    EXPECT_FALSE(DeleteDirectory(Path(QStringLiteral("none")), false));
    EXPECT_FALSE(DeleteDirectory(Path(QStringLiteral("src/a.txt")), false)) << "a file is no folder";
    ASSERT_TRUE(DeleteDirectory(Path(QStringLiteral("src/sub")), false));
    EXPECT_FALSE(Has(QStringLiteral("src/sub")));

    // The desktop's trash of this test: the freedesktop trash below XDG_DATA_HOME, with a home on
    // the folder's own disk, so that no trash of the disk's root is used.
    test::TEnvGuard home("HOME", Path());
    test::TEnvGuard data("XDG_DATA_HOME", Path(QStringLiteral("xdg")));
    QDir().mkpath(Path(QStringLiteral("xdg")));
    ASSERT_TRUE(DeleteDirectory(Src(), true));
    EXPECT_FALSE(Has(QStringLiteral("src")));
    EXPECT_TRUE(Has(QStringLiteral("xdg/Trash/files/src/a.txt")));
    EXPECT_TRUE(Has(QStringLiteral("xdg/Trash/info/src.trashinfo")));
}

TEST_F(ShellFileOps, FileCopyKeepsTheNameInAFolderAndReplacesOnlyWhenAsked)
{
    const QString a = Path(QStringLiteral("src/a.txt"));
    QDir().mkpath(Path(QStringLiteral("out")));
    ASSERT_TRUE(FileCopy(a, Path(QStringLiteral("out")), false));
    EXPECT_EQ(ReadFile(Path(QStringLiteral("out/a.txt"))), "a");
    WriteFile(QStringLiteral("out/b.txt"), "old");
    EXPECT_FALSE(FileCopy(a, Path(QStringLiteral("out/b.txt")), false));
    EXPECT_EQ(ReadFile(Path(QStringLiteral("out/b.txt"))), "old");
    ASSERT_TRUE(FileCopy(a, Path(QStringLiteral("out/b.txt")), true));
    EXPECT_EQ(ReadFile(Path(QStringLiteral("out/b.txt"))), "a");
    EXPECT_FALSE(FileCopy(Path(QStringLiteral("none.txt")), Path(QStringLiteral("out/c.txt")), true));
    EXPECT_FALSE(FileCopy(Src(), Path(QStringLiteral("out/d")), true)) << "a folder is no file";
    EXPECT_FALSE(FileCopy(a, a, true)) << "a file is not copied onto itself";
    EXPECT_EQ(ReadFile(a), "a");
}

TEST_F(ShellFileOps, PathDepthCountsFolderLevels)
{
    QDir().mkpath(Path(QStringLiteral("drives/C/Veri/Alt")));
    test::TEnvGuard drives("TAMRIX_DRIVES_ROOT", Path(QStringLiteral("drives")));
    struct Row {
        const char* Path;
        int Depth;
        int Cut;
        const char* Extracted;
    };
    const Row rows[] = {
        {"C:\\A\\B\\f.txt", 2, 1, "C:\\A\\"},
        {"C:\\A\\B\\", 2, 5, "C:\\A\\B\\"},
        {"C:\\A\\B\\f.txt", 2, 0, "C:\\"},
        {"C:\\Veri\\Alt", 2, 2, "C:\\Veri\\Alt\\"},  // an existing folder counts whole
        {"C:\\Yok\\Alt", 1, 2, "C:\\Yok\\"},         // no such folder: Alt is taken for a file
        {"\\\\server\\share\\A\\f", 2, 1, "\\\\server\\share\\"},
        {"A\\B\\c.txt", 2, 1, "A\\"},
        {"/home/u/f.txt", 2, 1, "/home/"},
        {"f.txt", 0, 1, ""},
    };
    for (const Row& r : rows) {
        const QString path = QString::fromLatin1(r.Path);
        EXPECT_EQ(PathGetDepth(path), r.Depth) << r.Path;
        EXPECT_EQ(PathExtractPathDepth(path, r.Cut), QString::fromLatin1(r.Extracted)) << r.Path;
    }
}

}  // namespace
}  // namespace vt::win
