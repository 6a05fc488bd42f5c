#include "platform/rtl/inifiles.h"

#include "platform/rtl/datetime.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/formatsettings.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <malloc.h>
#include <gtest/gtest.h>

#include <memory>

namespace vt {
namespace {

QStringList Lines(const TStringList& list)
{
    return list.ToStringList();
}

// ---- what both classes share ----------------------------------------------------------------------

enum class Kind { Memory, Disk };

void PrintTo(Kind kind, std::ostream* os)
{
    *os << (kind == Kind::Memory ? "TMemIniFile" : "TIniFile");
}

class IniBothTest : public test::TempDirTest, public ::testing::WithParamInterface<Kind> {
protected:
    std::unique_ptr<TCustomIniFile> Open(const QString& name = QStringLiteral("a.ini")) const
    {
        const QString file = Path(name);
        if (GetParam() == Kind::Memory)
            return std::make_unique<TMemIniFile>(file);
        return std::make_unique<TIniFile>(file);
    }
};

TEST_P(IniBothTest, NamesMatchWithoutCase)
{
    auto ini = Open();
    ini->WriteString(QStringLiteral("Ayarlar"), QStringLiteral("Sunucu"), QStringLiteral("10.0.0.1"));
    ini->WriteString(QStringLiteral("İL"), QStringLiteral("Kod"), QStringLiteral("34"));
    ini->WriteString(QStringLiteral(""), QStringLiteral("k"), QStringLiteral("empty section"));
    ini->UpdateFile();

    auto again = Open();
    struct Row {
        const char* name;
        QString section, ident, expected;
    } rows[] = {
        {"UpperSection", "AYARLAR", "sunucu", "10.0.0.1"},
        {"DottedCapitalI", "İl", "KOD", "34"},
        {"DottedCapitalIsNotPlainI", "IL", "kod", "-"},
        {"DottedCapitalIsNotSmallI", "il", "kod", "-"},
        {"DottedCapitalIsNotDotlessI", "ıl", "kod", "-"},
        {"EmptySectionName", "", "K", "empty section"},
        {"MissingKey", "Ayarlar", "Port", "-"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(again->ReadString(row.section, row.ident, QStringLiteral("-")), row.expected);
    }
    TStringList sections;
    again->ReadSections(sections);
    EXPECT_EQ(Lines(sections), (QStringList{"Ayarlar", "İL", ""}));
}

// Names match by their capitals: "ı", "i" and "I" are one letter, "İ" another, so a key spelt
// with "İ" is never read or overwritten through a key spelt with "i".
TEST_P(IniBothTest, DottedCapitalIIsALetterOfItsOwn)
{
    WriteFile(QStringLiteral("a.ini"), "\xEF\xBB\xBF[Ayar]\r\nisim=a\r\n\xC4\xB0sim=b\r\n");
    auto ini = Open();
    struct Row {
        const char* name;
        QString section, ident, expected;
    } rows[] = {
        {"SmallI", "Ayar", "isim", "a"},
        {"DottedCapital", "Ayar", "İsim", "b"},
        {"PlainCapital", "AYAR", "ISIM", "a"},
        {"DotlessSmall", "ayar", "ısım", "a"},
        {"DottedCapitalThenCapitals", "Ayar", "İSIM", "b"},
        {"SecondDottedCapitalIsAnotherName", "Ayar", "İSİM", "-"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ini->ReadString(row.section, row.ident, QStringLiteral("-")), row.expected);
    }
    EXPECT_EQ(ini->ReadString(QStringLiteral("AYAR"), QStringLiteral("İsim"), QStringLiteral("-")), "b");
    EXPECT_EQ(ini->ReadString(QStringLiteral("AYAR"), QStringLiteral("ISIM"), QStringLiteral("-")), "a");

    ini->WriteString(QStringLiteral("Ayar"), QStringLiteral("İsim"), QStringLiteral("c"));
    ini->WriteString(QStringLiteral("Ayar"), QStringLiteral("ISIM"), QStringLiteral("d"));
    ini->UpdateFile();
    // The in-memory file writes a replaced line with the name as given, the profile functions
    // keep the name as it stood.
    EXPECT_EQ(ReadFile(Path(QStringLiteral("a.ini"))),
              GetParam() == Kind::Memory
                  ? QByteArray("\xEF\xBB\xBF[Ayar]\r\nISIM=d\r\n\xC4\xB0sim=c\r\n\r\n")
                  : QByteArray("\xEF\xBB\xBF[Ayar]\r\nisim=d\r\n\xC4\xB0sim=c\r\n"));
    ini->DeleteKey(QStringLiteral("Ayar"), QStringLiteral("ısım"));
    ini->UpdateFile();
    TStringList keys;
    Open()->ReadSection(QStringLiteral("Ayar"), keys);
    EXPECT_EQ(Lines(keys), (QStringList{"İsim"}));
}

// A key exists exactly when ReadString finds it: one name rule for both. "ı" and "i" are one
// letter, "İ" another, and a line without "=" is no key.
TEST_P(IniBothTest, ValueExistsFindsWhatReadStringFinds)
{
    WriteFile(QStringLiteral("a.ini"), "\xEF\xBB\xBF[S]\r\n\xC4\xB1sim=1\r\nisim2=2\r\nbare\r\n");
    auto ini = Open();
    struct Row {
        const char* name;
        QString ident, expected;  // "-": not found
    } rows[] = {
        {"SmallIFindsDotlessI", "isim", "1"},
        {"CapitalsFindDotlessI", "ISIM", "1"},
        {"DottedCapitalsAreAnotherName", "İSİM2", "-"},
        {"CapitalsFindSmallI", "ISIM2", "2"},
        {"LineWithoutEquals", "bare", "-"},
        {"Missing", "yok", "-"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ini->ReadString(QStringLiteral("s"), row.ident, QStringLiteral("-")), row.expected);
        EXPECT_EQ(ini->ValueExists(QStringLiteral("s"), row.ident), row.expected != u"-");
    }
    EXPECT_FALSE(ini->ValueExists(QStringLiteral("T"), QStringLiteral("isim")));
    if (auto* memory = dynamic_cast<TMemIniFile*>(ini.get())) {
        // A case-sensitive file matches the name as it is written, in both.
        memory->SetCaseSensitive(true);
        EXPECT_EQ(memory->ReadString(QStringLiteral("S"), QStringLiteral("ISIM2"), QStringLiteral("-")), "-");
        EXPECT_FALSE(memory->ValueExists(QStringLiteral("S"), QStringLiteral("ISIM2")));
        EXPECT_TRUE(memory->ValueExists(QStringLiteral("S"), QStringLiteral("isim2")));
    }
}

TEST_P(IniBothTest, KeepsOrderAndPositionsAcrossRewrites)
{
    auto ini = Open();
    for (const char* s : {"b", "a", "c"})
        for (const char* k : {"z", "y"})
            ini->WriteString(QString::fromUtf8(s), QString::fromUtf8(k), QStringLiteral("1"));
    ini->WriteString(QStringLiteral("B"), QStringLiteral("Z"), QStringLiteral("2"));
    ini->UpdateFile();

    auto again = Open();
    TStringList list;
    again->ReadSections(list);
    EXPECT_EQ(Lines(list), (QStringList{"b", "a", "c"}));
    again->ReadSection(QStringLiteral("b"), list);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.IndexOf(QStringLiteral("z")), 0);
    again->ReadSectionValues(QStringLiteral("b"), list);
    EXPECT_EQ(list.Values(QStringLiteral("z")), QStringLiteral("2"));
    EXPECT_EQ(list.Values(QStringLiteral("y")), QStringLiteral("1"));
}

TEST_P(IniBothTest, DeletesKeysAndSections)
{
    auto ini = Open();
    ini->WriteString(QStringLiteral("s"), QStringLiteral("k1"), QStringLiteral("1"));
    ini->WriteString(QStringLiteral("s"), QStringLiteral("k2"), QStringLiteral(""));
    ini->WriteString(QStringLiteral("t"), QStringLiteral("k"), QStringLiteral("1"));
    EXPECT_TRUE(ini->ValueExists(QStringLiteral("S"), QStringLiteral("K2")));
    EXPECT_EQ(ini->ReadString(QStringLiteral("s"), QStringLiteral("k2"), QStringLiteral("-")), QString());

    ini->DeleteKey(QStringLiteral("s"), QStringLiteral("K1"));
    ini->DeleteKey(QStringLiteral("s"), QStringLiteral("nothing"));
    ini->EraseSection(QStringLiteral("T"));
    ini->EraseSection(QStringLiteral("nothing"));
    ini->UpdateFile();

    auto again = Open();
    EXPECT_FALSE(again->ValueExists(QStringLiteral("s"), QStringLiteral("k1")));
    EXPECT_TRUE(again->SectionExists(QStringLiteral("s")));
    EXPECT_FALSE(again->SectionExists(QStringLiteral("t")));
    again->DeleteKey(QStringLiteral("s"), QStringLiteral("k2"));
    again->UpdateFile();
    // A section left without keys counts as missing, as in Delphi.
    EXPECT_FALSE(Open()->SectionExists(QStringLiteral("s")));
}

TEST_P(IniBothTest, TypedValuesFollowDelphi)
{
    const TFormatSettings saved = FormatSettings();
    FormatSettings() = TFormatSettings::Turkish();
    auto ini = Open();
    struct IntRow {
        const char* name;
        QString text;
        int expected;
    } ints[] = {
        {"Decimal", "12", 12},
        {"Negative", "-5", -5},
        {"HexWith0x", "0x1F", 31},
        {"HexWithDollar", "$FF", 255},
        {"HexAllBits", "$FFFFFFFF", -1},
        {"Text", "abc", 99},
        {"TooBig", "2147483648", 99},
        {"TrailingText", "12a", 99},
        {"Empty", "", 99},
    };
    for (const IntRow& row : ints) {
        SCOPED_TRACE(row.name);
        ini->WriteString(QStringLiteral("n"), QStringLiteral("v"), row.text);
        EXPECT_EQ(ini->ReadInteger(QStringLiteral("n"), QStringLiteral("v"), 99), row.expected);
    }
    struct BoolRow {
        const char* name;
        QString text;
        bool def;
        bool expected;
    } bools[] = {
        {"Zero", "0", true, false},
        {"One", "1", false, true},
        {"OtherNumber", "-2", false, true},
        {"TextGivesDefault", "True", false, false},
        {"MissingGivesDefault", "", true, true},
    };
    for (const BoolRow& row : bools) {
        SCOPED_TRACE(row.name);
        ini->WriteString(QStringLiteral("b"), QStringLiteral("v"), row.text);
        EXPECT_EQ(ini->ReadBool(QStringLiteral("b"), QStringLiteral("v"), row.def), row.expected);
    }
    ini->WriteBool(QStringLiteral("b"), QStringLiteral("on"), true);
    ini->WriteBool(QStringLiteral("b"), QStringLiteral("off"), false);
    EXPECT_EQ(ini->ReadString(QStringLiteral("b"), QStringLiteral("on"), QString()), QStringLiteral("1"));
    EXPECT_EQ(ini->ReadString(QStringLiteral("b"), QStringLiteral("off"), QString()), QStringLiteral("0"));

    struct FloatRow {
        const char* name;
        double value;
        QString written;
    } floats[] = {
        {"Fraction", 1.5, "1,5"},
        {"Rounded", 0.1 + 0.2, "0,3"},
        {"Whole", 250, "250"},
        {"Small", 0.0001, "0,0001"},
        {"Tiny", 0.00001, "1E-5"},
        {"Huge", -1.5e20, "-1,5E20"},
        {"FifteenDigits", 1.0 / 3, "0,333333333333333"},
    };
    for (const FloatRow& row : floats) {
        SCOPED_TRACE(row.name);
        ini->WriteFloat(QStringLiteral("f"), QStringLiteral("v"), row.value);
        EXPECT_EQ(ini->ReadString(QStringLiteral("f"), QStringLiteral("v"), QString()), row.written);
        EXPECT_DOUBLE_EQ(ini->ReadFloat(QStringLiteral("f"), QStringLiteral("v"), -1),
                         QString(row.written).replace(u',', u'.').toDouble());
    }
    ini->WriteString(QStringLiteral("f"), QStringLiteral("v"), QStringLiteral("1.5"));
    EXPECT_EQ(ini->ReadFloat(QStringLiteral("f"), QStringLiteral("v"), -1), -1);

    const TDateTime day = EncodeDate(2024, 3, 5);
    ini->WriteDate(QStringLiteral("d"), QStringLiteral("v"), day);
    EXPECT_EQ(ini->ReadString(QStringLiteral("d"), QStringLiteral("v"), QString()), QStringLiteral("05.03.2024"));
    EXPECT_EQ(ini->ReadDate(QStringLiteral("d"), QStringLiteral("v"), 0), day);
    ini->WriteDateTime(QStringLiteral("d"), QStringLiteral("v"), day + EncodeTime(13, 14, 15, 0));
    EXPECT_DOUBLE_EQ(ini->ReadDateTime(QStringLiteral("d"), QStringLiteral("v"), 0), day + EncodeTime(13, 14, 15, 0));
    ini->WriteTime(QStringLiteral("d"), QStringLiteral("t"), EncodeTime(8, 30, 0, 0));
    EXPECT_DOUBLE_EQ(ini->ReadTime(QStringLiteral("d"), QStringLiteral("t"), 0), EncodeTime(8, 30, 0, 0));
    EXPECT_EQ(ini->ReadDate(QStringLiteral("d"), QStringLiteral("missing"), 7), 7);
    FormatSettings() = saved;
}

TEST_P(IniBothTest, MissingFileReadsEmptyAndWritesUtf8WithBom)
{
    auto ini = Open();
    EXPECT_EQ(ini->ReadString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("def")), QStringLiteral("def"));
    TStringList sections;
    ini->ReadSections(sections);
    EXPECT_EQ(sections.Count(), 0);

    ini->WriteString(QStringLiteral("Şube"), QStringLiteral("Ad"), QStringLiteral("Çağ"));
    ini->UpdateFile();
    const QByteArray bytes = ReadFile(Path(QStringLiteral("a.ini")));
    const QByteArray expected("\xEF\xBB\xBF[\xC5\x9E" "ube]\r\nAd=\xC3\x87" "a\xC4\x9F\r\n");
    EXPECT_EQ(bytes.left(expected.size()), expected);
}

TEST_P(IniBothTest, UnwritableFileRaisesNamingIt)
{
    const QString file = Path(QStringLiteral("no/folder/a.ini"));
    auto ini = Open(QStringLiteral("no/folder/a.ini"));
    try {
        ini->WriteString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v"));
        ini->UpdateFile();
        ADD_FAILURE() << "no error";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unable to write to %1").arg(file));
        EXPECT_EQ(e.ClassName(), QStringLiteral("EIniFileException"));
    }
}

TEST_P(IniBothTest, AWriteThatCannotFinishKeepsTheFile)
{
    QByteArray layout("\xEF\xBB\xBF");
    for (int i = 0; i < 3000; ++i)
        layout += QStringLiteral("[FIELD%1]\r\nWIDTH=64\r\n\r\n").arg(i).toUtf8();
    const QString file = WriteFile(QStringLiteral("a.ini"), layout);
    auto ini = Open();
    EXPECT_EQ(test::RunWithFileSizeLimit(16 * 1024,
                                         [&] {
                                             ini->WriteString(QStringLiteral("FIELD7"), QStringLiteral("WIDTH"),
                                                              QStringLiteral("120"));
                                             ini->UpdateFile();
                                         }),
              test::TLimitedRun::Raised);
    EXPECT_EQ(ReadFile(file), layout);
}

INSTANTIATE_TEST_SUITE_P(Ini, IniBothTest, ::testing::Values(Kind::Memory, Kind::Disk),
                         [](const auto& info) {
                             return std::string(info.param == Kind::Memory ? "TMemIniFile" : "TIniFile");
                         });

// ---- TMemIniFile ----------------------------------------------------------------------------------

class MemIniFileTest : public test::TempDirTest {};

TEST_F(MemIniFileTest, NormalisesTheFileOnRewrite)
{
    const QString file = WriteFile(QStringLiteral("m.ini"),
                                   "orphan=1\r\n; comment\r\n[ A ]\r\n  k  =  \"v\"  \r\n\r\nbare\r\n[B]\r\n");
    TMemIniFile ini(file);
    EXPECT_EQ(ini.ReadString(QStringLiteral("a"), QStringLiteral("K"), QString()), QStringLiteral("\"v\""));
    TStringList values;
    ini.ReadSectionValues(QStringLiteral("A"), values);
    EXPECT_EQ(Lines(values), (QStringList{"k=\"v\"", "bare"}));
    EXPECT_FALSE(ini.Modified());
    ini.UpdateFile();
    EXPECT_EQ(ReadFile(file), QByteArray("\xEF\xBB\xBF[A]\r\nk=\"v\"\r\nbare\r\n\r\n[B]\r\n\r\n"));
}

TEST_F(MemIniFileTest, ReadsAnyEncodingAndWritesTheChosenOne)
{
    struct Row {
        const char* name;
        QByteArray bytes;
        TEncoding encoding;
        QByteArray written;
    } rows[] = {
        {"AnsiWithoutMark", "[s]\r\nk=\xFE\r\n", {}, "\xEF\xBB\xBF[s]\r\nk=\xC5\x9F\r\n\r\n"},
        {"Utf8WithoutMark", "[s]\r\nk=\xC5\x9F\r\n", {}, "\xEF\xBB\xBF[s]\r\nk=\xC5\x9F\r\n\r\n"},
        {"Utf16WithMark", QByteArray("\xFF\xFE[\0s\0]\0\n\0k\0=\0\x5F\x01", 16), {},
         "\xEF\xBB\xBF[s]\r\nk=\xC5\x9F\r\n\r\n"},
        {"AnsiChosen", "[s]\r\nk=\xFE\r\n", TEncoding::ANSI, "[s]\r\nk=\xFE\r\n\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString file = WriteFile(QStringLiteral("e.ini"), row.bytes);
        TMemIniFile ini(file, row.encoding);
        EXPECT_EQ(ini.ReadString(QStringLiteral("s"), QStringLiteral("k"), QString()), QStringLiteral("ş"));
        ini.UpdateFile();
        EXPECT_EQ(ReadFile(file), row.written);
    }
}

TEST_F(MemIniFileTest, ABadByteInAMarkedUtf8FileSpoilsOnlyItself)
{
    const QString file = WriteFile(QStringLiteral("m.ini"),
                                   "\xEF\xBB\xBF[Dil]\r\nAd=T\xC3\xBCrk\xC3\xA7" "e\r\n[Bozuk]\r\nk=a\xFF" "b\r\n");
    TMemIniFile ini(file);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Dil"), QStringLiteral("Ad"), QString()), QStringLiteral("Türkçe"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Bozuk"), QStringLiteral("k"), QString()),
              QStringLiteral("a\uFFFDb"));
    ini.UpdateFile();
    EXPECT_EQ(ReadFile(file), QByteArray("\xEF\xBB\xBF[Dil]\r\nAd=T\xC3\xBCrk\xC3\xA7" "e\r\n\r\n"
                                         "[Bozuk]\r\nk=a\xEF\xBF\xBD" "b\r\n\r\n"));
}

TEST_F(MemIniFileTest, KeysAreFoundByNameAfterManyRewrites)
{
    const QString file = WriteFile(QStringLiteral("m.ini"), "[Ayar]\r\nİL=Ankara\r\nkod=1\r\nbare\r\n");
    TMemIniFile ini(file);
    // Names match by their capitals (AnsiUpperCase): "İ" is a capital of its own, "ı" and "i" are
    // both "I".
    EXPECT_EQ(ini.ReadString(QStringLiteral("ayar"), QStringLiteral("İl"), QString()), QStringLiteral("Ankara"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("AYAR"), QStringLiteral("IL"), QStringLiteral("-")), QStringLiteral("-"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Ayar"), QStringLiteral("il"), QStringLiteral("-")), QStringLiteral("-"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Ayar"), QStringLiteral("ıl"), QStringLiteral("-")), QStringLiteral("-"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Ayar"), QStringLiteral("KOD"), QString()), QStringLiteral("1"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Ayar"), QStringLiteral("BARE"), QStringLiteral("-")), QStringLiteral("-"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Ayar"), QStringLiteral("bare"), QStringLiteral("-")), QStringLiteral("-"));
    for (int i = 0; i < 20000; ++i)
        ini.WriteString(QStringLiteral("Ayar"), QStringLiteral("KOD"), QString::number(i));
    ini.WriteString(QStringLiteral("Yeni"), QStringLiteral("ş"), QStringLiteral("ğ"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Ayar"), QStringLiteral("kod"), 0), 19999);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Ayar"), QStringLiteral("İl"), QString()), QStringLiteral("Ankara"));
    TStringList keys;
    ini.ReadSection(QStringLiteral("Ayar"), keys);
    EXPECT_EQ(Lines(keys), (QStringList{"İL", "KOD", "bare"}));
    ini.UpdateFile();
    EXPECT_EQ(ReadFile(file), QByteArray("\xEF\xBB\xBF[Ayar]\r\n\xC4\xB0L=Ankara\r\nKOD=19999\r\nbare\r\n\r\n"
                                         "[Yeni]\r\n\xC5\x9F=\xC4\x9F\r\n\r\n"));
}

// The bytes the process has taken from malloc, small blocks and mapped ones.
qint64 HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

TEST_F(MemIniFileTest, ALargeFileTakesLittleMoreMemoryThanItsSize)
{
    QByteArray layout("\xEF\xBB\xBF");
    for (int i = 0; layout.size() < 4 * 1024 * 1024; ++i)
        layout += QStringLiteral("[FIELD%1]\r\nINDEX=%2\r\nCOLOR=clWindow\r\nVISIBLE=1\r\nWIDTH=64\r\n"
                                 "FONT_NAME=Tahoma\r\nFONT_SIZE=8\r\nFONT_BOLD=0\r\n\r\n")
                      .arg(i)
                      .arg(i % 30)
                      .toUtf8();
    const QString file = WriteFile(QStringLiteral("big.agr"), layout);
    const qint64 before = HeapInUse();
    const TMemIniFile ini(file);
    const qint64 held = HeapInUse() - before;
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("FIELD1000"), QStringLiteral("INDEX"), -1), 1000 % 30);
    EXPECT_LE(held, 4 * layout.size()) << held << " bytes for " << layout.size();
}

TEST_F(MemIniFileTest, RenameAndStringsRoundTrip)
{
    const QString first = WriteFile(QStringLiteral("1.ini"), "[x]\na=1\n");
    const QString second = WriteFile(QStringLiteral("2.ini"), "[y]\nb=2\n");
    TMemIniFile ini(first);
    ini.Rename(second, false);
    EXPECT_EQ(ini.ReadString(QStringLiteral("x"), QStringLiteral("a"), QString()), QStringLiteral("1"));
    ini.Rename(second, true);
    EXPECT_EQ(ini.ReadString(QStringLiteral("x"), QStringLiteral("a"), QString()), QString());

    TStringList lines;
    ini.GetStrings(lines);
    EXPECT_EQ(Lines(lines), (QStringList{"[y]", "b=2", ""}));
    lines.SetText(QStringLiteral("[z]\nc=3"));
    ini.SetStrings(lines);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Z"), QStringLiteral("C"), 0), 3);
}

TEST_F(MemIniFileTest, SectionsAreFoundAfterEveryKindOfChange)
{
    TStringList lines;
    lines.SetText(QStringLiteral("[A]\nk=1\n[B]\nk=2\n[a]\nk=3"));
    TMemIniFile ini{QString()};
    ini.SetStrings(lines);
    // A name given twice: the first section answers, as a search from the top finds it.
    EXPECT_EQ(ini.ReadString(QStringLiteral("a"), QStringLiteral("k"), QString()), QStringLiteral("1"));
    ini.EraseSection(QStringLiteral("A"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("k"), QString()), QStringLiteral("3"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("B"), QStringLiteral("k"), QString()), QStringLiteral("2"));
    ini.SetCaseSensitive(true);
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("-")), QStringLiteral("-"));
    ini.WriteString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("4"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("k"), QString()), QStringLiteral("4"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("a"), QStringLiteral("k"), QString()), QStringLiteral("3"));
    ini.SetCaseSensitive(false);
    EXPECT_EQ(ini.ReadString(QStringLiteral("İL"), QStringLiteral("k"), QStringLiteral("-")), QStringLiteral("-"));
    ini.WriteString(QStringLiteral("İL"), QStringLiteral("k"), QStringLiteral("5"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("İl"), QStringLiteral("k"), QString()), QStringLiteral("5"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("il"), QStringLiteral("k"), QStringLiteral("-")), QStringLiteral("-"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("ıl"), QStringLiteral("k"), QStringLiteral("-")), QStringLiteral("-"));
    ini.WriteString(QStringLiteral("ıl"), QStringLiteral("k"), QStringLiteral("6"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("IL"), QStringLiteral("k"), QString()), QStringLiteral("6"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("İL"), QStringLiteral("k"), QString()), QStringLiteral("5"));
    ini.Clear();
    EXPECT_EQ(ini.ReadString(QStringLiteral("B"), QStringLiteral("k"), QStringLiteral("-")), QStringLiteral("-"));

    // Many sections are written and read back.
    for (int i = 0; i < 20000; ++i)
        ini.WriteString(QStringLiteral("RecNo%1").arg(i), QStringLiteral("k"), QString::number(i));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("recno19999"), QStringLiteral("k"), -1), 19999);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("RECNO0"), QStringLiteral("k"), -1), 0);
}

// ---- TIniFile -------------------------------------------------------------------------------------

class IniFileTest : public test::TempDirTest {};

TEST_F(IniFileTest, EditsInPlaceKeepingCommentsAndBlankLines)
{
    const QString file = WriteFile(QStringLiteral("d.ini"),
                                   "; top comment\r\n[A]\r\n; about k\r\nk = 'quoted'\r\n\r\n[B]\r\nx=1\r\n");
    TIniFile ini(file);
    EXPECT_EQ(ini.ReadString(QStringLiteral("a"), QStringLiteral("K"), QString()), QStringLiteral("quoted"));

    ini.WriteString(QStringLiteral("A"), QStringLiteral("new"), QStringLiteral("n"));
    ini.WriteString(QStringLiteral("a"), QStringLiteral("K"), QStringLiteral("changed"));
    ini.WriteString(QStringLiteral("C"), QStringLiteral("y"), QStringLiteral("2"));
    EXPECT_EQ(ReadFile(file), QByteArray("\xEF\xBB\xBF; top comment\r\n[A]\r\n; about k\r\nk=changed\r\n"
                                         "new=n\r\n\r\n[B]\r\nx=1\r\n[C]\r\ny=2\r\n"));

    TStringList values;
    ini.ReadSectionValues(QStringLiteral("A"), values);
    EXPECT_EQ(Lines(values), (QStringList{"k=changed", "new=n"}));
    ini.EraseSection(QStringLiteral("b"));
    ini.DeleteKey(QStringLiteral("A"), QStringLiteral("NEW"));
    EXPECT_EQ(ReadFile(file), QByteArray("\xEF\xBB\xBF; top comment\r\n[A]\r\n; about k\r\nk=changed\r\n"
                                         "\r\n[C]\r\ny=2\r\n"));
}

TEST_F(IniFileTest, KeepsAMarkedEncodingAndUpgradesTheRest)
{
    const QString utf16 = WriteFile(QStringLiteral("w.ini"), QByteArray("\xFF\xFE[\0s\0]\0", 8));
    TIniFile(utf16).WriteString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("ş"));
    EXPECT_EQ(ReadFile(utf16), QByteArray("\xFF\xFE[\0s\0]\0\r\0\n\0k\0=\0\x5F\x01\r\0\n\0", 22));

    const QString ansi = WriteFile(QStringLiteral("a.ini"), "[s]\r\nold=\xFE\r\n");
    TIniFile(ansi).WriteString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("€"));
    EXPECT_EQ(ReadFile(ansi), QByteArray("\xEF\xBB\xBF[s]\r\nold=\xC5\x9F\r\nk=\xE2\x82\xAC\r\n"));
}

TEST_F(IniFileTest, UnreadableFileGivesDefaultsAndRefusesWrites)
{
    // A folder in the file's place can be neither read nor written, whatever the user's rights.
    QDir(Path()).mkdir(QStringLiteral("dir.ini"));
    TIniFile ini(Path(QStringLiteral("dir.ini")));
    EXPECT_EQ(ini.ReadString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_THROW(ini.WriteString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v")), EIniFileException);
    EXPECT_THROW(ini.DeleteKey(QStringLiteral("s"), QStringLiteral("k")), EIniFileException);
    EXPECT_THROW(ini.EraseSection(QStringLiteral("s")), EIniFileException);
}

}  // namespace
}  // namespace vt
