#pragma once
// SQL texts written the awkward ways users write them, with what each reader of SQL text in the
// program must make of them. The data layer's tests run the table through the parameter marks,
// the leading keyword, the script splitter and the update table; the dialect rewrite and the
// helper component's text builders run it through theirs. Every reader goes through the one
// scanner of sqlscan.h, so that they all agree on where code stops.

#include <QList>
#include <QString>
#include <QStringList>

namespace vt::db::test {

struct TAwkwardSql {
    const char* Name;
    QString Sql;
    QStringList Marks;      // the parameter names, in order of first use
    QString Leading;        // the leading keyword
    QString FromTable;      // the first table after the statement's own FROM
    QStringList Commands;   // the commands of the text as a script with ";"
    QList<int> CommandLines;  // the line each command starts on
    bool RowLimit;          // the word FIRST, TOP or ROWS stands in code
};

inline QList<TAwkwardSql> AwkwardSql()
{
    using namespace Qt::StringLiterals;
    return {
        {"CommentHoldsQuoteAndMark", u"SELECT KOD -- it's :X\nFROM STOK WHERE A = :A"_s, {u"A"_s}, u"SELECT"_s,
         u"STOK"_s, {u"SELECT KOD -- it's :X\nFROM STOK WHERE A = :A"_s}, {1}, false},
        // A line comment ends at a lone CR as at LF: what follows is code again.
        {"CommentEndsAtCarriageReturn", u"SELECT KOD -- a; b\rFROM STOK WHERE B = :B; DELETE FROM T"_s, {u"B"_s},
         u"SELECT"_s, u"STOK"_s, {u"SELECT KOD -- a; b\rFROM STOK WHERE B = :B"_s, u"DELETE FROM T"_s}, {1, 2}, false},
        {"CarriageReturnLines", u"SELECT 1 FROM A;\rSELECT 2 FROM B;\r\rSELECT :C FROM D"_s, {u"C"_s}, u"SELECT"_s,
         u"A"_s, {u"SELECT 1 FROM A"_s, u"SELECT 2 FROM B"_s, u"SELECT :C FROM D"_s}, {1, 2, 4}, false},
        {"QuotesHoldComments", u"SELECT '--' || :P, '/*' FROM \"MY TABLE\" WHERE X = ';'"_s, {u"P"_s}, u"SELECT"_s,
         u"\"MY TABLE\""_s, {u"SELECT '--' || :P, '/*' FROM \"MY TABLE\" WHERE X = ';'"_s}, {1}, false},
        {"DoubledQuotes", u"SELECT 'it''s -- :NO' FROM \"A\"\"B\" WHERE C = :C"_s, {u"C"_s}, u"SELECT"_s,
         u"\"A\"\"B\""_s, {u"SELECT 'it''s -- :NO' FROM \"A\"\"B\" WHERE C = :C"_s}, {1}, false},
        {"NamesHoldKeywords", u"SELECT FIRSTNAME, ORDER_NO, FROMDATE FROM KISI_FROM WHERE TOPLAM > :ROWSX"_s,
         {u"ROWSX"_s}, u"SELECT"_s, u"KISI_FROM"_s,
         {u"SELECT FIRSTNAME, ORDER_NO, FROMDATE FROM KISI_FROM WHERE TOPLAM > :ROWSX"_s}, {1}, false},
        {"QuotedNamesAreKeywords", u"SELECT \"FROM\", \"it's\" FROM \"ORDER\" ORDER BY 1"_s, {}, u"SELECT"_s,
         u"\"ORDER\""_s, {u"SELECT \"FROM\", \"it's\" FROM \"ORDER\" ORDER BY 1"_s}, {1}, false},
        {"BlockCommentsAroundCommands", u"/* FROM X; */ SELECT A FROM B /* ; :Q */ ; SELECT 2 FROM C"_s, {},
         u"SELECT"_s, u"B"_s, {u"SELECT A FROM B /* ; :Q */"_s, u"SELECT 2 FROM C"_s}, {1, 1}, false},
        {"FromInsideParentheses", u"SELECT EXTRACT(YEAR FROM D), (SELECT MAX(X) FROM U) FROM V ROWS 5"_s, {},
         u"SELECT"_s, u"V"_s, {u"SELECT EXTRACT(YEAR FROM D), (SELECT MAX(X) FROM U) FROM V ROWS 5"_s}, {1}, true},
        {"RowLimitWord", u"SELECT FIRST 10 KOD FROM dbo.STOK\r\nORDER BY KOD"_s, {}, u"SELECT"_s, u"dbo.STOK"_s,
         {u"SELECT FIRST 10 KOD FROM dbo.STOK\r\nORDER BY KOD"_s}, {1}, true},
        {"RowLimitOnlyInLiteralAndComment", u"SELECT KOD FROM STOK WHERE ADI = ' FIRST ' -- TOP 5\n"_s, {},
         u"SELECT"_s, u"STOK"_s, {u"SELECT KOD FROM STOK WHERE ADI = ' FIRST ' -- TOP 5"_s}, {1}, false},
        // An unclosed literal, quoted name or comment runs to the end of the text.
        {"UnclosedLiteral", u"SELECT A FROM T WHERE B = 'it; :X"_s, {}, u"SELECT"_s, u"T"_s,
         {u"SELECT A FROM T WHERE B = 'it; :X"_s}, {1}, false},
        {"UnclosedQuotedName", u"SELECT A FROM \"T; WHERE :Y"_s, {}, u"SELECT"_s, QString(),
         {u"SELECT A FROM \"T; WHERE :Y"_s}, {1}, false},
        {"UnclosedBlockComment", u"( SELECT A FROM T /* ; :Z"_s, {}, u"SELECT"_s, QString(),
         {u"( SELECT A FROM T /* ; :Z"_s}, {1}, false},
    };
}

}  // namespace vt::db::test
