#pragma once
// The framework writes its SQL once, in the Firebird dialect with a few in-band markers, and
// rewrites it for the server of the connection that runs it: SQL Server for the driver "MSSQL",
// plain Firebird SQL for "IB" and every other driver. The rewrite is fixed text replacement, not
// a parser; what it does know of SQL is where string literals ('...'), quoted names and comments
// (-- and /* */) stand, names read as the driver's server writes them ("...", and [...] on SQL
// Server and SQLite, `...` on SQLite), and it leaves those alone except where a rule below says
// otherwise. Every function here is a pure function of its arguments, and translating a result
// again changes nothing.
//
// Markers are resolved on every driver, in code and inside string literals (where the filter
// templates put the LIKE wildcard), a pair never across a quote: see sqlmarkers.h.

#include "vtlib/core/data/sqlmarkers.h"

#include <QString>

namespace vt {

// The unit switches of the rewrite; the defaults are the values the framework ships with.
struct TSqlDialectOptions {
    bool SqlTranslateEnabled = true;   // off: TranslateSqlDialect returns the text unchanged
    bool SqlUnicodeLiterals = false;   // SQL Server: N'...' literals and NVARCHAR
    bool SqlUseSequences = false;      // SQL Server 2012 on: generator calls become sequences
};

// True for the SQL Server driver id "MSSQL" (letter case ignored).
bool IsSqlServerDriver(const QString& ADriverId);
// True for the Firebird/InterBase driver id "IB" (letter case ignored).
bool IsFirebirdDriver(const QString& ADriverId);

// The engine's major version from the connection's engine version text ("11.0.2100.60" gives
// 11): its first two characters as a number, 0 when they are not one.
int SqlEngineMajorVersion(const QString& ADBEngineVersion);

// ASql rewritten for the driver ADriverId: SQL Server forms for "MSSQL", Firebird forms for any
// other driver, markers resolved on all. AEngineMajor is the SQL Server engine's major version
// (only sequence mode reads it).
QString TranslateSqlDialect(const QString& ASql, const QString& ADriverId, int AEngineMajor = 0,
                            const TSqlDialectOptions& AOptions = {});

// The SQL text a query sends: on "IB" the "#003" markers are dropped first (SqlDropRemovalMarkers),
// so that the text between them stays on Firebird, then TranslateSqlDialect.
QString TranslateQuerySql(const QString& ASql, const QString& ADriverId, int AEngineMajor = 0,
                          const TSqlDialectOptions& AOptions = {});

// The value a string, memo, wide-string or wide-memo parameter sends. A value is data, not SQL:
// only its markers are resolved (SqlResolveValueMarkers); nothing else of it changes.
QString TranslateSqlParamValue(const QString& AValue, const QString& ADriverId,
                               const TSqlDialectOptions& AOptions = {});

// The rules, each on its own, in the order TranslateSqlDialect applies them.

// Every driver but "MSSQL": "LEFT JOIN1" becomes "LEFT JOIN", "!GEN_ID(" and "#3GEN_ID("
// become "GEN_ID(", "GM_FISNOURET(" becomes "(SELECT FIS_NO FROM FISNO_URET(", then
// SqlGeneratorSelects; the text read as AQuoting reads it.
QString SqlFirebirdForms(const QString& ASql, db::TSqlQuoting AQuoting = db::TSqlQuoting::Firebird);
// Each GEN_ID(name, step) becomes (SELECT GEN_VALUE FROM SP_GEN_ID('name', step)); calls that
// already read SP_GEN_ID are left as they are.
QString SqlGeneratorSelects(const QString& ASql, db::TSqlQuoting AQuoting = db::TSqlQuoting::Firebird);

// The SQL Server rules read [bracketed] names as SQL Server does.

// SQL Server: the word table (" FROM RDB$DATABASE" dropped, " FIRST" to " TOP", "||" to "+",
// "STARTING WITH" to "LIKE", "LEFT JOIN1" to "OUTER APPLY", "WITH RECURSIVE " to "WITH ",
// "POSITION(" to "CHARINDEX(", the framework's functions to their dbo.…1 versions).
QString SqlServerWords(const QString& ASql);
// SQL Server, texts holding "INSERT INTO": declares @GEN_VALUE2 and @GEN_VALUE3 unless the text
// begins with "DECLARE", and turns the GEN_ID calls of each INSERT line into variables filled
// by EXECUTE SP_GEN_ID lines before it (or into sequence expressions from engine version 11 on
// when AUseSequences is set). The lines end in CR LF.
QString SqlServerGeneratorInserts(const QString& ASql, int AEngineMajor, bool AUseSequences);
// SQL Server: EXTRACT(part FROM expr) becomes DAY(expr), MONTH(expr), YEAR(expr) or
// DATEPART(HOUR|WEEKDAY|MINUTE, expr); other parts are left as written.
QString SqlServerExtract(const QString& ASql);
// SQL Server: SUBSTRING(x FROM a FOR b) becomes SUBSTRING(x ,a ,b).
QString SqlServerSubstring(const QString& ASql);
// SQL Server: "PTMP_" to "##" (also inside string literals, where temporary tables are named to
// OBJECT_ID), "EXECUTE PROCEDURE" to "EXEC", "STRLEN(" and "CHAR_LENGTH(" to "LEN(",
// "AS TIMESTAMP)" to "AS DATETIME)".
QString SqlServerNames(const QString& ASql);
// SQL Server: N before every string literal that has none, then " VARCHAR(" to " NVARCHAR(".
QString SqlServerUnicodeLiterals(const QString& ASql);
// SQL Server: each GM_FISNOURET(type)) becomes a variable filled by an EXECUTE FISNO_URET line
// before its line; @GM_FISNO is declared unless the text already declares it. The lines end in
// CR LF.
QString SqlServerDocumentNumbers(const QString& ASql);
// Every driver, last: SqlResolveMarkers (sqlmarkers.h).

}  // namespace vt
