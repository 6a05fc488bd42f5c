#pragma once
// One statement of the Firebird back end through the client library: prepared in the
// attachment's transaction, described (outputs and inputs), executed, its rows fetched, freed
// with the object. Not part of the public face.

#include "platform/db/firebird/fbmetadata_p.h"

#include <QString>

#include <cstdlib>
#include <memory>

#include <ibase.h>

namespace vt::db {

class TFbAttachment;

// A descriptor of n entries.
struct TFbSqldaFree {
    void operator()(XSQLDA* p) const { std::free(p); }
};
using TFbSqlda = std::unique_ptr<XSQLDA, TFbSqldaFree>;
TFbSqlda NewFbSqlda(int n);

class TFbStatement {
public:
    explicit TFbStatement(TFbAttachment& attachment);
    // Frees the statement (its cursor with it); never raises.
    ~TFbStatement();
    TFbStatement(const TFbStatement&) = delete;
    TFbStatement& operator=(const TFbStatement&) = delete;

    // Prepares sql (dialect 3, "?" for the parameters) in the attachment's open transaction and
    // describes its outputs and its inputs; raises as the attachment's Fail, and EDatabaseError
    // when sql holds a character the attachment's set has no byte for.
    void Prepare(const QString& sql);
    TFirebirdStatementType Type() const { return FType; }
    // The output descriptor (sqld 0 when the statement gives no row) and the input one; the
    // caller points their entries at its own buffers.
    XSQLDA& Output() { return *FOutput; }
    XSQLDA& Input() { return *FInput; }

    // Runs the statement with its bound input. An EXECUTE PROCEDURE kind with outputs (also
    // INSERT ... RETURNING) has its one row in the output buffers afterwards; a select is ready
    // for Fetch. False, with the engine's failure in status, when it fails.
    bool Execute(ISC_STATUS* status);
    // The next row of a select into the output buffers; false after the last.
    bool Fetch();
    // The rows an INSERT, UPDATE, DELETE (also UPDATE OR INSERT and MERGE) or EXECUTE PROCEDURE
    // kind inserted, updated and deleted; -1 when the engine cannot tell.
    qint64 RowsAffected();

    TFbAttachment& Attachment() { return FAttachment; }

private:
    TFbAttachment& FAttachment;
    isc_stmt_handle FStmt = 0;
    TFirebirdStatementType FType = fstUnknown;
    TFbSqlda FOutput;
    TFbSqlda FInput;
};

}  // namespace vt::db
