// The Firebird back end of TADConnection: the client library's attachment, transaction and
// statements, every parameter bound by its described place and every row read by one reader.
// The attachment runs in the connection's "CharacterSet" (UTF8 without one), as the Windows
// program's did; each entry runs the client library under the C locale (TFbClientScope).
#include "platform/db/connection.h"
#include "platform/db/connection_p.h"

#include "platform/db/dberror.h"
#include "platform/db/firebird/fbattachment_p.h"
#include "platform/db/firebird/fbbind_p.h"
#include "platform/db/firebird/fbmetadata_p.h"
#include "platform/db/firebird/fbstatement_p.h"
#include "platform/db/firebird/fbcharset_p.h"
#include "platform/db/firebird/firebird.h"
#include "platform/db/firebird/firebirdrows_p.h"
#include "platform/db/sqltext.h"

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

class TFirebirdBackend final : public TDbBackend {
public:
    explicit TFirebirdBackend(const TDbConnectSettings& settings)
        : FSettings(settings), FCodec(settings.CharacterSet)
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
        FAttachment.Detach();
        FMeta.Clear();
    }

    bool Alive() const override { return FAttachment.Alive(); }
    bool InTransaction() const override { return FAttachment.InTransaction(); }

    void SetTxOptions(const TADTxOptions& options) override
    {
        if (!FTpb.isEmpty() && options.Isolation == FTpbIsolation && options.Params == FTpbParams)
            return;
        FTpb = FbTransactionBlock(options);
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
            FAttachment.Start(FTpb);
            break;
        case txCommit:
            FAttachment.Commit();
            break;
        case txRollback:
            FAttachment.Rollback();
            break;
        case txCommitRetaining:
            // Ended and begun again: later statements see a new snapshot.
            FAttachment.Commit();
            FAttachment.Start(FTpb);
            break;
        case txRollbackRetaining:
            FAttachment.Rollback();
            FAttachment.Start(FTpb);
            break;
        }
    }

    TDbResult Execute(const QString& sql, const QList<TDbParamValue>& params, IDbRowSink* sink) override
    {
        TFbClientScope scope;
        TPositionalSql positional;
        if (params.isEmpty())
            positional.Sql = sql;
        else
            positional = ToPositionalSql(sql, params);
        TFbStatement statement(FAttachment);
        statement.Prepare(positional.Sql);
        const TFirebirdStatementType type = statement.Type();
        if (type == fstDDL)
            FMeta.Clear();
        TFbParamBinder binder(FAttachment);
        binder.Bind(statement.Input(), positional.Values, positional.Names);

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
        std::unique_ptr<TFbRowReader> reader;
        if ((select || singleton) && output.sqld > 0) {
            TFirebirdStatement described;
            described.Type = type;
            described.Columns = FirebirdColumns(output, FCodec);
            result.Columns = FMeta.Columns(described, [this](const QString& relation) { return RelationRows(relation); });
            reader = std::make_unique<TFbRowReader>(FAttachment, output, result.Columns);
        }
        // The row of a statement that has changed data is read under a savepoint: a failure to
        // read it takes the change back with it, so that no later commit keeps it unreported.
        if (singleton)
            FAttachment.ExecuteImmediate(QByteArrayLiteral("SAVEPOINT VT$READ"));
        ISC_STATUS_ARRAY status;
        if (!statement.Execute(status))
            binder.FailExecute(status);
        if (reader) {
            TFbResultRows all(result.Rows);
            IDbRowSink& target = sink ? *sink : all;
            if (singleton) {
                try {
                    if (target.Columns(result.Columns))
                        reader->SendRow(target);
                } catch (...) {
                    if (FAttachment.Alive() && FAttachment.InTransaction()) {
                        try {
                            FAttachment.ExecuteImmediate(QByteArrayLiteral("ROLLBACK TO SAVEPOINT VT$READ"));
                        } catch (...) {
                        }
                    }
                    throw;
                }
            } else if (target.Columns(result.Columns)) {
                reader->SendRows(statement, target);
            }
        }
        if (singleton)
            FAttachment.ExecuteImmediate(QByteArrayLiteral("RELEASE SAVEPOINT VT$READ ONLY"));
        if (type == fstInsert || type == fstUpdate || type == fstDelete || type == fstExecProcedure)
            result.RowsAffected = statement.RowsAffected();
        return result;
    }

private:
    // The system tables' rows about relation, read as they are described; none when they cannot
    // be read (the statement's columns are then described from their descriptor alone).
    QList<QVariantList> RelationRows(const QString& relation)
    {
        QList<QVariantList> rows;
        try {
            TFbStatement statement(FAttachment);
            statement.Prepare(TFirebirdMetadata::RelationSql());
            TFbParamBinder binder(FAttachment);
            binder.Bind(statement.Input(), {QVariant(relation)}, {});
            TFirebirdStatement described;
            described.Type = statement.Type();
            described.Columns = FirebirdColumns(statement.Output(), FCodec);
            const QList<TDbColumn> columns = FMeta.Columns(described, nullptr);
            TFbRowReader reader(FAttachment, statement.Output(), columns);
            ISC_STATUS_ARRAY status;
            if (!statement.Execute(status))
                return {};
            TFbResultRows sink(rows);
            reader.SendRows(statement, sink);
        } catch (const EDatabaseError&) {
            rows.clear();
        }
        return rows;
    }

    TDbConnectSettings FSettings;
    TDbTextCodec FCodec;
    // The parameter block the transactions start with, and the options it was made of.
    QByteArray FTpb;
    TADTxIsolation FTpbIsolation = xiUnspecified;
    QStringList FTpbParams;
    TFbAttachment FAttachment;
    TFirebirdMetadata FMeta;
};

}  // namespace

std::unique_ptr<TDbBackend> MakeFirebirdBackend(const TDbConnectSettings& settings)
{
    return std::make_unique<TFirebirdBackend>(settings);
}

}  // namespace vt::db
