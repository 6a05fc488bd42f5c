#pragma once
// What the SQL text builders of the helper component read of a list query's structure: row
// limits, the ordering clause, the select list, a derived table after FROM. All of it is read
// with the data layer's SQL scanner, so that words in string literals, quoted names and comments,
// and words inside longer names, never count.

#include "vtlib/genel/vtgeneltypes.h"

#include <QString>
#include <QStringList>

namespace vt {

class TStringList;

namespace genel {

// Whether the text holds one of the words (case-sensitive, as the list queries write them) in
// code, at any depth: "FIRST", "TOP" or "ROWS" for IsSQLFirst, and the server's row-limit words.
bool SQLKelimeVar(const QString& SQLStr, const QStringList& Kelimeler);
// The row limit the aggregate rewritings look for: "FIRST" or "ROWS" on Firebird, "TOP" on SQL
// Server.
bool IsSQLSinirli(const QString& SQLStr, TDatabaseType ADatabaseType);
// Removes the ORDER BY clause of the statement's own level (not one inside parentheses) from the
// lines: the clause runs from its words to the end of the statement, or to a Firebird ROWS, a
// FOR UPDATE or WITH LOCK that follows it. Lines the clause fills are deleted, a line it shares
// with other text keeps that text. True when there was such a clause.
bool SiralamaSil(TStringList& ALines);
// Deletes the first line that begins with "GROUP BY" where that is the statement's own grouping
// clause; true when there was one.
bool GruplamaSatiriSil(TStringList& ALines);
// The index of the lowest line that holds the statement's own clause AKelime ("GROUP BY",
// "ORDER BY"), blanks and line ends between its words and letter case aside; -1 when none.
int SonCumleSatiri(const TStringList& ALines, const QString& AKelime);
// The statement's own FROM is followed by a derived table: "FROM (".
bool FromAltSorgu(const QString& SQLStr);
// The position of the statement's own first FROM in ALine, -1 when none.
qsizetype IlkFromYeri(const QString& ALine);
// The name under which the column AKod ("S.KOD", "KOD", "DISTINCT S.KOD", "*") of the select
// list of SQLStr is seen from outside when the query is a derived table: its alias when the
// select list gives it one, else the part after its last "."; "*" stays.
QString DisKolonAdi(const QString& SQLStr, const QString& AKod);

}  // namespace genel
}  // namespace vt
