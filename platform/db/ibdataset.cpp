/*
 * Writes a data set's inserts, edits and deletes back through statements of its own, and reads
 * posted records back. InternalApplyRow picks the statement for the change's kind and refuses when
 * it is blank. It then lets CheckRunnable connect and start the transaction, binds each parameter
 * to a field's old or new value, and runs the statement. The write statements sit in FWrites, made
 * by WriteStatement at first use and kept prepared until ReleaseStatements frees their handles
 * along with the query's own.
 */
#include "platform/db/ibdataset.h"

#include "platform/db/dberror.h"

namespace vt::db {

namespace {

// Text of only white space counts as no statement, so a list of blank lines is refused like an
// empty one.
bool Blank(const TStringList& lines)
{
    return lines.Text().trimmed().isEmpty();
}

}  // namespace

TIBDataSet::TIBDataSet(QObject* parent) : TIBQuery(parent) {}

TIBDataSet::~TIBDataSet() = default;

TIBSQL& TIBDataSet::WriteStatement(TWrite kind, const TStringList& text)
{
    // FWrites has one slot per TWrite value, four in all.
    std::unique_ptr<TIBSQL>& statement = FWrites[size_t(kind)];
    if (!statement)
        statement = std::make_unique<TIBSQL>();
    // Database and transaction are set again at each use, so the statement follows the query's
    // current ones; both setters do nothing when the value is unchanged.
    statement->SetDatabase(Database());
    statement->SetTransaction(Transaction());
    // The same text again keeps the statement prepared.
    if (statement->SQL().Text() != text.Text())
        statement->SQL().Assign(text);
    return *statement;
}

void TIBDataSet::ReleaseStatements()
{
    TIBQuery::ReleaseStatements();
    // Statements not yet made are skipped; made ones stay and only lose their prepared handles.
    for (const std::unique_ptr<TIBSQL>& statement : FWrites) {
        if (statement)
            statement->FreeHandle();
    }
}

bool TIBDataSet::CanModify() const
{
    // With only DeleteSQL set, for instance, the data set still counts as modifiable.
    return !ReadOnly() && (!Blank(FInsertSQL) || !Blank(FModifySQL) || !Blank(FDeleteSQL));
}

void TIBDataSet::InternalApplyRow(TApplyRow& row)
{
    const TStringList* statement = nullptr;
    switch (row.Kind()) {
    case ukInsert:
        if (Blank(FInsertSQL))
            throw EIBClientError(QStringLiteral("Cannot insert into dataset. (No insert query)"));
        statement = &FInsertSQL;
        break;
    case ukModify:
        if (Blank(FModifySQL))
            throw EIBClientError(QStringLiteral("Cannot update. (No modify query)"));
        statement = &FModifySQL;
        break;
    case ukDelete:
        if (Blank(FDeleteSQL))
            throw EIBClientError(QStringLiteral("Cannot delete from dataset. (No delete query)"));
        statement = &FDeleteSQL;
        break;
    }
    // The missing-statement checks come first, so a change without its statement fails with IBX's
    // text before anything is connected.
    CheckRunnable();

    // The value a parameter name stands for in this change.
    const auto bind = [&](TIBSQL& sql) {
        for (TDbParamValue& param : sql.Params()) {
            const TField* field = FindField(param.Name);
            // A plain name stands for the value as read for a delete, and for the new value
            // otherwise.
            bool old = row.Kind() == ukDelete;
            // Prefixes are tried only when the name is not itself a data field: ":OLD_PRICE" with
            // no field OLD_PRICE binds PRICE's value as read.
            if (!field || field->FieldKind() != fkData) {
                const QString upper = param.Name.toUpper();
                if (upper.startsWith(QLatin1String("OLD_")))
                    old = true;
                else if (upper.startsWith(QLatin1String("NEW_")))
                    old = false;
                else
                    throw EIBClientError(QStringLiteral("Field \"%1\" not found").arg(param.Name));
                // mid(4) drops the four-letter prefix.
                field = FindField(param.Name.mid(4));
                if (!field || field->FieldKind() != fkData)
                    throw EIBClientError(QStringLiteral("Field \"%1\" not found").arg(param.Name.mid(4)));
            }
            const QVariant value = old ? row.OldValue(*field) : row.NewValue(*field);
            param.DataType = field->DataType();
            param.Value = value;
            param.IsNull = !value.isValid() || value.isNull();
        }
    };

    TIBSQL& write = WriteStatement(row.Kind() == ukInsert ? wInsert : row.Kind() == ukModify ? wModify : wDelete,
                                   *statement);
    bind(write);
    write.ExecQuery();
    write.Close();

    if (row.Kind() == ukDelete || Blank(FRefreshSQL))
        return;
    TIBSQL& refresh = WriteStatement(wRefresh, FRefreshSQL);
    bind(refresh);
    refresh.ExecQuery();
    // Only the refresh's first row is read; with no row the new values stay as posted, and columns
    // without a data field of their name are ignored.
    if (!refresh.Eof()) {
        for (int i = 0; i < refresh.FieldCount(); ++i) {
            const TIBSQLField value = refresh.Fields(i);
            const TField* field = FindField(value.Name());
            if (field && field->FieldKind() == fkData)
                row.SetNewValue(*field, value.Value());
        }
    }
    refresh.Close();
}

}  // namespace vt::db
