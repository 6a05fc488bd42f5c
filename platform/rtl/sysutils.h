#pragma once
// Delphi's SysUtils and StrUtils conversions and string helpers, with the run-time library's
// exact rules: integer and float parsing, FloatToStrF and FormatFloat, Currency, and the
// ASCII-only and Ansi (Windows, Turkish collation) case and comparison routines.

#include "platform/rtl/formatsettings.h"

#include <QChar>
#include <QFlags>
#include <QString>
#include <compare>
#include <concepts>

namespace vt {

// Delphi's Currency: a 64-bit integer holding the value times 10000.
class Currency {
public:
    constexpr Currency() = default;

    // The currency whose internal (times 10000) value is scaled.
    static constexpr Currency FromScaled(qint64 scaled)
    {
        Currency c;
        c.FValue = scaled;
        return c;
    }
    // The whole amount units, exactly.
    static constexpr Currency FromInt(qint64 units)
    {
        return FromScaled(units * 10000);
    }

    // The internal value: the amount times 10000.
    constexpr qint64 Scaled() const { return FValue; }
    // The value as a double (exact to the fourth decimal up to 2^53 / 10000).
    double ToDouble() const { return double(FValue) / 10000.0; }
    // Whole units, half to even, as Delphi rounds a Currency to an integer.
    constexpr qint64 Rounded() const
    {
        qint64 whole = FValue / 10000;
        const qint64 rest = FValue % 10000;
        if (rest > 5000 || (rest == 5000 && (whole & 1)))
            ++whole;
        else if (rest < -5000 || (rest == -5000 && (whole & 1)))
            --whole;
        return whole;
    }

    friend constexpr auto operator<=>(Currency, Currency) = default;

private:
    qint64 FValue = 0;
};

constexpr double MinCurrencyValue = -922337203685477.5807;
constexpr double MaxCurrencyValue = 922337203685477.5807;

// Converts to Currency rounding the fourth decimal to nearest, ties to even (the FPU's rule);
// false for NaN, infinities and values outside the Currency range.
bool TryFloatToCurr(double value, Currency& result);
// As TryFloatToCurr; raises EConvertError "'x' is not a valid currency value" on failure.
Currency FloatToCurr(double value);

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// Delphi's TFloatRec: a value rounded to decimal digits. The value is 0.Digits * 10^Exponent;
// Digits holds no trailing zeros and is empty for zero. Exponent is 0x7FFF for infinities and
// -0x8000 for NaN.
struct TFloatRec {
    short Exponent = 0;
    bool Negative = false;
    char Digits[21] = {};
};

// Rounds value to at most precision significant digits (1..18) and at most decimals digits after
// the decimal point, halves away from zero on the 18-digit decimal form.
void FloatToDecimal(TFloatRec& result, double value, int precision, int decimals);
// The same for a Currency value (exact; up to 19 significant digits).
void FloatToDecimal(TFloatRec& result, Currency value, int decimals);

namespace detail {
QString IntToStr64(qint64 value);
QString UIntToStr64(quint64 value);
QString IntToHex64(quint64 bits, int digits);
}  // namespace detail

// Decimal text of an integer of any width ("-12", "18446744073709551615").
template <std::integral T>
    requires(!std::same_as<T, bool>)
QString IntToStr(T value)
{
    if constexpr (std::is_signed_v<T>)
        return detail::IntToStr64(qint64(value));
    else
        return detail::UIntToStr64(quint64(value));
}

// Upper-case hexadecimal of value with at least digits digits; a negative value shows its two's
// complement in 32 bits, or in 64 bits for a 64-bit type ("FFFFFFFF" for -1).
template <std::integral T>
    requires(!std::same_as<T, bool>)
QString IntToHex(T value, int digits)
{
    if constexpr (sizeof(T) <= 4)
        return detail::IntToHex64(quint64(quint32(value)), digits);
    else
        return detail::IntToHex64(quint64(value), digits);
}

// Delphi's Val rules: leading blanks (spaces) are skipped, then an optional sign, then decimal
// digits or hexadecimal ones after "$", "0x" or "x"; nothing may follow. Hexadecimal values take
// the full bit width ("$FFFFFFFF" is -1). False when s is not such a number or does not fit.
bool TryStrToInt(const QString& s, int& value);
// As TryStrToInt for 64 bits.
bool TryStrToInt64(const QString& s, qint64& value);
// As TryStrToInt; raises EConvertError "'s' is not a valid integer value".
int StrToInt(const QString& s);
// As TryStrToInt64; raises EConvertError "'s' is not a valid integer value".
qint64 StrToInt64(const QString& s);
// As TryStrToInt; def when s is not a valid integer.
int StrToIntDef(const QString& s, int def);
// As TryStrToInt64; def when s is not a valid integer.
qint64 StrToInt64Def(const QString& s, qint64 def);

// Delphi's general form with 15 significant digits: "1234,5", "1E20", "1,5E-7".
QString FloatToStr(double value, const TFormatSettings& fs = FormatSettings());
// Delphi's FloatToStrF: precision is the count of significant digits, digits the decimals of
// ffFixed/ffNumber/ffCurrency or the minimum exponent digits of ffGeneral/ffExponent.
// Infinities and NaN give "INF", "-INF" and "NAN".
QString FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                    const TFormatSettings& fs = FormatSettings());
// Delphi's FormatFloat: "0" and "#" digit places, the first "." for the decimal separator, ","
// anywhere for thousand separators, "E+00"/"E-00" for scientific form, quoted literals, and up to
// three sections for positive, negative and zero values. An empty format gives FloatToStr.
QString FormatFloat(const QString& format, double value,
                    const TFormatSettings& fs = FormatSettings());

// General form of a Currency, up to four decimals: "12,5".
QString CurrToStr(Currency value, const TFormatSettings& fs = FormatSettings());
// FloatToStrF's formats for a Currency, exact to the fourth decimal.
QString CurrToStrF(Currency value, TFloatFormat format, int digits,
                   const TFormatSettings& fs = FormatSettings());
// FormatFloat's format strings for a Currency, exact to the fourth decimal.
QString FormatCurr(const QString& format, Currency value,
                   const TFormatSettings& fs = FormatSettings());

// Delphi's TextToFloat: blanks (spaces) around are ignored, then an optional sign, digits with at
// most one DecimalSeparator of fs (no thousand separators), and an optional exponent "E-5".
bool TryStrToFloat(const QString& s, double& value, const TFormatSettings& fs = FormatSettings());
// As TryStrToFloat; raises EConvertError "'s' is not a valid floating point value".
double StrToFloat(const QString& s, const TFormatSettings& fs = FormatSettings());
// As TryStrToFloat; def when s is not a valid number.
double StrToFloatDef(const QString& s, double def, const TFormatSettings& fs = FormatSettings());
// The same text rules read exactly into a Currency (ties at the fifth decimal to even).
bool TryStrToCurr(const QString& s, Currency& value, const TFormatSettings& fs = FormatSettings());
// As TryStrToCurr; raises EConvertError "'s' is not a valid floating point value".
Currency StrToCurr(const QString& s, const TFormatSettings& fs = FormatSettings());
// As TryStrToCurr; def when s is not a valid number.
Currency StrToCurrDef(const QString& s, Currency def, const TFormatSettings& fs = FormatSettings());

// "-1"/"0", or "True"/"False" when useBoolStrs is set.
QString BoolToStr(bool value, bool useBoolStrs = false);
// A number (non-zero is true) or "True"/"False" without regard to case.
bool TryStrToBool(const QString& s, bool& value, const TFormatSettings& fs = FormatSettings());
// As TryStrToBool; raises EConvertError "'s' is not a valid boolean value".
bool StrToBool(const QString& s, const TFormatSettings& fs = FormatSettings());
// As TryStrToBool; def when s is neither.
bool StrToBoolDef(const QString& s, bool def, const TFormatSettings& fs = FormatSettings());

// Removes the characters up to and including ' ' (controls too) from both ends.
QString Trim(const QString& s);
// The same at the start only.
QString TrimLeft(const QString& s);
// The same at the end only.
QString TrimRight(const QString& s);

// Upper-cases only the ASCII letters a-z.
QString UpperCase(const QString& s);
// Lower-cases only the ASCII letters A-Z.
QString LowerCase(const QString& s);
// Upper-cases every letter as Windows' CharUpper does, even under a Turkish locale: Unicode's
// simple mapping (i -> I, ı -> I, ß stays); the length is kept.
QString AnsiUpperCase(const QString& s);
// Lower-cases every letter as CharLower does: Unicode's simple mapping (I -> i, İ -> i); the
// length is kept.
QString AnsiLowerCase(const QString& s);

// Ordinal comparisons: the difference of the first differing UTF-16 units (ASCII letters folded
// to upper case for the Text forms), else of the lengths.
int CompareStr(const QString& a, const QString& b);
int CompareText(const QString& a, const QString& b);
// a and b are the same UTF-16 units.
bool SameStr(const QString& a, const QString& b);
// a and b differ at most in the case of ASCII letters.
bool SameText(const QString& a, const QString& b);
// Turkish-Windows collation, deterministic (no locale data): symbols, then digits, then letters
// in Turkish alphabet order (c < ç < d, ı < i, ...), accents after their base letter, lower case
// before upper; hyphens and apostrophes count last. -1, 0 or 1; 0 only for equal strings (Str)
// or strings equal under AnsiLowerCase (Text), so "KPIP" and "kpip" match but "ı" and "I" do not.
int AnsiCompareStr(const QString& a, const QString& b);
int AnsiCompareText(const QString& a, const QString& b);
// AnsiCompareStr(a, b) == 0.
bool AnsiSameStr(const QString& a, const QString& b);
// AnsiCompareText(a, b) == 0.
bool AnsiSameText(const QString& a, const QString& b);

// s between single quotes, inner quotes doubled: O'Neil -> 'O''Neil'.
QString QuotedStr(const QString& s);
// s between quote characters, inner ones doubled.
QString AnsiQuotedStr(const QString& s, QChar quote);
// Reads a quoted string starting at src[pos]: the text up to the closing quote with doubled
// quotes made single; pos moves past the closing quote (to the end when there is none). Empty,
// and pos unchanged, when src[pos] is not quote.
QString AnsiExtractQuotedStr(const QString& src, int& pos, QChar quote);
// s without its quotes when it is quoted from end to end, else s unchanged.
QString AnsiDequotedStr(const QString& s, QChar quote);

enum TReplaceFlag { rfReplaceAll = 0x1, rfIgnoreCase = 0x2 };
Q_DECLARE_FLAGS(TReplaceFlags, TReplaceFlag)

// Replaces the first (or every, with rfReplaceAll) occurrence of oldPattern; rfIgnoreCase
// matches as AnsiUpperCase does. An empty oldPattern leaves s unchanged.
QString StringReplace(const QString& s, const QString& oldPattern, const QString& newPattern,
                      TReplaceFlags flags);

// 1-based position of the first sub in s at or after offset; 0 when absent, sub is empty or
// offset is outside 1..length.
int Pos(const QString& sub, const QString& s);
// As Pos, searching from the 1-based offset.
int PosEx(const QString& sub, const QString& s, int offset = 1);
// count characters from the 1-based index; an index below 1 starts at the first character,
// one past the end or a count below 1 gives "".
QString Copy(const QString& s, int index, int count);
// The first count characters ("" for a count below 1, all of s for one beyond its length).
QString LeftStr(const QString& s, int count);
// The last count characters, clamped as LeftStr.
QString RightStr(const QString& s, int count);
// ch repeated count times ("" for a count below 1).
QString StringOfChar(QChar ch, int count);
// s repeated count times ("" for a count below 1).
QString DupeString(const QString& s, int count);

// A letter or "_" then letters, digits and "_" (ASCII); with allowDots also "." after the first.
bool IsValidIdent(const QString& ident, bool allowDots = false);

// Delphi's WrapText: line inserted after the last of breakChars in a line before the line would
// pass maxCol characters (a break character that starts a line does not count, and a word longer
// than maxCol stays whole); no break inside text enclosed in single or double quotes. A breakStr
// already in line ends a line as it is; none is added at the end.
QString WrapText(const QString& line, const QString& breakStr, const QString& breakChars, int maxCol);

// Case-insensitive (AnsiUpperCase) tests; an empty sub is never contained but starts and ends
// every text.
bool ContainsText(const QString& text, const QString& sub);
// text begins with sub, compared as AnsiSameText.
bool StartsText(const QString& sub, const QString& text);
// text ends with sub, compared as AnsiSameText.
bool EndsText(const QString& sub, const QString& text);

}  // namespace vt

Q_DECLARE_OPERATORS_FOR_FLAGS(vt::TReplaceFlags)
