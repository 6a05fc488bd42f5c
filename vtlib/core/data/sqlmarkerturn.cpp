#include "vtlib/core/data/sqlmarkerturn_p.h"

#include <algorithm>
#include <climits>
#include <map>
#include <numeric>
#include <optional>

namespace vt {

namespace {

// Block openings are sorted by this many characters of what follows them; a longer name is told
// apart by a look at the text.
constexpr qsizetype KeyLength = 64;

// The least of a row of values over a range of places, the values changing one by one.
class TMinTree {
public:
    void Build(const std::vector<int>& values)
    {
        FSize = values.size();
        FTree.assign(2 * FSize, INT_MAX);
        std::copy(values.begin(), values.end(), FTree.begin() + qsizetype(FSize));
        for (size_t i = FSize; i-- > 1;)
            FTree[i] = std::min(FTree[2 * i], FTree[2 * i + 1]);
    }
    void Set(size_t at, int value)
    {
        at += FSize;
        FTree[at] = value;
        for (at /= 2; at >= 1; at /= 2)
            FTree[at] = std::min(FTree[2 * at], FTree[2 * at + 1]);
    }
    // The least value of [from, to); INT_MAX for none.
    int Min(size_t from, size_t to) const
    {
        int least = INT_MAX;
        for (from += FSize, to += FSize; from < to; from /= 2, to /= 2) {
            if (from & 1)
                least = std::min(least, FTree[from++]);
            if (to & 1)
                least = std::min(least, FTree[--to]);
        }
        return least;
    }

private:
    size_t FSize = 0;
    std::vector<int> FTree;
};

// The turn of one marker, read once from left to right. What is still to be read is a row of
// pieces: the rest of the text, and in front of it the copies of block bodies put in place of
// their references, which are read in their turn as the marker table reads the text it has just
// changed. What has been read is written to FOut.
//
// A block's markers are taken out where the block stands, wherever that is: in text still to be
// read (FTextCuts, skipped when it is read) or in text already written (FOutCuts, skipped at the
// end). The "!00n" places of the text are kept in order with what became of them: still to be
// read, written at a place of FOut, or gone (cut out, or removed with a marked text); a reference
// looks for the first opening of its name among those that are left.
class TMarkerTurn {
public:
    TMarkerTurn(QStringView AText, int AMarker, const TMarkerForm& AForm, const std::vector<TCodeSpan>& ACode)
        : FText(AText), FForm(AForm), FCode(ACode)
    {
        FMarks = Find(u'#', AMarker);
        if (FMarks.size() >= 2)
            FBangs = Find(u'!', AMarker);
        if (!FBangs.empty()) {
            FNext.resize(FBangs.size() + 1);
            std::iota(FNext.begin(), FNext.end(), 0);
            FWritten.assign(FBangs.size(), -1);
        }
    }

    std::optional<QString> Run()
    {
        if (FMarks.size() < 2)
            return std::nullopt;
        // Room for the text with every pair in its form; a body copied to a reference may need more.
        const qsizetype growth = std::max<qsizetype>(0, FForm.Prefix.size() + FForm.Suffix.size() - 8);
        FOut.reserve(FText.size() + qsizetype(FMarks.size() / 2) * growth + 16);
        FPending.push_back({0, FText.size(), -1, false});
        bool resolved = false;
        while (!FPending.empty()) {
            const TPlace p = FindMark(int(FPending.size()) - 1, FPending.back().From);
            if (p.Piece < 0)
                break;
            const TPlace q = FindMark(p.Piece, p.At + 4);
            if (q.Piece < 0)
                break;
            WriteUntil(p);
            FPending.back().From += 4;
            TakeUntil(q);
            FPending.back().From += 4;
            Resolve(FMarked);
            resolved = true;
        }
        if (!resolved)
            return std::nullopt;
        for (; !FPending.empty(); FPending.pop_back())
            Write(FPending.back());
        return FOutCuts.empty() ? FOut : OutText(0, FOut.size());
    }

private:
    // [From, To) of the text (Str -1) or of FStrings[Str]. A copy is text already read once: its
    // "!00n" places are not the blocks'.
    struct TPiece {
        qsizetype From;
        qsizetype To;
        int Str;
        bool Copy;
    };
    // A marker's place: the piece of FPending that holds it, and where it stands in the text.
    struct TPlace {
        int Piece;
        qsizetype At;
    };

    // The places of "<lead>00n" that stand wholly in code, in order. The lead character is sought
    // by the library's vectorised search: it is rare in SQL.
    std::vector<qsizetype> Find(char16_t lead, int marker) const
    {
        std::vector<qsizetype> found;
        const char16_t digit = char16_t(u'0' + marker);
        auto span = FCode.begin();
        for (qsizetype i = FText.indexOf(QChar(lead)); i >= 0 && i + 4 <= FText.size();
             i = FText.indexOf(QChar(lead), i + 1)) {
            if (FText[i + 1] != u'0' || FText[i + 2] != u'0' || FText[i + 3] != digit)
                continue;
            while (span != FCode.end() && span->To < i + 4)
                ++span;
            if (span == FCode.end())
                break;
            if (span->From <= i)
                found.push_back(i);
        }
        return found;
    }

    // The cut that holds at or else the first after it.
    std::map<qsizetype, qsizetype>::const_iterator CutFrom(qsizetype at) const
    {
        auto it = FTextCuts.upper_bound(at);
        if (it != FTextCuts.begin() && std::prev(it)->second > at)
            --it;
        return it;
    }

    // Calls f(from, to) for each run of the piece of the text that no cut takes out.
    template <typename F>
    void EachRun(const TPiece& piece, F&& f) const
    {
        qsizetype at = piece.From;
        if (!FTextCuts.empty()) {
            for (auto it = CutFrom(at); it != FTextCuts.end() && it->first < piece.To; ++it) {
                if (it->first > at)
                    f(at, it->first);
                at = std::max(at, it->second);
            }
        }
        if (at < piece.To)
            f(at, piece.To);
    }

    // text at the end of out, whose room doubles when it runs out (a body copied to a reference
    // can make the text longer than the room made for it).
    static void Put(QString& out, QStringView text)
    {
        if (out.size() + text.size() > out.capacity())
            out.reserve(std::max(2 * out.capacity(), out.size() + text.size()));
        out += text;
    }

    void Append(QString& out, const TPiece& piece) const
    {
        if (piece.Str >= 0) {
            Put(out, QStringView(FStrings[size_t(piece.Str)]).mid(piece.From, piece.To - piece.From));
            return;
        }
        EachRun(piece, [&](qsizetype from, qsizetype to) { Put(out, FText.mid(from, to - from)); });
    }

    // Where the piece's first character that no cut takes out stands; -1 for none.
    qsizetype FirstVisible(const TPiece& piece) const
    {
        qsizetype at = piece.From;
        if (piece.Str < 0 && !FTextCuts.empty())
            for (auto it = CutFrom(at); it != FTextCuts.end() && it->first <= at; ++it)
                at = std::max(at, it->second);
        return at < piece.To ? at : -1;
    }

    // The first character of the pieces as they read.
    QChar FirstChar(const std::vector<TPiece>& pieces) const
    {
        for (const TPiece& piece : pieces) {
            const qsizetype at = FirstVisible(piece);
            if (at >= 0)
                return piece.Str >= 0 ? FStrings[size_t(piece.Str)][at] : FText[at];
        }
        return QChar();
    }

    bool InCut(qsizetype at) const
    {
        if (FTextCuts.empty())
            return false;
        const auto it = CutFrom(at);
        return it != FTextCuts.end() && it->first <= at;
    }

    // The first marker at or after from in FPending[k] or a piece read after it.
    TPlace FindMark(int k, qsizetype from) const
    {
        for (int idx = k; idx >= 0; --idx) {
            const TPiece& piece = FPending[size_t(idx)];
            if (piece.Str >= 0)
                continue;
            auto m = std::lower_bound(FMarks.begin(), FMarks.end(), idx == k ? from : piece.From);
            for (; m != FMarks.end() && *m + 4 <= piece.To; ++m)
                if (!InCut(*m))
                    return {idx, *m};
        }
        return {-1, -1};
    }

    void WriteUntil(TPlace p)
    {
        for (; int(FPending.size()) - 1 > p.Piece; FPending.pop_back())
            Write(FPending.back());
        TPiece& piece = FPending.back();
        Write({piece.From, p.At, piece.Str, piece.Copy});
        piece.From = p.At;
    }

    // The pieces before q into FMarked.
    void TakeUntil(TPlace q)
    {
        FMarked.clear();
        for (; int(FPending.size()) - 1 > q.Piece; FPending.pop_back())
            FMarked.push_back(FPending.back());
        TPiece& piece = FPending.back();
        FMarked.push_back({piece.From, q.At, piece.Str, piece.Copy});
        piece.From = q.At;
    }

    void Write(const TPiece& piece)
    {
        if (piece.Str >= 0 || piece.Copy) {
            Append(FOut, piece);
            return;
        }
        // The blocks' places in it are now places of FOut.
        EachRun(piece, [&](qsizetype from, qsizetype to) {
            for (; FBangAt < FBangs.size() && FBangs[FBangAt] < to; ++FBangAt)
                if (FBangs[FBangAt] >= from && Visible(FBangAt))
                    FWritten[FBangAt] = FOut.size() + (FBangs[FBangAt] - from);
            Put(FOut, FText.mid(from, to - from));
        });
    }

    // The piece goes: the blocks' places in it with it.
    void Drop(const TPiece& piece)
    {
        if (piece.Str >= 0 || piece.Copy)
            return;
        for (; FBangAt < FBangs.size() && FBangs[FBangAt] < piece.To; ++FBangAt)
            Gone(FBangAt);
    }

    void Resolve(const std::vector<TPiece>& marked)
    {
        if (FirstChar(marked) != u'#') {
            Put(FOut, FForm.Prefix);
            for (const TPiece& piece : marked) {
                if (FForm.KeepsText)
                    Write(piece);
                else
                    Drop(piece);
            }
            Put(FOut, FForm.Suffix);
            return;
        }
        // A block reference: its text is "#" and the block's name. The block is looked for in the
        // text without the reference, so block places in the name do not count.
        QString name;
        std::vector<TPiece> named = marked;
        for (TPiece& piece : named) {
            Append(name, piece);
            if (piece.Str < 0 && !piece.Copy) {
                FHideFrom = size_t(std::lower_bound(FBangs.begin(), FBangs.end(), piece.From) - FBangs.begin());
                FHideTo = size_t(std::lower_bound(FBangs.begin(), FBangs.end(), piece.To) - FBangs.begin());
            }
        }
        name.remove(0, 1);
        const bool taken = TakeBlock(name);
        FHideFrom = FHideTo = 0;
        if (taken) {
            for (const TPiece& piece : marked)
                Drop(piece);
            return;
        }
        // No block: the name stays where the reference stood, as it reads.
        for (TPiece& piece : named) {
            const qsizetype at = FirstVisible(piece);
            if (at >= 0) {
                piece.From = at + 1;
                break;
            }
        }
        for (const TPiece& piece : named)
            Write(piece);
    }

    // Whether block place k is left and not in the text of the reference being resolved.
    bool Usable(size_t k) const { return Visible(k) && (k < FHideFrom || k >= FHideTo); }

    bool Visible(size_t k) const { return FNext[k] == k; }

    // The first block place at or after k that is left.
    size_t NextVisible(size_t k)
    {
        while (FNext[k] != k) {
            FNext[k] = FNext[FNext[k]];
            k = FNext[k];
        }
        return k;
    }

    void Gone(size_t k)
    {
        if (!Visible(k))
            return;
        FNext[k] = k + 1;
        if (FIndexed && FRank[k] >= 0)
            FTree.Set(size_t(FRank[k]), INT_MAX);
    }

    // What follows "!00n!" at block place k, as far as the code runs and KeyLength at most.
    QStringView Key(size_t k) const
    {
        const qsizetype from = FBangs[k] + 5;
        return FText.mid(from, std::min(KeyLength, FCodeEnd[k] - from));
    }

    void Index()
    {
        FIndexed = true;
        FCodeEnd.resize(FBangs.size());
        FRank.assign(FBangs.size(), -1);
        auto span = FCode.begin();
        for (size_t k = 0; k < FBangs.size(); ++k) {
            while (span != FCode.end() && span->To <= FBangs[k])
                ++span;
            if (span == FCode.end())
                break;
            FCodeEnd[k] = span->To;
            if (FBangs[k] + 5 <= FCodeEnd[k] && FText[FBangs[k] + 4] == u'!')
                FOrder.push_back(int(k));
        }
        std::sort(FOrder.begin(), FOrder.end(), [this](int a, int b) {
            const int c = Key(size_t(a)).compare(Key(size_t(b)));
            return c < 0 || (c == 0 && a < b);
        });
        std::vector<int> values(FOrder.size());
        for (size_t r = 0; r < FOrder.size(); ++r) {
            FRank[size_t(FOrder[r])] = int(r);
            values[r] = Visible(size_t(FOrder[r])) ? FOrder[r] : INT_MAX;
        }
        FTree.Build(values);
    }

    // Whether "!00n!" and name stand at block place k as the text now reads, all of it code.
    bool Opens(size_t k, const QString& name) const
    {
        const qsizetype b = FBangs[k];
        const qsizetype length = 5 + name.size();
        if (FRank[k] < 0 || b + length > FCodeEnd[k] || FText.mid(b + 5, name.size()) != name)
            return false;
        if (FWritten[k] < 0) {
            const auto cut = FTextCuts.lower_bound(b);
            return cut == FTextCuts.end() || cut->first >= b + length;
        }
        const qsizetype o = FWritten[k];
        if (o + length > FOut.size() || QStringView(FOut).mid(o, length) != FText.mid(b, length))
            return false;
        const auto cut = FOutCuts.lower_bound(o);
        return cut == FOutCuts.end() || cut->first >= o + length;
    }

    // The first block place left that opens the block name; -1 when none does.
    int FindOpening(const QString& name)
    {
        const QStringView key = QStringView(name).left(KeyLength);
        const auto lo = std::lower_bound(FOrder.begin(), FOrder.end(), key,
                                         [this](int k, QStringView v) { return Key(size_t(k)).compare(v) < 0; });
        const auto hi = std::partition_point(lo, FOrder.end(), [&](int k) { return Key(size_t(k)).startsWith(key); });
        if (lo == hi)
            return -1;
        const int first = FTree.Min(size_t(lo - FOrder.begin()), size_t(hi - FOrder.begin()));
        if (first == INT_MAX)
            return -1;
        if (Opens(size_t(first), name))
            return first;
        // The text after an opening changed since, or a long name: each in turn.
        std::vector<int> left;
        for (auto it = lo; it != hi; ++it)
            if (Usable(size_t(*it)))
                left.push_back(*it);
        std::sort(left.begin(), left.end());
        for (const int k : left)
            if (Opens(size_t(k), name))
                return k;
        return -1;
    }

    // FOut[from, to) without what is cut out of it.
    QString OutText(qsizetype from, qsizetype to) const
    {
        QString out;
        out.reserve(to - from);
        for (auto it = FOutCuts.lower_bound(from); it != FOutCuts.end() && it->first < to; ++it) {
            out += QStringView(FOut).mid(from, it->first - from);
            from = std::max(from, it->second);
        }
        if (from < to)
            out += QStringView(FOut).mid(from, to - from);
        return out;
    }

    TPiece StringPiece(QString s)
    {
        const qsizetype size = s.size();
        FStrings.push_back(std::move(s));
        return {0, size, int(FStrings.size()) - 1, true};
    }

    // The block of name, its markers taken out, and a copy of its body put in front of what is to
    // be read; false when there is none.
    bool TakeBlock(const QString& name)
    {
        if (FBangs.empty())
            return false;
        if (!FIndexed)
            Index();
        for (size_t k = FHideFrom; k < FHideTo; ++k)
            if (Visible(k) && FRank[k] >= 0)
                FTree.Set(size_t(FRank[k]), INT_MAX);
        const int i = FindOpening(name);
        for (size_t k = FHideFrom; k < FHideTo; ++k)
            if (Visible(k) && FRank[k] >= 0)
                FTree.Set(size_t(FRank[k]), int(k));
        if (i < 0)
            return false;
        const qsizetype b = FBangs[size_t(i)];
        const qsizetype end = b + 5 + name.size();
        size_t j = NextVisible(size_t(std::lower_bound(FBangs.begin(), FBangs.end(), end) - FBangs.begin()));
        if (j >= FHideFrom && j < FHideTo)
            j = NextVisible(FHideTo);
        if (j >= FBangs.size())
            return false;
        const qsizetype c = FBangs[j];
        std::vector<TPiece> body;
        if (FWritten[size_t(i)] < 0) {
            body.push_back({end, c, -1, true});
            FTextCuts.emplace(b, end);
        } else {
            const qsizetype o = FWritten[size_t(i)];
            const qsizetype bodyFrom = o + (end - b);
            if (FWritten[j] >= 0) {
                body.push_back(StringPiece(OutText(bodyFrom, FWritten[j])));
            } else {
                // The body runs on into what is still to be read.
                body.push_back(StringPiece(OutText(bodyFrom, FOut.size())));
                for (auto it = FPending.rbegin(); it != FPending.rend(); ++it) {
                    TPiece piece = *it;
                    piece.Copy = true;
                    if (piece.Str < 0 && !it->Copy) {
                        piece.To = std::max(piece.From, c);
                        body.push_back(piece);
                        break;
                    }
                    body.push_back(piece);
                }
            }
            FOutCuts.emplace(o, bodyFrom);
        }
        if (FWritten[j] >= 0)
            FOutCuts.emplace(FWritten[j], FWritten[j] + 4);
        else
            FTextCuts.emplace(c, c + 4);
        for (size_t k = size_t(i); k < FBangs.size() && FBangs[k] < end; ++k)
            Gone(k);
        Gone(j);
        for (auto it = body.rbegin(); it != body.rend(); ++it)
            FPending.push_back(*it);
        return true;
    }

    QStringView FText;
    const TMarkerForm& FForm;
    const std::vector<TCodeSpan>& FCode;
    std::vector<qsizetype> FMarks;  // the places of "#00n" in code
    std::vector<TPiece> FPending;   // what is still to be read, the next piece last
    std::vector<TPiece> FMarked;    // the text of the pair being resolved
    std::vector<QString> FStrings;
    QString FOut;
    std::map<qsizetype, qsizetype> FTextCuts;  // block markers cut out of the text: from, to
    std::map<qsizetype, qsizetype> FOutCuts;   // and out of FOut
    std::vector<qsizetype> FBangs;             // the places of "!00n" in code
    std::vector<qsizetype> FWritten;           // where each stands in FOut; -1 while unread
    std::vector<size_t> FNext;                 // the next place left at or after each
    size_t FBangAt = 0;                        // the first place not yet read
    size_t FHideFrom = 0;                      // the places in a reference's own text
    size_t FHideTo = 0;
    // The openings sorted by what follows them (Key), for the lookup of a name.
    bool FIndexed = false;
    std::vector<qsizetype> FCodeEnd;
    std::vector<int> FOrder;
    std::vector<int> FRank;
    TMinTree FTree;
};

}  // namespace

std::optional<QString> ResolveMarkerTurn(QStringView AText, int AMarker, const TMarkerForm& AForm,
                                         const std::vector<TCodeSpan>& ACode)
{
    return TMarkerTurn(AText, AMarker, AForm, ACode).Run();
}

}  // namespace vt
