#include "platform/db/adquery.h"

#include "platform/db/dbconsts.h"
#include "platform/db/fieldname_p.h"
#include "platform/db/sqlscan.h"
#include "platform/db/sqltext.h"
#include "platform/rtl/sysutils.h"

#include <QRegularExpression>

#include <algorithm>
#include <exception>
#include <functional>

namespace vt::db {

namespace {

bool IsIntegral(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool IsNumber(const QVariant& v)
{
    const int id = v.metaType().id();
    return IsIntegral(v) || id == QMetaType::Double || id == QMetaType::Float;
}

// The order of two values of one column (stored or as the driver gives them): nulls first,
// numbers by value, texts by the Windows rules (with or without case), the rest as Qt orders them.
int CompareSortValues(const QVariant& a, const QVariant& b, bool noCase)
{
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    if (aNull || bNull)
        return aNull == bNull ? 0 : (aNull ? -1 : 1);
    if (IsNumber(a) && IsNumber(b)) {
        if (IsIntegral(a) && IsIntegral(b)) {
            const qlonglong x = a.toLongLong(), y = b.toLongLong();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.metaType().id() == QMetaType::QString || b.metaType().id() == QMetaType::QString) {
        const int c = noCase ? AnsiCompareText(a.toString(), b.toString())
                             : AnsiCompareStr(a.toString(), b.toString());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    const QPartialOrdering order = QVariant::compare(a, b);
    if (order == QPartialOrdering::Less)
        return -1;
    if (order == QPartialOrdering::Greater)
        return 1;
    return 0;
}

// One key of an order: where the value stands in a row, and how it is compared.
struct TSortKey {
    int Column;
    bool Descending;
    bool NoCase;
};

bool SortLess(const QVariantList& a, const QVariantList& b, const QList<TSortKey>& keys)
{
    for (const TSortKey& key : keys) {
        const int c = CompareSortValues(a.value(key.Column), b.value(key.Column), key.NoCase);
        if (c != 0)
            return key.Descending ? c > 0 : c < 0;
    }
    return false;
}

QStringList SplitNames(const QString& names)
{
    QStringList result;
    for (const QString& name : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = name.trimmed();
        if (!trimmed.isEmpty())
            result.append(trimmed);
    }
    return result;
}

// An identifier as SQL takes it: as it is when it is a plain name, else in double quotes.
QString QuoteName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    if (plain.match(name).hasMatch())
        return name;
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A table or column name exactly as the driver tells it (Firebird keeps unquoted names in
// capitals, so any other spelling was made with quotes and must be written with them).
QString QuoteExactName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Z_][A-Z0-9_$]*$"));
    if (plain.match(name).hasMatch())
        return name;
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A table name that may carry a schema ("dbo.T") or quotes: each part quoted as it needs.
QString QuoteTable(const QString& table)
{
    if (table.startsWith(QLatin1Char('"')))
        return table;
    QStringList parts = table.split(QLatin1Char('.'));
    for (QString& part : parts)
        part = QuoteName(part);
    return parts.join(QLatin1Char('.'));
}

// The first table after a FROM of the statement's own level (not one inside parentheses, as in
// EXTRACT(YEAR FROM D) or a sub-select), as written; empty when there is none.
QString FirstFromTable(const QString& sql)
{
    return SqlFirstFromTable(sql);
}

bool IsBlobField(const TField& field)
{
    switch (field.DataType()) {
    case ftBlob:
    case ftMemo:
    case ftGraphic:
    case ftFmtMemo:
    case ftWideMemo:
    case ftOraBlob:
    case ftOraClob:
    case ftTypedBinary:
        return true;
    default:
        return false;
    }
}

bool IsNullValue(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// A table's own name: without a schema in front and without quotes.
QString BareTableName(const QString& table)
{
    QString name = table.trimmed();
    if (name.endsWith(QLatin1Char('"'))) {
        const qsizetype open = name.lastIndexOf(QLatin1Char('"'), name.size() - 2);
        return open < 0 ? name : name.mid(open + 1, name.size() - open - 2);
    }
    return name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
}

// Two names of one table, one perhaps with its schema ("dbo.STOK" and "STOK").
bool SameTable(const QString& a, const QString& b)
{
    return AnsiSameText(BareTableName(a), BareTableName(b));
}

bool ContainsTable(const QStringList& tables, const QString& table)
{
    return std::any_of(tables.begin(), tables.end(), [&](const QString& t) { return SameTable(t, table); });
}

}  // namespace

// --- indexes ---------------------------------------------------------------------------------

void TADIndex::SetName(const QString& value)
{
    FName = value;
    Changed();
}

void TADIndex::SetFields(const QString& value)
{
    FFields = value;
    Changed();
}

void TADIndex::SetOptions(TADSortOptions value)
{
    FOptions = value;
    Changed();
}

void TADIndex::SetActive(bool value)
{
    FActive = value;
    Changed();
}

void TADIndex::SetSelected(bool value)
{
    FSelected = value;
    Changed();
}

void TADIndex::Changed()
{
    if (FOwner)
        FOwner->IndexChanged();
}

TADIndex* TADIndexes::Add()
{
    FList.push_back(std::unique_ptr<TADIndex>(new TADIndex(FOwner)));
    return FList.back().get();
}

TADIndex* TADIndexes::FindIndex(const QString& name) const
{
    for (const auto& index : FList) {
        if (AnsiSameText(index->Name(), name))
            return index.get();
    }
    return nullptr;
}

void TADIndexes::Clear()
{
    FList.clear();
    if (FOwner)
        FOwner->IndexChanged();
}

// --- query -----------------------------------------------------------------------------------

TADQuery::TADQuery(QObject* parent) : TCustomQuery(parent), FIndexes(this) {}

TADQuery::~TADQuery()
{
    // The statements go with the query that prepared them.
    ReleaseStatements();
    // The indexes must not reach back into a query that is going.
    for (const auto& index : FIndexes.FList)
        index->FOwner = nullptr;
    FIndexes.FOwner = nullptr;
}

void TADQuery::SetConnection(TADConnection* value)
{
    if (value == FConnection)
        return;
    Close();
    Unprepare();
    FConnection = value;
    FTransaction = nullptr;
    ParamQuotingChanged();
}

TDbTextCodec TADQuery::BinaryTextCodec() const
{
    return FConnection ? FConnection->TextCodec() : TDbTextCodec();
}

TSqlQuoting TADQuery::ParamQuoting() const
{
    return FConnection ? SqlQuotingOfDriver(FConnection->DriverName()) : TSqlQuoting::Firebird;
}

TADTransaction* TADQuery::Transaction() const
{
    if (FTransaction)
        return FTransaction;
    return FConnection ? FConnection->Transaction() : nullptr;
}

bool TADQuery::CanModify() const
{
    return TCustomQuery::CanModify() && !FUpdateOptions.ReadOnly;
}

void TADQuery::CheckRunnable()
{
    if (!FConnection)
        DatabaseError(QStringLiteral("Connection is not defined"), this);
    if (!FConnection->Connected() && FConnection->AutoConnect())
        FConnection->Open();
}

TDbResult TADQuery::RunStatement(const QString& sql, const QList<TDbParamValue>& params, IDbRowSink* sink)
{
    return FConnection->Execute(sql, params, sink, StatementOwner());
}

void TADQuery::ReleaseStatements()
{
    if (FConnection)
        FConnection->ReleaseStatements(StatementOwner());
}

void TADQuery::StatementFailed(EDatabaseError& error)
{
    if (OnExecuteError)
        OnExecuteError(*this, error);
}

void TADQuery::DoBeforeExecute()
{
    if (BeforeExecute)
        BeforeExecute(*this);
}

void TADQuery::DoAfterExecute()
{
    if (AfterExecute)
        AfterExecute(*this);
}

// --- order -----------------------------------------------------------------------------------

TADIndex* TADQuery::CurrentIndex() const
{
    if (!FIndexName.isEmpty()) {
        TADIndex* index = FIndexes.FindIndex(FIndexName);
        return index && index->Active() ? index : nullptr;
    }
    for (const auto& index : FIndexes.FList) {
        if (index->Active() && index->Selected())
            return index.get();
    }
    return nullptr;
}

void TADQuery::SetIndexName(const QString& value)
{
    if (value == FIndexName)
        return;
    FIndexName = value;
    IndexChanged();
}

void TADQuery::IndexChanged()
{
    // Only a change of the order sorts: sorting posts an edit in progress, which a change of
    // another index must not do.
    if (Active() && OrderKey(CurrentIndex()) != FOrder)
        SortByIndex();
}

QString TADQuery::OrderKey(const TADIndex* index)
{
    return index ? index->Fields() + QLatin1Char('|') + QString::number(int(index->Options())) : QString();
}

void TADQuery::OrderFetched()
{
    SortByIndex(true);
}

void TADQuery::SortByIndex(bool fetched)
{
    const TADIndex* index = CurrentIndex();
    FOrder = OrderKey(index);
    if (!index)
        return;
    QList<int> columns;
    QList<TSortKey> keys;
    for (const QString& name : SplitNames(index->Fields())) {
        const TField* field = fetched ? FindField(name) : FieldByName(name);
        if (!field) {
            // A column that no field shows is not kept with the records and cannot order them.
            if (FieldDefs().Find(name))
                continue;
            DatabaseError(QString::fromLatin1(SFieldNotFound).arg(name), this);
        }
        if (field->FieldNo() < 1)
            continue;  // calculated and lookup fields are not kept with the record
        keys.append({int(columns.size()), index->Options().testFlag(soDescending),
                     index->Options().testFlag(soNoCase)});
        columns.append(field->FieldNo() - 1);
    }
    if (!keys.isEmpty())
        SortRows(columns, [&](const QVariantList& a, const QVariantList& b) { return SortLess(a, b, keys); });
}

void TADQuery::DoAfterPost()
{
    if (CurrentIndex())
        SortByIndex();
    TCustomQuery::DoAfterPost();
}

void TADQuery::InitFieldDefs(const TDbResult& result)
{
    TCustomQuery::InitFieldDefs(result);
    if (!FConnection)
        return;
    TFieldDef* key = nullptr;
    for (int i = 0; i < FieldDefs().Count(); ++i) {
        TFieldDef& def = FieldDefs()[i];
        if (!def.InKey)
            continue;
        if (key)
            return;  // a key of several columns is no row id
        key = &def;
    }
    if (key && (key->DataType == ftInteger || key->DataType == ftLargeint || key->DataType == ftSmallint)
        && FConnection->DriverName().trimmed().compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0)
        key->Required = false;
}

// --- writing back ----------------------------------------------------------------------------

int TADQuery::ApplyUpdates(int maxErrors)
{
    FApplyErrors.clear();
    // The errors that stay after the handler's answer are the ones Reconcile reports; the
    // handler slot is borrowed for the run so that whatever the program put there still runs.
    const TUpdateErrorEvent saved = OnUpdateError;
    OnUpdateError = [this, saved](TDataSet& dataSet, EDatabaseError& error, TUpdateKind kind,
                                  TUpdateAction& action) {
        if (saved)
            saved(dataSet, error, kind, action);
        if (action == uaFail || action == uaAbort)
            FApplyErrors.append({kind, std::current_exception()});
    };
    struct Restore {
        TADQuery* Query;
        const TUpdateErrorEvent& Saved;
        ~Restore() { Query->OnUpdateError = Saved; }
    } restore{this, saved};
    return TCustomQuery::ApplyUpdates(maxErrors);
}

bool TADQuery::Reconcile()
{
    // Changes cancelled or dropped with the records since have nothing left to reconcile.
    if (!UpdatesPending())
        FApplyErrors.clear();
    const QList<TApplyError> errors = FApplyErrors;
    if (!OnReconcileError)
        return errors.isEmpty();
    for (const TApplyError& error : errors) {
        TADDAptReconcileAction action = raSkip;
        try {
            std::rethrow_exception(error.Failure);
        } catch (EDatabaseError& e) {
            OnReconcileError(*this, e, error.Kind, action);
        } catch (...) {
        }
        if (action == raAbort)
            break;
    }
    return errors.isEmpty();
}

void TADQuery::InternalApplyRow(TApplyRow& row)
{
    if (!FConnection)
        DatabaseError(QStringLiteral("Connection is not defined"), this);

    // Where a field comes from: its Origin, else (a persistent field) the driver's description
    // of its column; "TABLE.COLUMN", a bare column of the update table, or empty for an expression.
    auto originOf = [this](const TField& field) {
        if (!field.Origin().isEmpty())
            return field.Origin();
        const TFieldDef* def = FieldDefs().Find(field.FieldName());
        return def ? def->Origin : QString();
    };
    QList<TField*> dataFields;
    QStringList originTables;
    bool anyOrigin = false;
    for (int i = 0; i < FieldCount(); ++i) {
        TField* field = Fields()[i];
        if (field->FieldKind() != fkData || field->FieldNo() < 1)
            continue;
        dataFields.append(field);
        const QString origin = originOf(*field);
        anyOrigin = anyOrigin || !origin.isEmpty();
        const int dot = origin.lastIndexOf(QLatin1Char('.'));
        if (dot > 0 && !ContainsTable(originTables, origin.left(dot)))
            originTables.append(origin.left(dot));
    }
    // The table: the one named, else the FROM table when fields come from it (the first column
    // of a join may well come from a joined table), else the table of the first origin. A name
    // as written (by the program or in the text) goes out as it is, a driver's name exactly as
    // the driver spells it.
    QString table = FUpdateOptions.UpdateTableName.trimmed();
    QString tableSql = QuoteTable(table);
    if (table.isEmpty()) {
        const QString from = FirstFromTable(SQL().Text());
        if (!from.isEmpty() && (originTables.isEmpty() || ContainsTable(originTables, from))) {
            table = from;
            tableSql = QuoteTable(from);
        } else if (!originTables.isEmpty()) {
            table = originTables.first();
            tableSql = QuoteExactName(table);
        }
    }
    if (table.isEmpty())
        DatabaseError(QStringLiteral("Table name for updates is not known"), this);

    // The columns. Once the driver tells origins, a field without one is an expression and no
    // column; and when no field comes from the table itself (a view written through its table),
    // each field stands for the column of its origin's name.
    const bool fromTable = ContainsTable(originTables, table);
    struct TColumn {
        TField* Field;
        QString Name;  // as the statement writes it
    };
    QList<TColumn> columns;
    for (TField* field : dataFields) {
        const QString origin = originOf(*field);
        const int dot = origin.lastIndexOf(QLatin1Char('.'));
        if (!anyOrigin)
            columns.append({field, QuoteName(field->FieldName())});
        else if (!origin.isEmpty() && dot < 0)
            columns.append({field, QuoteExactName(origin)});
        else if (dot > 0 && (!fromTable || SameTable(origin.left(dot), table)))
            columns.append({field, QuoteExactName(origin.mid(dot + 1))});
    }

    // The key: KeyFields, else the fields marked pfInKey, else (persistent fields) the columns
    // the driver describes as the key, else every non-blob pfInWhere field.
    QList<TColumn> keys;
    const QStringList keyNames = SplitNames(FUpdateOptions.KeyFields);
    auto pick = [&](const std::function<bool(const TField&)>& inKey) {
        for (const TColumn& column : columns) {
            if (inKey(*column.Field))
                keys.append(column);
        }
    };
    if (!keyNames.isEmpty()) {
        pick([&](const TField& field) {
            return std::any_of(keyNames.begin(), keyNames.end(),
                               [&](const QString& n) { return SameFieldName(n, field.FieldName()); });
        });
    } else {
        pick([](const TField& field) { return field.ProviderFlags().testFlag(pfInKey); });
        if (keys.isEmpty()) {
            pick([this](const TField& field) {
                const TFieldDef* def = FieldDefs().Find(field.FieldName());
                return def && def->InKey;
            });
        }
    }
    if (keys.isEmpty()) {
        pick([](const TField& field) {
            return field.ProviderFlags().testFlag(pfInWhere) && !IsBlobField(field);
        });
    }

    QList<TDbParamValue> params;
    auto bind = [&params](const TField& field, const QVariant& value) {
        TDbParamValue p;
        p.Name = QStringLiteral("P%1").arg(params.size() + 1);
        p.DataType = field.DataType();
        p.Value = value;
        p.IsNull = IsNullValue(value);
        params.append(p);
        return QLatin1Char(':') + p.Name;
    };
    auto where = [&]() {
        QStringList terms;
        for (const TColumn& key : keys) {
            const QVariant old = row.OldValue(*key.Field);
            terms.append(IsNullValue(old) ? key.Name + QLatin1String(" IS NULL")
                                          : key.Name + QLatin1String(" = ") +
                                                bind(*key.Field, old));
        }
        return terms.join(QLatin1String(" AND "));
    };

    QString sql;
    const bool counted = row.Kind() != ukInsert;
    switch (row.Kind()) {
    case ukModify: {
        QStringList sets;
        for (const TColumn& column : columns) {
            if (!column.Field->ProviderFlags().testFlag(pfInUpdate))
                continue;
            const QVariant value = row.NewValue(*column.Field);
            const QVariant old = row.OldValue(*column.Field);
            if (IsNullValue(value) == IsNullValue(old) && (IsNullValue(value) || value == old))
                continue;
            sets.append(column.Name + QLatin1String(" = ") + bind(*column.Field, value));
        }
        if (sets.isEmpty())
            return;
        if (keys.isEmpty())
            DatabaseError(QStringLiteral("No key fields to find the record in %1").arg(table), this);
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE ").arg(tableSql, sets.join(QLatin1String(", ")));
        sql += where();
        break;
    }
    case ukInsert: {
        QStringList names, values;
        for (const TColumn& column : columns) {
            const QVariant value = row.NewValue(*column.Field);
            if (!column.Field->ProviderFlags().testFlag(pfInUpdate) || IsNullValue(value))
                continue;
            names.append(column.Name);
            values.append(bind(*column.Field, value));
        }
        sql = names.isEmpty()
                  ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(tableSql)
                  : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(tableSql, names.join(QLatin1String(", ")),
                             values.join(QLatin1String(", ")));
        break;
    }
    case ukDelete:
        if (keys.isEmpty())
            DatabaseError(QStringLiteral("No key fields to find the record in %1").arg(table), this);
        sql = QStringLiteral("DELETE FROM %1 WHERE ").arg(tableSql) + where();
        break;
    }

    // A change of another number of rows than one must not stay: outside a transaction of the
    // program's the write gets one of its own, rolled back when it fails.
    const bool ownTransaction = !FConnection->InTransaction() && FConnection->TxOptions().AutoCommit;
    if (ownTransaction)
        FConnection->StartTransaction();
    try {
        // The statements that write the records back are the query's too.
        const TDbResult result = FConnection->Execute(sql, params, nullptr, StatementOwner());
        if (counted && FUpdateOptions.CountUpdatedRecords && result.RowsAffected >= 0 &&
            result.RowsAffected != 1) {
            DatabaseError(QStringLiteral("Update command updated [%1] instead of [1] record")
                              .arg(result.RowsAffected),
                          this);
        }

        // A key the insert left to the table: SQLite gives the row id it made.
        if (row.Kind() == ukInsert &&
            FConnection->DriverName().trimmed().compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0) {
            QList<TField*> empty;
            for (const TColumn& key : keys) {
                if (IsNullValue(row.NewValue(*key.Field)))
                    empty.append(key.Field);
            }
            if (empty.size() == 1 && (empty[0]->InheritsFrom(QStringLiteral("TIntegerField")) ||
                                      empty[0]->InheritsFrom(QStringLiteral("TLargeintField")))) {
                const QVariant id =
                    FConnection->ExecSQLScalar(QStringLiteral("SELECT last_insert_rowid()"));
                row.SetNewValue(*empty[0], id);
            }
        }
    } catch (...) {
        if (ownTransaction) {
            try {
                FConnection->Rollback();
            } catch (...) {
                // The failure that matters is the one being raised.
            }
        }
        throw;
    }
    if (ownTransaction)
        FConnection->Commit();
}

}  // namespace vt::db
