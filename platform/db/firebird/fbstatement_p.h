#pragma once
// One statement of the Firebird back end through the client library: prepared once, described
// (outputs and inputs), executed in any transaction of its attachment as often as wanted, its
// rows fetched, freed with the object. Not part of the public face.

#include "platform/db/firebird/fbmetadata_p.h"

#include <QString>

#include <cstdlib>
#include <memory>
#include <vector>

#include <ibase.h>

namespace vt::db {

class TFbAttachment;
class TFbTransaction;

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

    // Prepares sql (dialect 3, "?" for the parameters) in tx and describes its outputs and its
    // inputs; raises as the attachment's Fail, and EDatabaseError when sql holds a character the
    // attachment's set has no byte for. The statement may then run in any transaction of the
    // attachment, any number of times.
    void Prepare(TFbTransaction& tx, const QString& sql);
    TFirebirdStatementType Type() const { return FType; }
    // The output descriptor (sqld 0 when the statement gives no row) and the input one; the
    // caller points their entries at its own buffers.
    XSQLDA& Output() { return *FOutput; }
    XSQLDA& Input() { return *FInput; }
    // Gives the input entries back the types, lengths and scales the server described, which a
    // binder changes to the form of each value it binds.
    void ResetInput();

    // Runs the statement in tx with its bound input. An EXECUTE PROCEDURE kind with outputs (also
    // INSERT ... RETURNING) has its one row in the output buffers afterwards; a select is ready
    // for Fetch, its cursor open until CloseCursor. False, with the engine's failure in status,
    // when it fails.
    bool Execute(TFbTransaction& tx, ISC_STATUS* status);
    // The next row of a select into the output buffers; false after the last.
    bool Fetch();
    // Closes the cursor of a select that ran, so that it can run again; never raises.
    void CloseCursor();
    // The rows an INSERT, UPDATE, DELETE (also UPDATE OR INSERT and MERGE) or EXECUTE PROCEDURE
    // kind inserted, updated and deleted; -1 when the engine cannot tell.
    qint64 RowsAffected();

    TFbAttachment& Attachment() { return FAttachment; }

    // Statements prepared in this process so far (a measure for tests).
    static qint64 PrepareCount();

private:
    // What ResetInput gives back to an input entry.
    struct TInputShape {
        short Type;
        short Scale;
        short SubType;
        short Length;
    };

    TFbAttachment& FAttachment;
    isc_stmt_handle FStmt = 0;
    TFirebirdStatementType FType = fstUnknown;
    TFbSqlda FOutput;
    TFbSqlda FInput;
    std::vector<TInputShape> FInputShape;
    bool FCursorOpen = false;
};

}  // namespace vt::db
