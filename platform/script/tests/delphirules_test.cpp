// Delphi's run-time rules that scripts rely on: what a re-raise hands on, the floating-point and
// Currency faults, out parameters, and the Integer form of IntToHex. Each row is a snippet and
// what Delphi prints for it (under the system's Turkish format settings).
#include "scriptrun.h"

#include <gtest/gtest.h>

using namespace vt::script;
using namespace vt::script::test;

namespace {

// Runs Body inside a handler that prints the class and message of what escapes it.
std::string Caught(const char* decls, const char* body)
{
    // For example, Caught("var x: Double;", "Print(1);") gives 'var x: Double; begin try Print(1);
    // except on E: Exception do Print(E.ClassName + ': ' + E.Message); end; end.'. An escaping
    // exception therefore prints as 'Class: message', and a body that raises nothing prints only
    // its own output.
    return std::string(decls) + " begin try " + body +
           " except on E: Exception do Print(E.ClassName + ': ' + E.Message); end; end.";
}

}  // namespace

// A bare raise passes on the object the handler holds, so changes made to it there reach the outer
// handler.
TEST(ScriptDelphiRules, ReRaiseHandsOnTheHandlersObject)
{
    // In 'other|b' the nested try raises and handles its own exception, yet the later raise still
    // re-raises the outer E, whose message is now 'b'. A bare raise inside Again, called from a
    // handler, re-raises that handler's exception ('c'). In 'twice outwards' each level appends to
    // the same message: '1', then '12', then '123'.
    RunSnippetTable({
        {"changed message",
         "begin try try raise Exception.Create('m'); except on E: Exception do begin E.Message := E.Message + '+'; raise; end; end; "
         "except on E: Exception do Print(E.Message); end; end.",
         "m+"},
        {"class kept",
         "begin try try StrToInt('x'); except on E: EConvertError do begin E.Message := 'bad'; raise; end; end; "
         "except on E: EConvertError do Print(E.ClassName + ' ' + E.Message); end; end.",
         "EConvertError bad"},
        {"after a nested handler",
         "begin try try raise Exception.Create('a'); except on E: Exception do begin E.Message := 'b'; "
         "try raise Exception.Create('other'); except on X: Exception do Print(X.Message); end; raise; end; end; "
         "except on E: Exception do Print(E.Message); end; end.",
         "other|b"},
        {"from a routine the handler calls",
         "procedure Again; begin raise; end; "
         "begin try try raise Exception.Create('a'); except on E: Exception do begin E.Message := 'c'; Again; end; end; "
         "except on E: Exception do Print(E.Message); end; end.",
         "c"},
        {"handler without a name",
         "begin try try raise EAbort.Create('q'); except on EAbort do raise; end; "
         "except on E: EAbort do Print(E.Message); end; end.",
         "q"},
        {"twice outwards",
         "begin try try try raise Exception.Create('1'); except on E: Exception do begin E.Message := E.Message + '2'; raise; end; end; "
         "except on E: Exception do begin E.Message := E.Message + '3'; raise; end; end; "
         "except on E: Exception do Print(E.Message); end; end.",
         "123"},
    });
}

TEST(ScriptDelphiRules, FloatingPointFaultsRaise)
{
    // Both texts are exactly the 'Class: message' form that Caught prints.
    const char* overflow = "EOverflow: Floating point overflow";
    const char* invalid = "EInvalidOp: Invalid floating point operation";
    // Each result exceeds the largest Double, about 1.8e308: 1.7e308 + 1.7e308 = 3.4e308, 1e308 /
    // 1e-10 = 1e318, and Sqr(1e200) = Power(10, 400) = 1e400. The Currency rows start near its
    // top, 922337203685477,5807. Multiplying by 100, doubling or dividing by 0.01 leaves the
    // range, also through a Variant holding the Currency. Sqrt(-1) has no real result, so it
    // raises EInvalidOp.
    const std::string rows[][2] = {
        {Caught("var x: Double;", "x := 1e308; x := x * 10; Print(x);"), overflow},
        {Caught("var x: Double;", "x := 1.7e308; x := x + x; Print(x);"), overflow},
        {Caught("var x: Double;", "x := -1.7e308; x := x - 1.7e308; Print(x);"), overflow},
        {Caught("var x: Double;", "x := 1e308; x := x / 1e-10; Print(x);"), overflow},
        {Caught("var x: Double;", "x := 1e200; x := Sqr(x); Print(x);"), overflow},
        {Caught("", "Print(Exp(1000));"), overflow},
        {Caught("", "Print(Power(10, 400));"), overflow},
        {Caught("var v: Variant;", "v := 1e308; v := v * 10; Print(v);"), overflow},
        // A constant expression that overflows does so when it runs, where a handler can take it.
        {Caught("var x: Double;", "x := 1; x := 1e308 * 10; Print(x);"), overflow},
        {Caught("var x: Double;", "x := 1e300; x := x * 1e300; Print(x);"), overflow},
        {Caught("", "Print(Sqrt(-1));"), invalid},
        {Caught("var c: Currency;", "c := 922337203685477; c := c * 100; Print(CurrToStr(c));"), overflow},
        {Caught("var c: Currency;", "c := 922337203685477; c := c + c; Print(CurrToStr(c));"), overflow},
        {Caught("var c: Currency;", "c := -922337203685477; c := c - 922337203685477; Print(CurrToStr(c));"), overflow},
        {Caught("var c, d: Currency;", "c := 922337203685477; d := 0.01; c := c / d; Print(CurrToStr(c));"), overflow},
        {Caught("var c: Currency; v: Variant;", "c := 922337203685477; v := c; v := v * 100; Print(v);"), overflow},
        {Caught("var c: Currency; v: Variant;", "c := 922337203685477; v := c; v := v + c; Print(v);"), overflow},
    };
    // Every row must compile and count as run, since Caught's handler catches the fault and prints
    // its class and message.
    for (const auto& row : rows) {
        const ScriptRun r = RunScriptText(QString::fromStdString(row[0]));
        EXPECT_TRUE(r.Compiled) << row[0] << ": " << r.CompileErrors.toStdString();
        EXPECT_TRUE(r.Ran) << row[0] << ": " << r.Error.toStdString();
        // row[0] is streamed into each failure message so the failing snippet can be told apart.
        EXPECT_EQ(r.Printed(), QString::fromStdString(row[1])) << row[0];
    }
}

// Results that stay within range pass without a fault, including Currency's maximum itself.
TEST(ScriptDelphiRules, FloatingPointResultsThatFit)
{
    // 1e-300 * 1e-300 = 1e-600 lies below the smallest Double and becomes 0 without an exception,
    // while 1e308 * 1.5 = 1.5e308 still fits. 922337203685477 + 0.5807 reaches exactly Currency's
    // maximum, and 92233720368547 * 10 = 922337203685470 stays below it. An EMathError handler
    // catches EOverflow, so EOverflow must descend from that class.
    RunSnippetTable({
        {"underflow passes silently", "var x: Double; begin x := 1e-300; x := x * 1e-300; Print(x = 0); end.", "True"},
        {"near the top", "var x: Double; begin x := 1e308; x := x * 1.5; Print(FloatToStr(x)); end.", "1,5E308"},
        {"overflow is a math error",
         "var x: Double; begin x := 1e308; try x := x * 10; except on E: EMathError do Print(E.ClassName); end; end.", "EOverflow"},
        {"currency at the top", "var c, d: Currency; begin c := 922337203685477; d := 0.5807; c := c + d; Print(CurrToStr(c)); end.",
         "922337203685477,5807"},
        {"currency products that fit", "var c: Currency; begin c := 92233720368547; c := c * 10; Print(CurrToStr(c)); end.",
         "922337203685470"},
    });
}

// An out parameter of a managed type is emptied on entry, before the routine reads it.
TEST(ScriptDelphiRules, OutParametersStartCleared)
{
    // 'keep' is cleared, so s = '' is True and s + 'x' leaves 'x' in a. A dynamic array of length
    // 3 arrives with length 0 and stays so. A Variant holding 'x' arrives Empty, and a record's
    // String and dynamic-array fields are cleared. An array element passed as out loses 'old'.
    // Only var keeps the value and gives 'old!'.
    RunSnippetTable({
        {"string",
         "procedure P(out s: String); begin Print(s = ''); s := s + 'x'; end; var a: String; begin a := 'keep'; P(a); Print(a); end.",
         "True|x"},
        {"dynamic array",
         "type TA = array of Integer; procedure P(out a: TA); begin Print(Length(a)); end; "
         "var d: TA; begin SetLength(d, 3); P(d); Print(Length(d)); end.",
         "0|0"},
        {"variant",
         "procedure P(out v: Variant); begin Print(VarIsEmpty(v)); end; var w: Variant; begin w := 'x'; P(w); Print(VarIsEmpty(w)); end.",
         "True|True"},
        {"record's managed field",
         "type TR = record S: String; L: array of Integer; end; procedure P(out r: TR); begin Print(r.S = ''); Print(Length(r.L)); end; "
         "var x: TR; begin x.S := 'a'; SetLength(x.L, 2); P(x); end.",
         "True|0"},
        {"array element",
         "procedure P(out s: String); begin s := s + '!'; end; var a: array of String; begin SetLength(a, 2); a[1] := 'old'; P(a[1]); Print(a[1]); end.",
         "!"},
        {"var keeps the value",
         "procedure P(var s: String); begin s := s + '!'; end; var a: String; begin a := 'old'; P(a); Print(a); end.", "old!"},
    });
}

// The digit count is a minimum, and the width of the argument's type decides how a negative value
// is written.
TEST(ScriptDelphiRules, IntToHexOfEachWidth)
{
    // -1 as an Integer prints all 32 bits, FFFFFFFF, and as an Int64 all 64 bits. 4294967296 =
    // $100000000 needs nine digits, more than the four asked. -2 with two digits asked still gives
    // eight, FFFFFFFE. A SmallInt -1 takes the Integer form, FFFFFFFF rather than FFFF. Byte 255
    // is padded to 00FF.
    RunSnippetTable({
        {"integer", "var i: Integer; begin i := -1; Print(IntToHex(i, 8)); Print(IntToHex(-1, 8)); end.", "FFFFFFFF|FFFFFFFF"},
        {"uint64", "var u: UInt64; begin u := 18446744073709551615; Print(IntToHex(u, 4)); u := 4294967296; Print(IntToHex(u, 4)); end.",
         "FFFFFFFFFFFFFFFF|100000000"},
        {"integer wider than digits", "var i: Integer; begin i := -2; Print(IntToHex(i, 2)); end.", "FFFFFFFE"},
        {"smallint takes the integer form", "var s: SmallInt; begin s := -1; Print(IntToHex(s, 4)); end.", "FFFFFFFF"},
        {"int64", "var i: Int64; begin i := -1; Print(IntToHex(i, 8)); end.", "FFFFFFFFFFFFFFFF"},
        {"positive", "var b: Byte; c: Cardinal; begin b := 255; c := $FFFFFFFF; Print(IntToHex(b, 4)); Print(IntToHex(c, 1)); Print(IntToHex(255, 4)); end.",
         "00FF|FFFFFFFF|00FF"},
    });
}

// Format has no conversion for a Boolean: every specifier that reaches one raises EConvertError,
// with the message of any other argument that does not fit its specifier. Arguments no specifier
// reaches are not looked at.
TEST(ScriptDelphiRules, FormatRefusesABoolean)
{
    // The message repeats the whole format string, as the '%s %s' and '%*d' rows show.
    const char* refused = "EConvertError: Format '%s' invalid or incompatible with argument";
    // '%1:s' reaches only argument 1, 'x', and a single '%s' reaches only 'a', so those two rows
    // print normally. In '%*d', True is taken as the width and is refused as well. BoolToStr(True,
    // True) and Ord(True) turn the Boolean into 'True' and 1 before Format sees it.
    const std::string rows[][2] = {
        {Caught("", "Print(Format('%s', [True]));"), refused},
        {Caught("var b: Boolean;", "b := False; Print(Format('%s', [b]));"), refused},
        {Caught("var b: Boolean;", "b := 1 > 2; Print(Format('%s', [not b]));"), refused},
        {Caught("", "Print(Format('%d', [True]));"), "EConvertError: Format '%d' invalid or incompatible with argument"},
        {Caught("", "Print(Format('%x', [False]));"), "EConvertError: Format '%x' invalid or incompatible with argument"},
        {Caught("", "Print(Format('%.1f', [True]));"), "EConvertError: Format '%.1f' invalid or incompatible with argument"},
        {Caught("", "Print(Format('%p', [True]));"), "EConvertError: Format '%p' invalid or incompatible with argument"},
        {Caught("", "Print(Format('%*d', [True, 5]));"), "EConvertError: Format '%*d' invalid or incompatible with argument"},
        {Caught("", "Print(Format('%s %s', ['a', True]));"), "EConvertError: Format '%s %s' invalid or incompatible with argument"},
        {Caught("", "raise Exception.CreateFmt('%d', [True]);"), "EConvertError: Format '%d' invalid or incompatible with argument"},
        {Caught("", "Print(Format('%1:s', [True, 'x']));"), "x"},
        {Caught("", "Print(Format('%s', ['a', True]));"), "a"},
        {Caught("", "Print(Format('%s|%d', [BoolToStr(True, True), Ord(True)]));"), "True|1"},
    };
    // Each row is checked as in the floating-point test: it compiles, runs and prints the expected
    // text.
    for (const auto& row : rows) {
        const ScriptRun r = RunScriptText(QString::fromStdString(row[0]));
        EXPECT_TRUE(r.Compiled) << row[0] << ": " << r.CompileErrors.toStdString();
        EXPECT_TRUE(r.Ran) << row[0] << ": " << r.Error.toStdString();
        EXPECT_EQ(r.Printed(), QString::fromStdString(row[1])) << row[0];
    }
}

// An open-array parameter is passed on to a parameter of the same kind: an array of const to
// Format, to a script routine and to an exception's CreateFmt, an array of a type to a routine
// taking an array of that type.
TEST(ScriptDelphiRules, OpenArrayParametersPassOn)
{
    // '%.2f' of 1.5 prints 1,50 with the decimal comma, and 'none' with an empty array needs no
    // argument. Fmt2 hands its array on to Fmt, giving '<n7>'. Sum2([1, 2, 3]) = (1 + 2 + 3) * 10
    // = 60, and an empty array gives 0. A Boolean passed through Fmt still meets Format's refusal
    // as EConvertError.
    RunSnippetTable({
        {"array of const to Format",
         "function Fmt(const f: string; const a: array of const): string; begin Result := Format(f, a); end; "
         "begin Print(Fmt('%d-%s-%.2f', [42, 'x', 1.5])); Print(Fmt('none', [])); end.",
         "42-x-1,50|none"},
        {"array of const through two routines",
         "function Fmt(const f: string; const a: array of const): string; begin Result := Format(f, a); end; "
         "function Fmt2(f: string; a: array of const): string; begin Result := Fmt('<' + f + '>', a); end; "
         "begin Print(Fmt2('%s%d', ['n', 7])); end.",
         "<n7>"},
        {"array of const to CreateFmt",
         "procedure Fail(const f: string; const a: array of const); begin raise Exception.CreateFmt(f, a); end; "
         "begin try Fail('%d items', [3]); except on E: Exception do Print(E.Message); end; end.",
         "3 items"},
        {"a Boolean passed on is still refused",
         "function Fmt(const f: string; const a: array of const): string; begin Result := Format(f, a); end; "
         "begin try Print(Fmt('%s', [True])); except on E: Exception do Print(E.ClassName); end; end.",
         "EConvertError"},
        {"array of Integer",
         "function Sum(const a: array of Integer): Integer; var i: Integer; begin Result := 0; for i := 0 to High(a) do Result := Result + a[i]; end; "
         "function Sum2(a: array of Integer): Integer; begin Result := Sum(a) * 10; end; "
         "begin Print(Sum2([1, 2, 3])); Print(Sum2([])); end.",
         "60|0"},
        {"array of string",
         "function Join(const a: array of string): string; var i: Integer; begin Result := ''; for i := 0 to High(a) do Result := Result + a[i] + ';'; end; "
         "function Join2(const a: array of string): string; begin Result := Join(a); end; "
         "begin Print(Join2(['a', 'b'])); end.",
         "a;b;"},
        {"array of Variant to VarArrayOf",
         "function Pack(const a: array of Variant): Variant; begin Result := VarArrayOf(a); end; "
         "var v: Variant; begin v := Pack([1, 'b']); Print(v[0]); Print(v[1]); end.",
         "1|b"},
    });
}

// What Delphi refuses stays refused: an array of const takes only a constructor or an array of
// const, and an array of const is no array of Variants.
TEST(ScriptDelphiRules, OpenArraysOfAnotherKindAreRefused)
{
    // Each row holds a name for failure messages, a program that must not compile, and a fragment
    // of the expected compiler error.
    struct Row {
        const char* name;
        const char* script;
        const char* error;
    } rows[] = {
        {"array of Variant to array of const",
         "procedure P(const a: array of const); begin end; procedure Q(const a: array of Variant); begin P(a); end; begin end.",
         "Array constructor expected"},
        {"array of Integer to array of const",
         "procedure P(const a: array of const); begin end; procedure Q(const a: array of Integer); begin P(a); end; begin end.",
         "Array constructor expected"},
        {"dynamic array of Variant to array of const",
         "procedure P(const a: array of const); begin end; var d: array of Variant; begin P(d); end.",
         "Array constructor expected"},
        {"a single value to array of const", "begin Print(Format('%d', 5)); end.", "Array constructor expected"},
        {"array of const to array of Variant",
         "procedure P(const a: array of Variant); begin end; procedure Q(const a: array of const); begin P(a); end; begin end.",
         "Incompatible types: 'array of Variant' and 'array of const'"},
        {"array of Integer to array of Int64",
         "procedure P(const a: array of Int64); begin end; procedure Q(const a: array of Integer); begin P(a); end; begin end.",
         "Incompatible types"},
    };
    for (const Row& row : rows) {
        const ScriptRun r = RunScriptText(QString::fromUtf8(row.script));
        // Every row must fail to compile.
        EXPECT_FALSE(r.Compiled) << row.name;
        // Only a fragment is required, so the Int64 row passes whatever text follows 'Incompatible
        // types'.
        EXPECT_TRUE(r.CompileErrors.contains(QString::fromUtf8(row.error))) << row.name << ": " << r.CompileErrors.toStdString();
    }
}
