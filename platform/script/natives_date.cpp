// The System unit's date and time routines, on the run-time library's calendar.
#include "platform/script/callcontext.h"
#include "platform/script/checker.h"
#include "platform/script/system_p.h"

#include "platform/rtl/datetime.h"

namespace vt::script {

// Registers the date and time routines with the checker. Each AddNative pairs a declaration, which
// the checker reads as script source, with a lambda that reads arguments from the call context by
// position and writes the outcome through c.Result(). TDateTime travels as a plain double both
// ways (SetDouble in, Float out).
void DeclareDateNatives(Checker& k)
{
    k.AddNative(QStringLiteral("function Now: TDateTime;"), [](TPSCallContext& c) { c.Result().SetDouble(Now()); });
    k.AddNative(QStringLiteral("function Date: TDateTime;"), [](TPSCallContext& c) { c.Result().SetDouble(Date()); });
    k.AddNative(QStringLiteral("function Time: TDateTime;"), [](TPSCallContext& c) { c.Result().SetDouble(Time()); });
    // Each Word argument arrives as the context's 64-bit integer and is narrowed to int for the
    // library. What an impossible date such as month 13 does is left to the library's EncodeDate.
    k.AddNative(QStringLiteral("function EncodeDate(Year, Month, Day: Word): TDateTime;"),
                [](TPSCallContext& c) { c.Result().SetDouble(EncodeDate(int(c.Int(0)), int(c.Int(1)), int(c.Int(2)))); });
    k.AddNative(QStringLiteral("function EncodeTime(Hour, Min, Sec, MSec: Word): TDateTime;"), [](TPSCallContext& c) {
        c.Result().SetDouble(EncodeTime(int(c.Int(0)), int(c.Int(1)), int(c.Int(2)), int(c.Int(3))));
    });
    // The var parameters are written back through c.Param(n), numbered in declaration order: 0 is
    // the DateTime input, so Year, Month and Day are 1, 2 and 3. Reordering the SetInt64 calls
    // would swap the script's variables.
    k.AddNative(QStringLiteral("procedure DecodeDate(const DateTime: TDateTime; var Year, Month, Day: Word);"), [](TPSCallContext& c) {
        int y, m, d;
        DecodeDate(c.Float(0), y, m, d);
        c.Param(1).SetInt64(y);
        c.Param(2).SetInt64(m);
        c.Param(3).SetInt64(d);
    });
    // Same scheme as DecodeDate with four outputs: Param(1) gets Hour and Param(4) gets MSec.
    k.AddNative(QStringLiteral("procedure DecodeTime(const DateTime: TDateTime; var Hour, Min, Sec, MSec: Word);"),
                [](TPSCallContext& c) {
                    int h, m, s, ms;
                    DecodeTime(c.Float(0), h, m, s, ms);
                    c.Param(1).SetInt64(h);
                    c.Param(2).SetInt64(m);
                    c.Param(3).SetInt64(s);
                    c.Param(4).SetInt64(ms);
                });
    // Declared Word but stored through SetInt64, as every integer result in this file is.
    k.AddNative(QStringLiteral("function DayOfWeek(const DateTime: TDateTime): Word;"),
                [](TPSCallContext& c) { c.Result().SetInt64(DayOfWeek(c.Float(0))); });
    k.AddNative(QStringLiteral("function IsLeapYear(Year: Word): Boolean;"), [](TPSCallContext& c) { c.Result().SetBool(IsLeapYear(int(c.Int(0)))); });
    k.AddNative(QStringLiteral("function DateToStr(const DateTime: TDateTime): String;"),
                [](TPSCallContext& c) { c.Result().SetString(DateToStr(c.Float(0))); });
    k.AddNative(QStringLiteral("function TimeToStr(const DateTime: TDateTime): String;"),
                [](TPSCallContext& c) { c.Result().SetString(TimeToStr(c.Float(0))); });
    k.AddNative(QStringLiteral("function DateTimeToStr(const DateTime: TDateTime): String;"),
                [](TPSCallContext& c) { c.Result().SetString(DateTimeToStr(c.Float(0))); });
    // The three parsers return the library's value unchanged, so what malformed text does is the
    // library's behaviour.
    k.AddNative(QStringLiteral("function StrToDate(const S: String): TDateTime;"), [](TPSCallContext& c) { c.Result().SetDouble(StrToDate(c.Str(0))); });
    k.AddNative(QStringLiteral("function StrToTime(const S: String): TDateTime;"), [](TPSCallContext& c) { c.Result().SetDouble(StrToTime(c.Str(0))); });
    k.AddNative(QStringLiteral("function StrToDateTime(const S: String): TDateTime;"),
                [](TPSCallContext& c) { c.Result().SetDouble(StrToDateTime(c.Str(0))); });
    k.AddNative(QStringLiteral("function FormatDateTime(const Format: String; DateTime: TDateTime): String;"),
                [](TPSCallContext& c) { c.Result().SetString(FormatDateTime(c.Str(0), c.Float(1))); });
}

}  // namespace vt::script
