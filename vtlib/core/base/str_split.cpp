// TStr: searching, joining and splitting.
#include "vtlib/core/base/str.h"

#include <algorithm>

namespace vt {

namespace {

// The trim of pieces: every code up to 32, wider than IsWhite.
QString TrimControls(const QString& s)
{
    return vt::Trim(s);
}

}  // namespace

// --- searching and joining ---------------------------------------------------------------------

bool TStr::ContainsStr(const QString& AText, const QStringList& List)
{
    // A case-insensitive substring test; empty entries never match.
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
    // A negative or too large ALast means the last item, and AFirst below 0 means 0.
    if (ALast < 0 || ALast >= count)
        ALast = count - 1;
    QString r;
    for (int i = std::max(0, AFirst); i <= ALast; ++i) {
        // Tests the result and not the index, so empty leading items add no separator: ["", "a"]
        // with "," gives "a".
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
    // When there are no pieces, Arr keeps its old contents.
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
    // BeginUpdate and EndUpdate wrap the clear and every add as one update.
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
    // A Sep at the very end leaves rest empty, and that piece is never added: "a,," with
    // AllowEmptyString gives "a" and "".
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
    // Each piece is trimmed again here, whatever AllowTrim was.
    for (int i = 0; i < List.Count(); ++i)
        r.append(TrimControls(List.Strings(i)));
    return r;
}

}  // namespace vt
