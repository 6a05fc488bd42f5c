#pragma once
// Types shared by the data-set side and the connection side of the data-access layer: the field
// types with Delphi's ordinals, a column of a result, a bound parameter value, a fetched result,
// and the small interface through which a query data set runs its statement on a connection.

#include "platform/rtl/exception.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <algorithm>

namespace vt::db {

// Delphi's EDatabaseError: every failure of the data-access layer (data sets, fields, parameters,
// connections) derives from it; the error events of the data sets react to it alone.
VT_DECLARE_EXCEPTION(EDatabaseError, Exception);

// Delphi's TFieldType, in its order (the ordinals are stored and compared by later code).
enum TFieldType {
    ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD,
    ftDate, ftTime, ftDateTime, ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic,
    ftFmtMemo, ftParadoxOle, ftDBaseOle, ftTypedBinary, ftCursor, ftFixedChar, ftWideString,
    ftLargeint, ftADT, ftArray, ftReference, ftDataSet, ftOraBlob, ftOraClob, ftVariant,
    ftInterface, ftIDispatch, ftGuid, ftTimeStamp, ftFMTBcd, ftFixedWideChar, ftWideMemo,
    ftOraTimeStamp, ftOraInterval, ftLongWord, ftShortint, ftByte, ftExtended, ftConnection,
    ftParams, ftStream, ftTimeStampOffset, ftObject, ftSingle
};

// Delphi's TParamType.
enum TParamType { ptUnknown, ptInput, ptOutput, ptInputOutput, ptResult };

// One column of a fetched result, as the driver describes it.
struct TDbColumn {
    QString Name;          // the column's name or alias as the statement gives it
    QString Origin;        // "TABLE.COLUMN" when the driver knows it, else empty
    TFieldType DataType = ftUnknown;
    int Size = 0;          // characters for strings, bytes for binary
    int Precision = 0;     // digits for numeric columns
    int Scale = 0;         // decimals for numeric columns
    bool Required = false; // NOT NULL
    bool InKey = false;    // part of the table's primary key, when the driver knows it
};

// One parameter value bound to a statement. Values travel as QVariant: a null QVariant (or
// IsNull) is SQL NULL; dates and times as QDateTime/QDate/QTime; currency and BCD as the exact
// Currency (CurrencyToQVariant), which each back end hands its driver in a form that keeps every
// digit; blobs as QByteArray; strings, memos and wide kinds as QString (DataType keeps them apart).
struct TDbParamValue {
    QString Name;          // without the leading ":"; empty for positional parameters
    TFieldType DataType = ftUnknown;
    TParamType ParamType = ptInput;
    QVariant Value;
    bool IsNull = true;
};

// What a statement gave back: its columns and all its rows (fetched whole), and for
// data-changing statements the number of rows affected (-1 when unknown).
struct TDbResult {
    QList<TDbColumn> Columns;
    QList<QVariantList> Rows;
    qint64 RowsAffected = -1;
    bool HasRows() const { return !Columns.isEmpty(); }
};

// Takes the rows of a result as the driver reads them, the columns first, so that a reader keeps
// them in its own form instead of in a list of rows. A false answer ends the reading early; the
// statement still ends normally.
class IDbRowSink {
public:
    virtual ~IDbRowSink() = default;
    // The result's columns, before its first row.
    virtual bool Columns(const QList<TDbColumn>& columns) = 0;
    // One row: count values, one per column, in the form TDbResult carries them (NULL as an
    // invalid QVariant), but that an integer column's values may also come as qlonglong. An exact
    // numeric of up to four decimals comes as a Currency (CurrencyToQVariant) where the back end
    // reads it exactly (Firebird, SQL Server), as a double where the store keeps one (SQLite).
    virtual bool Row(const QVariant* values, int count) = 0;
    // True when the rows are what the caller runs the statement for (a data set opens it): a
    // statement that gives no result set is then refused before it runs.
    virtual bool WantsResultSet() const { return false; }
};

// Hands the rows of a result that was read whole to sink, the columns first (nothing when it has
// no columns); the result keeps its columns and loses its rows.
inline void SendRows(TDbResult& result, IDbRowSink& sink)
{
    QList<QVariantList> rows = std::move(result.Rows);
    result.Rows.clear();
    if (result.Columns.isEmpty() || !sink.Columns(result.Columns))
        return;
    for (const QVariantList& row : std::as_const(rows)) {
        // A null of a type is handed on as NULL is: an invalid QVariant.
        if (std::any_of(row.begin(), row.end(), [](const QVariant& v) { return v.isValid() && v.isNull(); })) {
            QVariantList plain = row;
            for (QVariant& v : plain) {
                if (v.isNull())
                    v = QVariant();
            }
            if (!sink.Row(plain.constData(), int(plain.size())))
                return;
        } else if (!sink.Row(row.constData(), int(row.size()))) {
            return;
        }
    }
}

// Who keeps a statement prepared where it runs. A component (a query, a stored procedure, an
// IBX statement or data set) keeps the statements it runs while it lives and its text stays the
// same, as the Windows program's components kept theirs; it lets them go when its text changes,
// at Unprepare, when it changes connection, and when it goes. A run without an owner (a
// connection's own ExecSQL, the helper component's one-value calls) prepares its statement, runs
// it and frees it, so that it sees the database as it is then. Each owner has an id of its own,
// never given again in the process.
class TDbStatementOwner {
public:
    TDbStatementOwner();
    TDbStatementOwner(const TDbStatementOwner&) = delete;
    TDbStatementOwner& operator=(const TDbStatementOwner&) = delete;
    // Never 0 (0 is the run without an owner).
    quint64 Id() const { return FId; }

private:
    quint64 FId;
};

// Runs one statement with its parameters on a connection, in the connection's current
// transaction; raises vt::db::EDatabaseError (or a subclass) with the server's message on failure. Implemented by the connection classes; used by the query data sets.
class IDbExecutor {
public:
    virtual ~IDbExecutor() = default;
    virtual TDbResult Execute(const QString& sql, const QList<TDbParamValue>& params) = 0;
    // Execute, with the rows going to sink as they are read (Rows stays empty) when sink is set.
    virtual TDbResult Execute(const QString& sql, const QList<TDbParamValue>& params, IDbRowSink* sink) = 0;
};

}  // namespace vt::db
