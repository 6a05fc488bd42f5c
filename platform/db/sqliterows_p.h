#pragma once
// The rows and the transaction statements of an SQLite connection, read and run on the engine's own
// handles behind Qt's QSQLITE driver. Not part of the public face.

#include "platform/db/connection_p.h"
#include "platform/db/dbtypes.h"

#include <QList>

class QSqlQuery;
struct sqlite3;
struct sqlite3_stmt;

namespace vt::db {

// The statement of a QSQLITE query; null for another driver.
sqlite3_stmt* SqliteStatement(const QSqlQuery& q);

// Hands every row of stmt from the current one on to sink until it or the rows end; raises the
// engine's error as the driver reports it. The driver has stepped to the first row (QSqlQuery::next
// hands it out from its cache); the rest are stepped here. Each value is what the driver would
// give after Normalise, the common ones handed on as cells, without a QVariant or a copy of the text.
void ReadSqliteRows(sqlite3_stmt* stmt, const QList<TDbColumn>& columns, IDbRowSink& sink);

// BEGIN, COMMIT and ROLLBACK of an SQLite connection, each prepared once on the engine's handle.
// The Qt driver prepares a new statement for each of them, which costs as much as the one-value
// look-up a commit retaining follows; the driver keeps no transaction state of its own, so the
// two paths are the same to it.
class TSqliteTxStatements {
public:
    TSqliteTxStatements() = default;
    TSqliteTxStatements(const TSqliteTxStatements&) = delete;
    TSqliteTxStatements& operator=(const TSqliteTxStatements&) = delete;
    ~TSqliteTxStatements() { Clear(); }

    // Takes the handle of an open connection (null: none).
    void Attach(sqlite3* db)
    {
        Clear();
        FDb = db;
    }
    // Finalizes the statements; the handle cannot close while one of them is left.
    void Clear();
    bool Attached() const { return FDb; }

    // Runs BEGIN (txStart), COMMIT (txCommit) or ROLLBACK (txRollback); raises
    // EADDBEngineException with the engine's message as the Qt driver reports it (no code).
    void Run(TDbTxOp op);

private:
    sqlite3* FDb = nullptr;
    sqlite3_stmt* FStmt[3] = {};
};

}  // namespace vt::db
