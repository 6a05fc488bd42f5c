// The System unit's text routines, on the run-time library's rules.
#include "platform/script/callcontext.h"
#include "platform/script/checker.h"
#include "platform/script/scripterror.h"
#include "platform/script/system_p.h"

#include "platform/rtl/sysutils.h"

namespace vt::script {

namespace {

// Shorthand for storing a string as the call's result.
void Str(TPSCallContext& c, const QString& v)
{
    c.Result().SetString(v);
}

}  // namespace

void DeclareStringNatives(Checker& k)
{
    // rfReplaceAll gets ordinal 0 and rfIgnoreCase ordinal 1, which StringReplace's Has(0) and
    // Has(1) rely on. TReplaceFlags must be added after TReplaceFlag because its declaration names
    // it.
    k.AddSystemType(QStringLiteral("TReplaceFlag"), QStringLiteral("(rfReplaceAll, rfIgnoreCase)"));
    k.AddSystemType(QStringLiteral("TReplaceFlags"), QStringLiteral("set of TReplaceFlag"));

    // Each text routine forwards its arguments unchanged to the same-named library routine and
    // returns the library's answer.
    k.AddNative(QStringLiteral("function UpperCase(const S: String): String;"), [](TPSCallContext& c) { Str(c, UpperCase(c.Str(0))); });
    k.AddNative(QStringLiteral("function LowerCase(const S: String): String;"), [](TPSCallContext& c) { Str(c, LowerCase(c.Str(0))); });
    k.AddNative(QStringLiteral("function AnsiUpperCase(const S: String): String;"), [](TPSCallContext& c) { Str(c, AnsiUpperCase(c.Str(0))); });
    k.AddNative(QStringLiteral("function AnsiLowerCase(const S: String): String;"), [](TPSCallContext& c) { Str(c, AnsiLowerCase(c.Str(0))); });
    k.AddNative(QStringLiteral("function Trim(const S: String): String;"), [](TPSCallContext& c) { Str(c, Trim(c.Str(0))); });
    k.AddNative(QStringLiteral("function TrimLeft(const S: String): String;"), [](TPSCallContext& c) { Str(c, TrimLeft(c.Str(0))); });
    k.AddNative(QStringLiteral("function TrimRight(const S: String): String;"), [](TPSCallContext& c) { Str(c, TrimRight(c.Str(0))); });
    k.AddNative(QStringLiteral("function Pos(const SubStr, S: String): Integer;"),
                [](TPSCallContext& c) { c.Result().SetInt64(Pos(c.Str(0), c.Str(1))); });
    // Offset is narrowed from the context's 64-bit integer to int before the library sees it.
    k.AddNative(QStringLiteral("function PosEx(const SubStr, S: String; Offset: Integer = 1): Integer;"),
                [](TPSCallContext& c) { c.Result().SetInt64(PosEx(c.Str(0), c.Str(1), int(c.Int(2)))); });
    k.AddNative(QStringLiteral("function StringReplace(const S, OldPattern, NewPattern: String; Flags: TReplaceFlags): String;"),
                [](TPSCallContext& c) {
                    // Membership is tested by ordinal. For example, [rfReplaceAll, rfIgnoreCase]
                    // has ordinals 0 and 1 and sets both flags, while [] leaves flags empty.
                    const SetVal f = c.Param(3).ToSet();
                    TReplaceFlags flags;
                    if (f.Has(0))
                        flags |= rfReplaceAll;
                    if (f.Has(1))
                        flags |= rfIgnoreCase;
                    Str(c, StringReplace(c.Str(0), c.Str(1), c.Str(2), flags));
                });
    k.AddNative(QStringLiteral("function StringOfChar(Ch: Char; Count: Integer): String;"), [](TPSCallContext& c) {
        // Count is compared with kMaxStringChars while still 64 bits wide, so a huge count raises
        // out of memory instead of wrapping when narrowed to int. Zero and negative counts go to
        // the library as they are.
        const qint64 n = c.Int(1);
        if (n > kMaxStringChars)
            RaiseScriptError(erOutOfMemory, QStringLiteral("Out of memory"), SrcPos());
        Str(c, StringOfChar(QChar(char16_t(c.Int(0))), int(n)));
    });
    k.AddNative(QStringLiteral("function DupeString(const AText: String; ACount: Integer): String;"), [](TPSCallContext& c) {
        const QString s = c.Str(0);
        const qint64 n = c.Int(1);
        // The length product is formed in qint64, so 1000 characters times 3000000 is 3000000000
        // and is compared without overflowing. The n > 0 test lets zero and negative counts
        // through to the library.
        if (n > 0 && qint64(s.size()) * n > kMaxStringChars)
            RaiseScriptError(erOutOfMemory, QStringLiteral("Out of memory"), SrcPos());
        Str(c, DupeString(s, int(n)));
    });
    // Counts are narrowed to int before reaching the library.
    k.AddNative(QStringLiteral("function LeftStr(const AText: String; ACount: Integer): String;"),
                [](TPSCallContext& c) { Str(c, LeftStr(c.Str(0), int(c.Int(1)))); });
    k.AddNative(QStringLiteral("function RightStr(const AText: String; ACount: Integer): String;"),
                [](TPSCallContext& c) { Str(c, RightStr(c.Str(0), int(c.Int(1)))); });
    k.AddNative(QStringLiteral("function CompareStr(const S1, S2: String): Integer;"),
                [](TPSCallContext& c) { c.Result().SetInt64(CompareStr(c.Str(0), c.Str(1))); });
    k.AddNative(QStringLiteral("function CompareText(const S1, S2: String): Integer;"),
                [](TPSCallContext& c) { c.Result().SetInt64(CompareText(c.Str(0), c.Str(1))); });
    k.AddNative(QStringLiteral("function SameText(const S1, S2: String): Boolean;"),
                [](TPSCallContext& c) { c.Result().SetBool(SameText(c.Str(0), c.Str(1))); });
    k.AddNative(QStringLiteral("function AnsiCompareStr(const S1, S2: String): Integer;"),
                [](TPSCallContext& c) { c.Result().SetInt64(AnsiCompareStr(c.Str(0), c.Str(1))); });
    k.AddNative(QStringLiteral("function AnsiCompareText(const S1, S2: String): Integer;"),
                [](TPSCallContext& c) { c.Result().SetInt64(AnsiCompareText(c.Str(0), c.Str(1))); });
    k.AddNative(QStringLiteral("function AnsiSameText(const S1, S2: String): Boolean;"),
                [](TPSCallContext& c) { c.Result().SetBool(AnsiSameText(c.Str(0), c.Str(1))); });
    k.AddNative(QStringLiteral("function QuotedStr(const S: String): String;"), [](TPSCallContext& c) { Str(c, QuotedStr(c.Str(0))); });
    // Only ASCII a to z change, by subtracting 32 (97, 'a', becomes 65, 'A'); every other code,
    // accented letters included, is returned unchanged.
    k.AddNative(QStringLiteral("function UpCase(Ch: Char): Char;"), [](TPSCallContext& c) {
        const char16_t ch = char16_t(c.Int(0));
        c.Result().SetInt64(ch >= u'a' && ch <= u'z' ? ch - 32 : ch);
    });
    k.AddNative(QStringLiteral("function IsValidIdent(const Ident: String): Boolean;"),
                [](TPSCallContext& c) { c.Result().SetBool(IsValidIdent(c.Str(0))); });
    // Takes the full 64-bit value, so Integer and Int64 arguments both print without narrowing.
    k.AddNative(QStringLiteral("function IntToStr(Value: Int64): String;"), [](TPSCallContext& c) { Str(c, IntToStr(c.Int(0))); });
    // The Integer form writes the 32 bits of a negative value (IntToHex(-1, 8) is FFFFFFFF); it
    // comes first so that the narrower signed types, which fit it and Int64 equally, take it.
    k.AddNative(QStringLiteral("function IntToHex(Value: Integer; Digits: Integer): String; overload;"),
                [](TPSCallContext& c) { Str(c, IntToHex(qint32(c.Int(0)), int(c.Int(1)))); });
    k.AddNative(QStringLiteral("function IntToHex(Value: Int64; Digits: Integer): String; overload;"),
                [](TPSCallContext& c) { Str(c, IntToHex(c.Int(0), int(c.Int(1)))); });
    // The stored bits are read back as unsigned, so a UInt64 above the Int64 maximum, held as a
    // negative qint64, prints its true unsigned digits.
    k.AddNative(QStringLiteral("function IntToHex(Value: UInt64; Digits: Integer): String; overload;"),
                [](TPSCallContext& c) { Str(c, IntToHex(quint64(c.Int(0)), int(c.Int(1)))); });
    // Declared Integer but stored through SetInt64; range and syntax errors are the library's.
    k.AddNative(QStringLiteral("function StrToInt(const S: String): Integer;"), [](TPSCallContext& c) { c.Result().SetInt64(StrToInt(c.Str(0))); });
    // The Default is narrowed to int before the library sees it.
    k.AddNative(QStringLiteral("function StrToIntDef(const S: String; Default: Integer): Integer;"),
                [](TPSCallContext& c) { c.Result().SetInt64(StrToIntDef(c.Str(0), int(c.Int(1)))); });
    k.AddNative(QStringLiteral("function StrToInt64(const S: String): Int64;"), [](TPSCallContext& c) { c.Result().SetInt64(StrToInt64(c.Str(0))); });
    k.AddNative(QStringLiteral("function StrToInt64Def(const S: String; Default: Int64): Int64;"),
                [](TPSCallContext& c) { c.Result().SetInt64(StrToInt64Def(c.Str(0), c.Int(1))); });
    k.AddNative(QStringLiteral("function FloatToStr(Value: Extended): String;"), [](TPSCallContext& c) { Str(c, FloatToStr(c.Float(0))); });
    k.AddNative(QStringLiteral("function StrToFloat(const S: String): Extended;"),
                [](TPSCallContext& c) { c.Result().SetDouble(StrToFloat(c.Str(0))); });
    k.AddNative(QStringLiteral("function StrToFloatDef(const S: String; const Default: Extended): Extended;"),
                [](TPSCallContext& c) { c.Result().SetDouble(StrToFloatDef(c.Str(0), c.Float(1))); });
    k.AddNative(QStringLiteral("function FormatFloat(const Format: String; Value: Extended): String;"),
                [](TPSCallContext& c) { Str(c, FormatFloat(c.Str(0), c.Float(1))); });
    // The argument is read with ToCurrency rather than Float, so the value does not pass through a
    // double on its way to the library.
    k.AddNative(QStringLiteral("function CurrToStr(Value: Currency): String;"), [](TPSCallContext& c) { Str(c, CurrToStr(c.Param(0).ToCurrency())); });
    k.AddNative(QStringLiteral("function StrToCurr(const S: String): Currency;"),
                [](TPSCallContext& c) { c.Result().SetCurrency(StrToCurr(c.Str(0))); });
    // UseBoolStrs defaults to False in the declaration; both flags are read as Booleans and passed
    // on.
    k.AddNative(QStringLiteral("function BoolToStr(B: Boolean; UseBoolStrs: Boolean = False): String;"),
                [](TPSCallContext& c) { Str(c, BoolToStr(c.Bool(0), c.Bool(1))); });
    k.AddNative(QStringLiteral("function StrToBool(const S: String): Boolean;"), [](TPSCallContext& c) { c.Result().SetBool(StrToBool(c.Str(0))); });
}

}  // namespace vt::script
