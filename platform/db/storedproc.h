#pragma once
// AnyDAC's stored procedure: a procedure of the connection's database called by its name, with
// parameters read from the server's catalogue.
//
// Prepare (and the first ExecProc or Open) reads the parameters of StoredProcName, in their
// order: Firebird's inputs (ptInput) then its outputs (ptOutput) under their own names; SQL
// Server's under their names with "@", its OUTPUT parameters as ptInputOutput (SQL Server passes
// them both ways). A plain name is looked up in capitals on Firebird, as the server keeps it.
// Parameters keep the values set on them until the name changes. On SQL Server the outputs are
// read back by a select after the call, so a procedure that returns rows itself hides them.
//
// ExecProc runs the procedure once ("EXECUTE PROCEDURE name(inputs)" on Firebird, "EXEC name
// @p = value, @q = @v OUTPUT" on SQL Server) and the outputs take the values it returned. Open
// reads the rows of a selectable procedure ("SELECT * FROM name(inputs)" on Firebird; on SQL Server
// the rows the procedure returns). Both run in the connection's transaction as a query does.
// The rows cannot be edited.

#include "platform/db/adquery.h"

#include <QHash>

namespace vt::db {

class TADStoredProc : public TADQuery {
    Q_OBJECT
public:
    explicit TADStoredProc(QObject* parent = nullptr);
    ~TADStoredProc() override;

    const QString& StoredProcName() const { return FStoredProcName; }
    // Closes the procedure and forgets its parameters.
    void SetStoredProcName(const QString& value);

    // Reads the parameters from the catalogue (once per name); raises EDatabaseError
    // "Stored procedure 'X' not found" when the server has none of that name.
    void PrepareProc();
    // Runs the procedure and sets its outputs.
    void ExecProc();
    // The parameter of that name (read from the catalogue first when needed); raises
    // EDatabaseError "Parameter 'X' not found".
    TParam* ParamByName(const QString& name);

    bool CanModify() const override { return false; }

protected:
    void FetchRows(IDbRowSink& sink) override;

private:
    bool IsSqlServer() const;
    // The name as the statement writes it.
    QString ProcSql() const;
    // The inputs as marks ":P1", ":P2", ... with their values.
    QString InputList(QList<TDbParamValue>& values, bool sqlServer) const;

    QString FStoredProcName;
    bool FProcPrepared = false;
    // SQL Server: each parameter's declared type, by its name in capitals.
    QHash<QString, QString> FSqlServerTypes;
};

}  // namespace vt::db
