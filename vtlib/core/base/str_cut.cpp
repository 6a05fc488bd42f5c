// TStr: cutting pieces out of the text, and removing, keeping and replacing characters and words.
#include "vtlib/core/base/str.h"

#include <algorithm>

namespace vt {

namespace {

// 1-based index of the first S in Text without case; 0 when absent.
int PosText(const QString& S, const QString& Text)
{
    // An empty S counts as absent, so AfterStr gives "" and BeforeStr gives the whole text.
    if (S.isEmpty())
        return 0;
    // AnsiUpperCase keeps the length, so an index into the upper-case form fits the original.
    return int(AnsiUpperCase(Text).indexOf(AnsiUpperCase(S))) + 1;
}

// Unlike PosText, the search is case-sensitive. The search for Stop starts two places after Start,
// so a Stop directly after Start is not found. For example, "x[ab]y" with '[' and ']' gives a=2
// and b=5, so the result is Copy(3, 2), which is "ab".
QString BetweenOf(const QString& Text, const QString& Start, const QString& Stop)
{
    const int a = Pos(Start, Text);
    if (a == 0)
        return QString();
    const int b = PosEx(Stop, Text, a + 2);
    if (b == 0)
        return QString();
    return Copy(Text, a + 1, b - (a + 1));
}

}  // namespace

// --- cutting -----------------------------------------------------------------------------------

TStr& TStr::Left(int Count) { return Store(LeftStr(Count)); }
QString TStr::LeftStr(int Count) const { return vt::LeftStr(FValue, Count); }
TStr& TStr::Right(int Count) { return Store(RightStr(Count)); }
QString TStr::RightStr(int Count) const { return vt::RightStr(FValue, Count); }
TStr& TStr::Mid(int Start, int Count) { return Store(MidStr(Start, Count)); }
// Start is 1-based, as in Copy.
QString TStr::MidStr(int Start, int Count) const { return Copy(FValue, Start, Count); }

// AStart and AStop are 1-based and inclusive: CopyIndex(2, 4) of "abcdef" gives "bcd".
QString TStr::CopyIndex(int AStart, int AStop) const
{
    return Copy(FValue, AStart, AStop - AStart + 1);
}

TStr& TStr::After(int N) { return Store(AfterStr(N)); }
// Keeps the N-th character: AfterStr(3) of "abcdef" gives "cdef".
QString TStr::AfterStr(int N) const { return Copy(FValue, N, FSize); }
TStr& TStr::After(const QString& S) { return Store(AfterStr(S)); }

QString TStr::AfterStr(const QString& S) const
{
    const int p = PosText(S, FValue);
    // p is 1-based, so p - 1 + S.size() is the 0-based index just past the match. AfterStr("KEY=")
    // on "key=5" gives "5".
    return p == 0 ? QString() : FValue.mid(p - 1 + S.size());
}

TStr& TStr::Before(const QString& S) { return Store(BeforeStr(S)); }

QString TStr::BeforeStr(const QString& S) const
{
    const int p = PosText(S, FValue);
    // When S is absent, the whole text is returned.
    return p == 0 ? FValue : FValue.left(p - 1);
}

TStr& TStr::Between(const QString& Start, const QString& Stop)
{
    return Store(BetweenStr(Start, Stop));
}

TStr& TStr::Between(QChar Start, QChar Stop)
{
    return Store(BetweenStr(Start, Stop));
}

QString TStr::BetweenStr(const QString& Start, const QString& Stop) const
{
    return BetweenOf(FValue, Start, Stop);
}

QString TStr::BetweenStr(QChar Start, QChar Stop) const
{
    return BetweenOf(FValue, QString(Start), QString(Stop));
}

TStr& TStr::RemoveLeft(int N)
{
    // N of 0 or less keeps the text, and N past the end empties it.
    return Store(N > 0 ? FValue.mid(std::min(N, FSize)) : FValue);
}

TStr& TStr::RemoveRight(int N)
{
    return Store(N > 0 ? FValue.left(std::max(0, FSize - N)) : FValue);
}

// --- removing, keeping, replacing --------------------------------------------------------------

TStr& TStr::Remove(const QString& ARemoveStr)
{
    // Removes every match, ignoring case.
    return Store(StringReplace(FValue, ARemoveStr, QString(), rfReplaceAll | rfIgnoreCase));
}

TStr& TStr::Remove(const QStringList& ARemoveStrs)
{
    QString r = FValue;
    // Each removal works on the result of the one before, so order matters: ["c", "ab"] turns
    // "acb" into "ab" and then into "".
    for (const QString& s : ARemoveStrs)
        r = StringReplace(r, s, QString(), rfReplaceAll | rfIgnoreCase);
    return Store(r);
}

TStr& TStr::RemoveChars(const TCharArray& Chars)
{
    QString r;
    for (const QChar c : FValue)
        if (!Chars.contains(c))
            r += c;
    return Store(r);
}

TStr& TStr::KeepChars(const TCharArray& Chars)
{
    QString r;
    for (const QChar c : FValue)
        if (Chars.contains(c))
            r += c;
    return Store(r);
}

TStr& TStr::RemoveLeadingChars(const TCharArray& Chars)
{
    int i = 0;
    while (i < FSize && Chars.contains(FValue.at(i)))
        ++i;
    return Store(FValue.mid(i));
}

TStr& TStr::RemoveEndChars(const TCharArray& Chars)
{
    int n = FSize;
    while (n > 0 && Chars.contains(FValue.at(n - 1)))
        --n;
    return Store(FValue.left(n));
}

TStr& TStr::TrimCharLeft(QChar C) { return RemoveLeadingChars(TCharArray{C}); }
TStr& TStr::TrimCharRight(QChar C) { return RemoveEndChars(TCharArray{C}); }
TStr& TStr::TrimCharsLeft(const TCharArray& Chars) { return RemoveLeadingChars(Chars); }
TStr& TStr::TrimCharsRight(const TCharArray& Chars) { return RemoveEndChars(Chars); }

TStr& TStr::Replace(const QString& Search, const QString& Replace, TReplaceFlags Flags)
{
    // A blank Search is accepted only on an empty text.
    if (Search.isEmpty() && !FValue.isEmpty())
        throw EJclStringError(QStringLiteral("Search string cannot be blank"));
    return Store(StringReplace(FValue, Search, Replace, Flags));
}

// Repeats the replacement until Search no longer occurs, so matches formed by an earlier pass are
// replaced too. For example, "aaab" with "ab" to "b" gives "aab", then "ab", then "b".
TStr& TStr::ReplaceFull(const QString& Search, const QString& Replace)
{
    if (Search.isEmpty())
        return Store(FValue);
    QString r = FValue;
    // When Replace contains Search, repeating would never end, so only one pass is made.
    if (Replace.contains(Search))
        return Store(r.replace(Search, Replace));
    while (r.contains(Search))
        r.replace(Search, Replace);
    return Store(r);
}

TStr& TStr::Replace(const TCharArray& Chars, const QString& Replace)
{
    QString r;
    for (const QChar c : FValue) {
        if (Chars.contains(c))
            r += Replace;
        else
            r += c;
    }
    return Store(r);
}

TStr& TStr::Replace(const TCharArray& Chars, const QStringList& Replaces)
{
    QString r;
    for (const QChar c : FValue) {
        // A character is paired with the replacement of the same index. Characters past the end of
        // Replaces are kept.
        const qsizetype i = Chars.indexOf(c);
        if (i < 0 || i >= Replaces.size()) {
            r += c;
            continue;
        }
        const QString& with = Replaces.at(i);
        // A replacement made of one null character deletes the character.
        if (with.size() == 1 && with.at(0).isNull())
            continue;
        r += with;
    }
    return Store(r);
}

TStr& TStr::ReplaceChar(QChar Source, QChar Replace)
{
    QString r = FValue;
    r.replace(Source, Replace);
    return Store(r);
}

TStr& TStr::ReplaceChars(const TCharArray& Chars, QChar Replace)
{
    QString r = FValue;
    for (QChar& c : r)
        if (Chars.contains(c))
            c = Replace;
    return Store(r);
}

TStr& TStr::ReplaceButChars(const TCharArray& Chars, QChar Replace)
{
    QString r = FValue;
    // The reverse of ReplaceChars: every character not in Chars becomes Replace.
    for (QChar& c : r)
        if (!Chars.contains(c))
            c = Replace;
    return Store(r);
}

}  // namespace vt
