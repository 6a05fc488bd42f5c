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

// The marker pairs "#001" to "#005" of ASql and their block references resolved as the marker
// table does, with the SQL Server forms for "MSSQL" and the Firebird forms for every other
// driver: each string literal first, on its own, as its value; then the code, marker by marker
// from "#001" to "#005". In a marker's turn its first marker and the next one make a pair, which
// with the text between takes the marker's form, and so on from where the pair stood until one
// is left without a partner; the smaller markers inside a pair are resolved by then, the greater
// ones not yet. A pair whose text begins with "#" is a reference "#00n#NAME#00n": it takes a copy
// of the body of the first block "!00n!NAME ... !00n" of its place that is left (its opening,
// then the next "!00n"), before or after it, and the block loses its markers and keeps its body;
// a reference without a block gets NAME. Linear in the text's length.
QString SqlResolveMarkers(const QString& ASql, const QString& ADriverId);

// AValue, a value and not SQL (a parameter's), with its marker pairs resolved as one place.
QString SqlResolveValueMarkers(const QString& AValue, const QString& ADriverId);

// ASql without the "#003" markers that stand in code or inside a string literal, the marked text
// kept: what a query sends to "IB" before the rewrite, so that the optional text stays there.
QString SqlDropRemovalMarkers(const QString& ASql, db::TSqlQuoting AQuoting);

// Whether AText holds a marker "#001" to "#005" or a block opening "!001!" to "!005!".
bool SqlHoldsMarker(QStringView AText);

// AValue as a string literal that reaches the server AServer as AValue, with or without the
// rewrite and whatever marker step the statement meets, at any length: a quoted string
// (apostrophes doubled), cut where the value holds the start of a marker ("#00") or a temporary
// table's prefix ("PTMP_", which SQL Server's rewrite renames inside literals) and its pieces
// joined with the server's own concatenation, "+" on SQL Server and "||" on Firebird and SQLite,
// so that no piece holds them; on SQL Server the first piece is CAST to VARCHAR(MAX), as a sum of
// shorter strings stops at 8,000 bytes there. A value without either is one plain literal.
QString SqlQuotedValue(const QString& AValue, db::TSqlQuoting AServer);

}  // namespace vt
