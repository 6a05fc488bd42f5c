// The language's constructs, each a snippet and what it prints (Delphi's results under the
// system's Turkish format settings: a decimal comma).
#include "scriptrun.h"

#include <gtest/gtest.h>

using namespace vt::script;
using namespace vt::script::test;

// The third field of each row lists what successive Print calls output, separated by '|'. Currency
// keeps four decimals: 1.005 * 3 is exactly 3,015, and 10 / 3 is cut to 3,3333. Comparing Integer
// -1 with Cardinal 4000000000 goes by value, so -1 < 4000000000 is True. In the short-circuit row
// s[1] on an empty string is never evaluated, because Length(s) > 0 is already False.
TEST(ScriptConstructs, Arithmetic)
{
    // div and mod truncate toward zero, so -7 div 2 is -3 and -7 mod 2 takes the dividend's sign,
    // -1, while / always gives a real, 3,5. Byte(300) keeps the low eight bits: 300 - 256 = 44.
    // Adding Cardinal 4000000000 and Integer -1 gives 3999999999 rather than a wrapped 32-bit
    // value. not 0 is -1 because every bit is set. Round sends halves to the even neighbour (2.5
    // to 2, 3.5 to 4, -2.5 to -2), and Trunc(-2.7) drops the fraction to give -2.
    RunSnippetTable({
        {"integer ops", "begin Print(7 div 2); Print(-7 div 2); Print(-7 mod 2); Print(7 / 2); Print(2 + 3 * 4); end.",
         "3|-3|-1|3,5|14"},
        {"integer wraps at 32 bits", "var i: Integer; begin i := 2147483647; i := i + 1; Print(i); end.", "-2147483648"},
        {"int64", "var i: Int64; begin i := 2147483647; i := i + 1; Print(i); i := High(Int64); Print(i); end.",
         "2147483648|9223372036854775807"},
        {"byte wraps", "var b: Byte; begin b := 255; Inc(b); Print(b); b := Byte(300); Print(b); end.", "0|44"},
        {"local integer steps wrap",
         "function F: Integer; var i: Integer; begin i := 2147483647; Inc(i); Result := i; end;"
         "function G: Integer; var i: Integer; begin i := -2147483647; Dec(i); Dec(i); Inc(i); Dec(i); Result := i; end;"
         "function H(i: Integer): Integer; begin Inc(i); Inc(i, 3); Dec(i, 2); Result := i; end;"
         "begin Print(F); Print(G); Print(H(10)); end.",
         "-2147483648|2147483647|12"},
        {"cardinal and integer", "var c: Cardinal; i: Integer; begin c := 4000000000; i := -1; Print(c + i); end.", "3999999999"},
        {"shifts and bits", "begin Print(1 shl 4); Print($F0 shr 4); Print(6 and 3); Print(6 or 3); Print(6 xor 3); Print(not 0); end.",
         "16|15|2|7|5|-1"},
        {"real", "var x: Double; begin x := 1 / 3; Print(FloatToStr(x)); Print(FloatToStr(0.1 + 0.2)); end.",
         "0,333333333333333|0,3"},
        {"round halves to even", "begin Print(Round(2.5)); Print(Round(3.5)); Print(Round(-2.5)); Print(Trunc(-2.7)); end.", "2|4|-2|-2"},
        {"currency", "var c: Currency; begin c := 1.005; c := c * 3; Print(CurrToStr(c)); c := 10 / 3; Print(CurrToStr(c)); end.",
         "3,015|3,3333"},
        {"abs sqr odd", "begin Print(Abs(-5)); Print(FloatToStr(Abs(-2.5))); Print(Sqr(7)); Print(Odd(3)); end.", "5|2,5|49|True"},
        {"constant folding", "const A = 6; B = A * 7; C = 'x' + 'y'; begin Print(B); Print(C); end.", "42|xy"},
        {"succ pred ord chr", "begin Print(Succ(4)); Print(Pred('b')); Print(Ord('A')); Print(Chr(66)); end.", "5|a|65|B"},
        {"comparisons", "begin Print(1 < 2); Print('abc' < 'abd'); Print(2.5 >= 2); Print('a' = 'a'); end.", "True|True|True|True"},
        {"integer relations of locals, elements, globals and constants",
         "var G: Integer; A: array of Integer;\n"
         "procedure P; var i, j: Integer; b: array of Integer; begin i := 3; j := 5; SetLength(b, 2); b[0] := 5; b[1] := -1;\n"
         "  Print(i < j); Print(i > j); Print(i <= 3); Print(j >= 6); Print(i = j); Print(i <> j);\n"
         "  Print(b[0] = j); Print(b[1] < i); Print(j <= b[0]); Print(G > b[1]); Print(A[1] >= G); Print(A[0] <> b[0]); end;\n"
         "begin G := -7; SetLength(A, 2); A[0] := 5; A[1] := -7; P; end.",
         "True|False|True|False|False|True|True|True|True|False|True|False"},
        {"integer against wider and unsigned operands",
         "var i: Integer; c: Cardinal; w: Int64; begin i := -1; c := 4000000000; w := 2147483648;\n"
         "  Print(i < c); Print(c > i); Print(i < w); Print(w > 2147483647); Print(c = 4000000000); end.",
         "True|True|True|True|True"},
        {"boolean short-circuit", "var s: String; begin s := ''; if (Length(s) > 0) and (s[1] = 'x') then Print('no') else Print('ok'); end.",
         "ok"},
    });
}

// Copy of 'Hello World' from position 7 for 5 characters gives 'World'. Deleting the first six
// characters leaves 'World', inserting 'Big ' at 1 gives 'Big World', and 'or' then starts at
// position 6. Copy clamps its range: a start of 0 acts as 1 ('ab'), a count that runs past the end
// stops at the end ('c'), and a start past the end gives ''.
TEST(ScriptConstructs, Strings)
{
    // UpperCase changes only ASCII letters, so in 'çiğ' only the i becomes I, while AnsiUpperCase
    // maps every letter of 'çığ'. An AnsiString holds one byte per character in the system code
    // page. π has no place there, so it becomes '?' and Length counts 2. SetLength on an empty
    // string fills it with #0. '%5d' right-aligns 7 in five columns, '$FF' parses as hex 255,
    // IntToHex pads 255 to 00FF, and StringReplace without rfReplaceAll changes only the first
    // '-'.
    RunSnippetTable({
        {"concat and index", "var s: String; begin s := 'abc'; s := s + 'def' + 'g'; Print(s); Print(s[2]); Print(Length(s)); end.",
         "abcdefg|b|7"},
        {"char assign", "var s: String; begin s := 'abc'; s[2] := 'X'; Print(s); end.", "aXc"},
        {"copy delete insert pos",
         "var s: String; begin s := 'Hello World'; Print(Copy(s, 7, 5)); Delete(s, 1, 6); Print(s); Insert('Big ', s, 1); Print(s); Print(Pos('or', s)); end.",
         "World|World|Big World|6"},
        {"copy clamps", "begin Print(Copy('abc', 0, 2)); Print(Copy('abc', 3, 10)); Print(Copy('abc', 5, 1) = ''); end.", "ab|c|True"},
        {"set length", "var s: String; begin SetLength(s, 3); Print(Length(s)); Print(Ord(s[1])); end.", "3|0"},
        {"turkish upper", "begin Print(AnsiUpperCase('çığ')); Print(UpperCase('çiğ')); end.", "ÇIĞ|çIğ"},
        {"ansistring keeps code page", "var a: AnsiString; begin a := 'şπ'; Print(a); Print(Length(a)); end.", "ş?|2"},
        {"format", "begin Print(Format('%d-%s-%.2f', [42, 'x', 3.14159])); Print(Format('%5d|', [7])); end.", "42-x-3,14|    7|"},
        {"int conversions", "begin Print(IntToStr(-12)); Print(StrToInt('$FF')); Print(StrToIntDef('x', 9)); Print(IntToHex(255, 4)); end.",
         "-12|255|9|00FF"},
        {"string compare", "begin Print(CompareText('abc', 'ABD') < 0); Print(SameText('Abc', 'aBC')); end.", "True|True"},
        {"replace", "begin Print(StringReplace('a-b-c', '-', '+', [rfReplaceAll])); Print(StringReplace('a-b-c', '-', '+', [])); end.",
         "a+b+c|a+b-c"},
        {"char literals", "var c: Char; begin c := #65; Print(c); Print(#13#10 = sLineBreak); Print('it''s'); end.", "A|True|it's"},
    });
}

// For-loop bounds are read once, before the first pass. In the row with n, the loop still runs
// 1..3 and leaves i at 3 while n ends as 10. a[0]..a[1] gives 1, 2, 3 (123) although a[1] becomes
// 7, and G[1] downto G[0] gives 8765 although G[0] becomes 9. Constant bounds at the edge of
// Integer, 2147483646 to 2147483647, run twice and stop without wrapping. A Byte loop from 254 to
// 255 also runs exactly twice.
TEST(ScriptConstructs, ControlFlow)
{
    // With a = 2147483647 and b = 2, sums and products wrap at 32 bits. a + b is -2147483647, and
    // a * b = 4294967294 - 2^32 = -2. a * 3 is 2147483645, a + 1 is -2147483648, and b shl 30 =
    // 2^31 also reads as -2147483648. shr shifts the 32-bit pattern logically, so c = -8
    // ($FFFFFFF8) shr 2 is $3FFFFFFE = 1073741822. a shr 2 is 536870911, a div 2 is 1073741823 and
    // a mod 10 is 7. -7 div 2 gives -3 and -7 mod 2 gives -1.
    RunSnippetTable({
        {"for to downto", "var i: Integer; s: String; begin for i := 1 to 3 do s := s + IntToStr(i); for i := 3 downto 1 do s := s + IntToStr(i); Print(s); end.",
         "123321"},
        {"for bounds evaluated once", "var i, n: Integer; begin n := 3; for i := 1 to n do n := 10; Print(n); Print(i); end.", "10|3"},
        {"empty for", "var i, c: Integer; begin c := 0; for i := 5 to 1 do Inc(c); Print(c); end.", "0"},
        {"operations on two local integers",
         "procedure P; var a, b, c: Integer; begin a := 2147483647; b := 2; c := -8; Print(a + b); Print(a - b); Print(a * b); "
         "Print(a and b); Print(a or b); Print(a xor b); Print(b shl b); Print(a shr b); Print(c shr b); Print(c div b); Print(c mod b); end; "
         "begin P; end.",
         "-2147483647|2147483645|-2|2|2147483647|2147483645|8|536870911|1073741822|-4|0"},
        {"a local integer given an operation on locals and literals",
         "procedure P; var a, b, c, d: Integer; begin a := 2147483647; b := 2; "
         "c := a + b; Print(c); c := a - b; Print(c); c := a * b; Print(c); c := a and b; Print(c); c := a or b; Print(c); "
         "c := a xor b; Print(c); c := b shl b; Print(c); c := a shr b; Print(c); c := a div b; Print(c); "
         "c := a + 1; Print(c); c := b - 3; Print(c); c := a * 3; Print(c); c := b shl 30; Print(c); c := a shr 30; Print(c); "
         "c := a xor 1; Print(c); c := a and 255; Print(c); c := b or 5; Print(c); c := a mod 10; Print(c); "
         "d := -7; d := d div 2; Print(d); d := -7; d := d mod 2; Print(d); d := 5; d := d - 1; d := d + d; Print(d); end; "
         "begin P; end.",
         "-2147483647|2147483645|-2|2|2147483647|2147483645|8|536870911|1073741823|"
         "-2147483648|-1|2147483645|-2147483648|1|2147483646|255|7|7|-3|-1|8"},
        {"a local string given a value that reads it",
         "function F: String; begin Result := 'x'; Result := Result + Result; end; "
         "procedure P; var s: String; a: AnsiString; begin s := 'ab'; s := s + s; Print(s); s := Copy(s, 2, 2); Print(s); "
         "a := 'şπ'; Print(a); a := a + a; Print(Length(a)); Print(F); end; begin P; end.",
         "abab|ba|ş?|4|xx"},
        {"for bounds of locals evaluated once",
         "procedure P; var i, lo, hi, s: Integer; begin lo := 2; hi := 4; s := 0; for i := lo to hi do begin lo := 0; hi := 9; s := s * 10 + i; end; "
         "Print(s); Print(hi); end; begin P; end.",
         "234|9"},
        {"for bounds of elements evaluated once",
         "var G: array of Integer; procedure P; var a: array of Integer; i, k, s: Integer; begin SetLength(a, 2); a[0] := 1; a[1] := 3; k := 1; "
         "s := 0; for i := a[0] to a[k] do begin a[k] := 7; s := s * 10 + i; end; Print(s); s := 0; "
         "for i := G[k] downto G[0] do begin G[0] := 9; s := s * 10 + i; end; Print(s); end; "
         "begin SetLength(G, 2); G[0] := 5; G[1] := 8; P; end.",
         "123|8765"},
        {"for bounds of other kinds",
         "procedure P; var j: Int64; b: Byte; n, s: Integer; begin n := 3; s := 0; for j := n * 2 downto n + 1 do s := s * 10 + j; Print(s); "
         "s := 0; b := 2; for n := b to b + 1 do s := s * 10 + n; Print(s); s := 0; for b := 254 to 255 do Inc(s); Print(s); end; begin P; end.",
         "654|23|2"},
        {"for bounds that are constants",
         "procedure P; var i, s: Integer; j: Int64; begin s := 0; for i := 2147483646 to 2147483647 do Inc(s); Print(s);\n"
         "  s := 0; for i := -2 downto -4 do s := s * 10 - i; Print(s); s := 0; for j := 2147483647 to 2147483649 do s := s * 10 + j mod 10; Print(s);\n"
         "  s := 0; for j := -2147483647 downto -2147483649 do s := s * 10 - j mod 10; Print(s); end; begin P; end.",
         "2|234|789|789"},
        {"while break continue",
         "var i, s: Integer; begin i := 0; s := 0; while True do begin Inc(i); if i > 10 then Break; if Odd(i) then Continue; s := s + i; end; Print(s); end.",
         "30"},
        {"repeat", "var i: Integer; begin i := 0; repeat Inc(i, 2); until i >= 7; Print(i); end.", "8"},
        {"case ordinal",
         "var i: Integer; begin for i := 0 to 5 do case i of 0: Print('zero'); 1, 2: Print('small'); 3..4: Print('mid'); else Print('big'); end; end.",
         "zero|small|small|mid|mid|big"},
        {"case string",
         "var s: String; begin s := 'Ankara'; case s of 'İzmir': Print(1); 'Ankara': Print(2); else Print(3); end; end.", "2"},
        {"case char", "var c: Char; begin c := 'k'; case c of 'a'..'j': Print(1); 'k'..'z': Print(2); end; end.", "2"},
        {"exit in function",
         "function F(x: Integer): Integer; begin Result := 1; if x > 0 then Exit; Result := 2; end; begin Print(F(1)); Print(F(0)); end.",
         "1|2"},
        {"exit with value", "function F(x: Integer): String; begin if x > 0 then Exit('pos'); Result := 'neg'; end; begin Print(F(1) + F(-1)); end.",
         "posneg"},
        {"function name as result", "function F: Integer; begin F := 5; end; begin Print(F); end.", "5"},
        {"integer conditions of every relation and operand",
         "var G: array of Integer;\n"
         "procedure P; var a, b, k: Integer; w: Int64; L: array of Integer; s: String;\n"
         "begin SetLength(L, 3); SetLength(G, 3); L[0] := 1; L[1] := 2; L[2] := 3; G[0] := 1; G[1] := 2; G[2] := 3;\n"
         "  b := 2; s := '';\n"
         "  for a := 1 to 3 do begin if a < b then s := s + '<'; if a <= b then s := s + 'l'; if a = b then s := s + '=';\n"
         "    if a <> b then s := s + '#'; if a >= b then s := s + 'g'; if a > b then s := s + '>'; s := s + ','; end;\n"
         "  Print(s);\n"
         "  k := 0; while L[k] < 3 do Inc(k); Print(k);\n"
         "  k := 0; while G[k] <= b do Inc(k); Print(k);\n"
         "  k := 2; while L[k] > 1 do Dec(k); Print(k);\n"
         "  k := 2; repeat Dec(k) until L[k] = G[0]; Print(k);\n"
         "  k := 0; repeat Inc(k) until b < L[k]; Print(k);\n"
         "  if k * 1 > G[1] then Print('any') else Print('none');\n"
         "  if G[k] >= 3 then Print('ge');\n"
         "  a := 5; while a <> 0 do a := a - 1; Print(a);\n"
         "  w := 4294967296; if L[2] < w then Print('wide'); if w <= G[2] then Print('narrow');\n"
         "end;\n"
         "begin P; end.",
         "<l#,l=g,#g>,|2|2|0|0|2|none|ge|0|wide"},
    });
}

// Arguments take the parameter's type on the way in. 300 into Byte is 44, -1 into Word is 65535,
// and 200 into ShortInt is 200 - 256 = -56. 0.1 held in a Single prints as 0,100000001490116.
// Twice(1500000000) overflows inside the Integer function: 3000000000 - 2^32 = -1294967296 before
// it is stored in the Int64 W. G ends at 4, since Note adds 5 and -2 and Count adds 1 even though
// its result is discarded.
TEST(ScriptConstructs, RoutinesAndTypes)
{
    // The large-frame row fills 4,200,000 local Integers before calling IntToStr, FloatToStr, Copy
    // and UpperCase; Copy(s, 8, 1) of '4199999x2,5' is 'x'. Deep(40) returns 40 + 39 + ... + 1 =
    // 820, and Boom unwinds 40 frames three times over. In Sum(4), L is 0,10,20,30 and G is
    // 1,11,21,31, then G[3] grows to 61, so the total is 94. Assigning a dynamic array shares it,
    // so a[0] becomes 2. After SetLength, b no longer shares with a: a[0] stays 2 when b[0] := 3.
    RunSnippetTable({
        {"recursion", "function Fib(n: Integer): Integer; begin if n < 2 then Result := n else Result := Fib(n-1) + Fib(n-2); end; begin Print(Fib(20)); end.",
         "6765"},
        {"integer functions of integer arguments",
         "function Add(a, b: Integer): Integer; begin Result := a + b; end;\n"
         "function Pick(a: Integer; b: Byte; c: Int64): Integer; begin Result := a + b + c; end;\n"
         "function Depth(n: Integer): Integer; begin if n = 0 then Result := 0 else Result := 1 + Depth(n - 1); end;\n"
         "var x: Integer; begin x := 2147483647; Print(Add(x, 1)); Print(Add(-5, 3)); Print(Pick(1, 255, 10)); Print(Depth(1000)); end.",
         "-2147483648|-2|266|1000"},
        {"ordinal and real arguments take their parameter's storage",
         "procedure Args(b: Byte; w: Word; s: ShortInt; i: Int64; f: Single; d: Double);\n"
         "begin Print(b); Print(w); Print(s); Print(i); Print(FloatToStr(f)); Print(FloatToStr(d)); end;\n"
         "var n, m, p: Integer; k: Int64; x: Double;\n"
         "begin n := 300; m := -1; p := 200; k := 2147483648; x := 0.1; Args(n, m, p, k, x, x); end.",
         "44|65535|-56|2147483648|0,100000001490116|0,1"},
        {"integer routines in every use of their result",
         "var G: Integer; W: Int64; D: Double;\n"
         "function Twice(n: Integer): Integer; begin Result := n * 2; end;\n"
         "procedure Note(n: Integer); begin G := G + n; end;\n"
         "function Count(n: Integer): Integer; begin G := G + 1; Result := n; end;\n"
         "begin G := 0; Note(5); Note(-2); Count(7); Print(G);\n"
         "  W := Twice(1500000000); Print(W); D := Twice(3) / 4; Print(FloatToStr(D)); Print(Twice(Twice(5))); end.",
         "4|-1294967296|1,5|20"},
        {"engine routines called from past a large frame",
         "procedure P; var big: array[0..4199999] of Integer; i, bad: Integer; s: String;\n"
         "begin for i := 0 to 4199999 do big[i] := i;\n"
         "  s := IntToStr(big[4199999]) + 'x' + FloatToStr(2.5); Print(s); Print(UpperCase(Copy(s, 8, 1)));\n"
         "  bad := 0; for i := 0 to 4199999 do if big[i] <> i then bad := bad + 1; Print(bad); end;\n"
         "begin P; end.",
         "4199999x2,5|X|0"},
        {"blocks and concatenations of every length",
         "var s: String; i: Integer; begin begin end; s := ''; for i := 1 to 3 do begin end;\n"
         "  s := s + 'a' + IntToStr(1) + 'b' + IntToStr(22) + 'c'; Print(s);\n"
         "  if s <> '' then begin s := 'q'; s := s + 'r'; Print(s); end; end.",
         "a1b22c|qr"},
        {"deep frames and unwinding",
         "function Deep(n: Integer): Integer; var big: array[0..9999] of Integer;\n"
         "begin big[n mod 10000] := n; if n = 0 then Result := 0 else Result := Deep(n - 1) + big[n mod 10000]; end;\n"
         "function Boom(n: Integer): Integer; var big: array[0..9999] of Integer;\n"
         "begin big[0] := n; if n = 0 then raise Exception.Create('bottom'); Result := Boom(n - 1) + big[0]; end;\n"
         "var i: Integer;\n"
         "begin for i := 1 to 3 do begin try Boom(40); except on E: Exception do Print(E.Message); end; Print(Deep(40)); end; end.",
         "bottom|820|bottom|820|bottom|820"},
        {"integer elements of dynamic arrays",
         "var G: array of Integer;\n"
         "function Sum(n: Integer): Integer; var i, k: Integer; L: array of Integer; begin SetLength(L, n); SetLength(G, n);\n"
         "  for i := 0 to n - 1 do begin L[i] := i * 10; G[i] := L[i] + 1; end;\n"
         "  k := n - 1; G[k] := G[k] + L[k]; L[0] := 2147483647; L[0] := L[0] + 1;\n"
         "  Result := 0; for i := 0 to n - 1 do Result := Result + G[i]; Print(L[0]); end;\n"
         "begin Print(Sum(4)); Print(G[3]); end.",
         "-2147483648|94|61"},
        {"var and out params",
         "procedure Swap(var a, b: Integer); var t: Integer; begin t := a; a := b; b := t; end; var x, y: Integer; begin x := 1; y := 2; Swap(x, y); Print(x); Print(y); end.",
         "2|1"},
        {"forward", "procedure B(n: Integer); forward; procedure A(n: Integer); begin if n > 0 then B(n - 1) else Print('done'); end; procedure B(n: Integer); begin A(n); end; begin A(3); end.",
         "done"},
        {"default parameter", "function F(a: Integer; b: Integer = 10): Integer; begin Result := a + b; end; begin Print(F(1)); Print(F(1, 2)); end.",
         "11|3"},
        {"overload", "function F(a: Integer): String; overload; begin Result := 'int'; end; function F(a: String): String; overload; begin Result := 'str'; end; begin Print(F(1)); Print(F('x')); end.",
         "int|str"},
        {"record", "type TP = record X, Y: Integer; Name: String; end; var p, q: TP; begin p.X := 1; p.Name := 'a'; q := p; q.X := 2; Print(p.X); Print(q.X); Print(q.Name); end.",
         "1|2|a"},
        {"record in function", "type TP = record X: Integer; end; function Mk(v: Integer): TP; begin Result.X := v; end; begin Print(Mk(7).X); end.", "7"},
        {"static array", "var a: array[1..3] of Integer; i, s: Integer; begin for i := 1 to 3 do a[i] := i * i; s := 0; for i := Low(a) to High(a) do s := s + a[i]; Print(s); end.",
         "14"},
        {"2d array", "var m: array[0..1, 0..2] of Integer; begin m[1, 2] := 5; m[1][1] := 4; Print(m[1, 2] + m[1, 1]); end.", "9"},
        {"dynamic array", "var a: array of String; begin SetLength(a, 2); a[0] := 'x'; a[1] := 'y'; SetLength(a, 3); a[2] := 'z'; Print(a[0] + a[1] + a[2]); Print(Length(a)); Print(High(a)); end.",
         "xyz|3|2"},
        {"dynamic arrays share", "var a, b: array of Integer; begin SetLength(a, 1); a[0] := 1; b := a; b[0] := 2; Print(a[0]); SetLength(b, 1); b[0] := 3; Print(a[0]); end.",
         "2|2"},
        {"open array", "function Sum(const A: array of Integer): Integer; var i: Integer; begin Result := 0; for i := 0 to High(A) do Result := Result + A[i]; end; var d: array of Integer; begin Print(Sum([1, 2, 3])); SetLength(d, 2); d[0] := 5; d[1] := 6; Print(Sum(d)); end.",
         "6|11"},
        {"enum and set",
         "type TColor = (Red, Green, Blue); TColors = set of TColor; var s: TColors; c: TColor; begin s := [Red, Blue]; Include(s, Green); Exclude(s, Red); for c := Red to Blue do if c in s then Print(Ord(c)); Print(Green in s); end.",
         "1|2|True"},
        {"set operations", "var a, b: set of Byte; begin a := [1, 2, 3]; b := [2..5]; Print((a * b) = [2, 3]); Print((a + b) = [1..5]); Print((a - b) = [1]); Print([2] <= a); end.",
         "True|True|True|True"},
        {"typed constants", "const Names: array[0..1] of String = ('a', 'b'); P: record X, Y: Integer; end = (X: 1; Y: 2); begin Print(Names[1]); Print(P.Y); end.",
         "b|2"},
        {"initialized variable", "var Count: Integer = 5; begin Print(Count); end.", "5"},
        {"with record", "type TP = record X, Y: Integer; end; var p: TP; begin with p do begin X := 3; Y := 4; end; Print(p.X * p.Y); end.", "12"},
        {"procedure values",
         "type TF = function(x: Integer): Integer; function Dbl(x: Integer): Integer; begin Result := x * 2; end; var f: TF; begin f := @Dbl; Print(f(21)); f := Dbl; Print(f(5)); Print(Assigned(f)); end.",
         "42|10|True"},
        {"subrange", "type TDigit = 0..9; var d: TDigit; begin d := 7; Print(d); Print(High(TDigit)); end.", "7|9"},
        {"local shadows global", "var x: Integer; procedure P; var x: Integer; begin x := 2; end; begin x := 1; P; Print(x); end.", "1"},
    });
}

// A Variant's operation follows what it currently holds: the string '3' plus 1 gives the number 4,
// while 'a' + 'b' concatenates.
TEST(ScriptConstructs, Variants)
{
    // Null carries through arithmetic, so Null + 1 is still Null. The string '12' converts to 12
    // for an Integer and stays '12' for a String. 5 = '5' compares as equal. VarArrayOf indexes
    // from 0, so v[1] is 'two'.
    RunSnippetTable({
        {"variant arithmetic", "var v: Variant; begin v := 1; v := v + 2; Print(v); v := '3'; v := v + 1; Print(v); v := 'a'; v := v + 'b'; Print(v); end.",
         "3|4|ab"},
        {"variant null spreads", "var v: Variant; begin v := Null; v := v + 1; Print(VarIsNull(v)); end.", "True"},
        {"variant to typed", "var v: Variant; i: Integer; s: String; begin v := '12'; i := v; s := v; Print(i + 1); Print(s + '!'); end.", "13|12!"},
        {"variant compare", "var v: Variant; begin v := 5; Print(v > 3); Print(v = '5'); end.", "True|True"},
        {"variant array", "var v: Variant; begin v := VarArrayOf([1, 'two', 3.5]); Print(v[1]); v[0] := 10; Print(v[0]); end.", "two|10"},
    });
}

// Handlers are tried in order and the first matching class wins: StrToInt('x') raises
// EConvertError, which passes over the EVariantError handler. An except else runs when no on
// clause matches, as EAbort does here.
TEST(ScriptConstructs, Exceptions)
{
    // finally runs before the outer except sees the exception (fin before out), and it also runs
    // on Exit. A bare raise in a handler hands the same EConvertError to the next outer handler.
    // Writing a[2] in an array of length 2 raises ERangeError. A division by zero arrives as
    // EDivByZero with the message 'Division by zero'.
    RunSnippetTable({
        {"try except on", "begin try raise Exception.Create('boom'); except on E: Exception do Print(E.Message); end; end.", "boom"},
        {"class chosen", "begin try StrToInt('x'); except on E: EVariantError do Print('variant'); on E: EConvertError do Print(E.ClassName); end; end.",
         "EConvertError"},
        {"bare except", "var i: Integer; begin i := 0; try i := 10 div i; except Print('caught'); end; end.", "caught"},
        {"engine error class", "var i: Integer; begin i := 0; try i := 1 div i; except on E: EDivByZero do Print(E.Message); end; end.",
         "Division by zero"},
        {"finally runs", "begin try try raise Exception.Create('x'); finally Print('fin'); end; except Print('out'); end; end.", "fin|out"},
        {"finally with exit", "procedure P; begin try Exit; finally Print('fin'); end; end; begin P; Print('after'); end.", "fin|after"},
        {"reraise", "begin try try raise EConvertError.Create('inner'); except on E: Exception do raise; end; except on E: EConvertError do Print('outer ' + E.Message); end; end.",
         "outer inner"},
        {"except else", "begin try raise EAbort.Create('a'); except on E: EConvertError do Print(1); else Print(2); end; end.", "2"},
        {"index check", "var a: array of Integer; begin SetLength(a, 2); try a[2] := 1; except on E: ERangeError do Print('range'); end; end.",
         "range"},
        {"is and as", "var e: Exception; begin e := EConvertError.Create('m'); Print(e is EConvertError); Print(e is EAbort); Print((e as Exception).Message); e.Free; end.",
         "True|False|m"},
        {"format in create", "begin try raise Exception.CreateFmt('%d items', [3]); except on E: Exception do Print(E.Message); end; end.",
         "3 items"},
    });
}

// Enough global routines for the table of global names to grow several times while routines of
// one name, overloaded names and a forward declaration are in it; names are found in any case.
TEST(ScriptConstructs, ManyGlobalRoutinesKeepTheirNames)
{
    // Late is declared forward before every other routine and gets its body only near the end,
    // after all the R routines.
    QString text = QStringLiteral("function Late(a: Integer): Integer; forward;\n");
    // Forty routines R0..R39, each returning its argument plus its own index.
    for (int k = 0; k < 40; ++k) {
        text += QStringLiteral("function R%1(a: Integer): Integer; begin Result := a + %1; end;\n").arg(k);
        // The Integer overload of Pick sits in the middle of the R routines, so more R routines
        // come between it and the other two Pick overloads.
        if (k == 20)
            text += QStringLiteral("function Pick(a: Integer): String; overload; begin Result := 'int'; end;\n");
    }
    // The calls spell names in other cases than the declarations. r7(1) = 8, R39(1) = 40 and
    // LATE(2) = r0(2) * 10 = 20. The three Pick calls must pick the Integer, String and
    // two-Integer overloads.
    text += QStringLiteral(
        "function Pick(a: String): String; overload; begin Result := 'str'; end;\n"
        "function Late(a: Integer): Integer; begin Result := r0(a) * 10; end;\n"
        "function Pick(a, b: Integer): String; overload; begin Result := 'two'; end;\n"
        "begin Print(r7(1)); Print(R39(1)); Print(LATE(2)); Print(Pick(1)); Print(pick('x')); Print(PICK(1, 2)); end.");
    // RunScriptText reports whether the text compiled, whether it ran, and what it printed.
    const ScriptRun r = RunScriptText(text);
    // A compile failure stops the test and shows the compiler's messages.
    ASSERT_TRUE(r.Compiled) << r.CompileErrors.toStdString();
    EXPECT_TRUE(r.Ran) << r.Error.toStdString();
    EXPECT_EQ(r.Printed(), QStringLiteral("8|40|20|int|str|two"));
}
