#pragma once
// How every part of the program that reads SQL text tells code from what is not code, so that
// they all agree. A text is a run of segments:
//   - '...' string literals, a doubled '' standing for one apostrophe;
//   - "..." quoted names, a doubled "" standing for one double quote;
//   - -- comments, up to (not including) the next CR or LF, and /* ... */ comments;
//   - code: everything else.
// Each server reads quotes its own way (TSqlQuoting): Firebird knows only those two, SQL Server
// adds [bracketed] names ("]]" standing for one "]"), SQLite adds [bracketed] names that the first
// "]" closes and `backquoted` names ("``" standing for one "`"). A reader that checks or rewrites
// what a server will run reads it as that server does; the framework's own SQL is Firebird's.
// SQL Server nests /* */ comments; the others end one at its first "*/".
// A literal, quoted name or /* comment that is not closed runs to the end of the text (the
// server refuses such a statement; the readers here must only not take its content for code).
// Words are runs of name characters in code: letters and digits of any script, "_" and "$";
// keywords match whole words only, without regard to letter case unless asked.

#include <QString>
#include <QStringView>

#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

namespace vt::db {

enum class TSqlSegmentKind : char { Code, Literal, QuotedName, Comment };

// A character that continues a name or keyword.
inline bool IsSqlNameChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
            || u == u'_' || u == u'$';
    return c.isLetterOrNumber();
}

// How a server reads quotes (see the head of this file).
enum class TSqlQuoting : char { Firebird, SqlServer, SQLite };

// The quoting of the server behind an AnyDAC driver id: "MSSQL" SQL Server, "SQLite" SQLite, and
// Firebird for "IB" and any other (letter case and blanks ignored).
TSqlQuoting SqlQuotingOfDriver(QStringView driverId);

// Where the /* comment that opens at from ends: after the "*/" that closes it; -1 when none does.
// SQL Server nests such comments ("/* a /* b */ c */" is one comment); the others end a comment
// at its first "*/".
inline qsizetype SqlBlockCommentEnd(QStringView sql, qsizetype from, TSqlQuoting quoting)
{
    if (quoting != TSqlQuoting::SqlServer) {
        const qsizetype end = sql.indexOf(QLatin1String("*/"), from + 2);
        return end < 0 ? -1 : end + 2;
    }
    int depth = 1;
    qsizetype j = from + 2;
    while (j + 1 < sql.size()) {
        if (sql[j] == u'/' && sql[j + 1] == u'*') {
            ++depth;
            j += 2;
        } else if (sql[j] == u'*' && sql[j + 1] == u'/') {
            j += 2;
            if (--depth == 0)
                return j;
        } else {
            ++j;
        }
    }
    return -1;
}

// The first place at or after from where a ' " - / [ or ` stands, the characters at which code
// may end; the size of sql when there is none. Eight characters are looked at together where the
// processor allows.
qsizetype SqlNextCodeBreak(QStringView sql, qsizetype from);

// Calls onSegment(from, to, kind) for each segment [from, to) of sql in order, read as quoting
// reads it. A callback that returns bool ends the walk by returning false.
template <typename F>
void ScanSqlSegments(QStringView sql, TSqlQuoting quoting, F&& onSegment)
{
    const qsizetype n = sql.size();
    const auto give = [&](qsizetype from, qsizetype to, TSqlSegmentKind kind) {
        if constexpr (std::is_same_v<decltype(onSegment(from, to, kind)), bool>)
            return onSegment(from, to, kind);
        else {
            onSegment(from, to, kind);
            return true;
        }
    };
    const bool brackets = quoting != TSqlQuoting::Firebird;
    const bool backquotes = quoting == TSqlQuoting::SQLite;
    // Whether c opens a literal or a quoted name.
    const auto opens = [&](QChar c) {
        return c == u'\'' || c == u'"' || (c == u'[' && brackets) || (c == u'`' && backquotes);
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        qsizetype j = i + 1;
        TSqlSegmentKind kind = TSqlSegmentKind::Code;
        if (opens(c)) {
            kind = c == u'\'' ? TSqlSegmentKind::Literal : TSqlSegmentKind::QuotedName;
            const bool bracket = c == u'[';
            const QChar close = bracket ? QChar(u']') : c;
            // SQLite ends a bracketed name at its first "]"; the others read a doubled closing
            // character as one inside.
            const bool doubled = !bracket || quoting == TSqlQuoting::SqlServer;
            for (;;) {
                // A short literal or name is read on the spot; a long one by the library's
                // vectorised search.
                qsizetype k = j;
                const qsizetype spot = std::min(n, j + 16);
                while (k < spot && sql[k] != close)
                    ++k;
                if (k == spot)
                    k = spot < n ? sql.indexOf(close, spot) : -1;
                if (k < 0) {
                    j = n;
                    break;
                }
                if (doubled && k + 1 < n && sql[k + 1] == close) {
                    j = k + 2;
                    continue;
                }
                j = k + 1;
                break;
            }
        } else if (c == u'-' && j < n && sql[j] == u'-') {
            kind = TSqlSegmentKind::Comment;
            while (j < n && sql[j] != u'\n' && sql[j] != u'\r')
                ++j;
        } else if (c == u'/' && j < n && sql[j] == u'*') {
            kind = TSqlSegmentKind::Comment;
            const qsizetype end = SqlBlockCommentEnd(sql, i, quoting);
            j = end < 0 ? n : end;
        } else {
            for (;; ++j) {
                j = SqlNextCodeBreak(sql, j);
                if (j >= n)
                    break;
                const QChar d = sql[j];
                if (opens(d) || (d == u'-' && j + 1 < n && sql[j + 1] == u'-')
                    || (d == u'/' && j + 1 < n && sql[j + 1] == u'*'))
                    break;
            }
        }
        if (!give(i, j, kind))
            return;
        i = j;
    }
}

// The same as Firebird reads it.
template <typename F>
void ScanSqlSegments(QStringView sql, F&& onSegment)
{
    ScanSqlSegments(sql, TSqlQuoting::Firebird, std::forward<F>(onSegment));
}

// Whether the segment [from, to) of that kind, read as quoting reads it, has its closing quote,
// "]", "`" or "*/" (code and -- comments always have).
bool SqlSegmentClosed(QStringView sql, qsizetype from, qsizetype to, TSqlSegmentKind kind,
                      TSqlQuoting quoting = TSqlQuoting::Firebird);

// Whether sql, read as quoting reads it, may stand inside one statement without ending it or
// hiding code in it: no ";", "[" or "]" in code, no comment, every literal and quoted name
// closed, and every parenthesis of code closed after it was opened. Firebird's q'...' literals,
// which this scanner does not follow, are refused. An empty text passes.
bool IsSqlFragment(QStringView sql, TSqlQuoting quoting);

// The kind of every character of sql, read as quoting reads it.
std::vector<TSqlSegmentKind> SqlCharKinds(QStringView sql, TSqlQuoting quoting = TSqlQuoting::Firebird);

// One word of code, with the depth of parentheses it stands in (0: the statement's own level).
struct TSqlWord {
    qsizetype Start = 0;
    qsizetype End = 0;
    int Depth = 0;
};

// Calls onWord(word) for each word of code in order; a callback that returns bool ends the walk
// by returning false. A name written right after ":" (a parameter mark) is no word.
template <typename F>
void ScanSqlWords(QStringView sql, F&& onWord)
{
    int depth = 0;
    ScanSqlSegments(sql, [&](qsizetype from, qsizetype to, TSqlSegmentKind kind) {
        if (kind != TSqlSegmentKind::Code)
            return true;
        qsizetype i = from;
        while (i < to) {
            const QChar c = sql[i];
            if (c == u'(') {
                ++depth;
                ++i;
            } else if (c == u')') {
                --depth;
                ++i;
            } else if (IsSqlNameChar(c)) {
                qsizetype j = i + 1;
                while (j < to && IsSqlNameChar(sql[j]))
                    ++j;
                if (i > from && sql[i - 1] == u':') {
                    i = j;
                    continue;
                }
                const TSqlWord word{i, j, depth};
                if constexpr (std::is_same_v<decltype(onWord(word)), bool>) {
                    if (!onWord(word))
                        return false;
                } else {
                    onWord(word);
                }
                i = j;
            } else {
                ++i;
            }
        }
        return true;
    });
}

// A keyword of one or more words ("FROM", "ORDER BY") found in code.
struct TSqlKeyword {
    qsizetype Start = -1;  // of its first word; -1 when not found
    qsizetype End = -1;    // after its last word
    int Depth = 0;
};

// The first occurrence of keyword (words separated by single blanks; in the text they may be
// separated by any blanks, line ends and comments) at or after from, at parentheses depth depth
// (any depth when negative). Letter case is ignored unless cs is Qt::CaseSensitive.
TSqlKeyword FindSqlKeyword(QStringView sql, QStringView keyword, qsizetype from = 0, int depth = 0,
                           Qt::CaseSensitivity cs = Qt::CaseInsensitive);
// The last such occurrence.
TSqlKeyword FindLastSqlKeyword(QStringView sql, QStringView keyword, int depth = 0,
                               Qt::CaseSensitivity cs = Qt::CaseInsensitive);
// Whether sql has the keyword at that depth.
inline bool HasSqlKeyword(QStringView sql, QStringView keyword, int depth = 0,
                          Qt::CaseSensitivity cs = Qt::CaseInsensitive)
{
    return FindSqlKeyword(sql, keyword, 0, depth, cs).Start >= 0;
}

// Whether sql is an EXECUTE BLOCK: its first two words of code are EXECUTE and BLOCK, in any
// letter case, with any blanks, line ends and comments between them.
bool IsSqlExecuteBlock(QStringView sql);

// The first table after the statement's own FROM (not one inside parentheses, as in
// EXTRACT(YEAR FROM D) or a sub-select), as written: a quoted name with its quotes, a plain name
// with its schema; empty when there is none, when a derived table follows, or when the quoted
// name is not closed.
QString SqlFirstFromTable(QStringView sql);

}  // namespace vt::db
