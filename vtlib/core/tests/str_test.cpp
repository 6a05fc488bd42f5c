// The string cursor: cursor rules, transformations, cutting, splitting, escapes, numbers, dates.
#include "platform/rtl/datetime.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/stringlist.h"
#include "vtlib/core/base/str.h"

#include <gtest/gtest.h>

#include <functional>

namespace vt {
namespace {

// A table row: the text the TStr starts with, the operation applied to it, and the value expected
// afterwards.
struct OpRow {
    const char* name;
    QString input;
    std::function<void(TStr&)> op;
    QString expected;
};

// Each row gets a fresh TStr, so no row sees the text or cursor another row left behind.
void RunOps(std::initializer_list<OpRow> rows)
{
    for (const OpRow& row : rows) {
        TStr s(row.input);
        row.op(s);
        EXPECT_EQ(s.Value(), row.expected) << row.name;
        // Every mutating operation leaves the cursor on the first character.
        EXPECT_EQ(s.Position(), s.Size() > 0 ? 1 : 0) << row.name;
    }
}

// Collects the pieces that Split hands to its callback, in the order they arrive.
QStringList Pieces(const QString& text, const TCharArray& seps, bool trim, bool keepEmpty)
{
    QStringList out;
    TStr(text).Split([&](const QString& p) { out << p; }, seps, trim, keepEmpty);
    return out;
}

// An empty text has cursor position 0 and counts as both Eof and Bof, and C() returns a null
// character. Every cut returns an empty string, and every mutation keeps the text empty without
// raising.
TEST(Str, EmptyTextHasNoCursor)
{
    auto s = TStr::New(QString());
    EXPECT_TRUE(s->Eof());
    EXPECT_TRUE(s->Bof());
    EXPECT_TRUE(s->C().isNull());
    EXPECT_EQ(s->Position(), 0);
    EXPECT_EQ(s->LeftStr(3), "");
    EXPECT_EQ(s->RightStr(3), "");
    EXPECT_EQ(s->MidStr(1, 2), "");
    EXPECT_EQ(s->AfterStr(1), "");
    EXPECT_EQ(s->BeforeStr("x"), "");
    EXPECT_EQ(s->BetweenStr("[", "]"), "");
    EXPECT_EQ(s->RemoveLeft(2).Value(), "");
    EXPECT_EQ(s->Quote(u'\'').Value(), "");
    EXPECT_EQ(s->RepeatLength(5).Value(), "");
}

// Positions are 1-based. Moving past either end is allowed: for "ab", Next past 'b' gives position
// 3 = Size+1, and Prior before 'a' gives position 0. Both moves return a null character.
TEST(Str, CursorMovesOutsideTheTextAndBack)
{
    TStr s("ab");
    EXPECT_EQ(s.Position(), 1);
    EXPECT_EQ(s.C(), u'a');
    EXPECT_FALSE(s.Eof());
    EXPECT_EQ(s.Next(), u'b');
    EXPECT_TRUE(s.Next().isNull());
    EXPECT_EQ(s.Position(), 3);
    EXPECT_TRUE(s.Eof());
    EXPECT_EQ(s.Last().C(), u'b');
    EXPECT_EQ(s.Prior(), u'a');
    EXPECT_TRUE(s.Prior().isNull());
    EXPECT_EQ(s.Position(), 0);
    EXPECT_TRUE(s.Bof());
    EXPECT_EQ(s.First().Position(), 1);

    s.Last();
    // Setting a new value puts the cursor back on the first character, wherever it stood.
    s.SetValue("xyz");
    EXPECT_EQ(s.Position(), 1);
    EXPECT_EQ(s.C(), u'x');
    EXPECT_EQ(s.Size(), 3);

    QList<int> seen;
    // EofRange clamps the range to 0..Size, so -5..99 on "xyz" visits 0 to 3. A start after the
    // end visits nothing.
    s.EofRange(-5, 99, [&](int i) { seen << i; });
    EXPECT_EQ(seen, (QList<int>{0, 1, 2, 3}));
    seen.clear();
    s.EofRange(3, 2, [&](int i) { seen << i; });
    EXPECT_TRUE(seen.isEmpty());

    QString walked;
    // The callback gets each position with its character and returns true to stop. The walk stops
    // on 'y' and leaves the cursor there, at 2.
    s.Eof([&](int i, QChar c) {
        walked += QString::number(i) + c;
        return c == u'y';
    });
    EXPECT_EQ(walked, "1x2y");
    EXPECT_EQ(s.Position(), 2);
}

// Lower turns both "I" and "İ" into "i", and Upper turns "ı" into "I". ToHex writes each
// character's code without padding: 'A' gives "41" and U+011E gives "11E", hence "4111E".
// TrimQuotes needs the same quote at both ends of a text longer than one character. Trim keeps the
// control character \x01. The math variant keeps digits, '-', ',' and '+' but drops '.'.
TEST(Str, Transformations)
{
    RunOps({
        {"doubleQuoteAlways", "\"a\"", [](TStr& s) { s.DoubleQuote(); }, "\"\"a\"\""},
        {"singleQuote", "a", [](TStr& s) { s.SingleQuote(); }, "'a'"},
        {"lowerTurkish", "IİA", [](TStr& s) { s.Lower(); }, "iia"},
        {"upper", "ıia", [](TStr& s) { s.Upper(); }, "IIA"},
        {"reverse", "abc", [](TStr& s) { s.Reverse(); }, "cba"},
        {"hexOfA", "A", [](TStr& s) { s.ToHex(); }, "41"},
        {"hexWide", "A\u011E", [](TStr& s) { s.ToHex(); }, "4111E"},
        {"trimQuotesPair", "'ab'", [](TStr& s) { s.TrimQuotes(); }, "ab"},
        {"trimQuotesMismatch", "'ab\"", [](TStr& s) { s.TrimQuotes(); }, "'ab\""},
        {"trimQuotesSingleChar", "'", [](TStr& s) { s.TrimQuotes(); }, "'"},
        {"trimWhitespaceOnly", "\t a\x01 \r\n", [](TStr& s) { s.Trim(); }, "a\x01"},
        {"trimLeft", "  a ", [](TStr& s) { s.TrimLeft(); }, "a "},
        {"trimRight", "  a ", [](TStr& s) { s.TrimRight(); }, "  a"},
        {"removeNumbers", "a1b2", [](TStr& s) { s.RemoveNumbers(); }, "ab"},
        {"removeNonNumbers", "v26.02-x", [](TStr& s) { s.RemoveNonNumbers(); }, "2602"},
        {"removeNonNumbersMath", "x-1.234,5+", [](TStr& s) { s.RemoveNonNumbersMath(); },
         "-1234,5+"},
    });
}

// Mid(2, 3) on "abcdef" takes three characters from position 2, giving "bcd". After(2) keeps from
// position 2 on. Text searches in After and Before ignore case. A missing text empties the value
// for After but keeps it whole for Before. A negative RemoveRight changes nothing, and
// CopyIndex(2, 4) takes positions 2 to 4 inclusive.
TEST(Str, Cutting)
{
    RunOps({
        {"left", "abc", [](TStr& s) { s.Left(2); }, "ab"},
        {"rightAll", "abc", [](TStr& s) { s.Right(9); }, "abc"},
        {"mid", "abcdef", [](TStr& s) { s.Mid(2, 3); }, "bcd"},
        {"afterNumber", "abc", [](TStr& s) { s.After(2); }, "bc"},
        {"afterTextNoCase", "keyVALUE=1", [](TStr& s) { s.After("value="); }, "1"},
        {"afterMissing", "abc", [](TStr& s) { s.After("x"); }, ""},
        {"beforeMissing", "abc", [](TStr& s) { s.Before("x"); }, "abc"},
        {"beforeNoCase", "abcDEf", [](TStr& s) { s.Before("de"); }, "abc"},
        {"removeLeft", "abc", [](TStr& s) { s.RemoveLeft(2); }, "c"},
        {"removeLeftTooMany", "abc", [](TStr& s) { s.RemoveLeft(9); }, ""},
        {"removeRight", "abc", [](TStr& s) { s.RemoveRight(1); }, "ab"},
        {"removeRightNegative", "abc", [](TStr& s) { s.RemoveRight(-1); }, "abc"},
    });
    EXPECT_EQ(TStr("abcdef").CopyIndex(2, 4), "bcd");
}

// The inside begins one character after the start of the start text, and the stop is searched from
// one character further on. For "x<<a>>", "<<" is at 2, so the inside begins at 3 and ">>" is
// found at 5, giving "<a". For "[]]", the first "]" is skipped, so the result is "]". A missing
// start or stop gives an empty result.
TEST(Str, Between)
{
    struct Row {
        const char* name;
        QString text, start, stop, expected;
    };
    const Row rows[] = {
        {"brackets", "x[abc]y", "[", "]", "abc"},
        {"emptyBetween", "[]", "[", "]", ""},
        {"noStop", "x[abc", "[", "]", ""},
        {"noStart", "abc]", "[", "]", ""},
        {"longStartKeepsItsRest", "x<<a>>", "<<", ">>", "<a"},
        {"stopRightAfterStartSkipped", "[]]", "[", "]", "]"},
        {"caseSensitive", "XaY", "x", "y", ""},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(TStr(r.text).BetweenStr(r.start, r.stop), r.expected) << r.name;
    }
    EXPECT_EQ(TStr("x[abc]y").Between(u'[', u']').Value(), "abc");
}

// StrCenter(5) on "ab" adds three fill characters, with the odd one going to the right: one left,
// two right. RepeatLength cuts the repeated text at the length, so "abc" to 7 gives "abcabca".
// PrefixAdd compares case-sensitively, so "Xa" still gets the "x". PrefixRemove and SuffixRemove
// take off one copy only. UpperChar outside the text changes nothing. CaseSmart raises the first
// letter of each word and leaves the other letters as they are.
TEST(Str, FillingQuotingAndCase)
{
    RunOps({
        {"padLeft", "7", [](TStr& s) { s.PadLeft(3, u'0'); }, "007"},
        {"padRightLongerStays", "abcd", [](TStr& s) { s.PadRight(3, u'.'); }, "abcd"},
        {"centerOddToRight", "ab", [](TStr& s) { s.StrCenter(5, u'*'); }, "*ab**"},
        {"repeat", "ab", [](TStr& s) { s.StrRepeat(3); }, "ababab"},
        {"repeatLengthCuts", "abc", [](TStr& s) { s.RepeatLength(7); }, "abcabca"},
        {"quoteAddsMissingEnd", "'a", [](TStr& s) { s.Quote(u'\''); }, "'a'"},
        {"quoteBoth", "a", [](TStr& s) { s.Quote(u'"'); }, "\"a\""},
        {"prefixAddOnce", "xa", [](TStr& s) { s.PrefixAdd("x"); }, "xa"},
        {"prefixAddCase", "Xa", [](TStr& s) { s.PrefixAdd("x"); }, "xXa"},
        {"prefixRemove", "xxa", [](TStr& s) { s.PrefixRemove("x"); }, "xa"},
        {"suffixAdd", "a", [](TStr& s) { s.SuffixAdd("/"); }, "a/"},
        {"suffixRemove", "a//", [](TStr& s) { s.SuffixRemove("/"); }, "a/"},
        {"upperCharInside", "abc", [](TStr& s) { s.UpperChar(2); }, "aBc"},
        {"upperCharOutside", "abc", [](TStr& s) { s.UpperChar(4); }, "abc"},
        {"lowerChar", "ABC", [](TStr& s) { s.LowerChar(1); }, "aBC"},
        {"proper", "hELLO wORLD", [](TStr& s) { s.Proper(); }, "Hello world"},
        {"properDelimiters", "ali veli-can  x", [](TStr& s) { s.Proper(TCharArray{u' ', u'-'}); },
         "Ali Veli-Can  X"},
        {"caseSmartKeepsOthers", "aLI veli", [](TStr& s) { s.CaseSmart(TCharArray{u' '}); },
         "ALI Veli"},
    });
    EXPECT_EQ(TStr("hELLO").ProperStr(), "Hello");
}

// Remove ignores case. Replace without flags changes only the first match. ReplaceFull repeats
// until nothing changes: "aaaa" becomes "aa" and then "a". In the list form, a null QChar entry
// removes its character, and a character without an entry stays. ReplaceButChars replaces every
// character not in the set. An empty search on an empty text returns without raising.
TEST(Str, RemovingAndReplacing)
{
    RunOps({
        {"removeNoCase", "aXbxc", [](TStr& s) { s.Remove("x"); }, "abc"},
        {"removeList", "a-b_c", [](TStr& s) { s.Remove(QStringList{"-", "_"}); }, "abc"},
        {"removeChars", "a-b_c", [](TStr& s) { s.RemoveChars(TCharArray{u'-', u'_'}); }, "abc"},
        {"keepChars", "a-b_c", [](TStr& s) { s.KeepChars(TCharArray{u'-', u'_'}); }, "-_"},
        {"removeLeading", "00120", [](TStr& s) { s.RemoveLeadingChars(TCharArray{u'0'}); }, "120"},
        {"removeEnd", "1.500", [](TStr& s) { s.RemoveEndChars(TCharArray{u'0', u'.'}); }, "1.5"},
        {"trimCharLeft", "//a/", [](TStr& s) { s.TrimCharLeft(u'/'); }, "a/"},
        {"trimCharsRight", "a/\\/", [](TStr& s) { s.TrimCharsRight(TCharArray{u'/', u'\\'}); },
         "a"},
        {"replaceFirst", "a.b.c", [](TStr& s) { s.Replace(".", "-", TReplaceFlags()); }, "a-b.c"},
        {"replaceAllNoCase", "aXbxc",
         [](TStr& s) { s.Replace("x", "-", rfReplaceAll | rfIgnoreCase); }, "a-b-c"},
        {"replaceEmptySearchOnEmptyText", "",
         [](TStr& s) { s.Replace("", "-", rfReplaceAll); }, ""},
        {"replaceFullRepeats", "aaaa", [](TStr& s) { s.ReplaceFull("aa", "a"); }, "a"},
        {"replaceFullEmptySearch", "ab", [](TStr& s) { s.ReplaceFull("", "x"); }, "ab"},
        // Repeating would grow the text for ever; one pass is what can be done.
        {"replaceFullSelfContaining", "ab", [](TStr& s) { s.ReplaceFull("a", "aa"); }, "aab"},
        {"replaceCharsByText", "a,b;c",
         [](TStr& s) { s.Replace(TCharArray{u',', u';'}, QString("--")); }, "a--b--c"},
        {"replaceCharsByListNulRemoves", "a,b;c",
         [](TStr& s) { s.Replace(TCharArray{u',', u';'}, QStringList{"+", QString(QChar())}); },
         "a+bc"},
        {"replaceCharsShortListKeeps", "a,b;c",
         [](TStr& s) { s.Replace(TCharArray{u',', u';'}, QStringList{"+"}); }, "a+b;c"},
        {"replaceChar", "a.b.c", [](TStr& s) { s.ReplaceChar(u'.', u'/'); }, "a/b/c"},
        {"replaceChars", "a.b,c", [](TStr& s) { s.ReplaceChars(TCharArray{u'.', u','}, u'_'); },
         "a_b_c"},
        {"replaceButChars", "a.b,c", [](TStr& s) { s.ReplaceButChars(TCharArray{u'.'}, u'_'); },
         "_.___"},
    });
    // On a non-empty text, an empty search raises EJclStringError before anything is replaced, so
    // the value stays "abc".
    TStr s("abc");
    try {
        s.Replace("", "x", rfReplaceAll);
        FAIL() << "a blank search must raise";
    } catch (const EJclStringError& e) {
        EXPECT_EQ(e.Message(), "Search string cannot be blank");
        EXPECT_EQ(e.ClassName(), "EJclStringError");
    }
    EXPECT_EQ(s.Value(), "abc");
}

// An octal escape takes up to three digits: "\1010" is 'A' followed by "0", and "\777" is
// 7·64+7·8+7 = 511 = 0x1FF. A hex escape takes up to two digits, so "\xA" before 'z' is 0x0A. An
// escape with no valid digit after it, an unknown escape and a trailing backslash are all kept as
// written.
TEST(Str, EscapedToString)
{
    struct Row {
        const char* name;
        QString input, expected;
    };
    const Row rows[] = {
        {"quotes", R"(\"\'\?\\)", "\"'?\\"},
        {"controls", R"(\a\b\f\n\r\t\v)", QString("\a\b\f\n\r\t\v")},
        {"octalThreeDigits", R"(\101\1010)", "AA0"},
        {"octalShort", R"(\7x)", QString("\ax")},
        {"octalWide", R"(\777)", QString(QChar(0x1FF))},
        {"hexTwoDigits", R"(\x41\x4a1)", "AJ1"},
        {"hexOneDigit", R"(\xAz)", QString("\nz")},
        {"hexAtEnd", R"(a\x)", R"(a\x)"},
        {"hexBeforeNonHex", R"(\xg)", R"(\xg)"},
        {"unknownKept", R"(\q\8)", R"(\q\8)"},
        {"trailingBackslash", R"(a\)", R"(a\)"},
        {"escapedBackslashThenN", R"(\\n)", R"(\n)"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(TStr(r.input).EscapedToString().Value(), r.expected) << r.name;
}

// A trailing separator adds no empty piece, but a leading one does, and a lone "," gives a single
// empty piece. Trimming removes control characters as well as blanks, and a piece trimmed to empty
// follows keepEmpty.
TEST(Str, SplitAtCharacters)
{
    struct Row {
        const char* name;
        QString text;
        bool trim, keepEmpty;
        QStringList expected;
    };
    const TCharArray comma{u','};
    const Row rows[] = {
        {"dropsEmpty", "a,b,,c", false, false, {"a", "b", "c"}},
        {"keepsEmpty", "a,b,,c", false, true, {"a", "b", "", "c"}},
        {"trailingSeparatorAddsNothing", "a,b,", false, true, {"a", "b"}},
        {"leadingSeparator", ",a", false, true, {"", "a"}},
        {"onlySeparator", ",", false, true, {""}},
        {"trimmedToEmptyDropped", "a, ,b", true, false, {"a", "b"}},
        {"trimmedToEmptyKept", "a, ,b", true, true, {"a", "", "b"}},
        {"trimControls", "\x01 a\x1f,b", true, false, {"a", "b"}},
        {"empty", "", false, true, {}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Pieces(r.text, comma, r.trim, r.keepEmpty), r.expected) << r.name;
    EXPECT_EQ(Pieces("a;b,c", TCharArray{u',', u';'}, false, false), (QStringList{"a", "b", "c"}));

    // The array form overwrites the array with the new pieces.
    QStringList arr{"old1", "old2", "old3"};
    TStr("x,y").Split(arr, comma, false, false);
    EXPECT_EQ(arr, (QStringList{"x", "y"}));
    TStr(",,").Split(arr, comma, false, false);
    EXPECT_EQ(arr, (QStringList{"x", "y"})) << "no piece keeps the old content";

    QStringList viaEof;
    // The static form keeps inner empty pieces but, like Split, adds none for the trailing
    // separator.
    EXPECT_EQ(TStr::Eof("a,,b,", u',', [&](const QString& p) { viaEof << p; }), 1);
    EXPECT_EQ(viaEof, (QStringList{"a", "", "b"}));
    viaEof.clear();
    // The member form does not trim its pieces, so " b" keeps its blank.
    TStr("a, b").Eof(u',', [&](const QString& p) { viaEof << p; });
    EXPECT_EQ(viaEof, (QStringList{"a", " b"}));
}

// ToStrings clears the list first, which removes "stale", and leaves the TStr's value unchanged.
// The separator is case-sensitive, and an empty separator gives the whole text as one piece. A
// trailing blank rest trimmed to "" is kept when empty pieces are allowed, while an empty rest
// after a final separator is not.
TEST(Str, ToStringsAndSplitAtText)
{
    struct Row {
        const char* name;
        QString text, sep;
        bool allowEmpty, trim;
        QStringList expected;
    };
    const Row rows[] = {
        {"trimmed", " a ; b ", ";", false, true, {"a", "b"}},
        {"untrimmed", " a ; b ", ";", false, false, {" a ", " b "}},
        {"emptyAllowedNoTrailing", "a;;b;", ";", true, false, {"a", "", "b"}},
        {"emptyDropped", "a;;b;", ";", false, false, {"a", "b"}},
        {"multiCharSeparator", "a::b::", "::", false, false, {"a", "b"}},
        {"caseSensitive", "aXbxc", "x", false, false, {"aXb", "c"}},
        {"emptySeparatorWholeText", "a;b", "", false, false, {"a;b"}},
        {"blankRestTrimmedKept", "a; ", ";", true, true, {"a", ""}},
    };
    for (const Row& r : rows) {
        TStringList list;
        list.Add("stale");
        TStr s(r.text);
        s.ToStrings(r.sep, list, r.allowEmpty, r.trim);
        EXPECT_EQ(list.ToStringList(), r.expected) << r.name;
        EXPECT_EQ(s.Value(), r.text) << r.name;
    }
    // The array form trims every piece whatever the trim option says.
    EXPECT_EQ(TStr::Split(" a ; b ", ";", false, false), (QStringList{"a", "b"}));
    EXPECT_EQ(TStr::Split("a; ;b", ";", false, false), (QStringList{"a", "", "b"}))
        << "untrimmed \" \" is not empty, so it counts";
    EXPECT_EQ(TStr::Split("a; ;b", ";", false, true), (QStringList{"a", "b"}));
    EXPECT_EQ(TStr("1.2.3").Split(".", true, true), (QStringList{"1", "2", "3"}));
}

// Join drops a leading empty element but keeps inner ones. Index bounds are clamped to the list,
// so 1..99 on three items gives "b-c", and -3..-1 on two gives the whole list.
TEST(Str, JoinAndContains)
{
    EXPECT_EQ(TStr::Join({"", "a", "b"}, ","), "a,b");
    EXPECT_EQ(TStr::Join({"a", "", "b"}, ","), "a,,b");
    EXPECT_EQ(TStr::Join({"a", "b", "c", "d"}, "-", 1, 2), "b-c");
    EXPECT_EQ(TStr::Join({"a", "b", "c"}, "-", 1, 99), "b-c");
    EXPECT_EQ(TStr::Join({"a", "b"}, "-", -3, -1), "a-b");
    EXPECT_EQ(TStr::Join({}, ","), "");

    // ContainsStr ignores case, including the Turkish "Ü"/"ü" pair. An empty candidate never
    // counts as a match.
    EXPECT_TRUE(TStr::ContainsStr("Merhaba DÜNYA", {"xyz", "dünya"}));
    EXPECT_FALSE(TStr::ContainsStr("abc", {"", "x"}));
    EXPECT_FALSE(TStr::ContainsStr("abc", {}));
    EXPECT_TRUE(TStr("abc").ContainsStrs({"B"}));
}

TEST(Str, Numbers)
{
    // The process settings are Turkish: "," is the decimal separator.
    ASSERT_EQ(FormatSettings().DecimalSeparator, u',');
    // FixNumber treats the rightmost occurrence of the given decimal character as the decimal
    // point and drops the others as grouping. It writes the result with the process separator ','.
    // For example, "1.2.3" with '.' gives "12,3". A zero or a text without digits gives the
    // default. A minus sign counts only when a digit, a blank or the decimal character follows it.
    struct Row {
        const char* name;
        QString input;
        QChar decimal;
        bool fix;
        double def;
        QString expected;
    };
    const Row rows[] = {
        {"groupedComma", "x 1.234,50", u',', false, 0, "1234,5"},
        {"fixTurnsAllSeparators", "1.234,50", u',', true, 0, "1234,5"},
        {"dotDecimal", "12.5 TL", u'.', false, 0, "12,5"},
        {"rightmostDecimalWins", "1.2.3", u'.', false, 0, "12,3"},
        {"zeroGivesDefault", "0", u',', false, 5, "5"},
        {"noDigitsGivesDefault", "abc", u',', false, 7, "7"},
        {"minusBeforeDigit", "-12", u',', false, 0, "-12"},
        {"minusBeforeBlank", "- 12", u',', false, 0, "-12"},
        {"minusBeforeDecimal", "-,5", u',', false, 0, "-0,5"},
        {"minusBeforeLetter", "-x12", u',', false, 0, "12"},
        {"trailingMinusIgnored", "12-", u',', false, 0, "12"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(TStr(r.input).FixNumber(r.decimal, r.fix, r.def).Value(), r.expected) << r.name;
    EXPECT_EQ(TStr("1.5").FixNumber(u'.', 0.0).Value(), "1,5");

    EXPECT_DOUBLE_EQ(TStr("12,5").ToFloat(), 12.5);
    TStr text("TL 1.234,5");
    EXPECT_DOUBLE_EQ(text.ToFloat(9), 1234.5);
    // A text that cannot be read as it stands is rewritten in place with its fixed form, even
    // though the number is still returned.
    EXPECT_EQ(text.Value(), "1234,5") << "an unreadable text is rewritten";
    EXPECT_DOUBLE_EQ(TStr("abc").ToFloat(9), 9);
    EXPECT_DOUBLE_EQ(TStr("-1").ToFloat(9), -1);
    EXPECT_DOUBLE_EQ(TStr("3.25").ToFloat(0, u'.'), 3.25);
    EXPECT_EQ(TStr("-12,9").ToInt(), -12);
    EXPECT_EQ(TStr("abc").ToInt(4), 4);
    // Values outside the 64-bit range give the default instead of a cut value.
    EXPECT_EQ(TStr("1e300").ToInt(4), 4) << "out of the 64-bit range";
    TStr digits("Tel: 0 (212) 555");
    // ToIntMax keeps the digits only, "0212555", stores them as the new value and reads them as
    // 212555. Twenty nines exceed the 19-digit 64-bit maximum, so that case returns the default.
    EXPECT_EQ(digits.ToIntMax(-1), 212555);
    EXPECT_EQ(digits.Value(), "0212555");
    EXPECT_EQ(TStr("no digits").ToIntMax(-1), -1);
    EXPECT_EQ(TStr("99999999999999999999").ToIntMax(-1), -1);
}

TEST(Str, ToDateTime)
{
    struct Row {
        const char* name;
        QString input;
        TDateTime expected;
    };
    // A 'T' between date and time, a two-digit year, an impossible day, or an overlong digit group
    // makes the result 0. An invalid time also zeroes a valid date. PM adds 12 hours except at 12
    // PM, and 12 AM becomes hour 0. In the slash row the first group is read as the month.
    const Row rows[] = {
        {"isoDateTimeMs", "2026-02-07 14:03:05.120", EncodeDateTime(2026, 2, 7, 14, 3, 5, 120)},
        {"isoDate", "2026-02-07", EncodeDate(2026, 2, 7)},
        {"dayFirst", " 15.01.2026 ", EncodeDate(2026, 1, 15)},
        {"monthDaySwapped", "07/15/2026", EncodeDate(2026, 7, 15)},
        {"pm", "02:30:00 PM", EncodeTime(14, 30, 0, 0)},
        {"noonPmStays", "12:00:00 PM", EncodeTime(12, 0, 0, 0)},
        {"midnightAm", "12:15:00 AM", EncodeTime(0, 15, 0, 0)},
        {"dateAfterTime", "10:20:30 07.02.2026", EncodeDateTime(2026, 2, 7, 10, 20, 30, 0)},
        {"isoWithTIsInvalid", "2026-02-07T10:00:00", 0},
        {"twoDigitYear", "07.02.26", 0},
        {"invalidDay", "2026-02-30", 0},
        {"invalidHourSpoilsDate", "2026-02-07 25:00:00", 0},
        {"overlongGroup", "99999999999999.02.2026", 0},
        {"nothing", "abc", 0},
        {"empty", "", 0},
    };
    for (const Row& r : rows)
        EXPECT_DOUBLE_EQ(TStr(r.input).ToDateTime(), r.expected) << r.name;

    TStr s("2026-02-07 06:00:00");
    EXPECT_DOUBLE_EQ(s.ToDate(), EncodeDate(2026, 2, 7));
    // 06:00 is a quarter of a day, 6/24 = 0.25, and ToDate drops that fraction.
    EXPECT_DOUBLE_EQ(s.ToTime(), 0.25);
    EXPECT_EQ(TStr("2026-02-07").ToDateTimeStr("yyyy-mm-dd"), "2026-02-07");
}

TEST(Str, LineBreakCodesAndHex)
{
    // Each of CRLF, CR and LF becomes the marker, and '&' is dropped. Decoding turns the marker
    // back into CRLF. VtLangStrEncode writes an apostrophe as "^T" and CRLF as "^M" and also drops
    // '&'.
    EXPECT_EQ(TStr::VtEncodeLineBreak("a\r\nb\rc\nd &Kaydet", "|"), "a|b|c|d Kaydet");
    EXPECT_EQ(TStr::VtDecodeLineBreak("a|b", "|"), "a\r\nb");
    EXPECT_EQ(TStr::VtLangStrEncode("Ali'nin\r\n&Dosya"), "Ali^Tnin^MDosya");
    EXPECT_EQ(TStr::VtLangStrDecode("Ali^Tnin^MDosya"), "Ali'nin\r\nDosya");
    EXPECT_EQ(TStr::ToHexStr("AB"), "4142");
}

TEST(Str, SharedChainAndJson)
{
    // New returns a shared pointer, and each chained call returns the same object. Once the
    // block's pointer is gone the weak pointer expires, so no other owner is held.
    std::weak_ptr<TStr> weak;
    {
        auto s = TStr::New("  merhaba ");
        weak = s;
        EXPECT_EQ(s->Trim().Upper().Quote(u'"').Value(), "\"MERHABA\"");
        // After the chain, the cursor is on the first character '"', and FSize 9 is the length of
        // the quoted "MERHABA". An empty TStr reports position 0 and an empty FChar.
        EXPECT_EQ(s->ToJson(),
                  R"({"FChar":"\"","FError":"","FPosition":1,"FSize":9,"FValue":"\"MERHABA\""})");
    }
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(TStr().ToJson(), R"({"FChar":"","FError":"","FPosition":0,"FSize":0,"FValue":""})");
}

}  // namespace
}  // namespace vt
