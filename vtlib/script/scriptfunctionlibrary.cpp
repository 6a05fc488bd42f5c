// The library's table: every routine's header text as the compiler reads it, and its binding.
#include "vtlib/script/scriptfunctionlibrary.h"
#include "vtlib/script/scriptlibrary_p.h"

#include "vtlib/script/declareclass.h"
#include "vtlib/script/f_logscrf.h"
#include "vtlib/script/helper.h"
#include "vtlib/script/importclass.h"
#include "vtlib/script/scriptdatelibrary.h"
#include "vtlib/script/textcells.h"
#include "vtlib/script/tointclass.h"
#include "vtlib/script/vtcalchelperevent.h"

#include "vtlib/core/data/vtadquery.h"
#include "vtlib/genel/vtgenelcmp.h"

#include "platform/db/dbrtti.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/fields.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/dateutils.h"
#include "platform/rtl/destroyerrorscope.h"
#include "platform/rtl/random.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtti/classregistry.h"
#include "platform/rtti/typinfo.h"
#include "platform/script/compiler.h"
#include "platform/script/exec.h"
#include "platform/script/fpchecks.h"
#include "platform/script/scripterror.h"
#include "platform/vcl/clipboard.h"
#include "platform/vcl/column.h"
#include "platform/vcl/dbgrid.h"
#include "platform/vcl/messagebox.h"
#include "platform/vcl/shortcut.h"
#include "platform/win/shellfileops.h"
#include "platform/win/tickcount.h"

#include <cmath>

namespace vt {

namespace {

using namespace scriptlib;
using script::Bind;

// One library entry. The helpers below always leave one of the two procedure fields empty. Routine
// is a procedure shared by every host. Host is a maker that builds a procedure bound to one
// TVtPascalScript when that host registers at run time. OpenArrays makes the compiler declare the
// header with AddDelphiFunction instead of AddFunction.
struct TRow {
    const char* Header;
    bool OpenArrays;
    script::TPSNativeProc Routine;
    THostProcMaker Host;
};

// A float result the run-time library refuses (the root of a negative number): its invalid
// operation error, not a NaN.
double Checked(double AValue)
{
    // std::sqrt of a negative number yields NaN. Throwing EInvalidOp here makes Sqrt(-1) fail in
    // the script instead of returning NaN. Only NaN is tested, so an infinity passes through
    // unchanged.
    if (std::isnan(AValue))
        throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
    return AValue;
}

// A whole float as an Integer, as the run-time library's Trunc and the cast to Integer give it:
// outside the 64-bit range (or NaN) its invalid operation error, else the low 32 bits.
int IntegerOf(double AValue)
{
    // The test is written as a negated range so that NaN also throws, because every comparison
    // with NaN is false. The bounds are -2^63 and 2^63 as doubles, and both are themselves
    // rejected by the strict comparisons.
    if (!(AValue > -9223372036854775808.0 && AValue < 9223372036854775808.0))
        throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
    // The value goes to 64 bits first, then only the low 32 bits are kept. 4294967297.0 gives 1,
    // and 2147483648.0 gives quint32 2147483648, read as int -2147483648, rather than raising a
    // range error.
    return int(quint32(qint64(AValue)));
}

// Among Routine rows, only VarArrayOf passes AOpenArrays as true.
TRow Routine(const char* AHeader, script::TPSNativeProc AProc, bool AOpenArrays = false)
{
    // The maker is left empty, so the run-time registration hands AProc unchanged to every host.
    return {AHeader, AOpenArrays, std::move(AProc), {}};
}

TRow Host(const char* AHeader, THostProcMaker AMaker, bool AOpenArrays = false)
{
    // The procedure is left empty. A procedure exists only once a host registers and AMaker is
    // called with it.
    return {AHeader, AOpenArrays, {}, std::move(AMaker)};
}

TRow HostArrays(const char* AHeader, THostProcMaker AMaker)
{
    // Shorthand for a host row that the compiler declares through AddDelphiFunction.
    return Host(AHeader, std::move(AMaker), true);
}

QWidget* Widget(const TScriptRef& AObject)
{
    // Used by the rows that pass a TControl or TWinControl argument on to widget-based calls.
    return ObjectArg<QWidget>(AObject);
}

db::TADConnection* Connection(const TScriptRef& AObject)
{
    // The connection argument of the data-access rows, read as a db::TADConnection.
    return ObjectArg<db::TADConnection>(AObject);
}

// A list argument passed on to an operation that takes several: none for nil.
template <class T>
QList<T*> One(T* AItem)
{
    // A nil TStringList argument gives an empty list, not a list holding one null, so the
    // operation sees no items at all.
    return AItem ? QList<T*>{AItem} : QList<T*>{};
}

// The whole library as one table. The compiler registration, the run-time registration and
// ScriptFunctionLibrary all walk it, so a header and its binding are always added together and in
// the same order.
const QList<TRow>& Rows()
{
    // Built once on first use and shared by every host. Bind and HostBind lambdas take their
    // arguments in the order the header declares them, with HostBind's host first. The numeric
    // rows keep run-time library results: Ceil(-2.1) gives -2 and Floor(-2.1) gives -3 through
    // IntegerOf, and Frac(-2.5) is -0.5 because it subtracts the truncated part. Min(NaN, 1)
    // returns 1 while Min(1, NaN) returns NaN, since a comparison with NaN is false.
    static const QList<TRow> rows = {
        // --- numbers, choices and conversions ---
        Host("function Min(const A, B:Extended):Extended;",
             HostBind([](TVtPascalScript&, double a, double b) { return a < b ? a : b; })),
        Host("function Max(const A, B:Extended):Extended;",
             HostBind([](TVtPascalScript&, double a, double b) { return a > b ? a : b; })),
        Routine("function Ceil(const X:Extended):Integer;", Bind([](double x) { return IntegerOf(std::ceil(x)); })),
        Routine("function Floor(const X:Extended):Integer;", Bind([](double x) { return IntegerOf(std::floor(x)); })),
        Routine("function Frac(const X:Extended):Extended;", Bind([](double x) { return x - std::trunc(x); })),
        // A result beyond a Double is the run-time library's overflow error, as the engine's own
        // arithmetic raises it, never an infinity.
        Routine("function Exp(const X:Extended):Extended;", Bind([](double x) { return script::CheckedFloat(std::exp(x), x); })),
        Routine("function Int(const X:Extended):Extended;", Bind([](double x) { return std::trunc(x); })),
        Routine("function Power(const Base, Exponent:Extended):Extended; overload;",
                Bind([](double b, double e) {
                    // r is computed once for both branches. Power(2, 10) gives 1024 through the
                    // check, while Power(0, -2) skips it and returns +infinity.
                    const double r = std::pow(b, e);
                    // A negative power of zero is an infinity of the zero's sign, as the engine's own Power gives it.
                    return b == 0 && e < 0 ? r : script::CheckedFloat(r, b, e);
                })),
        Routine("function Sqrt(const X:Extended):Extended;", Bind([](double x) { return Checked(std::sqrt(x)); })),
        Routine("function IfThen(AValue:Boolean; const ATrue:Integer; const AFalse:Integer):Integer;",
                Bind([](bool v, int t, int f) { return v ? t : f; })),
        Routine("function IfThenStr(AValue: Boolean; const ATrue: string;  AFalse: string): string;",
                Bind([](bool v, const QString& t, const QString& f) { return v ? t : f; })),
        Host("Function VtIfThenV(AValue:Boolean; Const ATrue,AFalse:Variant):Variant;",
             HostBind([](TVtPascalScript&, bool v, const Variant& t, const Variant& f) { return TVtGenelCmp::VtIfThenV(v, t, f); })),
        Host("function SayiYuvarla(GelSayi, Hassasiyet:Extended; YuvarlamaTuru:Integer):Extended;",
             HostBind([](TVtPascalScript&, double sayi, double hassasiyet, int tur) {
                 // tur is narrowed to quint8 before it becomes TSayiYuvarlaDrmA, so only its low
                 // byte counts: 257 is read as 1. The helper's result is converted to double for
                 // the Extended result.
                 return double(TVtGenelCmp::SayiYuvarla(sayi, hassasiyet, TSayiYuvarlaDrmA(quint8(tur))));
             })),
        Host("Function VtFrac(Value:Extended):Extended;",
             HostBind([](TVtPascalScript&, double v) { return double(TVtGenelCmp::VtFrac(v)); })),
        Host("Function SQLSayiCevir(Value:Extended):String;",
             HostBind([](TVtPascalScript&, double v) { return TVtGenelCmp::SQLSayiCevir(v); })),
        Host("Function IsNumeric(aValue:String):Boolean;",
             HostBind([](TVtPascalScript&, const QString& v) { return TVtGenelCmp::IsNumeric(v); })),
        Host("Function NumaraUret(Numara:Extended;BasSay:Integer):String;",
             HostBind([](TVtPascalScript&, double n, int bas) { return TVtGenelCmp::NumaraUret(n, bas); })),
        Host("Function KesisenSureInt(Baslangic1, Bitis1, Baslangic2, Bitis2:TDateTime):Integer;",
             HostBind([](TVtPascalScript&, double b1, double e1, double b2, double e2) {
                 // The four TDateTime arguments arrive as doubles and are passed straight through;
                 // the helper's result is returned as the Integer.
                 return TVtGenelCmp::KesisenSureInt(b1, e1, b2, e2);
             })),
        Host("Function KesisenSureExt(Baslangic1, Bitis1, Baslangic2, Bitis2:Extended):Extended;",
             HostBind([](TVtPascalScript&, double b1, double e1, double b2, double e2) {
                 // Differs from KesisenSureInt only in the helper called and in converting its
                 // result to double for the Extended result.
                 return double(TVtGenelCmp::KesisenSureExt(b1, e1, b2, e2));
             })),
        Host("function Random(const ARange:Integer):Integer;", HostBind([](TVtPascalScript&, int range) { return Random(range); })),
        Host("function RandomRange(const AFrom,ATo:Integer):Integer;",
             HostBind([](TVtPascalScript&, int from, int to) { return RandomRange(from, to); })),
        Host("procedure Randomize;", HostBind([](TVtPascalScript&) { Randomize(); })),
        HostArrays("function VtIn(Value: String; InValue: Array Of String): Boolean;",
                   HostBind([](TVtPascalScript&, const QString& v, const QStringList& in) { return TVtGenelCmp::VtIn(v, in); })),
        Host("function GetValueItems(AValue: String; ItemIndex: Integer; AAyrac: String): String;",
             HostBind([](TVtPascalScript&, const QString& v, int i, const QString& ayrac) {
                 return TVtGenelCmp::GetValueItems(v, i, ayrac);
             })),
        HostArrays("function StringToLineText(AValue: Array of String): String;",
                   HostBind([](TVtPascalScript&, const QStringList& v) { return v.join(QStringLiteral("\r\n")); })),
        Host("function OrdToChar(AKeyVal: Integer): Char;",
             HostBind([](TVtPascalScript&, int code) { return QChar(char16_t(code)); })),
        Host("function Point(AX, AY: Integer): TPoint;", HostCall([](TVtPascalScript&, TPSCallContext& c) {
                 // Point writes the result record's fields by name, so the TPoint record declared
                 // in RegisterScriptFunctionLibraryCompiler must keep the fields X and Y. Point(3,
                 // 4) sets X to 3 and Y to 4.
                 c.Result().FieldByName(QStringLiteral("X")).SetInt64(c.Int(0));
                 c.Result().FieldByName(QStringLiteral("Y")).SetInt64(c.Int(1));
             })),
        Routine("function VarArrayOf(const Values: array of Variant): Variant;",
                Bind([](const QList<Variant>& values) { return VarArrayOf(values); }), true),
        Host("function TextToShortCut(Text: string): Integer;",
             HostBind([](TVtPascalScript&, const QString& text) { return int(vcl::TextToShortCut(text)); })),

        // --- Turkish texts, names and codes ---
        Host("Function SayiyiYaziyaCevir(Sayi:Extended; ParaOran:Integer; ParaSimge, KurusSimge:String):String;",
             HostBind([](TVtPascalScript& h, double sayi, int oran, const QString& para, const QString& kurus) {
                 // Genel receives the host and the routine's own name. SayiyiYaziyaCevirEng, just
                 // below, calls TVtGenelCmp statically instead and does not go through Genel.
                 return Genel(h, "SayiyiYaziyaCevir").SayiyiYaziyaCevir(sayi, oran, para, kurus);
             })),
        Host("Function SayiyiYaziyaCevirEng(Sayi:Extended; ParaOran:Integer;ParaSimge,KurusSimge:String):String;",
             HostBind([](TVtPascalScript&, double sayi, int oran, const QString& para, const QString& kurus) {
                 // Same arguments as SayiyiYaziyaCevir, passed in the same order.
                 return TVtGenelCmp::SayiyiYaziyaCevirEng(sayi, oran, para, kurus);
             })),
        Host("Function SureyiYaziyaCevir(aSaniye:Integer):String;",
             HostBind([](TVtPascalScript& h, int saniye) { return Genel(h, "SureyiYaziyaCevir").SureyiYaziyaCevir(saniye); })),
        Host("function AnalizGunBul(Analiz:Integer; Tarih, YilSira:TDateTime):String;",
             HostBind([](TVtPascalScript& h, int analiz, double tarih, double yilSira) {
                 // The helper's period end goes into a copy: the script's YilSira stays as it was.
                 TDateTime end = std::trunc(yilSira);
                 // Both dates are cut to whole days before the call: a Tarih of 45000.75 is passed
                 // as 45000. std::trunc rounds toward zero, so -1.5 becomes -1.
                 return Genel(h, "AnalizGunBul").AnalizGunBul(analiz, std::trunc(tarih), end);
             })),
        Host("Function AnalizGunBulDB(Value:String):String;",
             HostBind([](TVtPascalScript& h, const QString& v) { return Genel(h, "AnalizGunBulDB").AnalizGunBulDB(v); })),
        Host("Function VtUpperCase(Value:String):String;",
             HostBind([](TVtPascalScript&, const QString& v) { return TVtGenelCmp::VtUpperCase(v); })),
        Host("Function FUPEng(AStr:String):String;", HostBind([](TVtPascalScript&, const QString& v) { return TVtGenelCmp::FUPEng(v); })),
        Host("Function AdSoyadAyir(Str:String; DonusTipi:SmallInt):String;",
             HostBind([](TVtPascalScript&, const QString& s, qint16 tip) { return TVtGenelCmp::AdSoyadAyir(s, tip); })),
        Host("Function CheckTCNoA(TCNo:String):Boolean;",
             HostBind([](TVtPascalScript&, const QString& no) { return TVtGenelCmp::CheckTCNoA(no); })),
        Host("Function CepTelKontrol(CepTel: String): String;",
             HostBind([](TVtPascalScript& h, const QString& tel) { return Genel(h, "CepTelKontrol").CepTelKontrol(tel); })),
        Host("Function CepTelHarfDuzelt(AStr: String): String;",
             HostBind([](TVtPascalScript&, const QString& s) { return TVtGenelCmp::CepTelHarfDuzelt(s); })),
        Host("Function _(Value:String):String;", HostBind([](TVtPascalScript& h, const QString& v) { return Genel(h, "_")._(v); })),
        Host("function Base64Encode(const Input : AnsiString) : AnsiString;", HostBind([](TVtPascalScript&, const QString& input) {
                 // The text is turned into UTF-8 bytes before Base64. The Base64 output is plain
                 // ASCII, so fromLatin1 reads it exactly: "é" becomes the bytes C3 A9 and then
                 // "w6k=".
                 return QString::fromLatin1(input.toUtf8().toBase64());
             })),
        Host("function Base64Decode(const Input : AnsiString) : AnsiString;", HostBind([](TVtPascalScript&, const QString& input) {
                 // Characters outside the alphabet (line breaks) are skipped.
                 const QString text = QString::fromUtf8(QByteArray::fromBase64(input.toLatin1()));
                 // The decoded bytes are read as UTF-8, then sent through ToAnsi and back through
                 // FromAnsi. The result keeps only what survives that round trip.
                 return FromAnsi(ToAnsi(text));
             })),
        Host("Function MadSifrele(DataStr:AnsiString;PasswordStr:AnsiString):AnsiString;",
             HostBind([](TVtPascalScript&, const QString& data, const QString& password) {
                 // Both texts are passed unchanged to the static helper; MadSifreCoz below takes
                 // the same pair.
                 return TVtGenelCmp::MadSifrele(data, password);
             })),
        Host("Function MadSifreCoz(DataStr:AnsiString;PasswordStr:AnsiString):AnsiString;",
             HostBind([](TVtPascalScript&, const QString& data, const QString& password) {
                 return TVtGenelCmp::MadSifreCoz(data, password);
             })),

        // --- dates and times ---
        Routine("function YearOf(const AValue: TDateTime): Word;", Bind([](double v) { return YearOf(v); })),
        Routine("function MonthOf(const AValue: TDateTime): Word;", Bind([](double v) { return MonthOf(v); })),
        Routine("function WeekOf(const AValue: TDateTime): Word;", Bind([](double v) { return WeekOf(v); })),
        Routine("function DayOf(const AValue: TDateTime): Word;", Bind([](double v) { return DayOf(v); })),
        Routine("function HourOf(const AValue: TDateTime): Word;", Bind([](double v) { return HourOf(v); })),
        Routine("function MinuteOf(const AValue: TDateTime): Word;", Bind([](double v) { return MinuteOf(v); })),
        Routine("function SecondOf(const AValue: TDateTime): Word;", Bind([](double v) { return SecondOf(v); })),
        Routine("function MilliSecondOf(const AValue: TDateTime): Word;", Bind([](double v) { return MilliSecondOf(v); })),
        Host("Function GetServerDate(Connection:TObject):TDateTime;", HostBind([](TVtPascalScript& h, const TScriptRef& c) {
                 // The connection argument goes through DBLinkArg, not Connection. The helper's
                 // date is returned as a double TDateTime.
                 return double(Genel(h, "GetServerDate").GetServerDate(DBLinkArg(c)));
             })),
        Routine("function GetTickCount: Cardinal;", Bind([] { return win::GetTickCount(); })),

        // --- folders and files ---
        Host("Function ProgramDizini:String;", HostBind([](TVtPascalScript& h) { return Genel(h, "ProgramDizini").ProgramDizini(); })),
        Host("Function DataDizini:String;", HostBind([](TVtPascalScript& h) { return Genel(h, "DataDizini").DataDizini(); })),
        Host("Function WindowsTempDizini:String;",
             HostBind([](TVtPascalScript& h) { return Genel(h, "WindowsTempDizini").WindowsTempDizini(); })),
        Host("Function TempDizini:String;", HostBind([](TVtPascalScript& h) { return Genel(h, "TempDizini").TempDizini(); })),
        Host("Function TempFileDizini:String;",
             HostBind([](TVtPascalScript& h) { return Genel(h, "TempFileDizini").TempFileDizini(); })),
        Host("Function IniDizini:String;", HostBind([](TVtPascalScript& h) { return Genel(h, "IniDizini").IniDizini(); })),
        Host("Function UtilsDizini:String;", HostBind([](TVtPascalScript& h) { return Genel(h, "UtilsDizini").UtilsDizini(); })),
        Host("Function FormAyarDizini:String;",
             HostBind([](TVtPascalScript& h) { return Genel(h, "FormAyarDizini").FormAyarDizini(); })),
        Host("Function KisayolDizini:String;", HostBind([](TVtPascalScript& h) { return Genel(h, "KisayolDizini").KisayolDizini(); })),
        Host("Function RaporDizini:String;", HostBind([](TVtPascalScript& h) { return Genel(h, "RaporDizini").RaporDizini(); })),
        Host("Function GridDizini:String;", HostBind([](TVtPascalScript& h) { return Genel(h, "GridDizini").GridDizini(); })),
        Host("Function RaporIniDizini:String;",
             HostBind([](TVtPascalScript& h) { return Genel(h, "RaporIniDizini").RaporIniDizini(); })),
        Host("Function DefDizaynDizini:String;",
             HostBind([](TVtPascalScript& h) { return Genel(h, "DefDizaynDizini").DefDizaynDizini(); })),
        Host("Procedure StringSaveToFile(Str, FileName:String);", HostBind([](TVtPascalScript&, const QString& s, const QString& f) {
                 // The file name goes through ScriptPath before the write; StringSaveToFileUTF8
                 // below does the same with its own writer.
                 TVtGenelCmp::StringSaveToFile(s, ScriptPath(f));
             })),
        Host("Procedure StringSaveToFileUTF8(Str, FileName:String);",
             HostBind([](TVtPascalScript&, const QString& s, const QString& f) { StringSaveToFileUTF8(s, ScriptPath(f)); })),
        Routine("function CopyDirectory(ExistingDirectoryName, NewDirectoryName: string): Boolean;",
                Bind([](const QString& from, const QString& to) {
                    // Both paths go through ScriptPathOrEmpty, as they do in MoveDirectory,
                    // DeleteDirectory and FileCopy. PathExtractPathDepth and PathGetDepth take
                    // their path unchanged.
                    return win::CopyDirectory(ScriptPathOrEmpty(from), ScriptPathOrEmpty(to));
                })),
        Routine("function MoveDirectory(ExistingDirectoryName, NewDirectoryName: string): Boolean;",
                Bind([](const QString& from, const QString& to) {
                    return win::MoveDirectory(ScriptPathOrEmpty(from), ScriptPathOrEmpty(to));
                })),
        Routine("function DeleteDirectory(const DirectoryName: string; MoveToRecycleBin: Boolean): Boolean;",
                Bind([](const QString& folder, bool trash) { return win::DeleteDirectory(ScriptPathOrEmpty(folder), trash); })),
        Routine("function PathExtractPathDepth(const Path: string; Depth: Integer): string;",
                Bind([](const QString& path, int depth) { return win::PathExtractPathDepth(path, depth); })),
        Routine("function PathGetDepth(const Path: string): Integer;",
                Bind([](const QString& path) { return win::PathGetDepth(path); })),
        Routine("function FileCopy(const ExistingFileName, NewFileName: string; ReplaceExisting: Boolean): Boolean;",
                Bind([](const QString& from, const QString& to, bool replace) {
                    return win::FileCopy(ScriptPathOrEmpty(from), ScriptPathOrEmpty(to), replace);
                })),

        // --- messages, windows and programs ---
        Host("Procedure MesajBilgi(Mesaj : String; Control: TControl);",
             HostBind([](TVtPascalScript& h, const QString& mesaj, const TScriptRef& control) {
                 // The helper is fetched once, so the same object supplies both the message type
                 // from MesajTipi and the call.
                 TVtGenelCmp& g = Genel(h, "MesajBilgi");
                 g.MesajBilgi(mesaj, g.MesajTipi(), Widget(control));
             })),
        Host("Procedure MesajBilgiExit(Sart : Boolean; Mesaj : String; Control: TControl);",
             HostBind([](TVtPascalScript& h, bool sart, const QString& mesaj, const TScriptRef& control) {
                 // Same pattern as MesajBilgi, with the script's condition passed first.
                 TVtGenelCmp& g = Genel(h, "MesajBilgiExit");
                 g.MesajBilgiExit(sart, mesaj, g.MesajTipi(), Widget(control));
             })),
        Host("Function MesajYESNO(Mesaj:String; Pos:Integer; Iconx:Integer): Integer;",
             HostBind([](TVtPascalScript& h, const QString& mesaj, int pos, int icon) {
                 // Zero or negative values select defaults. MesajYESNO('Sure?', 0, 0) is shown
                 // with MB_DEFBUTTON2 and MB_ICONQUESTION, while positive values are passed as
                 // given.
                 return Genel(h, "MesajYESNO").MesajYESNO(mesaj, pos <= 0 ? vcl::MB_DEFBUTTON2 : pos,
                                                          icon <= 0 ? vcl::MB_ICONQUESTION : icon);
             })),
        Host("Function MessageBox(const Text, Caption: String; Flags: Longint): Integer;",
             HostBind([](TVtPascalScript&, const QString& text, const QString& caption, int flags) {
                 // Flags go to vcl::MessageBox unchanged, and its result is returned as the
                 // Integer.
                 return vcl::MessageBox(text, caption, flags);
             })),
        Host("procedure AddLogScr(Const ALogType, ALogMsg: String);",
             HostBind([](TVtPascalScript&, const QString& type, const QString& msg) { AddLogScr(type, msg); })),
        Host("Procedure SetFocus(Comp:TControl);",
             HostBind([](TVtPascalScript& h, const TScriptRef& comp) { Genel(h, "SetFocus").SetFocus(Widget(comp)); })),
        Host("function PanelFormGoster(Panel:TObject; Title:String; OldWH,FormHeaderVisible:Boolean):Integer;",
             HostBind([](TVtPascalScript& h, const TScriptRef& panel, const QString& title, bool oldWH, bool header) {
                 // Reached through the helper's Servisler(). The last argument is always true when
                 // the call comes from a script.
                 return Genel(h, "PanelFormGoster").Servisler().PanelFormGoster(Widget(panel), title, oldWH, header, true);
             })),
        Routine("function GetParentForm(Control: TControl; TopForm: Boolean): TCustomForm;",
                Bind([](const TScriptRef& control, bool top) { return ScriptObject(ParentFormOf(Widget(control), top)); })),
        Host("function GetFindForm(aClassName: String; aFormDurumKodu: Integer): TForm;",
             HostBind([](TVtPascalScript&, const QString& name, int kod) { return ScriptObject(FindForm(name, kod)); })),
        Host("function GetActiveMonitorNumber:Integer;", HostBind([](TVtPascalScript&) { return ActiveMonitorNumber(); })),
        Host("function ToolButtonAdd(AToolBar: TObject; AOnClickMethodName: string; ACaption: String): TObject;",
             HostBind([](TVtPascalScript& h, const TScriptRef& bar, const QString& method, const QString& caption) {
                 // The host itself is handed to ToolButtonAdd together with the method name; the
                 // new button comes back wrapped by ScriptObject.
                 return ScriptObject(ToolButtonAdd(h, ObjectArg<QObject>(bar), method, caption));
             })),
        Host("function FindClassToCompList(AComponent: TComponent; AClassName: String): TList;",
             HostBind([](TVtPascalScript&, const TScriptRef& component, const QString& name) {
                 // Whatever ComponentsOfClass returns for the class name becomes the script's
                 // TList result.
                 return ComponentsOfClass(ObjectArg<QObject>(component), name);
             })),
        Host("function Clipboard: TClipboard;", HostBind([](TVtPascalScript&) { return ScriptObject(vcl::Clipboard()); })),
        Host("Procedure FFormTemizle(Form: TControl; FiltreGrubu: String);",
             HostBind([](TVtPascalScript& h, const TScriptRef& form, const QString& grup) {
                 // The FForm rows call the helper's method by name through CallGenelMethod. The
                 // rtti::TValue arguments are listed in the method's order, with objects wrapped
                 // by ObjectValue and strings by TValue::From.
                 CallGenelMethod(h, "FFormTemizle", {ObjectValue(ArgumentObjectOf(form)), rtti::TValue::From(grup)});
             })),
        Host("Function FFormSQLKodAktar(Ds: TDataSet; Form: TForm;  FiltreGrubu: String): String;",
             HostBind([](TVtPascalScript& h, const TScriptRef& ds, const TScriptRef& form, const QString& grup) {
                 // The returned value is read with AsString for the String result.
                 return CallGenelMethod(h, "FFormSQLKodAktar",
                                        {ObjectValue(ArgumentObjectOf(ds)), ObjectValue(ArgumentObjectOf(form)), rtti::TValue::From(grup)})
                     .AsString();
             })),
        Host("Procedure FFormFiltreBasla(Form: TForm; Mesaj: String);",
             HostBind([](TVtPascalScript& h, const TScriptRef& form, const QString& mesaj) {
                 // An empty rtti::TObjectRef fills the helper's second parameter, which the script
                 // header does not expose.
                 CallGenelMethod(h, "FFormFiltreBasla",
                                 {ObjectValue(ArgumentObjectOf(form)), ObjectValue(rtti::TObjectRef()), rtti::TValue::From(mesaj)});
             })),
        Host("Procedure FFormFiltreBitir(Form: TForm);", HostBind([](TVtPascalScript& h, const TScriptRef& form) {
                 // As in FFormFiltreBasla, the second argument is always nil.
                 CallGenelMethod(h, "FFormFiltreBitir", {ObjectValue(ArgumentObjectOf(form)), ObjectValue(rtti::TObjectRef())});
             })),
        Host("Function GriddeAlanBulCol(Grid: TDBGrid; FieldName: String): TColumn;",
             HostBind([](TVtPascalScript& h, const TScriptRef& grid, const QString& field) {
                 // The grid argument is read as a vcl::TDBGrid; the column found is wrapped for
                 // the script.
                 return ScriptObject(Genel(h, "GriddeAlanBulCol").GriddeAlanBulCol(ObjectArg<vcl::TDBGrid>(grid), field));
             })),
        HostArrays("procedure GridColumnsCreate(AGrid: TObject; AFieldName: Array of String; ACaption: Array of String; AWidth: Array of Integer);",
                   HostCall([](TVtPascalScript&, TPSCallContext& c) {
                       // Widths are copied item by item from the fourth parameter, each Int64
                       // narrowed to int. The name and caption arrays convert directly with
                       // ToStringList.
                       QList<int> widths;
                       const script::TPSValueRef array = c.Param(3);
                       for (qint64 i = 0; i < array.Length(); ++i)
                           widths.append(int(array.Item(i).ToInt64()));
                       // Parameter 0 is read with ObjectArg straight from the call context, since
                       // this row uses HostCall rather than typed arguments.
                       GridColumnsCreate(ObjectArg<QObject>(c, 0), c.Param(1).ToStringList(), c.Param(2).ToStringList(), widths);
                   })),
        Host("function GridColumnAdd(AGrid: TObject; AFieldName: String;  ACaption: String; AWidth: Integer): TColumn;",
             HostBind([](TVtPascalScript&, const TScriptRef& grid, const QString& field, const QString& caption, int width) {
                 return ScriptObject(GridColumnAdd(ObjectArg<QObject>(grid), field, caption, width));
             })),
        Host("procedure BarcodePaintQrImage(ABarcodeObj:TControl;AQrImageObj:TWinControl);",
             HostBind([](TVtPascalScript&, const TScriptRef& control, const TScriptRef& image) {
                 PaintControlToImage(Widget(control), Widget(image));
             })),
        Host("Procedure WebTo(Adress:String);", HostBind([](TVtPascalScript&, const QString& address) { TVtGenelCmp::WebTo(address); })),
        Host("Procedure MailTo(Adress:String);",
             HostBind([](TVtPascalScript&, const QString& address) { TVtGenelCmp::MailTo(address); })),
        Host("Function ShellExec(FileName,Params:String):Boolean;",
             HostBind([](TVtPascalScript&, const QString& file, const QString& params) {
                 // ShellTarget fills target from the file name. When it returns false, ShellExec
                 // is never called and the script gets False.
                 QString target;
                 return ShellTarget(file, target) && TVtGenelCmp::ShellExec(target, params);
             })),
        Host("function ShellExec2(filename, params: string;ShowCommand: Integer): boolean;",
             HostBind([](TVtPascalScript&, const QString& file, const QString& params, int show) {
                 // The three ShellRun rows differ in verb, show command and the last flag.
                 // ShellExec2 uses "open", the script's ShowCommand and false. ShellExecAndWait
                 // uses no verb, 0 and true. ShellExecAndWait2 uses no verb, the script's
                 // ShowCommand and true.
                 return ShellRun(QStringLiteral("open"), file, params, show, false);
             })),
        Host("Function ShellExecAndWait(FileName,Params:String):Boolean;",
             HostBind([](TVtPascalScript&, const QString& file, const QString& params) {
                 return ShellRun(QString(), file, params, 0, true);
             })),
        Host("function ShellExecAndWait2(filename, params: string;ShowCommand: Integer): boolean;",
             HostBind([](TVtPascalScript&, const QString& file, const QString& params, int show) {
                 return ShellRun(QString(), file, params, show, true);
             })),
        Host("Function GetMachine:String;", HostBind([](TVtPascalScript&) { return TVtGenelCmp::GetMachine(); })),
        Host("Function OtomatikSMSGonder(SMSAppFolder, Alici, Mesaj : String) : String;",
             HostBind([](TVtPascalScript& h, const QString& folder, const QString& alici, const QString& mesaj) {
                 // The three texts go to the helper in header order.
                 return Genel(h, "OtomatikSMSGonder").OtomatikSMSGonder(folder, alici, mesaj);
             })),
        Host("function FindWindowMessage(AWindowTitle: String; AMsg: Cardinal): Boolean;",
             HostBind([](TVtPascalScript&, const QString& title, quint32 msg) { return FindWindowMessage(title, msg); })),
        Host("function SendMessage(hWnd: HWND; Msg: Cardinal;  wParam, lParam: Integer): Integer;",
             HostBind([](TVtPascalScript&, quint32 handle, quint32 msg, int w, int l) {
                 // The window handle travels as a 32-bit unsigned value, and the message result is
                 // cut to Integer; PostMessage below does the same.
                 return int(SendHandleMessage(handle, msg, w, l));
             })),
        Host("function PostMessage(hWnd: HWND; Msg: Cardinal;  wParam, lParam: Integer): Integer;",
             HostBind([](TVtPascalScript&, quint32 handle, quint32 msg, int w, int l) {
                 return int(PostHandleMessage(handle, msg, w, l));
             })),
        Host("function Handle: Integer;", HostBind([](TVtPascalScript& h) { return h.Handle(); })),
        Host("function YetkiKontrol(YetkiAdi: String; YetkiliyiDahilEt : Boolean): Boolean;",
             HostBind([](TVtPascalScript& h, const QString& yetki, bool dahil) { return h.YetkiKontrol(yetki, dahil); })),
        Host("Function YetkilimiFunc:Boolean;", HostBind([](TVtPascalScript& h) { return Genel(h, "YetkilimiFunc").YetkilimiFunc(); })),

        // --- data access ---
        Host("function QueryCreate(Connection:TObject; Sql:String):TDataSet;",
             HostBind([](TVtPascalScript& h, const TScriptRef& c, const QString& sql) {
                 // Opened on the connection argument with the fixed values false and nullptr; the
                 // dataset goes back wrapped by ScriptObject.
                 return ScriptObject(Genel(h, "QueryCreate").QueryCreate(Connection(c), sql, false, nullptr));
             })),
        Host("Function SQLCalistir1(Connection:TObject; SQLStr:String; DefaultValue:Variant):Variant;",
             HostBind([](TVtPascalScript& h, const TScriptRef& c, const QString& sql, const Variant& def) {
                 // The two trailing flags are fixed at true and false for scripts.
                 return Genel(h, "SQLCalistir1").SQLCalistir1(Connection(c), sql, def, true, false);
             })),
        Host("procedure StringsVeriAktar(Connection:TObject; SqlStr:String; Strings:TStrings; BosSatir:Boolean);",
             HostBind([](TVtPascalScript& h, const TScriptRef& c, const QString& sql, const TScriptRef& list, bool bos) {
                 // The connection goes through DBLinkArg, and One turns the Strings argument into
                 // a one-item list, or an empty one for nil.
                 Genel(h, "StringsVeriAktar").StringsVeriAktar(DBLinkArg(c), sql, bos, One(ObjectArg<TStringList>(list)));
             })),
        Host("function SQLCalistirScr(Connection:TObject; List:TStringList; Commit:Boolean; CommandEndChar:String; CursorChange:Boolean):Boolean;",
             HostBind([](TVtPascalScript& h, const TScriptRef& c, const TScriptRef& list, bool commit, const QString& end, bool cursor) {
                 // The list argument is wrapped by One, as in StringsVeriAktar, while the
                 // connection goes through Connection.
                 return Genel(h, "SQLCalistirScr").SQLCalistirScr(Connection(c), One(ObjectArg<TStringList>(list)), commit, end, cursor);
             })),
        Host("procedure ExecSQL(Connection:TObject; ASqlStr:String);",
             HostBind([](TVtPascalScript& h, const TScriptRef& c, const QString& sql) { ExecSQL(Genel(h, "QueryCreate"), Connection(c), sql); })),
        Host("procedure ExecProc(Query:TDataSet);",
             HostBind([](TVtPascalScript& h, const TScriptRef& q) { Genel(h, "ExecProc").ExecProc(ObjectArg<TVtAdQuery>(q)); })),
        Host("procedure TrsCommitA(Connection:TObject; Query:TDataSet; SQLList:TStringList; CursorChange, Commit:Boolean);",
             HostBind([](TVtPascalScript& h, const TScriptRef& c, const TScriptRef& q, const TScriptRef& list, bool cursor, bool commit) {
                 // The single query and list arguments each become a one-item list, or an empty
                 // list when nil.
                 Genel(h, "TrsCommitA").TrsCommitA(Connection(c), One(ObjectArg<TVtAdQuery>(q)), One(ObjectArg<TStringList>(list)), cursor,
                                                   commit);
             })),
        HostArrays("Procedure TrsCommitB(Connection:TObject;  Query: Array Of TDataSet; SQLList: Array Of TStringList; MhConnection : TObject; MhList : TStringList);",
                   HostCall([](TVtPascalScript& h, TPSCallContext& c) {
                       // The open arrays at positions 1 and 2 convert with ObjectArrayArg.
                       // MhConnection at 3 is read with Obj and converted like the first
                       // connection.
                       Genel(h, "TrsCommitB").TrsCommitB(Connection(c.Obj(0)), ObjectArrayArg<TVtAdQuery>(c, 1),
                                                         ObjectArrayArg<TStringList>(c, 2), Connection(c.Obj(3)),
                                                         ObjectArg<TStringList>(c, 4));
                   })),
        HostArrays("procedure TrsCommitScr(Query: array of TDataSet);", HostCall([](TVtPascalScript& h, TPSCallContext& c) {
                       // The connection comes from the first non-nil query in the array. For (nil,
                       // Q1, Q2) it is Q1's connection; for an empty or all-nil array it stays
                       // nullptr.
                       const QList<TVtAdQuery*> queries = ObjectArrayArg<TVtAdQuery>(c, 0);
                       db::TADConnection* connection = nullptr;
                       for (TVtAdQuery* q : queries)
                           if (q && !connection)
                               connection = q->Connection();
                       // Calls the same helper as TrsCommitB, under that name, with no SQL lists
                       // and with no second connection or list.
                       Genel(h, "TrsCommitB").TrsCommitB(connection, queries, {}, nullptr, nullptr);
                   })),
        HostArrays("Procedure TrsRollbackA(Query: Array Of TDataSet);", HostCall([](TVtPascalScript& h, TPSCallContext& c) {
                       // The whole query array converts with ObjectArrayArg and is passed as one
                       // list.
                       Genel(h, "TrsRollbackA").TrsRollbackA(ObjectArrayArg<TVtAdQuery>(c, 0));
                   })),
        Host("function NewKodu(Connection: TObject;  GeneratorName: String; Step: Integer): LargeInt;",
             HostBind([](TVtPascalScript& h, const TScriptRef& c, const QString& name, int step) {
                 // The Step argument is passed through as given; the helper's result becomes the
                 // LargeInt.
                 return Genel(h, "NewKodu").NewKodu(Connection(c), name, step);
             })),
        Host("procedure NewKoduField(Connection: TAdCustomConnection; Field: TField; GeneratorName: String);",
             HostBind([](TVtPascalScript& h, const TScriptRef& c, const TScriptRef& field, const QString& name) {
                 Genel(h, "NewKoduField").NewKoduField(Connection(c), ObjectArg<db::TField>(field), name);
             })),
        HostArrays("function DataSetAcInt(Ds: TDataSet; ParamValue: Array Of Variant): Boolean;",
                   HostBind([](TVtPascalScript& h, const TScriptRef& ds, const QList<Variant>& values) {
                       // ParamValue arrives as a list of Variants, and the dataset is read as a
                       // db::TADQuery.
                       return Genel(h, "DataSetAcInt").DataSetAcInt(ObjectArg<db::TADQuery>(ds), values);
                   })),
        HostArrays("function DataSetClone(ASourceDS, ATargetDS: TDataSet; AllRecord, AutoPost: Boolean; ANotFields: Array of String): TDataSet;",
                   HostBind([](TVtPascalScript&, const TScriptRef& source, const TScriptRef& target, bool all, bool post,
                               const QStringList& notFields) {
                       // The clone helper is static; the dataset it returns is wrapped by
                       // ScriptObject.
                       return ScriptObject(TVtGenelCmp::DataSetClone(ObjectArg<db::TDataSet>(source), ObjectArg<db::TDataSet>(target),
                                                                     all, post, notFields));
                   })),
        Host("function CreateField(ADataSet: TDataSet; AFielTypeName, AFieldName: String; ASize: Integer; ACalcField: Boolean): TField;",
             HostBind([](TVtPascalScript&, const TScriptRef& ds, const QString& type, const QString& name, int size, bool calc) {
                 // The type is passed by name as a string, and the new field is wrapped for the
                 // script.
                 return ScriptObject(CreateField(ObjectArg<db::TDataSet>(ds), type, name, size, calc));
             })),
        HostArrays("procedure FieldHassAyarla(Field: array of TField;DisplayFormat, EditFormat: String);",
                   HostCall([](TVtPascalScript&, TPSCallContext& c) {
                       // The field array converts with ObjectArrayArg, and the two format strings
                       // are read with Str at 1 and 2.
                       TVtGenelCmp::FieldHassAyarla(ObjectArrayArg<db::TField>(c, 0), c.Str(1), c.Str(2));
                   })),
        HostArrays("procedure FieldHassAyarla1(ADataSet: TDataSet; AFields: array of String; DisplayFormat, EditFormat: String);",
                   HostBind([](TVtPascalScript&, const TScriptRef& ds, const QStringList& fields, const QString& display,
                               const QString& edit) { FieldHassAyarla1(ObjectArg<db::TDataSet>(ds), fields, display, edit); })),

        // --- objects, events, handles and the host ---
        Routine("procedure Abort;", Bind([] { Abort(); })),
        Routine("procedure SetPropValue(Instance:TObject; const PropName:string; const Value:Variant);",
                Bind([](const TScriptRef& object, const QString& name, const Variant& value) {
                    // ArgumentObjectOf turns the script reference into the object that the RTTI
                    // property access works on; GetPropValue below does the same.
                    rtti::SetPropValue(ArgumentObjectOf(object), name, value);
                })),
        Routine("function GetPropValue(Instance:TObject; const PropName:string; PreferStrings:Boolean):Variant;",
                Bind([](const TScriptRef& object, const QString& name, bool strings) {
                    return rtti::GetPropValue(ArgumentObjectOf(object), name, strings);
                })),
        Host("procedure SetEventMethod(AObject:TObject; AEventName, AMethod:String);",
             HostBind([](TVtPascalScript& h, const TScriptRef& object, const QString& event, const QString& method) {
                 // The event is set through the host, together with the object behind the script
                 // reference.
                 h.SetEventMethod(ArgumentObjectOf(object), event, method);
             })),
        HostArrays("function GetEvent(AObject: TObject; AMethodName: string): TObject;",
                   HostBind([](TVtPascalScript& h, const TScriptRef& object, const QString& name) {
                       // The host's result is wrapped by ScriptObject, so the script receives it
                       // as a TObject.
                       return ScriptObject(h.GetEvent(ArgumentObjectOf(object), name));
                   })),
        Host("procedure RestoreEvent(AVtCalcHelperEvent: TObject);", HostBind([](TVtPascalScript& h, const TScriptRef& event) {
                 // An argument that is nil or not a TVtCalcHelperEvent is ignored without error.
                 if (TVtCalcHelperEvent* e = ObjectArg<TVtCalcHelperEvent>(event))
                     h.RestoreEvent(e);
             })),
        HostArrays("function ExecEvent(AObject: TObject; AMethodName: string; AParams: Array of Variant): Variant;",
                   HostBind([](TVtPascalScript& h, const TScriptRef& object, const QString& name, const QList<Variant>& params) {
                       // The params arrive as a list of Variants and go to the host along with the
                       // object behind the reference.
                       return h.ExecEvent(ArgumentObjectOf(object), name, params);
                   })),
        HostArrays("function ExecEvent1(AObject: TObject; AMethodName: string;  AParams: array of Variant; AReturnTypeKind: TTypeKind): Variant;",
                   HostBind([](TVtPascalScript& h, const TScriptRef& object, const QString& name, const QList<Variant>& params, int kind) {
                       // AReturnTypeKind is declared as TTypeKind, the type
                       // RegisterScriptFunctionLibraryCompiler checks for, and arrives here as
                       // int.
                       return h.ExecEvent1(ArgumentObjectOf(object), name, params, kind);
                   })),
        Host("function ExecNotifyEvent(AObject: TObject; AMethodName: string): Boolean;",
             HostBind([](TVtPascalScript& h, const TScriptRef& object, const QString& name) {
                 // Like ExecEvent, but with no parameters; the host's Boolean is returned
                 // directly.
                 return h.ExecNotifyEvent(ArgumentObjectOf(object), name);
             })),
        Host("procedure PostMessageCalcEvent(AEventName: String; ASender: TObject);",
             HostBind([](TVtPascalScript& h, const QString& name, const TScriptRef& sender) {
                 h.PostMessageCalcEvent(name, ArgumentObjectOf(sender));
             })),
        Host("procedure ExecTimerEvent(AInterval: Integer; AEventName: String);",
             HostBind([](TVtPascalScript& h, int interval, const QString& name) { h.ExecTimerEvent(interval, name); })),
        Host("procedure FreeMessageBaseComponent;", HostBind([](TVtPascalScript& h) { h.FreeMessageBaseComponent(); })),
        Host("function ComponentToGlobalVariable(AComponent: TComponent; ACompName: String): TComponent;",
             HostBind([](TVtPascalScript& h, const TScriptRef& component, const QString& name) {
                 // The component goes to the host with its name, and the host's result is wrapped
                 // for the script.
                 return ScriptObject(h.ComponentToGlobalVariable(ObjectArg<QObject>(component), name));
             })),
        Host("function SendScriptMessage(AReceiverClassName: String; AMessage: String; AParam:Integer; AObject: TObject): Integer;",
             HostBind([](TVtPascalScript& h, const QString& receiver, const QString& message, int param, const TScriptRef& object) {
                 // Only the object argument is converted; the other three go to the host as given.
                 return h.SendScriptMessage(receiver, message, param, ArgumentObjectOf(object));
             })),
        Host("function GlobalStoreAdd(AKey: Variant; AValue: Variant; AObject: TObject): Integer;",
             HostBind([](TVtPascalScript& h, const Variant& key, const Variant& value, const TScriptRef& object) {
                 // The store belongs to the host, so each of these GlobalStore rows reads and
                 // writes that host's store only.
                 return h.GlobalStoreAdd(key, value, ArgumentObjectOf(object));
             })),
        Host("function GlobalStoreExists(AKey: Variant): Boolean;",
             HostBind([](TVtPascalScript& h, const Variant& key) { return h.GlobalStoreExists(key); })),
        Host("function GlobalStoreGetValue(AKey: Variant): Variant;",
             HostBind([](TVtPascalScript& h, const Variant& key) { return h.GlobalStoreGetValue(key); })),
        Host("function GlobalStoreGetObject(AKey: Variant): TObject;",
             HostBind([](TVtPascalScript& h, const Variant& key) { return ScriptRefOf(h.GlobalStoreGetObject(key)); })),
        Host("function GlobalStoreDelete(AKey: Variant): Boolean;",
             HostBind([](TVtPascalScript& h, const Variant& key) { return h.GlobalStoreDelete(key); })),
        Host("procedure GlobalStoreClear;", HostBind([](TVtPascalScript& h) { h.GlobalStoreClear(); })),
        Host("function Helper(AObject: TObject): THelper;", HostBind([](TVtPascalScript&, const TScriptRef& object) { return object; })),
        Host("function CollItem(ACollList: TObject; AIndex: Integer): TObject;",
             HostBind([](TVtPascalScript&, const TScriptRef& list, int index) {
                 // The list object is wrapped in a THelper to reach its Items, and the item comes
                 // back as a script reference.
                 return ScriptRefOf(THelper(ArgumentObjectOf(list)).Items(index));
             })),
        Host("procedure FreeAndNil(Obj: TObject);", HostBind([](TVtPascalScript&, const TScriptRef& object) {
                 // A freed object is the script's error, as Free makes it. Freed through the script's
                 // reference, so every other variable holding it sees it gone; what its events raise
                 // while it is destroyed is the script's too.
                 if (object.IsFreed())
                     script::RaiseScriptError(script::erNullPointerException, script::TextFreedObject(), script::SrcPos());
                 // Created before Free so that errors raised while the object is destroyed are
                 // gathered, then raised by Rethrow after the call.
                 TDestroyErrorScope errors;
                 // A nil reference does nothing. A reference whose Free returns false is refused
                 // with EInvalidOperation.
                 if (!object.IsNil() && !object.Free())
                     throw EInvalidOperation(QStringLiteral("The object cannot be freed by a script"));
                 errors.Rethrow();
             })),
        Host("function _Pobject(AObject: TObject): Integer;", HostBind([](TVtPascalScript&, const TScriptRef& object) {
                 // Wraps the object in a new TToIntClass box and gives the script that box's
                 // Handle. _PobjectFree deletes the box by the same handle.
                 return TToIntClass::NewObject(ArgumentObjectOf(object))->Handle();
             })),
        Host("function _PobjectToObj(AValue: Integer): TObject;", HostBind([](TVtPascalScript&, qint64 handle) {
                 // An unknown handle yields null. A box whose DataType is not achDTObject also
                 // gives a nil reference rather than an error.
                 const TToIntClass* box = TToIntClass::FromHandle(handle);
                 return box && box->DataType == achDTObject ? ScriptRefOf(box->ObjectData()) : TScriptRef();
             })),
        Host("procedure _PobjectFree(AValue: Integer);",
             HostBind([](TVtPascalScript&, qint64 handle) { delete TToIntClass::FromHandle(handle); })),
        Host("function _Integer(AObject: TObject): Integer;",
             HostBind([](TVtPascalScript&, const TScriptRef& object) { return ObjectHandle(ArgumentObjectOf(object)); })),
        Host("function _IntegerToObject(AValue: Integer): TObject;",
             HostBind([](TVtPascalScript&, qint64 handle) { return ScriptRefOf(ObjectOfHandle(handle)); })),
        Host("function PCharToStr(AValue: Integer): String;",
             HostBind([](TVtPascalScript&, qint64 cell) { return TTextCells::ReadZeroTerminated(cell); })),
        Host("function StrToPString(AMemAdress: Integer; AValue: String): Integer;",
             HostBind([](TVtPascalScript&, qint64 cell, const QString& value) { return TTextCells::Store(cell, value); })),
        Host("function PStringToStr(AValue: Integer): String;",
             HostBind([](TVtPascalScript&, qint64 cell) { return TTextCells::Read(cell); })),
        Host("function PStringToStrAndDispose(AValue: Integer): String;",
             HostBind([](TVtPascalScript&, qint64 cell) { return TTextCells::Take(cell); })),
        Host("procedure PDispose(AValue: Integer);", HostBind([](TVtPascalScript&, qint64 cell) { TTextCells::Dispose(cell); })),
    };
    return rows;
}

// The classes the headers name; a host that does not declare every class may not know them.
const char* const kHeaderClasses[] = {"TControl", "TWinControl", "TCustomForm", "TForm",   "TComponent",
                                      "TDataSet", "TField",      "TStrings",    "TStringList", "TDBGrid",
                                      "TColumn",  "TClipboard",  "TList",       "TADCustomConnection", "THelper"};

}  // namespace

// Declares, in order: the header classes that the RTTI registry knows and the compiler lacks, the
// standard types if TTypeKind is missing, the TPoint record if missing, and then every row's
// header. The types come first because the headers name them. Each check skips what the host
// already declared, so a second call adds only the headers.
void RegisterScriptFunctionLibraryCompiler(script::TPSPascalCompiler& AComp)
{
    // The compiler is asked for cls->Name(), the registry's spelling, not the literal. Names the
    // registry does not know are skipped.
    for (const char* name : kHeaderClasses)
        if (const rtti::TRttiClass* cls = rtti::FindRttiClass(QString::fromLatin1(name)); cls && !AComp.FindClass(cls->Name()))
            DeclareClass(AComp, cls, true);
    // The presence of TTypeKind is taken to mean the standard types are already there;
    // ExecEvent1's header needs it.
    if (!AComp.FindType(QStringLiteral("TTypeKind")))
        AddStandardScriptTypes(AComp);
    // The result record of Point, which fills X and Y by name.
    if (!AComp.FindType(QStringLiteral("TPoint")))
        AComp.AddTypeS(QStringLiteral("TPoint"), QStringLiteral("record X, Y: Integer; end"));
    for (const TRow& r : Rows()) {
        const QString header = QString::fromLatin1(r.Header);
        // Open-array rows go through AddDelphiFunction, the rest through AddFunction.
        if (r.OpenArrays)
            AComp.AddDelphiFunction(header);
        else
            AComp.AddFunction(header);
    }
}

// Mirrors the compiler side: it imports the same header classes into the executor's class
// importer, then binds each row's name. Host rows get a procedure made by their maker for AHost,
// so those bindings serve that host. Routine rows hand over the one shared procedure.
void RegisterScriptFunctionLibraryRuntime(TVtPascalScript& AHost, script::TPSExec& AExec)
{
    script::TPSRuntimeClassImporter& importer = AExec.ClassImporter();
    // The same registry-name check as on the compiler side, made against the importer.
    for (const char* name : kHeaderClasses)
        if (const rtti::TRttiClass* cls = rtti::FindRttiClass(QString::fromLatin1(name)); cls && !importer.FindClass(cls->Name()))
            ImportClass(importer, cls, true);
    // The name comes from the header through ScriptRoutineName. "Function _(Value..." registers as
    // _, and "Procedure SetFocus(Comp..." registers as SetFocus.
    for (const TRow& r : Rows())
        AExec.RegisterFunctionName(ScriptRoutineName(QString::fromLatin1(r.Header)), r.Host ? r.Host(AHost) : r.Routine);
}

// Lists every row with its header, its open-array flag and whether it needs a host, in table
// order, without registering anything.
QList<TScriptLibraryEntry> ScriptFunctionLibrary()
{
    QList<TScriptLibraryEntry> entries;
    for (const TRow& r : Rows())
        entries.append({QString::fromLatin1(r.Header), r.OpenArrays, bool(r.Host)});
    return entries;
}

}  // namespace vt
