// The marker step as it stood before it was made one pass: the marker table applied marker by
// marker, each pair found again from the start of the text and cut out, the reading of the
// statement made again after every cut. Quadratic, and kept only as the answer the one-pass step
// is checked against.
#include "vtlib/core/tests/markers_reference.h"

#include "vtlib/core/data/sqldialect.h"

#include <vector>

namespace vt::test {

namespace {

using Kinds = std::vector<db::TSqlSegmentKind>;

// The forms of the marker table, "%s" standing for the marked text. The Firebird forms serve
// every driver but SQL Server: the rest of the path restores Firebird SQL there as well.
const QString* MarkerForms(const QString& ADriverId)
{
    static const QString firebird[] = {
        QStringLiteral("CAST(CAST(%s AS DATE) AS TIMESTAMP)"), QStringLiteral("%s"), QString(),
        QString(), QStringLiteral("CAST(%s AS TIME)")};
    static const QString sqlServer[] = {
        QStringLiteral("DATEADD(DAY,DATEDIFF(DAY,0,%s),0)"), QStringLiteral("%s"), QString(),
        QStringLiteral("%"), QStringLiteral("CAST(%s AS TIME)")};
    return IsSqlServerDriver(ADriverId) ? sqlServer : firebird;
}

// Where a marker may be taken: everywhere in a value, only in code in a statement.
struct Place {
    const Kinds* kinds = nullptr;  // null: every character counts

    bool Holds(qsizetype at, qsizetype len) const
    {
        if (!kinds)
            return true;
        for (qsizetype j = at; j < at + len; ++j)
            if ((*kinds)[size_t(j)] != db::TSqlSegmentKind::Code)
                return false;
        return true;
    }
};

// The first pattern at or after from that stands wholly in the place; -1 when none.
qsizetype FindIn(const QString& s, QStringView pattern, qsizetype from, const Place& place)
{
    for (qsizetype i = s.indexOf(pattern, from); i >= 0; i = s.indexOf(pattern, i + 1))
        if (place.Holds(i, pattern.size()))
            return i;
    return -1;
}

// The marker table applied to s, marker by marker, taking markers and blocks only where
// placeOf(s) says. placeOf is asked again after every change, as the text has moved.
template <typename PlaceOf>
QString ResolvePairs(QString s, const QString* forms, PlaceOf placeOf)
{
    for (int m = 1; m <= 5; ++m) {
        const QString digits = QStringLiteral("00") + QString::number(m);
        const QString marker = u'#' + digits;
        if (!s.contains(marker))
            continue;
        for (;;) {
            Kinds kinds;
            const Place place = placeOf(s, kinds);
            qsizetype p = FindIn(s, marker, 0, place);
            if (p < 0)
                break;
            // The partner is the very next marker of the place, also right after the first
            // ("#004#004" marks an empty text); a marker without one is left alone.
            const qsizetype q = FindIn(s, marker, p + marker.size(), place);
            if (q < 0)
                break;
            const QString marked = s.mid(p + marker.size(), q - p - marker.size());
            s.remove(p, q + marker.size() - p);
            QString text;
            if (marked.startsWith(u'#')) {
                const QString name = marked.mid(1);
                const QString opening = u'!' + digits + u'!' + name;
                const QString closing = u'!' + digits;
                Kinds left;
                const Place rest = placeOf(s, left);
                const qsizetype b = FindIn(s, opening, 0, rest);
                const qsizetype c = b < 0 ? -1 : FindIn(s, closing, b + opening.size(), rest);
                if (c >= 0) {
                    // The block's markers go, its body stays where it is and is copied to the
                    // reference, wherever the block stands.
                    text = s.mid(b + opening.size(), c - b - opening.size());
                    s.remove(c, closing.size());
                    s.remove(b, opening.size());
                    if (c < p)
                        p -= closing.size();
                    if (b < p)
                        p -= opening.size();
                } else {
                    text = name;
                }
            } else {
                const QString& form = forms[m - 1];
                const qsizetype at = form.indexOf(QLatin1String("%s"));
                text = at < 0 ? form : form.left(at) + marked + form.mid(at + 2);
            }
            s.insert(p, text);
        }
    }
    return s;
}

QString ResolveValue(const QString& AValue, const QString* forms)
{
    return ResolvePairs(AValue, forms, [](const QString&, Kinds&) { return Place{}; });
}

// Calls onLiteral(from, to, closed) for each string literal of s, [from, to) its text with the
// quotes.
template <typename F>
void EachLiteral(const QString& s, db::TSqlQuoting quoting, F&& onLiteral)
{
    db::ScanSqlSegments(s, quoting, [&](qsizetype from, qsizetype to, db::TSqlSegmentKind kind) {
        if (kind == db::TSqlSegmentKind::Literal)
            onLiteral(from, to, db::SqlSegmentClosed(s, from, to, kind));
    });
}

}  // namespace

QString ReferenceResolveMarkers(const QString& ASql, const QString& ADriverId)
{
    if (!ASql.contains(QLatin1String("#00")))
        return ASql;
    const QString* forms = MarkerForms(ADriverId);
    const db::TSqlQuoting quoting = db::SqlQuotingOfDriver(ADriverId);

    // Each literal on its own, as the value it stands for: its pairs resolved, its apostrophes
    // doubled again, so that it stays one literal whatever it held.
    QString s;
    qsizetype last = 0;
    EachLiteral(ASql, quoting, [&](qsizetype from, qsizetype to, bool closed) {
        const QStringView text = QStringView(ASql).mid(from, to - from);
        if (!text.contains(QLatin1String("#00")))
            return;
        const QStringView inner = text.mid(1, text.size() - (closed ? 2 : 1));
        const QString value = inner.toString().replace(QLatin1String("''"), QLatin1String("'"));
        const QString resolved = ResolveValue(value, forms);
        if (resolved == value)
            return;
        s += QStringView(ASql).mid(last, from - last);
        s += u'\'' + QString(resolved).replace(u'\'', QLatin1String("''"));
        if (closed)
            s += u'\'';
        last = to;
    });
    if (last > 0) {
        s += QStringView(ASql).mid(last);
    } else {
        s = ASql;
    }

    // Then the code. A pair in code marks complete literals, names and comments, so that what
    // it removes, wraps or copies never cuts one.
    return ResolvePairs(s, forms, [quoting](const QString& text, Kinds& kinds) {
        kinds = db::SqlCharKinds(text, quoting);
        return Place{&kinds};
    });
}

QString ReferenceResolveValueMarkers(const QString& AValue, const QString& ADriverId)
{
    if (!AValue.contains(QLatin1String("#00")))
        return AValue;
    return ResolveValue(AValue, MarkerForms(ADriverId));
}

QString ReferenceDropRemovalMarkers(const QString& ASql, db::TSqlQuoting AQuoting)
{
    const QLatin1String marker("#003");
    if (!ASql.contains(marker))
        return ASql;
    const Kinds kinds = db::SqlCharKinds(ASql, AQuoting);
    QString out;
    qsizetype last = 0;
    for (qsizetype i = ASql.indexOf(marker); i >= 0; i = ASql.indexOf(marker, i + marker.size())) {
        // Four characters of one kind are of one segment: two literals are never adjacent
        // without a quote between them.
        const db::TSqlSegmentKind kind = kinds[size_t(i)];
        if (kind != db::TSqlSegmentKind::Code && kind != db::TSqlSegmentKind::Literal)
            continue;
        if (kinds[size_t(i + marker.size() - 1)] != kind)
            continue;
        out += QStringView(ASql).mid(last, i - last);
        last = i + marker.size();
    }
    if (last == 0)
        return ASql;
    out += QStringView(ASql).mid(last);
    return out;
}

}  // namespace vt::test
