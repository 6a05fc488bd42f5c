#pragma once
// One statement run as a query runs its text, for a caller that wants no more than its first
// value: no data set, no records, no events. The statement goes to the executor (a connection)
// in its current transaction, as a TADQuery's open or ExecSQL sends it, and raises what they
// would raise.

#include "platform/db/dbtypes.h"
#include "platform/rtl/variant.h"

namespace vt::db {

struct TFirstValue {
    // The statement gave columns: an opened query would have fields.
    bool HasField = false;
    // Field 0 of the first row as an opened query's default field gives it (AsVariant); Null
    // when the value is NULL or there is no row.
    Variant Value;
};

// Runs sql as an opened query fetches: every row is read to the end (a selectable procedure
// does its work as its rows are read), and every value of every row is taken as the query's
// default fields take it, so that a value the field cannot read fails here as it would fail the
// open; a statement that gives no rows is refused as the open refuses it.
TFirstValue OpenFirstValue(IDbExecutor& executor, const QString& sql, const QList<TDbParamValue>& params);

// Runs sql as a query's ExecSQL does: the rows of a result are read to the end and dropped.
void ExecReadingRows(IDbExecutor& executor, const QString& sql, const QList<TDbParamValue>& params);

}  // namespace vt::db
