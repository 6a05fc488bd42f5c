/*
 * Declares and binds a set of file, file-name, conversion and date routines for scripts. A single
 * static table pairs each routine's Pascal header text with a native procedure that Bind builds
 * from a lambda. The compiler side declares the types the headers need and then adds every header.
 * The runtime side registers each procedure under the routine name taken from its own header.
 * Because both sides walk the same table, a declaration and its binding cannot drift apart, and
 * adding a routine takes one entry. The compiler registration has to be in place before a script
 * using these routines compiles, and the runtime registration before it runs.
 */
#include "vtlib/script/scriptsysutils.h"

#include "vtlib/script/scriptdatelibrary.h"

#include "platform/rtl/dateutils.h"
#include "platform/rtl/files.h"
#include "platform/rtl/sysutils.h"
#include "platform/script/bind.h"
#include "platform/script/compiler.h"
#include "platform/script/exec.h"

namespace vt {

namespace {

using script::Bind;

// Header must be a complete Pascal routine header in Latin-1. The runtime binds Proc under the
// name ScriptRoutineName reads from it, so the header name is also the binding name.
struct TSysUtilsRoutine {
    const char* Header;
    script::TPSNativeProc Proc;
};

// The conversions read and write numbers and dates by the process's format settings (Turkish:
// decimal comma, thousands dot), as the run-time library does for the program itself.
const QList<TSysUtilsRoutine>& SysUtilsRoutines()
{
    using S = const QString&;
    // The table is built once, on first use. Each lambda's parameters must follow its header. Out
    // and var parameters are non-const references, TDateTime is a double (it is declared as
    // btDouble), and TFloatFormat arrives as an int that is cast back. IncMonth's default of 1 is
    // written in its header, and the lambda always receives both arguments.
    static const QList<TSysUtilsRoutine> routines = {
        // Files and folders.
        {"function FileExists(const FileName: string): Boolean;", Bind([](S f) { return FileExists(f); })},
        {"function DirectoryExists(const Directory: string): Boolean;", Bind([](S d) { return DirectoryExists(d); })},
        {"function ForceDirectories(Dir: string): Boolean;", Bind([](S d) { return ForceDirectories(d); })},
        {"function CreateDir(const Dir: string): Boolean;", Bind([](S d) { return CreateDir(d); })},
        {"function RemoveDir(const Dir: string): Boolean;", Bind([](S d) { return RemoveDir(d); })},
        {"function DeleteFile(const FileName: string): Boolean;", Bind([](S f) { return DeleteFile(f); })},
        {"function RenameFile(const OldName, NewName: string): Boolean;",
         Bind([](S from, S to) { return RenameFile(from, to); })},
        {"function FileAge(const FileName: string; out FileDateTime: TDateTime): Boolean;",
         Bind([](S f, double& age) { return FileAge(f, age); })},
        {"function GetCurrentDir: string;", Bind([] { return GetCurrentDir(); })},
        {"function SetCurrentDir(const Dir: string): Boolean;", Bind([](S d) { return SetCurrentDir(d); })},
        {"function ExpandFileName(const FileName: string): string;", Bind([](S f) { return ExpandFileName(f); })},
        // File names.
        {"function ExtractFilePath(const FileName: string): string;", Bind([](S f) { return ExtractFilePath(f); })},
        {"function ExtractFileDir(const FileName: string): string;", Bind([](S f) { return ExtractFileDir(f); })},
        {"function ExtractFileName(const FileName: string): string;", Bind([](S f) { return ExtractFileName(f); })},
        {"function ExtractFileExt(const FileName: string): string;", Bind([](S f) { return ExtractFileExt(f); })},
        {"function ChangeFileExt(const FileName, Extension: string): string;",
         Bind([](S f, S e) { return ChangeFileExt(f, e); })},
        {"function IncludeTrailingPathDelimiter(const S: string): string;",
         Bind([](S s) { return IncludeTrailingPathDelimiter(s); })},
        {"function ExcludeTrailingPathDelimiter(const S: string): string;",
         Bind([](S s) { return ExcludeTrailingPathDelimiter(s); })},
        // The older names of the two above.
        {"function IncludeTrailingBackslash(const S: string): string;",
         Bind([](S s) { return IncludeTrailingPathDelimiter(s); })},
        {"function ExcludeTrailingBackslash(const S: string): string;",
         Bind([](S s) { return ExcludeTrailingPathDelimiter(s); })},
        {"function ExtractRelativePath(const BaseName, DestName: string): string;",
         Bind([](S base, S dest) { return ExtractRelativePath(base, dest); })},
        {"function IsPathDelimiter(const S: string; Index: Integer): Boolean;",
         Bind([](S s, int i) { return IsPathDelimiter(s, i); })},
        // Conversions.
        {"function TryStrToInt(const S: string; out Value: Integer): Boolean;",
         Bind([](S s, int& v) { return TryStrToInt(s, v); })},
        {"function TryStrToInt64(const S: string; out Value: Int64): Boolean;",
         Bind([](S s, qint64& v) { return TryStrToInt64(s, v); })},
        {"function TryStrToFloat(const S: string; out Value: Extended): Boolean;",
         Bind([](S s, double& v) { return TryStrToFloat(s, v); })},
        {"function TryStrToCurr(const S: string; out Value: Currency): Boolean;",
         Bind([](S s, Currency& v) { return TryStrToCurr(s, v); })},
        {"function TryStrToBool(const S: string; out Value: Boolean): Boolean;",
         Bind([](S s, bool& v) { return TryStrToBool(s, v); })},
        {"function StrToCurrDef(const S: string; const Default: Currency): Currency;",
         Bind([](S s, Currency d) { return StrToCurrDef(s, d); })},
        {"function StrToBoolDef(const S: string; const Default: Boolean): Boolean;",
         Bind([](S s, bool d) { return StrToBoolDef(s, d); })},
        {"function FloatToStrF(Value: Extended; Format: TFloatFormat; Precision, Digits: Integer): string;",
         Bind([](double v, int f, int p, int d) { return FloatToStrF(v, TFloatFormat(f), p, d); })},
        {"function CurrToStrF(Value: Currency; Format: TFloatFormat; Digits: Integer): string;",
         Bind([](Currency v, int f, int d) { return CurrToStrF(v, TFloatFormat(f), d); })},
        {"function FormatCurr(const Format: string; Value: Currency): string;",
         Bind([](S f, Currency v) { return FormatCurr(f, v); })},
        {"function TryStrToDate(const S: string; out Value: TDateTime): Boolean;",
         Bind([](S s, double& v) { return TryStrToDate(s, v); })},
        {"function TryStrToTime(const S: string; out Value: TDateTime): Boolean;",
         Bind([](S s, double& v) { return TryStrToTime(s, v); })},
        {"function TryStrToDateTime(const S: string; out Value: TDateTime): Boolean;",
         Bind([](S s, double& v) { return TryStrToDateTime(s, v); })},
        {"function StrToDateDef(const S: string; const Default: TDateTime): TDateTime;",
         Bind([](S s, double d) { return StrToDateDef(s, d); })},
        {"function StrToTimeDef(const S: string; const Default: TDateTime): TDateTime;",
         Bind([](S s, double d) { return StrToTimeDef(s, d); })},
        {"function StrToDateTimeDef(const S: string; const Default: TDateTime): TDateTime;",
         Bind([](S s, double d) { return StrToDateTimeDef(s, d); })},
        // Dates.
        {"function IncMonth(const DateTime: TDateTime; NumberOfMonths: Integer = 1): TDateTime;",
         Bind([](double v, int n) { return IncMonth(v, n); })},
        {"function CurrentYear: Word;", Bind([] { return CurrentYear(); })},
        {"procedure ReplaceTime(var DateTime: TDateTime; const NewTime: TDateTime);",
         Bind([](double& v, double t) { ReplaceTime(v, t); })},
        {"procedure ReplaceDate(var DateTime: TDateTime; const NewDate: TDateTime);",
         Bind([](double& v, double d) { ReplaceDate(v, d); })},
    };
    // The same list, in the same order, serves the compiler, the runtime and
    // ScriptSysUtilsHeaders.
    return routines;
}

}  // namespace

void RegisterScriptSysUtilsCompiler(script::TPSPascalCompiler& AComp)
{
    // Each type is added only if no other unit declared it already, so the units may be registered
    // in either order without a duplicate type.
    if (!AComp.FindType(QStringLiteral("TDateTime")))
        AComp.AddType(QStringLiteral("TDateTime"), script::btDouble);
    if (!AComp.FindType(QStringLiteral("TFloatFormat")))
        AComp.AddTypeS(QStringLiteral("TFloatFormat"), QStringLiteral("(ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency)"));
    // The types above must exist before the headers that use them are added.
    for (const TSysUtilsRoutine& r : SysUtilsRoutines())
        AComp.AddFunction(QString::fromLatin1(r.Header));
}

void RegisterScriptSysUtilsRuntime(script::TPSExec& AExec)
{
    for (const TSysUtilsRoutine& r : SysUtilsRoutines())
        AExec.RegisterFunctionName(ScriptRoutineName(QString::fromLatin1(r.Header)), r.Proc);
}

QStringList ScriptSysUtilsHeaders()
{
    // A new list is built on each call, from the same table the compiler uses.
    QStringList headers;
    for (const TSysUtilsRoutine& r : SysUtilsRoutines())
        headers << QString::fromLatin1(r.Header);
    return headers;
}

}  // namespace vt
