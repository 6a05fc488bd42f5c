#include "platform/db/sqlscan.h"

#include <QtAlgorithms>

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vt::db {

TSqlQuoting SqlQuotingOfDriver(QStringView driverId)
{
    const QStringView id = driverId.trimmed();
    if (id.compare(u"MSSQL", Qt::CaseInsensitive) == 0)
        return TSqlQuoting::SqlServer;
    if (id.compare(u"SQLite", Qt::CaseInsensitive) == 0)
        return TSqlQuoting::SQLite;
    return TSqlQuoting::Firebird;
}

qsizetype SqlNextCodeBreak(QStringView sql, qsizetype from)
{
    const char16_t* p = sql.utf16();
    const qsizetype n = sql.size();
    qsizetype i = from;
#if defined(__SSE2__)
    const __m128i apostrophe = _mm_set1_epi16(u'\'');
    const __m128i quote = _mm_set1_epi16(u'"');
    const __m128i dash = _mm_set1_epi16(u'-');
    const __m128i slash = _mm_set1_epi16(u'/');
    const __m128i bracket = _mm_set1_epi16(u'[');
    const __m128i backquote = _mm_set1_epi16(u'`');
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i hits = _mm_or_si128(
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, apostrophe), _mm_cmpeq_epi16(v, quote)),
                         _mm_or_si128(_mm_cmpeq_epi16(v, dash), _mm_cmpeq_epi16(v, slash))),
            _mm_or_si128(_mm_cmpeq_epi16(v, bracket), _mm_cmpeq_epi16(v, backquote)));
        const uint mask = uint(_mm_movemask_epi8(hits));
        if (mask)
            return i + qCountTrailingZeroBits(mask) / 2;
    }
#endif
    for (; i < n; ++i) {
        const char16_t c = p[i];
        if (c == u'\'' || c == u'"' || c == u'-' || c == u'/' || c == u'[' || c == u'`')
            return i;
    }
    return n;
}

std::vector<TSqlSegmentKind> SqlCharKinds(QStringView sql, TSqlQuoting quoting)
{
    std::vector<TSqlSegmentKind> kinds(size_t(sql.size()), TSqlSegmentKind::Code);
    ScanSqlSegments(sql, quoting, [&](qsizetype from, qsizetype to, TSqlSegmentKind kind) {
        if (kind != TSqlSegmentKind::Code)
            std::fill(kinds.begin() + from, kinds.begin() + to, kind);
    });
    return kinds;
}

bool SqlSegmentClosed(QStringView sql, qsizetype from, qsizetype to, TSqlSegmentKind kind, TSqlQuoting quoting)
{
    const QStringView seg = sql.mid(from, to - from);
    switch (kind) {
    case TSqlSegmentKind::Literal:
    case TSqlSegmentKind::QuotedName:
        // A bracketed name: doubled "]" and the closing one, an odd count when closed (SQLite's
        // holds only the closing one).
        if (seg.front() == u'[')
            return seg.size() >= 2 && seg.count(u']') % 2 == 1;
        // The opening quote or "`", doubled ones, the closing one: an even count when closed.
        return seg.size() >= 2 && seg.count(seg.front()) % 2 == 0;
    case TSqlSegmentKind::Comment:
        if (seg.startsWith(u"--"))
            return true;
        // SQL Server's nested comment must be closed as often as it was opened.
        return seg.size() >= 4 && SqlBlockCommentEnd(seg, 0, quoting) == seg.size();
    case TSqlSegmentKind::Code:
        break;
    }
    return true;
}

bool IsSqlFragment(QStringView sql, TSqlQuoting quoting)
{
    bool sound = true;
    int depth = 0;
    ScanSqlSegments(sql, quoting, [&](qsizetype from, qsizetype to, TSqlSegmentKind kind) {
        if (kind == TSqlSegmentKind::Comment || !SqlSegmentClosed(sql, from, to, kind)) {
            sound = false;
        } else if (kind == TSqlSegmentKind::Literal && quoting == TSqlQuoting::Firebird && from > 0
                   && (sql[from - 1] == u'q' || sql[from - 1] == u'Q')) {
            // Firebird reads q'{...}' up to "}'" whatever stands between: where it ends is not
            // where the apostrophes say.
            sound = false;
        } else if (kind == TSqlSegmentKind::Code) {
            for (qsizetype i = from; i < to && sound; ++i) {
                const QChar c = sql[i];
                // A bracket in code is one the server does not read as a name's.
                if (c == u';' || c == u']' || c == u'[')
                    sound = false;
                else if (c == u'(')
                    ++depth;
                else if (c == u')')
                    sound = --depth >= 0;
            }
        }
        return sound;
    });
    return sound && depth == 0;
}

namespace {

// Whether the code between two words holds only blanks and comments.
bool OnlyBlanksBetween(QStringView sql, qsizetype from, qsizetype to)
{
    bool blank = true;
    ScanSqlSegments(sql.mid(from, to - from), [&](qsizetype a, qsizetype b, TSqlSegmentKind kind) {
        if (kind == TSqlSegmentKind::Comment)
            return true;
        for (qsizetype i = from + a; i < from + b && blank; ++i)
            blank = sql[i].isSpace();
        return blank;
    });
    return blank;
}

// Calls onMatch for each occurrence of keyword at depth (any when negative) from from on; a
// callback that returns false ends the walk.
template <typename F>
void EachSqlKeyword(QStringView sql, QStringView keyword, qsizetype from, int depth,
                    Qt::CaseSensitivity cs, F&& onMatch)
{
    const QList<QStringView> parts = keyword.split(u' ', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return;
    // The words of the keyword matched so far, and where the match began.
    qsizetype matched = 0;
    TSqlKeyword found;
    ScanSqlWords(sql, [&](const TSqlWord& w) {
        if (w.Start < from)
            return true;
        const QStringView text = sql.mid(w.Start, w.End - w.Start);
        if (matched > 0
            && (w.Depth != found.Depth || text.compare(parts[matched], cs) != 0
                || !OnlyBlanksBetween(sql, found.End, w.Start)))
            matched = 0;
        if (matched == 0) {
            if ((depth >= 0 && w.Depth != depth) || text.compare(parts[0], cs) != 0)
                return true;
            found.Start = w.Start;
            found.Depth = w.Depth;
        }
        found.End = w.End;
        if (++matched < parts.size())
            return true;
        matched = 0;
        return bool(onMatch(found));
    });
}

}  // namespace

TSqlKeyword FindSqlKeyword(QStringView sql, QStringView keyword, qsizetype from, int depth,
                           Qt::CaseSensitivity cs)
{
    TSqlKeyword result;
    EachSqlKeyword(sql, keyword, from, depth, cs, [&](const TSqlKeyword& k) {
        result = k;
        return false;
    });
    return result;
}

TSqlKeyword FindLastSqlKeyword(QStringView sql, QStringView keyword, int depth, Qt::CaseSensitivity cs)
{
    TSqlKeyword result;
    EachSqlKeyword(sql, keyword, 0, depth, cs, [&](const TSqlKeyword& k) {
        result = k;
        return true;
    });
    return result;
}

bool IsSqlExecuteBlock(QStringView sql)
{
    int seen = 0;
    bool block = false;
    ScanSqlWords(sql, [&](const TSqlWord& w) {
        const QStringView word = sql.mid(w.Start, w.End - w.Start);
        if (word.compare(seen == 0 ? QLatin1StringView("EXECUTE") : QLatin1StringView("BLOCK"), Qt::CaseInsensitive) != 0)
            return false;
        block = ++seen == 2;
        return !block;
    });
    return block;
}

QString SqlFirstFromTable(QStringView sql)
{
    const TSqlKeyword from = FindSqlKeyword(sql, u"FROM");
    if (from.Start < 0)
        return QString();
    // The name follows after blanks and comments: a quoted name whole, else name characters and
    // the dots of a schema.
    QString table;
    ScanSqlSegments(sql.mid(from.End), [&](qsizetype a, qsizetype b, TSqlSegmentKind kind) {
        a += from.End;
        b += from.End;
        if (kind == TSqlSegmentKind::Comment)
            return true;
        if (kind == TSqlSegmentKind::QuotedName) {
            if (SqlSegmentClosed(sql, a, b, kind))
                table = sql.mid(a, b - a).toString();
            return false;
        }
        if (kind != TSqlSegmentKind::Code)
            return false;
        while (a < b && sql[a].isSpace())
            ++a;
        if (a == b)
            return true;
        qsizetype k = a;
        while (k < b && (IsSqlNameChar(sql[k]) || sql[k] == u'.'))
            ++k;
        table = sql.mid(a, k - a).toString();
        return false;
    });
    return table;
}

}  // namespace vt::db
