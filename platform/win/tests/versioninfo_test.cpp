// The version resource reader: the block's layout, PE fixtures made by the PE writer (present,
// absent, padded, several languages, PE32 and PE32+), the running test binary's own ".vtversion"
// section, and damaged or cut files, which must read as "no version" without reading past the end.
#include "platform/win/versioninfo.h"

#include "tests/support/pewriter.h"
#include "tests/support/tempdir.h"
#include "tools/vsversion/vsversionblob.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace vt::win {
namespace {

using test::TPeLayout;
using test::TPeOptions;
using test::TVersionStrings;

const TVersionStrings Strings = {
    {"CompanyName", "VELTROSA"},
    {"FileDescription", "Tamrix Nuvora"},
    {"FileVersion", "26.2.7.1"},
    {"ProductName", "Tamrix Nuvora 9"},
    {"ProductVersion", "26.02.07"},
};

std::optional<TVersionInfo> ReadBytes(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadVersionInfo(buffer);
}

QString ProductVersion(const std::optional<TVersionInfo>& info)
{
    if (!info || info->StringTables.isEmpty())
        return QString();
    return info->StringTables.first().Value(QStringLiteral("ProductVersion"));
}

void Put16(QByteArray& b, qint64 at, quint16 v)
{
    qToLittleEndian(v, b.data() + at);
}

void Put32(QByteArray& b, qint64 at, quint32 v)
{
    qToLittleEndian(v, b.data() + at);
}

void Put64(QByteArray& b, qint64 at, quint64 v)
{
    qToLittleEndian(v, b.data() + at);
}

// --- the block ------------------------------------------------------------------------------

TEST(VersionBlock, LayoutMatchesTheResourceCompiler)
{
    vsversion::TVersionBlock wanted;
    wanted.ProductVersion = {26, 2, 7, 0};
    wanted.FileVersion = {26, 2, 7, 1};
    wanted.Tables.push_back({"041F04E6", {{"ProductVersion", "26.02.07"}}});
    const std::string raw = vsversion::BuildVersionBlock(wanted);
    const QByteArray b(raw.data(), qsizetype(raw.size()));

    // Offsets as rc.exe lays out a block with one string: keys padded to DWORDs, the fixed info
    // at 40, StringFileInfo at 92, the String's value right after its padded key.
    struct Word {
        const char* what;
        qint64 at;
        quint32 value;
        int size;
    };
    const Word words[] = {
        {"root wLength", 0, 276, 2},
        {"root wValueLength", 2, 52, 2},
        {"root wType", 4, 0, 2},
        {"fixed signature", 40, 0xFEEF04BD, 4},
        {"fixed structure version", 44, 0x00010000, 4},
        {"file version high", 48, 0x001A0002, 4},
        {"file version low", 52, 0x00070001, 4},
        {"product version high", 56, 0x001A0002, 4},
        {"product version low", 60, 0x00070000, 4},
        {"StringFileInfo wLength", 92, 114, 2},
        {"StringFileInfo wType", 96, 1, 2},
        {"StringTable wLength", 128, 78, 2},
        {"String wLength", 152, 54, 2},
        {"String wValueLength (characters with NUL)", 154, 9, 2},
        {"String wType", 156, 1, 2},
        {"value's first character", 188, '2', 2},
        {"value's NUL", 204, 0, 2},
        {"VarFileInfo wLength", 208, 68, 2},
        {"Translation wLength", 240, 36, 2},
        {"Translation wValueLength", 242, 4, 2},
        {"Translation", 272, 0x04E6041F, 4},
    };
    ASSERT_EQ(b.size(), 276);
    for (const Word& w : words) {
        SCOPED_TRACE(w.what);
        const quint32 actual = w.size == 2 ? qFromLittleEndian<quint16>(b.constData() + w.at)
                                           : qFromLittleEndian<quint32>(b.constData() + w.at);
        EXPECT_EQ(actual, w.value);
    }
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(b.constData() + 6), 15),
              "VS_VERSION_INFO");
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(b.constData() + 134), 8),
              "041F04E6");
}

TEST(VersionBlock, VersionNumbersParseFromTheirText)
{
    struct Row {
        const char* text;
        bool ok;
        std::array<uint16_t, 4> parts;
    };
    const Row rows[] = {
        {"26.02.07", true, {26, 2, 7, 0}},
        {"1.2.3.4.5", true, {1, 2, 3, 4}},
        {"9 beta", true, {9, 0, 0, 0}},
        {"65535.0", true, {65535, 0, 0, 0}},
        {"65536.0", false, {}},
        {"", false, {}},
        {"v26", false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        std::array<uint16_t, 4> parts{};
        EXPECT_EQ(vsversion::ParseVersionNumbers(row.text, parts), row.ok);
        if (row.ok) {
            EXPECT_EQ(parts, row.parts);
        }
    }
}

TEST(VersionBlock, CutBlocksAreRejected)
{
    TPeLayout layout;
    const QByteArray pe = test::BuildPeWithVersion(Strings, {}, &layout);
    const QByteArray block = pe.mid(layout.VersionBlock, layout.VersionBlockSize);
    ASSERT_TRUE(ParseVersionInfo(block));
    for (qsizetype n = 0; n < block.size(); ++n)
        EXPECT_FALSE(ParseVersionInfo(block.first(n))) << "cut at " << n;
}

// Every byte of the block set to 0x00, 0xFF and flipped in its low bit: whatever is read must
// come from inside the block, so the texts read cannot hold more characters than it has words.
TEST(VersionBlock, DamagedBlocksStayInsideTheirBytes)
{
    TPeLayout layout;
    const QByteArray pe = test::BuildPeWithVersion(Strings, {}, &layout);
    const QByteArray block = pe.mid(layout.VersionBlock, layout.VersionBlockSize);
    int parsed = 0;
    for (qsizetype i = 0; i < block.size(); ++i) {
        for (int kind = 0; kind < 3; ++kind) {
            QByteArray damaged = block;
            damaged[i] = kind == 0 ? '\0' : kind == 1 ? '\xFF' : char(damaged[i] ^ 1);
            const std::optional<TVersionInfo> info = ParseVersionInfo(damaged);
            if (!info)
                continue;
            ++parsed;
            qsizetype characters = 0;
            for (const TVersionStringTable& t : info->StringTables) {
                characters += t.Language.size();
                for (const auto& [name, value] : t.Strings)
                    characters += name.size() + value.size();
            }
            ASSERT_LE(characters * 2, block.size()) << "byte " << i << " kind " << kind;
        }
    }
    EXPECT_GT(parsed, 0);  // damage to a text's characters leaves a readable block
}

// --- PE files -------------------------------------------------------------------------------

class VersionInfoPe : public test::TempDirTest {
protected:
    QString Write(const QString& name, const TVersionStrings& strings, const TPeOptions& options = {})
    {
        const QString path = Path(name);
        EXPECT_TRUE(test::WritePeWithVersion(path, strings, options));
        return path;
    }
};

TEST_F(VersionInfoPe, ReadsTheFirstStringTable)
{
    struct Row {
        const char* name;
        TPeOptions options;
    };
    TPeOptions plus;
    plus.Pe32Plus = true;
    TPeOptions named;
    named.NamedVersion = true;
    const Row rows[] = {{"PE32", {}}, {"PE32+", plus}, {"named version entry", named}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString file = Write(QString::fromLatin1(row.name) + ".exe", Strings, row.options);
        EXPECT_EQ(ReadVersionString(file, "ProductVersion"), "26.02.07");
        EXPECT_EQ(ReadVersionString(file, "CompanyName"), "VELTROSA");
        EXPECT_EQ(ReadVersionString(file, "productversion"), "26.02.07");  // Windows ignores case
        EXPECT_TRUE(ReadVersionString(file, "LegalCopyright").isNull());

        const std::optional<TVersionInfo> info = ReadVersionInfo(file);
        ASSERT_TRUE(info);
        ASSERT_EQ(info->StringTables.size(), 1);
        EXPECT_EQ(info->StringTables[0].Language, "041F04E6");
        EXPECT_EQ(info->StringTables[0].Strings, Strings);
        EXPECT_EQ(info->Translations, QList<quint32>{0x04E6041F});
        const std::optional<TFixedFileInfo> fixed = ReadFixedFileInfo(file);
        ASSERT_TRUE(fixed);
        EXPECT_EQ(fixed->ProductVersionText(), "26.2.7.0");
        EXPECT_EQ(fixed->FileVersionText(), "26.2.7.1");
        EXPECT_EQ(fixed->FileType, 1u);  // an application
    }
}

TEST_F(VersionInfoPe, FilesWithoutVersionReadAsNone)
{
    TPeOptions noResources;
    noResources.WithResources = false;
    TPeOptions noVersion;
    noVersion.WithVersion = false;
    const QString fifo = Path("fifo.exe");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    struct Row {
        const char* name;
        QString file;
    };
    const Row rows[] = {
        {"no resources", Write("bare.exe", Strings, noResources)},
        {"resources without a version", Write("manifest.exe", Strings, noVersion)},
        {"empty file", WriteFile("empty.exe", {})},
        {"text file", WriteFile("readme.exe", "MZ is where the header would be\n")},
        {"missing file", Path("missing.exe")},
        {"folder", Path()},
        {"FIFO, which must not be waited on", fifo},
        {"empty name", QString()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(ReadVersionInfo(row.file));
        EXPECT_TRUE(ReadVersionString(row.file, "ProductVersion").isNull());
        EXPECT_FALSE(ReadFixedFileInfo(row.file));
    }
}

TEST_F(VersionInfoPe, ValuesComeAsStored)
{
    const QString file = Write("padded.exe", {{"ProductVersion", "  26.02.07 \t "},
                                              {"Comments", ""},
                                              {"ProductName", "Türkçe İşletme ğüşıöç"}});
    EXPECT_EQ(ReadVersionString(file, "ProductVersion"), "  26.02.07 \t ");
    const QString empty = ReadVersionString(file, "Comments");
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty.isNull());
    EXPECT_EQ(ReadVersionString(file, "ProductName"), "Türkçe İşletme ğüşıöç");
}

TEST_F(VersionInfoPe, FirstLanguageWins)
{
    struct Row {
        const char* name;
        TVersionStrings first;
        TPeOptions options;
        QString expected;  // null: none
    };
    const TVersionStrings later = {{"ProductVersion", "26.02.07"}};
    const TVersionStrings companyOnly = {{"CompanyName", "VELTROSA"}};
    TPeOptions table;
    table.MoreTables = {{"040904B0", later}};
    TPeOptions language;
    language.LanguageId = 0x0409;
    language.Language = "040904B0";
    language.MoreLanguages = {{0x041F, later}};
    const Row rows[] = {
        {"second table has another value", {{"ProductVersion", "26.02.06"}}, table, "26.02.06"},
        {"only the second table has the value", companyOnly, table, QString()},
        {"second language has another value", {{"ProductVersion", "26.02.06"}}, language, "26.02.06"},
        {"only the second language has the value", companyOnly, language, QString()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString file = Write("languages.exe", row.first, row.options);
        EXPECT_EQ(ReadVersionString(file, "ProductVersion"), row.expected);
        EXPECT_EQ(ReadVersionString(file, "ProductVersion").isNull(), row.expected.isNull());
    }
}

// Each row damages one field of a good PE32 image; none may give a version, or crash.
TEST_F(VersionInfoPe, DamagedFilesReadAsNoVersion)
{
    TPeLayout l;
    const QByteArray good = test::BuildPeWithVersion(Strings, {}, &l);
    ASSERT_EQ(ProductVersion(ReadBytes(good)), "26.02.07");
    const qint64 rsrcHeader = l.SectionTable + 40;  // .text comes first
    const qint64 root = l.ResourceSection;
    const qint64 versionType = root + 16 + 8;        // second type entry: RCDATA, then 16
    const qint64 block = l.VersionBlock;
    // Offsets inside the block, as LayoutMatchesTheResourceCompiler shows them.
    const qint64 stringFileInfo = block + 92;
    const qint64 firstString = block + 152;

    struct Row {
        const char* name;
        std::function<void(QByteArray&)> damage;
    };
    const Row rows[] = {
        {"no MZ", [](QByteArray& b) { b[0] = 'X'; }},
        {"PE header past the end", [](QByteArray& b) { Put32(b, 0x3C, quint32(b.size()) + 8); }},
        {"PE header near 4 GiB", [](QByteArray& b) { Put32(b, 0x3C, 0xFFFFFFF0); }},
        {"no PE signature", [&](QByteArray& b) { b[l.PeHeader + 1] = 'X'; }},
        {"unknown optional header", [&](QByteArray& b) { Put16(b, l.OptionalHeader, 0x107); }},
        {"optional header too short for the resource directory",
         [&](QByteArray& b) { Put16(b, l.PeHeader + 20, 96 + 16); }},
        {"only two data directories", [&](QByteArray& b) { Put32(b, l.OptionalHeader + 92, 2); }},
        {"no resource directory", [&](QByteArray& b) { Put32(b, l.ResourceDirectory, 0); }},
        {"resource directory in no section", [&](QByteArray& b) { Put32(b, l.ResourceDirectory, 0x9000); }},
        {"section table past the end", [&](QByteArray& b) { Put16(b, l.PeHeader + 6, 0xFFFF); }},
        {"section data past the end", [&](QByteArray& b) { Put32(b, rsrcHeader + 20, quint32(b.size())); }},
        {"section file data cut short", [&](QByteArray& b) { Put32(b, rsrcHeader + 16, 16); }},
        {"section virtual size cut short", [&](QByteArray& b) { Put32(b, rsrcHeader + 8, 24); }},
        {"root counts more entries than there are", [&](QByteArray& b) { Put16(b, root + 14, 0xFFFF); }},
        {"no version type", [&](QByteArray& b) { Put32(b, versionType, 17); }},
        {"version type is a leaf", [&](QByteArray& b) { b[versionType + 7] = 0; }},
        {"version type points at the root", [&](QByteArray& b) { Put32(b, versionType + 4, 0x80000000u); }},
        {"version type points past the section", [&](QByteArray& b) { Put32(b, versionType + 4, 0xFFFFFFF0u); }},
        {"language entry is a directory",
         [&](QByteArray& b) {
             // The language directory of the version sits after the three types' name tables.
             const qint64 languages = root + 16 + 3 * 8 + 3 * 24;
             const qint64 versionLanguages = languages + 24;
             Put32(b, versionLanguages + 16 + 4, 0x80000000u);
         }},
        {"data entry in no section", [&](QByteArray& b) { Put32(b, root + 0xC8, 0x7FFFFFF0); }},
        {"data entry of no bytes", [&](QByteArray& b) { Put32(b, root + 0xC8 + 4, 0); }},
        {"data entry shorter than the block", [&](QByteArray& b) { Put32(b, root + 0xC8 + 4, 100); }},
        {"block longer than the file", [&](QByteArray& b) { Put16(b, block, 0xFFFF); }},
        {"block shorter than its header", [&](QByteArray& b) { Put16(b, block, 4); }},
        {"block key runs past the block", [&](QByteArray& b) { Put16(b, block, 20); }},
        {"block of another key", [&](QByteArray& b) { b[block + 6] = 'W'; }},
        {"fixed info longer than the block", [&](QByteArray& b) { Put16(b, block + 2, 0x4000); }},
        {"child of no length", [&](QByteArray& b) { Put16(b, stringFileInfo, 0); }},
        {"child longer than its parent", [&](QByteArray& b) { Put16(b, firstString, 0x2000); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QByteArray bytes = good;
        row.damage(bytes);
        EXPECT_FALSE(ReadBytes(bytes));
        EXPECT_TRUE(ReadVersionString(WriteFile("damaged.exe", bytes), "ProductVersion").isNull());
    }
}

TEST_F(VersionInfoPe, WrongFixedInfoSignatureKeepsTheStrings)
{
    TPeLayout l;
    QByteArray bytes = test::BuildPeWithVersion(Strings, {}, &l);
    Put32(bytes, l.VersionBlock + 40, 0x12345678);
    const std::optional<TVersionInfo> info = ReadBytes(bytes);
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->Fixed);
    EXPECT_EQ(ProductVersion(info), "26.02.07");
}

// A file cut anywhere before the end of its version block has none; cut after it, all of it.
TEST(VersionInfoPeCut, CutFilesNeverReadPastTheirEnd)
{
    for (bool plus : {false, true}) {
        SCOPED_TRACE(plus ? "PE32+" : "PE32");
        TPeOptions options;
        options.Pe32Plus = plus;
        TPeLayout l;
        const QByteArray good = test::BuildPeWithVersion(Strings, options, &l);
        const qint64 blockEnd = l.VersionBlock + l.VersionBlockSize;
        for (qsizetype n = 0; n <= good.size(); ++n) {
            const std::optional<TVersionInfo> info =
                ReadBytes(QByteArray::fromRawData(good.constData(), n));
            ASSERT_EQ(info.has_value(), n >= blockEnd) << "cut at " << n;
            if (info) {
                ASSERT_EQ(ProductVersion(info), "26.02.07") << "cut at " << n;
            }
        }
    }
}

// --- our own ELF executables ----------------------------------------------------------------

QByteArray OwnExecutable()
{
    QFile file(QCoreApplication::applicationFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Where the header of the named section lies in an ELF64 file; -1 when there is none.
qint64 SectionHeader(const QByteArray& elf, const QByteArray& name)
{
    const auto u16 = [&](qint64 at) { return qFromLittleEndian<quint16>(elf.constData() + at); };
    const auto u32 = [&](qint64 at) { return qFromLittleEndian<quint32>(elf.constData() + at); };
    const auto u64 = [&](qint64 at) { return qint64(qFromLittleEndian<quint64>(elf.constData() + at)); };
    const qint64 table = u64(0x28);
    const qint64 names = u64(table + 64 * u16(0x3E) + 24);
    for (int i = 0; i < u16(0x3C); ++i)
        if (elf.mid(names + u32(table + 64 * i), name.size() + 1) == name + '\0')
            return table + 64 * i;
    return -1;
}

TEST(VersionInfoElf, ReadsTheRunningExecutablesOwnVersion)
{
    const QString self = QCoreApplication::applicationFilePath();
    EXPECT_EQ(ReadVersionString(self, "ProductVersion"), "26.02.07");
    EXPECT_EQ(ReadVersionString(self, "FileVersion"), "26.02.07");
    EXPECT_EQ(ReadVersionString(self, "ProductName"), "Tamrix Kurulum");
    EXPECT_EQ(ReadVersionString(self, "OriginalFilename"), "vt_win_tests");
    const std::optional<TFixedFileInfo> fixed = ReadFixedFileInfo(self);
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->ProductVersionText(), "26.2.7.0");
}

TEST(VersionInfoElf, DamagedFilesReadAsNoVersion)
{
    const QByteArray good = OwnExecutable();
    const qint64 section = SectionHeader(good, ".vtversion");
    ASSERT_GT(section, 0);
    ASSERT_EQ(ProductVersion(ReadBytes(good)), "26.02.07");
    const quint16 count = qFromLittleEndian<quint16>(good.constData() + 0x3C);

    struct Row {
        const char* name;
        std::function<void(QByteArray&)> damage;
    };
    const Row rows[] = {
        {"32-bit class", [](QByteArray& b) { b[4] = 1; }},
        {"big-endian", [](QByteArray& b) { b[5] = 2; }},
        {"section header size other than 64", [](QByteArray& b) { Put16(b, 0x3A, 40); }},
        {"name table index past the table", [&](QByteArray& b) { Put16(b, 0x3E, count); }},
        {"section table past the end", [](QByteArray& b) { Put64(b, 0x28, quint64(b.size()) - 64); }},
        {"section table near 2^64", [](QByteArray& b) { Put64(b, 0x28, ~quint64(0) - 8); }},
        {"section renamed", [&](QByteArray& b) { Put32(b, section, 0); }},
        {"section name past the name table", [&](QByteArray& b) { Put32(b, section, 0xFFFFFFF0); }},
        {"section holds no bytes (NOBITS)", [&](QByteArray& b) { Put32(b, section + 4, 8); }},
        {"section data past the end", [&](QByteArray& b) { Put64(b, section + 24, quint64(b.size())); }},
        {"section size cut short", [&](QByteArray& b) { Put64(b, section + 32, 40); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QByteArray bytes = good;
        row.damage(bytes);
        EXPECT_FALSE(ReadBytes(bytes));
    }
}

TEST(VersionInfoElf, CutFilesNeverReadPastTheirEnd)
{
    const QByteArray good = OwnExecutable();
    const qint64 section = SectionHeader(good, ".vtversion");
    ASSERT_GT(section, 0);
    const auto u64 = [&](qint64 at) { return qint64(qFromLittleEndian<quint64>(good.constData() + at)); };
    const qint64 tableEnd = u64(0x28) + 64 * qFromLittleEndian<quint16>(good.constData() + 0x3C);
    const qint64 dataStart = u64(section + 24);
    const qint64 dataEnd = dataStart + u64(section + 32);
    const qint64 nameEnd = u64(u64(0x28) + 64 * qFromLittleEndian<quint16>(good.constData() + 0x3E) + 24)
                           + qFromLittleEndian<quint32>(good.constData() + section) + 11;
    const qint64 needed = std::max({tableEnd, dataEnd, nameEnd});

    // The header, the section's data and name and the section table are where a cut can bite.
    QList<qint64> cuts = {0, 4, 63, 64, nameEnd - 1, nameEnd, good.size()};
    for (qint64 n = dataStart - 1; n <= dataEnd; ++n)
        cuts.append(n);
    for (qint64 n = u64(0x28) - 1; n <= tableEnd; ++n)
        cuts.append(n);
    for (qint64 n : cuts) {
        const std::optional<TVersionInfo> info = ReadBytes(QByteArray::fromRawData(good.constData(), n));
        ASSERT_EQ(info.has_value(), n >= needed) << "cut at " << n;
        if (info) {
            ASSERT_EQ(ProductVersion(info), "26.02.07");
        }
    }
}

}  // namespace
}  // namespace vt::win
