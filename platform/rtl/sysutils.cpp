#include "platform/rtl/sysutils.h"

#include "platform/rtl/exception.h"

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

constexpr short kInfExponent = 0x7FFF;
constexpr short kNanExponent = -0x8000;

// Rounds the decimal digits (value 0.digits * 10^exponent, first digit non-zero) to keep at most
// maxSignificant digits and decimals digits after the point, halves away from zero, and stores the
// result without trailing zeros.
void RoundDigitsInto(TFloatRec& rec, std::string digits, int exponent, int maxSignificant,
                     int decimals)
{
    const long long keepWide = std::min<long long>(maxSignificant, (long long)exponent + decimals);
    if (keepWide < 0) {
        rec.Exponent = 0;
        rec.Negative = false;
        rec.Digits[0] = 0;
        return;
    }
    const int keep = int(keepWide);
    if (keep < int(digits.size())) {
        const bool up = digits[keep] >= '5';
        digits.resize(keep);
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits[i] == '9') {
                digits[i] = '0';
                --i;
            }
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
    if (digits.empty()) {
        rec.Exponent = 0;
        rec.Negative = false;
        rec.Digits[0] = 0;
        return;
    }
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

    TFloatRec Decimal(int precision, int decimals) const
    {
        TFloatRec rec;
        if (IsCurrency)
            FloatToDecimal(rec, C, decimals);
        else
            FloatToDecimal(rec, D, precision, decimals);
        return rec;
    }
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
    out += QString::number(std::abs(exponent)).rightJustified(std::clamp(minDigits, 0, 4), u'0');
    return out;
}

QString GeneralText(const TFloatRec& rec, int precision, int expDigits, const TFormatSettings& fs)
{
    if (IsSpecial(rec))
        return SpecialText(rec);
    const int len = int(strlen(rec.Digits));
    if (len == 0)
        return QStringLiteral("0");
    QString out;
    if (rec.Negative)
        out += u'-';
    const int e = rec.Exponent;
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
    if (precision > 1) {
        out += fs.DecimalSeparator;
        for (int i = 1; i < precision; ++i)
            out += i < len ? QLatin1Char(rec.Digits[i]) : QLatin1Char('0');
    }
    out += u'E';
    out += ExponentText(len > 0 ? rec.Exponent - 1 : 0, true, expDigits);
    return out;
}

// The unsigned fixed-point text of rec with the given decimals, grouped when thousands is set.
QString FixedDigits(const TFloatRec& rec, int decimals, bool thousands, const TFormatSettings& fs)
{
    const int len = int(strlen(rec.Digits));
    const int e = len > 0 ? rec.Exponent : 0;
    QString out;
    if (e <= 0) {
        out += u'0';
    } else {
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
            out += idx >= 0 && idx < len ? QLatin1Char(rec.Digits[idx]) : QLatin1Char('0');
        }
    }
    return out;
}

QString CurrencyWrap(const QString& number, bool negative, const TFormatSettings& fs)
{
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
    precision = num.IsCurrency ? 19 : std::clamp(precision, 1, 18);
    switch (format) {
    case ffGeneral:
        return GeneralText(num.Decimal(precision, 9999), precision, digits, fs);
    case ffExponent:
        if (num.IsCurrency)
            precision = 19;
        return ExponentFormText(num.Decimal(precision, 9999), precision, digits, fs);
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
        digits = std::clamp(digits, 0, 18);
        const TFloatRec rec = num.Decimal(precision, digits);
        if (IsSpecial(rec))
            return SpecialText(rec);
        if (rec.Exponent > precision)
            return GeneralText(rec, precision, digits, fs);
        const QString body = FixedDigits(rec, digits, format != ffFixed, fs);
        if (format == ffCurrency)
            return CurrencyWrap(body, rec.Negative, fs);
        return rec.Negative ? u'-' + body : body;
    }
    }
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
    int DigitCount = 0;
    int DecimalIndex = -1;
    int FirstDigit = INT_MAX;  // first '0' place, forcing integer digits from there
    int LastDigit = -1;        // last '0' place, forcing fraction digits up to there
    bool Thousands = false;
    bool Scientific = false;
};

bool IsExponentAt(QStringView s, qsizetype i)
{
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
            i += 2;
            while (i < s.size() && s.at(i) == u'0')
                ++i;
            continue;
        }
        ++i;
    }
    if (info.DecimalIndex < 0)
        info.DecimalIndex = info.DigitCount;
    return info;
}

class SectionWriter {
public:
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
        const bool fractionVisible = I.LastDigit >= I.DecimalIndex || Len > E;
        int k = 0;
        bool pointSeen = false;
        qsizetype i = 0;
        while (i < S.size()) {
            const QChar c = S.at(i);
            if (IsQuote(c)) {
                const qsizetype end = SkipQuoted(S, i);
                const qsizetype stop = (end - 1 > i && S.at(end - 1) == c) ? end - 1 : end;
                Out += S.mid(i + 1, stop - i - 1);
                i = end;
                continue;
            }
            if (c == u'0' || c == u'#') {
                FlushLeadingDigits();
                if (k < I.DecimalIndex) {
                    const int p = I.DecimalIndex - 1 - k;
                    if (p < E || k >= I.FirstDigit)
                        IntegerDigit(p);
                } else {
                    const int q = k - I.DecimalIndex + 1;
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
        for (int p = E - 1; p >= I.DecimalIndex; --p)
            IntegerDigit(p);
    }

    void IntegerDigit(int p)
    {
        const int idx = E - 1 - p;
        Out += idx >= 0 && idx < Len ? QLatin1Char(R.Digits[idx]) : QLatin1Char('0');
        if (I.Thousands && p > 0 && p % 3 == 0 && !FS.ThousandSeparator.isNull())
            Out += FS.ThousandSeparator;
    }

    QStringView S;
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
    int chosen = sign > 0 ? 0 : (sign < 0 ? 1 : 2);
    if (chosen > 0 && sections[chosen].isEmpty())
        chosen = 0;
    auto general = [&]() {
        return num.IsCurrency ? FloatToText(num, ffGeneral, 19, 0, fs)
                              : FloatToText(num, ffGeneral, 15, 0, fs);
    };
    if (sections[chosen].isEmpty() || (!num.IsCurrency && std::isnan(num.D)))
        return general();

    SectionInfo info = ScanSection(sections[chosen]);
    const int maxPrecision = num.IsCurrency ? 19 : 18;
    TFloatRec rec;
    if (info.Scientific)
        rec = num.Decimal(std::clamp(info.DigitCount, 1, maxPrecision), 9999);
    else
        rec = num.Decimal(maxPrecision, info.DigitCount - info.DecimalIndex);
    if (IsSpecial(rec) || (!info.Scientific && rec.Exponent >= 18))
        return general();

    // A value that rounds to nothing is shown by the zero section when there is one.
    if (rec.Digits[0] == 0 && chosen != 2 && !sections[2].isEmpty()) {
        chosen = 2;
        info = ScanSection(sections[2]);
    }

    const bool zero = rec.Digits[0] == 0;
    int mantissaExponent = zero ? 0 : rec.Exponent;
    int shownExponent = 0;
    if (info.Scientific && !zero) {
        mantissaExponent = info.DecimalIndex;
        shownExponent = rec.Exponent - info.DecimalIndex;
    }
    SectionWriter writer(sections[chosen], info, rec, mantissaExponent, shownExponent, fs);
    return writer.Write(rec.Negative && chosen == 0);
}

// --- text scanning -------------------------------------------------------------------------

[[noreturn]] void ConvertError(const QString& s, const char* what)
{
    throw EConvertError(u'\'' + s + QStringLiteral("' is not a valid ") + QLatin1StringView(what));
}

int HexValue(QChar c)
{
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
            if (d < 0 || (acc >> (bits - 4)) != 0)
                return false;
            acc = acc * 16 + quint64(d);
        }
        if (bits == 32)
            acc = quint64(qint64(qint32(quint32(acc))));
    } else {
        const quint64 limit = negative ? (quint64(1) << (bits - 1)) : (quint64(1) << (bits - 1)) - 1;
        for (; i < n; ++i) {
            if (!IsDigit(s.at(i)))
                return false;
            const quint64 d = s.at(i).unicode() - '0';
            if (acc > (limit - d) / 10)
                return false;
            acc = acc * 10 + d;
        }
    }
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
        if (i >= n || !IsDigit(s.at(i)))
            return false;
        while (i < n && IsDigit(s.at(i))) {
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

// --- case and collation --------------------------------------------------------------------

// Applies a per-code-point mapping; a mapping that would change the length (a BMP character to a
// supplementary one or back) leaves the character as it is, so positions stay valid.
template <typename Map>
QString MapCodePoints(const QString& s, Map map)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            const char32_t cp = QChar::surrogateToUcs4(c, s.at(i + 1));
            char32_t m = map(cp);
            if (!QChar::requiresSurrogates(m))
                m = cp;
            out += QChar(QChar::highSurrogate(m));
            out += QChar(QChar::lowSurrogate(m));
            ++i;
            continue;
        }
        char32_t m = map(char32_t(c.unicode()));
        if (QChar::requiresSurrogates(m))
            m = c.unicode();
        out += QChar(char16_t(m));
    }
    return out;
}

// CompareString under the Turkish user locale, which Delphi's AnsiCompareStr/AnsiCompareText
// call: punctuation and symbols sort before digits, digits before letters, letters in Turkish
// alphabet order (c < ç, g < ğ, h < ı < i, o < ö, s < ş, u < ü); accents weigh less than letters,
// case less than accents (lower before upper); hyphen and apostrophe count only when all else is
// equal. Case is folded as CharLower folds it, not linguistically: "I" and "İ" are capitals of
// "i", so setting names written in capitals ("KPIP") find their lower-case spelling; "ı" has no
// capital of its own and stays the letter before "i".

constexpr char16_t kTurkishAlphabet[] = u"abcçdefgğhıijklmnoöpqrsştuüvwxyz";

struct CharWeight {
    int Group = 0;       // 0 symbol, 1 digit, 2 letter of the alphabet, 3 other letter
    char32_t Primary = 0;
    char32_t Secondary = 0;  // accent of a letter sorted with its base letter
    int Case = 0;        // 0 lower or caseless, 1 upper
};

// Unicode's simple case mappings, as CharUpper/CharLower apply them. QChar leaves a character
// unchanged when its full mapping is longer than one character; these are the ones whose simple
// mapping is still a single other character.
char32_t SimpleLower(char32_t c)
{
    if (c < 0x80)
        return (c >= U'A' && c <= U'Z') ? c + 32 : c;
    if (c == U'\u0130')
        return U'i';
    return QChar::toLower(c);
}

char32_t SimpleUpper(char32_t c)
{
    if (c < 0x80)
        return (c >= U'a' && c <= U'z') ? c - 32 : c;
    // Greek letters with ypogegrammeni take the capital with prosgegrammeni.
    if (c >= 0x1F80 && c <= 0x1FA7 && (c & 0xF) < 8)
        return c + 8;
    if (c == 0x1FB3 || c == 0x1FC3 || c == 0x1FF3)
        return c + 9;
    return QChar::toUpper(c);
}

int AlphabetIndex(char32_t c)
{
    for (int i = 0; kTurkishAlphabet[i]; ++i)
        if (kTurkishAlphabet[i] == c)
            return i;
    return -1;
}

CharWeight WeightOf(char32_t c)
{
    CharWeight w;
    const char32_t lower = SimpleLower(c);
    w.Case = (lower != c || QChar::isUpper(c)) ? 1 : 0;
    if (const int index = AlphabetIndex(lower); index >= 0) {
        w.Group = 2;
        w.Primary = char32_t(index);
        return w;
    }
    if (QChar::isDigit(lower)) {
        w.Group = 1;
        w.Primary = char32_t(QChar::digitValue(lower));
        w.Secondary = lower;
        return w;
    }
    if (QChar::isLetter(lower)) {
        const QString decomposed = QChar::decomposition(lower);
        const int base = decomposed.isEmpty() ? -1 : AlphabetIndex(decomposed.at(0).unicode());
        if (base >= 0) {
            w.Group = 2;
            w.Primary = char32_t(base);
            w.Secondary = lower;
        } else {
            w.Group = 3;
            w.Primary = lower;
        }
        return w;
    }
    w.Group = 0;
    w.Primary = lower;
    return w;
}

bool IsIgnorable(char32_t c)
{
    return c == U'-' || c == U'\'';
}

// The weights of the code points of s that are not ignorable; ignored counts the others.
std::vector<CharWeight> Weights(const QString& s, qsizetype& ignored)
{
    std::vector<CharWeight> out;
    out.reserve(size_t(s.size()));
    ignored = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        char32_t c = s.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), s.at(++i).unicode());
        if (IsIgnorable(c))
            ++ignored;
        else
            out.push_back(WeightOf(c));
    }
    return out;
}

int Sign(int r)
{
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

template <typename Key>
int CompareLevel(const std::vector<CharWeight>& a, const std::vector<CharWeight>& b, Key key)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto ka = key(a[i]);
        const auto kb = key(b[i]);
        if (ka != kb)
            return ka < kb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int TurkishCompare(const QString& s1, const QString& s2, bool caseSensitive)
{
    if (s1 == s2)
        return 0;
    qsizetype ignored1 = 0;
    qsizetype ignored2 = 0;
    const auto w1 = Weights(s1, ignored1);
    const auto w2 = Weights(s2, ignored2);
    if (int r = CompareLevel(w1, w2, [](const CharWeight& w) { return std::pair(w.Group, w.Primary); }))
        return r;
    if (int r = CompareLevel(w1, w2, [](const CharWeight& w) { return w.Secondary; }))
        return r;
    if (caseSensitive)
        if (int r = CompareLevel(w1, w2, [](const CharWeight& w) { return w.Case; }))
            return r;
    // Equal but for hyphens and apostrophes (or case): the one with fewer of them first.
    if (ignored1 != ignored2)
        return ignored1 < ignored2 ? -1 : 1;
    // Still equal: the code units decide, so that only strings the rule holds equal compare 0.
    if (caseSensitive)
        return Sign(QString::compare(s1, s2, Qt::CaseSensitive));
    return Sign(QString::compare(MapCodePoints(s1, SimpleLower), MapCodePoints(s2, SimpleLower),
                                 Qt::CaseSensitive));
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
    if (scaled < -9223372036854775808.0L || scaled > 9223372036854775807.0L)
        return false;
    result = Currency::FromScaled(qint64(std::llrintl(scaled)));
    return true;
}

Currency FloatToCurr(double value)
{
    Currency c;
    if (!TryFloatToCurr(value, c))
        ConvertError(FloatToStr(value), "currency value");
    return c;
}

void FloatToDecimal(TFloatRec& result, double value, int precision, int decimals)
{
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
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                   std::chars_format::scientific, 17);
    std::string digits;
    const char* p = buf;
    for (; p < res.ptr && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            digits += *p;
    }
    const int exp10 = std::atoi(p + 1);
    RoundDigitsInto(result, digits, exp10 + 1, std::clamp(precision, 1, 18), decimals);
}

void FloatToDecimal(TFloatRec& result, Currency value, int decimals)
{
    result = TFloatRec();
    const qint64 scaled = value.Scaled();
    if (scaled == 0)
        return;
    result.Negative = scaled < 0;
    const quint64 magnitude = scaled < 0 ? quint64(0) - quint64(scaled) : quint64(scaled);
    const std::string digits = std::to_string(magnitude);
    RoundDigitsInto(result, digits, int(digits.size()) - 4, 19, decimals);
}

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
    return QString::number(bits, 16).toUpper().rightJustified(std::max(digits, 0), u'0');
}

}  // namespace detail

bool TryStrToInt(const QString& s, int& value)
{
    qint64 v = 0;
    if (!ValInteger(s, 32, v))
        return false;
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

bool TryStrToFloat(const QString& s, double& value, const TFormatSettings& fs)
{
    NumberText t;
    if (!ScanNumberText(s, fs.DecimalSeparator, t))
        return false;
    std::string text = t.Int.empty() ? std::string("0") : t.Int;
    if (!t.Frac.empty())
        text += '.' + t.Frac;
    text += 'e' + std::to_string(t.Exp);
    double v = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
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
    std::string digits = t.Int + t.Frac;
    const auto lead = digits.find_first_not_of('0');
    if (lead == std::string::npos) {
        value = Currency();
        return true;
    }
    digits.erase(0, lead);
    // Scaled value = digits * 10^shift.
    const long long shift = t.Exp - (long long)t.Frac.size() + 4;
    if ((long long)digits.size() + shift > 19)
        return false;
    if ((long long)digits.size() + shift < 0) {
        value = Currency();  // below half of the last place
        return true;
    }
    unsigned __int128 acc = 0;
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
    if (!TryStrToCurr(s, c, fs))
        ConvertError(s, "floating point value");
    return c;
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

// --- strings -------------------------------------------------------------------------------

QString Trim(const QString& s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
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

QString AnsiUpperCase(const QString& s)
{
    return MapCodePoints(s, SimpleUpper);
}

QString AnsiLowerCase(const QString& s)
{
    return MapCodePoints(s, SimpleLower);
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
    return a.size() == b.size() && CompareText(a, b) == 0;
}

int AnsiCompareStr(const QString& a, const QString& b)
{
    return TurkishCompare(a, b, true);
}

int AnsiCompareText(const QString& a, const QString& b)
{
    return TurkishCompare(a, b, false);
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
    if (oldPattern.isEmpty())
        return s;
    const bool ignoreCase = flags.testFlag(rfIgnoreCase);
    // AnsiUpperCase keeps the length, so positions in the folded text are positions in s.
    const QString hay = ignoreCase ? AnsiUpperCase(s) : s;
    const QString needle = ignoreCase ? AnsiUpperCase(oldPattern) : oldPattern;
    QString out;
    qsizetype from = 0;
    while (true) {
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
    if (sub.isEmpty() || offset < 1 || offset > s.size())
        return 0;
    return int(s.indexOf(sub, offset - 1)) + 1;
}

QString Copy(const QString& s, int index, int count)
{
    const qsizetype len = s.size();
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
    if (ident.isEmpty() || !alpha(ident.front()))
        return false;
    for (qsizetype i = 1; i < ident.size(); ++i) {
        const QChar c = ident.at(i);
        if (!alpha(c) && !IsDigit(c) && !(allowDots && c == u'.'))
            return false;
    }
    return true;
}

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
    if (sub.isEmpty())
        return false;
    return AnsiUpperCase(text).contains(AnsiUpperCase(sub));
}

bool StartsText(const QString& sub, const QString& text)
{
    return sub.size() <= text.size() && AnsiSameText(text.left(sub.size()), sub);
}

bool EndsText(const QString& sub, const QString& text)
{
    return sub.size() <= text.size() && AnsiSameText(text.right(sub.size()), sub);
}

}  // namespace vt
