/*
 * Helpers that find the clauses of a list query with the SQL scanner and edit its lines. They
 * check whether the text has a row limit, remove the ORDER BY clause or a GROUP BY line, find the
 * line of a clause's last occurrence, check whether FROM opens with a subquery, and give the name
 * a select item carries outside the statement. The scanning works on the lines joined into one
 * text (TSatirlar), so a clause that spans lines is still found. Each found position is mapped
 * back to its line before any line changes. Each editing function builds its joined text afresh
 * from the current lines, so it sees the edits of earlier calls.
 */
#include "vtlib/genel/vtgenelcmp_sqlyapi.h"

#include "platform/db/sqlscan.h"
#include "platform/rtl/stringlist.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>

namespace vt::genel {

namespace {

using namespace Qt::StringLiterals;
using db::TSqlSegmentKind;

// The lines joined by LF, with where each begins, so that positions found in the text map back.
struct TSatirlar {
    QString Text;
    // Baslar[i] is where line i begins in Text. For the lines "SELECT A FROM T" and "ORDER BY A"
    // it is [0, 16].
    QList<qsizetype> Baslar;

    explicit TSatirlar(const TStringList& ALines)
    {
        for (int i = 0; i < ALines.Count(); ++i) {
            if (i > 0)
                Text += u'\n';
            Baslar.append(Text.size());
            Text += ALines[i];
        }
    }

    // A linear search for the last line that begins at or before APos. An LF maps to the line it
    // ends: with the example, SatirOf(15) is 0 and SatirOf(16) is 1. An empty list gives 0.
    int SatirOf(qsizetype APos) const
    {
        int satir = 0;
        while (satir + 1 < Baslar.size() && Baslar[satir + 1] <= APos)
            ++satir;
        return satir;
    }
};

// The end of the ORDER BY clause that begins its words at AFrom: the end of the statement, a ";"
// or a parenthesis that closes the level, or a ROWS, FOR or WITH of the level that follows the
// clause (ROWS after an OFFSET belongs to the clause).
qsizetype SiralamaSonu(QStringView AText, qsizetype AFrom)
{
    qsizetype end = AText.size();
    // depth counts the parentheses opened inside the clause. A ")" that takes it below 0 closes
    // the level the clause belongs to, such as the ORDER BY of a derived table.
    int depth = 0;
    bool offset = false;
    // The scanner's positions are relative to AFrom and are shifted back. Literals, quoted names
    // and comments are passed over.
    db::ScanSqlSegments(AText.mid(AFrom), [&](qsizetype a, qsizetype b, TSqlSegmentKind kind) {
        if (kind != TSqlSegmentKind::Code)
            return true;
        for (qsizetype i = AFrom + a; i < AFrom + b; ++i) {
            const QChar c = AText[i];
            if (c == u'(') {
                ++depth;
            } else if (c == u')') {
                if (--depth < 0) {
                    end = i;
                    return false;
                }
            } else if (c == u';' && depth == 0) {
                end = i;
                return false;
            } else if (db::IsSqlNameChar(c) && (i == 0 || !db::IsSqlNameChar(AText[i - 1]))) {
                qsizetype j = i + 1;
                while (j < AFrom + b && db::IsSqlNameChar(AText[j]))
                    ++j;
                const QStringView word = AText.mid(i, j - i);
                if (depth == 0) {
                    const auto is = [&](QStringView w) { return word.compare(w, Qt::CaseInsensitive) == 0; };
                    // In OFFSET ... ROWS FETCH ..., the ROWS belongs to the clause, so it does not
                    // end it.
                    if (is(u"OFFSET") || is(u"FETCH"))
                        offset = true;
                    else if ((is(u"ROWS") && !offset) || is(u"FOR") || is(u"WITH")) {
                        end = i;
                        return false;
                    }
                }
                i = j - 1;
            }
        }
        return true;
    });
    return end;
}

// Whether the text of a line, apart from blanks, is empty.
bool Bos(QStringView AText)
{
    return AText.trimmed().isEmpty();
}

}  // namespace

bool SQLKelimeVar(const QString& SQLStr, const QStringList& Kelimeler)
{
    for (const QString& kelime : Kelimeler)
        if (db::FindSqlKeyword(SQLStr, kelime, 0, -1, Qt::CaseSensitive).Start >= 0)
            return true;
    return false;
}

bool IsSQLSinirli(const QString& SQLStr, TDatabaseType ADatabaseType)
{
    return ADatabaseType == dbtSQLServer ? SQLKelimeVar(SQLStr, {u"TOP"_s})
                                         : SQLKelimeVar(SQLStr, {u"FIRST"_s, u"ROWS"_s});
}

bool SiralamaSil(TStringList& ALines)
{
    const TSatirlar satirlar(ALines);
    const QStringView text(satirlar.Text);
    // Only the first ORDER BY in code is removed. When there is none, false is returned and the
    // lines are left unchanged.
    const db::TSqlKeyword order = db::FindSqlKeyword(text, u"ORDER BY");
    if (order.Start < 0)
        return false;
    const qsizetype start = order.Start;
    const qsizetype end = SiralamaSonu(text, order.End);
    const int ilk = satirlar.SatirOf(start);
    // end - 1 is the clause's last character. When the clause stops at the first character of a
    // line (a ROWS that starts it), that character is the LF before it, so the following line is
    // not touched.
    const int son = satirlar.SatirOf(qMax(start, end - 1));
    // From the last line up, so that the indexes of the lines above stay.
    for (int i = son; i >= ilk; --i) {
        const QString line = ALines[i];
        const qsizetype bas = satirlar.Baslar[i];
        // sol and sag are the parts of the line before and after the clause. Lines wholly inside
        // the clause have neither and are deleted. Example: "FROM T ORDER BY A" keeps "FROM T".
        const QString sol = start > bas ? line.left(start - bas) : QString();
        const QString sag = end < bas + line.size() ? line.mid(end - bas) : QString();
        if (Bos(sol) && Bos(sag)) {
            ALines.Delete(i);
            continue;
        }
        QString kalan = Bos(sag) ? sol : sol + sag;
        // Trailing blanks are chopped only when nothing follows the clause on the line. When text
        // follows, sol keeps its blank before sag.
        while (!kalan.isEmpty() && kalan.back().isSpace() && Bos(sag))
            kalan.chop(1);
        ALines.SetStrings(i, kalan);
    }
    return true;
}

bool GruplamaSatiriSil(TStringList& ALines)
{
    const TSatirlar satirlar(ALines);
    const QStringView text(satirlar.Text);
    for (qsizetype from = 0;;) {
        const db::TSqlKeyword group = db::FindSqlKeyword(text, u"GROUP BY", from);
        if (group.Start < 0)
            return false;
        const int satir = satirlar.SatirOf(group.Start);
        // Only a line that begins with "GROUP BY", in capitals with one blank, is deleted, and
        // only that line: a following line holding the grouped columns stays. A GROUP BY found
        // elsewhere makes the search go on after it.
        if (group.Start == satirlar.Baslar[satir] && ALines[satir].startsWith(u"GROUP BY"_s)) {
            ALines.Delete(satir);
            return true;
        }
        from = group.End;
    }
}

int SonCumleSatiri(const TStringList& ALines, const QString& AKelime)
{
    const TSatirlar satirlar(ALines);
    const db::TSqlKeyword k = db::FindLastSqlKeyword(satirlar.Text, AKelime);
    // The result is -1 when AKelime is not found in code.
    return k.Start < 0 ? -1 : satirlar.SatirOf(k.Start);
}

bool FromAltSorgu(const QString& SQLStr)
{
    const db::TSqlKeyword from = db::FindSqlKeyword(SQLStr, u"FROM");
    if (from.Start < 0)
        return false;
    bool alt = false;
    // Comments after FROM are skipped, and a literal or quoted name stops the scan with false. The
    // first non-blank code character decides: "(" means the FROM list opens with a derived table.
    db::ScanSqlSegments(QStringView(SQLStr).mid(from.End), [&](qsizetype a, qsizetype b, TSqlSegmentKind kind) {
        if (kind == TSqlSegmentKind::Comment)
            return true;
        if (kind != TSqlSegmentKind::Code)
            return false;
        for (qsizetype i = from.End + a; i < from.End + b; ++i) {
            if (SQLStr[i].isSpace())
                continue;
            alt = SQLStr[i] == u'(';
            return false;
        }
        return true;
    });
    return alt;
}

qsizetype IlkFromYeri(const QString& ALine)
{
    // The result is negative when the line holds no FROM in code.
    return db::FindSqlKeyword(ALine, u"FROM").Start;
}

QString DisKolonAdi(const QString& SQLStr, const QString& AKod)
{
    const QString distinct = u"DISTINCT "_s;
    // For "DISTINCT S.KOD" the result is "DISTINCT " followed by the name found for S.KOD.
    if (AKod.startsWith(distinct, Qt::CaseInsensitive))
        return distinct + DisKolonAdi(SQLStr, AKod.mid(distinct.size()).trimmed());
    if (AKod == u"*"_s)
        return AKod;
    const qsizetype nokta = AKod.lastIndexOf(u'.');
    // The fallback name is the part after the last ".", so "KOD" for "S.KOD".
    QString ad = nokta < 0 ? AKod : AKod.mid(nokta + 1);

    // The select list of the statement's own first SELECT, item by item.
    const db::TSqlKeyword select = db::FindSqlKeyword(SQLStr, u"SELECT");
    const db::TSqlKeyword from = db::FindSqlKeyword(SQLStr, u"FROM", qMax<qsizetype>(select.End, 0));
    if (select.Start < 0 || from.Start < 0)
        return ad;
    QStringList items;
    qsizetype itemStart = select.End;
    int depth = 0;
    const QStringView list = QStringView(SQLStr).mid(select.End, from.Start - select.End);
    // The select list is split at commas outside parentheses and literals, so "COALESCE(A,B) X"
    // stays one item.
    db::ScanSqlSegments(list, [&](qsizetype a, qsizetype b, TSqlSegmentKind kind) {
        if (kind != TSqlSegmentKind::Code)
            return;
        for (qsizetype i = select.End + a; i < select.End + b; ++i) {
            const QChar c = SQLStr[i];
            if (c == u'(')
                ++depth;
            else if (c == u')')
                --depth;
            else if (c == u',' && depth == 0) {
                items.append(SQLStr.mid(itemStart, i - itemStart));
                itemStart = i + 1;
            }
        }
    });
    items.append(SQLStr.mid(itemStart, from.Start - itemStart));
    const QString kod = AKod.simplified();
    // The row limit and DISTINCT before the first item are no part of it.
    static const QRegularExpression limit(
        QStringLiteral("^(?:(?:FIRST|SKIP|TOP)\\s+(?:\\d+|\\([^)]*\\))\\s+|(?:DISTINCT|ALL)\\s+)*"),
        QRegularExpression::CaseInsensitiveOption);
    // Example: "FIRST 10 DISTINCT S.KOD AS K" becomes "S.KOD AS K".
    items[0] = items[0].simplified().remove(limit);
    for (const QString& item : items) {
        // "expr AS alias" or "expr alias", the expression written as the caller names it.
        const QString text = item.simplified();
        // The item must begin with the code, blanks collapsed and case ignored, followed by a
        // blank or nothing, so S.KOD does not match "S.KODU".
        if (!text.startsWith(kod, Qt::CaseInsensitive))
            continue;
        QString rest = text.mid(kod.size());
        if (!rest.isEmpty() && !rest.front().isSpace())
            continue;
        rest = rest.trimmed();
        if (rest.startsWith(u"AS "_s, Qt::CaseInsensitive))
            rest = rest.mid(3).trimmed();
        // The first matching item decides. "S.KOD AS STOKKOD" or "S.KOD STOKKOD" gives STOKKOD,
        // while "S.KOD" or "S.KOD + 1 AS X" keeps the fallback name.
        if (!rest.isEmpty() && !rest.contains(u' '))
            ad = rest;
        break;
    }
    return ad;
}

}  // namespace vt::genel
