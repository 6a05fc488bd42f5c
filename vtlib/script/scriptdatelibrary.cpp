/*
 * Offers scripts the date and time routines from a single static table that pairs each routine's
 * header text with its native procedure. RegisterScriptDateLibraryCompiler declares TDateTime,
 * TDate and TTime as the engine's double type and adds every header.
 * RegisterScriptDateLibraryRuntime reads each routine's name out of its header with
 * ScriptRoutineName and binds the procedure under that name. Both walk the same table in the same
 * order, so a compiler and an executor set up from this file agree on every name, and
 * ScriptDateLibraryHeaders returns those same texts. Most procedures wrap one run-time library
 * call through Bind; the two Try routines are written against the call context by hand.
 */
#include "vtlib/script/scriptdatelibrary.h"

#include "platform/rtl/dateutils.h"
#include "platform/script/bind.h"
#include "platform/script/compiler.h"
#include "platform/script/exec.h"

namespace vt {

namespace {

using script::Bind;
using script::TPSCallContext;

// One library entry: the header the compiler declares and the native procedure the executor runs
// for it. The link between the two is the name read out of Header, so the text must have a
// keyword, one space and then the routine's name.
struct TDateRoutine {
    const char* Header;
    script::TPSNativeProc Proc;
};

// One table drives both halves, so a declared name is always a bound one.
const QList<TDateRoutine>& DateRoutines()
{
    // Built on the first call and shared by every later caller. C++11 initializes a function-local
    // static once, even when the first calls come from several threads.
    static const QList<TDateRoutine> routines = {
        {"function EncodeDate(Year, Month, Day: Word): TDateTime;", Bind([](int y, int m, int d) { return EncodeDate(y, m, d); })},
        {"function EncodeTime(Hour, Min, Sec, MSec: Word): TDateTime;",
         Bind([](int h, int m, int s, int ms) { return EncodeTime(h, m, s, ms); })},
        {"function TryEncodeDate(Year, Month, Day: Word; var Date: TDateTime): Boolean;",
         [](TPSCallContext& c) {
             // Starts at 0 so nothing uninitialized is ever read. The var parameter is written
             // only when encoding succeeds, so after a failure the script's variable keeps what it
             // held and only the False result reports it.
             TDateTime value = 0;
             // The Word parameters arrive through c.Int and are narrowed to int for the helper;
             // index 3 is the var Date.
             const bool ok = TryEncodeDate(int(c.Int(0)), int(c.Int(1)), int(c.Int(2)), value);
             if (ok)
                 c.Param(3).SetDouble(value);
             c.Result().SetBool(ok);
         }},
        {"function TryEncodeTime(Hour, Min, Sec, MSec: Word; var Time: TDateTime): Boolean;",
         [](TPSCallContext& c) {
             // Same pattern as TryEncodeDate, with four inputs and the var Time at index 4.
             TDateTime value = 0;
             const bool ok = TryEncodeTime(int(c.Int(0)), int(c.Int(1)), int(c.Int(2)), int(c.Int(3)), value);
             if (ok)
                 c.Param(4).SetDouble(value);
             c.Result().SetBool(ok);
         }},
        {"procedure DecodeDate(const DateTime: TDateTime; var Year, Month, Day: Word);",
         Bind([](double v, int& y, int& m, int& d) { DecodeDate(v, y, m, d); })},
        {"procedure DecodeTime(const DateTime: TDateTime; var Hour, Min, Sec, MSec: Word);",
         Bind([](double v, int& h, int& m, int& s, int& ms) { DecodeTime(v, h, m, s, ms); })},
        {"function DayOfWeek(const DateTime: TDateTime): Word;", Bind([](double v) { return DayOfWeek(v); })},
        {"function Date: TDateTime;", Bind([] { return Date(); })},
        {"function Time: TDateTime;", Bind([] { return Time(); })},
        {"function Now: TDateTime;", Bind([] { return Now(); })},
        {"function DateTimeToUnix(D: TDateTime): Int64;", Bind([](double v) { return DateTimeToUnix(v); })},
        {"function UnixToDateTime(U: Int64): TDateTime;", Bind([](qint64 u) { return UnixToDateTime(u); })},
        {"function DateToStr(D: TDateTime): string;", Bind([](double v) { return DateToStr(v); })},
        {"function StrToDate(const S: string): TDateTime;", Bind([](const QString& s) { return StrToDate(s); })},
        {"function FormatDateTime(const fmt: string; D: TDateTime): string;",
         Bind([](const QString& fmt, double v) { return FormatDateTime(fmt, v); })},
        {"function YearsBetween(const ANow, AThen: TDateTime): Integer;", Bind([](double a, double b) { return YearsBetween(a, b); })},
        {"function MonthsBetween(const ANow, AThen: TDateTime): Integer;", Bind([](double a, double b) { return MonthsBetween(a, b); })},
        {"function WeeksBetween(const ANow, AThen: TDateTime): Integer;", Bind([](double a, double b) { return WeeksBetween(a, b); })},
        {"function DaysBetween(const ANow, AThen: TDateTime): Integer;", Bind([](double a, double b) { return DaysBetween(a, b); })},
        {"function HoursBetween(const ANow, AThen: TDateTime): Int64;", Bind([](double a, double b) { return HoursBetween(a, b); })},
        {"function MinutesBetween(const ANow, AThen: TDateTime): Int64;", Bind([](double a, double b) { return MinutesBetween(a, b); })},
        {"function SecondsBetween(const ANow, AThen: TDateTime): Int64;", Bind([](double a, double b) { return SecondsBetween(a, b); })},
        {"function MilliSecondsBetween(const ANow, AThen: TDateTime): Int64;",
         Bind([](double a, double b) { return MilliSecondsBetween(a, b); })},
        {"function YearOf(const AValue: TDateTime): Word;", Bind([](double v) { return YearOf(v); })},
        {"function MonthOf(const AValue: TDateTime): Word;", Bind([](double v) { return MonthOf(v); })},
        {"function WeekOf(const AValue: TDateTime): Word;", Bind([](double v) { return WeekOf(v); })},
        {"function DayOf(const AValue: TDateTime): Word;", Bind([](double v) { return DayOf(v); })},
        {"function HourOf(const AValue: TDateTime): Word;", Bind([](double v) { return HourOf(v); })},
        {"function MinuteOf(const AValue: TDateTime): Word;", Bind([](double v) { return MinuteOf(v); })},
        {"function SecondOf(const AValue: TDateTime): Word;", Bind([](double v) { return SecondOf(v); })},
        {"function MilliSecondOf(const AValue: TDateTime): Word;", Bind([](double v) { return MilliSecondOf(v); })},
        {"function IncYear(const AValue: TDateTime; const ANumberOfYears: Integer): TDateTime;",
         Bind([](double v, int n) { return IncYear(v, n); })},
        {"function IncWeek(const AValue: TDateTime; const ANumberOfWeeks: Integer): TDateTime;",
         Bind([](double v, int n) { return IncWeek(v, n); })},
        {"function IncDay(const AValue: TDateTime; const ANumberOfDays: Integer): TDateTime;",
         Bind([](double v, int n) { return IncDay(v, n); })},
        {"function IncHour(const AValue: TDateTime; const ANumberOfHours: Int64): TDateTime;",
         Bind([](double v, qint64 n) { return IncHour(v, n); })},
        {"function IncMinute(const AValue: TDateTime; const ANumberOfMinutes: Int64): TDateTime;",
         Bind([](double v, qint64 n) { return IncMinute(v, n); })},
        {"function IncSecond(const AValue: TDateTime; const ANumberOfSeconds: Int64): TDateTime;",
         Bind([](double v, qint64 n) { return IncSecond(v, n); })},
        {"function IncMilliSecond(const AValue: TDateTime; const ANumberOfMilliSeconds: Int64): TDateTime;",
         Bind([](double v, qint64 n) { return IncMilliSecond(v, n); })},
        {"function EndOfTheMonth(const AValue: TDateTime): TDateTime;", Bind([](double v) { return EndOfTheMonth(v); })},
        {"function DayOfTheWeek(const AValue: TDateTime): Word;", Bind([](double v) { return DayOfTheWeek(v); })},
        {"function DayOfTheYear(const AValue: TDateTime): Word;", Bind([](double v) { return DayOfTheYear(v); })},
        {"function DaysInAMonth(const AYear, AMonth: Word): Word;", Bind([](int y, int m) { return DaysInAMonth(y, m); })},
        {"function DaysInMonth(const AValue: TDateTime): Word;", Bind([](double v) { return DaysInMonth(v); })},
        {"function DaysInYear(const AValue: TDateTime): Word;", Bind([](double v) { return DaysInYear(v); })},
    };
    return routines;
}

}  // namespace

// Takes the text after the first space, up to the first character that is not a letter, digit or
// underscore. For "function EncodeDate(Year, ..." the space is at 8, so start is 9, and the scan
// stops at '(' to give EncodeDate. "function Now: TDateTime;" stops at ':' to give Now. With no
// space at all, indexOf gives -1, so start is 0 and the leading word is returned.
QString ScriptRoutineName(const QString& AHeader)
{
    const qsizetype start = AHeader.indexOf(u' ') + 1;
    qsizetype end = start;
    while (end < AHeader.size() && (AHeader[end].isLetterOrNumber() || AHeader[end] == u'_'))
        ++end;
    return AHeader.mid(start, end - start);
}

// Types go first because the headers added next name TDateTime.
void RegisterScriptDateLibraryCompiler(script::TPSPascalCompiler& AComp)
{
    // All three map to btDouble, so date values reach native code as plain doubles, matching the
    // double parameters the bindings take.
    for (const char* type : {"TDateTime", "TDate", "TTime"})
        AComp.AddType(QString::fromLatin1(type), script::btDouble);
    for (const TDateRoutine& r : DateRoutines())
        AComp.AddFunction(QString::fromLatin1(r.Header));
}

void RegisterScriptDateLibraryRuntime(script::TPSExec& AExec)
{
    // The name is derived from the header, not stored separately, so it always matches what the
    // compiler declared from that same text.
    for (const TDateRoutine& r : DateRoutines())
        AExec.RegisterFunctionName(ScriptRoutineName(QString::fromLatin1(r.Header)), r.Proc);
}

QStringList ScriptDateLibraryHeaders()
{
    // Fresh copies of the texts, in table order.
    QStringList headers;
    for (const TDateRoutine& r : DateRoutines())
        headers << QString::fromLatin1(r.Header);
    return headers;
}

}  // namespace vt
