/*
 * Implements TStr's cursor and the operations that rewrite its text. Each rewrite builds a new
 * QString and passes it to Store, which calls SetValue, so the size, the error and the cursor are
 * reset after every change. Helpers in the anonymous namespace hold the shared work: capitalising,
 * escape decoding and repeating to a length. Users see 1-based positions while QString indexes
 * from 0, hence the many Index - 1 conversions.
 */
#include "vtlib/core/base/str.h"
#include "vtlib/core/base/str_p.h"

#include "platform/rtl/formatsettings.h"

#include <algorithm>

namespace vt {

using strimpl::HexOf;
using strimpl::IsDigit;
using strimpl::IsWhite;

namespace {

QString ProperOf(const QString& Text, const TCharArray& Delimiters)
{
    QString r = Text;
    for (int i = 0; i < r.size(); ++i) {
        const bool first = i == 0;
        // A character is raised only when the one before it is a delimiter and it is not one
        // itself. With delimiters {' '}, "a  b" gives "A  B" and the second blank stays as it is.
        // Unlike the one-argument ProperOf, this overload does not lower the other letters.
        const bool afterDelimiter =
            i > 0 && Delimiters.contains(r.at(i - 1)) && !Delimiters.contains(r.at(i));
        if (first || afterDelimiter)
            r[i] = AnsiUpperCase(QString(r.at(i))).at(0);
    }
    return r;
}

QString ProperOf(const QString& Text)
{
    QString r = AnsiLowerCase(Text);
    if (!r.isEmpty())
        r[0] = AnsiUpperCase(QString(r.at(0))).at(0);
    return r;
}

bool IsOctal(QChar c)
{
    return c >= u'0' && c <= u'7';
}

// Returns -1 for a character that is not a hexadecimal digit; the \x loop uses that as its stop
// test.
int HexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

QString Unescape(const QString& s)
{
    QString r;
    r.reserve(s.size());
    const int n = int(s.size());
    int i = 0;
    while (i < n) {
        const QChar c = s.at(i);
        // A backslash that is the last character is copied as it is.
        if (c != u'\\' || i + 1 >= n) {
            r += c;
            ++i;
            continue;
        }
        const QChar e = s.at(i + 1);
        switch (e.unicode()) {
        case u'"': case u'\'': case u'?': case u'\\': r += e; i += 2; continue;
        case u'a': r += QChar(7); i += 2; continue;
        case u'b': r += QChar(8); i += 2; continue;
        case u'f': r += QChar(12); i += 2; continue;
        case u'n': r += QChar(10); i += 2; continue;
        case u'r': r += QChar(13); i += 2; continue;
        case u't': r += QChar(9); i += 2; continue;
        case u'v': r += QChar(11); i += 2; continue;
        default: break;
        }
        // Reads up to three octal digits, counting e itself: j starts at i + 1 and stops before i
        // + 4. "\101" gives code 65, and a lone "\0" gives NUL.
        if (IsOctal(e)) {
            int code = 0;
            int j = i + 1;
            while (j < n && j < i + 4 && IsOctal(s.at(j)))
                code = code * 8 + (s.at(j++).unicode() - u'0');
            r += QChar(char16_t(code));
            i = j;
            continue;
        }
        if (e == u'x') {
            int code = 0;
            int j = i + 2;
            // Reads at most two hex digits after the x, since j runs from i + 2 to below i + 4.
            // "\x41z" gives code 65 and leaves "z" for the next round.
            while (j < n && j < i + 4 && HexValue(s.at(j)) >= 0)
                code = code * 16 + HexValue(s.at(j++));
            // When no hex digit follows, the "\x" is kept literally and the scan resumes right
            // after it.
            if (j == i + 2) {
                r += QStringLiteral("\\x");
            } else {
                r += QChar(char16_t(code));
            }
            i = j;
            continue;
        }
        // An unknown escape such as "\q" keeps both of its characters.
        r += c;
        r += e;
        i += 2;
    }
    return r;
}

QString RepeatTo(const QString& s, int L)
{
    if (s.isEmpty() || L <= 0)
        return QString();
    QString r;
    r.reserve(L);
    // Appends whole copies until there are at least L characters, then cuts the rest. "ab" to
    // length 5 gives "ababa".
    while (r.size() < L)
        r += s;
    r.truncate(L);
    return r;
}

}  // namespace

// --- value and cursor --------------------------------------------------------------------------

TStr::TStr(const QString& S)
{
    SetValue(S);
}

std::shared_ptr<TStr> TStr::New(const QString& S)
{
    return std::make_shared<TStr>(S);
}

void TStr::SetValue(const QString& S)
{
    FValue = S;
    FSize = int(FValue.size());
    FError.clear();
    FPosition = 0;
    FChar = QChar();
    // An empty text keeps position 0 and a NUL character, so Bof and Eof are both true.
    if (FSize > 0)
        MoveTo(1);
}

void TStr::MoveTo(int Index)
{
    FPosition = Index;
    // Any index is kept as the position, even one outside 1..FSize. Only the character becomes NUL
    // there, and that is what Eof and Bof test.
    FChar = (Index >= 1 && Index <= FSize) ? FValue.at(Index - 1) : QChar();
}

TStr& TStr::Store(const QString& S)
{
    SetValue(S);
    return *this;
}

TStr& TStr::First()
{
    MoveTo(1);
    return *this;
}

TStr& TStr::Last()
{
    MoveTo(FSize);
    return *this;
}

QChar TStr::Next()
{
    MoveTo(FPosition + 1);
    return FChar;
}

QChar TStr::Prior()
{
    MoveTo(FPosition - 1);
    return FChar;
}

bool TStr::Eof() const
{
    return FSize == 0 || FPosition > FSize;
}

bool TStr::Bof() const
{
    return FSize == 0 || FPosition < 1;
}

TStr& TStr::EofRange(int Start, int Stop, const TIndexProc& AProc)
{
    // Both ends are clamped into 0..FSize, not 1..FSize, so index 0 can reach AProc. A Start above
    // Stop calls AProc not at all.
    Start = std::clamp(Start, 0, FSize);
    Stop = std::clamp(Stop, 0, FSize);
    for (int i = Start; i <= Stop; ++i)
        AProc(i);
    return *this;
}

TStr& TStr::Eof(const TCharFunc& AFunc)
{
    // The walk always starts at position 1. When AFunc returns true, the cursor stays on that
    // character; otherwise it ends at FSize + 1.
    First();
    while (!Eof()) {
        if (AFunc(FPosition, FChar))
            break;
        Next();
    }
    return *this;
}

TStr& TStr::Eof(QChar Sep, const TPieceProc& AProc)
{
    return Split(AProc, TCharArray{Sep}, false, true);
}

int TStr::Eof(const QString& AText, QChar Sep, const TPieceProc& AProc)
{
    // The temporary object is freed when this statement ends, because its only shared reference
    // goes with it.
    New(AText)->Eof(Sep, AProc);
    return 1;
}

// --- transformations ---------------------------------------------------------------------------

TStr& TStr::DoubleQuote()
{
    return Store(u'"' + FValue + u'"');
}

TStr& TStr::Lower()
{
    return Store(AnsiLowerCase(FValue));
}

TStr& TStr::EscapedToString()
{
    return Store(Unescape(FValue));
}

TStr& TStr::Reverse()
{
    QString r = FValue;
    std::reverse(r.begin(), r.end());
    return Store(r);
}

TStr& TStr::SingleQuote()
{
    return Store(u'\'' + FValue + u'\'');
}

TStr& TStr::ToHex()
{
    return Store(HexOf(FValue));
}

TStr& TStr::TrimQuotes()
{
    if (FSize >= 2) {
        const QChar q = FValue.front();
        // Both ends must hold the same quote character, so "'x\"" stays unchanged. A one-character
        // text is never treated as a pair.
        if ((q == u'\'' || q == u'"') && FValue.back() == q)
            return Store(FValue.mid(1, FSize - 2));
    }
    // The text is stored even when unchanged, so the cursor and the error are reset here as after
    // every other operation.
    return Store(FValue);
}

TStr& TStr::Upper()
{
    return Store(AnsiUpperCase(FValue));
}

TStr& TStr::TrimLeft()
{
    int i = 0;
    while (i < FSize && IsWhite(FValue.at(i)))
        ++i;
    return Store(FValue.mid(i));
}

TStr& TStr::TrimRight()
{
    int n = FSize;
    while (n > 0 && IsWhite(FValue.at(n - 1)))
        --n;
    return Store(FValue.left(n));
}

TStr& TStr::Trim()
{
    TrimLeft();
    return TrimRight();
}

TStr& TStr::RemoveNumbers()
{
    QString r;
    for (const QChar c : FValue)
        if (!IsDigit(c))
            r += c;
    return Store(r);
}

TStr& TStr::RemoveNonNumbers()
{
    QString r;
    for (const QChar c : FValue)
        if (IsDigit(c))
            r += c;
    return Store(r);
}

TStr& TStr::RemoveNonNumbersMath()
{
    // The separator is fetched from FormatSettings on each call, so a change to the settings
    // applies from the next call.
    const QChar dec = FormatSettings().DecimalSeparator;
    QString r;
    for (const QChar c : FValue)
        if (IsDigit(c) || c == u'+' || c == u'-' || c == dec)
            r += c;
    return Store(r);
}

// --- filling, quoting and case -----------------------------------------------------------------

TStr& TStr::PadLeft(int Len, QChar C)
{
    // "7" padded to length 3 with '0' gives "007".
    return Store(FSize < Len ? QString(Len - FSize, C) + FValue : FValue);
}

TStr& TStr::PadRight(int Len, QChar C)
{
    return Store(FSize < Len ? FValue + QString(Len - FSize, C) : FValue);
}

TStr& TStr::StrCenter(int ALength, QChar C)
{
    if (FSize >= ALength)
        return Store(FValue);
    // Integer halving puts the odd fill character after the text: "ab" centred in 5 gets 1 before
    // and 2 after.
    const int before = (ALength - FSize) / 2;
    const int after = ALength - FSize - before;
    return Store(QString(before, C) + FValue + QString(after, C));
}

TStr& TStr::StrRepeat(int Count)
{
    return Store(DupeString(FValue, Count));
}

TStr& TStr::RepeatLength(int L)
{
    return Store(RepeatTo(FValue, L));
}

TStr& TStr::Quote(QChar C)
{
    if (FValue.isEmpty())
        return Store(FValue);
    QString r = FValue;
    // Each end is checked on its own, so "'ab" quoted with ' gives "'ab'".
    if (!r.startsWith(C))
        r.prepend(C);
    if (!r.endsWith(C))
        r.append(C);
    return Store(r);
}

TStr& TStr::PrefixAdd(const QString& Prefix)
{
    return Store(FValue.startsWith(Prefix) ? FValue : Prefix + FValue);
}

TStr& TStr::PrefixRemove(const QString& Prefix)
{
    return Store(!Prefix.isEmpty() && FValue.startsWith(Prefix) ? FValue.mid(Prefix.size())
                                                                : FValue);
}

TStr& TStr::SuffixAdd(const QString& Suffix)
{
    return Store(FValue.endsWith(Suffix) ? FValue : FValue + Suffix);
}

TStr& TStr::SuffixRemove(const QString& Suffix)
{
    return Store(!Suffix.isEmpty() && FValue.endsWith(Suffix) ? FValue.chopped(Suffix.size())
                                                              : FValue);
}

TStr& TStr::LowerChar(int CharPos)
{
    QString r = FValue;
    // A position outside 1..FSize changes no character but still resets the cursor through Store.
    if (CharPos >= 1 && CharPos <= FSize)
        r[CharPos - 1] = AnsiLowerCase(QString(r.at(CharPos - 1))).at(0);
    return Store(r);
}

TStr& TStr::UpperChar(int CharPos)
{
    QString r = FValue;
    if (CharPos >= 1 && CharPos <= FSize)
        r[CharPos - 1] = AnsiUpperCase(QString(r.at(CharPos - 1))).at(0);
    return Store(r);
}

TStr& TStr::Proper() { return Store(ProperOf(FValue)); }
QString TStr::ProperStr() const { return ProperOf(FValue); }
TStr& TStr::Proper(const TCharArray& Delimiters) { return Store(ProperOf(FValue, Delimiters)); }

QString TStr::ProperStr(const TCharArray& Delimiters) const
{
    return ProperOf(FValue, Delimiters);
}

TStr& TStr::CaseSmart(const TCharArray& Delimiters)
{
    return Store(ProperOf(FValue, Delimiters));
}

}  // namespace vt
