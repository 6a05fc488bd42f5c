#include "vtlib/core/base/str.h"

#include "platform/rtl/formatsettings.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace vt {

namespace {

bool IsWhite(QChar c)
{
    const char16_t u = c.unicode();
    return u == 32 || (u >= 9 && u <= 13);
}

bool IsDigit(QChar c)
{
    return c.isDigit();
}

// The trim of pieces: every code up to 32, wider than IsWhite.
QString TrimControls(const QString& s)
{
    return vt::Trim(s);
}

// 1-based index of the first S in Text without case; 0 when absent.
int PosText(const QString& S, const QString& Text)
{
    if (S.isEmpty())
        return 0;
    // AnsiUpperCase keeps the length, so an index into the upper-case form fits the original.
    return int(AnsiUpperCase(Text).indexOf(AnsiUpperCase(S))) + 1;
}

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

QString ProperOf(const QString& Text, const TCharArray& Delimiters)
{
    QString r = Text;
    for (int i = 0; i < r.size(); ++i) {
        const bool first = i == 0;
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
            while (j < n && j < i + 4 && HexValue(s.at(j)) >= 0)
                code = code * 16 + HexValue(s.at(j++));
            if (j == i + 2) {
                r += QStringLiteral("\\x");
            } else {
                r += QChar(char16_t(code));
            }
            i = j;
            continue;
        }
        r += c;
        r += e;
        i += 2;
    }
    return r;
}

QString HexOf(const QString& s)
{
    QString r;
    r.reserve(s.size() * 2);
    for (const QChar c : s)
        r += IntToHex(int(c.unicode()), 2);
    return r;
}

QString RepeatTo(const QString& s, int L)
{
    if (s.isEmpty() || L <= 0)
        return QString();
    QString r;
    r.reserve(L);
    while (r.size() < L)
        r += s;
    r.truncate(L);
    return r;
}

// Digits of a date or time group as a number; saturates far beyond any valid field, so that an
// overlong group reads as invalid instead of wrapping.
int GroupValue(const QString& digits)
{
    qint64 v = 0;
    for (const QChar c : digits) {
        v = v * 10 + std::max(0, c.digitValue());
        if (v > 1000000)
            return 1000000;
    }
    return int(v);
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
    if (FSize > 0)
        MoveTo(1);
}

void TStr::MoveTo(int Index)
{
    FPosition = Index;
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
    Start = std::clamp(Start, 0, FSize);
    Stop = std::clamp(Stop, 0, FSize);
    for (int i = Start; i <= Stop; ++i)
        AProc(i);
    return *this;
}

TStr& TStr::Eof(const TCharFunc& AFunc)
{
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
        if ((q == u'\'' || q == u'"') && FValue.back() == q)
            return Store(FValue.mid(1, FSize - 2));
    }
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
    const QChar dec = FormatSettings().DecimalSeparator;
    QString r;
    for (const QChar c : FValue)
        if (IsDigit(c) || c == u'+' || c == u'-' || c == dec)
            r += c;
    return Store(r);
}

// --- cutting -----------------------------------------------------------------------------------

TStr& TStr::Left(int Count) { return Store(LeftStr(Count)); }
QString TStr::LeftStr(int Count) const { return vt::LeftStr(FValue, Count); }
TStr& TStr::Right(int Count) { return Store(RightStr(Count)); }
QString TStr::RightStr(int Count) const { return vt::RightStr(FValue, Count); }
TStr& TStr::Mid(int Start, int Count) { return Store(MidStr(Start, Count)); }
QString TStr::MidStr(int Start, int Count) const { return Copy(FValue, Start, Count); }

QString TStr::CopyIndex(int AStart, int AStop) const
{
    return Copy(FValue, AStart, AStop - AStart + 1);
}

TStr& TStr::After(int N) { return Store(AfterStr(N)); }
QString TStr::AfterStr(int N) const { return Copy(FValue, N, FSize); }
TStr& TStr::After(const QString& S) { return Store(AfterStr(S)); }

QString TStr::AfterStr(const QString& S) const
{
    const int p = PosText(S, FValue);
    return p == 0 ? QString() : FValue.mid(p - 1 + S.size());
}

TStr& TStr::Before(const QString& S) { return Store(BeforeStr(S)); }

QString TStr::BeforeStr(const QString& S) const
{
    const int p = PosText(S, FValue);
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
    return Store(N > 0 ? FValue.mid(std::min(N, FSize)) : FValue);
}

TStr& TStr::RemoveRight(int N)
{
    return Store(N > 0 ? FValue.left(std::max(0, FSize - N)) : FValue);
}

// --- filling, quoting and case -----------------------------------------------------------------

TStr& TStr::PadLeft(int Len, QChar C)
{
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

// --- removing, keeping, replacing --------------------------------------------------------------

TStr& TStr::Remove(const QString& ARemoveStr)
{
    return Store(StringReplace(FValue, ARemoveStr, QString(), rfReplaceAll | rfIgnoreCase));
}

TStr& TStr::Remove(const QStringList& ARemoveStrs)
{
    QString r = FValue;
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
    if (Search.isEmpty() && !FValue.isEmpty())
        throw EJclStringError(QStringLiteral("Search string cannot be blank"));
    return Store(StringReplace(FValue, Search, Replace, Flags));
}

TStr& TStr::ReplaceFull(const QString& Search, const QString& Replace)
{
    if (Search.isEmpty())
        return Store(FValue);
    QString r = FValue;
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
        const qsizetype i = Chars.indexOf(c);
        if (i < 0 || i >= Replaces.size()) {
            r += c;
            continue;
        }
        const QString& with = Replaces.at(i);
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
    for (QChar& c : r)
        if (!Chars.contains(c))
            c = Replace;
    return Store(r);
}

// --- searching and joining ---------------------------------------------------------------------

bool TStr::ContainsStr(const QString& AText, const QStringList& List)
{
    const QString text = AnsiLowerCase(AText);
    return std::any_of(List.begin(), List.end(), [&](const QString& s) {
        return !s.isEmpty() && text.contains(AnsiLowerCase(s));
    });
}

bool TStr::ContainsStrs(const QStringList& List) const
{
    return ContainsStr(FValue, List);
}

QString TStr::Join(const QStringList& List, const QString& Sep, int AFirst, int ALast)
{
    const int count = int(List.size());
    if (ALast < 0 || ALast >= count)
        ALast = count - 1;
    QString r;
    for (int i = std::max(0, AFirst); i <= ALast; ++i) {
        if (r.isEmpty())
            r = List.at(i);
        else
            r += Sep + List.at(i);
    }
    return r;
}

// --- splitting ---------------------------------------------------------------------------------

TStr& TStr::Split(const TPieceProc& AProc, const TCharArray& Seps, bool ATrim, bool AKeepEmpty)
{
    const auto pass = [&](QString piece) {
        if (ATrim)
            piece = TrimControls(piece);
        if (!piece.isEmpty() || AKeepEmpty)
            AProc(piece);
    };
    // A piece runs from start up to the character before a separator, or to the last character.
    int start = 1;
    First();
    while (!Eof()) {
        if (Seps.contains(FChar)) {
            pass(Copy(FValue, start, FPosition - start));
            start = FPosition + 1;
        } else if (FPosition == FSize) {
            pass(Copy(FValue, start, FPosition - start + 1));
        }
        Next();
    }
    return *this;
}

TStr& TStr::Split(QStringList& Arr, const TCharArray& Seps, bool ATrim, bool AKeepEmpty)
{
    QStringList pieces;
    Split([&](const QString& s) { pieces.append(s); }, Seps, ATrim, AKeepEmpty);
    if (!pieces.isEmpty())
        Arr = pieces;
    return *this;
}

TStr& TStr::ToStrings(const QString& Sep, TStringList& List, bool AllowEmptyString,
                      bool AllowTrim)
{
    const auto add = [&](QString piece) {
        if (AllowTrim)
            piece = TrimControls(piece);
        if (!piece.isEmpty() || AllowEmptyString)
            List.Add(piece);
    };
    List.BeginUpdate();
    List.Clear();
    QString rest = FValue;
    if (!Sep.isEmpty()) {
        qsizetype p;
        while ((p = rest.indexOf(Sep)) >= 0) {
            add(rest.left(p));
            rest.remove(0, p + Sep.size());
        }
    }
    if (!rest.isEmpty())
        add(rest);
    List.EndUpdate();
    return *this;
}

QStringList TStr::Split(const QString& Sep, bool AKeepEmpty, bool ATrim) const
{
    TStringList list;
    // ToStrings leaves the text and the cursor alone, so a copy keeps this method const.
    TStr(FValue).ToStrings(Sep, list, AKeepEmpty, ATrim);
    return StringsToArray(list);
}

QStringList TStr::Split(const QString& AText, const QString& Sep, bool AKeepEmpty, bool ATrim)
{
    return New(AText)->Split(Sep, AKeepEmpty, ATrim);
}

QStringList StringsToArray(const TStringList& List)
{
    QStringList r;
    r.reserve(List.Count());
    for (int i = 0; i < List.Count(); ++i)
        r.append(TrimControls(List.Strings(i)));
    return r;
}

// --- conversions -------------------------------------------------------------------------------

QString TStr::ToHexStr(const QString& v)
{
    return HexOf(v);
}

TStr& TStr::FixNumber(QChar ADecmial, bool AFix, double ADefault)
{
    const QChar localeDecimal = FormatSettings().DecimalSeparator;
    if (AFix) {
        for (QChar& c : FValue)
            if (c == u'.' || c == u',' || c == localeDecimal)
                c = ADecmial;
        MoveTo(FPosition);
    }
    enum Kind { kOther, kDigit, kDecimal, kWhite };
    QString number;
    bool decimalSeen = false;
    bool negative = false;
    Kind right = kOther;
    for (int i = FSize - 1; i >= 0; --i) {
        const QChar c = FValue.at(i);
        if (IsDigit(c)) {
            number.prepend(c);
        } else if (c == ADecmial) {
            if (!decimalSeen)
                number.prepend(localeDecimal);
            decimalSeen = true;
        } else if (c == u'-' && (right == kDigit || right == kDecimal || right == kWhite)) {
            negative = true;
        }
        right = IsDigit(c) ? kDigit : c == ADecmial ? kDecimal : IsWhite(c) ? kWhite : kOther;
    }
    if (negative)
        number.prepend(u'-');
    const double value = StrToFloatDef(number, 0);
    return Store(FloatToStr(value != 0 ? value : ADefault));
}

TStr& TStr::FixNumber(QChar ADecmial, double ADefault)
{
    return FixNumber(ADecmial, false, ADefault);
}

double TStr::ToFloat(double ADefault, QChar ADecmial, bool AFix)
{
    const double value = StrToFloatDef(FValue, -1);
    if (value != -1)
        return value;
    if (ADecmial.isNull())
        ADecmial = FormatSettings().DecimalSeparator;
    FixNumber(ADecmial, AFix, ADefault);
    return StrToFloatDef(FValue, ADefault);
}

qint64 TStr::ToInt(qint64 ADefault, QChar ADecmial, bool AFix)
{
    const double value = std::trunc(ToFloat(double(ADefault), ADecmial, AFix));
    // 2^63 is the first double past the range; NaN fails both tests.
    if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0))
        return ADefault;
    return qint64(value);
}

qint64 TStr::ToIntMax(qint64 ADefault)
{
    RemoveNonNumbers();
    return StrToInt64Def(FValue, ADefault);
}

TDateTime TStr::ToDateTime()
{
    Trim();
    enum Kind { kUnset, kDate, kTime };
    Kind kind = kUnset;
    QString groups[3];
    int slot = 0;
    bool haveDate = false, haveTime = false;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    QString group;

    // Runs when a group ends at the cursor (a non-digit, or the end of the text); returns how far
    // the cursor moves on.
    const auto endGroup = [&]() -> int {
        const QChar ending = FChar;
        if (ending == u':' || ending == u'T')
            kind = kTime;
        else if (group.size() == 4)
            kind = kDate;
        groups[slot++] = group;
        group.clear();
        int skip = 1;
        if (slot == 3) {
            if (!haveDate && kind == kDate) {
                if (groups[0].size() == 4) {
                    year = GroupValue(groups[0]);
                    month = GroupValue(groups[1]);
                    day = GroupValue(groups[2]);
                    haveDate = true;
                } else if (groups[2].size() == 4) {
                    day = GroupValue(groups[0]);
                    month = GroupValue(groups[1]);
                    year = GroupValue(groups[2]);
                    haveDate = true;
                }
                if (haveDate && month > 12)
                    std::swap(month, day);
            }
            if (!haveTime && kind == kTime) {
                hour = GroupValue(groups[0]);
                minute = GroupValue(groups[1]);
                second = GroupValue(groups[2]);
                haveTime = true;
                const QString next = FValue.mid(FPosition, 3);
                if (next.startsWith(QLatin1String("PM"))) {
                    if (hour < 12)
                        hour += 12;
                    skip = 3;
                }
                if (next.startsWith(QLatin1String("AM"))) {
                    if (hour == 12)
                        hour = 0;
                    skip = 3;
                }
                if (next.size() == 3 && std::all_of(next.begin(), next.end(), IsDigit)) {
                    msec = GroupValue(next);
                    skip = 4;
                }
            }
            slot = 0;
        }
        return skip;
    };

    First();
    while (!Eof()) {
        if (IsDigit(FChar)) {
            group += FChar;
            Next();
        } else if (!group.isEmpty()) {
            MoveTo(FPosition + endGroup());
        } else {
            Next();
        }
    }
    if (!group.isEmpty())
        endGroup();

    TDateTime date = 0, time = 0;
    if (haveDate && !TryEncodeDate(year, month, day, date))
        return 0;
    if (haveTime && !TryEncodeTime(hour, minute, second, msec, time))
        return 0;
    return date + time;
}

TDateTime TStr::ToDate()
{
    return std::trunc(ToDateTime());
}

TDateTime TStr::ToTime()
{
    const TDateTime value = ToDateTime();
    return value - std::trunc(value);
}

QString TStr::ToDateTimeStr(const QString& AFormat)
{
    return FormatDateTime(AFormat, ToDateTime());
}

QString TStr::ToJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("FValue"), FValue);
    o.insert(QStringLiteral("FSize"), FSize);
    o.insert(QStringLiteral("FChar"), FChar.isNull() ? QString() : QString(FChar));
    o.insert(QStringLiteral("FPosition"), FPosition);
    o.insert(QStringLiteral("FError"), FError);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// --- line-break codes --------------------------------------------------------------------------

QString TStr::VtEncodeLineBreak(const QString& v, const QString& Seperator)
{
    QString r = v;
    r.replace(QLatin1String("\r\n"), Seperator);
    r.replace(u'\r', Seperator);
    r.replace(u'\n', Seperator);
    r.remove(u'&');
    return r;
}

QString TStr::VtDecodeLineBreak(const QString& v, const QString& Seperator)
{
    if (Seperator.isEmpty())
        return v;
    return QString(v).replace(Seperator, QLatin1String("\r\n"));
}

QString TStr::VtLangStrEncode(const QString& v)
{
    return VtEncodeLineBreak(v, QStringLiteral("^M")).replace(u'\'', QLatin1String("^T"));
}

QString TStr::VtLangStrDecode(const QString& v)
{
    return VtDecodeLineBreak(v, QStringLiteral("^M")).replace(QLatin1String("^T"), QLatin1String("'"));
}

}  // namespace vt
