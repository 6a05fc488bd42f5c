/*
 * Tests the text and number conversion routines against fixed Turkish and US English format
 * settings. The checks cover integers and floats in both directions, format strings with sections,
 * currency held as scaled integers, boolean text, trimming, case mapping, collation, quoting,
 * replacing, wrapping and substring helpers. TR and US build each setting once in a function-local
 * static and return a reference, so table rows can hold references to them. ConvertErrorOf returns
 * the message of the EConvertError a call throws, or a marker string when none is thrown.
 */
#include "platform/rtl/sysutils.h"

#include "platform/rtl/exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

using namespace vt;

namespace {

const TFormatSettings& TR()
{
    static const TFormatSettings fs = TFormatSettings::Turkish();
    return fs;
}

const TFormatSettings& US()
{
    static const TFormatSettings fs = TFormatSettings::EnglishUS();
    return fs;
}

template <typename F>
QString ConvertErrorOf(F f)
{
    try {
        f();
    } catch (const EConvertError& e) {
        return e.Message();
    }
    return QStringLiteral("<no EConvertError>");
}

}  // namespace

// --- integers ------------------------------------------------------------------------------

TEST(IntToText, DecimalAndHex)
{
    // IntToStr takes 64-bit unsigned values in full. IntToHex pads to at least the given digit
    // count. A negative int shows all 8 digits of its 32-bit form and a qint64 shows 16, while a
    // qint16 is promoted to int, so -1 still gives 8 digits.
    EXPECT_EQ(IntToStr(-12), "-12");
    EXPECT_EQ(IntToStr(std::numeric_limits<quint64>::max()), "18446744073709551615");
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    EXPECT_EQ(IntToHex(255, 0), "FF");
    EXPECT_EQ(IntToHex(-1, 2), "FFFFFFFF");
    EXPECT_EQ(IntToHex(qint64(-2), 2), "FFFFFFFFFFFFFFFE");
    EXPECT_EQ(IntToHex(qint16(-1), 2), "FFFFFFFF");
}

TEST(StrToInt, FollowsValRules)
{
    struct Row {
        const char* name;
        QString text;
        bool ok;
        int value;
    };
    // Leading spaces and a sign are accepted. Hex is marked by '$', '0x' or 'x' in either case,
    // and it fills all 32 bits, so '$FFFFFFFF' is -1. Trailing blanks, tabs, inner spaces, decimal
    // points, a bare prefix or sign, and values beyond 32 bits are all refused.
    const Row rows[] = {
        {"Plain", "12", true, 12},
        {"Signs", "+7", true, 7},
        {"LeadingSpacesSkipped", "  -12", true, -12},
        {"MinimumInteger", "-2147483648", true, INT_MIN},
        {"DollarHex", "$ff", true, 255},
        {"ZeroXHex", "0x1A", true, 26},
        {"XHex", "X1a", true, 26},
        {"NegativeHex", "-$10", true, -16},
        {"HexTakesAllBits", "$FFFFFFFF", true, -1},
        {"Empty", "", false, 0},
        {"OnlyBlanks", "   ", false, 0},
        {"TrailingSpaceRefused", "12 ", false, 0},
        {"TabIsNotSkipped", "\t12", false, 0},
        {"InnerSpace", "1 2", false, 0},
        {"Overflow", "2147483648", false, 0},
        {"HexOverflow", "$100000000", false, 0},
        {"PrefixWithoutDigits", "0x", false, 0},
        {"SignOnly", "-", false, 0},
        {"Fraction", "1.5", false, 0},
        {"Letters", "abc", false, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // v starts at a marker, so a successful parse visibly overwrites it; after a failure its
        // value is not checked.
        int v = 12345;
        EXPECT_EQ(TryStrToInt(r.text, v), r.ok);
        if (r.ok) {
            EXPECT_EQ(v, r.value);
        }
        // StrToIntDef returns the default -99 for exactly the rows where TryStrToInt fails.
        EXPECT_EQ(StrToIntDef(r.text, -99), r.ok ? r.value : -99);
    }
    EXPECT_EQ(ConvertErrorOf([] { StrToInt("12a"); }), "'12a' is not a valid integer value");
}

TEST(StrToInt, SixtyFourBitForms)
{
    // The same rules apply at 64 bits. Both extremes parse, sixteen hex F digits give -1, and one
    // past the maximum falls back to the default 7.
    EXPECT_EQ(StrToInt64("9223372036854775807"), std::numeric_limits<qint64>::max());
    EXPECT_EQ(StrToInt64("-9223372036854775808"), std::numeric_limits<qint64>::min());
    EXPECT_EQ(StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
    EXPECT_EQ(StrToInt64("4294967296"), 4294967296LL);
    EXPECT_EQ(StrToInt64Def("9223372036854775808", 7), 7);
    EXPECT_EQ(ConvertErrorOf([] { StrToInt64("x"); }), "'x' is not a valid integer value");
}

// --- floats to text ------------------------------------------------------------------------

TEST(FloatToStr, GeneralFormWithFifteenDigits)
{
    struct Row {
        const char* name;
        double value;
        const char* expected;
    };
    // FloatToStr keeps at most 15 significant digits, which hides the binary error in 0.1 + 0.2.
    // It switches to scientific form once the integer part needs 16 digits or the value drops
    // below 0.0001: 1e15 gives '1E15', while 123456789012345 stays written out. Negative zero
    // prints as '0'.
    const Row rows[] = {
        {"Fraction", 1234.5, "1234,5"},
        {"Whole", 100, "100"},
        {"Tenth", 0.1, "0,1"},
        {"RoundsToFifteenDigits", 1.0 / 3, "0,333333333333333"},
        {"RoundsUp", 2.0 / 3, "0,666666666666667"},
        {"HidesBinaryNoise", 0.1 + 0.2, "0,3"},
        {"FifteenIntegerDigits", 123456789012345.0, "123456789012345"},
        {"SixteenDigitsGoScientific", 1e15, "1E15"},
        {"LargeScientific", -1.5e20, "-1,5E20"},
        {"SmallFixed", 0.0001, "0,0001"},
        {"SmallScientific", 0.00001, "1E-5"},
        {"TinyScientific", 1.5e-7, "1,5E-7"},
        {"NegativeZero", -0.0, "0"},
        {"Infinity", -INFINITY, "-INF"},
        {"NotANumber", NAN, "NAN"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(FloatToStr(r.value, TR()), r.expected);
    }
    // Between the two settings only the decimal separator differs here.
    EXPECT_EQ(FloatToStr(1234.5, US()), "1234.5");
}

TEST(FloatToStrF, EveryFormat)
{
    struct Row {
        const char* name;
        double value;
        TFloatFormat format;
        int precision;
        int digits;
        const TFormatSettings& fs;
        const char* expected;
    };
    // Precision limits the significant digits. Digits is the number of decimals in the fixed,
    // number and currency forms, and the minimum exponent width in the general and exponent forms.
    // A fixed value needing more integer digits than the precision falls back to general form. A
    // result that rounds to zero loses its sign, and US currency puts a negative amount in
    // parentheses.
    const Row rows[] = {
        {"GeneralPrecision", 123.456, ffGeneral, 4, 0, TR(), "123,5"},
        {"GeneralExponentDigits", 1e20, ffGeneral, 15, 3, TR(), "1E020"},
        {"Exponent", 1234.5, ffExponent, 4, 2, TR(), "1,235E+03"},
        {"ExponentNegative", -0.00012, ffExponent, 3, 0, US(), "-1.20E-4"},
        {"Fixed", 1234.567, ffFixed, 15, 2, TR(), "1234,57"},
        {"FixedNoDecimals", 1234.567, ffFixed, 15, 0, TR(), "1235"},
        {"FixedPadsZeros", 0.5, ffFixed, 15, 3, US(), "0.500"},
        {"FixedBeyondPrecisionIsGeneral", 1e10, ffFixed, 5, 2, US(), "1E10"},
        {"FixedRoundedZeroHasNoSign", -0.001, ffFixed, 15, 2, TR(), "0,00"},
        {"NumberTurkish", 1234567.891, ffNumber, 15, 2, TR(), "1.234.567,89"},
        {"NumberEnglish", -1234567.891, ffNumber, 15, 2, US(), "-1,234,567.89"},
        {"NumberSmall", 999.999, ffNumber, 15, 2, TR(), "1.000,00"},
        {"CurrencyTurkish", -1234.5, ffCurrency, 15, 2, TR(), "-₺1.234,50"},
        {"CurrencyEnglish", -1234.5, ffCurrency, 15, 2, US(), "($1,234.50)"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(FloatToStrF(r.value, r.format, r.precision, r.digits, r.fs), r.expected);
    }
}

// A precision below two is taken as two, whatever the format: the amount keeps its cents.
TEST(FloatToStrF, PrecisionBelowTwoIsTwo)
{
    struct Row {
        const char* name;
        double value;
        TFloatFormat format;
        int precision;
        int digits;
        const char* expected;
    };
    // General and exponent forms show two significant digits here: 1.25 gives '1,3' and 12345
    // gives '1,2E+004'. Fixed form still writes 15 as '15,00' and does not fall back to general
    // form.
    const Row rows[] = {
        {"FixedOne", 0.25, ffFixed, 1, 2, "0,25"},
        {"FixedZero", 0.25, ffFixed, 0, 2, "0,25"},
        {"FixedTwoIntegerDigits", 15, ffFixed, 1, 2, "15,00"},
        {"Number", 0.25, ffNumber, 1, 2, "0,25"},
        {"General", 1.25, ffGeneral, 1, 0, "1,3"},
        {"Exponent", 12345, ffExponent, 1, 3, "1,2E+004"},
        {"Currency", 0.25, ffCurrency, 1, 2, "₺0,25"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(FloatToStrF(r.value, r.format, r.precision, r.digits, TR()), r.expected);
    }
}

TEST(FloatToStrF, CurrencyPlacements)
{
    TFormatSettings fs = TFormatSettings::Turkish();
    // Setting the symbol to 'TL' makes each placement easy to read in the expected strings.
    fs.CurrencyString = "TL";
    // CurrencyFormat 0 to 3 puts the symbol before or after the amount, with or without a space.
    const char* positive[] = {"TL1,50", "1,50TL", "TL 1,50", "1,50 TL"};
    for (int f = 0; f < 4; ++f) {
        fs.CurrencyFormat = quint8(f);
        EXPECT_EQ(FloatToStrF(1.5, ffCurrency, 15, 2, fs), positive[f]) << f;
    }
    // NegCurrFormat 0 to 15 chooses where the minus sign or parentheses go and whether a space
    // separates the symbol.
    const char* negative[] = {"(TL1,50)", "-TL1,50", "TL-1,50", "TL1,50-", "(1,50TL)", "-1,50TL",
                              "1,50-TL", "1,50TL-", "-1,50 TL", "-TL 1,50", "1,50 TL-",
                              "TL 1,50-", "TL -1,50", "1,50- TL", "(TL 1,50)", "(1,50 TL)"};
    for (int f = 0; f < 16; ++f) {
        fs.NegCurrFormat = quint8(f);
        EXPECT_EQ(FloatToStrF(-1.5, ffCurrency, 15, 2, fs), negative[f]) << f;
    }
}

TEST(FloatToDecimal, RoundsTheEighteenDigitForm)
{
    TFloatRec rec;
    // FloatToDecimal rounds to the given decimals and stores the digits without trailing zeros,
    // with Exponent giving the position of the decimal point. 0.125 to 2 decimals becomes '13'
    // with exponent 0, meaning 0.13. -999.96 to 1 decimal becomes 1000.0, stored as '1' with
    // exponent 4. A value that rounds to nothing keeps no digits and no sign.
    FloatToDecimal(rec, 0.125, 18, 2);
    EXPECT_STREQ(rec.Digits, "13");
    EXPECT_EQ(rec.Exponent, 0);
    FloatToDecimal(rec, -999.96, 15, 1);
    EXPECT_STREQ(rec.Digits, "1");
    EXPECT_EQ(rec.Exponent, 4);
    EXPECT_TRUE(rec.Negative);
    FloatToDecimal(rec, 0.004, 18, 2);
    EXPECT_STREQ(rec.Digits, "");
    EXPECT_FALSE(rec.Negative);
}

// Leaves digits in the stack the next call's locals will take.
[[gnu::noinline]] void DigitsOnTheStack()
{
    // volatile keeps the compiler from dropping the writes, so the stack really holds '7'
    // characters.
    volatile char junk[4096];
    for (volatile char& c : junk)
        c = '7';
}

// The exponent is read from the text the conversion wrote and nothing after it, whatever the
// memory beyond holds.
TEST(FloatToDecimal, ReadsTheExponentOnlyFromTheWrittenText)
{
    const struct {
        double value;
        int exponent;
    } rows[] = {{2.25, 1}, {0.125, 0}, {1e-5, -4}, {123456.0, 6}, {9.5e300, 301}};
    for (const auto& r : rows) {
        DigitsOnTheStack();
        TFloatRec rec;
        // A decimals count of 9999 is far beyond any digit count, so only the precision of 15
        // limits the digits.
        FloatToDecimal(rec, r.value, 15, 9999);
        EXPECT_EQ(rec.Exponent, r.exponent) << r.value;
    }
    // The stack is filled again before a FloatToStr call, whose text must still be '2,25'.
    DigitsOnTheStack();
    EXPECT_EQ(FloatToStr(2.25, TR()), "2,25");
}

// --- FormatFloat ---------------------------------------------------------------------------

TEST(FormatFloat, SectionsPlacesAndLiterals)
{
    struct Row {
        const char* name;
        QString format;
        double value;
        const char* expected;
    };
    // Three sections give the text for positive, negative and zero values.
    const QString sections = "#,##0.00;-#,##0.00;Zero";
    // '0' forces a digit and '#' shows one only when needed. A ',' anywhere in the integer part
    // turns on grouping by three, and '.' places the decimal separator. Halves round away from
    // zero. An empty negative section reuses the first with a minus sign. Quoted text and other
    // characters pass through literally. 'E-' writes a sign only for negative exponents. An empty
    // format or section, or a value too large, falls back to general form.
    const Row rows[] = {
        {"NegativeHalfCentRoundsAway", "#,##0.00", -0.005, "-0,01"},
        {"Grouping", "#,##0.00", 1234567.891, "1.234.567,89"},
        {"GroupingFromOneComma", "#,#", 1234567, "1.234.567"},
        {"OptionalDecimals", "0.###", 1.5, "1,5"},
        {"OptionalDecimalsNoPoint", "0.###", 1, "1"},
        {"OptionalDecimalsRound", "0.###", 1.23456, "1,235"},
        {"OptionalDecimalsRoundToNothing", "0.###", 0.0004, "0"},
        {"LeadingFractionZeros", "0.###", 0.005, "0,005"},
        {"HalfRoundsAway", "0.##", 0.125, "0,13"},
        {"WholeHalfAway", "0", -2.5, "-3"},
        {"ForcedZeros", "00000", 42, "00042"},
        {"ForcedGroupedZeros", "000,000", 5, "000.005"},
        {"MoreDigitsThanPlaces", "0", 123456, "123456"},
        {"HashShowsNothingForZero", "#", 0, ""},
        {"NoIntegerDigit", "#.##", 0.5, ",5"},
        {"PositiveSection", sections, 1234.5, "1.234,50"},
        {"NegativeSection", sections, -1234.5, "-1.234,50"},
        {"ZeroSection", sections, 0, "Zero"},
        {"ParenthesesSection", "0.00;(0.00)", -5, "(5,00)"},
        {"EmptyNegativeSectionUsesFirst", "0.00;;Zero", -5, "-5,00"},
        {"RoundedToZeroUsesZeroSection", "0.00;-0.00;Zero", -0.001, "Zero"},
        {"RoundedToZeroHasNoSign", "0.00", -0.001, "0,00"},
        {"DoubleQuotedLiteral", "\"Toplam: \"#,##0", 1234, "Toplam: 1.234"},
        {"SingleQuotedLiteral", "0.0 'kg'", 2.25, "2,3 kg"},
        {"QuotedSemicolon", "0';'0", 12, "1;2"},
        {"OtherCharactersAreLiteral", "0 %", 50, "50 %"},
        {"ScientificPlus", "0.00E+00", 12345, "1,23E+04"},
        {"ScientificMinusOnlyWhenNegative", "0.00E-00", 12345, "1,23E04"},
        {"ScientificSmall", "0.00E-00", 0.000123, "1,23E-04"},
        {"ScientificTwoIntegerPlaces", "00.0E+0", 12345, "12,3E+3"},
        {"ScientificZero", "0.0E+00", 0, "0,0E+00"},
        {"EmptyFormatIsGeneral", "", 1234.5, "1234,5"},
        {"EmptyFirstSectionIsGeneral", ";(0)", 12.5, "12,5"},
        {"TooLargeIsGeneral", "#,##0", 1e20, "1E20"},
        {"NotANumber", "0.00", NAN, "NAN"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(FormatFloat(r.format, r.value, TR()), r.expected);
    }
    // The grouping and decimal characters come from the settings, while the format always uses ','
    // and '.'.
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5, US()), "1,234.50");
}

// A negative value that rounds to zero in its section is a zero: with no zero section it takes
// the positive section, literals and all, and no minus sign.
TEST(FormatFloat, RoundedToZeroWithoutZeroSectionUsesPositiveSection)
{
    struct Row {
        const char* name;
        QString format;
        double value;
        const char* expected;
    };
    // The section is chosen after rounding. -0.005 rounds away to -0,01 and keeps the parentheses,
    // while -0.001 rounds to 0,00 and takes the positive section or the zero section.
    const Row rows[] = {
        {"Parentheses", "#,##0.00;(#,##0.00)", -0.001, "0,00"},
        {"MinusSection", "#,##0.00;-#,##0.00", -0.004, "0,00"},
        {"EmptyZeroSection", "0.00;-0.00;", -0.001, "0,00"},
        {"PositiveLiteralsShow", "\"+\"0.00;\"-\"0.00", -0.001, "+0,00"},
        {"NotZeroKeepsNegativeSection", "0.00;(0.00)", -0.005, "(0,01)"},
        {"ZeroSectionStillWins", "0.00;(0.00);\"yok\"", -0.001, "yok"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(FormatFloat(r.format, r.value, TR()), r.expected);
    }
    // Currency follows the same rule, with the scaled value in ten-thousandths. -40 is -0.004 and
    // rounds to zero, while -50 is -0.005 and rounds to -0.01.
    EXPECT_EQ(FormatCurr("#,##0.00;(#,##0.00)", Currency::FromScaled(-40), TR()), "0,00");
    EXPECT_EQ(FormatCurr("#,##0.00;(#,##0.00)", Currency::FromScaled(-50), TR()), "(0,01)");
}

// Eighteen digits left of the point are written out; the general form starts at nineteen.
TEST(FormatFloat, EighteenIntegerDigitsAreWrittenOut)
{
    // 1e17 has 18 integer digits and is written in full, grouped or not. 1e18 has 19 and switches
    // to general form. The largest currency value has 15 integer digits and rounds to
    // '922337203685478' under a format with no decimals.
    EXPECT_EQ(FormatFloat("0", 1e17, TR()), "100000000000000000");
    EXPECT_EQ(FormatFloat("0", -1e17, TR()), "-100000000000000000");
    EXPECT_EQ(FormatFloat("#,##0.00", 1e17, TR()), "100.000.000.000.000.000,00");
    EXPECT_EQ(FormatFloat("0", 1e18, TR()), "1E18");
    EXPECT_EQ(FormatCurr("0", Currency::FromScaled(std::numeric_limits<qint64>::max()), TR()),
              "922337203685478");
}

// Any format string gives some text: no exception, no overrun.
TEST(FormatFloat, SurvivesEveryShortFormatString)
{
    // The ten characters cover digit places, grouping, separators, sections, exponent, quotes and
    // a plain letter. n counts in base 10 over four positions, so all 10,000 four-character
    // strings are tried, each with three values.
    const QString alphabet = QStringLiteral("0#.,;E+'\"x");
    const int k = int(alphabet.size());
    const double values[] = {-1234.5678, 1e-10, 1e25};
    int nonEmpty = 0;
    for (int n = 0; n < k * k * k * k; ++n) {
        QString fmt;
        for (int v = n, i = 0; i < 4; ++i, v /= k)
            fmt += alphabet.at(v % k);
        for (double value : values)
            nonEmpty += FormatFloat(fmt, value, TR()).isEmpty() ? 0 : 1;
    }
    // At least one result must be non-empty, so a formatter that returned nothing for every input
    // would still fail.
    EXPECT_GT(nonEmpty, 0);
}

TEST(FormatFloat, CurrencyIsExact)
{
    const Currency big = Currency::FromScaled(std::numeric_limits<qint64>::max());
    // The largest value keeps all four decimals '5807'. -50 units rounds half away to '-0,01', and
    // CurrToStr drops trailing zeros, giving '5' and '0,0001' for the smallest unit.
    EXPECT_EQ(FormatCurr("#,##0.0000", big, TR()), "922.337.203.685.477,5807");
    EXPECT_EQ(FormatCurr("0.00", Currency::FromScaled(-50), TR()), "-0,01");
    EXPECT_EQ(CurrToStr(big, US()), "922337203685477.5807");
    EXPECT_EQ(CurrToStr(Currency::FromInt(5), TR()), "5");
    EXPECT_EQ(CurrToStr(Currency::FromScaled(1), TR()), "0,0001");
    // CurrToStrF takes the decimals as its third argument: 1.2345 to 2 decimals gives '1,23'.
    EXPECT_EQ(CurrToStrF(Currency::FromScaled(12345), ffNumber, 2, TR()), "1,23");
    EXPECT_EQ(CurrToStrF(Currency::FromScaled(-12345), ffCurrency, 2, TR()), "-₺1,23");
}

// --- text to floats ------------------------------------------------------------------------

TEST(StrToFloat, ReadsWithTheSettingsSeparator)
{
    struct Row {
        const char* name;
        QString text;
        const TFormatSettings& fs;
        bool ok;
        double value;
    };
    // Only the settings' decimal separator is accepted, and thousands separators are refused.
    // Blanks around the number are skipped but a tab is not. Either side of the separator may be
    // empty, but not both. An exponent needs digits, too small an exponent gives 0, and too large
    // a one fails.
    const Row rows[] = {
        {"TurkishComma", "1,5", TR(), true, 1.5},
        {"EnglishPoint", "1.5", US(), true, 1.5},
        {"TurkishRefusesPoint", "1.5", TR(), false, 0},
        {"EnglishRefusesComma", "1,5", US(), false, 0},
        {"NoThousandSeparators", "1.000,5", TR(), false, 0},
        {"BlanksAround", "  -2,25  ", TR(), true, -2.25},
        {"Exponent", "-1,5E3", TR(), true, -1500},
        {"LowerExponent", "+25e-1", US(), true, 2.5},
        {"NoIntegerPart", ",5", TR(), true, 0.5},
        {"NoFractionPart", "5,", TR(), true, 5},
        {"Underflow", "1e-400", US(), true, 0},
        {"Overflow", "1e400", US(), false, 0},
        {"ExponentWithoutDigits", "1E", US(), false, 0},
        {"SeparatorAlone", ",", TR(), false, 0},
        {"Empty", "", TR(), false, 0},
        {"Letters", "abc", TR(), false, 0},
        {"Tab", "\t1", TR(), false, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        double v = -1;
        EXPECT_EQ(TryStrToFloat(r.text, v, r.fs), r.ok);
        if (r.ok) {
            EXPECT_DOUBLE_EQ(v, r.value);
        }
        EXPECT_DOUBLE_EQ(StrToFloatDef(r.text, 42, r.fs), r.ok ? r.value : 42);
    }
    // '0,1' must give exactly the same double as the literal 0.1, hence EXPECT_EQ rather than
    // EXPECT_DOUBLE_EQ.
    EXPECT_EQ(StrToFloat("0,1", TR()), 0.1);
    EXPECT_EQ(ConvertErrorOf([] { StrToFloat("1.5", TFormatSettings::Turkish()); }),
              "'1.5' is not a valid floating point value");
}

TEST(StrToCurr, ReadsExactlyAndRoundsTiesToEven)
{
    struct Row {
        const char* name;
        QString text;
        bool ok;
        qint64 scaled;
    };
    // A fifth decimal is rounded half to even: 0.00005 goes to 0 and 0.00015 to 2, while any digit
    // past the tie, as in 0.000051, rounds up to 1. The range is the full qint64 of scaled units,
    // so one unit past the maximum fails. 1,5E2 reads as 150, which is 1500000 units.
    const Row rows[] = {
        {"Maximum", "922337203685477,5807", true, std::numeric_limits<qint64>::max()},
        {"Minimum", "-922337203685477,5808", true, std::numeric_limits<qint64>::min()},
        {"BeyondMaximum", "922337203685477,5808", false, 0},
        {"TieDown", "0,00005", true, 0},
        {"TieUp", "0,00015", true, 2},
        {"AboveTie", "0,000051", true, 1},
        {"FarBelowLastPlace", "0,000004", true, 0},
        {"Exponent", "1,5E2", true, 1500000},
        {"NotANumber", "x", false, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Currency c;
        EXPECT_EQ(TryStrToCurr(r.text, c, TR()), r.ok);
        if (r.ok) {
            EXPECT_EQ(c.Scaled(), r.scaled);
        }
    }
}

TEST(FloatToCurr, RoundsToTheFourthDecimalAndChecksRange)
{
    // FloatToCurr rounds to four decimals, 1.23456 to 12346 units. TryFloatToCurr returns false
    // for a value out of range or NaN, where FloatToCurr throws.
    EXPECT_EQ(FloatToCurr(1.23456).Scaled(), 12346);
    EXPECT_EQ(FloatToCurr(-1.5).Scaled(), -15000);
    Currency c;
    EXPECT_FALSE(TryFloatToCurr(1e300, c));
    EXPECT_FALSE(TryFloatToCurr(NAN, c));
    EXPECT_THROW(FloatToCurr(1e300), EConvertError);
}

// --- booleans ------------------------------------------------------------------------------

TEST(BoolText, DelphiForms)
{
    // BoolToStr writes -1 and 0 unless asked for words.
    EXPECT_EQ(BoolToStr(true), "-1");
    EXPECT_EQ(BoolToStr(false), "0");
    EXPECT_EQ(BoolToStr(true, true), "True");
    EXPECT_EQ(BoolToStr(false, true), "False");
    struct Row {
        const char* text;
        bool ok;
        bool value;
    };
    // Words match in any case. Other text is read as a number with the settings, and any non-zero
    // value is true, so '2,5' is true and '0,0' false.
    const Row rows[] = {{"True", true, true},  {"tRUE", true, true},  {"FALSE", true, false},
                        {"-1", true, true},    {"0", true, false},    {"0,0", true, false},
                        {"2,5", true, true},   {"yes", false, false}, {"", false, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        bool v = false;
        EXPECT_EQ(TryStrToBool(r.text, v, TR()), r.ok);
        if (r.ok) {
            EXPECT_EQ(v, r.value);
        }
    }
    EXPECT_EQ(ConvertErrorOf([] { StrToBool("yes"); }), "'yes' is not a valid boolean value");
}

// --- strings -------------------------------------------------------------------------------

TEST(StringHelpers, TrimRemovesControlsAndBlanks)
{
    // Trim removes control characters such as NUL, tab, CR, LF and U+001F along with spaces, but
    // keeps the no-break space U+00A0.
    const QString s = QString(" \t\r\n") + QChar(0) + "a b" + QChar(0) + QChar(0x1F);
    EXPECT_EQ(Trim(s), "a b");
    const QString nbsp = QString(QChar(0xA0)) + "a";
    EXPECT_EQ(Trim(nbsp), nbsp);
    EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
    EXPECT_EQ(TrimLeft("  a "), "a ");
    EXPECT_EQ(TrimRight("  a \x1F"), "  a");
    EXPECT_EQ(Trim(" \t "), "");
}

TEST(StringHelpers, AsciiAndWindowsCase)
{
    // UpperCase and LowerCase change only ASCII letters, so 'ß', 'ı' and 'İ' pass through
    // unchanged.
    EXPECT_EQ(UpperCase("straße ıi"), "STRAßE ıI");
    EXPECT_EQ(LowerCase("İI ABC"), "İi abc");
    // CharUpper/CharLower keep Unicode's mapping under a Turkish locale: "i" has no dotted capital.
    EXPECT_EQ(AnsiUpperCase("istanbul ılık çğöşü straße"), "ISTANBUL ILIK ÇĞÖŞÜ STRAßE");
    // AnsiLowerCase turns both 'İ' and 'I' into 'i'.
    EXPECT_EQ(AnsiLowerCase("İSTANBUL IŞIK ÇĞÖŞÜ"), "istanbul işik çğöşü");
    // Characters whose full mapping is longer still take their one-character simple mapping.
    EXPECT_EQ(AnsiUpperCase("ᾳ"), "ᾼ");
    // Letters outside the first plane change as pairs.
    EXPECT_EQ(AnsiUpperCase(QString::fromUcs4(U"\U00010428")), QString::fromUcs4(U"\U00010400"));
}

TEST(StringHelpers, OrdinalComparisons)
{
    // CompareStr compares code units, so 'B' (66) sorts before 'a' (97) and a longer string sorts
    // after its prefix.
    EXPECT_LT(CompareStr("B", "a"), 0);
    EXPECT_GT(CompareStr("ab", "a"), 0);
    EXPECT_EQ(CompareStr("a", "a"), 0);
    EXPECT_LT(CompareText("a", "B"), 0);
    EXPECT_GT(CompareText("_", "a"), 0);  // letters fold to upper case, which sorts before '_'
    EXPECT_TRUE(SameText("ABC", "abc"));
    // SameText folds only ASCII letters, so 'İ' and 'i' differ.
    EXPECT_FALSE(SameText("İ", "i"));
    EXPECT_FALSE(SameText("ab", "abc"));
}

TEST(StringHelpers, TurkishCollation)
{
    QStringList words = {"zeytin", "üzüm", "uğur", "şeftali", "sarımsak", "öbek", "oya",
                         "incir", "ıhlamur", "çilek", "Ceviz", "armut"};
    // AnsiCompareText ignores case and puts each Turkish letter right after its base letter: ç
    // after c, ö after o, ş after s, ü after u. Dotless ı comes before i, and 'Ceviz' sorts among
    // the lower-case words.
    std::sort(words.begin(), words.end(),
              [](const QString& a, const QString& b) { return AnsiCompareText(a, b) < 0; });
    const QStringList expected = {"armut", "Ceviz", "çilek", "ıhlamur", "incir", "oya",
                                  "öbek", "sarımsak", "şeftali", "uğur", "üzüm", "zeytin"};
    EXPECT_EQ(words, expected);

    struct Row {
        const char* name;
        QString a, b;
        bool caseSensitive;
        int expected;
    } rows[] = {
        {"CapitalIIsCapitalOfI", "KPIP", "kpip", false, 0},
        {"DottedCapitalIsCapitalOfI", "İSTANBUL", "istanbul", false, 0},
        {"DotlessIHasNoCapital", "ışık", "IŞIK", false, -1},
        {"DotlessBeforeI", "ı", "i", false, -1},
        {"CaseIgnored", "a", "A", false, 0},
        {"LowerBeforeUpper", "a", "A", true, -1},
        {"LetterBeforeCase", "A", "b", true, -1},
        {"OnlyIdenticalAreSame", "I", "İ", true, -1},
        {"CedillaIsALetter", "ç", "C", false, 1},
        {"CedillaAfterBase", "cz", "ça", false, -1},
        {"AccentAfterPlain", "a", "â", false, -1},
        {"HyphenWeighsLeast", "coop", "co-op", false, -1},
        {"SymbolBeforeDigit", "_", "1", true, -1},
        {"DigitBeforeLetter", "9", "a", true, -1},
        {"OtherPlaneLettersFold", QString::fromUcs4(U"\U00010400"), QString::fromUcs4(U"\U00010428"),
         false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto compare = row.caseSensitive ? AnsiCompareStr : AnsiCompareText;
        auto same = row.caseSensitive ? AnsiSameStr : AnsiSameText;
        // Each row is checked in both argument orders, so swapping the arguments must negate the
        // result. The Same function must be true exactly when the compare gives 0.
        EXPECT_EQ(compare(row.a, row.b), row.expected);
        EXPECT_EQ(compare(row.b, row.a), -row.expected);
        EXPECT_EQ(same(row.a, row.b), row.expected == 0);
    }
}

TEST(StringHelpers, Quoting)
{
    // QuotedStr doubles each inner quote and wraps the text in single quotes.
    EXPECT_EQ(QuotedStr("O'Neil"), "'O''Neil'");
    EXPECT_EQ(AnsiQuotedStr("a\"b", u'"'), "\"a\"\"b\"");

    // AnsiExtractQuotedStr starts at the 0-based pos, undoubles quotes inside and moves pos just
    // past the closing quote: 'ab''c' leaves pos at 7. With no quote at pos it returns empty and
    // leaves pos alone. An unclosed quote takes the rest, leaving pos at the length.
    int pos = 0;
    EXPECT_EQ(AnsiExtractQuotedStr("'ab''c'def", pos, u'\''), "ab'c");
    EXPECT_EQ(pos, 7);
    pos = 1;
    EXPECT_EQ(AnsiExtractQuotedStr("x'a'", pos, u'\''), "a");
    EXPECT_EQ(pos, 4);
    pos = 0;
    EXPECT_EQ(AnsiExtractQuotedStr("abc", pos, u'\''), "");
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(AnsiExtractQuotedStr("'abc", pos, u'\''), "abc");
    EXPECT_EQ(pos, 4);

    struct Row {
        const char* name;
        QString text;
        const char* expected;
    };
    // Only text that starts and ends with the quote is stripped. Unquoted or unterminated text
    // comes back as given.
    const Row rows[] = {
        {"Quoted", "\"abc\"", "abc"},
        {"DoubledQuote", "\"ab\"\"c\"", "ab\"c"},
        {"NotQuoted", "abc", "abc"},
        {"Unterminated", "\"abc", "\"abc"},
        {"EmptyQuoted", "\"\"", ""},
        {"Empty", "", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(AnsiDequotedStr(r.text, u'"'), r.expected);
    }
}

TEST(StringHelpers, StringReplace)
{
    // Without rfReplaceAll only the first match changes. Replaced text is not searched again, so
    // 'aa' becomes 'aaaa', and an empty pattern changes nothing.
    EXPECT_EQ(StringReplace("aXbXc", "X", "-", {}), "a-bXc");
    EXPECT_EQ(StringReplace("aXbXc", "X", "-", rfReplaceAll), "a-b-c");
    EXPECT_EQ(StringReplace("aXbxc", "x", "-", rfReplaceAll), "aXb-c");
    EXPECT_EQ(StringReplace("aXbxc", "x", "-", rfReplaceAll | rfIgnoreCase), "a-b-c");
    // Folded as AnsiUpperCase folds: "i" and "ı" both match "I", "İ" only itself.
    EXPECT_EQ(StringReplace("Iİıi", "i", "*", rfReplaceAll | rfIgnoreCase), "*İ**");
    EXPECT_EQ(StringReplace("aa", "a", "aa", rfReplaceAll), "aaaa");
    EXPECT_EQ(StringReplace("abc", "", "x", rfReplaceAll), "abc");
}

TEST(StringHelpers, WrapText)
{
    // The break characters are the full stop, blank, tab and hyphen.
    const QString chars = QStringLiteral(". \t-");
    struct {
        const char* Line;
        int MaxCol;
        const char* Wrapped;
    } cases[] = {
        // Broken after the last break character before the line passes MaxCol.
        {"aa.bb e-ff", 5, "aa.|bb e-|ff"},
        {"aa.bb e-ff", 10, "aa.bb e-ff"},
        {"aa.bb e-ff", 0, "aa.|bb |e-|ff"},
        // A word longer than MaxCol stays whole, the next break character ends its line.
        {"abcdefgh ij", 3, "abcdefgh |ij"},
        // A break character that starts a line is no break.
        {" abcdef", 3, " abcdef"},
        // Never inside quotes; the line ends at the last break before the quote.
        {"a 'b c d e' f", 4, "a |'b c d e' |f"},
        {"x \"p q r s\"", 3, "x |\"p q r s\""},
        // A line break in the text ends a line, with no second break added.
        {"ab|cd ef", 4, "ab|cd |ef"},
        {"", 5, ""},
    };
    for (const auto& c : cases) {
        QString line = QString::fromUtf8(c.Line).replace(u'|', QStringLiteral("\r\n"));
        QString wrapped = QString::fromUtf8(c.Wrapped).replace(u'|', QStringLiteral("\r\n"));
        // With MaxCol 0, the line breaks after every break character that does not start a line.
        EXPECT_EQ(WrapText(line, QStringLiteral("\r\n"), chars, c.MaxCol), wrapped) << c.Line << " / " << c.MaxCol;
    }
}

TEST(StringHelpers, PositionsAndPieces)
{
    // Pos and PosEx give 1-based positions, with 0 for no match. An empty pattern finds nothing,
    // and PosEx with an offset of 0 or past the end returns 0.
    EXPECT_EQ(Pos("b", "abc"), 2);
    EXPECT_EQ(Pos("x", "abc"), 0);
    EXPECT_EQ(Pos("", "abc"), 0);
    EXPECT_EQ(PosEx("a", "abca", 2), 4);
    EXPECT_EQ(PosEx("a", "abc", 0), 0);
    EXPECT_EQ(PosEx("a", "abc", 4), 0);

    struct Row {
        const char* name;
        int index;
        int count;
        const char* expected;
    };
    // Copy raises a start below 1 to 1 and cuts a count that runs past the end. A start past the
    // end or a negative count gives an empty string, and INT_MAX as a count returns the rest.
    const Row rows[] = {
        {"Middle", 2, 3, "bcd"},        {"IndexZero", 0, 2, "ab"},
        {"IndexNegative", -5, 2, "ab"}, {"CountPastEnd", 5, 10, "ef"},
        {"IndexPastEnd", 8, 1, ""},     {"NegativeCount", 2, -1, ""},
        {"MaximumCount", 1, INT_MAX, "abcdef"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(Copy("abcdef", r.index, r.count), r.expected);
    }
    // LeftStr, StringOfChar and DupeString return empty for counts below one, and RightStr returns
    // the whole text for a count past its length.
    EXPECT_EQ(LeftStr("abc", 2), "ab");
    EXPECT_EQ(LeftStr("abc", -1), "");
    EXPECT_EQ(RightStr("abc", 5), "abc");
    EXPECT_EQ(RightStr("abc", 2), "bc");
    EXPECT_EQ(StringOfChar(u'-', 3), "---");
    EXPECT_EQ(StringOfChar(u'-', -3), "");
    EXPECT_EQ(DupeString("ab", 3), "ababab");
    EXPECT_EQ(DupeString("ab", 0), "");
}

TEST(StringHelpers, IdentifiersAndTextTests)
{
    // IsValidIdent takes ASCII letters, digits and underscores, not starting with a digit, so
    // 'Şirket' fails. The second argument allows dots between parts, but not at the start.
    EXPECT_TRUE(IsValidIdent("_Form1"));
    EXPECT_FALSE(IsValidIdent("1Form"));
    EXPECT_FALSE(IsValidIdent(""));
    EXPECT_FALSE(IsValidIdent("Şirket"));
    EXPECT_FALSE(IsValidIdent("a.b"));
    EXPECT_TRUE(IsValidIdent("a.b", true));
    EXPECT_FALSE(IsValidIdent(".a", true));

    // Both 'İ' and 'I' match 'i' in these calls, but 'ı' does not. An empty piece is never
    // contained in a text, yet it starts any text.
    EXPECT_TRUE(ContainsText("İstanbul", "STAN"));
    EXPECT_FALSE(ContainsText("abc", ""));
    EXPECT_TRUE(StartsText("", "abc"));
    EXPECT_TRUE(StartsText("İST", "istanbul"));
    EXPECT_TRUE(StartsText("IST", "istanbul"));
    EXPECT_FALSE(StartsText("ıst", "istanbul"));
    EXPECT_TRUE(EndsText("BUL", "istanbul"));
    EXPECT_FALSE(EndsText("longer text", "text"));
}
