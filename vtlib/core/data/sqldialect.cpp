#include "vtlib/core/data/sqldialect.h"

#include "platform/db/sqlscan.h"

#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <set>
#include <vector>

namespace vt {

namespace {

// What each character of a text is part of. Rules match only in code, so that the contents of
// string literals, quoted identifiers and comments reach the server as they were written.
constexpr db::TSqlSegmentKind kCode = db::TSqlSegmentKind::Code;
constexpr db::TSqlSegmentKind kLiteral = db::TSqlSegmentKind::Literal;
using Kinds = std::vector<db::TSqlSegmentKind>;

Kinds ScanKinds(const QString& s, db::TSqlQuoting q)
{
    return db::SqlCharKinds(s, q);
}

// The SQL Server rules read names as SQL Server does: [A'B] is a name, not a literal's start.
constexpr db::TSqlQuoting kSqlServer = db::TSqlQuoting::SqlServer;

bool IsIdent(QChar c)
{
    return db::IsSqlNameChar(c);
}

bool InCode(const Kinds& k, qsizetype at, qsizetype len)
{
    for (qsizetype j = at; j < at + len; ++j)
        if (k[j] != kCode)
            return false;
    return true;
}

// The next occurrence of pat at or after from that lies wholly in code and does not continue an
// identifier: FIRST must not match in FIRST_NAME, nor POSITION( in DEPOSITION(. wordEnd also
// keeps a pattern that ends in a letter from matching the start of a longer word.
qsizetype FindWord(const QString& s, const Kinds& k, QStringView pat, qsizetype from,
                   bool wordEnd = true)
{
    const bool startsWord = IsIdent(pat.front());
    const bool endsWord = wordEnd && IsIdent(pat.back());
    for (qsizetype i = s.indexOf(pat, from); i >= 0; i = s.indexOf(pat, i + 1)) {
        if (!InCode(k, i, pat.size()))
            continue;
        if (startsWord && i > 0 && IsIdent(s[i - 1]))
            continue;
        const qsizetype end = i + pat.size();
        if (endsWord && end < s.size() && IsIdent(s[end]))
            continue;
        return i;
    }
    return -1;
}

// Whether the word pat stands in code at i, not continuing an identifier on either side.
bool WordAt(const QString& s, const Kinds& k, qsizetype i, QStringView pat)
{
    const qsizetype end = i + pat.size();
    return QStringView(s).mid(i).startsWith(pat) && InCode(k, i, pat.size())
           && (i == 0 || !IsIdent(s[i - 1])) && (end >= s.size() || !IsIdent(s[end]));
}

// The parenthesis in code that closes the one at open, searching before limit; -1 when none.
qsizetype MatchParen(const QString& s, const Kinds& k, qsizetype open, qsizetype limit)
{
    int depth = 0;
    for (qsizetype i = open; i < limit; ++i) {
        if (k[i] != kCode)
            continue;
        if (s[i] == u'(') {
            ++depth;
        } else if (s[i] == u')') {
            if (--depth == 0)
                return i;
        }
    }
    return -1;
}

// The first code character c between from and to that stands outside any inner parentheses.
qsizetype FindTopLevel(const QString& s, const Kinds& k, QChar c, qsizetype from, qsizetype to)
{
    int depth = 0;
    for (qsizetype i = from; i < to; ++i) {
        if (k[i] != kCode)
            continue;
        if (s[i] == u'(')
            ++depth;
        else if (s[i] == u')')
            --depth;
        else if (depth == 0 && s[i] == c)
            return i;
    }
    return -1;
}

// The first word pat (in code, whole word, followed by white space) between from and to that
// stands outside any inner parentheses.
qsizetype FindTopLevelWord(const QString& s, const Kinds& k, QStringView pat, qsizetype from,
                           qsizetype to)
{
    int depth = 0;
    for (qsizetype i = from; i < to; ++i) {
        if (k[i] != kCode)
            continue;
        const QChar c = s[i];
        if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (depth == 0 && QStringView(s).mid(i).startsWith(pat)
                   && (i == 0 || !IsIdent(s[i - 1])) && i + pat.size() < to
                   && s[i + pat.size()].isSpace()) {
            return i;
        }
    }
    return -1;
}

// Every occurrence of from in code becomes to. A pattern that begins with a blank matches after
// any run of white space (a clause may start a new line); the run is kept when to begins with a
// blank too and goes with the match otherwise.
QString ReplaceCode(const QString& s, db::TSqlQuoting q, QStringView from, QStringView to, bool wordEnd = true)
{
    const bool blank = from.startsWith(u' ');
    const QStringView word = blank ? from.mid(1) : from;
    if (!s.contains(word))
        return s;
    const Kinds k = ScanKinds(s, q);
    QString out;
    qsizetype last = 0;
    bool any = false;
    for (qsizetype i = FindWord(s, k, word, 0, wordEnd); i >= 0;
         i = FindWord(s, k, word, i + word.size(), wordEnd)) {
        qsizetype start = i;
        if (blank) {
            while (start > last && s[start - 1].isSpace() && k[start - 1] == kCode)
                --start;
            if (start == i)
                continue;
        }
        if (!any)
            out.reserve(s.size() + 16);
        any = true;
        out += QStringView(s).mid(last, start - last);
        if (blank && to.startsWith(u' ')) {
            out += QStringView(s).mid(start, i - start);
            out += to.mid(1);
        } else {
            out += to;
        }
        last = i + word.size();
    }
    if (!any)
        return s;
    out += QStringView(s).mid(last);
    return out;
}

// A quoted SQL string: the text between apostrophes, inner apostrophes doubled.
QString Quoted(const QString& s)
{
    QString t = s;
    t.replace(u'\'', QLatin1String("''"));
    return u'\'' + t + u'\'';
}

// A text's lines, each with its own line break, so that rewriting one line leaves the breaks
// inside multi-line string literals as they were.
struct Line {
    qsizetype begin;  // first character
    qsizetype end;    // one past the last character before the line break
    qsizetype next;   // one past the line break
};

std::vector<Line> SplitLines(const QString& s)
{
    std::vector<Line> lines;
    const qsizetype n = s.size();
    qsizetype begin = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (s[i] == u'\n' || s[i] == u'\r') {
            qsizetype next = i + 1;
            if (s[i] == u'\r' && next < n && s[next] == u'\n')
                ++next;
            lines.push_back({begin, i, next});
            begin = next;
            i = next - 1;
        }
    }
    if (begin < n)
        lines.push_back({begin, n, n});
    return lines;
}

const QLatin1String CrLf("\r\n");

// Appends a line of the original text, with its own break or CR LF when it had none.
void AppendLine(QString& out, const QString& s, const Line& line, const QString& content)
{
    out += content;
    if (line.next > line.end)
        out += QStringView(s).mid(line.end, line.next - line.end);
    else
        out += CrLf;
}

// Where a line's text starts after its leading white space; line.end for a blank line.
qsizetype FirstNonBlank(const QString& s, const Line& line)
{
    qsizetype t = line.begin;
    while (t < line.end && s[t].isSpace())
        ++t;
    return t;
}

struct GenCall {
    qsizetype prefix;  // where the "!" or "#d" before the call starts; start when there is none
    qsizetype start;   // where GEN_ID( starts
    qsizetype close;   // its closing parenthesis
    bool bang;         // "!" before the call: one number per row of an INSERT ... SELECT
    int digit;         // the d of "#d" before the call, -1 without
    QString name;      // as written
    QString step;      // as written, blanks kept
};

// The GEN_ID calls of one INSERT line. "!" and "#d" before a call belong to it, so the word
// boundary is checked before them.
std::vector<GenCall> GeneratorCalls(const QString& s, const Kinds& k, const Line& line)
{
    std::vector<GenCall> calls;
    const QStringView pat = u"GEN_ID(";
    for (qsizetype i = s.indexOf(pat, line.begin); i >= 0 && i < line.end;
         i = s.indexOf(pat, i + 1)) {
        if (!InCode(k, i, pat.size()))
            continue;
        GenCall c{i, i, -1, false, -1, {}, {}};
        if (i > line.begin && s[i - 1] == u'!') {
            c.bang = true;
            c.prefix = i - 1;
        } else if (i - 2 >= line.begin && s[i - 1] >= u'0' && s[i - 1] <= u'9'
                   && s[i - 2] == u'#') {
            c.digit = s[i - 1].unicode() - u'0';
            c.prefix = i - 2;
        } else if (i > 0 && IsIdent(s[i - 1])) {
            continue;
        }
        const qsizetype open = i + pat.size() - 1;
        c.close = MatchParen(s, k, open, line.end);
        if (c.close < 0)
            continue;
        const qsizetype comma = FindTopLevel(s, k, u',', open + 1, c.close);
        if (comma < 0)
            continue;
        c.name = s.mid(open + 1, comma - open - 1);
        c.step = s.mid(comma + 1, c.close - comma - 1);
        calls.push_back(c);
        i = c.close;
    }
    return calls;
}

const QLatin1String RowNumberPrefix(
    "ROW_NUMBER() OVER (ORDER BY (SELECT TOP 1 DATABASE_ID FROM SYS.DATABASES)) + ");

}  // namespace

bool IsSqlServerDriver(const QString& ADriverId)
{
    return ADriverId.compare(QLatin1String("MSSQL"), Qt::CaseInsensitive) == 0;
}

bool IsFirebirdDriver(const QString& ADriverId)
{
    return ADriverId.compare(QLatin1String("IB"), Qt::CaseInsensitive) == 0;
}

int SqlEngineMajorVersion(const QString& ADBEngineVersion)
{
    bool ok = false;
    const int v = ADBEngineVersion.left(2).toInt(&ok);
    return ok ? v : 0;
}

QString SqlGeneratorSelects(const QString& ASql, db::TSqlQuoting AQuoting)
{
    const QStringView pat = u"GEN_ID(";
    if (!ASql.contains(pat))
        return ASql;
    const Kinds k = ScanKinds(ASql, AQuoting);
    QString out;
    qsizetype last = 0;
    // The word boundary skips SP_GEN_ID( of calls already rewritten, and the search goes on
    // after them: one rewritten call must not keep later ones in their raw form.
    for (qsizetype i = FindWord(ASql, k, pat, 0); i >= 0; i = FindWord(ASql, k, pat, i + 1)) {
        const qsizetype open = i + pat.size() - 1;
        const qsizetype close = MatchParen(ASql, k, open, ASql.size());
        if (close < 0)
            continue;
        const qsizetype comma = FindTopLevel(ASql, k, u',', open + 1, close);
        if (comma < 0)
            continue;
        out += QStringView(ASql).mid(last, i - last);
        out += QLatin1String("(SELECT GEN_VALUE FROM SP_GEN_ID(");
        // The name is quoted as the procedure's argument; blanks around it are not part of it.
        out += Quoted(ASql.mid(open + 1, comma - open - 1).trimmed());
        out += QStringView(ASql).mid(comma, close - comma);
        out += QLatin1String("))");
        last = close + 1;
        i = close;
    }
    if (last == 0)
        return ASql;
    out += QStringView(ASql).mid(last);
    return out;
}

namespace {

// The text holds "D(", "T(" or "N1", one of which each Firebird form holds ("GEN_ID(",
// "LEFT JOIN1", "GM_FISNOURET("); most statements hold none. One pass, cheaper than a search
// for each form.
bool MayHoldFirebirdForm(const QString& ASql)
{
    const QChar* p = ASql.constData();
    for (qsizetype i = 1; i < ASql.size(); ++i) {
        const char16_t c = p[i].unicode();
        const char16_t b = p[i - 1].unicode();
        if ((c == u'(' && (b == u'D' || b == u'T')) || (c == u'1' && b == u'N'))
            return true;
    }
    return false;
}

}  // namespace

QString SqlFirebirdForms(const QString& ASql, db::TSqlQuoting AQuoting)
{
    if (!MayHoldFirebirdForm(ASql))
        return ASql;
    QString s = ReplaceCode(ASql, AQuoting, u"LEFT JOIN1", u"LEFT JOIN");
    s = ReplaceCode(s, AQuoting, u"!GEN_ID(", u"GEN_ID(");
    s = ReplaceCode(s, AQuoting, u"#3GEN_ID(", u"GEN_ID(");
    s = ReplaceCode(s, AQuoting, u"GM_FISNOURET(", u"(SELECT FIS_NO FROM FISNO_URET(");
    return SqlGeneratorSelects(s, AQuoting);
}

QString SqlServerWords(const QString& ASql)
{
    static const struct {
        const char16_t* from;
        const char16_t* to;
    } table[] = {
        {u" FROM RDB$DATABASE", u""},
        {u"SAYIYUVARLA(", u"dbo.SAYIYUVARLA1("},
        {u"TELEFONDUZENLE(", u"dbo.TELEFONDUZENLE1("},
        {u" FIRST", u" TOP"},
        {u"LEFT JOIN1", u"OUTER APPLY"},
        {u"||", u"+"},
        {u"STARTING WITH", u"LIKE"},
        {u"ANALIZGUNBUL(", u"dbo.ANALIZGUNBUL1("},
        {u"ANALIZGUNBULSIRA(", u"dbo.ANALIZGUNBULSIRA1("},
        {u"MAXMINVAL(", u"dbo.MAXMINVAL1("},
        {u"ENDECRYPT(", u"dbo.ENDECRYPT1("},
        {u"NUMARAURET(", u"dbo.NUMARAURET1("},
        // Every occurrence: a script may hold several recursive queries, and SQL Server knows
        // no RECURSIVE at all.
        {u"WITH RECURSIVE ", u"WITH "},
        {u"POSITION(", u"CHARINDEX("},
    };
    QString s = ASql;
    for (const auto& row : table)
        s = ReplaceCode(s, kSqlServer, row.from, row.to);
    return s;
}

QString SqlServerGeneratorInserts(const QString& ASql, int AEngineMajor, bool AUseSequences)
{
    const QStringView insertInto = u"INSERT INTO";
    if (!ASql.contains(insertInto))
        return ASql;
    const Kinds k = ScanKinds(ASql, kSqlServer);
    if (FindWord(ASql, k, insertInto, 0) < 0)
        return ASql;
    const bool sequences = AUseSequences && AEngineMajor >= 11;
    const std::vector<Line> lines = SplitLines(ASql);

    QString body;
    body.reserve(ASql.size() + 128);
    std::set<int> used;  // the @GEN_VALUEn numbers the rewrite uses
    for (const Line& line : lines) {
        const qsizetype t = FirstNonBlank(ASql, line);
        const bool isInsert = t + insertInto.size() <= line.end && WordAt(ASql, k, t, insertInto);
        const std::vector<GenCall> calls =
            isInsert ? GeneratorCalls(ASql, k, line) : std::vector<GenCall>{};
        if (calls.empty()) {
            AppendLine(body, ASql, line, ASql.mid(line.begin, line.end - line.begin));
            continue;
        }
        // Each call of a line gets its own variable: two calls filling one variable would give
        // both columns the value of one counter. A "#d" before a call chooses its number; the
        // other calls take 2, or the lowest number that no call of the line has chosen.
        std::set<int> taken;
        for (const GenCall& c : calls)
            if (c.digit >= 0)
                taken.insert(c.digit);
        QStringList execs;
        QString content;
        qsizetype last = line.begin;
        for (const GenCall& c : calls) {
            QString text;
            if (sequences) {
                content += QStringView(ASql).mid(last, c.prefix - last);
                content += QString(c.start - c.prefix, u' ');
                if (c.step.trimmed() != QLatin1String("0"))
                    text = QLatin1String("NEXT VALUE FOR ") + c.name;
                else
                    text = QLatin1String("(SELECT TRY_CONVERT(BIGINT, current_value) AS v FROM "
                                         "sys.sequences WHERE name = ")
                           + Quoted(c.name.trimmed()) + QLatin1String(") ");
                execs.prepend(QLatin1String("EXECUTE SP_GEN_ID @GEN_NAME=") + c.name
                              + QLatin1String(", @INCREMENT=0, @GEN_VALUE = @GEN_VALUE2 OUTPUT"));
                used.insert(2);
            } else {
                int n = c.digit;
                if (n < 0) {
                    n = 2;
                    while (taken.count(n))
                        ++n;
                }
                taken.insert(n);
                used.insert(n);
                content += QStringView(ASql).mid(last, c.prefix - last);
                const QString var = QLatin1String("@GEN_VALUE") + QString::number(n);
                text = c.bang ? RowNumberPrefix + var : var;
                execs.prepend(QLatin1String("EXECUTE SP_GEN_ID @GEN_NAME=") + c.name
                              + QLatin1String(",@INCREMENT=") + c.step
                              + QLatin1String(",@GEN_VALUE=") + var + QLatin1String(" OUTPUT"));
            }
            content += text;
            last = c.close + 1;
        }
        content += QStringView(ASql).mid(last, line.end - last);
        for (const QString& e : execs)
            body += e + CrLf;
        AppendLine(body, ASql, line, content);
    }

    // A text that begins with its own DECLARE gets no declaration line, as scripts rely on;
    // the variables a rewritten call uses are still declared unless the text declares them.
    const bool ownDeclare = ASql.startsWith(QLatin1String("DECLARE"));
    QString missing;
    for (int n : used) {
        const QString decl =
            QLatin1String("@GEN_VALUE") + QString::number(n) + QLatin1String(" BIGINT");
        if ((ownDeclare || (n != 2 && n != 3)) && !ASql.contains(decl))
            missing += u',' + decl;
    }
    QString head;
    if (!ownDeclare)
        head = QLatin1String("DECLARE @GEN_VALUE2 BIGINT,@GEN_VALUE3 BIGINT") + missing + CrLf;
    else if (!missing.isEmpty())
        head = QLatin1String("DECLARE ") + missing.mid(1) + CrLf;
    return head + body;
}

QString SqlServerExtract(const QString& ASql)
{
    const QStringView pat = u"EXTRACT(";
    if (!ASql.contains(pat))
        return ASql;
    const Kinds k = ScanKinds(ASql, kSqlServer);
    QString out;
    qsizetype last = 0;
    for (qsizetype i = FindWord(ASql, k, pat, 0); i >= 0; i = FindWord(ASql, k, pat, i + 1)) {
        const qsizetype open = i + pat.size() - 1;
        const qsizetype close = MatchParen(ASql, k, open, ASql.size());
        if (close < 0)
            continue;
        const qsizetype from = FindTopLevelWord(ASql, k, u"FROM", open + 1, close);
        if (from < 0)
            continue;
        const QString part = ASql.mid(open + 1, from - open - 1).trimmed().toUpper();
        const QString expr = ASql.mid(from + 4, close - from - 4).trimmed();
        QString text;
        if (part == QLatin1String("DAY") || part == QLatin1String("MONTH")
            || part == QLatin1String("YEAR"))
            text = part + u'(' + expr + u')';
        else if (part == QLatin1String("HOUR") || part == QLatin1String("WEEKDAY")
                 || part == QLatin1String("MINUTE"))
            text = QLatin1String("DATEPART(") + part + QLatin1String(", ") + expr + u')';
        else
            continue;  // no SQL Server form: left for the server to report, never dropped
        out += QStringView(ASql).mid(last, i - last);
        out += text;
        last = close + 1;
        i = close;
    }
    if (last == 0)
        return ASql;
    out += QStringView(ASql).mid(last);
    return out;
}

QString SqlServerSubstring(const QString& ASql)
{
    const QStringView pat = u"SUBSTRING(";
    if (!ASql.contains(pat))
        return ASql;
    QString s = ASql;
    // Left to right, each call on its own: an outer call's FROM and FOR stand after its inner
    // calls, so rewriting the outer one first leaves the inner ones where they were.
    for (qsizetype i = 0;;) {
        const Kinds k = ScanKinds(s, kSqlServer);
        i = FindWord(s, k, pat, i);
        if (i < 0)
            break;
        const qsizetype open = i + pat.size() - 1;
        i = open + 1;
        const qsizetype close = MatchParen(s, k, open, s.size());
        if (close < 0)
            continue;
        const qsizetype from = FindTopLevelWord(s, k, u"FROM", open + 1, close);
        if (from < 0)
            continue;
        const qsizetype forAt = FindTopLevelWord(s, k, u"FOR", from + 4, close);
        if (forAt >= 0)
            s.replace(forAt, 4, u',');
        s.replace(from, 5, u',');
    }
    return s;
}

QString SqlServerNames(const QString& ASql)
{
    QString s = ASql;
    if (s.contains(QLatin1String("PTMP_"))) {
        // Temporary tables are also named inside literals (OBJECT_ID('tempdb..PTMP_X')), so this
        // one rule reaches into them; comments and quoted identifiers stay as written.
        const Kinds k = ScanKinds(s, kSqlServer);
        QString out;
        qsizetype last = 0;
        for (qsizetype i = s.indexOf(QLatin1String("PTMP_")); i >= 0;
             i = s.indexOf(QLatin1String("PTMP_"), i + 5)) {
            if ((k[i] != kCode && k[i] != kLiteral) || (i > 0 && IsIdent(s[i - 1])))
                continue;
            out += QStringView(s).mid(last, i - last);
            out += QLatin1String("##");
            last = i + 5;
        }
        if (last > 0) {
            out += QStringView(s).mid(last);
            s = out;
        }
    }
    s = ReplaceCode(s, kSqlServer, u"EXECUTE PROCEDURE", u"EXEC");
    s = ReplaceCode(s, kSqlServer, u"STRLEN(", u"LEN(");
    s = ReplaceCode(s, kSqlServer, u"CHAR_LENGTH(", u"LEN(");
    return ReplaceCode(s, kSqlServer, u"AS TIMESTAMP)", u"AS DATETIME)");
}

QString SqlServerUnicodeLiterals(const QString& ASql)
{
    QString out;
    if (ASql.contains(u'\'')) {
        const Kinds k = ScanKinds(ASql, kSqlServer);
        out.reserve(ASql.size() + 16);
        for (qsizetype i = 0; i < ASql.size(); ++i) {
            const bool opens =
                ASql[i] == u'\'' && k[i] == kLiteral && (i == 0 || k[i - 1] != kLiteral);
            if (opens) {
                // An N of its own before the quote is the prefix; the last letter of a word
                // written against the quote (THEN'x') is not, and the prefix must not join it.
                const QChar before = i > 0 && k[i - 1] == kCode ? ASql[i - 1] : QChar(u' ');
                const bool hasPrefix = (before == u'N' || before == u'n')
                                       && (i < 2 || !IsIdent(ASql[i - 2]));
                if (!hasPrefix)
                    out += IsIdent(before) ? QLatin1String(" N") : QLatin1String("N");
            }
            out += ASql[i];
        }
    } else {
        out = ASql;
    }
    return ReplaceCode(out, kSqlServer, u" VARCHAR(", u" NVARCHAR(");
}

QString SqlServerDocumentNumbers(const QString& ASql)
{
    const QStringView pat = u"GM_FISNOURET(";
    if (!ASql.contains(pat))
        return ASql;
    const Kinds k = ScanKinds(ASql, kSqlServer);
    if (FindWord(ASql, k, pat, 0) < 0)
        return ASql;
    QString body;
    int most = 0;  // the most calls in one line
    for (const Line& line : SplitLines(ASql)) {
        QString content;
        QStringList execs;
        qsizetype last = line.begin;
        int count = 0;
        for (qsizetype i = FindWord(ASql, k, pat, line.begin); i >= 0 && i < line.end;
             i = FindWord(ASql, k, pat, i + 1)) {
            const qsizetype open = i + pat.size() - 1;
            const qsizetype close = MatchParen(ASql, k, open, line.end);
            if (close < 0)
                continue;
            // The Firebird form is GM_FISNOURET(type)): the second parenthesis closes the
            // select that the Firebird rewrite opens, and goes with the call.
            qsizetype end = close + 1;
            qsizetype j = end;
            while (j < line.end && ASql[j].isSpace())
                ++j;
            if (j < line.end && ASql[j] == u')' && k[j] == kCode)
                end = j + 1;
            // Several calls in one line each get their own variable, so that two documents
            // do not share one number.
            ++count;
            const QString var = count == 1 ? QStringLiteral("@GM_FISNO")
                                           : QLatin1String("@GM_FISNO") + QString::number(count);
            execs += QLatin1String("EXECUTE FISNO_URET @FISTIPI=")
                     + ASql.mid(open + 1, close - open - 1) + QLatin1String(",@FIS_NO=") + var
                     + QLatin1String(" OUTPUT");
            content += QStringView(ASql).mid(last, i - last);
            content += var;
            last = end;
            i = end - 1;
        }
        most = std::max(most, count);
        content += QStringView(ASql).mid(last, line.end - last);
        for (const QString& e : execs)
            body += e + CrLf;
        AppendLine(body, ASql, line, content);
    }
    QString head;
    if (!ASql.contains(QLatin1String("DECLARE @GM_FISNO")))
        head = QLatin1String("DECLARE @GM_FISNO BIGINT;") + CrLf;
    for (int n = 2; n <= most; ++n) {
        const QString decl =
            QLatin1String("DECLARE @GM_FISNO") + QString::number(n) + QLatin1String(" BIGINT;");
        if (!ASql.contains(decl))
            head += decl + CrLf;
    }
    return head + body;
}

QString TranslateSqlDialect(const QString& ASql, const QString& ADriverId, int AEngineMajor,
                            const TSqlDialectOptions& AOptions)
{
    if (!AOptions.SqlTranslateEnabled)
        return ASql;
    QString s;
    if (!IsSqlServerDriver(ADriverId)) {
        s = SqlFirebirdForms(ASql, db::SqlQuotingOfDriver(ADriverId));
    } else {
        s = SqlServerWords(ASql);
        s = SqlServerGeneratorInserts(s, AEngineMajor, AOptions.SqlUseSequences);
        s = SqlServerExtract(s);
        s = SqlServerSubstring(s);
        s = SqlServerNames(s);
        if (AOptions.SqlUnicodeLiterals)
            s = SqlServerUnicodeLiterals(s);
        s = SqlServerDocumentNumbers(s);
    }
    return SqlResolveMarkers(s, ADriverId);
}

QString TranslateQuerySql(const QString& ASql, const QString& ADriverId, int AEngineMajor,
                          const TSqlDialectOptions& AOptions)
{
    if (!IsFirebirdDriver(ADriverId))
        return TranslateSqlDialect(ASql, ADriverId, AEngineMajor, AOptions);
    return TranslateSqlDialect(SqlDropRemovalMarkers(ASql, db::SqlQuotingOfDriver(ADriverId)), ADriverId,
                               AEngineMajor, AOptions);
}

QString TranslateSqlParamValue(const QString& AValue, const QString& ADriverId,
                               const TSqlDialectOptions& AOptions)
{
    if (!AOptions.SqlTranslateEnabled)
        return AValue;
    return SqlResolveValueMarkers(AValue, ADriverId);
}

}  // namespace vt
