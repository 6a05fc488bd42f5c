#pragma once
// The rows and the transaction statements of an SQLite connection, read and run on the engine's own
// handles behind Qt's QSQLITE driver. Not part of the public face.

#include "platform/db/connection_p.h"
#include "platform/db/dbtypes.h"

#include <QList>

#include <memory>

class QSqlDatabase;
class QSqlQuery;
struct sqlite3_stmt;

namespace vt::db {

// The statement of a QSQLITE query; null for another driver.
sqlite3_stmt* SqliteStatement(const QSqlQuery& q);

// Hands every row of stmt from the current one on to sink until it or the rows end; raises the
// engine's error as the driver reports it. The driver has stepped to the first row (QSqlQuery::next
// hands it out from its cache); the rest are stepped here. Each value is what the driver would
// give after Normalise, the common ones handed on as cells, without a QVariant or a copy of the text.
void ReadSqliteRows(sqlite3_stmt* stmt, const QList<TDbColumn>& columns, IDbRowSink& sink);

// BEGIN, COMMIT and ROLLBACK of an SQLite connection, each prepared once and stepped on the
// engine's handle. The Qt driver prepares a new statement for each of them, which costs as much as
// the one-value look-up a commit retaining follows; the driver keeps no transaction state of its
// own, so the two paths are the same to it.
// The statements are the driver's own (prepared through queries of the connection): whoever closes
// the Qt connection, the driver finalizes them before it closes the handle, which could not close
// while one of them was left. One found finalized is prepared again on the handle the driver has
// then, so that a transaction always runs on the handle the statements use.
class TSqliteTxStatements {
public:
    TSqliteTxStatements();
    TSqliteTxStatements(const TSqliteTxStatements&) = delete;
    TSqliteTxStatements& operator=(const TSqliteTxStatements&) = delete;
    ~TSqliteTxStatements();

    // Takes the statements from db, an open QSQLITE connection; each is prepared at its first run.
    void Attach(const QSqlDatabase& db);
    // Finalizes the statements and lets go of the connection.
    void Clear();
    bool Attached() const { return FQuery[0] != nullptr; }

    // Runs BEGIN (txStart), COMMIT (txCommit) or ROLLBACK (txRollback); raises
    // EADDBEngineException with the engine's message as the Qt driver reports it (no code), or
    // EDatabaseError ConnectionLostText() when the Qt connection is closed.
    void Run(TDbTxOp op);

private:
    std::unique_ptr<QSqlQuery> FQuery[3];
};

}  // namespace vt::db
