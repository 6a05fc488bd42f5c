#pragma once
// Firebird through Qt's QIBASE driver, and what the connection asks of the client library itself.
//
// Embedded engine. A database path without a server ("/data/x.fdb", not "host:/data/x.fdb") makes
// libfbclient load the engine plugin (Engine12) into this process; no server, no FIREBIRD
// variable (the library knows its own root) and no security database are needed: the engine
// takes the user name as given (SYSDBA) and ignores the password. The engine keeps its lock files
// in FIREBIRD_LOCK, /tmp/firebird by default; that folder is made by the first user who opens a
// database and closed to others (mode 0770), which PrepareFirebirdEmbedded works around. The
// engine runs as ServerMode Super and opens a file exclusively: a Firebird server, or another
// process, cannot open the same file while this process has it open, and the reverse.
//
// Column descriptions. QIBASE gives neither the source column of an aliased select item, nor
// the character set, nor the blob subtype, nor the key columns; the connection reads the
// statement's XSQLDA through the statement handle that QIBASE exposes, and the system tables
// (RDB$RELATION_FIELDS, RDB$FIELDS, RDB$RELATION_CONSTRAINTS) for precision, NOT NULL and the
// primary key, once per table per connection.

#include "platform/db/dbtypes.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <cstdint>

class QSqlDatabase;

namespace vt::db {

// Makes the process ready for the embedded engine; call before the first Firebird connection
// (the IB connections call it themselves). When FIREBIRD_LOCK is unset and /tmp/firebird exists
// but this user may not write there, points FIREBIRD_LOCK at a private folder of this user.
void PrepareFirebirdEmbedded();

// The messages of a Firebird status vector (ISC_STATUS is intptr_t), joined by " - " as the
// client library words them.
QString FirebirdStatusText(const intptr_t* AStatus);

// The statement kinds of the client library (isc_info_sql_stmt_*).
enum TFirebirdStatementType {
    fstUnknown = 0, fstSelect = 1, fstInsert = 2, fstUpdate = 3, fstDelete = 4, fstDDL = 5,
    fstExecProcedure = 8, fstSelectForUpdate = 12, fstSetGenerator = 13, fstSavepoint = 14
};

// One output column of a prepared statement, as the client library describes it.
struct TFirebirdColumn {
    QString Name;      // the alias (the column's name when there is none)
    QString Relation;  // the table or view it comes from; empty for an expression
    QString Field;     // the column of that relation
    int SqlType = 0;   // SQL_VARYING, SQL_LONG, ... without the nullable bit
    int SubType = 0;   // character set for text, subtype for blobs
    int Scale = 0;     // negative for exact numerics with decimals
    int Length = 0;    // bytes
    bool Nullable = true;
    // A blob column of a persistent table (see TFirebirdMetadata::MarkTableBlobs): its values are
    // blobs stored with the rows, which any transaction of the attachment reads by their id.
    bool TableBlob = false;
};

struct TFirebirdStatement {
    TFirebirdStatementType Type = fstUnknown;
    QList<TFirebirdColumn> Columns;
};

// Reads the kind and the output columns of the QIBASE statement behind handle (what
// QSqlResult::handle() returns for QIBASE); false when handle is not a live statement.
bool DescribeFirebirdStatement(const QVariant& handle, TFirebirdStatement& out);

// The decimals of an exact numeric column with decimals (NUMERIC and DECIMAL, which Firebird
// keeps as integers); 0 for any other column.
int FirebirdDecimals(const TFirebirdColumn& column);

// Raises EDatabaseError when QIBASE would bind one of values (in the order of the prepared
// statement's parameters, behind handle) as another number than it is: a number out of the
// range of an integer or exact numeric parameter (QIBASE's conversion would wrap it, a sign
// flip the server never sees), or a Currency that QIBASE's double cannot carry exactly to an
// exact numeric parameter. Values of other kinds and parameters of other types are not looked at.
void CheckFirebirdParamValues(const QVariant& handle, const QVariantList& values);

// The exact value of an exact numeric column of scale decimals that QIBASE read as the double d
// (the integer the engine holds, times 10 to the -scale): a Currency (CurrencyToQVariant) for
// up to four decimals, d itself for more. Raises EDatabaseError naming column when that integer
// is too large for the double to have kept it.
QVariant FirebirdExactFromDouble(double d, int scale, const QString& column);

// The column descriptions of one connection's statements, with the table metadata they need
// read once per table and kept until Clear (the connection clears it after DDL and on close).
class TFirebirdMetadata {
public:
    // Maps the described columns to TDbColumn; reads table metadata through db (in its current
    // transaction) the first time a table appears.
    QList<TDbColumn> Columns(QSqlDatabase& db, const TFirebirdStatement& statement);
    // Sets TableBlob of each blob column of statement that comes straight from a persistent
    // table (not a view, a procedure, an expression or a temporary table, whose blobs may be the
    // statement's own); reads table metadata through db as Columns does.
    void MarkTableBlobs(QSqlDatabase& db, TFirebirdStatement& statement);
    void Clear() { FRelations.clear(); }

private:
    struct TRelationColumn {
        int Precision = 0;
        int CharLength = 0;
        bool NotNull = false;
        bool InKey = false;
    };
    struct TRelation {
        QHash<QString, TRelationColumn> Columns;
        bool Persistent = false;  // RDB$RELATION_TYPE 0: a table whose rows all transactions share
    };
    const TRelation& Relation(QSqlDatabase& db, const QString& name);

    QHash<QString, TRelation> FRelations;
};

}  // namespace vt::db
