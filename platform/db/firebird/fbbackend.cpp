// The Firebird back end of TADConnection: the client library's attachment, its transactions and
// statements, every parameter bound by its described place and every row read by one reader.
// The attachment runs in the connection's "CharacterSet" (UTF8 without one), as the Windows
// program's did; each entry runs the client library under the C locale (TFbClientScope). The
// connection's own transaction and IBX's several on the attachment (NewTransaction) are the same
// kind of object and run their statements by the same steps; a component's statements stay
// prepared for it (TFbStatementCache), a run without one prepares and frees its own.
#include "platform/db/connection.h"
#include "platform/db/connection_p.h"

#include "platform/db/dberror.h"
#include "platform/db/firebird/fbattachment_p.h"
#include "platform/db/firebird/fbbind_p.h"
#include "platform/db/firebird/fbcharset_p.h"
#include "platform/db/firebird/fbmetadata_p.h"
#include "platform/db/firebird/fbstatement_p.h"
#include "platform/db/firebird/fbstatementcache_p.h"
#include "platform/db/firebird/firebird.h"
#include "platform/db/firebird/firebirdrows_p.h"
#include "platform/db/sqlscan.h"
#include "platform/db/sqltext.h"

#include <QHash>

#include <array>

namespace vt::db {

namespace {

// The rows of a result that is read whole, as its sink.
class TFbResultRows final : public IDbRowSink {
public:
    explicit TFbResultRows(QList<QVariantList>& rows) : FRows(rows) {}
    bool Columns(const QList<TDbColumn>&) override { return true; }
    bool Row(const QVariant* values, int count) override
    {
        FRows.append(QVariantList(values, values + count));
        return true;
    }

private:
    QList<QVariantList>& FRows;
};

// Statement kinds that stay prepared: those that read and write rows. DDL changes what the others
// read, and the transaction statements end or begin the transaction they run in.
bool Keepable(TFirebirdStatementType type)
{
    switch (type) {
    case fstSelect: case fstSelectForUpdate: case fstInsert: case fstUpdate: case fstDelete:
    case fstExecProcedure:
        return true;
    default:
        return false;
    }
}

// A statement that changes what other statements read, so that those prepared before it must be
// prepared again: DDL, and a block that runs statements of its own (EXECUTE STATEMENT, the one way
// a block runs DDL).
bool ChangesMetadata(const TFbStatement& statement, const QString& sql)
{
    switch (statement.Type()) {
    case fstDDL:
        return true;
    case fstExecProcedure: case fstSelect:
        // Only a block brings statements of its own in its text.
        return IsSqlExecuteBlock(sql) && HasSqlKeyword(sql, u"EXECUTE STATEMENT", -1);
    default:
        return false;
    }
}

// A failure of a kept statement that a new statement of its text would not meet: the engine let
// the statement go, or what it reads changed under it. Nothing ran.
bool Stale(const ISC_STATUS* status)
{
    for (const ISC_STATUS code : {isc_bad_req_handle, isc_bad_stmt_handle, isc_unprepared_stmt, isc_req_sync,
                                  isc_obsolete_metadata}) {
        if (TFbAttachment::Holds(status, code))
            return true;
    }
    return false;
}

class TFirebirdBackend;

// How many texts' "?" forms a connection keeps.
constexpr qsizetype kFormsKept = 64;

// One transaction of the attachment with the parameter block it starts with: the connection's
// own, or one more (NewTransaction).
class TFbBackendTransaction final : public TDbBackendTransaction {
public:
    TFbBackendTransaction(TFirebirdBackend& backend, TFbAttachment& attachment) : FBackend(backend), FTx(attachment) {}
    ~TFbBackendTransaction() override
    {
        TFbClientScope scope;
        try {
            FTx.Rollback();
        } catch (...) {
        }
    }

    bool InTransaction() const override { return FTx.Active(); }

    void SetTxOptions(const TADTxOptions& options) override
    {
        if (!FTpb.isEmpty() && options.Isolation == FTpbIsolation && options.Params == FTpbParams)
            return;
        FTpb = FbTransactionBlock(options, FTx.Attachment().Codec());
        FTpbIsolation = options.Isolation;
        FTpbParams = options.Params;
    }

    void Transaction(TDbTxOp op) override
    {
        TFbClientScope scope;
        if (FTpb.isEmpty())
            SetTxOptions(TADTxOptions());
        switch (op) {
        case txStart:
            FTx.Start(FTpb);
            break;
        case txCommit:
            FTx.Commit();
            break;
        case txRollback:
            FTx.Rollback();
            break;
        case txCommitRetaining:
            // The engine's own retaining commit, as both component sets make it: the work is
            // committed and the transaction goes on with its parameters and its cursors.
            if (FTx.Active())
                FTx.CommitRetaining();
            else
                FTx.Start(FTpb);
            break;
        case txRollbackRetaining:
            if (FTx.Active())
                FTx.RollbackRetaining();
            else
                FTx.Start(FTpb);
            break;
        }
    }

    TDbResult Execute(const QString& sql, const QList<TDbParamValue>& params, IDbRowSink* sink,
                      quint64 owner) override;

private:
    TFirebirdBackend& FBackend;
    TFbTransaction FTx;
    // The parameter block the transaction starts with, and the options it was made of.
    QByteArray FTpb;
    TADTxIsolation FTpbIsolation = xiUnspecified;
    QStringList FTpbParams;
};

class TFirebirdBackend final : public TDbBackend {
public:
    explicit TFirebirdBackend(const TDbConnectSettings& settings)
        : FSettings(settings), FCodec(settings.CharacterSet), FOwn(*this, FAttachment)
    {
    }
    ~TFirebirdBackend() override { Close(); }

    void Open() override
    {
        TFbClientScope scope;
        PrepareFirebirdEmbedded();
        FAttachment.Attach(FSettings, FCodec);
    }

    void Close() override
    {
        TFbClientScope scope;
        std::lock_guard<std::recursive_mutex> lock(FCache.Lock());
        // The statements go before the attachment they were prepared on.
        FCache.Clear();
        for (auto& savepoint : FSavepoints)
            savepoint.reset();
        FAttachment.Detach();
    }

    bool Alive() const override { return FAttachment.Alive(); }
    bool InTransaction() const override { return FOwn.InTransaction(); }
    void SetTxOptions(const TADTxOptions& options) override { FOwn.SetTxOptions(options); }
    void Transaction(TDbTxOp op) override { FOwn.Transaction(op); }

    TDbResult Execute(const QString& sql, const QList<TDbParamValue>& params, IDbRowSink* sink,
                      quint64 owner) override
    {
        return FOwn.Execute(sql, params, sink, owner);
    }

    std::unique_ptr<TDbBackendTransaction> NewTransaction() override
    {
        return std::make_unique<TFbBackendTransaction>(*this, FAttachment);
    }

    void ReleaseStatements(quint64 owner) override
    {
        TFbClientScope scope;
        std::lock_guard<std::recursive_mutex> lock(FCache.Lock());
        FCache.Release(owner);
    }

    // Runs one statement in tx (see TDbBackend::Execute).
    TDbResult ExecuteIn(TFbTransaction& tx, const QString& sql, const QList<TDbParamValue>& params,
                        IDbRowSink* sink, quint64 owner);

private:
    enum TSavepoint { spSet, spUndo, spRelease };

    // A new statement of owner's sql (sent as form's text when it came with parameters), prepared
    // in tx and described. A statement that changes metadata lets every kept statement of the
    // process go first, and tx tells them again when it ends.
    std::unique_ptr<TFbPrepared> Prepare(TFbTransaction& tx, quint64 owner, const QString& sql, bool withParams,
                                         const TPositionalForm& form);
    // Runs prepared once with values; stale (when given) is set, and nothing ran, when a kept
    // statement failed as a new one of its text would not.
    TDbResult Run(TFbTransaction& tx, TFbPrepared& prepared, const QVariantList& values, const QStringList& names,
                  IDbRowSink* sink, bool* stale);
    // The "?" form of sql. The forms of the texts run last are kept: a text run again and again
    // without an owner (the one-value look-ups) is read once.
    const TPositionalForm& FormOf(const QString& sql);
    // Makes the columns and the row reader of a statement that gives rows, once.
    void Describe(TFbTransaction& tx, TFbPrepared& prepared);
    // Runs a savepoint statement, prepared once per attachment.
    void Savepoint(TFbTransaction& tx, TSavepoint which);
    // The system tables' rows about relation, read as they are described; none when they cannot
    // be read (the statement's columns are then described from their descriptor alone).
    QList<QVariantList> RelationRows(TFbTransaction& tx, const QString& relation);

    TDbConnectSettings FSettings;
    TDbTextCodec FCodec;
    TFbAttachment FAttachment;
    TFbStatementCache FCache;
    std::array<std::unique_ptr<TFbStatement>, 3> FSavepoints;
    // The forms FormOf keeps, by text; emptied when full, so that any number of texts keeps
    // memory flat.
    QHash<QString, TPositionalForm> FForms;
    // The connection's own transaction; it goes before the attachment.
    TFbBackendTransaction FOwn;
};

TDbResult TFbBackendTransaction::Execute(const QString& sql, const QList<TDbParamValue>& params, IDbRowSink* sink,
                                        quint64 owner)
{
    return FBackend.ExecuteIn(FTx, sql, params, sink, owner);
}

std::unique_ptr<TFbPrepared> TFirebirdBackend::Prepare(TFbTransaction& tx, quint64 owner, const QString& sql,
                                                       bool withParams, const TPositionalForm& form)
{
    auto prepared = std::make_unique<TFbPrepared>(FAttachment);
    prepared->Owner = owner;
    prepared->Text = sql;
    prepared->WithParams = withParams;
    prepared->Form = form;
    prepared->Generation = TFbStatementCache::Generation();
    prepared->Statement.Prepare(tx, withParams ? form.Sql : sql);
    // A statement kept prepared holds what it reads in use, and reads it as it was described:
    // every one of the process goes before DDL runs, and what was prepared while the DDL's
    // transaction ran goes when it ends.
    if (ChangesMetadata(prepared->Statement, sql)) {
        tx.MetadataChanging();
        TFbStatementCache::MetadataChanged();
        prepared->Generation = TFbStatementCache::Generation();
    }
    return prepared;
}

TDbResult TFirebirdBackend::ExecuteIn(TFbTransaction& tx, const QString& sql, const QList<TDbParamValue>& params,
                                      IDbRowSink* sink, quint64 owner)
{
    TFbClientScope scope;
    std::lock_guard<std::recursive_mutex> lock(FCache.Lock());
    FCache.Sync();
    const bool withParams = !params.isEmpty();
    TFbPrepared* kept = owner ? FCache.Find(owner, sql, withParams) : nullptr;
    // The values are taken for the marks before anything goes to the server, as a statement of a
    // parameter without a value is refused before it is prepared.
    TPositionalForm form;
    if (!kept && withParams)
        form = FormOf(sql);
    QVariantList values;
    QStringList names;
    PositionalValues(kept ? kept->Form : form, params, values, names);

    std::unique_ptr<TFbPrepared> own;
    TFbPrepared* prepared = kept;
    if (!kept || kept->InUse) {
        // A run of the same text under way (its rows' sink runs it again) keeps its statement;
        // this run has one of its own. Without an owner the statement goes after its run.
        own = Prepare(tx, owner, sql, withParams, kept ? kept->Form : form);
        if (owner && !kept && Keepable(own->Statement.Type()))
            prepared = FCache.Keep(std::move(own));
        else
            prepared = own.get();
    }
    bool stale = false;
    TDbResult result = Run(tx, *prepared, values, names, sink, prepared == kept ? &stale : nullptr);
    if (stale) {
        // Let go, and run once more by a new statement of the text.
        const TPositionalForm keptForm = kept->Form;
        own = Prepare(tx, owner, sql, withParams, keptForm);
        prepared = Keepable(own->Statement.Type()) ? FCache.Keep(std::move(own)) : own.get();
        result = Run(tx, *prepared, values, names, sink, nullptr);
    }
    return result;
}

const TPositionalForm& TFirebirdBackend::FormOf(const QString& sql)
{
    auto found = FForms.constFind(sql);
    if (found != FForms.constEnd())
        return *found;
    if (FForms.size() >= kFormsKept)
        FForms.clear();
    return *FForms.insert(sql, PositionalForm(sql));
}

void TFirebirdBackend::Describe(TFbTransaction& tx, TFbPrepared& prepared)
{
    if (prepared.Described)
        return;
    TFirebirdStatement described;
    described.Type = prepared.Statement.Type();
    described.Columns = FirebirdColumns(prepared.Statement.Output(), FCodec);
    prepared.Columns = FCache.Metadata().Columns(
        described, [this, &tx](const QString& relation) { return RelationRows(tx, relation); });
    prepared.Reader = std::make_unique<TFbRowReader>(FAttachment, prepared.Statement.Output(), prepared.Columns);
    prepared.Described = true;
}

TDbResult TFirebirdBackend::Run(TFbTransaction& tx, TFbPrepared& prepared, const QVariantList& values,
                                const QStringList& names, IDbRowSink* sink, bool* stale)
{
    TFbStatementCache::TUse use(FCache, prepared);
    TFbStatement& statement = prepared.Statement;
    const TFirebirdStatementType type = statement.Type();
    statement.ResetInput();
    prepared.Binder.Bind(tx, statement.Input(), values, names);

    TDbResult result;
    XSQLDA& output = statement.Output();
    const bool select = type == fstSelect || type == fstSelectForUpdate;
    // An EXECUTE PROCEDURE kind (also INSERT ... RETURNING) gives one row when it has outputs.
    const bool singleton = type == fstExecProcedure && output.sqld > 0;
    // A data set opens only what gives rows; anything else is refused before it changes
    // anything, as AnyDAC refuses it.
    if (sink && sink->WantsResultSet() && !((select || singleton) && output.sqld > 0))
        throw EDatabaseError(QStringLiteral("Cannot open / define command, which does not return result sets. "
                                            "Hint: use Execute / ExecSQL method for non-SELECT commands."));
    const bool rows = (select || singleton) && output.sqld > 0;
    if (rows) {
        Describe(tx, prepared);
        result.Columns = prepared.Columns;
    }
    // The row of a statement that has changed data is read under a savepoint: a failure to
    // read it takes the change back with it, so that no later commit keeps it unreported.
    if (singleton)
        Savepoint(tx, spSet);
    ISC_STATUS_ARRAY status;
    if (!statement.Execute(tx, status)) {
        if (stale && Stale(status)) {
            *stale = true;
            return TDbResult();
        }
        prepared.Binder.FailExecute(status);
    }
    if (rows) {
        TFbResultRows all(result.Rows);
        IDbRowSink& target = sink ? *sink : all;
        if (singleton) {
            try {
                if (target.Columns(result.Columns))
                    prepared.Reader->SendRow(target, tx);
            } catch (...) {
                if (FAttachment.Alive() && tx.Active()) {
                    try {
                        Savepoint(tx, spUndo);
                    } catch (...) {
                    }
                }
                throw;
            }
        } else if (target.Columns(result.Columns)) {
            prepared.Reader->SendRows(statement, target, tx);
        }
    }
    if (singleton)
        Savepoint(tx, spRelease);
    if (type == fstInsert || type == fstUpdate || type == fstDelete || type == fstExecProcedure)
        result.RowsAffected = statement.RowsAffected();
    return result;
}

void TFirebirdBackend::Savepoint(TFbTransaction& tx, TSavepoint which)
{
    static const char* const texts[] = {"SAVEPOINT VT$READ", "ROLLBACK TO SAVEPOINT VT$READ",
                                        "RELEASE SAVEPOINT VT$READ ONLY"};
    std::unique_ptr<TFbStatement>& statement = FSavepoints[size_t(which)];
    if (!statement) {
        auto prepared = std::make_unique<TFbStatement>(FAttachment);
        prepared->Prepare(tx, QLatin1String(texts[which]));
        statement = std::move(prepared);
    }
    ISC_STATUS_ARRAY status;
    if (!statement->Execute(tx, status))
        FAttachment.Fail(status, QStringLiteral("The statement failed"));
}

QList<QVariantList> TFirebirdBackend::RelationRows(TFbTransaction& tx, const QString& relation)
{
    QList<QVariantList> rows;
    try {
        // Read once per table and connection (the metadata keeps it): prepared for this read.
        std::unique_ptr<TFbPrepared> prepared = Prepare(tx, 0, TFirebirdMetadata::RelationSql(), false, TPositionalForm());
        TFbStatementCache::TUse use(FCache, *prepared);
        TFbStatement& statement = prepared->Statement;
        statement.ResetInput();
        prepared->Binder.Bind(tx, statement.Input(), {QVariant(relation)}, {});
        if (!prepared->Described) {
            TFirebirdStatement described;
            described.Type = statement.Type();
            described.Columns = FirebirdColumns(statement.Output(), FCodec);
            prepared->Columns = FCache.Metadata().Columns(described, nullptr);
            prepared->Reader = std::make_unique<TFbRowReader>(FAttachment, statement.Output(), prepared->Columns);
            prepared->Described = true;
        }
        ISC_STATUS_ARRAY status;
        if (!statement.Execute(tx, status))
            return {};
        TFbResultRows sink(rows);
        prepared->Reader->SendRows(statement, sink, tx);
    } catch (const EDatabaseError&) {
        rows.clear();
    }
    return rows;
}

}  // namespace

std::unique_ptr<TDbBackend> MakeFirebirdBackend(const TDbConnectSettings& settings)
{
    return std::make_unique<TFirebirdBackend>(settings);
}

}  // namespace vt::db
