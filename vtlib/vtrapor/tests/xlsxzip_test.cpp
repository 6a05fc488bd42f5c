// The zip container: every header field, the DOS time stamp, the entry order, the limits.
#include "vtlib/vtrapor/xlsxbuf.h"
#include "vtlib/vtrapor/xlsxerror.h"
#include "vtlib/vtrapor/xlsxzip.h"

#include "tests/support/tempdir.h"
#include "ziptestimage.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>

namespace vt {
namespace {

using test::ReadZipFile;
using test::TZipImage;

// Each test runs in a temporary folder given by TempDirTest. TearDown puts the shared
// DefaultLimits back to a fresh TXlsxZipLimits, so a test that lowers MaxEntrySize or
// MaxArchiveSize leaves later tests with the normal limits.
class XlsxZipTest : public test::TempDirTest {
protected:
    void TearDown() override { TXlsxZip::DefaultLimits() = TXlsxZipLimits(); }
};

// Writes one entry whole with AddEntry and one streamed through BeginEntry and EndEntry. It then
// reads the file back and checks every field of each local header, each central header and the end
// record against what was written.
TEST_F(XlsxZipTest, HeadersFieldByField)
{
    const QString path = Path("a.zip");
    // 7 + 100000 + 3 = 100010 bytes, nearly all one letter, so the deflated size is far below the
    // full size and a swapped ZipSize and FullSize would show.
    const QByteArray text = QByteArray("<?xml?>") + QByteArray(100000, 'z') + "end";
    quint32 stamp = 0;
    {
        const QDateTime before = QDateTime::currentDateTime();
        TXlsxZip zip(path, 6);
        stamp = zip.DosTime();
        const QDate d = before.date();
        // The stamp is the moment of creation (give or take the turn of a second).
        EXPECT_EQ(stamp >> 16, TXlsxZip::DosDateTime(d.year(), d.month(), d.day(), 0, 0, 0) >> 16);
        zip.AddEntry("first.xml", text);
        TXlsxBuf& b = zip.BeginEntry("dir/second.xml");
        // The expected contents below hold the UTF-8 bytes of this text, so AddXml stores it as
        // UTF-8.
        b.AddXml(QStringLiteral("\u00C7ok g\u00FCzel"));
        zip.EndEntry();
        zip.EndEntry();  // nothing open: nothing happens
        zip.Finish();
        ASSERT_EQ(zip.Entries().size(), 2);
    }
    // The file is read after the block, once the archive object is gone.
    const TZipImage image = ReadZipFile(path);
    ASSERT_TRUE(image.Error.isEmpty()) << image.Error.toStdString();
    ASSERT_EQ(image.Locals.size(), 2);
    const QByteArray contents[] = {text, QByteArray("\xC3\x87ok g\xC3\xBCzel")};
    const QByteArray names[] = {"first.xml", "dir/second.xml"};
    // Entries lie back to back with no gap, and Flags 0 means no data descriptor follows the data.
    // Each entry takes a 30-byte fixed local header, its name and its compressed data, so the
    // second entry starts at 30 + 9 + the first ZipSize.
    qint64 expectedOffset = 0;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(names[i].constData());
        const test::TZipLocalHeader& l = image.Locals[i];
        EXPECT_EQ(l.Offset, expectedOffset);
        EXPECT_EQ(l.Signature, 0x04034B50u);
        // Version 20 is the 2.0 level a deflated entry needs; method 8 is deflate.
        EXPECT_EQ(l.VersionNeeded, 20);
        EXPECT_EQ(l.Flags, 0);
        EXPECT_EQ(l.Method, 8);
        EXPECT_EQ(l.DosTime, stamp);
        EXPECT_EQ(l.Crc32, test::Crc32Of(contents[i]));
        EXPECT_EQ(l.FullSize, quint32(contents[i].size()));
        EXPECT_EQ(l.ZipSize, quint32(l.Data.size()));
        EXPECT_EQ(l.NameLength, names[i].size());
        EXPECT_EQ(l.ExtraLength, 0);
        EXPECT_EQ(l.Name, names[i]);
        bool ok = false;
        // ok is true only when the stream ends exactly at the last byte of Data, so a cut or
        // padded stream fails here.
        EXPECT_EQ(test::InflateRaw(l.Data, &ok), contents[i]);
        EXPECT_TRUE(ok);
        expectedOffset += 30 + l.NameLength + l.ZipSize;

        const test::TZipCentralHeader& c = image.Centrals[i];
        EXPECT_EQ(c.Signature, 0x02014B50u);
        EXPECT_EQ(c.VersionMadeBy, 20);
        EXPECT_EQ(c.VersionNeeded, 20);
        EXPECT_EQ(c.Flags, 0);
        EXPECT_EQ(c.Method, 8);
        EXPECT_EQ(c.DosTime, stamp);
        EXPECT_EQ(c.Crc32, l.Crc32);
        EXPECT_EQ(c.ZipSize, l.ZipSize);
        EXPECT_EQ(c.FullSize, l.FullSize);
        EXPECT_EQ(c.NameLength, l.NameLength);
        EXPECT_EQ(c.ExtraLength, 0);
        EXPECT_EQ(c.CommentLength, 0);
        EXPECT_EQ(c.DiskStart, 0);
        EXPECT_EQ(c.InternalAttributes, 0);
        EXPECT_EQ(c.ExternalAttributes, 0u);
        EXPECT_EQ(c.LocalOffset, quint32(l.Offset));
        EXPECT_EQ(c.Name, names[i]);
    }
    const test::TZipEndRecord& e = image.End;
    EXPECT_EQ(e.Signature, 0x06054B50u);
    EXPECT_EQ(e.Disk, 0);
    EXPECT_EQ(e.DirectoryDisk, 0);
    EXPECT_EQ(e.EntriesOnDisk, 2);
    EXPECT_EQ(e.Entries, 2);
    EXPECT_EQ(e.DirectoryOffset, quint32(expectedOffset));
    // Each central header is 46 fixed bytes plus its name: 2 × 46 + 9 + 14 = 115.
    EXPECT_EQ(e.DirectorySize, quint32(2 * 46 + names[0].size() + names[1].size()));
    EXPECT_EQ(e.CommentLength, 0);
}

// Eight entries in all: one empty, six written whole, and one left open for Finish to close.
TEST_F(XlsxZipTest, EmptyEntryAndSevenEntries)
{
    const QString path = Path("seven.zip");
    {
        TXlsxZip zip(path, 1);
        zip.BeginEntry("empty");
        zip.EndEntry();
        for (int i = 1; i < 7; ++i)
            zip.AddEntry("e" + QByteArray::number(i), QByteArray::number(i));
        // Finish ends an entry left open.
        zip.BeginEntry("last").AddA("x");
        zip.Finish();
    }
    const TZipImage image = ReadZipFile(path);
    ASSERT_TRUE(image.Error.isEmpty()) << image.Error.toStdString();
    EXPECT_EQ(image.End.EntriesOnDisk, 8);
    EXPECT_EQ(image.End.Entries, 8);
    const test::TZipLocalHeader& empty = image.Locals[0];
    EXPECT_EQ(empty.Crc32, 0u);
    EXPECT_EQ(empty.FullSize, 0u);
    EXPECT_EQ(empty.Data, QByteArray("\x03\x00", 2));  // deflate of nothing
    // The second entry starts right after the first: 30 header bytes + 5 for the name "empty" + 2
    // bytes of deflate data = 37.
    EXPECT_EQ(image.Locals[1].Offset, 30 + 5 + 2);
    EXPECT_EQ(image.Entry("e6"), QByteArray("6"));
    EXPECT_EQ(image.Entry("last"), QByteArray("x"));
}

// Beginning an entry while another is open throws and leaves the open one alone; it can still be
// ended, and it is the only entry written.
TEST_F(XlsxZipTest, SecondEntryWhileOneIsOpen)
{
    TXlsxZip zip(Path("open.zip"), 1);
    zip.BeginEntry("a").AddA("1");
    try {
        zip.BeginEntry("b");
        FAIL() << "a second entry was opened";
    } catch (const EVtXlsxError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("VtXlsxWriter: ic hata - onceki zip girdisi kapatilmadi"));
    }
    zip.EndEntry();
    zip.Finish();
    const TZipImage image = ReadZipFile(Path("open.zip"));
    ASSERT_EQ(image.Locals.size(), 1);
    EXPECT_EQ(image.Entry("a"), QByteArray("1"));
}

// With MaxEntrySize at 1000, an entry of exactly 1000 bytes passes, so the limit is inclusive. An
// entry of 1001 bytes is refused, with its name and its full size in the message.
TEST_F(XlsxZipTest, EntryLimit)
{
    TXlsxZip::DefaultLimits().MaxEntrySize = 1000;
    const QString path = Path("limit.zip");
    TXlsxZip zip(path, 1);
    zip.AddEntry("exact", QByteArray(1000, 'a'));
    zip.BeginEntry("xl/worksheets/sheet1.xml").AddA(QByteArray(1001, 'b'));
    const QString expected = QStringLiteral("VtXlsxWriter: xl/worksheets/sheet1.xml parcasi 4 GB zip sinirini asiyor "
                                            "(1001 bayt). Daha az kolon secin veya CSV kullanin.");
    // Both ways of closing are tried on the same open entry: EndEntry throws first, then Finish,
    // which ends an open entry, throws the same message.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            if (attempt == 0)
                zip.EndEntry();
            else
                zip.Finish();  // the entry stays open, so finishing meets the same limit
            FAIL() << "the entry was closed past its limit";
        } catch (const EVtXlsxError& e) {
            EXPECT_EQ(e.Message(), expected);
        }
    }
    EXPECT_EQ(zip.Entries().size(), 1);
}

// Two entries need at least 2 × (30 + 5) local bytes plus 2 × (46 + 5) = 102 directory bytes,
// which is past 150. Finish therefore throws before the end record is written.
TEST_F(XlsxZipTest, ArchivePastLimitIsRefusedAtFinish)
{
    // An archive holding its directory past the highest offset its fields can hold.
    TXlsxZip::DefaultLimits().MaxArchiveSize = 150;
    const QString path = Path("big.zip");
    TXlsxZip zip(path, 1);
    zip.AddEntry("a.xml", QByteArray(50, 'a'));
    zip.AddEntry("b.xml", QByteArray(50, 'b'));
    try {
        zip.Finish();
        FAIL() << "an archive past the limit was finished";
    } catch (const EVtXlsxError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("VtXlsxWriter: XLSX dosyasi 4 GB zip sinirini asiyor (")))
            << e.Message().toStdString();
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains(QByteArray("PK\x05\x06", 4)));  // no end record was written

    // Just within the limit it is written.
    const QString small = Path("small.zip");
    TXlsxZip::DefaultLimits().MaxArchiveSize = 1000;
    // With 1000 allowed, one entry with its directory and end record fits, and the archive reads
    // back without error.
    TXlsxZip ok(small, 1);
    ok.AddEntry("a.xml", QByteArray(50, 'a'));
    ok.Finish();
    EXPECT_TRUE(ReadZipFile(small).Error.isEmpty());
}

// The date half is (year − 1980) << 9 | month << 5 | day, and the time half is hour << 11 | minute
// << 5 | second / 2. For the second row that gives 44, 3, 15 and 13, 45, 29, the odd second
// rounded down. 0x21 is month 1 << 5 | day 1 of year 0, and 127 is the last year seven bits hold.
TEST_F(XlsxZipTest, DosTimeStamp)
{
    struct Row {
        int y, mo, d, h, mi, s;
        quint32 expected;
    };
    const Row rows[] = {
        {1980, 1, 1, 0, 0, 0, (quint32(0x21) << 16) | 0},
        {2024, 3, 15, 13, 45, 59, (quint32((44 << 9) | (3 << 5) | 15) << 16) | ((13 << 11) | (45 << 5) | 29)},
        {2107, 12, 31, 23, 59, 58, (quint32((127 << 9) | (12 << 5) | 31) << 16) | ((23 << 11) | (59 << 5) | 29)},
        // Before 1980: the first day of 1980, the time of day kept.
        {1975, 6, 1, 10, 20, 31, (quint32(0x21) << 16) | ((10 << 11) | (20 << 5) | 15)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.y);
        EXPECT_EQ(TXlsxZip::DosDateTime(r.y, r.mo, r.d, r.h, r.mi, r.s), r.expected);
    }
}

// A path in a folder that does not exist makes the constructor itself throw EFCreateError, before
// any entry is added.
TEST_F(XlsxZipTest, FileThatCannotBeCreated)
{
    try {
        TXlsxZip zip(Path("missing/folder/x.zip"), 1);
        FAIL() << "created in a missing folder";
    } catch (const EFCreateError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot create file \""))) << e.Message().toStdString();
    }
}

}  // namespace
}  // namespace vt
