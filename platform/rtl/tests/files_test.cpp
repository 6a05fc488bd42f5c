#include "platform/rtl/files.h"

#include "platform/rtl/datetime.h"
#include "platform/rtl/exception.h"
#include "tests/support/tempdir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace vt {
namespace {

TEST(FileNames, SplitLikeDelphiWithEitherDelimiter)
{
    struct Row {
        const char* name;
        QString file, path, dir, base, ext, changed;
    } rows[] = {
        {"Linux", "/a/b/c.txt", "/a/b/", "/a/b", "c.txt", ".txt", "/a/b/c.ini"},
        {"Windows", "D:\\VELTROSA\\Tamrix9\\x.exe", "D:\\VELTROSA\\Tamrix9\\", "D:\\VELTROSA\\Tamrix9",
         "x.exe", ".exe", "D:\\VELTROSA\\Tamrix9\\x.ini"},
        {"Mixed", "a\\b/c", "a\\b/", "a\\b", "c", "", "a\\b/c.ini"},
        {"Root", "/c.txt", "/", "/", "c.txt", ".txt", "/c.ini"},
        {"NoFolder", "file", "", "", "file", "", "file.ini"},
        {"DotInFolderOnly", "/a.b/file", "/a.b/", "/a.b", "file", "", "/a.b/file.ini"},
        {"DoubledDelimiter", "a//b", "a//", "a//", "b", "", "a//b.ini"},
        {"DotFile", "/h/.cfg", "/h/", "/h", ".cfg", ".cfg", "/h/.ini"},
        {"FolderOnly", "dir/", "dir/", "dir", "", "", "dir/.ini"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ExtractFilePath(row.file), row.path);
        EXPECT_EQ(ExtractFileDir(row.file), row.dir);
        EXPECT_EQ(ExtractFileName(row.file), row.base);
        EXPECT_EQ(ExtractFileExt(row.file), row.ext);
        EXPECT_EQ(ChangeFileExt(row.file, QStringLiteral(".ini")), row.changed);
    }
}

TEST(FileNames, TrailingDelimiters)
{
    struct Row {
        const char* name;
        QString in, included, excluded;
    } rows[] = {
        {"Plain", "a", "a/", "a"},
        {"Slash", "a/", "a/", "a"},
        {"Backslash", "a\\", "a\\", "a"},
        {"Root", "/", "/", ""},
        {"EmptyBecomesRoot", "", "/", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(IncludeTrailingPathDelimiter(row.in), row.included);
        EXPECT_EQ(ExcludeTrailingPathDelimiter(row.in), row.excluded);
    }
    EXPECT_TRUE(IsPathDelimiter(QStringLiteral("a\\"), 2));
    EXPECT_FALSE(IsPathDelimiter(QStringLiteral("a\\"), 3));
}

TEST(FileNames, RelativePaths)
{
    struct Row {
        const char* name;
        QString base, dest, expected;
    } rows[] = {
        {"Sibling", "/a/b/", "/a/c/d.txt", "../c/d.txt"},
        {"SameFolder", "/a/b/", "/a/b/x.txt", "x.txt"},
        {"BaseIsAFile", "/a/b/base.txt", "/a/b/c/d/x.txt", "c/d/x.txt"},
        {"TwoUp", "/a/b/c/", "/a/x.txt", "../../x.txt"},
        {"WindowsNames", "C:\\a\\b\\", "C:\\a\\c\\d.txt", "../c/d.txt"},
        {"CaseMatters", "/a/B/", "/a/b/x", "../b/x"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ExtractRelativePath(row.base, row.dest), row.expected);
    }
}

TEST(FileNames, Masks)
{
    struct Row {
        const char* name;
        QString file, mask;
        bool matches;
    } rows[] = {
        {"ExtensionWithoutCase", "Rapor.TXT", "*.txt", true},
        {"StarDotStarNeedsADot", "rapor", "*.*", false},
        {"Sets", "a1", "[a-c][0-9]", true},
        {"SetMisses", "d1", "[a-c]?", false},
        {"NegatedSet", "x", "[!a-c]", true},
        {"QuestionIsOneCharacter", "ab", "a?c", false},
        {"StarsBacktrack", "aXbXbc", "a*b*c", true},
        {"StarMatchesNothing", "abc", "abc*", true},
        {"WholeNameOnly", "abcd", "abc", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(MatchesMask(row.file, row.mask), row.matches);
    }
    EXPECT_THROW(MatchesMask(QStringLiteral("a"), QStringLiteral("[abc")), EMaskException);
}

class FilesTest : public test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        FSavedDir = GetCurrentDir();
        ASSERT_TRUE(SetCurrentDir(Path()));
    }
    void TearDown() override { SetCurrentDir(FSavedDir); }

    QString FSavedDir;
};

TEST_F(FilesTest, FileExistsOnlyForFiles)
{
    WriteFile(QStringLiteral("f.txt"), "12345");
    QDir().mkdir(Path(QStringLiteral("folder")));
    QFile::link(Path(QStringLiteral("f.txt")), Path(QStringLiteral("link")));

    EXPECT_TRUE(FileExists(QStringLiteral("f.txt")));
    EXPECT_TRUE(FileExists(Path(QStringLiteral("link"))));
    EXPECT_FALSE(FileExists(Path(QStringLiteral("folder"))));
    EXPECT_FALSE(FileExists(QStringLiteral("missing")));
    EXPECT_FALSE(FileExists(QString()));
    EXPECT_TRUE(DirectoryExists(Path(QStringLiteral("folder"))));
    EXPECT_FALSE(DirectoryExists(Path(QStringLiteral("f.txt"))));

    EXPECT_EQ(FileGetSize(QStringLiteral("f.txt")), 5);
    EXPECT_EQ(FileGetSize(QStringLiteral("missing")), -1);
    EXPECT_EQ(FileGetSize(Path(QStringLiteral("folder"))), -1);
}

TEST_F(FilesTest, FileAgeIsLocalModificationTime)
{
    const QString file = WriteFile(QStringLiteral("f.txt"), "x");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5, 600)),
                              QFileDevice::FileModificationTime));
    f.close();
    TDateTime age = -1;
    ASSERT_TRUE(FileAge(file, age));
    EXPECT_NEAR(age, EncodeDateTime(2020, 1, 2, 3, 4, 5, 600), 1.0 / MSecsPerDay);

    age = -1;
    EXPECT_FALSE(FileAge(QStringLiteral("missing"), age));
    EXPECT_FALSE(FileAge(Path(), age));
    EXPECT_EQ(age, -1);
}

TEST_F(FilesTest, FoldersAreMadeAndRemoved)
{
    EXPECT_TRUE(ForceDirectories(QStringLiteral("x/y/z/")));
    EXPECT_TRUE(DirectoryExists(Path(QStringLiteral("x/y/z"))));
    EXPECT_TRUE(ForceDirectories(QStringLiteral("ab")));  // Delphi would skip a name this short
    EXPECT_TRUE(DirectoryExists(Path(QStringLiteral("ab"))));
    WriteFile(QStringLiteral("file"), "x");
    EXPECT_FALSE(ForceDirectories(QStringLiteral("file/sub")));
    try {
        ForceDirectories(QString());
        ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unable to create directory"));
    }

    EXPECT_TRUE(CreateDir(QStringLiteral("one")));
    EXPECT_FALSE(CreateDir(QStringLiteral("one")));
    EXPECT_FALSE(CreateDir(QStringLiteral("no/parent")));
    EXPECT_FALSE(RemoveDir(QStringLiteral("x")));  // not empty
    EXPECT_TRUE(RemoveDir(QStringLiteral("one")));
    EXPECT_FALSE(DeleteFile(QStringLiteral("ab")));  // a folder
    EXPECT_TRUE(DeleteFile(QStringLiteral("file")));
    EXPECT_FALSE(DeleteFile(QStringLiteral("file")));
}

TEST_F(FilesTest, RenameNeverOverwrites)
{
    WriteFile(QStringLiteral("a"), "A");
    WriteFile(QStringLiteral("b"), "B");
    EXPECT_FALSE(RenameFile(QStringLiteral("a"), QStringLiteral("b")));
    EXPECT_EQ(ReadFile(Path(QStringLiteral("a"))), QByteArray("A"));
    EXPECT_EQ(ReadFile(Path(QStringLiteral("b"))), QByteArray("B"));
    EXPECT_TRUE(RenameFile(QStringLiteral("a"), QStringLiteral("c")));
    EXPECT_FALSE(FileExists(QStringLiteral("a")));
    EXPECT_EQ(ReadFile(Path(QStringLiteral("c"))), QByteArray("A"));
    QDir().mkdir(Path(QStringLiteral("d")));
    EXPECT_TRUE(RenameFile(QStringLiteral("d"), QStringLiteral("e")));
    EXPECT_TRUE(DirectoryExists(QStringLiteral("e")));
    EXPECT_FALSE(RenameFile(QStringLiteral("missing"), QStringLiteral("f")));
}

TEST_F(FilesTest, RenameMovesFilesAcrossFileSystems)
{
    struct stat a, b;
    if (::stat("/dev/shm", &b) != 0 || ::stat(QFile::encodeName(Path()).constData(), &a) != 0
        || a.st_dev == b.st_dev)
        GTEST_SKIP() << "needs /dev/shm on another file system than the scratch folder";
    const QString source = WriteFile(QStringLiteral("move.bin"), "data");
    const QString target = QStringLiteral("/dev/shm/vt-rename-%1").arg(QCoreApplication::applicationPid());
    EXPECT_TRUE(RenameFile(source, target));
    EXPECT_FALSE(FileExists(source));
    EXPECT_EQ(ReadFile(target), QByteArray("data"));
    QFile::remove(target);
}

TEST_F(FilesTest, ExpandsAgainstTheCurrentFolder)
{
    const QString here = QFileInfo(Path()).canonicalFilePath();
    ASSERT_TRUE(SetCurrentDir(here));
    EXPECT_EQ(GetCurrentDir(), here);
    EXPECT_EQ(ExpandFileName(QStringLiteral("x/../y/./z.txt")), here + QStringLiteral("/y/z.txt"));
    EXPECT_EQ(ExpandFileName(QStringLiteral("/a/b/../c/")), QStringLiteral("/a/c/"));
    EXPECT_EQ(ExpandFileName(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_EQ(ExpandFileName(QString()), QString());
    EXPECT_FALSE(SetCurrentDir(QStringLiteral("missing")));

    EXPECT_EQ(ApplicationExeName(), QFile::symLinkTarget(QStringLiteral("/proc/self/exe")));
}

TEST_F(FilesTest, FindsByWindowsMasks)
{
    for (const char* name : {"a.txt", "B.TXT", "c.txt.bak", "noext", ".hidden"})
        WriteFile(QString::fromUtf8(name), "x");
    QDir().mkdir(Path(QStringLiteral("sub.txt")));

    struct Row {
        const char* name;
        QString mask;
        QStringList files;
    } rows[] = {
        {"Extension", "*.txt", {"a.txt", "B.TXT"}},
        {"StarDotStarIsEverything", "*.*", {".hidden", "a.txt", "B.TXT", "c.txt.bak", "noext"}},
        {"OneCharacter", "?.TXT", {"a.txt", "B.TXT"}},
        {"AnyExtensionOrNone", "noext.*", {"noext"}},
        {"NoExtension", "*.", {"noext"}},
        {"Nothing", "*.zip", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FindFiles(Path(), row.mask), row.files);
    }
    EXPECT_EQ(FindDirectories(Path(), QStringLiteral("*")), QStringList{"sub.txt"});
    EXPECT_EQ(FindFiles(Path(QStringLiteral("missing")), QStringLiteral("*")), QStringList());
}

}  // namespace
}  // namespace vt
