#pragma once
// AnyDAC's query: a TCustomQuery whose statements run on a TADConnection, in the connection's
// transaction (see connection.h), and whose posts and deletes are written back to the table the
// records came from.
//
// Writing back. The table is UpdateOptions().UpdateTableName, else the first table after FROM in
// the text when fields come from it, else the table of the first field's origin. A field's origin
// is its Origin, else (a persistent field) the driver's description of its column: "TABLE.COLUMN",
// or a bare column name of the update table. A field whose origin is in the update table writes
// the origin's column; once origins are known, a field without one is an expression and is never
// written, nor is a field of a joined table. Where no field comes from the named table (a view
// written through its table), every field with an origin writes the column of its origin's name;
// where the driver tells no origins at all, each field writes the column of its own name. The
// record is found by the key fields (UpdateOptions().KeyFields, else the fields marked pfInKey,
// else the columns the driver describes as the primary key), or, when there are none, by every
// non-blob field with pfInWhere. An edit sets the pfInUpdate fields whose value changed; an insert
// writes the pfInUpdate fields that have a value, so that the table's defaults and triggers fill
// the others (on SQLite a single integer key is not required: left empty, it takes the row id the
// insert made). With UpdateOptions().CountUpdatedRecords (the default) an edit or delete that
// changes another number of rows than one fails: the record was changed or deleted by someone
// else, or the key does not find one record. Outside a transaction of the program's (and with auto-commit)
// each write runs in a transaction of its own, so that such a failure changes nothing.
//
// Indexes. An active index that is named by IndexName (or, with IndexName empty, the first active
// one that is Selected) orders the records: at open and refresh, when it becomes the current
// index, and after each post. Without one the records come in the server's order; a switch to no
// index while open leaves them as they are until the next refresh.

#include "platform/db/connection.h"
#include "platform/db/customquery.h"
#include "platform/db/transaction.h"

#include <QFlags>
#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace vt::db {

class TADQuery;

// AnyDAC's TADFetchMode.
enum TADFetchMode { fmManual, fmOnDemand, fmAll, fmExactRecsMax };

struct TADFetchOptions {
    // Kept for the code that sets them; the records are always fetched whole at open.
    bool Unidirectional = false;
    TADFetchMode Mode = fmOnDemand;
};

struct TADUpdateOptions {
    // The table posts and deletes write to; empty: found as the head of adquery.h says.
    QString UpdateTableName;
    // The fields that find a record ("A;B"); empty: the driver's primary key.
    QString KeyFields;
    // True: the query cannot be changed.
    bool ReadOnly = false;
    // True: an edit or delete must change exactly one row.
    bool CountUpdatedRecords = true;
    // True: ApplyUpdates takes the changes it wrote out of the cache. False: they stay pending
    // (and are written again by the next ApplyUpdates) until CommitUpdates, so that work rolled
    // back after the apply is not lost.
    bool AutoCommitUpdates = true;
};

struct TADResourceOptions {
    // AnyDAC's macro expansion ("&NAME", "!NAME" and {escape} sequences); this layer sends the
    // text as it is, which is what the framework's queries ask for by switching it off.
    bool MacroExpand = true;
};

// AnyDAC's TADSortOption.
enum TADSortOption { soNoCase = 0x1, soDescending = 0x2 };
Q_DECLARE_FLAGS(TADSortOptions, TADSortOption)

// One index of a query: an order over its fields.
class TADIndex {
public:
    const QString& Name() const { return FName; }
    void SetName(const QString& value);
    // Field names separated by ";".
    const QString& Fields() const { return FFields; }
    void SetFields(const QString& value);
    TADSortOptions Options() const { return FOptions; }
    void SetOptions(TADSortOptions value);
    // Only an active index can order the records.
    bool Active() const { return FActive; }
    void SetActive(bool value);
    // The index orders the records when IndexName is empty.
    bool Selected() const { return FSelected; }
    void SetSelected(bool value);

private:
    friend class TADIndexes;
    friend class TADQuery;
    explicit TADIndex(TADQuery* owner) : FOwner(owner) {}
    void Changed();

    TADQuery* FOwner;
    QString FName;
    QString FFields;
    TADSortOptions FOptions;
    bool FActive = false;
    bool FSelected = false;
};

class TADIndexes {
public:
    int Count() const { return int(FList.size()); }
    TADIndex* Items(int index) const { return FList.at(size_t(index)).get(); }
    // A new inactive index without a name.
    TADIndex* Add();
    // The index of that name (without case), or nullptr.
    TADIndex* FindIndex(const QString& name) const;
    void Clear();

private:
    friend class TADQuery;
    explicit TADIndexes(TADQuery* owner) : FOwner(owner) {}
    TADQuery* FOwner;
    std::vector<std::unique_ptr<TADIndex>> FList;
};

// AnyDAC's TADDAptReconcileAction, as far as the program answers it.
enum TADDAptReconcileAction { raSkip, raAbort };

class TADQuery : public TCustomQuery {
    Q_OBJECT
public:
    // Told of a failure of a statement the query runs (open, refresh, ExecSQL) before it is
    // raised; the handler may change the exception's text.
    using TADExecuteErrorEvent = std::function<void(TDataSet& ASender, EDatabaseError& AException)>;
    // Asked by Reconcile about a change that ApplyUpdates could not write.
    using TADReconcileErrorEvent =
        std::function<void(TDataSet& ASender, EDatabaseError& AException, TUpdateKind AUpdateKind,
                           TADDAptReconcileAction& AAction)>;

    explicit TADQuery(QObject* parent = nullptr);
    ~TADQuery() override;

    // The connection statements run on; not owned, and it must outlive the query's use of it.
    TADConnection* Connection() const { return FConnection; }
    // Closes an open query first.
    void SetConnection(TADConnection* value);
    // The transaction set, else the connection's; nullptr without a connection.
    TADTransaction* Transaction() const;
    void SetTransaction(TADTransaction* value) { FTransaction = value; }

    TADFetchOptions& FetchOptions() { return FFetchOptions; }
    TADUpdateOptions& UpdateOptions() { return FUpdateOptions; }
    TADResourceOptions& ResourceOptions() { return FResourceOptions; }

    TADIndexes& Indexes() { return FIndexes; }
    // The name of the index that orders the records; empty: the selected one, if any.
    const QString& IndexName() const { return FIndexName; }
    void SetIndexName(const QString& value);

    bool CanModify() const override;
    // The connection's character set (TADConnection::TextCodec).
    TDbTextCodec BinaryTextCodec() const override;

    // Clears the errors of the last apply, then applies (see TDataSet::ApplyUpdates).
    int ApplyUpdates(int maxErrors = -1) override;
    // Hands each change that the last ApplyUpdates could not write to OnReconcileError, in order,
    // until one answers raAbort; the changes stay pending. True when there were none (or no
    // change is pending any more: cancelled, or gone with a close).
    bool Reconcile();

    TDataSetNotifyEvent BeforeExecute;
    TDataSetNotifyEvent AfterExecute;
    TADExecuteErrorEvent OnExecuteError;
    TADReconcileErrorEvent OnReconcileError;

protected:
    TDbResult RunStatement(const QString& sql, const QList<TDbParamValue>& params, IDbRowSink* sink) override;
    void CheckRunnable() override;
    void StatementFailed(EDatabaseError& error) override;
    void ReleaseStatements() override;
    void DoBeforeExecute() override;
    void DoAfterExecute() override;
    void OrderFetched() override;
    // On SQLite a single integer key is the row id, which an insert fills: it is not required.
    void InitFieldDefs(const TDbResult& result) override;
    void DoAfterPost() override;
    void InternalApplyRow(TApplyRow& row) override;
    bool AutoCommitUpdates() const override { return FUpdateOptions.AutoCommitUpdates; }
    // The connection's server's (Firebird's without a connection).
    TSqlQuoting ParamQuoting() const override;

private:
    friend class TADIndex;
    friend class TADIndexes;
    // A change the last ApplyUpdates could not write, with the failure as it was raised.
    struct TApplyError {
        TUpdateKind Kind;
        std::exception_ptr Failure;
    };
    // The index that orders the records, or nullptr.
    TADIndex* CurrentIndex() const;
    void IndexChanged();
    // What an index orders by (fields and options); empty for none.
    static QString OrderKey(const TADIndex* index);
    // The records put in the current index's order.
    // Sorts by the current index; fetched: right after a fetch, where a column no field shows is
    // passed over.
    void SortByIndex(bool fetched = false);

    // The connection and transaction read nil once they are freed (the class library's free
    // notification): the query then raises for a missing connection.
    TTrackedPtr<TADConnection> FConnection;
    TTrackedPtr<TADTransaction> FTransaction;
    TADFetchOptions FFetchOptions;
    TADUpdateOptions FUpdateOptions;
    TADResourceOptions FResourceOptions;
    TADIndexes FIndexes;
    QString FIndexName;
    // The OrderKey of the order the records are in.
    QString FOrder;
    QList<TApplyError> FApplyErrors;
};

}  // namespace vt::db

Q_DECLARE_OPERATORS_FOR_FLAGS(vt::db::TADSortOptions)
