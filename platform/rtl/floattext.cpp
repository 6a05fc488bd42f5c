// Floating-point and Currency values to text: Delphi's decimal rounding (TFloatRec), FloatToStrF's
// formats and FormatFloat's format strings.
#include "platform/rtl/sysutils.h"

#include "platform/rtl/sysutils_p.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace vt {

using detail::ConvertError;

namespace {

// Exponent values that mark infinity and NaN in a TFloatRec. A finite double's decimal exponent
// stays within a few hundred, so it never reaches them.
constexpr short kInfExponent = 0x7FFF;
constexpr short kNanExponent = -0x8000;

// Rounds the decimal digits (value 0.digits * 10^exponent, first digit non-zero) to keep at most
// maxSignificant digits and decimals digits after the point, halves away from zero, and stores the
// result without trailing zeros.
void RoundDigitsInto(TFloatRec& rec, std::string digits, int exponent, int maxSignificant,
                     int decimals)
{
    // exponent + decimals is the number of digits before the last requested decimal place. For
    // digits "12345" with exponent 2 (12.345) and decimals 1, keep is 3, and the digits round to
    // "123", that is 12.3.
    const long long keepWide = std::min<long long>(maxSignificant, (long long)exponent + decimals);
    // A negative keep means the value is below half of the last requested decimal place, so the
    // result is zero with its sign cleared.
    if (keepWide < 0) {
        rec.Exponent = 0;
        rec.Negative = false;
        rec.Digits[0] = 0;
        return;
    }
    const int keep = int(keepWide);
    if (keep < int(digits.size())) {
        // Only the first dropped digit decides the rounding. A half goes away from zero because
        // the sign is kept apart in rec.Negative.
        const bool up = digits[keep] >= '5';
        digits.resize(keep);
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits[i] == '9') {
                digits[i] = '0';
                --i;
            }
            // A carry out of every digit leaves a single "1" one place higher. "996" with exponent
            // 0, kept to 2 digits, becomes "1" with exponent 1 (0.996 to 1). A keep of 0 ends here
            // as well when the first digit is 5 or more: 0.6 with 0 decimals gives 1.
            if (i < 0) {
                digits.assign(1, '1');
                ++exponent;
            } else {
                ++digits[i];
            }
        }
    }
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    // Zero clears the Negative the caller set, so a tiny negative that rounds away prints as "0",
    // not "-0".
    if (digits.empty()) {
        rec.Exponent = 0;
        rec.Negative = false;
        rec.Digits[0] = 0;
        return;
    }
    // Digits is a fixed char array ending in a zero, so it holds at most its size minus one
    // digits.
    digits.resize(std::min<size_t>(digits.size(), sizeof(rec.Digits) - 1));
    std::copy(digits.begin(), digits.end(), rec.Digits);
    rec.Digits[digits.size()] = 0;
    rec.Exponent = short(exponent);
}

// A number being formatted: a double or an exact Currency.
struct Num {
    bool IsCurrency = false;
    double D = 0;
    Currency C;

    // A Currency ignores precision and is rounded from its exact scaled integer.
    TFloatRec Decimal(int precision, int decimals) const
    {
        TFloatRec rec;
        if (IsCurrency)
            FloatToDecimal(rec, C, decimals);
        else
            FloatToDecimal(rec, D, precision, decimals);
        return rec;
    }
    // The sign is taken from the unrounded value. NaN gives 0, because both comparisons fail.
    int Sign() const
    {
        if (IsCurrency)
            return C.Scaled() > 0 ? 1 : (C.Scaled() < 0 ? -1 : 0);
        return D > 0 ? 1 : (D < 0 ? -1 : 0);
    }
};

bool IsSpecial(const TFloatRec& rec)
{
    return rec.Exponent == kInfExponent || rec.Exponent == kNanExponent;
}

QString SpecialText(const TFloatRec& rec)
{
    if (rec.Exponent == kNanExponent)
        return QStringLiteral("NAN");
    return rec.Negative ? QStringLiteral("-INF") : QStringLiteral("INF");
}

QString ExponentText(int exponent, bool alwaysSign, int minDigits)
{
    QString out;
    if (exponent < 0)
        out += u'-';
    else if (alwaysSign)
        out += u'+';
    // minDigits pads with zeros and is clamped to 0..4. ExponentText(5, true, 3) is "+005", and
    // any minDigits above 4 still pads to four.
    out += QString::number(std::abs(exponent)).rightJustified(std::clamp(minDigits, 0, 4), u'0');
    return out;
}

QString GeneralText(const TFloatRec& rec, int precision, int expDigits, const TFormatSettings& fs)
{
    if (IsSpecial(rec))
        return SpecialText(rec);
    const int len = int(strlen(rec.Digits));
    // Zero rounds to an empty digit string and is written as a bare "0" without sign.
    if (len == 0)
        return QStringLiteral("0");
    QString out;
    if (rec.Negative)
        out += u'-';
    const int e = rec.Exponent;
    // The scientific form is used when the integer part needs more than precision digits or the
    // value is below 0.0001. With "." as separator, 1.5e-5 (exponent -4) shows as "1.5E-5", while
    // 0.00015 (exponent -3) shows as "0.00015".
    if (e > precision || e < -3) {
        out += QLatin1Char(rec.Digits[0]);
        if (len > 1) {
            out += fs.DecimalSeparator;
            out += QLatin1StringView(rec.Digits + 1, len - 1);
        }
        out += u'E';
        out += ExponentText(e - 1, false, expDigits);
    } else if (e <= 0) {
        out += u'0';
        out += fs.DecimalSeparator;
        out += QString(-e, u'0');
        out += QLatin1StringView(rec.Digits, len);
    } else {
        // Missing integer places are filled with zeros: digits "123" with exponent 5 give "12300",
        // and with exponent 1 they give "1.23".
        out += QLatin1StringView(rec.Digits, std::min(e, len));
        if (e > len)
            out += QString(e - len, u'0');
        if (len > e) {
            out += fs.DecimalSeparator;
            out += QLatin1StringView(rec.Digits + e, len - e);
        }
    }
    return out;
}

QString ExponentFormText(const TFloatRec& rec, int precision, int expDigits,
                         const TFormatSettings& fs)
{
    if (IsSpecial(rec))
        return SpecialText(rec);
    const int len = int(strlen(rec.Digits));
    QString out;
    if (rec.Negative)
        out += u'-';
    out += len > 0 ? QLatin1Char(rec.Digits[0]) : QLatin1Char('0');
    // Exactly precision digits are written, padded with zeros. Digits "15" with exponent 1,
    // precision 4 and expDigits 2 give "1.500E+00".
    if (precision > 1) {
        out += fs.DecimalSeparator;
        for (int i = 1; i < precision; ++i)
            out += i < len ? QLatin1Char(rec.Digits[i]) : QLatin1Char('0');
    }
    out += u'E';
    // Zero has no digits and is shown with exponent 0; the exponent always carries a sign here.
    out += ExponentText(len > 0 ? rec.Exponent - 1 : 0, true, expDigits);
    return out;
}

// The unsigned fixed-point text of rec with the given decimals, grouped when thousands is set.
QString FixedDigits(const TFloatRec& rec, int decimals, bool thousands, const TFormatSettings& fs)
{
    const int len = int(strlen(rec.Digits));
    // Zero has no digits, so e is set to 0: its integer part is "0" and every decimal place is
    // filled with 0.
    const int e = len > 0 ? rec.Exponent : 0;
    QString out;
    if (e <= 0) {
        out += u'0';
    } else {
        // p is the power of ten of the place and idx its position in Digits. With thousands on,
        // digits "1234567" with exponent 7 and 2 decimals give "1,234,567.00" (with "," and "." as
        // separators).
        for (int p = e - 1; p >= 0; --p) {
            const int idx = e - 1 - p;
            out += idx < len ? QLatin1Char(rec.Digits[idx]) : QLatin1Char('0');
            if (thousands && p > 0 && p % 3 == 0 && !fs.ThousandSeparator.isNull())
                out += fs.ThousandSeparator;
        }
    }
    if (decimals > 0) {
        out += fs.DecimalSeparator;
        for (int q = 1; q <= decimals; ++q) {
            const int idx = e + q - 1;
            // Below 0.1, e is negative, so the first decimal places come before the digits. 0.05
            // has digits "5" and exponent -1; with 3 decimals idx runs -1, 0, 1 and the result is
            // "0.050".
            out += idx >= 0 && idx < len ? QLatin1Char(rec.Digits[idx]) : QLatin1Char('0');
        }
    }
    return out;
}

QString CurrencyWrap(const QString& number, bool negative, const TFormatSettings& fs)
{
    // CurrencyFormat and NegCurrFormat pick one of fixed layouts of symbol, number, sign and
    // space. Any other index falls back to symbol then number, or for a negative to "-", symbol,
    // number.
    const QString& c = fs.CurrencyString;
    if (!negative) {
        switch (fs.CurrencyFormat) {
        case 1: return number + c;
        case 2: return c + u' ' + number;
        case 3: return number + u' ' + c;
        default: return c + number;
        }
    }
    switch (fs.NegCurrFormat) {
    case 0: return u'(' + c + number + u')';
    case 1: return u'-' + c + number;
    case 2: return c + u'-' + number;
    case 3: return c + number + u'-';
    case 4: return u'(' + number + c + u')';
    case 5: return u'-' + number + c;
    case 6: return number + u'-' + c;
    case 7: return number + c + u'-';
    case 8: return u'-' + number + u' ' + c;
    case 9: return u'-' + c + u' ' + number;
    case 10: return number + u' ' + c + u'-';
    case 11: return c + u' ' + number + u'-';
    case 12: return c + u' ' + u'-' + number;
    case 13: return number + u'-' + u' ' + c;
    case 14: return u'(' + c + u' ' + number + u')';
    case 15: return u'(' + number + u' ' + c + u')';
    default: return u'-' + c + number;
    }
}

QString FloatToText(const Num& num, TFloatFormat format, int precision, int digits,
                    const TFormatSettings& fs)
{
    // Two significant digits at least: a precision of 0 or 1 is taken as 2 in every format.
    precision = num.IsCurrency ? 19 : std::clamp(precision, 2, 18);
    switch (format) {
    case ffGeneral:
        // 9999 decimals puts no limit on places after the point, so only precision significant
        // digits are rounded.
        return GeneralText(num.Decimal(precision, 9999), precision, digits, fs);
    case ffExponent:
        if (num.IsCurrency)
            precision = 19;
        return ExponentFormText(num.Decimal(precision, 9999), precision, digits, fs);
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
        // Here digits is the number of decimals, limited to 0..18.
        digits = std::clamp(digits, 0, 18);
        const TFloatRec rec = num.Decimal(precision, digits);
        if (IsSpecial(rec))
            return SpecialText(rec);
        // An integer part longer than precision falls back to the general form, and digits then
        // acts as the minimum exponent width. 1e20 at precision 15 with digits 2 gives "1E20".
        if (rec.Exponent > precision)
            return GeneralText(rec, precision, digits, fs);
        // Grouping is on for ffNumber and ffCurrency only. The sign is added outside the body, and
        // a negative that rounded to zero has already lost Negative.
        const QString body = FixedDigits(rec, digits, format != ffFixed, fs);
        if (format == ffCurrency)
            return CurrencyWrap(body, rec.Negative, fs);
        return rec.Negative ? u'-' + body : body;
    }
    }
    // Reached only for a format value outside the enumeration.
    return QString();
}

// --- FormatFloat ---------------------------------------------------------------------------

bool IsQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

// Index just past the quoted run that starts at i.
qsizetype SkipQuoted(QStringView s, qsizetype i)
{
    // An unclosed quote runs to the end of s; the result never exceeds s.size().
    const QChar q = s.at(i++);
    while (i < s.size() && s.at(i) != q)
        ++i;
    return std::min(i + 1, s.size());
}

std::array<QStringView, 3> SplitSections(QStringView fmt)
{
    std::array<QStringView, 3> sections;
    int index = 0;
    qsizetype start = 0;
    qsizetype i = 0;
    // Splits at ";" outside quotes into the positive, negative and zero sections. Missing sections
    // stay empty views, and text after a third ";" is dropped.
    while (i < fmt.size() && index < 3) {
        const QChar c = fmt.at(i);
        if (IsQuote(c)) {
            i = SkipQuoted(fmt, i);
        } else if (c == u';') {
            sections[index++] = fmt.mid(start, i - start);
            start = ++i;
        } else {
            ++i;
        }
    }
    if (index < 3)
        sections[index] = fmt.mid(start);
    return sections;
}

struct SectionInfo {
    // For "#,##0.00": DigitCount is 6 placeholders, DecimalIndex 4 placeholders before the point,
    // FirstDigit 3, LastDigit 5.
    int DigitCount = 0;
    int DecimalIndex = -1;
    int FirstDigit = INT_MAX;  // first '0' place, forcing integer digits from there
    int LastDigit = -1;        // last '0' place, forcing fraction digits up to there
    bool Thousands = false;
    bool Scientific = false;
};

bool IsExponentAt(QStringView s, qsizetype i)
{
    // Only "E+" or "E-", in either case, starts an exponent; a bare "E" is literal text.
    return (s.at(i) == u'E' || s.at(i) == u'e') && i + 1 < s.size() &&
           (s.at(i + 1) == u'+' || s.at(i + 1) == u'-');
}

SectionInfo ScanSection(QStringView s)
{
    SectionInfo info;
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s.at(i);
        if (IsQuote(c)) {
            i = SkipQuoted(s, i);
            continue;
        }
        if (c == u'0' || c == u'#') {
            if (c == u'0') {
                info.FirstDigit = std::min(info.FirstDigit, info.DigitCount);
                info.LastDigit = info.DigitCount;
            }
            ++info.DigitCount;
        } else if (c == u'.') {
            if (info.DecimalIndex < 0)
                info.DecimalIndex = info.DigitCount;
        } else if (c == u',') {
            info.Thousands = true;
        } else if (IsExponentAt(s, i)) {
            info.Scientific = true;
            // The exponent's zeros are skipped so they do not count as digit places. SectionWriter
            // counts them again as the minimum exponent width.
            i += 2;
            while (i < s.size() && s.at(i) == u'0')
                ++i;
            continue;
        }
        ++i;
    }
    // Without a point, every placeholder is an integer place.
    if (info.DecimalIndex < 0)
        info.DecimalIndex = info.DigitCount;
    return info;
}

class SectionWriter {
public:
    // Walks the section once. Placeholders before the point take integer places from the highest
    // down, those after it take fraction places, and other text is copied. E is the number of
    // digits that lie before the point.
    SectionWriter(QStringView section, const SectionInfo& info, const TFloatRec& rec,
                  int mantissaExponent, int shownExponent, const TFormatSettings& fs)
        : S(section), I(info), R(rec), Len(int(strlen(rec.Digits))), E(mantissaExponent),
          ShownExponent(shownExponent), FS(fs)
    {
    }

    QString Write(bool minus)
    {
        if (minus)
            Out += u'-';
        // The separator appears when a "0" forces a fraction place or a significant digit lies
        // after the point. "#.##" with 5 has neither and gives "5".
        const bool fractionVisible = I.LastDigit >= I.DecimalIndex || Len > E;
        int k = 0;
        bool pointSeen = false;
        qsizetype i = 0;
        while (i < S.size()) {
            const QChar c = S.at(i);
            if (IsQuote(c)) {
                const qsizetype end = SkipQuoted(S, i);
                // The closing quote is left out of the copied text; an unclosed quote copies to
                // the end.
                const qsizetype stop = (end - 1 > i && S.at(end - 1) == c) ? end - 1 : end;
                Out += S.mid(i + 1, stop - i - 1);
                i = end;
                continue;
            }
            if (c == u'0' || c == u'#') {
                FlushLeadingDigits();
                if (k < I.DecimalIndex) {
                    const int p = I.DecimalIndex - 1 - k;
                    // An integer place is written when it holds a significant digit or lies at or
                    // after the first "0". "##0.00" for 0.25 skips both "#" and writes "0.25".
                    if (p < E || k >= I.FirstDigit)
                        IntegerDigit(p);
                } else {
                    const int q = k - I.DecimalIndex + 1;
                    // q counts fraction places from 1 for tenths. A place past the last
                    // significant digit is written only up to the last "0", so "0.00" shows 1.5 as
                    // "1.50" and "0.##" shows it as "1.5". A negative idx is a leading zero, as
                    // for 0.05.
                    if (q <= Len - E) {
                        const int idx = E + q - 1;
                        Out += idx >= 0 ? QLatin1Char(R.Digits[idx]) : QLatin1Char('0');
                    } else if (k <= I.LastDigit) {
                        Out += u'0';
                    }
                }
                ++k;
            } else if (c == u'.') {
                if (!pointSeen) {
                    pointSeen = true;
                    FlushLeadingDigits();
                    if (fractionVisible)
                        Out += FS.DecimalSeparator;
                }
            } else if (c == u',') {
                // Only marks that thousand separators are wanted.
            } else if (I.Scientific && IsExponentAt(S, i)) {
                // The marker keeps the case written in the format. "E+" always shows a sign, "E-"
                // only a minus, and the count of zeros that follow is the minimum width.
                Out += c;
                const bool plus = S.at(i + 1) == u'+';
                i += 2;
                int zeros = 0;
                while (i < S.size() && S.at(i) == u'0') {
                    ++zeros;
                    ++i;
                }
                Out += ExponentText(ShownExponent, plus, zeros);
                continue;
            } else {
                Out += c;
            }
            ++i;
        }
        return Out;
    }

private:
    // Digits above the highest integer place go where the first place (or the point) stands.
    void FlushLeadingDigits()
    {
        if (Flushed)
            return;
        Flushed = true;
        // Integer digits beyond the placeholders are written once, before the first placeholder or
        // the point. 12345 with "#,##0" has E 5 and DecimalIndex 4, so place 4 ("1") is written
        // first, giving "12,345".
        for (int p = E - 1; p >= I.DecimalIndex; --p)
            IntegerDigit(p);
    }

    void IntegerDigit(int p)
    {
        const int idx = E - 1 - p;
        Out += idx >= 0 && idx < Len ? QLatin1Char(R.Digits[idx]) : QLatin1Char('0');
        // Separators follow the power of ten, not where "," stands: one goes after each place
        // whose power is a positive multiple of 3.
        if (I.Thousands && p > 0 && p % 3 == 0 && !FS.ThousandSeparator.isNull())
            Out += FS.ThousandSeparator;
    }

    QStringView S;
    // I, R and FS are references, so the writer must not outlive the info, record and settings
    // given to it.
    const SectionInfo& I;
    const TFloatRec& R;
    int Len;
    int E;
    int ShownExponent;
    const TFormatSettings& FS;
    QString Out;
    bool Flushed = false;
};

QString FormatNumber(const QString& format, const Num& num, const TFormatSettings& fs)
{
    const auto sections = SplitSections(format);
    const int sign = num.Sign();
    // Section 0 serves positives, 1 negatives and 2 zero. A missing section falls back to the
    // first, whose writer then adds the minus itself.
    int chosen = sign > 0 ? 0 : (sign < 0 ? 1 : 2);
    if (chosen > 0 && sections[chosen].isEmpty())
        chosen = 0;
    auto general = [&]() {
        return num.IsCurrency ? FloatToText(num, ffGeneral, 19, 0, fs)
                              : FloatToText(num, ffGeneral, 15, 0, fs);
    };
    // An empty chosen section or a NaN uses the general form with 15 digits (19 for Currency).
    if (sections[chosen].isEmpty() || (!num.IsCurrency && std::isnan(num.D)))
        return general();

    SectionInfo info = ScanSection(sections[chosen]);
    const int maxPrecision = num.IsCurrency ? 19 : 18;
    TFloatRec rec;
    // A scientific section rounds to as many significant digits as it has placeholders; a plain
    // one rounds to its number of fraction places, so "0.00" gives 2 decimals.
    if (info.Scientific)
        rec = num.Decimal(std::clamp(info.DigitCount, 1, maxPrecision), 9999);
    else
        rec = num.Decimal(maxPrecision, info.DigitCount - info.DecimalIndex);
    // Eighteen integer digits are still written out; more are shown in the general form.
    if (IsSpecial(rec) || (!info.Scientific && rec.Exponent > 18))
        return general();

    // A value that rounds to nothing is shown as zero: by the zero section, else by the positive
    // one, so that a sum cancelling to a tiny negative error never shows as "(0,00)".
    if (rec.Digits[0] == 0 && chosen != 2) {
        const int zeroSection = sections[2].isEmpty() ? 0 : 2;
        if (chosen != zeroSection) {
            chosen = zeroSection;
            // The new section is scanned again, because its own placeholders decide the output.
            info = ScanSection(sections[chosen]);
        }
    }

    const bool zero = rec.Digits[0] == 0;
    int mantissaExponent = zero ? 0 : rec.Exponent;
    int shownExponent = 0;
    // The mantissa is shifted so that the placeholders before the point hold its integer digits.
    // 12345 with "0.00E+00" rounds to "123" with exponent 5; DecimalIndex 1 makes the mantissa
    // exponent 1 and the shown exponent 4, giving "1.23E+04".
    if (info.Scientific && !zero) {
        mantissaExponent = info.DecimalIndex;
        shownExponent = rec.Exponent - info.DecimalIndex;
    }
    SectionWriter writer(sections[chosen], info, rec, mantissaExponent, shownExponent, fs);
    return writer.Write(rec.Negative && chosen == 0);
}

}  // namespace

// --- Currency and decimals -----------------------------------------------------------------

bool TryFloatToCurr(double value, Currency& result)
{
    if (!std::isfinite(value))
        return false;
    // The FPU multiplied in extended precision and stored with round-to-nearest-even. rintl and
    // llrintl round as nearbyintl does in that mode, without its slow save of the FPU state.
    const long double scaled = std::rintl((long double)value * 10000.0L);
    // The qint64 bounds are compared in long double, before llrintl converts the value.
    if (scaled < -9223372036854775808.0L || scaled > 9223372036854775807.0L)
        return false;
    result = Currency::FromScaled(qint64(std::llrintl(scaled)));
    return true;
}

Currency FloatToCurr(double value)
{
    Currency c;
    // The error text is built from the value's general form.
    if (!TryFloatToCurr(value, c))
        ConvertError(FloatToStr(value), "currency value");
    return c;
}

void FloatToDecimal(TFloatRec& result, double value, int precision, int decimals)
{
    // The record is reset first, so zero (-0 as well) leaves no digits and Negative false.
    result = TFloatRec();
    if (std::isnan(value)) {
        result.Exponent = kNanExponent;
        return;
    }
    if (std::isinf(value)) {
        result.Exponent = kInfExponent;
        result.Negative = value < 0;
        return;
    }
    if (value == 0)
        return;
    result.Negative = value < 0;
    // Eighteen significant digits, as the extended-precision BCD store produced them.
    char buf[64];
    // 17 digits after the point in scientific form give 18 significant digits; 123 prints as
    // "1.23000000000000000e+02", and the loop collects its digits without the point.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                   std::chars_format::scientific, 17);
    std::string digits;
    const char* p = buf;
    for (; p < res.ptr && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            digits += *p;
    }
    // The text ends at res.ptr: nothing after it is written.
    int exp10 = 0;
    if (p < res.ptr) {
        const char* e = p + 1;
        if (e < res.ptr && *e == '+')
            ++e;
        std::from_chars(e, res.ptr, exp10);
    }
    // The printed exponent is for the d.ddd form, while RoundDigitsInto takes 0.ddd, hence exp10 +
    // 1: 123 has exp10 2 and exponent 3.
    RoundDigitsInto(result, digits, exp10 + 1, std::clamp(precision, 1, 18), decimals);
}

void FloatToDecimal(TFloatRec& result, Currency value, int decimals)
{
    result = TFloatRec();
    const qint64 scaled = value.Scaled();
    if (scaled == 0)
        return;
    result.Negative = scaled < 0;
    // Negating in unsigned arithmetic keeps the most negative scaled value representable.
    const quint64 magnitude = scaled < 0 ? quint64(0) - quint64(scaled) : quint64(scaled);
    const std::string digits = std::to_string(magnitude);
    // The scaled integer holds four implied decimals: 12.5 is scaled 125000, which has six digits
    // and exponent 2.
    RoundDigitsInto(result, digits, int(digits.size()) - 4, 19, decimals);
}

// --- floats --------------------------------------------------------------------------------

QString FloatToStr(double value, const TFormatSettings& fs)
{
    return FloatToStrF(value, ffGeneral, 15, 0, fs);
}

QString FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                    const TFormatSettings& fs)
{
    Num num;
    num.D = value;
    return FloatToText(num, format, precision, digits, fs);
}

QString FormatFloat(const QString& format, double value, const TFormatSettings& fs)
{
    Num num;
    num.D = value;
    return FormatNumber(format, num, fs);
}

QString CurrToStr(Currency value, const TFormatSettings& fs)
{
    return CurrToStrF(value, ffGeneral, 0, fs);
}

QString CurrToStrF(Currency value, TFloatFormat format, int digits, const TFormatSettings& fs)
{
    Num num;
    num.IsCurrency = true;
    num.C = value;
    return FloatToText(num, format, 19, digits, fs);
}

QString FormatCurr(const QString& format, Currency value, const TFormatSettings& fs)
{
    Num num;
    num.IsCurrency = true;
    num.C = value;
    return FormatNumber(format, num, fs);
}

}  // namespace vt
