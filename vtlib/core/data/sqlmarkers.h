#pragma once
// The in-band markers of the framework's SQL and where they count. The marker table:
//   "#001" the date-time cut to its day   "#002" the text itself   "#003" the text removed
//   "#004" a LIKE wildcard (SQL Server)   "#005" the time part
// always in pairs around a marked text; "#00n#NAME#00n" refers to a block "!00n!NAME...!00n".
//
// A statement holds code, string literals, quoted names and comments, read as the server of the
// driver reads them (platform/db/sqlscan.h). The two markers of a pair, and a reference and its
// block, stand in one place: both in code, or both inside one string literal (where the filter
// templates put the LIKE wildcard). Markers inside quoted names and comments are left alone, and
// no pair is made across a quote: so the text between a name's or a value's quotes stays what it
// is, and what a caller puts between quotes cannot join a marker of the statement.

#include "platform/db/sqlscan.h"

#include <QString>
#include <QStringView>

namespace vt {

// The marker pairs "#001" to "#005" of ASql and their block references resolved, in code and
// inside each string literal on its own, with the SQL Server forms for "MSSQL" and the Firebird
// forms for every other driver, in one pass from left to right. A marker opens a pair or closes
// the innermost open pair of its number: pairs nest, and where two would cross, the inner opening
// is left as written. A marker left without a partner in its place stays as it is, and so does
// what taking markers out joins. A reference "#00n#NAME#00n" takes the body of a block
// "!00n!NAME ... !00n" of its place, before or after it (NAME being the block's run of name
// characters), the k-th reference of a name the k-th such block; the block keeps its body and
// loses its markers. A reference without a block gets its name.
QString SqlResolveMarkers(const QString& ASql, const QString& ADriverId);

// AValue, a value and not SQL (a parameter's), with its marker pairs resolved as one place.
QString SqlResolveValueMarkers(const QString& AValue, const QString& ADriverId);

// ASql without the "#003" markers that stand in code or inside a string literal, the marked text
// kept: what a query sends to "IB" before the rewrite, so that the optional text stays there.
QString SqlDropRemovalMarkers(const QString& ASql, db::TSqlQuoting AQuoting);

// Whether AText holds a marker "#001" to "#005" or a block opening "!001!" to "!005!".
bool SqlHoldsMarker(QStringView AText);

// AValue as a string literal that reaches the server AServer as AValue, with or without the
// rewrite and whatever marker step the statement meets: a quoted string (apostrophes doubled),
// cut where the value holds the start of a marker ("#00") or a temporary table's prefix ("PTMP_",
// which SQL Server's rewrite renames inside literals) and its pieces joined with the server's own
// concatenation, "+" on SQL Server and "||" on Firebird and SQLite, so that no piece holds them.
// A value without either is one plain literal.
QString SqlQuotedValue(const QString& AValue, db::TSqlQuoting AServer);

}  // namespace vt
