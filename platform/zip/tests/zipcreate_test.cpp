#include "platform/zip/zipcreate.h"
#include "platform/zip/zipextract.h"

#include "platform/zip/tests/zipfixture.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

namespace vt::zip {
namespace {

using test::HaveTool;
using test::RunTool;
using test::TreeOf;

class ZipCreateTest : public vt::test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // Sizes on both sides of 20 bytes: AES entries of 20 bytes or more are where readers
        // differ on the CRC.
        WriteFile("src/small.txt", "short");
        WriteFile("src/dir/mid.bin", QByteArray(100, 'm'));
        QByteArray big;
        for (int i = 0; i < 5000; ++i)
            big += QByteArray::number(i) + " satır ğüşiöç\n";
        WriteFile("src/dir/sub/big.txt", big);
        ASSERT_TRUE(QDir().mkpath(Path("src/empty")));
    }

    // Extracts with our code and checks the tree and every file against src.
    void ExpectSameAsSource(const QString& archive, const QString& password, const char* row)
    {
        const QString out = Path("ours");
        QDir(out).removeRecursively();
        TExtractOptions options;
        options.Password = password;
        const TZipResult r = Extract(archive, out, {}, options);
        ASSERT_TRUE(r.Ok) << row << ": " << r.Error.toStdString();
        ExpectTreeMatches(out, row);
    }

    void ExpectTreeMatches(const QString& out, const char* row)
    {
        QStringList files;
        for (const QString& name : TreeOf(out + "/src"))
            if (!name.endsWith(u'/'))
                files << name;
        EXPECT_EQ(files, (QStringList{"dir/mid.bin", "dir/sub/big.txt", "small.txt"})) << row;
        for (const QString& name : files)
            EXPECT_EQ(ReadFile(out + "/src/" + name), ReadFile(Path("src/" + name))) << row << " " << name.toStdString();
    }
};

TEST_F(ZipCreateTest, StoresFoldersOrBareNames)
{
    TCreateOptions options;
    TZipResult r = Create(Path("a.zip"), {Path("src")}, options);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    ASSERT_TRUE(Extract(Path("a.zip"), Path("a")).Ok);
    EXPECT_EQ(TreeOf(Path("a")), (QStringList{"src/", "src/dir/", "src/dir/mid.bin", "src/dir/sub/",
                                              "src/dir/sub/big.txt", "src/empty/", "src/small.txt"}));

    options.StoreFolders = false;
    r = Create(Path("b.zip"), {Path("src/dir"), Path("src/*.TXT")}, options);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    ASSERT_TRUE(Extract(Path("b.zip"), Path("b")).Ok);
    EXPECT_EQ(TreeOf(Path("b")), (QStringList{"big.txt", "mid.bin", "small.txt"}));
}

TEST_F(ZipCreateTest, AddsToAnExistingArchiveAndKeepsItOnFailure)
{
    ASSERT_TRUE(Create(Path("a.zip"), {Path("src/small.txt")}).Ok);
    WriteFile("src/small.txt", "changed");
    ASSERT_TRUE(Create(Path("a.zip"), {Path("src/small.txt"), Path("src/dir/mid.bin")}).Ok);
    const QByteArray before = ReadFile(Path("a.zip"));

    const TZipResult r = Create(Path("a.zip"), {Path("src/dir"), Path("src/missing.txt")});
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.Error.contains("missing.txt")) << r.Error.toStdString();
    EXPECT_EQ(ReadFile(Path("a.zip")), before);
    EXPECT_FALSE(Create(Path("a.zip"), {Path("src/*.none")}).Ok);

    ASSERT_TRUE(Extract(Path("a.zip"), Path("out")).Ok);
    EXPECT_EQ(TreeOf(Path("out")), (QStringList{"mid.bin", "small.txt"}));
    EXPECT_EQ(ReadFile(Path("out/small.txt")), "changed");
}

TEST_F(ZipCreateTest, PasswordArchivesNeedTheRightPassword)
{
    struct Row {
        const char* name;
        TZipEncryption encryption;
    };
    const Row rows[] = {{"zipcrypto", zeZipCrypto}, {"aes128", zeAes128}, {"aes256", zeAes256}};
    for (const Row& row : rows) {
        const QString archive = Path(QStringLiteral("%1.zip").arg(row.name));
        TCreateOptions options;
        options.Password = QStringLiteral("gizli şifre");
        options.Encryption = row.encryption;
        const TZipResult made = Create(archive, {Path("src")}, options);
        ASSERT_TRUE(made.Ok) << row.name << ": " << made.Error.toStdString();
        ExpectSameAsSource(archive, options.Password, row.name);

        TExtractOptions wrong;
        wrong.Password = QStringLiteral("yanlış");
        const TZipResult bad = Extract(archive, Path("bad"), {}, wrong);
        EXPECT_FALSE(bad.Ok) << row.name;
        EXPECT_TRUE(bad.Error.contains("wrong password")) << row.name << ": " << bad.Error.toStdString();
        const TZipResult none = Extract(archive, Path("bad"));
        EXPECT_FALSE(none.Ok) << row.name;
        EXPECT_TRUE(none.Error.contains("no password")) << row.name << ": " << none.Error.toStdString();
        for (const QString& name : TreeOf(Path("bad")))
            EXPECT_TRUE(name.endsWith(u'/')) << row.name << ": " << name.toStdString();
    }
}

// Archives of Info-ZIP and 7-Zip read by our code.
TEST_F(ZipCreateTest, ReadsPasswordArchivesOfOtherTools)
{
    struct Row {
        const char* name;
        QString program;
        QStringList args;
    };
    const Row rows[] = {
        {"zip -P", "zip", {"-q", "-r", "-P", "pw", "../t.zip", "src"}},
        {"7z zipcrypto", "7z", {"a", "-tzip", "-bd", "-ppw", "../t.zip", "src"}},
        {"7z aes256", "7z", {"a", "-tzip", "-bd", "-ppw", "-mem=AES256", "../t.zip", "src"}},
        {"7z aes256 stored", "7z", {"a", "-tzip", "-bd", "-ppw", "-mem=AES256", "-mx=0", "../t.zip", "src"}},
        {"7z aes128", "7z", {"a", "-tzip", "-bd", "-ppw", "-mem=AES128", "../t.zip", "src"}},
    };
    for (const QString tool : {"zip", "7z"})
        if (!HaveTool(tool))
            GTEST_SKIP() << tool.toStdString() << " is not installed (packages zip, p7zip-full)";
    ASSERT_TRUE(QDir().mkpath(Path("work")));
    QDir().rename(Path("src"), Path("work/src"));
    for (const Row& row : rows) {
        QFile::remove(Path("t.zip"));
        QByteArray output;
        ASSERT_EQ(RunTool(row.program, row.args, Path("work"), &output), 0) << row.name << output.constData();
        const QString out = Path("ours");
        QDir(out).removeRecursively();
        TExtractOptions options;
        options.Password = "pw";
        const TZipResult r = Extract(Path("t.zip"), out, {}, options);
        ASSERT_TRUE(r.Ok) << row.name << ": " << r.Error.toStdString();
        QStringList files;
        for (const QString& name : TreeOf(out + "/src"))
            if (!name.endsWith(u'/'))
                files << name;
        EXPECT_EQ(files, (QStringList{"dir/mid.bin", "dir/sub/big.txt", "small.txt"})) << row.name;
        for (const QString& name : files)
            EXPECT_EQ(ReadFile(out + "/src/" + name), ReadFile(Path("work/src/" + name))) << row.name;

        options.Password = "wrong";
        EXPECT_FALSE(Extract(Path("t.zip"), Path("bad"), {}, options).Ok) << row.name;
    }
}

// A stored AE-2 entry has no CRC: only the authentication code tells that its data was changed.
TEST_F(ZipCreateTest, DetectsChangedDataOfStoredAesEntries)
{
    if (!HaveTool("7z"))
        GTEST_SKIP() << "7z is not installed (package p7zip-full)";
    QByteArray output;
    ASSERT_EQ(RunTool("7z", {"a", "-tzip", "-bd", "-ppw", "-mem=AES256", "-mx=0", "t.zip", "src"},
                      Path(), &output), 0) << output.constData();
    QByteArray zip = ReadFile(Path("t.zip"));
    // The first mention of the name is in the entry's local header, 30 bytes in.
    const qsizetype header = zip.indexOf("src/dir/sub/big.txt") - 30;
    ASSERT_GT(header, 0);
    const int nameSize = uchar(zip[header + 26]) | uchar(zip[header + 27]) << 8;
    const int extraSize = uchar(zip[header + 28]) | uchar(zip[header + 29]) << 8;
    zip[header + 30 + nameSize + extraSize + 1000] ^= 0x01;
    WriteFile("changed.zip", zip);

    TExtractOptions options;
    options.Password = "pw";
    const TZipResult r = Extract(Path("changed.zip"), Path("out"), {}, options);
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.Error.startsWith("src/dir/sub/big.txt: authentication failed")) << r.Error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path("out/src/dir/sub/big.txt")));
}

// AE-2 entries compressed otherwise than stored or deflated go through libzip, which would fail
// them on their CRC of 0 after writing them: they are refused up front, with the method named.
TEST_F(ZipCreateTest, RefusesAesEntriesItCannotVerify)
{
    if (!HaveTool("7z"))
        GTEST_SKIP() << "7z is not installed (package p7zip-full)";
    QByteArray output;
    ASSERT_EQ(RunTool("7z", {"a", "-tzip", "-bd", "-ppw", "-mem=AES256", "-mm=BZip2", "t.zip",
                             "src/dir/mid.bin"}, Path(), &output), 0) << output.constData();
    TExtractOptions options;
    options.Password = "pw";
    const TZipResult r = Extract(Path("t.zip"), Path("out"), {}, options);
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.Error.contains("compression method 12")) << r.Error.toStdString();
    for (const QString& name : TreeOf(Path("out")))
        EXPECT_TRUE(name.endsWith(u'/')) << name.toStdString();
}

// Archives of our code read by Info-ZIP's unzip (which knows no AES) and by 7-Zip.
TEST_F(ZipCreateTest, OtherToolsReadOurPasswordArchives)
{
    struct Row {
        const char* name;
        TZipEncryption encryption;
        QString program;
        QStringList args;
    };
    const Row rows[] = {
        {"zipcrypto by unzip", zeZipCrypto, "unzip", {"-q", "-P", "pw", "../t.zip"}},
        {"zipcrypto by 7z", zeZipCrypto, "7z", {"x", "-bd", "-ppw", "../t.zip"}},
        {"aes256 by 7z", zeAes256, "7z", {"x", "-bd", "-ppw", "../t.zip"}},
    };
    for (const QString tool : {"unzip", "7z"})
        if (!HaveTool(tool))
            GTEST_SKIP() << tool.toStdString() << " is not installed (packages unzip, p7zip-full)";
    for (const Row& row : rows) {
        QFile::remove(Path("t.zip"));
        TCreateOptions options;
        options.Password = "pw";
        options.Encryption = row.encryption;
        ASSERT_TRUE(Create(Path("t.zip"), {Path("src")}, options).Ok) << row.name;
        const QString out = Path("theirs");
        QDir(out).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(out));
        QByteArray output;
        EXPECT_EQ(RunTool(row.program, row.args, out, &output), 0) << row.name << output.constData();
        ExpectTreeMatches(out, row.name);
    }
}

}  // namespace
}  // namespace vt::zip
