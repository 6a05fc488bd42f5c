/*
 * Implements Delphi-style text conversions and string helpers over QString: integer, float,
 * currency and boolean parsing in Try, raising and Def forms, plus trimming, ASCII casing,
 * comparison, quoting, searching and wrapping. Integers go through ValInteger. Decimal texts go
 * through ScanNumberText, which splits them into sign, digit strings and exponent that
 * TryStrToFloat and TryStrToCurr then convert. Each raising form calls its Try form and throws
 * EConvertError through ConvertError, and each Def form returns the default instead. UpperCase,
 * LowerCase, CompareText and SameText fold only ASCII a to z.
 */
#include "platform/rtl/sysutils.h"

#include "platform/rtl/exception.h"
#include "platform/rtl/sysutils_p.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace vt {

namespace {

// --- text scanning -------------------------------------------------------------------------

int HexValue(QChar c)
{
    // Returns the digit's value from 0 to 15, or -1 for any other character, which makes a hex
    // parse fail.
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

bool IsDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// Delphi's Val for an integer of the given bit width (32 or 64).
bool ValInteger(const QString& s, int bits, qint64& result)
{
    // Only leading spaces are skipped, never trailing ones. After one sign, $, x, X or 0x marks
    // hex. An empty body after these fails, so "-" and "$" are not numbers.
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && s.at(i) == u' ')
        ++i;
    bool negative = false;
    if (i < n && (s.at(i) == u'+' || s.at(i) == u'-')) {
        negative = s.at(i) == u'-';
        ++i;
    }
    bool hex = false;
    if (i < n && (s.at(i) == u'$' || s.at(i) == u'x' || s.at(i) == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && s.at(i) == u'0' && (s.at(i + 1) == u'x' || s.at(i + 1) == u'X')) {
        hex = true;
        i += 2;
    }
    if (i >= n)
        return false;
    quint64 acc = 0;
    if (hex) {
        for (; i < n; ++i) {
            const int d = HexValue(s.at(i));
            // Before each digit the accumulator must fit in bits-4 bits, so at most bits/4
            // significant hex digits pass; at 32 bits "$FFFFFFFF" is accepted.
            if (d < 0 || (acc >> (bits - 4)) != 0)
                return false;
            acc = acc * 16 + quint64(d);
        }
        // A 32-bit hex value is read as a two's-complement bit pattern: "$FFFFFFFF" becomes -1,
        // and "-$FFFFFFFF" negates that to 1.
        if (bits == 32)
            acc = quint64(qint64(qint32(quint32(acc))));
    } else {
        // The decimal magnitude limit is 2^(bits-1) for a negative number and one less otherwise,
        // so "-2147483648" passes at 32 bits but "2147483648" fails.
        const quint64 limit = negative ? (quint64(1) << (bits - 1)) : (quint64(1) << (bits - 1)) - 1;
        for (; i < n; ++i) {
            if (!IsDigit(s.at(i)))
                return false;
            const quint64 d = s.at(i).unicode() - '0';
            // acc > (limit - d) / 10 holds exactly when acc*10+d would pass the limit, so the test
            // itself never overflows.
            if (acc > (limit - d) / 10)
                return false;
            acc = acc * 10 + d;
        }
    }
    // Negating in unsigned arithmetic keeps a magnitude of 2^63 valid for the smallest 64-bit
    // value.
    result = qint64(negative ? quint64(0) - acc : acc);
    return true;
}

// The parts of a decimal number text in Delphi's TextToFloat form.
struct NumberText {
    bool Negative = false;
    std::string Int;   // digits before the separator
    std::string Frac;  // digits after it
    long long Exp = 0;
};

// Reads spaces, a sign, integer digits, the separator with fraction digits, an optional exponent
// and trailing spaces, and the whole text must be used. At least one digit is needed on either
// side of the separator, so "." fails while ".5" and "5." pass.
bool ScanNumberText(const QString& s, QChar decimalSeparator, NumberText& out)
{
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && s.at(i) == u' ')
        ++i;
    if (i < n && (s.at(i) == u'+' || s.at(i) == u'-')) {
        out.Negative = s.at(i) == u'-';
        ++i;
    }
    while (i < n && IsDigit(s.at(i)))
        out.Int += char(s.at(i++).unicode());
    if (i < n && s.at(i) == decimalSeparator) {
        ++i;
        while (i < n && IsDigit(s.at(i)))
            out.Frac += char(s.at(i++).unicode());
    }
    if (out.Int.empty() && out.Frac.empty())
        return false;
    if (i < n && (s.at(i) == u'e' || s.at(i) == u'E')) {
        ++i;
        bool negExp = false;
        if (i < n && (s.at(i) == u'+' || s.at(i) == u'-')) {
            negExp = s.at(i) == u'-';
            ++i;
        }
        // An 'e' needs a digit after its optional sign, so "1e" and "1e+" fail.
        if (i >= n || !IsDigit(s.at(i)))
            return false;
        while (i < n && IsDigit(s.at(i))) {
            // The exponent is capped at 1000000, far past any double or Currency range, so a long
            // exponent cannot overflow the counter.
            out.Exp = std::min<long long>(out.Exp * 10 + (s.at(i).unicode() - '0'), 1000000);
            ++i;
        }
        if (negExp)
            out.Exp = -out.Exp;
    }
    while (i < n && s.at(i) == u' ')
        ++i;
    return i == n;
}

}  // namespace

namespace detail {

[[noreturn]] void ConvertError(const QString& s, const char* what)
{
    // Produces messages such as: 'abc' is not a valid integer value.
    throw EConvertError(u'\'' + s + QStringLiteral("' is not a valid ") + QLatin1StringView(what));
}

}  // namespace detail

using detail::ConvertError;

// --- integers ------------------------------------------------------------------------------

namespace detail {

QString IntToStr64(qint64 value)
{
    return QString::number(value);
}

QString UIntToStr64(quint64 value)
{
    return QString::number(value);
}

QString IntToHex64(quint64 bits, int digits)
{
    // Hex digits are upper case and padded with zeros to the given digits. A longer value is never
    // cut, and a negative count pads nothing.
    return QString::number(bits, 16).toUpper().rightJustified(std::max(digits, 0), u'0');
}

}  // namespace detail

bool TryStrToInt(const QString& s, int& value)
{
    qint64 v = 0;
    if (!ValInteger(s, 32, v))
        return false;
    // The 32-bit parse has already bounded v to int's range, hex values included, so the cast
    // loses nothing.
    value = int(v);
    return true;
}

bool TryStrToInt64(const QString& s, qint64& value)
{
    return ValInteger(s, 64, value);
}

int StrToInt(const QString& s)
{
    int v = 0;
    if (!TryStrToInt(s, v))
        ConvertError(s, "integer value");
    return v;
}

qint64 StrToInt64(const QString& s)
{
    qint64 v = 0;
    if (!TryStrToInt64(s, v))
        ConvertError(s, "integer value");
    return v;
}

int StrToIntDef(const QString& s, int def)
{
    int v = 0;
    return TryStrToInt(s, v) ? v : def;
}

qint64 StrToInt64Def(const QString& s, qint64 def)
{
    qint64 v = 0;
    return TryStrToInt64(s, v) ? v : def;
}

bool TryStrToFloat(const QString& s, double& value, const TFormatSettings& fs)
{
    NumberText t;
    if (!ScanNumberText(s, fs.DecimalSeparator, t))
        return false;
    // The number is rebuilt in C-locale form, with "0" for a missing integer part, and from_chars
    // rounds it. Example: "-1,5e2" with a comma separator becomes "1.5e2" and then -150.
    std::string text = t.Int.empty() ? std::string("0") : t.Int;
    if (!t.Frac.empty())
        text += '.' + t.Frac;
    text += 'e' + std::to_string(t.Exp);
    double v = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    // leadExponent is the power of ten of the first nonzero digit. At zero or above, an
    // out-of-range result is an overflow and fails; below zero it is an underflow and gives zero.
    // Example: "12e-400" gives 2-0-1-400 = -399, so 0.
    if (res.ec == std::errc::result_out_of_range) {
        // Too small to hold is zero; too large fails.
        const std::string all = t.Int + t.Frac;
        const auto lead = all.find_first_not_of('0');
        const long long leadExponent = (long long)t.Int.size() - (long long)lead - 1 + t.Exp;
        if (leadExponent >= 0)
            return false;
        v = 0;
    } else if (res.ec != std::errc() || !std::isfinite(v)) {
        return false;
    }
    value = t.Negative ? -v : v;
    return true;
}

double StrToFloat(const QString& s, const TFormatSettings& fs)
{
    double v = 0;
    if (!TryStrToFloat(s, v, fs))
        ConvertError(s, "floating point value");
    return v;
}

double StrToFloatDef(const QString& s, double def, const TFormatSettings& fs)
{
    double v = 0;
    return TryStrToFloat(s, v, fs) ? v : def;
}

bool TryStrToCurr(const QString& s, Currency& value, const TFormatSettings& fs)
{
    NumberText t;
    if (!ScanNumberText(s, fs.DecimalSeparator, t))
        return false;
    // The conversion works exactly on the digit string, never through double. The digits, without
    // leading zeros, times 10^shift give the value in ten-thousandths. Example: "12.345" has shift
    // 0-3+4 = 1, so 12345*10 = 123450.
    std::string digits = t.Int + t.Frac;
    const auto lead = digits.find_first_not_of('0');
    // All-zero digits give zero at once, whatever the exponent.
    if (lead == std::string::npos) {
        value = Currency();
        return true;
    }
    digits.erase(0, lead);
    // Scaled value = digits * 10^shift.
    const long long shift = t.Exp - (long long)t.Frac.size() + 4;
    // The digit count plus shift is the length of the scaled integer, so more than 19 digits
    // cannot fit in 64 bits. Below zero, the scaled value is under 0.1 and rounds to zero.
    if ((long long)digits.size() + shift > 19)
        return false;
    if ((long long)digits.size() + shift < 0) {
        value = Currency();  // below half of the last place
        return true;
    }
    unsigned __int128 acc = 0;
    // keep is how many leading digits survive a negative shift, and the dropped digits decide the
    // rounding. Example: "0.00015" gives digits "15", shift -1, keep 1 and rest "5"; acc 1 is odd,
    // so the tie rounds up to 2.
    const long long keep = std::max<long long>(0, (long long)digits.size() + std::min(shift, 0LL));
    for (long long i = 0; i < keep; ++i)
        acc = acc * 10 + unsigned(digits[size_t(i)] - '0');
    for (long long i = 0; i < shift; ++i)
        acc *= 10;
    if (shift < 0 && keep < (long long)digits.size()) {
        // Ties to even, as the FPU's integer store rounded.
        const std::string rest = digits.substr(size_t(keep));
        const char first = rest[0];
        const bool beyondHalf = rest.find_first_not_of('0', 1) != std::string::npos;
        if (first > '5' || (first == '5' && (beyondHalf || (acc & 1))))
            ++acc;
    }
    // The limit is 2^63 for a negative value and 2^63-1 otherwise, so the smallest Currency
    // parses. This also catches 19-digit values that are still too large.
    const unsigned __int128 limit = t.Negative ? (unsigned __int128)1 << 63
                                               : ((unsigned __int128)1 << 63) - 1;
    if (acc > limit)
        return false;
    const quint64 magnitude = quint64(acc);
    value = Currency::FromScaled(qint64(t.Negative ? quint64(0) - magnitude : magnitude));
    return true;
}

Currency StrToCurr(const QString& s, const TFormatSettings& fs)
{
    Currency c;
    // A failed currency parse uses the floating point wording.
    if (!TryStrToCurr(s, c, fs))
        ConvertError(s, "floating point value");
    return c;
}

Currency StrToCurrDef(const QString& s, Currency def, const TFormatSettings& fs)
{
    Currency c;
    return TryStrToCurr(s, c, fs) ? c : def;
}

// --- booleans ------------------------------------------------------------------------------

QString BoolToStr(bool value, bool useBoolStrs)
{
    if (useBoolStrs)
        return value ? QStringLiteral("True") : QStringLiteral("False");
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

bool TryStrToBool(const QString& s, bool& value, const TFormatSettings& fs)
{
    double d = 0;
    // Any number is tried first, nonzero meaning true, so "2", "-1" and "0.0" parse. Only then are
    // True and False matched, ignoring case.
    if (TryStrToFloat(s, d, fs)) {
        value = d != 0;
        return true;
    }
    if (AnsiSameText(s, QStringLiteral("True"))) {
        value = true;
        return true;
    }
    if (AnsiSameText(s, QStringLiteral("False"))) {
        value = false;
        return true;
    }
    return false;
}

bool StrToBool(const QString& s, const TFormatSettings& fs)
{
    bool v = false;
    if (!TryStrToBool(s, v, fs))
        ConvertError(s, "boolean value");
    return v;
}

bool StrToBoolDef(const QString& s, bool def, const TFormatSettings& fs)
{
    bool v = false;
    return TryStrToBool(s, v, fs) ? v : def;
}

// --- strings -------------------------------------------------------------------------------

QString Trim(const QString& s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    // Every character up to U+0020, control characters included, counts as blank. Characters above
    // it, such as a no-break space, stay.
    while (b < e && s.at(b).unicode() <= ' ')
        ++b;
    while (e > b && s.at(e - 1).unicode() <= ' ')
        --e;
    return s.mid(b, e - b);
}

QString TrimLeft(const QString& s)
{
    qsizetype b = 0;
    while (b < s.size() && s.at(b).unicode() <= ' ')
        ++b;
    return s.mid(b);
}

QString TrimRight(const QString& s)
{
    qsizetype e = s.size();
    while (e > 0 && s.at(e - 1).unicode() <= ' ')
        --e;
    return s.left(e);
}

QString UpperCase(const QString& s)
{
    // Only ASCII a to z change, so the length is kept and other letters stay as they are.
    QString out = s;
    for (QChar& c : out) {
        if (c.unicode() >= 'a' && c.unicode() <= 'z')
            c = QChar(char16_t(c.unicode() - 32));
    }
    return out;
}

QString LowerCase(const QString& s)
{
    QString out = s;
    for (QChar& c : out) {
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(char16_t(c.unicode() + 32));
    }
    return out;
}

int CompareStr(const QString& a, const QString& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (a.at(i) != b.at(i))
            return int(a.at(i).unicode()) - int(b.at(i).unicode());
    }
    return int(a.size() - b.size());
}

int CompareText(const QString& a, const QString& b)
{
    auto up = [](QChar c) {
        const int u = c.unicode();
        // Letters compare as upper case, so '_' sorts after every letter: "a_" against "aZ"
        // compares 95 with 90 and gives 5.
        return u >= 'a' && u <= 'z' ? u - 32 : u;
    };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int d = up(a.at(i)) - up(b.at(i));
        if (d != 0)
            return d;
    }
    return int(a.size() - b.size());
}

bool SameStr(const QString& a, const QString& b)
{
    return a == b;
}

bool SameText(const QString& a, const QString& b)
{
    // The length check answers different lengths at once, before any characters are compared.
    return a.size() == b.size() && CompareText(a, b) == 0;
}

bool AnsiSameStr(const QString& a, const QString& b)
{
    return AnsiCompareStr(a, b) == 0;
}

bool AnsiSameText(const QString& a, const QString& b)
{
    return AnsiCompareText(a, b) == 0;
}

QString QuotedStr(const QString& s)
{
    return AnsiQuotedStr(s, u'\'');
}

// Every quote inside the text is doubled, so it's with ' becomes 'it''s'.
QString AnsiQuotedStr(const QString& s, QChar quote)
{
    QString out;
    out.reserve(s.size() + 2);
    out += quote;
    for (QChar c : s) {
        out += c;
        if (c == quote)
            out += quote;
    }
    out += quote;
    return out;
}

QString AnsiExtractQuotedStr(const QString& src, int& pos, QChar quote)
{
    // pos is a 0-based index into src. When the character there is not quote, the result is empty
    // and pos is unchanged. Otherwise pos moves past the closing quote, or to the end when there
    // is none.
    if (pos < 0 || pos >= src.size() || src.at(pos) != quote)
        return QString();
    QString out;
    qsizetype i = pos + 1;
    while (i < src.size()) {
        const QChar c = src.at(i);
        if (c == quote) {
            if (i + 1 < src.size() && src.at(i + 1) == quote) {
                out += quote;
                i += 2;
                continue;
            }
            ++i;  // the closing quote
            pos = int(i);
            return out;
        }
        out += c;
        ++i;
    }
    pos = int(src.size());
    return out;
}

QString AnsiDequotedStr(const QString& s, QChar quote)
{
    int pos = 0;
    const QString result = AnsiExtractQuotedStr(s, pos, quote);
    // Only text quoted from its first to its last character loses its quotes.
    if ((result.isEmpty() || pos >= s.size()) && !s.isEmpty() &&
        (s.front() != quote || s.back() != quote))
        return s;
    return result;
}

QString StringReplace(const QString& s, const QString& oldPattern, const QString& newPattern,
                      TReplaceFlags flags)
{
    // An empty pattern returns s unchanged, which also keeps the search loop from matching at one
    // place forever.
    if (oldPattern.isEmpty())
        return s;
    const bool ignoreCase = flags.testFlag(rfIgnoreCase);
    // AnsiUpperCase keeps the length, so positions in the folded text are positions in s.
    const QString hay = ignoreCase ? AnsiUpperCase(s) : s;
    const QString needle = ignoreCase ? AnsiUpperCase(oldPattern) : oldPattern;
    QString out;
    qsizetype from = 0;
    while (true) {
        // The search runs in the folded text, but the unmatched parts are copied from s and keep
        // their case. Matches never overlap: replacing "aa" in "aaa" with rfReplaceAll makes one
        // replacement.
        const qsizetype at = hay.indexOf(needle, from);
        if (at < 0)
            break;
        out += QStringView(s).mid(from, at - from);
        out += newPattern;
        from = at + needle.size();
        if (!flags.testFlag(rfReplaceAll))
            break;
    }
    out += QStringView(s).mid(from);
    return out;
}

int Pos(const QString& sub, const QString& s)
{
    return PosEx(sub, s, 1);
}

int PosEx(const QString& sub, const QString& s, int offset)
{
    // offset and the result are 1-based, and 0 means not found or a bad offset; indexOf's -1 plus
    // one gives that 0.
    if (sub.isEmpty() || offset < 1 || offset > s.size())
        return 0;
    return int(s.indexOf(sub, offset - 1)) + 1;
}

QString Copy(const QString& s, int index, int count)
{
    const qsizetype len = s.size();
    // index is 1-based and clamped into 1..len+1, and count is cut to what remains. Example:
    // Copy("abc", 0, 2) gives "ab", and Copy("abc", 3, 5) gives "c".
    const qsizetype start = index < 1 ? 0 : std::min<qsizetype>(index - 1, len);
    if (count <= 0)
        return QString();
    return s.mid(start, std::min<qsizetype>(count, len - start));
}

QString LeftStr(const QString& s, int count)
{
    return count <= 0 ? QString() : s.left(count);
}

QString RightStr(const QString& s, int count)
{
    return count <= 0 ? QString() : s.right(count);
}

QString StringOfChar(QChar ch, int count)
{
    return count <= 0 ? QString() : QString(count, ch);
}

QString DupeString(const QString& s, int count)
{
    return count <= 0 ? QString() : s.repeated(count);
}

bool IsValidIdent(const QString& ident, bool allowDots)
{
    auto alpha = [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_';
    };
    // Letters are ASCII only. With allowDots, a dot may appear anywhere after the first character,
    // even doubled or last.
    if (ident.isEmpty() || !alpha(ident.front()))
        return false;
    for (qsizetype i = 1; i < ident.size(); ++i) {
        const QChar c = ident.at(i);
        if (!alpha(c) && !IsDigit(c) && !(allowDots && c == u'.'))
            return false;
    }
    return true;
}

// The line is wrapped in one pass. lineStart is where the current output line begins, and breakAt
// is its last break character outside quotes. A breakStr already in the text ends the line there.
// Text inside ' or " quotes is never broken, and a long line with no earlier break character stays
// whole.
QString WrapText(const QString& line, const QString& breakStr, const QString& breakChars, int maxCol)
{
    QString result;
    const qsizetype n = line.size();
    qsizetype lineStart = 0;
    qsizetype breakAt = -1;  // the last break character of the current line
    QChar quote;             // the quote the text is in; null outside quotes
    for (qsizetype i = 0; i < n; ++i) {
        if (quote.isNull() && !breakStr.isEmpty() && QStringView(line).mid(i).startsWith(breakStr)) {
            i += breakStr.size() - 1;
            result += QStringView(line).mid(lineStart, i - lineStart + 1);
            lineStart = i + 1;
            breakAt = -1;
            continue;
        }
        // When the line would pass maxCol, the text through breakAt is emitted, then breakStr; a
        // break character at the line's first position does not count. Example: "aa bb cc" with
        // "\n", " " and 5 gives "aa \nbb cc".
        if (quote.isNull() && i - lineStart + 1 > maxCol && breakAt > lineStart) {
            result += QStringView(line).mid(lineStart, breakAt - lineStart + 1);
            lineStart = breakAt + 1;
            breakAt = -1;
            result += breakStr;
        }
        const QChar c = line[i];
        if (c == u'\'' || c == u'"') {
            if (quote.isNull())
                quote = c;
            else if (quote == c)
                quote = QChar();
        } else if (quote.isNull() && breakChars.contains(c)) {
            breakAt = i;
        }
    }
    // A line that passed maxCol inside quotes closing at the very end still breaks before them.
    if (quote.isNull() && n - lineStart > maxCol && breakAt > lineStart && breakAt < n - 1) {
        result += QStringView(line).mid(lineStart, breakAt - lineStart + 1);
        result += breakStr;
        lineStart = breakAt + 1;
    }
    result += QStringView(line).mid(lineStart);
    return result;
}

bool ContainsText(const QString& text, const QString& sub)
{
    // An empty sub is never contained. Both texts are upper-cased with AnsiUpperCase before the
    // search.
    if (sub.isEmpty())
        return false;
    return AnsiUpperCase(text).contains(AnsiUpperCase(sub));
}

bool StartsText(const QString& sub, const QString& text)
{
    // The leading sub.size() characters are compared with AnsiSameText, and a sub longer than text
    // never matches; EndsText does the same with the trailing characters.
    return sub.size() <= text.size() && AnsiSameText(text.left(sub.size()), sub);
}

bool EndsText(const QString& sub, const QString& text)
{
    return sub.size() <= text.size() && AnsiSameText(text.right(sub.size()), sub);
}

}  // namespace vt
