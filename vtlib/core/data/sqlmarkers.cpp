#include "vtlib/core/data/sqlmarkers.h"

#include "vtlib/core/data/sqldialect.h"

#include <QHash>
#include <QStringMatcher>

#include <algorithm>
#include <vector>

namespace vt {

namespace {

// A form of the marker table: the marked text between Prefix and Suffix, or, for a form without
// "%s", Prefix alone in place of the marked text.
struct TForm {
    QString Prefix;
    QString Suffix;
    bool KeepsText;
};

// The forms of the marker table. The Firebird forms serve every driver but SQL Server: the rest of
// the path restores Firebird SQL there as well.
const TForm* MarkerForms(const QString& ADriverId)
{
    static const TForm firebird[] = {{QStringLiteral("CAST(CAST("), QStringLiteral(" AS DATE) AS TIMESTAMP)"), true},
                                     {QString(), QString(), true},
                                     {QString(), QString(), false},
                                     {QString(), QString(), false},
                                     {QStringLiteral("CAST("), QStringLiteral(" AS TIME)"), true}};
    static const TForm sqlServer[] = {{QStringLiteral("DATEADD(DAY,DATEDIFF(DAY,0,"), QStringLiteral("),0)"), true},
                                      {QString(), QString(), true},
                                      {QString(), QString(), false},
                                      {QStringLiteral("%"), QString(), false},
                                      {QStringLiteral("CAST("), QStringLiteral(" AS TIME)"), true}};
    return IsSqlServerDriver(ADriverId) ? sqlServer : firebird;
}

// The n of "<lead>00n" (n from 1 to 5) standing at i of s; 0 when there is none.
int MarkerAt(QStringView s, qsizetype i, QChar lead)
{
    if (i + 3 >= s.size() || s[i] != lead || s[i + 1] != u'0' || s[i + 2] != u'0')
        return 0;
    const char16_t d = s[i + 3].unicode();
    return d >= u'1' && d <= u'5' ? int(d - u'0') : 0;
}

// The places of "<lead>00n" in a text from left to right (n from 1 to 5, or only ADigit), each
// found once and kept until the walk passes it, so that the text is searched over once. The
// search goes by the lead character, which the library's vectorised search finds fastest; in a
// text where many of them begin no marker, by "<lead>00" (or the whole marker sought), which a
// skipping search finds fastest.
class TMarkerWalk {
public:
    TMarkerWalk(QStringView AText, char16_t ALead, int ADigit = 0) : FText(AText), FLead(ALead), FDigit(ADigit) {}

    // The first marker at or after from; -1 when there is none.
    qsizetype From(qsizetype from)
    {
        if (FAt == -1 || FAt >= from)
            return FAt;
        FAt = Search(from);
        return FAt;
    }

private:
    bool Fits(qsizetype i) const
    {
        const int m = MarkerAt(FText, i, FLead);
        return m && (!FDigit || m == FDigit);
    }

    // The next lead character at or after from; -1 when there is none. Near ones are found on
    // the spot, far ones by the library's vectorised search.
    qsizetype NextLead(qsizetype from) const
    {
        const qsizetype spot = std::min(FText.size(), from + 32);
        for (qsizetype i = from; i < spot; ++i)
            if (FText[i] == FLead)
                return i;
        return spot < FText.size() ? FText.indexOf(QChar(FLead), spot) : -1;
    }

    qsizetype Search(qsizetype from)
    {
        while (FMisses < 16) {
            const qsizetype i = NextLead(from);
            if (i < 0 || Fits(i))
                return i;
            ++FMisses;
            from = i + 1;
        }
        static const QStringMatcher hash(u"#00");
        static const QStringMatcher bang(u"!00");
        static const QStringMatcher removal(u"#003");
        const QStringMatcher& matcher = FLead == u'!' ? bang : FDigit == 3 ? removal : hash;
        for (qsizetype i = matcher.indexIn(FText, from); i >= 0; i = matcher.indexIn(FText, i + 1))
            if (Fits(i))
                return i;
        return -1;
    }

    QStringView FText;
    char16_t FLead;
    int FDigit;
    qsizetype FAt = -2;  // the last place found; -2 before the first search
    int FMisses = 0;
};

// Whether a text holds a marker "#001" to "#005".
bool HoldsMarker(QStringView s)
{
    return TMarkerWalk(s, u'#').From(0) >= 0;
}

// The markers of one place, resolved in one pass from left to right. The place is a value (every
// character counts) or the code of a statement, given in order: Code for text in which markers
// count, Opaque for text carried over as it stands (the statement's literals, quoted names and
// comments, which a pair in code marks whole).
//
// A marker opens a pair or closes the innermost open pair of its number; pairs nest, and where
// two would cross, the inner opening is left as written. The text of a closed pair takes the
// marker's form. A pair whose text begins with "#" is a reference "#00n#NAME#00n": it takes a
// copy of the body of the block "!00n!NAME ... !00n" of the same place, before or after it, the
// k-th reference of a name the k-th such block; a consumed block loses its markers and keeps its
// body, a reference without a block gets its name. A block's NAME is the run of name characters
// after "!00n!". A marker left without a partner stays as it is.
class TMarkerPass {
public:
    TMarkerPass(QStringView AText, const TForm* AForms)
        : FText(AText), FForms(AForms), FHashes(AText, u'#'), FBangs(AText, u'!')
    {
        FOut.reserve(AText.size() + AText.size() / 4 + 16);
    }

    // Text [from, to) of the place's text carried over as it stands.
    void Opaque(qsizetype from, qsizetype to) { FOut += FText.mid(from, to - from); }
    // Text that stands for [from, to) of the place's text, carried over.
    void Opaque(QStringView AText) { FOut += AText; }
    // Whether [from, to) of the place's text holds a marker.
    bool HoldsMarkerIn(qsizetype from, qsizetype to)
    {
        const qsizetype at = FHashes.From(from);
        return at >= 0 && at < to;
    }

    // Text [from, to) of the place's text, in which markers count.
    void Code(qsizetype from, qsizetype to)
    {
        // Markers and block names end where the text of code ends.
        const QStringView s = FText.left(to);
        qsizetype last = from;
        for (qsizetype i = from;;) {
            const qsizetype h = FHashes.From(i);
            const qsizetype b = FName.Marker ? -1 : FBangs.From(i);
            const qsizetype k = h < 0 ? b : b < 0 ? h : std::min(h, b);
            if (k < 0 || k >= to)
                break;
            i = k + 1;
            if (s[k] == u'#') {
                const int m = MarkerAt(s, k, u'#');
                if (!m)
                    continue;
                FOut += s.mid(last, k - last);
                last = i = k + 4;
                if (FName.Marker) {
                    // Inside a reference's name only its closing marker counts.
                    if (m == FName.Marker) {
                        CloseReference();
                    } else {
                        FOut += s.mid(k, 4);
                    }
                    continue;
                }
                if (CloseWith(m))
                    continue;
                const qsizetype at = FOut.size();
                FOut += s.mid(k, 4);
                // "#00n#" opens a reference, unless the "#" begins the partner ("#00n#00n" marks
                // an empty text).
                if (k + 4 < to && s[k + 4] == u'#' && MarkerAt(s, k + 4, u'#') != m)
                    FName = {m, at};
                else
                    FStack.push_back({m, at});
                continue;
            }
            const int m = MarkerAt(s, k, u'!');
            if (!m)
                continue;
            const qsizetype end = k + 4;
            if (end < to && s[end] == u'!') {
                qsizetype e = end + 1;
                while (e < to && db::IsSqlNameChar(s[e]))
                    ++e;
                if (e > end + 1) {
                    // A block opens: its name runs to the first character no name continues.
                    FOut += s.mid(last, k - last);
                    const qsizetype open = FOut.size();
                    FOut += s.mid(k, e - k);
                    FPending[m] = {open, FOut.size(), s.mid(end + 1, e - end - 1).toString()};
                    last = i = e;
                    continue;
                }
            }
            if (FPending[m].Open < 0)
                continue;
            FOut += s.mid(last, k - last);
            const qsizetype close = FOut.size();
            FOut += s.mid(k, 4);
            TPending& p = FPending[m];
            FBlocks.push_back({m, std::move(p.Name), p.Open, p.Body, close, FOut.size(), false});
            p = TPending();
            last = i = end;
        }
        FOut += s.mid(last, to - last);
    }

    // The text with every pair resolved.
    QString Result()
    {
        if (FHoles.empty())
            return FOut;
        // Each reference takes the next block of its marker and name, in the order both stand.
        QHash<QString, std::vector<size_t>> blocks;
        for (size_t b = 0; b < FBlocks.size(); ++b)
            blocks[BlockKey(FBlocks[b].Marker, FBlocks[b].Name)].push_back(b);
        QHash<QString, size_t> taken;
        for (THole& hole : FHoles) {
            const QString key = BlockKey(hole.Marker, hole.Name);
            const auto it = blocks.constFind(key);
            size_t& next = taken[key];
            if (it != blocks.constEnd() && next < it->size()) {
                hole.Block = int((*it)[next++]);
                FBlocks[size_t(hole.Block)].Consumed = true;
            }
        }
        for (size_t h = 0; h < FHoles.size(); ++h)
            FEvents.push_back({FHoles[h].At, FHoles[h].At, int(h)});
        for (const TBlock& b : FBlocks) {
            if (!b.Consumed)
                continue;
            FEvents.push_back({b.Open, b.Body, -1});
            FEvents.push_back({b.Close, b.End, -1});
        }
        std::stable_sort(FEvents.begin(), FEvents.end(),
                         [](const TEvent& a, const TEvent& b) { return a.At < b.At; });
        FBodies.assign(FBlocks.size(), QString());
        FBodyState.assign(FBlocks.size(), 0);
        return Assemble(0, FOut.size());
    }

private:
    struct TOpen {
        int Marker;
        qsizetype At;  // where its marker stands in FOut
    };
    struct TPending {
        qsizetype Open = -1;  // where "!00n!NAME" stands in FOut
        qsizetype Body = -1;  // where its body begins
        QString Name;
    };
    struct TBlock {
        int Marker;
        QString Name;
        qsizetype Open, Body, Close, End;  // "!00n!NAME" [Open, Body), body, "!00n" [Close, End)
        bool Consumed;
    };
    struct THole {
        qsizetype At;  // where the reference stood in FOut
        int Marker;
        QString Name;
        int Block = -1;
    };
    // Something Assemble does at a place of FOut: skips [At, End) or, for a hole, puts its text.
    struct TEvent {
        qsizetype At;
        qsizetype End;
        int Hole;  // -1 for a skip
    };

    static QString BlockKey(int AMarker, const QString& AName) { return QString::number(AMarker) + AName; }

    // Closes the innermost open pair of marker m and gives its text the marker's form; false
    // when no pair of m is open.
    bool CloseWith(int m)
    {
        size_t k = FStack.size();
        while (k > 0 && FStack[k - 1].Marker != m)
            --k;
        if (k == 0)
            return false;
        const qsizetype at = FStack[k - 1].At;
        // Pairs opened inside it and still open would cross it: their markers stay as written.
        FStack.resize(k - 1);
        const TForm& form = FForms[m - 1];
        if (!form.KeepsText) {
            // The marked text goes with the markers.
            Truncate(at);
            FOut += form.Prefix;
        } else {
            // FOut holds the opening marker at at and the marked text after it.
            FOut.replace(at, 4, form.Prefix);
            Shift(at, form.Prefix.size() - 4);
            FOut += form.Suffix;
        }
        return true;
    }

    // FOut cut back to at: references and blocks after at go.
    void Truncate(qsizetype at)
    {
        FOut.truncate(at);
        while (!FHoles.empty() && FHoles.back().At > at)
            FHoles.pop_back();
        while (!FBlocks.empty() && FBlocks.back().End > at)
            FBlocks.pop_back();
        for (TPending& p : FPending)
            if (p.Open > at)
                p = TPending();
    }

    // The places after at moved by delta.
    void Shift(qsizetype at, qsizetype delta)
    {
        const auto move = [at, delta](qsizetype& place) {
            if (place > at)
                place += delta;
        };
        for (auto h = FHoles.rbegin(); h != FHoles.rend() && h->At > at; ++h)
            h->At += delta;
        for (auto b = FBlocks.rbegin(); b != FBlocks.rend() && b->End > at; ++b) {
            move(b->Open);
            move(b->Body);
            move(b->Close);
            move(b->End);
        }
        for (TPending& p : FPending) {
            move(p.Open);
            move(p.Body);
        }
    }

    void CloseReference()
    {
        const qsizetype at = FName.At;
        // FOut holds "#00n#" and the name since at.
        QString name = FOut.mid(at + 5);
        FOut.truncate(at);
        FHoles.push_back({at, FName.Marker, std::move(name)});
        FName = {};
    }

    // The body of block b as it reads with its references filled; a block that its own body
    // refers to gives its name there.
    QString Body(int b, const QString& AName)
    {
        const size_t i = size_t(b);
        if (FBodyState[i] == 1)
            return AName;
        if (FBodyState[i] == 0) {
            FBodyState[i] = 1;
            FBodies[i] = Assemble(FBlocks[i].Body, FBlocks[i].Close);
            FBodyState[i] = 2;
        }
        return FBodies[i];
    }

    // FOut[from, to) with consumed blocks' markers skipped and references filled.
    QString Assemble(qsizetype from, qsizetype to)
    {
        QString out;
        out.reserve(to - from);
        qsizetype last = from;
        auto e = std::lower_bound(FEvents.begin(), FEvents.end(), from,
                                  [](const TEvent& ev, qsizetype at) { return ev.At < at; });
        // A reference right at the end belongs to the range (a body's last reference stands just
        // before its block's closing marker); a skip there does not.
        for (; e != FEvents.end() && (e->At < to || (e->At == to && e->Hole >= 0)); ++e) {
            if (e->At < last)
                continue;
            out += QStringView(FOut).mid(last, e->At - last);
            if (e->Hole < 0) {
                last = std::min(e->End, to);
            } else {
                const THole& hole = FHoles[size_t(e->Hole)];
                out += hole.Block < 0 ? hole.Name : Body(hole.Block, hole.Name);
                last = e->At;
            }
        }
        out += QStringView(FOut).mid(last, to - last);
        return out;
    }

    QStringView FText;
    const TForm* FForms;
    TMarkerWalk FHashes;
    TMarkerWalk FBangs;
    QString FOut;
    std::vector<TOpen> FStack;
    TOpen FName{0, -1};  // the reference whose name is being read; Marker 0 when none
    TPending FPending[6];
    std::vector<TBlock> FBlocks;
    std::vector<THole> FHoles;
    std::vector<TEvent> FEvents;
    std::vector<QString> FBodies;
    std::vector<char> FBodyState;  // 0 not made, 1 being made, 2 made
};

QString ResolveValue(const QString& AValue, const TForm* forms)
{
    if (!HoldsMarker(AValue))
        return AValue;
    TMarkerPass pass(AValue, forms);
    pass.Code(0, AValue.size());
    return pass.Result();
}

}  // namespace

QString SqlResolveMarkers(const QString& ASql, const QString& ADriverId)
{
    if (!ASql.contains(u'#') || !HoldsMarker(ASql))
        return ASql;
    const TForm* forms = MarkerForms(ADriverId);
    TMarkerPass pass(ASql, forms);
    db::ScanSqlSegments(ASql, db::SqlQuotingOfDriver(ADriverId),
                        [&](qsizetype from, qsizetype to, db::TSqlSegmentKind kind) {
        if (kind == db::TSqlSegmentKind::Code) {
            pass.Code(from, to);
            return;
        }
        if (kind != db::TSqlSegmentKind::Literal || !pass.HoldsMarkerIn(from, to)) {
            pass.Opaque(from, to);
            return;
        }
        // A literal on its own, as the value it stands for: its pairs resolved, its apostrophes
        // doubled again, so that it stays one literal whatever it held.
        const QStringView text = QStringView(ASql).mid(from, to - from);
        const bool closed = db::SqlSegmentClosed(ASql, from, to, kind);
        const QString value =
            text.mid(1, text.size() - (closed ? 2 : 1)).toString().replace(QLatin1String("''"), QLatin1String("'"));
        const QString resolved = ResolveValue(value, forms);
        if (resolved == value) {
            pass.Opaque(from, to);
            return;
        }
        pass.Opaque(u'\'' + QString(resolved).replace(u'\'', QLatin1String("''"))
                    + (closed ? QLatin1String("'") : QLatin1String()));
    });
    return pass.Result();
}

QString SqlResolveValueMarkers(const QString& AValue, const QString& ADriverId)
{
    return ResolveValue(AValue, MarkerForms(ADriverId));
}

QString SqlDropRemovalMarkers(const QString& ASql, db::TSqlQuoting AQuoting)
{
    const QStringView text(ASql);
    TMarkerWalk markers(text, u'#', 3);
    if (markers.From(0) < 0)
        return ASql;
    // The text without its markers is written straight into a string of the text's length.
    QString out(ASql.size(), Qt::Uninitialized);
    QChar* written = out.data();
    qsizetype last = 0;
    const auto keep = [&](qsizetype to) {
        std::copy(text.begin() + last, text.begin() + to, written);
        written += to - last;
    };
    db::ScanSqlSegments(text, AQuoting, [&](qsizetype from, qsizetype to, db::TSqlSegmentKind kind) {
        qsizetype at = markers.From(from);
        if (at < 0)
            return false;
        if (kind != db::TSqlSegmentKind::Code && kind != db::TSqlSegmentKind::Literal)
            return true;
        // A marker across the segment's end is no marker of it.
        for (; at >= 0 && at + 4 <= to; at = markers.From(at + 4)) {
            keep(at);
            last = at + 4;
        }
        return true;
    });
    if (last == 0)
        return ASql;
    keep(text.size());
    out.truncate(written - out.constData());
    return out;
}

bool SqlHoldsMarker(QStringView AText)
{
    for (qsizetype i = AText.indexOf(u"00"); i >= 0; i = AText.indexOf(u"00", i + 1)) {
        if (i == 0 || i + 2 >= AText.size())
            continue;
        const QChar before = AText[i - 1];
        const QChar digit = AText[i + 2];
        if (digit < u'1' || digit > u'5')
            continue;
        if (before == u'#')
            return true;
        if (before == u'!' && i + 3 < AText.size() && AText[i + 3] == u'!')
            return true;
    }
    return false;
}

QString SqlQuotedValue(const QString& AValue, db::TSqlQuoting AServer)
{
    const QLatin1String cut = AServer == db::TSqlQuoting::SqlServer ? QLatin1String("'+'") : QLatin1String("'||'");
    QString out = QStringLiteral("'");
    out.reserve(AValue.size() + 2);
    for (qsizetype i = 0; i < AValue.size(); ++i) {
        const QChar c = AValue[i];
        // The cut falls after "#" and after "PTMP": neither piece then holds "#00" or "PTMP_".
        if (i > 0 && ((AValue[i - 1] == u'#' && QStringView(AValue).mid(i).startsWith(u"00"))
                      || (c == u'_' && QStringView(AValue).left(i).endsWith(u"PTMP"))))
            out += cut;
        out += c;
        if (c == u'\'')
            out += u'\'';
    }
    out += u'\'';
    return out;
}

}  // namespace vt
