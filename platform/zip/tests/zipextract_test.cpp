#include "platform/zip/zipextract.h"

#include "platform/zip/tests/zipfixture.h"
#include "tests/support/tempdir.h"
#include "tests/support/zipsizes.h"

#include <QDateTime>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace vt::zip {
namespace {

using test::TRawEntry;
using test::TreeOf;
using test::WriteRawZip;

class ZipExtractTest : public vt::test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        Archive = Path(QStringLiteral("in.zip"));
        Target = Path(QStringLiteral("target"));
        Outside = Path(QStringLiteral("outside"));
        ASSERT_TRUE(QDir().mkpath(Outside));
    }

    void Make(const std::vector<TRawEntry>& entries)
    {
        const QString error = WriteRawZip(Archive, entries);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }

    QString Archive, Target, Outside;
};

TEST_F(ZipExtractTest, RecreatesFoldersFilesAndTimes)
{
    const time_t stamp = QDateTime(QDate(2024, 3, 5), QTime(14, 30, 10)).toSecsSinceEpoch();
    Make({{"empty/", {}, TRawEntry::Folder},
          {"a.txt", "alpha"},
          {"sub\\deep/b.txt", "beta", TRawEntry::File, stamp},
          {"zero.bin", {}}});

    const TZipResult r = Extract(Archive, Target);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(TreeOf(Target), (QStringList{"a.txt", "empty/", "sub/", "sub/deep/", "sub/deep/b.txt",
                                           "zero.bin"}));
    EXPECT_EQ(ReadFile(Target + "/sub/deep/b.txt"), "beta");
    EXPECT_EQ(QFileInfo(Target + "/sub/deep/b.txt").lastModified().toSecsSinceEpoch(), stamp);
    EXPECT_EQ(r.Files, 3);
    EXPECT_EQ(r.Bytes, 9);
}

TEST_F(ZipExtractTest, MasksPickEntries)
{
    Make({{"setup.exe", "x"}, {"bin/tool.EXE", "x"}, {"bin/lib.dll", "x"}, {"readme", "x"},
          {"doc/readme.txt", "x"}});
    struct Row {
        const char* name;
        QStringList masks;
        QStringList files;
    };
    const Row rows[] = {
        {"all", {}, {"bin/lib.dll", "bin/tool.EXE", "doc/readme.txt", "readme", "setup.exe"}},
        {"extension in any folder", {"*.exe"}, {"bin/tool.EXE", "setup.exe"}},
        {"two masks", {"*.dll", "readme.*"}, {"bin/lib.dll", "doc/readme.txt", "readme"}},
        {"folder mask", {"bin\\*"}, {"bin/lib.dll", "bin/tool.EXE"}},
        {"nothing matches", {"*.pdf"}, {}},
    };
    for (const Row& row : rows) {
        QDir(Target).removeRecursively();
        const TZipResult r = Extract(Archive, Target, row.masks);
        ASSERT_TRUE(r.Ok) << row.name << ": " << r.Error.toStdString();
        QStringList files;
        for (const QString& name : TreeOf(Target))
            if (!name.endsWith(u'/'))
                files << name;
        EXPECT_EQ(files, row.files) << row.name;
    }
}

TEST_F(ZipExtractTest, OverwritesOnlyWhenAsked)
{
    Make({{"a.txt", "new"}, {"b.txt", "fresh"}});
    WriteFile("target/a.txt", "old");

    TZipResult r = Extract(Archive, Target);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(ReadFile(Target + "/a.txt"), "old");
    EXPECT_EQ(ReadFile(Target + "/b.txt"), "fresh");
    EXPECT_EQ(r.Skipped, 1);

    TExtractOptions options;
    options.Overwrite = true;
    r = Extract(Archive, Target, {}, options);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(ReadFile(Target + "/a.txt"), "new");
    EXPECT_EQ(r.Skipped, 0);
    EXPECT_EQ(TreeOf(Target), (QStringList{"a.txt", "b.txt"}));  // no temporary file left
}

TEST_F(ZipExtractTest, FlatExtractionDropsFolders)
{
    Make({{"d/", {}, TRawEntry::Folder}, {"d/e/a.txt", "a"}, {"b.txt", "b"}});
    TExtractOptions options;
    options.KeepFolders = false;
    const TZipResult r = Extract(Archive, Target, {}, options);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(TreeOf(Target), (QStringList{"a.txt", "b.txt"}));
}

TEST_F(ZipExtractTest, RefusesHostileEntriesBeforeWritingAnything)
{
    const QByteArray outsideFile = QFile::encodeName(Outside + "/evil.txt");
    struct Row {
        const char* name;
        TRawEntry entry;
    };
    const Row rows[] = {
        {"parent", {"../outside/evil.txt", "x"}},
        {"parent below a folder", {"a/../../outside/evil.txt", "x"}},
        {"backslash parent", {"a\\..\\..\\outside\\evil.txt", "x"}},
        {"absolute", {outsideFile, "x"}},
        {"drive letter", {"C:\\outside\\evil.txt", "x"}},
        {"link entry", {"evil", "../outside", TRawEntry::Link}},
    };
    for (const Row& row : rows) {
        QDir(Target).removeRecursively();
        Make({{"good.txt", "fine"}, row.entry});
        const TZipResult r = Extract(Archive, Target);
        EXPECT_FALSE(r.Ok) << row.name;
        EXPECT_TRUE(r.Error.startsWith(QString::fromUtf8(row.entry.Name) + ": "))
            << row.name << ": " << r.Error.toStdString();
        EXPECT_TRUE(TreeOf(Target).isEmpty()) << row.name;
        EXPECT_TRUE(TreeOf(Outside).isEmpty()) << row.name;
    }
}

TEST_F(ZipExtractTest, NeverWritesThroughLinksLeadingOutside)
{
    WriteFile("outside/f.txt", "keep");
    ASSERT_TRUE(QDir().mkpath(Target + "/real"));
    ASSERT_TRUE(QFile::link(Outside, Target + "/out"));
    ASSERT_TRUE(QFile::link(Target + "/real", Target + "/in"));
    ASSERT_TRUE(QFile::link(Outside + "/f.txt", Target + "/f.txt"));
    TExtractOptions options;
    options.Overwrite = true;

    // A folder link that stays inside the target may be used.
    Make({{"in/ok.txt", "ok"}});
    TZipResult r = Extract(Archive, Target, {}, options);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(ReadFile(Target + "/real/ok.txt"), "ok");

    Make({{"out/evil.txt", "x"}});
    r = Extract(Archive, Target, {}, options);
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.Error.startsWith("out/evil.txt: ")) << r.Error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Outside + "/evil.txt"));

    // A file link is replaced by the file, its target left alone.
    Make({{"f.txt", "new"}});
    r = Extract(Archive, Target, {}, options);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_FALSE(QFileInfo(Target + "/f.txt").isSymLink());
    EXPECT_EQ(ReadFile(Target + "/f.txt"), "new");
    EXPECT_EQ(ReadFile(Outside + "/f.txt"), "keep");
}

// 200 MB of zeros deflate to about 200 KB: a zip bomb in small.
class ZipBombTest : public ZipExtractTest {
protected:
    static constexpr qint64 BombSize = 200 * 1024 * 1024;

    static void SetUpTestSuite()
    {
        std::unique_ptr<char, decltype(&std::free)> zeros(
            static_cast<char*>(std::calloc(BombSize, 1)), &std::free);
        BombDir = new QTemporaryDir;
        const QString error = WriteRawZip(BombDir->filePath("bomb.zip"),
                                          {{"small.txt", "small"},
                                           {"bomb.bin", QByteArray::fromRawData(zeros.get(), BombSize)}});
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }

    static void TearDownTestSuite()
    {
        delete BombDir;
        BombDir = nullptr;
    }

    // The bomb's file with the entry's uncompressed size in both headers set to size.
    QString BombStating(quint32 size)
    {
        QByteArray zip = ReadFile(BombDir->filePath("bomb.zip"));
        for (const QByteArray& signature : {QByteArray("PK\x03\x04", 4), QByteArray("PK\x01\x02", 4)}) {
            const qsizetype header = zip.indexOf(signature, zip.indexOf(signature) + 1);
            const qsizetype field = header + (signature[2] == 3 ? 22 : 24);
            for (int i = 0; i < 4; ++i)
                zip[field + i] = char(size >> (8 * i));
        }
        return WriteFile("lying.zip", zip);
    }

    static inline QTemporaryDir* BombDir = nullptr;
};

TEST_F(ZipBombTest, StopsAtTheCapBeforeWriting)
{
    TExtractOptions options;
    options.MaxTotalBytes = 10 * 1024 * 1024;
    const TZipResult r = Extract(BombDir->filePath("bomb.zip"), Target, {}, options);
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.Error.contains("10485760")) << r.Error.toStdString();
    EXPECT_TRUE(TreeOf(Target).isEmpty());

    options.MaxTotalBytes = TExtractOptions::DefaultMaxTotalBytes;
    options.MaxEntries = 1;
    EXPECT_FALSE(Extract(BombDir->filePath("bomb.zip"), Target, {}, options).Ok);
    EXPECT_TRUE(TreeOf(Target).isEmpty());
}

TEST_F(ZipBombTest, StopsWhenDataOutgrowsItsHeader)
{
    TExtractOptions options;
    options.MaxTotalBytes = 10 * 1024 * 1024;
    const TZipResult r = Extract(BombStating(1000), Target, {}, options);
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.Error.startsWith("bomb.bin: ")) << r.Error.toStdString();
    EXPECT_EQ(TreeOf(Target), QStringList{"small.txt"});
    EXPECT_LT(r.Bytes, options.MaxTotalBytes);
}

TEST_F(ZipExtractTest, ArchiveLargerThanTheFreeSpaceIsRefusedBeforeWriting)
{
    // Entries that each declare nearly 4 GiB, enough of them to pass what the volume holds.
    std::vector<TRawEntry> entries;
    for (int i = 0; i < vt::test::EntriesToPass(Path()); ++i)
        entries.push_back({QByteArray("part") + QByteArray::number(i) + ".bin", "x"});
    Make(entries);
    const QByteArray zip = vt::test::DeclareSizes(ReadFile(Archive), vt::test::kLargeEntrySize);
    const QString archive = WriteFile("large.zip", zip);

    const TZipResult r = Extract(archive, Target);

    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.NoSpace);
    EXPECT_TRUE(r.Error.startsWith("not enough free space in " + Target + ": the archive needs "))
        << r.Error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Target)) << "nothing is written, not even the folder";

    // An archive that fits is no failure of room.
    Make({{"a.txt", "alpha"}});
    const TZipResult fits = Extract(Archive, Target);
    EXPECT_TRUE(fits.Ok) << fits.Error.toStdString();
    EXPECT_FALSE(fits.NoSpace);
}

TEST_F(ZipExtractTest, DamagedArchivesFailCleanly)
{
    QByteArray noise(4096, 0);
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919) ^ (i >> 3));
    Make({{"a.txt", "alpha"}, {"b.bin", noise.repeated(16)}});
    const QByteArray good = ReadFile(Archive);
    const qsizetype bHeader = good.indexOf(QByteArray("PK\x03\x04", 4), 1);
    ASSERT_GT(bHeader, 0);
    const qsizetype bData = bHeader + 30 + 5;
    const qsizetype endRecord = good.lastIndexOf(QByteArray("PK\x05\x06", 4));

    auto flipped = [&](qsizetype at) {
        QByteArray z = good;
        z[at] = char(z[at] ^ 0x5A);
        return z;
    };
    auto patched32 = [&](qsizetype at, quint32 value) {
        QByteArray z = good;
        for (int i = 0; i < 4; ++i)
            z[at + i] = char(value >> (8 * i));
        return z;
    };
    struct Row {
        const char* name;
        QByteArray data;
        bool keepsFirstEntry;
    };
    const Row rows[] = {
        {"empty file", QByteArray(), false},
        {"not a zip", noise, false},
        {"cut in half", good.left(good.size() / 2), false},
        {"end record cut", good.left(good.size() - 10), false},
        {"directory offset beyond the end", patched32(endRecord + 16, 0x7FFFFFF0), false},
        {"damaged data of the second entry", flipped(bData + 300), true},
    };
    for (const Row& row : rows) {
        QDir(Target).removeRecursively();
        const QString file = WriteFile("damaged.zip", row.data);
        const TZipResult r = Extract(file, Target);
        EXPECT_FALSE(r.Ok) << row.name;
        EXPECT_FALSE(r.Error.isEmpty()) << row.name;
        // What came before the damage stays; the damaged entry leaves nothing half-written.
        EXPECT_EQ(TreeOf(Target), row.keepsFirstEntry ? QStringList{"a.txt"} : QStringList{})
            << row.name << ": " << r.Error.toStdString();
    }

    const TZipResult missing = Extract(Path("missing.zip"), Target);
    EXPECT_FALSE(missing.Ok);
    EXPECT_FALSE(missing.Error.isEmpty());
}

}  // namespace
}  // namespace vt::zip
