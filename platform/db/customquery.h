#pragma once
// What the query data sets of both data-access packs share: the SQL text, its parameters, and
// running the text to fetch records (Open, Refresh) or to change data (ExecSQL). Where a statement
// goes is the subclass's: an AnyDAC connection (TADQuery) or an IBX transaction (TIBQuery).
//
// Parameters follow the text: every change of SQL makes Params one parameter per ":NAME" mark in
// order of first use, keeping the type and value of names it had before (in an EXECUTE BLOCK only
// the header's marks count, the body's ":X" are its own variables). The text is read as the
// server the statements go to writes names (ParamQuoting), and read again when that server
// changes. Changing the text of an open query closes it.
//
// Rows are fetched whole when the query opens, so a commit never takes them from an open query.

#include "platform/db/dataset.h"
#include "platform/db/params.h"
#include "platform/rtl/stringlist.h"

#include <QObject>
#include <QString>

namespace vt::db {

enum class TSqlQuoting : char;

class TCustomQuery : public TDataSet {
    Q_OBJECT
public:
    explicit TCustomQuery(QObject* parent = nullptr);
    ~TCustomQuery() override;

    // The statement, one line per item; the text sent is the lines joined by line breaks.
    TStringList& SQL() { return FSQL; }
    const TStringList& SQL() const { return FSQL; }

    // The parameters of the text (see the head of this file).
    TParams& Params() { return FParams; }
    const TParams& Params() const { return FParams; }
    int ParamCount() const { return FParams.Count(); }
    // The parameter of that name (without case); raises EDatabaseError "Parameter 'X' not found".
    TParam* ParamByName(const QString& name) const { return FParams.ParamByName(name); }
    // The parameter of that name, or nullptr.
    TParam* FindParam(const QString& name) const { return FParams.FindParam(name); }

    // Readies the statement: checks that it has somewhere to run (connecting it when allowed).
    // The statements the query runs stay prepared where they ran (on Firebird) from their first
    // run on, for as long as the query lives with the same text: until the text changes,
    // Unprepare, the query changes connection or goes, the connection closes, or DDL committed
    // in the process changed what they read. Running the text again prepares nothing.
    void Prepare();
    // Frees the statements the query keeps prepared.
    void Unprepare();
    bool Prepared() const { return FPrepared; }

    // Runs the text as a statement that returns no records (a select's rows are dropped) and
    // keeps the number of rows it changed in RowsAffected.
    void ExecSQL();
    // Rows the last ExecSQL changed, or the rows the last open fetched; -1 when the server did
    // not tell or the last ExecSQL failed.
    qint64 RowsAffected() const { return FRowsAffected; }

    // Kept for the code that sets it. The records are fetched whole, so a unidirectional query
    // can still move back.
    bool UniDirectional() const { return FUniDirectional; }
    void SetUniDirectional(bool value) { FUniDirectional = value; }

protected:
    // Runs one statement where the subclass sends statements, the rows going to sink as they
    // are read when it is set; raises EDatabaseError (a driver failure as the pack's class) with
    // the server's message.
    virtual TDbResult RunStatement(const QString& sql, const QList<TDbParamValue>& params,
                                   IDbRowSink* sink) = 0;
    // Checks (and where allowed, opens) what statements run on; raises EDatabaseError.
    virtual void CheckRunnable() = 0;
    // Told of every failure of a statement the query runs (open, refresh, ExecSQL) before it is
    // raised; the base does nothing.
    virtual void StatementFailed(EDatabaseError& error) {}
    // Frees the statements kept for StatementOwner() where they ran; never raises. The base
    // does nothing.
    virtual void ReleaseStatements() {}
    // Who the query's statements are kept for where they run (see TDbStatementOwner).
    const TDbStatementOwner& StatementOwner() const { return FStatementOwner; }
    // The steps around ExecSQL; the base does nothing.
    virtual void DoBeforeExecute() {}
    virtual void DoAfterExecute() {}
    void FetchRows(IDbRowSink& sink) override;

    // Runs sql with the parameters through RunStatement, telling StatementFailed of a failure.
    TDbResult Run(const QString& sql, const QList<TDbParamValue>& params, IDbRowSink* sink = nullptr);

    // How the server the statements go to reads quotes (sqlscan.h); the base says Firebird's.
    virtual TSqlQuoting ParamQuoting() const;
    // Reads the parameters of the text again when ParamQuoting no longer says what it said when
    // they were read (the subclass calls it when its server changes).
    void ParamQuotingChanged();

private:
    void SqlChanged();
    void SyncParamNames();

    TStringList FSQL;
    TParams FParams;
    TSqlQuoting FParamQuoting{};
    TDbStatementOwner FStatementOwner;
    // The text the last statement ran, whose statement stays prepared where it ran.
    QString FRunText;
    qint64 FRowsAffected = -1;
    bool FPrepared = false;
    bool FUniDirectional = false;
};

}  // namespace vt::db
