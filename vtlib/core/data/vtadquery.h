#pragma once
// The framework's AnyDAC query. Its SQL is written once in the Firebird dialect with the
// framework's markers; before every open and every execute the query rewrites its text and its
// text parameters for the server of its connection (sqldialect.h). It also keeps the message of
// the last database error it saw, writes trace lines, and writes the SQL debug file while
// "sqldebug.txt" stands in the program folder (sqldebug.h).
//
// Event chaining. The constructor puts the query's own handlers into BeforeExecute and
// AfterExecute, and in front of BeforeRefresh and the error events, keeping what was assigned
// before (nothing, at construction) in the FOld... fields and calling it from its own. A handler
// the program assigns afterwards replaces the query's own.

#include "platform/db/adquery.h"
#include "platform/rtl/stringlist.h"
#include "platform/vcl/component.h"


#include <QObject>
#include <QString>

namespace vt {

// The unit switches, with the values the framework ships with; only the helper component's
// DBIsUnicode setter changes one of them (SqlUnicodeLiterals).
// Off: TranslateSqlDialect returns the text unchanged.
inline bool SqlTranslateEnabled = true;
// On: SQL Server string literals get the prefix N and " VARCHAR(" becomes " NVARCHAR(".
inline bool SqlUnicodeLiterals = false;
// On: from SQL Server 2012 (engine 11) generator calls of INSERT lines become sequences.
inline bool SqlUseSequences = false;
// On: Loaded puts the lira-sign hook in front of the after-open handler.
inline bool QueryLiraSignHook = false;

// ASql rewritten for AConnection's driver with the unit switches (see sqldialect.h). The SQL
// Server engine's version, which only the sequence form reads, comes from a TVtAdConnection,
// connected for it when needed; any other connection counts as version 0. A null connection
// takes the Firebird forms.
QString TranslateSqlDialect(db::TADConnection* AConnection, const QString& ASql);

// The two steps a TVtAdQuery takes with its text and parameters before every open and execute,
// for a statement run without a query (ASQL and AParams in the query's roles: the parameters
// follow the text). RewriteSqlForServer: the text, and each text parameter's value, rewritten
// for AConnection's server (not null). WriteSqlDebug: the text as a trace line from ASender
// while the trace is on, and the SQL debug file written while the marker stands; failures to
// write are swallowed.
void RewriteSqlForServer(db::TADConnection* AConnection, TStringList& ASQL, db::TParams& AParams);
void WriteSqlDebug(const TStringList& ASQL, const db::TParams& AParams, const QString& ASender);

class TVtAdQuery : public db::TADQuery, public vcl::IComponentLifeCycle {
    Q_OBJECT
public:
    explicit TVtAdQuery(QObject* AOwner = nullptr);
    ~TVtAdQuery() override;

    // Called once the query's properties are set (after a form has loaded it): with
    // QueryLiraSignHook on, keeps the current AfterOpen handler in FOldAfterOpen and puts the
    // lira-sign hook in front of it.
    void Loaded() override;

    // Adds an active index aIndexName over aFieldName ("A;B"), descending when aDescending; with
    // aSelected it becomes the current index (IndexName) and orders the records.
    void Vt_CreateNewIndex(const QString& aIndexName, const QString& aFieldName, bool aSelected,
                           bool aDescending);
    // The name of the first field whose provider flags hold pfInKey; empty when none does.
    QString GetPrimaryKey() const;
    // The field's text, except that the value "TL" is shown as "₺".
    void GetTLGetText(db::TField& Sender, QString& Text, bool DisplayText);
    // The message of the last database error the query saw (cleared when cached updates are
    // applied).
    QString GetLastError() const { return FLastError; }
    // Alias lines "name=replacement" kept for the code that rewrites the query's text; the query
    // itself neither fills nor reads them. Never null.
    TStringList* AliasList() const { return FAliasList.get(); }

    // Clears the last error, then applies.
    int ApplyUpdates(int maxErrors = -1) override;

protected:
    // The before-open step: trace, the program's BeforeOpen, the rewrite, the SQL debug file.
    void DoBeforeOpen() override;
    void DoAfterOpen() override;
    void DoBeforePost() override;
    void DoAfterPost() override;
    void DoBeforeScroll() override;
    void DoAfterScroll() override;

private:
    void OwnBeforeRefresh(db::TDataSet& DataSet);
    void LiraSignAfterOpen(db::TDataSet& DataSet);

    db::TDataSetNotifyEvent FOldBeforeRefresh;
    TADExecuteErrorEvent FOldExecuteError;
    db::TDataSetErrorEvent FOldPostError;
    TADReconcileErrorEvent FOldReConcileError;
    db::TUpdateErrorEvent FOldUpdateError;
    db::TDataSetNotifyEvent FOldAfterOpen;
    QString FLastError;
    std::unique_ptr<TStringList> FAliasList;
};

}  // namespace vt
