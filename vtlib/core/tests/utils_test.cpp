// TUtils' general share: dates, SQL literals, conversions, line-break codes, text files, process
// flags, sets, object variants, JSON walks, and the unit's format defaults, GUIDs and version.
#include "vtlib/core/helpers/utils.h"

#include "platform/rtl/exception.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/formatsettings.h"
#include "vtlib/core/crypto/jvcustomcipher.h"
#include "vtlib/core/crypto/keyprovider.h"
#include "vtlib/core/crypto/stringscipher.h"
#include "tests/support/tempdir.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <bitset>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vt {
namespace {

const TDateTime Feb7 = EncodeDate(2026, 2, 7);  // 46060

TDateTime At(int h, int n, int s = 0, int z = 0)
{
    return EncodeTime(h, n, s, z);
}

template <typename E, typename F>
QString ErrorOf(F f)
{
    try {
        f();
    } catch (const E& e) {
        return e.ClassName() + QStringLiteral(": ") + e.Message();
    }
    return QStringLiteral("<none>");
}

// --- dates and times -----------------------------------------------------------------------

TEST(UtilsDates, RangesOfDaysDateTimesAndTimes)
{
    struct Row {
        const char* name;
        bool (*fn)(TDateTime, TDateTime, TDateTime, bool);
        TDateTime value, start, end;
        bool inclusive;
        bool expected;
    };
    const Row rows[] = {
        {"day ignores the time", TUtils::DateInRange, Feb7 + At(23, 59), Feb7, Feb7, true, true},
        {"day exclusive at the start", TUtils::DateInRange, Feb7 + 0.5, Feb7, Feb7 + 3, false, false},
        {"day exclusive inside", TUtils::DateInRange, Feb7 + 1.9, Feb7, Feb7 + 3, false, true},
        {"day after the end", TUtils::DateInRange, Feb7 + 1, Feb7 - 5, Feb7, true, false},
        {"date-time on the end", TUtils::DateTimeInRange, Feb7 + At(12, 0), Feb7, Feb7 + At(12, 0),
         true, true},
        {"date-time a millisecond past", TUtils::DateTimeInRange, Feb7 + At(12, 0, 0, 1), Feb7,
         Feb7 + At(12, 0), true, false},
        {"date-time exclusive on the end", TUtils::DateTimeInRange, Feb7 + At(12, 0), Feb7,
         Feb7 + At(12, 0), false, false},
        {"time over midnight, late", TUtils::TimeInRange, At(23, 30), At(22, 0), At(2, 0), true, true},
        {"time over midnight, early", TUtils::TimeInRange, At(1, 0), At(22, 0), At(2, 0), true, true},
        {"time over midnight, midday", TUtils::TimeInRange, At(12, 0), At(22, 0), At(2, 0), true, false},
        {"time over midnight, exclusive start", TUtils::TimeInRange, At(22, 0), At(22, 0), At(2, 0),
         false, false},
        {"time over midnight, inclusive end", TUtils::TimeInRange, At(2, 0), At(22, 0), At(2, 0), true,
         true},
        {"time of another day counts", TUtils::TimeInRange, Feb7 + At(9, 0), At(8, 0), At(17, 0), true,
         true},
        {"time before the range", TUtils::TimeInRange, At(7, 59), At(8, 0), At(17, 0), true, false},
        {"time exclusive on the end", TUtils::TimeInRange, At(17, 0), At(8, 0), At(17, 0), false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.fn(row.value, row.start, row.end, row.inclusive), row.expected);
    }
}

TEST(UtilsDates, Milliseconds)
{
    EXPECT_EQ(TUtils::DateTimeToMilliseconds(EncodeDate(1, 1, 1)), Q_INT64_C(86400000));
    EXPECT_EQ(TUtils::DateTimeToMilliseconds(0), Q_INT64_C(693594) * 86400000);
    EXPECT_EQ(TUtils::DateTimeToMilliseconds(Feb7 + At(0, 0, 1, 5)),
              (Q_INT64_C(693594) + 46060) * 86400000 + 1005);
    EXPECT_EQ(TUtils::TimeToMilliSeconds(Feb7 + At(14, 3, 5, 120)), 50585120);
    EXPECT_EQ(TUtils::TimeToMilliSeconds(-1.25), 21600000);  // the absolute fraction
    EXPECT_EQ(TUtils::TimeToMilliSeconds(0), 0);
}

TEST(UtilsDates, FloatingPointText)
{
    // The process settings are Turkish: "," is the decimal separator.
    ASSERT_EQ(FormatSettings().DecimalSeparator, u',');
    EXPECT_EQ(TUtils::DateTimeToStr(46060.5), "46060.5");
    EXPECT_EQ(TUtils::DateTimeToStr(46060), "46060");
    EXPECT_EQ(TUtils::DateTimeToStr(-0.25), "-0.25");

    struct Row {
        const char* text;
        double expected;
    };
    const Row rows[] = {
        {"46060.5", 46060.5}, {"46060,5", 46060.5}, {"-0.25", -0.25}, {"46060", 46060},
        {"", 0},              {"abc", 0},           {"1.5.2", 0},     {"07.02.2026", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_DOUBLE_EQ(TUtils::StrToDateTime(row.text), row.expected);
    }
    EXPECT_EQ(TUtils::StrToDateTimeFormat("46060.75", "dd.mm.yyyy hh:nn"), "07.02.2026 18:00");
    EXPECT_EQ(TUtils::StrToDateTimeFormat("x", "yyyy"), "1899");
    EXPECT_EQ(TUtils::DateToInt(46060.99), 46060);
    EXPECT_EQ(TUtils::DateToInt(-1.5), -1);
    EXPECT_EQ(TUtils::DateToStr(Feb7 + 0.9), "46060");
}

TEST(UtilsDates, StrToDateLocaleForms)
{
    struct Row {
        const char* text;
        TDateTime expected;
    };
    const Row rows[] = {
        {"07.02.2026", Feb7},
        {"7.2.2026", Feb7},
        {"2026-02-07", Feb7},
        {"07/02/2026", Feb7},
        {"2026.02.07 10:30", Feb7},  // reading stops after the third number
        {"07.02.2026 14:30:00", Feb7},
        {"07.02.26", 0},  // two-digit years are not read
        {"26.02.07", 0},
        {"00.02.2026", 0},
        {"07..2026", 0},
        {"07.02", 0},
        {"", 0},
        {"abc", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(TUtils::StrToDateLocale(row.text), row.expected);
    }
    const char* invalid[] = {"31.02.2026", "2026-13-01", "07.02.10000", "99999999999.01.2026"};
    for (const char* text : invalid) {
        SCOPED_TRACE(text);
        EXPECT_THROW(TUtils::StrToDateLocale(text), EConvertError);
    }
}

// --- SQL literals --------------------------------------------------------------------------

TEST(UtilsSql, DateAndTimeLiterals)
{
    const TDateTime t = Feb7 + At(14, 3, 5, 120);
    const TDateTime newYearNoon = EncodeDate(2026, 1, 1) + At(12, 0);
    struct Row {
        const char* name;
        QString actual;
        const char* expected;
    };
    const Row rows[] = {
        {"date", TUtils::SQLConvertDate(t, "NULL"), "7.Feb.2026"},
        {"December", TUtils::SQLConvertDate(EncodeDate(1999, 12, 31), "NULL"), "31.Dec.1999"},
        {"date of 0", TUtils::SQLConvertDate(0, "NULL"), "NULL"},
        {"negative date", TUtils::SQLConvertDate(-3, ""), ""},
        {"time", TUtils::SQLConvertTime(t, "NULL", ":"), "14:3:5:120"},
        {"time, other separator", TUtils::SQLConvertTime(t, "NULL", "-"), "14-3-5-120"},
        {"time of 0", TUtils::SQLConvertTime(0, "NULL", ":"), "NULL"},
        {"midnight of a day", TUtils::SQLConvertTime(Feb7, "NULL", ":"), "0:0:0:0"},
        {"date and time", TUtils::SQLConvertDateTime(t, "NULL", ":"), "7.Feb.2026 14:3:5:120"},
        {"date and time of 0", TUtils::SQLConvertDateTime(0, "NULL", ":"), "NULL"},
        {"stamp", TUtils::SQLTarihCevir(newYearNoon, "NULL", ":", true), "1.Jan.2026 12:0:0:0"},
        {"no stamp", TUtils::SQLTarihCevir(newYearNoon, "NULL", ":", false), "1.Jan.2026"},
        {"stamp equal to the null text",
         TUtils::SQLTarihCevir(EncodeDate(2026, 1, 1), "0:0:0:0", ":", true), "1.Jan.2026"},
        {"stamp of 0", TUtils::SQLTarihCevir(0, "NULL", ":", true), "NULL"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.actual, row.expected);
    }
}

// --- texts, bytes and numbers --------------------------------------------------------------

TEST(UtilsText, HexForms)
{
    EXPECT_EQ(TUtils::BytesToHexStr(QByteArray("\x0A\xFF", 2), "0x", ", "), "0x0A, 0xFF");
    EXPECT_EQ(TUtils::BytesToHexStr(QByteArray("\x0A\xFF", 2), "", "-"), "0A-FF");
    EXPECT_EQ(TUtils::BytesToHexStr(QByteArray("\xAB\x01", 2), "", ""), "AB01");
    EXPECT_EQ(TUtils::BytesToHexStr(QByteArray(), "0x", ", "), "");

    EXPECT_EQ(TUtils::StringToHex("AB"), "4142");
    EXPECT_EQ(TUtils::StringToHex(QStringLiteral("a\nş")), "610A15F");
    EXPECT_EQ(TUtils::StringToHex(""), "");
    EXPECT_EQ(TUtils::HexToString("4142"), "AB");
    EXPECT_EQ(TUtils::HexToString("41424"), QStringLiteral("AB\x04"));  // odd last digit alone
    EXPECT_EQ(TUtils::HexToString("ff"), QStringLiteral("\u00FF"));
    EXPECT_EQ(TUtils::HexToString(""), "");
    const QString text = QStringLiteral("Tamrix 9: ~!\u00E7");
    EXPECT_EQ(TUtils::HexToString(TUtils::StringToHex(text)), text);
    for (const char* bad : {"4G", "zz41", "41 2", "-1"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(TUtils::HexToString(bad), EConvertError);
    }
}

TEST(UtilsText, NumbersFromText)
{
    EXPECT_EQ(TUtils::StrRemoveNonNumber(QStringLiteral("a1b2-3 ş4")), "1234");
    EXPECT_EQ(TUtils::StrRemoveNumber(QStringLiteral("a1b2-3 ş4")), QStringLiteral("ab- ş"));
    struct Row {
        const char* text;
        qint64 expected;
    };
    const Row rows[] = {
        {"0532 123 45 67", Q_INT64_C(5321234567)},
        {"-15", 15},  // the sign is no digit
        {"TR12", 12},
        {"9223372036854775807", Q_INT64_C(9223372036854775807)},
        {"9223372036854775808", -1},  // does not fit
        {"abc", -1},
        {"", -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(TUtils::StrToNumber(row.text, -1), row.expected);
    }
    EXPECT_DOUBLE_EQ(TUtils::IntToFloat(5, 2, 3), 3.05);
    EXPECT_DOUBLE_EQ(TUtils::IntToFloat(25, 1, -1), 1.5);
    EXPECT_DOUBLE_EQ(TUtils::IntToFloat(7, 0, 0), 7);
    EXPECT_DOUBLE_EQ(TUtils::SafeDivide(1, 4), 0.25);
    EXPECT_DOUBLE_EQ(TUtils::SafeDivide(1, 0), 0);
    EXPECT_EQ(TUtils::BoolToStr(true, "E", "H"), "E");
    EXPECT_EQ(TUtils::BoolToStr(false, "E", "H"), "H");
}

TEST(UtilsText, ProgresCalc)
{
    EXPECT_EQ(TUtils::ProgresCalc(200, 50), 25);
    EXPECT_EQ(TUtils::ProgresCalc(8, 1), 12);  // 12.5: halves go to even
    EXPECT_EQ(TUtils::ProgresCalc(8, 3), 38);  // 37.5
    EXPECT_EQ(TUtils::ProgresCalc(Q_INT64_C(5000000000), Q_INT64_C(5000000000)), 100);
    EXPECT_EQ(ErrorOf<EMathError>([] { TUtils::ProgresCalc(0, 5); }),
              "EZeroDivide: Floating point division by zero");
    EXPECT_EQ(ErrorOf<EMathError>([] { TUtils::ProgresCalc(0, 0); }),
              "EInvalidOp: Invalid floating point operation");
}

TEST(UtilsText, LineBreakCoding)
{
    struct Row {
        const char* name;
        QString text;
        QString encoded;
    };
    const Row rows[] = {
        {"CR LF is one break", "a\r\nb", "a^Mb"},
        {"lone CR and LF", "a\rb\nc", "a^Mb^Mc"},
        {"LF CR is two", "a\n\rb", "a^M^Mb"},
        {"double ampersand", "A&&B", "A&B"},
        {"accelerator", "&Dosya", "Dosya"},
        {"trailing ampersand", "a&", "a"},
        {"parenthesised accelerator kept outside East Asia", "Datei(&F)", "Datei(F)"},
        {"nothing to do", "plain", "plain"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TUtils::EncodeLineBreak(row.text, "^M"), row.encoded);
    }
    EXPECT_EQ(TUtils::EncodeLineBreak("a\r\nb", "|"), "a|b");
    EXPECT_EQ(StripHotkey("Datei(&F)", true), "Datei");
    EXPECT_EQ(StripHotkey("(&&)x", true), "x");
    EXPECT_EQ(StripHotkey("A&&B", true), "A&B");

    // Round trips: every break comes back as CR LF.
    const char* texts[] = {"x\r\ny", "x\ny\n", "\r\n\r\n", "no break", ""};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const QString expected = QString(text).replace("\r\n", "\n").replace("\n", "\r\n");
        EXPECT_EQ(TUtils::DecodeLineBreak(TUtils::EncodeLineBreak(text, "^M"), "^M"), expected);
    }
    EXPECT_EQ(TUtils::DecodeLineBreak("a^Mb", ""), "a^Mb");
}

TEST(UtilsText, BytesAndGuids)
{
    EXPECT_EQ(TUtils::CombineBytes({"ab", "", "c"}), "abc");
    EXPECT_EQ(TUtils::CombineBytes({}), QByteArray());
    EXPECT_EQ(CombineSig({"A", "BB", "", "D"}), "ABBD");

    EXPECT_EQ(GuidToText(QUuid(QStringLiteral("{6ba7b810-9dad-11d1-80b4-00c04fd430c8}"))),
              "{6BA7B810-9DAD-11D1-80B4-00C04FD430C8}");
    const QUuid a = NewGuid(), b = NewGuid();
    EXPECT_FALSE(a.isNull());
    EXPECT_NE(a, b);
    EXPECT_EQ(GuidToText(a).size(), 38);
}

// --- files ---------------------------------------------------------------------------------

class UtilsFiles : public test::TempDirTest {};

TEST_F(UtilsFiles, StrToFileMakesFoldersAndWritesUtf8WithMarkAndCrLf)
{
    const QString name = Path("a/b/c/settings.json");
    TUtils::StrToFile(name, QStringLiteral("{\"ş\":1}\nsecond"), false);
    EXPECT_EQ(ReadFile(name), QByteArray("\xEF\xBB\xBF{\"\xC5\x9F\":1}\r\nsecond\r\n"));

    TUtils::StrToFile(name, "", false);  // replaces the file
    EXPECT_EQ(ReadFile(name), QByteArray("\xEF\xBB\xBF"));

    EXPECT_EQ(ErrorOf<EInOutError>([] { TUtils::StrToFile("bare.txt", "x", false); }),
              "EInOutError: Unable to create directory");
    QDir().mkpath(Path("folder"));
    EXPECT_THROW(TUtils::StrToFile(Path("folder"), "x", false), EFCreateError);
}

TEST_F(UtilsFiles, StrToFileEnciphersThroughTheStringsCipher)
{
    BuildBuiltInKeys();
    const QString name = Path("x/y.txt");
    TUtils::StrToFile(name, "secret\nline", true);
    const QByteArray stored = ReadFile(name);
    const QByteArray plain = "\xEF\xBB\xBFsecret\r\nline\r\n";
    ASSERT_EQ(stored.size(), plain.size());
    EXPECT_EQ(stored, TJvVigenereCipher().EncodeString(ToAnsi(KeyByIndex(3)), plain));
    TStringsCipher list;
    list.LoadFromFile(name);
    EXPECT_EQ(list.Text(), "secret\r\nline\r\n");
}

TEST_F(UtilsFiles, IsFileInUseSeesLocksOfOthers)
{
    const QString name = WriteFile("held.dat", "data");
    EXPECT_FALSE(TUtils::IsFileInUse(name));
    EXPECT_FALSE(TUtils::IsFileInUse(Path("missing.dat")));
    EXPECT_FALSE(TUtils::IsFileInUse(Path()));  // a folder is no file
    EXPECT_FALSE(TUtils::IsFileInUse(""));

    const QByteArray native = QFile::encodeName(name);
    const int fd = ::open(native.constData(), O_RDWR);
    ASSERT_GE(fd, 0);

    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    EXPECT_TRUE(TUtils::IsFileInUse(name));
    ::flock(fd, LOCK_UN);
    EXPECT_FALSE(TUtils::IsFileInUse(name));

    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(fd, F_SETLK, &lock), 0);
    EXPECT_TRUE(TUtils::IsFileInUse(name));
    // Asking must not drop the lock: opening and closing the file would have.
    EXPECT_TRUE(TUtils::IsFileInUse(name));
    ::close(fd);
    EXPECT_FALSE(TUtils::IsFileInUse(name));
}

// --- process flags, sets, variants ---------------------------------------------------------

TEST(UtilsProcess, Flags)
{
    EXPECT_FALSE(TUtils::IsConsole());
    EXPECT_TRUE(TUtils::IsDebug());
    EXPECT_FALSE(TUtils::IsService());
    EXPECT_TRUE(TUtils::HasConsoleOutput());
    fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    ::close(STDOUT_FILENO);
    const bool withoutOutput = TUtils::HasConsoleOutput();
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    EXPECT_FALSE(withoutOutput);
}

enum TOption { opA = 0x1, opB = 0x2, opC = 0x4, opHigh = 0x100 };
Q_DECLARE_FLAGS(TOptions, TOption)

TEST(UtilsSets, ByteCopies)
{
    TOptions flags;
    TUtils::EnumSetFromInt(5, flags);
    EXPECT_EQ(flags, TOptions(opA | opC));
    EXPECT_EQ(TUtils::EnumSetToInt(flags), 5);

    TUtils::EnumSetFromInt(0x102, flags, 1);  // only the low byte is copied
    EXPECT_EQ(flags, TOptions(opB));
    flags = TOptions(opHigh | opA);
    EXPECT_EQ(TUtils::EnumSetToInt(flags, 1), 1);
    EXPECT_EQ(TUtils::EnumSetToInt(flags, 2), 0x101);

    std::bitset<16> bits;
    TUtils::EnumSetFromInt(0xABCD, bits, 2);
    EXPECT_EQ(bits.to_ulong(), 0xABCDu);
    EXPECT_EQ(TUtils::EnumSetToInt(bits, 1), 0xCD);

    // A size beyond the set or beyond 8 bytes is capped.
    std::bitset<128> wide;
    TUtils::EnumSetFromInt(-1, wide, 16);
    EXPECT_EQ(wide.count(), 64u);
    EXPECT_EQ(TUtils::EnumSetToInt(wide, 16), -1);
    quint8 small = 0;
    TUtils::EnumSetFromInt(0x1234, small, 8);
    EXPECT_EQ(small, 0x34);
}

TEST(UtilsVariants, ObjectVariants)
{
    QObject object;
    const Variant v = TUtils::ObjectToVariant(&object);
    EXPECT_EQ(v.VarType(), 16384);
    EXPECT_EQ(TUtils::ObjectAsVariant(v), &object);
    EXPECT_EQ(TUtils::ObjectAsVariant(TUtils::ObjectToVariant(nullptr)), nullptr);
    EXPECT_EQ(ErrorOf<EVariantError>([] { TUtils::ObjectAsVariant(Variant(QStringLiteral("x"))); }),
              "EVariantError: Could not convert variant of type (UnicodeString) into type (ByRef)");
    EXPECT_THROW(TUtils::ObjectAsVariant(Variant()), EVariantError);
}

// --- JSON ----------------------------------------------------------------------------------

TEST(UtilsJson, WalksMembersInOrder)
{
    const json::TJson doc = json::TJson::Parse(QByteArray(R"({"qvbsetup":"26.02.07","a":1,"m":{}})"));
    QStringList seen;
    TUtils::SuperObjFor(doc, [&](const QString& key, const json::TJson& value) {
        seen << key + '=' + value.AsString();
    });
    EXPECT_EQ(seen, QStringList({"qvbsetup=26.02.07", "a=1", "m={}"}));

    const QList<json::TJsonMember> members = TUtils::SuperObjArg(doc);
    ASSERT_EQ(members.size(), 3);
    EXPECT_EQ(members[0].Name, "qvbsetup");
    EXPECT_EQ(members[1].Value.AsInteger(), 1);

    // Malformed text gives nil, and a walk over nil does nothing.
    QString error;
    const json::TJson bad = json::TJson::Parse(QByteArray("{\"a\":"), &error);
    EXPECT_TRUE(bad.IsNil());
    EXPECT_FALSE(error.isEmpty());
    int calls = 0;
    TUtils::SuperObjFor(bad, [&](const QString&, const json::TJson&) { ++calls; });
    TUtils::SuperObjFor(json::TJson::Parse(QByteArray("[1,2]")),
                        [&](const QString&, const json::TJson&) { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(TUtils::SuperObjArg(bad).isEmpty());

    EXPECT_EQ(TUtils::ToJson().ToString(), "{}");
}

// --- unit values ---------------------------------------------------------------------------

TEST(UtilsUnit, FormatDefaultsFollowTheLocale)
{
    TFormatSettings fs = TFormatSettings::EnglishUS();
    const TVtFormat f = TVtFormat::Defaults(fs);
    EXPECT_EQ(f.vtTrue, "true");
    EXPECT_EQ(f.vtFalse, "false");
    EXPECT_EQ(f.vtNullString, "null");
    EXPECT_EQ(f.vtFloatFormat, "#,###,##0.00");
    EXPECT_EQ(f.vtIntegerFormat, "#,###,##0");
    EXPECT_EQ(f.vtTimeFormat, fs.ShortTimeFormat);
    EXPECT_EQ(f.vtDateFormat, fs.ShortDateFormat);
    EXPECT_EQ(f.vtDateTimeFormat, fs.ShortDateFormat + ' ' + fs.LongTimeFormat);
    EXPECT_EQ(f.vtNewLineFormat, "\r\n");
    EXPECT_EQ(f.TextQuote, QChar(0));
    EXPECT_EQ(f.vtDecimalSeparator, u'.');
    EXPECT_EQ(f.vtThousandSeparator, u',');
    EXPECT_EQ(f.vtDateSeparator, fs.DateSeparator);
    EXPECT_EQ(f.vtTimeSeparator, fs.TimeSeparator);
    EXPECT_FALSE(f.DateIsFloatingPoint);
    EXPECT_FALSE(f.DateTimeIsISO8601);
    EXPECT_FALSE(f.DateInputIsUTC);
    EXPECT_TRUE(f.EmptyStringAsNull);
    EXPECT_EQ(TVtFormat::Defaults(TFormatSettings::Turkish()).vtDecimalSeparator, u',');

    struct Row {
        quint8 position;
        const char* expected;
    };
    const Row rows[] = {{0, "$#,###,##0.00"},
                        {1, "#,###,##0.00$"},
                        {2, "$ #,###,##0.00"},
                        {3, "#,###,##0.00 $"},
                        {4, ""}};
    fs.CurrencyString = "$";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.position);
        fs.CurrencyFormat = row.position;
        EXPECT_EQ(TVtFormat::Defaults(fs).vtCurrencyFormat, row.expected);
    }
}

TEST(UtilsUnit, ExeProductVersionUsesTheProvider)
{
    const QString before = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion("26.2.7");
    EXPECT_EQ(ExeProductVersion(), "26.2.7");
    EXPECT_EQ(ExeProductVersion(1), "");

    int askedFor = -1;
    SetExeVersionProvider([&](int index) {
        askedFor = index;
        return QStringLiteral("26.02.07");
    });
    EXPECT_EQ(ExeProductVersion(0), "26.02.07");
    EXPECT_EQ(askedFor, 0);
    EXPECT_EQ(ExeProductVersion(2), "");
    SetExeVersionProvider({});
    EXPECT_EQ(ExeProductVersion(), "26.2.7");
    QCoreApplication::setApplicationVersion(before);
}

}  // namespace
}  // namespace vt

TEST(UtilsVersion, ExeVersionRecParsesTheProvidedVersion)
{
    vt::SetExeVersionProvider([](int i) { return i == 0 ? QStringLiteral("26.02.07") : QString(); });
    const vt::TVersiyonRec v = vt::ExeVersionRec();
    vt::SetExeVersionProvider({});
    EXPECT_EQ(v.FVersiyonInt, 260207u);
    EXPECT_TRUE(v.FURL.isEmpty());
}
