#include "vtlib/core/data/sqlmarkers.h"

#include "vtlib/core/data/sqldialect.h"
#include "vtlib/core/data/sqlmarkerturn_p.h"

#include <QStringMatcher>

#include <algorithm>
#include <optional>
#include <vector>

namespace vt {

namespace {

// The forms of the marker table. The Firebird forms serve every driver but SQL Server: the rest of
// the path restores Firebird SQL there as well.
const TMarkerForm* MarkerForms(const QString& ADriverId)
{
    static const TMarkerForm firebird[] = {{QStringLiteral("CAST(CAST("), QStringLiteral(" AS DATE) AS TIMESTAMP)"), true},
                                           {QString(), QString(), true},
                                           {QString(), QString(), false},
                                           {QString(), QString(), false},
                                           {QStringLiteral("CAST("), QStringLiteral(" AS TIME)"), true}};
    static const TMarkerForm sqlServer[] = {{QStringLiteral("DATEADD(DAY,DATEDIFF(DAY,0,"), QStringLiteral("),0)"), true},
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

// The code of s as quoting reads it.
std::vector<TCodeSpan> CodeSpans(QStringView s, db::TSqlQuoting quoting)
{
    std::vector<TCodeSpan> spans;
    db::ScanSqlSegments(s, quoting, [&](qsizetype from, qsizetype to, db::TSqlSegmentKind kind) {
        if (kind == db::TSqlSegmentKind::Code)
            spans.push_back({from, to});
    });
    return spans;
}

// The markers "#001" to "#005" that s holds, bit n - 1 for "#00n".
unsigned MarkersIn(QStringView s)
{
    unsigned found = 0;
    for (qsizetype i = s.indexOf(u'#'); i >= 0; i = s.indexOf(u'#', i + 1))
        if (const int m = MarkerAt(s, i, u'#'))
            found |= 1u << (m - 1);
    return found;
}

// s, which holds the markers held (MarkersIn), with the marker table applied marker by marker,
// "#001" to "#005", the markers of each turn counting in the code that spansOf gives for the
// text as that turn finds it.
template <typename SpansOf>
QString ResolveTurns(QString s, unsigned held, const TMarkerForm* forms, SpansOf spansOf)
{
    std::vector<TCodeSpan> code;
    bool read = false;  // whether code is that of s
    for (int m = 1; m <= 5; ++m) {
        if (!(held & (1u << (m - 1))))
            continue;
        if (!read) {
            code = spansOf(s);
            read = true;
        }
        if (std::optional<QString> turned = ResolveMarkerTurn(s, m, forms[m - 1], code)) {
            s = std::move(*turned);
            held = MarkersIn(s);
            read = false;
        }
    }
    return s;
}

QString ResolveValue(const QString& AValue, const TMarkerForm* forms)
{
    const unsigned held = MarkersIn(AValue);
    if (!held)
        return AValue;
    return ResolveTurns(AValue, held, forms, [](QStringView s) { return std::vector<TCodeSpan>{{0, s.size()}}; });
}

}  // namespace

QString SqlResolveMarkers(const QString& ASql, const QString& ADriverId)
{
    const unsigned held = MarkersIn(ASql);
    if (!held)
        return ASql;
    const TMarkerForm* forms = MarkerForms(ADriverId);
    const db::TSqlQuoting quoting = db::SqlQuotingOfDriver(ADriverId);
    // Each literal first, on its own, as the value it stands for: its pairs resolved, its
    // apostrophes doubled again, so that it stays one literal whatever it held.
    QString s;
    qsizetype last = 0;
    std::vector<TCodeSpan> code;
    db::ScanSqlSegments(ASql, quoting, [&](qsizetype from, qsizetype to, db::TSqlSegmentKind kind) {
        if (kind == db::TSqlSegmentKind::Code)
            code.push_back({from, to});
        if (kind != db::TSqlSegmentKind::Literal)
            return;
        const QStringView text = QStringView(ASql).mid(from, to - from);
        if (!HoldsMarker(text))
            return;
        const bool closed = db::SqlSegmentClosed(ASql, from, to, kind);
        const QString value =
            text.mid(1, text.size() - (closed ? 2 : 1)).toString().replace(QLatin1String("''"), QLatin1String("'"));
        const QString resolved = ResolveValue(value, forms);
        if (resolved == value)
            return;
        s += QStringView(ASql).mid(last, from - last);
        s += u'\'' + QString(resolved).replace(u'\'', QLatin1String("''"));
        if (closed)
            s += u'\'';
        last = to;
    });
    if (last > 0)
        s += QStringView(ASql).mid(last);
    else
        s = ASql;
    // Then the code: a pair in code marks whole literals, names and comments. The code found above
    // serves the first turn while the literals are as they were.
    bool fresh = last == 0;
    const unsigned inCode = fresh ? held : MarkersIn(s);
    return ResolveTurns(std::move(s), inCode, forms, [&](QStringView text) {
        if (fresh) {
            fresh = false;
            return std::move(code);
        }
        return CodeSpans(text, quoting);
    });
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
    const bool sqlServer = AServer == db::TSqlQuoting::SqlServer;
    const QLatin1String cut = sqlServer ? QLatin1String("'+'") : QLatin1String("'||'");
    QString out = QStringLiteral("'");
    out.reserve(AValue.size() + 2);
    qsizetype firstCut = -1;
    for (qsizetype i = 0; i < AValue.size(); ++i) {
        const QChar c = AValue[i];
        // The cut falls after "#" and after "PTMP": neither piece then holds "#00" or "PTMP_".
        if (i > 0 && ((AValue[i - 1] == u'#' && QStringView(AValue).mid(i).startsWith(u"00"))
                      || (c == u'_' && QStringView(AValue).left(i).endsWith(u"PTMP")))) {
            if (firstCut < 0)
                firstCut = out.size();
            out += cut;
        }
        out += c;
        if (c == u'\'')
            out += u'\'';
    }
    out += u'\'';
    // SQL Server cuts a concatenation of strings short at 8,000 bytes, without a word, unless one
    // of them is of a large type: the first piece is, and so is then every step of the sum.
    if (sqlServer && firstCut >= 0)
        out = QLatin1String("CAST(") + out.left(firstCut + 1) + QLatin1String(" AS VARCHAR(MAX))")
              + out.mid(firstCut + 1);
    return out;
}

}  // namespace vt
