// The function library as scripts see it: its table against the header texts scripts are written
// for, and one script that calls every one of the 161 routines, each call's result checked
// against what the routine, or the helper component's operation it forwards to, gives. Here are
// the cases of the routines that compute (numbers, texts, dates, folders and files); those that act
// on the host around the script are in scriptfunctionlibrary_host_test.cpp.
#include "librarycase.h"

#include "vtlib/script/scriptdatelibrary.h"
#include "vtlib/script/scriptfunctionlibrary.h"
#include "vtlib/genel/vtgenelcmp.h"

#include "platform/rtl/datetime.h"
#include "platform/rtl/dateutils.h"
#include "platform/rtl/random.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/tickcount.h"

#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

namespace vt {
namespace {

using namespace Qt::StringLiterals;
using test::LibraryScript;
using test::LibraryTest;
using test::Lines;
using test::TLibraryCase;

// Expected numbers go through the same FloatToStr the scripts print with, so a check matches the
// script's output under whatever decimal separator is in effect.
QString Number(double AValue)
{
    return FloatToStr(AValue);
}

// Compares the library table with the header list scripts are written against, checks the table's
// size and how many entries are not host-bound, and checks that no routine name repeats.
TEST(ScriptFunctionLibraryTable, HoldsTheHeadersScriptsAreWrittenFor)
{
    // VT_TEST_DATA_DIR is a string literal pasted in front of the relative path at compile time.
    QFile f(QStringLiteral(VT_TEST_DATA_DIR "/script/hostdeclarations.txt"));
    // Text mode turns CRLF into LF, so splitting on '\n' below leaves no stray '\r' at line ends.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList expected;
    // Only lines marked "F " or "D " are headers; any other line in the file is ignored, and empty
    // parts are dropped by the split.
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts))
        if (line.startsWith(u"F ") || line.startsWith(u"D "))
            expected << line;
    // The file lists the date library's 44 routines first.
    expected = expected.mid(44);
    // Rebuilt in the file's own form, marker first, so the two lists compare line for line and in
    // order.
    QStringList declared;
    // Counts the entries whose HostBound flag is false.
    int routines = 0;
    // Collects each routine's name to find repeats.
    QSet<QString> names;
    for (const TScriptLibraryEntry& e : ScriptFunctionLibrary()) {
        // "D " marks entries that take open arrays and "F " marks the others, the same markers the
        // header file uses.
        declared << (e.OpenArrays ? u"D "_s : u"F "_s) + e.Header;
        // Of the 161 entries, 29 are not host-bound and the other 132 are.
        routines += e.HostBound ? 0 : 1;
        // Names are uppercased, so two headers whose names differ only in letter case count as one
        // and make the set smaller.
        names.insert(ScriptRoutineName(e.Header).toUpper());
    }
    // Order matters as well as content: the table has to list its headers in the same sequence as
    // the file.
    EXPECT_EQ(declared, expected);
    EXPECT_EQ(declared.size(), 161);
    EXPECT_EQ(routines, 29);
    // With 161 headers, a set of 161 names means no name, compared without regard to case, appears
    // twice.
    EXPECT_EQ(names.size(), 161) << "every name once";
}

// The cases of the routines that compute.
const QList<TLibraryCase>& ValueCases()
{
    using S = LibraryScript;
    // Built once on first use. Each case gives the routine name, a script body, a check on the
    // printed lines and an optional Before step. The name becomes the procedure T_<Name>, and it
    // must equal a table routine name, because OneScriptCallsEveryRoutine compares the two sets.
    static const QList<TLibraryCase> cases = {
        // --- numbers, choices and conversions ---
        {"Min",
         // Of two equal values the second comes back: +0 and -0 compare equal, their reciprocals do not.
         "var z, n: Extended; begin Print(FloatToStr(Min(2.5, 7))); Print(FloatToStr(Min(7, -2.5))); z := 0; n := -z; "
         "Print(FloatToStr(Power(Min(z, n), -1))); Print(FloatToStr(Power(Min(n, z), -1))); end;",
         [](LibraryTest&, const QStringList& out) {
             // Min(z, n) returns n, which is -0, so Power(-0, -1) gives -INF; Min(n, z) returns z,
             // which is +0, and gives INF.
             EXPECT_EQ(out, Lines({Number(2.5), Number(-2.5), u"-INF"_s, u"INF"_s}));
         }},
        {"Max",
         "var z, n: Extended; begin Print(FloatToStr(Max(2.5, 7))); Print(FloatToStr(Max(-7, -2.5))); z := 0; n := -z; "
         "Print(FloatToStr(Power(Max(z, n), -1))); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({Number(7), Number(-2.5), u"-INF"_s})); }},
        {"Ceil", "begin Print(Ceil(2.1)); Print(Ceil(-2.1)); Print(Ceil(3)); try Ceil(1e300); except on E: Exception do Print(E.Message); end; end;",
         [](LibraryTest&, const QStringList& out) {
             // Ceil(3) stays 3 because the value is already whole; Ceil(1e300) is far beyond the
             // integer range, so the call raises and the script prints the exception's message.
             EXPECT_EQ(out, Lines({u"3"_s, u"-2"_s, u"3"_s, u"Invalid floating point operation"_s}));
         }},
        {"Floor", "begin Print(Floor(2.9)); Print(Floor(-2.1)); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"2"_s, u"-3"_s})); }},
        {"Frac", "begin Print(FloatToStr(Frac(-2.25))); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({Number(-0.25)})); }},
        {"Exp", "begin Print(FloatToStr(Exp(0))); Print(FloatToStr(Exp(1))); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"1"_s, Number(std::exp(1.0))})); }},
        {"Int", "begin Print(FloatToStr(Int(-2.7))); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"-2"_s})); }},
        {"Power", "begin Print(FloatToStr(Power(2, 10))); Print(FloatToStr(Power(9, 0.5))); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"1024"_s, u"3"_s})); }},
        {"Sqrt", "begin Print(FloatToStr(Sqrt(16))); try Sqrt(-1); except on E: Exception do Print(E.ClassName); end; end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"4"_s, u"EInvalidOp"_s})); }},
        {"IfThen", "begin Print(IfThen(True, 1, 2)); Print(IfThen(False, 1, 2)); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"1"_s, u"2"_s})); }},
        {"IfThenStr", "begin Print(IfThenStr(True, 'evet', 'hayır')); Print(IfThenStr(False, 'evet', 'hayır')); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"evet"_s, u"hayır"_s})); }},
        {"VtIfThenV", "begin Print(VtIfThenV(False, 'x', 5)); Print(VtIfThenV(True, 'x', 5)); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"5"_s, u"x"_s})); }},
        {"SayiYuvarla", "begin Print(FloatToStr(SayiYuvarla(2.345, 2, 1))); Print(FloatToStr(SayiYuvarla(2.341, 2, 2))); end;",
         [](LibraryTest&, const QStringList& out) {
             // The script's mode numbers 1 and 2 have to reach the helper component as sydAsagi
             // and sydYukari for its results to equal these.
             EXPECT_EQ(out, Lines({Number(double(TVtGenelCmp::SayiYuvarla(2.345, 2, sydAsagi))),
                                   Number(double(TVtGenelCmp::SayiYuvarla(2.341, 2, sydYukari)))}));
             // Pins the numbers as well: 2.345 to two places in mode 1 gives 2.34, and 2.341 to
             // two places in mode 2 gives 2.35.
             EXPECT_EQ(out, Lines({Number(2.34), Number(2.35)}));
         }},
        {"VtFrac", "begin Print(FloatToStr(VtFrac(-12.75))); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({Number(double(TVtGenelCmp::VtFrac(-12.75)))})); }},
        {"SQLSayiCevir", "begin Print(SQLSayiCevir(1234.5)); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"1234.5"_s})); }},
        {"IsNumeric", "begin Print(IsNumeric('123')); Print(IsNumeric('12a')); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"True"_s, u"False"_s})); }},
        {"NumaraUret", "begin Print(NumaraUret(42, 6)); Print(NumaraUret(42, 0)); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"000042"_s, u"42"_s})); }},
        {"KesisenSureInt",
         "begin Print(KesisenSureInt(EncodeTime(10,0,0,0), EncodeTime(12,0,0,0), EncodeTime(11,30,0,0), EncodeTime(13,0,0,0))); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"30"_s})); }},
        {"KesisenSureExt", "begin Print(FloatToStr(KesisenSureExt(1, 2.5, 2, 4))); end;",
         [](LibraryTest&, const QStringList& out) {
             // A fraction where KesisenSureInt gives whole minutes.
             EXPECT_EQ(out, Lines({Number(double(TVtGenelCmp::KesisenSureExt(1, 2.5, 2, 4)))}));
             // 0.5 is the shared span of 1..2.5 and 2..4, from max(1, 2) = 2 to min(2.5, 4) = 2.5.
             EXPECT_EQ(out, Lines({Number(0.5)}));
         }},
        {"Random", "begin Print(Random(100)); Print(Random(1000)); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"0"_s, u"31"_s})) << "the run-time library's sequence"; },
         [](LibraryTest&) { SetRandSeed(0); }},
        {"RandomRange", "var i, n: Integer; ok: Boolean; begin ok := True; for i := 1 to 200 do begin n := RandomRange(5, 8); ok := ok and (n >= 5) and (n < 8); end; Print(ok); Print(RandomRange(3, 3)); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"True"_s, u"3"_s})); }},
        {"Randomize", "begin Randomize; Print('ok'); end;",
         [](LibraryTest&, const QStringList& out) {
             // The Before step set the seed to 0, so a nonzero seed here can only come from the
             // Randomize call in the script.
             EXPECT_EQ(out, Lines({u"ok"_s}));
             // Before is also run to set the seed back to 0 after this case.
             EXPECT_NE(RandSeed(), 0) << "seeded from the clock";
         },
         [](LibraryTest&) { SetRandSeed(0); }},
        {"VtIn", "begin Print(VtIn('b', ['a', 'b'])); Print(VtIn('B', ['a', 'b'])); Print(VtIn('a', [])); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"True"_s, u"False"_s, u"False"_s})); }},
        {"GetValueItems", "begin Print(GetValueItems('a; b ;c', 2, ';')); Print(GetValueItems('a;b', 5, ';')); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"b"_s, QString()})); }},
        {"StringToLineText", "begin Print(StringToLineText(['a', 'b', 'c'])); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"a\r\nb\r\nc"_s})); }},
        {"OrdToChar", "begin Print(OrdToChar(287) + OrdToChar(65)); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"ğA"_s})); }},
        {"Point", "var p: TPoint; begin p := Point(3, -4); Print(p.X); Print(p.Y); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"3"_s, u"-4"_s})); }},
        {"VarArrayOf", "var v: Variant; begin v := VarArrayOf([1, 'iki', 3.5]); Print(v[1]); Print(v[2]); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"iki"_s, Number(3.5)})); }},
        {"TextToShortCut", "begin Print(TextToShortCut('Ctrl+F2')); Print(TextToShortCut('Esc')); Print(TextToShortCut('Yok+Tus')); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({QString::number(0x4071), u"27"_s, u"0"_s})); }},

        // --- Turkish texts, names and codes ---
        {"SayiyiYaziyaCevir", "begin Print(SayiyiYaziyaCevir(1234.5, 2, 'TL', 'Kr')); end;",
         S::Of([](S& t, const QStringList& out) {
             // S::Of hands the lambda the LibraryScript fixture, so the expected text comes from a
             // direct call on the same helper instance, t.Genel, that the script's call goes to.
             EXPECT_EQ(out, Lines({t.Genel->SayiyiYaziyaCevir(1234.5, 2, u"TL"_s, u"Kr"_s)}));
         })},
        {"SayiyiYaziyaCevirEng", "begin Print(SayiyiYaziyaCevirEng(21.05, 2, 'USD', 'cents')); end;",
         [](LibraryTest&, const QStringList& out) {
             // The method is static, so this check needs no fixture.
             EXPECT_EQ(out, Lines({TVtGenelCmp::SayiyiYaziyaCevirEng(21.05, 2, u"USD"_s, u"cents"_s)}));
         }},
        {"SureyiYaziyaCevir", "begin Print(SureyiYaziyaCevir(90061)); end;",
         S::Of([](S& t, const QStringList& out) { EXPECT_EQ(out, Lines({t.Genel->SureyiYaziyaCevir(90061)})); })},
        {"AnalizGunBul",
         "var y: TDateTime; begin y := EncodeDate(2024, 1, 1) + 0.5; Print(AnalizGunBul(2, EncodeDate(2024, 3, 15) + 0.75, y)); Print(y = EncodeDate(2024, 1, 1) + 0.5); end;",
         S::Of([](S& t, const QStringList& out) {
             // The script passes both dates with times of day added (+0.75 and +0.5), but the
             // expected value uses whole dates, so the check holds only if the time part does not
             // change the result.
             TDateTime end = EncodeDate(2024, 1, 1);
             // The second line, True, shows that the script's y keeps its value after the call.
             EXPECT_EQ(out, Lines({t.Genel->AnalizGunBul(2, EncodeDate(2024, 3, 15), end), u"True"_s}));
         })},
        {"AnalizGunBulDB", "begin Print(AnalizGunBulDB('32024002')); end;",
         S::Of([](S& t, const QStringList& out) { EXPECT_EQ(out, Lines({t.Genel->AnalizGunBulDB(u"32024002"_s)})); })},
        {"VtUpperCase", "begin Print(VtUpperCase('ışık iğne')); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({TVtGenelCmp::VtUpperCase(u"ışık iğne"_s)})); }},
        {"FUPEng", "begin Print(FUPEng('çağrı şişe''x')); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({TVtGenelCmp::FUPEng(u"çağrı şişe'x"_s)})); }},
        {"AdSoyadAyir", "begin Print(AdSoyadAyir('Ali Veli Can', 1)); Print(AdSoyadAyir('Ali Veli Can', 2)); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"Ali Veli"_s, u"Can"_s})); }},
        {"CheckTCNoA", "begin Print(CheckTCNoA('10000000146')); Print(CheckTCNoA('10000000147')); end;",
         [](LibraryTest&, const QStringList& out) {
             // The first expected value comes from the component's own check, and the second is
             // fixed: changing the last digit from 6 to 7 must make the number fail.
             EXPECT_EQ(out, Lines({TVtGenelCmp::CheckTCNoA(u"10000000146"_s) ? u"True"_s : u"False"_s, u"False"_s}));
         }},
        {"CepTelKontrol", "begin Print(CepTelKontrol('0532 123 45 67')); end;",
         S::Of([](S& t, const QStringList& out) { EXPECT_EQ(out, Lines({t.Genel->CepTelKontrol(u"0532 123 45 67"_s)})); })},
        {"CepTelHarfDuzelt", "begin Print(CepTelHarfDuzelt('Çiğdem <b> & Şule')); end;",
         [](LibraryTest&, const QStringList& out) {
             // The input mixes Turkish letters with '<', '>' and '&', so the expected text
             // captures how the component treats both kinds of character.
             EXPECT_EQ(out, Lines({TVtGenelCmp::CepTelHarfDuzelt(u"Çiğdem <b> & Şule"_s)}));
         }},
        {"_", "begin Print(_('Kaydet')); end;",
         S::Of([](S& t, const QStringList& out) { EXPECT_EQ(out, Lines({t.Genel->_(u"Kaydet"_s)})); })},
        {"Base64Encode", "begin Print(Base64Encode('Ağ')); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"QcSf"_s})) << "the UTF-8 bytes 41 C4 9F"; }},
        {"Base64Decode", "begin Print(Base64Decode('QcSf')); Print(Base64Decode('Qc' + #13#10 + 'Sf')); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"Ağ"_s, u"Ağ"_s})); }},
        {"MadSifrele", "var s: AnsiString; begin s := MadSifrele('gizli', 'parola'); Print(s <> 'gizli'); Print(MadSifreCoz(s, 'parola')); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"True"_s, u"gizli"_s})); }},
        {"MadSifreCoz", "begin Print(MadSifreCoz(MadSifrele('metin', 'p'), 'p')); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"metin"_s})); }},

        // --- dates and times ---
        {"YearOf", "begin Print(YearOf(EncodeDate(2024, 2, 29) + 0.5)); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"2024"_s})); }},
        {"MonthOf", "begin Print(MonthOf(EncodeDate(2024, 2, 29))); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"2"_s})); }},
        {"WeekOf", "begin Print(WeekOf(EncodeDate(2024, 2, 29))); Print(WeekOf(EncodeDate(2021, 1, 1))); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"9"_s, u"53"_s})); }},
        {"DayOf", "begin Print(DayOf(EncodeDate(2024, 2, 29))); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"29"_s})); }},
        {"HourOf", "begin Print(HourOf(EncodeTime(13, 45, 30, 250))); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"13"_s})); }},
        {"MinuteOf", "begin Print(MinuteOf(EncodeTime(13, 45, 30, 250))); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"45"_s})); }},
        {"SecondOf", "begin Print(SecondOf(EncodeTime(13, 45, 30, 250))); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"30"_s})); }},
        {"MilliSecondOf", "begin Print(MilliSecondOf(EncodeTime(13, 45, 30, 250))); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"250"_s})); }},
        {"GetServerDate", "begin Print(FloatToStr(GetServerDate(Conn))); end;",
         S::Of([](S& t, const QStringList& out) {
             // Exactly one printed line is needed before out[0] can be read.
             ASSERT_EQ(out.size(), 1);
             // The direct call runs after the script, so the two times may differ; the tolerance
             // is 2 seconds expressed as a fraction of a day, 2 / 86400.
             EXPECT_NEAR(StrToFloat(out[0]), double(t.Genel->GetServerDate(&t.Conn)), 2.0 / 86400);
         })},
        {"GetTickCount", "begin Print(GetTickCount); end;",
         [](LibraryTest&, const QStringList& out) {
             // The tick count is printed as a whole number of milliseconds and compared as a
             // 64-bit value.
             ASSERT_EQ(out.size(), 1);
             // The script read its tick before this one was read, so its value cannot be larger.
             EXPECT_LE(out[0].toLongLong(), qint64(win::GetTickCount()));
             // The script's tick must also be less than 10000 ms older than the tick read now.
             EXPECT_GT(out[0].toLongLong() + 10000, qint64(win::GetTickCount()));
         }},

        // --- folders and files ---
        {"ProgramDizini", "begin Print(ProgramDizini); end;",
         S::Of([](S& t, const QStringList& out) { EXPECT_EQ(out, Lines({t.Program()})); })},
        {"DataDizini", "begin Print(DataDizini); end;",
         S::Of([](S& t, const QStringList& out) { EXPECT_EQ(out, Lines({t.Genel->DataDizini()})); })},
        {"WindowsTempDizini", "begin Print(WindowsTempDizini); end;",
         S::Of([](S& t, const QStringList& out) { EXPECT_EQ(out, Lines({t.Genel->WindowsTempDizini()})); })},
        {"TempDizini", "begin Print(TempDizini); end;",
         S::Of([](S& t, const QStringList& out) { EXPECT_EQ(out, Lines({t.Genel->TempDizini()})); })},
        {"TempFileDizini", "begin Print(TempFileDizini); end;",
         S::Of([](S& t, const QStringList& out) { EXPECT_EQ(out, Lines({t.Genel->TempFileDizini()})); })},
        {"IniDizini", "begin Print(IniDizini); end;",
         S::Of([](S& t, const QStringList& out) { EXPECT_EQ(out, Lines({t.Genel->IniDizini()})); })},
        {"UtilsDizini", "begin Print(UtilsDizini); end;",
         S::Of([](S& t, const QStringList& out) { EXPECT_EQ(out, Lines({t.Genel->UtilsDizini()})); })},
        {"FormAyarDizini", "begin Print(FormAyarDizini); end;",
         S::Of([](S& t, const QStringList& out) { EXPECT_EQ(out, Lines({t.Genel->FormAyarDizini()})); })},
        {"KisayolDizini", "begin Print(KisayolDizini); end;",
         S::Of([](S& t, const QStringList& out) { EXPECT_EQ(out, Lines({t.Genel->KisayolDizini()})); })},
        {"RaporDizini", "begin Print(RaporDizini); end;",
         S::Of([](S& t, const QStringList& out) { EXPECT_EQ(out, Lines({t.Genel->RaporDizini()})); })},
        {"GridDizini", "begin Print(GridDizini); end;",
         S::Of([](S& t, const QStringList& out) { EXPECT_EQ(out, Lines({t.Genel->GridDizini()})); })},
        {"RaporIniDizini", "begin Print(RaporIniDizini); end;",
         S::Of([](S& t, const QStringList& out) { EXPECT_EQ(out, Lines({t.Genel->RaporIniDizini()})); })},
        {"DefDizaynDizini", "begin Print(DefDizaynDizini); end;",
         S::Of([](S& t, const QStringList& out) { EXPECT_EQ(out, Lines({t.Genel->DefDizaynDizini()})); })},
        {"StringSaveToFile", "begin StringSaveToFile('bir' + #13#10 + 'ğ', 'C:\\Veri\\ansi.txt'); end;",
         S::Of([](S& t, const QStringList& out) {
             // The script prints nothing, so any output is unexpected; the joined output is shown
             // when this fails.
             EXPECT_TRUE(out.isEmpty()) << out.join(u" | ").toStdString();
             EXPECT_EQ(S::ReadFile(t.DriveC(u"Veri/ansi.txt"_s)), QByteArray("bir\r\n\xF0\r\n")) << "the ANSI code page";
         })},
        {"StringSaveToFileUTF8", "begin StringSaveToFileUTF8('satır1' + #10 + 'satır2', 'C:\\Veri\\utf8.txt'); end;",
         S::Of([](S& t, const QStringList& out) {
             // The same check as above: nothing printed, and the output shown on failure.
             EXPECT_TRUE(out.isEmpty()) << out.join(u" | ").toStdString();
             // The last line gets its line break too, after the byte-order mark.
             EXPECT_EQ(S::ReadFile(t.DriveC(u"Veri/utf8.txt"_s)), QByteArray("\xEF\xBB\xBFsat\xC4\xB1r1\r\nsat\xC4\xB1r2\r\n"));
         })},
        {"CopyDirectory", "begin Print(CopyDirectory('C:\\Veri', 'C:\\Kopya')); Print(CopyDirectory('C:\\Yok', 'C:\\Kopya2')); Print(CopyDirectory('Q:\\Veri', 'C:\\K3')); end;",
         S::Of([](S& t, const QStringList& out) {
             // An existing source folder gives True, a missing source folder gives False, and a
             // source on the unknown drive Q: gives False.
             EXPECT_EQ(out, Lines({u"True"_s, u"False"_s, u"False"_s}));
             // The Alt subfolder, with its file y.txt holding "alt", arrives in the copy, so
             // subfolders are copied too.
             EXPECT_EQ(S::ReadFile(t.DriveC(u"Kopya/Alt/y.txt"_s)), "alt");
         })},
        {"MoveDirectory", "begin CopyDirectory('C:\\Veri', 'C:\\Tasinacak'); Print(MoveDirectory('C:\\Tasinacak', 'C:\\Tasindi')); end;",
         S::Of([](S& t, const QStringList& out) {
             // The folder to move is first made by CopyDirectory inside the same script, so this
             // case depends on that routine working.
             EXPECT_EQ(out, Lines({u"True"_s}));
             // After a move the source folder is gone, not merely emptied.
             EXPECT_FALSE(QFile::exists(t.DriveC(u"Tasinacak"_s)));
             // The moved folder keeps the file contents that were copied from Veri.
             EXPECT_EQ(S::ReadFile(t.DriveC(u"Tasindi/x.txt"_s)), "veri");
         })},
        {"DeleteDirectory", "begin CopyDirectory('C:\\Veri', 'C:\\Silinecek'); Print(DeleteDirectory('C:\\Silinecek', False)); Print(DeleteDirectory('C:\\Silinecek', False)); end;",
         S::Of([](S& t, const QStringList& out) {
             // The second delete of the same folder returns False because the folder no longer
             // exists.
             EXPECT_EQ(out, Lines({u"True"_s, u"False"_s}));
             // The folder itself is removed, not only the files inside it.
             EXPECT_FALSE(QFile::exists(t.DriveC(u"Silinecek"_s)));
         })},
        {"PathExtractPathDepth", "begin Print(PathExtractPathDepth('C:\\A\\B\\f.txt', 1)); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"C:\\A\\"_s})); }},
        {"PathGetDepth", "begin Print(PathGetDepth('C:\\A\\B\\f.txt')); Print(PathGetDepth('C:\\Veri\\Alt')); end;",
         [](LibraryTest&, const QStringList& out) { EXPECT_EQ(out, Lines({u"2"_s, u"2"_s})); }},
        {"FileCopy", "begin Print(FileCopy('C:\\Veri\\x.txt', 'C:\\Veri\\Alt', False)); Print(FileCopy('C:\\Veri\\x.txt', 'C:\\Veri\\Alt\\y.txt', False)); Print(FileCopy('C:\\Veri\\x.txt', 'C:\\Veri\\Alt\\y.txt', True)); end;",
         S::Of([](S& t, const QStringList& out) {
             // Copying onto the folder Alt succeeds, copying onto the existing Alt\y.txt with
             // False fails, and copying onto it again with True succeeds.
             EXPECT_EQ(out, Lines({u"True"_s, u"False"_s, u"True"_s}));
             // A folder given as the target receives the file under its own name, x.txt.
             EXPECT_EQ(S::ReadFile(t.DriveC(u"Veri/Alt/x.txt"_s)), "veri");
             // y.txt, which the fixture fills with "alt", now holds "veri", so the call with True
             // overwrote it.
             EXPECT_EQ(S::ReadFile(t.DriveC(u"Veri/Alt/y.txt"_s)), "veri");
         })},
    };
    // The reference stays valid because the list is a function-local static.
    return cases;
}

// Every routine's case, in the order the script runs them.
const QList<TLibraryCase>& Cases()
{
    // The value cases come first and the host cases follow; this order decides both the order of
    // the procedures in the script and the order they run in.
    static const QList<TLibraryCase> cases = ValueCases() + test::HostCases();
    return cases;
}

// The script: the helpers the cases use, then one procedure per routine.
QString LibraryScriptText()
{
    // The helper procedures and functions that host cases use as event handlers or call targets
    // are written ahead of every T_ procedure.
    QString text = QStringLiteral(
        "procedure ProbeChanged(Sender: TObject);\nbegin\n  Print('changed ' + TComponent(Sender).Name);\nend;\n\n"
        "procedure ToolClicked(Sender: TObject);\nbegin\n  Print('clicked ' + TToolButton(Sender).Caption);\nend;\n\n"
        "procedure ProbeOther(Sender: TObject);\nbegin\n  Print('other');\nend;\n\n"
        "function Topla(A, B: Integer): Integer;\nbegin\n  Result := A + B;\nend;\n\n"
        "function Dogru: Boolean;\nbegin\n  Result := True;\nend;\n\n");
    // Each body is a complete var/begin/end block, so prefixing the header line gives a whole
    // procedure; the case "_" becomes T__. The body is read as UTF-8 for its Turkish letters, and
    // the name as Latin-1.
    for (const TLibraryCase& c : Cases())
        text += QStringLiteral("procedure T_%1;\n%2\n\n").arg(QLatin1StringView(c.Name), QString::fromUtf8(c.Body));
    // All cases go into a single text, so a syntax error in one body stops every case from
    // running.
    return text;
}

// First checks that the cases cover exactly the table's routines, then compiles the script once
// and runs each T_ procedure in turn, checking what it printed.
TEST_F(LibraryScript, OneScriptCallsEveryRoutine)
{
    // Names are uppercased on both sides, so comparing the sets ignores letter case.
    QSet<QString> covered;
    for (const TLibraryCase& c : Cases())
        covered.insert(QString::fromLatin1(c.Name).toUpper());
    // Built from the same table the header test reads.
    QSet<QString> names;
    for (const TScriptLibraryEntry& e : ScriptFunctionLibrary())
        names.insert(ScriptRoutineName(e.Header).toUpper());
    // The sets are equal only when no routine lacks a case and no case names something outside the
    // table.
    EXPECT_EQ(covered, names);

    // The script is compiled once for all cases, so anything a case leaves behind in the compiled
    // script is still there when the next case runs.
    Compile(LibraryScriptText());
    for (const TLibraryCase& c : Cases()) {
        // Failures inside the check are tagged with the case's name.
        SCOPED_TRACE(c.Name);
        // This reset and the ones below clear what the previous case recorded, so each check sees
        // only its own case's effects.
        Hooked.clear();
        Shell->Calls.clear();
        // Shell calls report success unless the case's Before step changes that, which it can do
        // because Before runs after these resets.
        Shell->ShellResult = true;
        WMessages.clear();
        // The Random and Randomize cases use Before to set the seed to 0 before their procedure
        // runs.
        if (c.Before)
            c.Before(*this);
        // Run returns the lines the procedure printed, in order.
        const QStringList out = Run(QStringLiteral("T_%1").arg(QLatin1StringView(c.Name)));
        // The check runs before Driver is reset, so it can still look at Driver.
        c.Check(*this, out);
        // Driver is reset once the check is done.
        Driver.reset();
    }
}

}  // namespace
}  // namespace vt
