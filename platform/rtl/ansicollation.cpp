// Case mapping and comparison of text as Windows does them under the Turkish user locale, which
// Delphi's Ansi* routines call.
#include "platform/rtl/sysutils.h"

#include <vector>

namespace vt {

namespace {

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

QString AnsiUpperCase(const QString& s)
{
    return MapCodePoints(s, SimpleUpper);
}

QString AnsiLowerCase(const QString& s)
{
    return MapCodePoints(s, SimpleLower);
}

int AnsiCompareStr(const QString& a, const QString& b)
{
    return TurkishCompare(a, b, true);
}

int AnsiCompareText(const QString& a, const QString& b)
{
    return TurkishCompare(a, b, false);
}

}  // namespace vt
