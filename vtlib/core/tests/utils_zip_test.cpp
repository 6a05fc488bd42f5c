// TUtils' zip extraction of update and setup packages.
#include "vtlib/core/helpers/utils_zip.h"

#include "platform/zip/zipcreate.h"
#include "tests/support/tempdir.h"
#include "tests/support/zipsizes.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <zip.h>

namespace vt {
namespace {

// SetUp packs setup.exe, the lib folder with a.dll, and readme.txt into package.zip with folder
// entries stored; Folder is only named here, never created.
class ZipUnpackTest : public test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        WriteFile("pkg/setup.exe", "setup");
        WriteFile("pkg/lib/a.dll", "dll");
        WriteFile("pkg/readme.txt", "readme");
        Package = Path("package.zip");
        zip::TCreateOptions options;
        options.StoreFolders = true;
        ASSERT_TRUE(zip::Create(Package, {Path("pkg/setup.exe"), Path("pkg/lib"),
                                          Path("pkg/readme.txt")}, options).Ok);
        Folder = Path("app");
    }

    QStringList Files() const
    {
        QStringList files;
        // Top-level names in Folder, files and folders alike; a folder that does not exist lists
        // as empty.
        for (const QString& name : QDir(Folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
            files << name;
        return files;
    }

    QString Package, Folder;
};

TEST_F(ZipUnpackTest, MissingArchiveLeavesTheFolderAlone)
{
    // A missing archive fails before anything is made: the target folder stays absent and a reason
    // is kept.
    EXPECT_FALSE(TUtils::ZipUnpack(Path("missing.zip"), Folder));
    EXPECT_FALSE(QFileInfo::exists(Folder));
    EXPECT_FALSE(TUtils::ZipLastError().isEmpty());

    WriteFile("app/keep.txt", "keep");
    // Even with ExtrOverWrite, a missing archive leaves existing contents untouched.
    EXPECT_FALSE(TUtils::ZipUnpack(Path("missing.zip"), Folder, ExtrOverWrite));
    EXPECT_EQ(Files(), QStringList{"keep.txt"});
}

TEST_F(ZipUnpackTest, UnpacksTheMaskedEntries)
{
    // The mask is a comma-separated list that matches regardless of case, so *.EXE takes
    // setup.exe; lib appears holding a.dll, and readme.txt is left out.
    ASSERT_TRUE(TUtils::ZipUnpack(Package, Folder, {}, QStringLiteral("*.EXE, *.dll")))
        << TUtils::ZipLastError().toStdString();
    EXPECT_EQ(Files(), (QStringList{"lib", "setup.exe"}));
    EXPECT_EQ(ReadFile(Folder + "/lib/a.dll"), "dll");
    // A success leaves no error text behind.
    EXPECT_TRUE(TUtils::ZipLastError().isEmpty());
}

TEST_F(ZipUnpackTest, OverwritesExistingFilesOnlyWithTheOption)
{
    WriteFile("app/setup.exe", "old");
    // Without ExtrOverWrite an existing file keeps its contents while absent ones are still
    // written.
    ASSERT_TRUE(TUtils::ZipUnpack(Package, Folder));
    EXPECT_EQ(ReadFile(Folder + "/setup.exe"), "old");
    EXPECT_EQ(ReadFile(Folder + "/readme.txt"), "readme");

    ASSERT_TRUE(TUtils::ZipUnpack(Package, Folder, ExtrOverWrite));
    EXPECT_EQ(ReadFile(Folder + "/setup.exe"), "setup");
}

TEST_F(ZipUnpackTest, FailsWithTheReasonForBadArchives)
{
    // A download cut to nothing, a broken one, and one whose entry climbs out of the folder.
    WriteFile("empty.zip", QByteArray());
    QByteArray cut = ReadFile(Package);
    // Dropping the last 30 bytes removes the archive's end-of-central-directory record, so it
    // cannot be opened.
    WriteFile("cut.zip", cut.left(cut.size() - 30));
    {
        int err = 0;
        // Built with libzip directly, because the entry name ../evil.txt points outside any target
        // folder.
        zip_t* z = zip_open(QFile::encodeName(Path("evil.zip")).constData(), ZIP_CREATE, &err);
        ASSERT_NE(z, nullptr);
        zip_source_t* s = zip_source_buffer(z, "x", 1, 0);
        ASSERT_GE(zip_file_add(z, "../evil.txt", s, 0), 0);
        ASSERT_EQ(zip_close(z), 0);
    }
    struct Row {
        const char* name;
        QString archive;
        const char* errorPart;
    };
    const Row rows[] = {
        {"empty", Path("empty.zip"), "empty"},
        {"cut", Path("cut.zip"), "cannot open"},
        {"escaping entry", Path("evil.zip"), "../evil.txt: "},
    };
    for (const Row& row : rows) {
        // Each bad archive fails with a reason naming its cause, and none counts as a failure for
        // space.
        EXPECT_FALSE(TUtils::ZipUnpack(row.archive, Folder, ExtrOverWrite)) << row.name;
        EXPECT_TRUE(TUtils::ZipLastError().contains(row.errorPart))
            << row.name << ": " << TUtils::ZipLastError().toStdString();
        EXPECT_FALSE(TUtils::ZipLastFailedForSpace()) << row.name;
    }
    // The escaping entry is not written beside the target, and no row leaves anything inside it.
    EXPECT_FALSE(QFileInfo::exists(Path("evil.txt")));
    EXPECT_TRUE(Files().isEmpty());
}

TEST_F(ZipUnpackTest, PackageLargerThanTheFreeSpaceFailsForSpace)
{
    QStringList parts;
    // EntriesToPass gives the entry count needed for the temporary folder's location; every part
    // holds a single byte.
    for (int i = 0; i < test::EntriesToPass(Path()); ++i)
        parts << WriteFile(QStringLiteral("large/part%1.bin").arg(i), "x");
    ASSERT_TRUE(zip::Create(Path("large.zip"), parts).Ok);
    // The archive is rewritten with each entry's declared size set to kLargeEntrySize.
    WriteFile("large.zip", test::DeclareSizes(ReadFile(Path("large.zip")), test::kLargeEntrySize));

    // The space check fails the call before extraction, sets the space flag and leaves the folder
    // uncreated.
    EXPECT_FALSE(TUtils::ZipUnpack(Path("large.zip"), Folder));
    EXPECT_TRUE(TUtils::ZipLastFailedForSpace());
    EXPECT_TRUE(TUtils::ZipLastError().startsWith("not enough free space"))
        << TUtils::ZipLastError().toStdString();
    EXPECT_FALSE(QFileInfo::exists(Folder));

    // The next call's outcome is its own.
    EXPECT_TRUE(TUtils::ZipUnpack(Package, Folder));
    EXPECT_FALSE(TUtils::ZipLastFailedForSpace());
}

}  // namespace
}  // namespace vt
