#include "platform/db/sqlite/sqliterows_p.h"

#include "platform/db/dbcell_p.h"
#include "platform/db/dberror.h"
#include "platform/db/qtsql/qtsqlvalues_p.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>

#include <sqlite3.h>

#include <vector>

namespace vt::db {

namespace {

// The rows of an SQLite statement the Qt driver has run, read from the engine: the driver has
// stepped to the first row (QSqlQuery::next hands it out from its cache), the rest are stepped
// here. Each value is what the driver would give (a QVariant of the engine's type: integer,
// double, text, bytes) after Normalise, with the common ones of their columns (integers of
// integer columns, numbers of floating-point and BCD columns, texts of text columns, dates of
// date columns) handed on as cells, without a QVariant or a copy of the text.
class TSqliteRowReader {
public:
    TSqliteRowReader(sqlite3_stmt* stmt, const QList<TDbColumn>& columns) : FStmt(stmt), FColumns(columns)
    {
        const int n = int(columns.size());
        FCells.resize(size_t(n));
        FValues.resize(size_t(n));
        FForms.resize(size_t(n));
        for (int i = 0; i < n; ++i) {
            switch (columns[i].DataType) {
            case ftSmallint: case ftInteger: case ftWord: case ftShortint: case ftByte: case ftAutoInc:
                FForms[size_t(i)] = fmInt;
                break;
            case ftLargeint: case ftLongWord:
                FForms[size_t(i)] = fmInt;
                FCells[size_t(i)].Wide = true;
                break;
            case ftFloat: case ftBCD: case ftFMTBcd: case ftCurrency: case ftSingle: case ftExtended:
                FForms[size_t(i)] = fmFloat;
                break;
            case ftString: case ftWideString: case ftMemo: case ftWideMemo: case ftFmtMemo:
                FForms[size_t(i)] = fmText;
                break;
            case ftDate:
                FForms[size_t(i)] = fmDate;
                break;
            default:
                FForms[size_t(i)] = fmOther;
                break;
            }
        }
    }

    // Hands every row from the current one on to sink until it or the rows end; raises the
    // engine's error as the driver reports it.
    void Run(IDbRowSink& sink)
    {
        IDbCellSink* cellSink = dynamic_cast<IDbCellSink*>(&sink);
        const int n = int(FCells.size());
        std::vector<QVariant> values;
        for (;;) {
            for (int i = 0; i < n; ++i)
                ReadCell(i);
            if (!SendCells(sink, cellSink, FCells.data(), n, values))
                return;
            FDriverRow = false;
            const int rc = sqlite3_step(FStmt);
            if (rc == SQLITE_ROW)
                continue;
            if (rc == SQLITE_DONE)
                return;
            Fail(rc);
        }
    }

private:
    enum TForm : quint8 { fmInt, fmFloat, fmText, fmDate, fmOther };

    void ReadCell(int i)
    {
        TDbCell& cell = FCells[size_t(i)];
        const int type = sqlite3_column_type(FStmt, i);
        switch (type) {
        case SQLITE_NULL:
            cell.Kind = TDbCell::ckNull;
            return;
        case SQLITE_INTEGER:
            if (FForms[size_t(i)] == fmInt) {
                cell.Kind = TDbCell::ckInt;
                cell.Int = sqlite3_column_int64(FStmt, i);
                return;
            }
            if (FForms[size_t(i)] == fmFloat) {
                cell.Kind = TDbCell::ckFloat;
                cell.Float = double(sqlite3_column_int64(FStmt, i));
                return;
            }
            break;
        case SQLITE_FLOAT:
            if (FForms[size_t(i)] == fmFloat) {
                cell.Kind = TDbCell::ckFloat;
                cell.Float = sqlite3_column_double(FStmt, i);
                return;
            }
            break;
        case SQLITE_TEXT:
            if (FForms[size_t(i)] == fmText || FForms[size_t(i)] == fmDate) {
                if (TextAsUtf8(i, cell))
                    return;
                const auto* text = static_cast<const QChar*>(sqlite3_column_text16(FStmt, i));
                if (!text)
                    break;
                const QStringView view(text, sqlite3_column_bytes16(FStmt, i) / qsizetype(sizeof(QChar)));
                if (FForms[size_t(i)] == fmText) {
                    cell.Kind = TDbCell::ckText;
                    cell.Text = view;
                    return;
                }
                const QDate day = IsoDatePrefix(view);
                if (day.isValid()) {
                    cell.Kind = TDbCell::ckDate;
                    cell.Int = day.toJulianDay();
                    return;
                }
            }
            break;
        default:
            break;
        }
        FValues[size_t(i)] = Normalise(FColumns[i], DriverValue(i, type));
        cell.Kind = TDbCell::ckVariant;
        cell.Value = &FValues[size_t(i)];
    }

    // A text of a text or date column in a UTF-8 database, taken as the engine keeps it: a text
    // as its bytes, a date read from them. False, having read nothing, on the driver's row (it
    // has had the engine turn its texts into UTF-16 already), in a UTF-16 database (whose texts
    // the engine would convert) and for bytes that the engine's own UTF-16 would not read alike
    // (see ScanUtf8: the engine replaces what is not well-formed).
    bool TextAsUtf8(int i, TDbCell& cell)
    {
        if (FDriverRow)
            return false;
        // The database's encoding, seen in a value as the engine reads it from the database.
        if (FUtf8 < 0)
            FUtf8 = sqlite3_value_encoding(sqlite3_column_value(FStmt, i)) == SQLITE_UTF8 ? 1 : 0;
        if (!FUtf8)
            return false;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(FStmt, i));
        if (!text)
            return false;
        const qsizetype bytes = sqlite3_column_bytes(FStmt, i);
        if (FForms[size_t(i)] == fmDate) {
            // A text that is not a date goes the way of any other value.
            const QDate day = IsoDatePrefix(text, bytes);
            if (!day.isValid())
                return false;
            cell.Kind = TDbCell::ckDate;
            cell.Int = day.toJulianDay();
            return true;
        }
        if (!ScanUtf8(text, bytes, cell.Utf8Form))
            return false;
        cell.Kind = TDbCell::ckUtf8;
        cell.Utf8 = text;
        cell.Utf8Bytes = bytes;
        return true;
    }

    // The value as the Qt driver makes it of the engine's (with low-precision doubles).
    QVariant DriverValue(int i, int type) const
    {
        switch (type) {
        case SQLITE_BLOB:
            return QByteArray(static_cast<const char*>(sqlite3_column_blob(FStmt, i)), sqlite3_column_bytes(FStmt, i));
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_column_int64(FStmt, i)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(FStmt, i));
        case SQLITE_NULL:
            return QVariant(QMetaType::fromType<QString>());
        default:
            return QString(static_cast<const QChar*>(sqlite3_column_text16(FStmt, i)),
                           sqlite3_column_bytes16(FStmt, i) / qsizetype(sizeof(QChar)));
        }
    }

    // The error of a step, as the driver reports it: a generic one is made specific by a reset.
    [[noreturn]] void Fail(int rc)
    {
        sqlite3* db = sqlite3_db_handle(FStmt);
        int code = rc;
        if (rc == SQLITE_ERROR || rc == SQLITE_CONSTRAINT)
            code = sqlite3_reset(FStmt);
        const QString text = QString(static_cast<const QChar*>(sqlite3_errmsg16(db)));
        if (code == rc)
            sqlite3_reset(FStmt);
        ThrowEngineError(QSqlError(QStringLiteral("Unable to fetch row"), text, QSqlError::ConnectionError,
                                   QString::number(code)),
                         QStringLiteral("Cannot fetch the rows"), true);
    }

    sqlite3_stmt* FStmt;
    const QList<TDbColumn>& FColumns;
    std::vector<TDbCell> FCells;
    std::vector<QVariant> FValues;
    std::vector<TForm> FForms;
    // The first row, which the driver has read.
    bool FDriverRow = true;
    // Whether the database keeps its texts in UTF-8; -1 until a text is read from the engine.
    // One encoding holds for every text of a connection.
    int FUtf8 = -1;
};

}  // namespace

sqlite3_stmt* SqliteStatement(const QSqlQuery& q)
{
    const QVariant handle = q.result()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3_stmt*") == 0)
        return *static_cast<sqlite3_stmt* const*>(handle.constData());
    return nullptr;
}

void ReadSqliteRows(sqlite3_stmt* stmt, const QList<TDbColumn>& columns, IDbRowSink& sink)
{
    TSqliteRowReader(stmt, columns).Run(sink);
}

TSqliteTxStatements::TSqliteTxStatements() = default;

TSqliteTxStatements::~TSqliteTxStatements() = default;

void TSqliteTxStatements::Attach(const QSqlDatabase& db)
{
    for (std::unique_ptr<QSqlQuery>& query : FQuery)
        query = std::make_unique<QSqlQuery>(db);
}

void TSqliteTxStatements::Clear()
{
    for (std::unique_ptr<QSqlQuery>& query : FQuery)
        query.reset();
}

void TSqliteTxStatements::Run(TDbTxOp op)
{
    static const char* const texts[] = {"BEGIN", "COMMIT", "ROLLBACK"};
    const int k = op == txStart ? 0 : op == txCommit ? 1 : 2;
    QSqlQuery& query = *FQuery[k];
    sqlite3_stmt* stmt = SqliteStatement(query);
    if (!stmt) {
        // Not prepared yet, or finalized when the driver closed its handle.
        if (!query.driver()->isOpen())
            throw EDatabaseError(ConnectionLostText());
        if (!query.prepare(QLatin1String(texts[k])) || !(stmt = SqliteStatement(query)))
            ThrowEngineError(query.lastError(), QStringLiteral("Cannot prepare the transaction statement"), true);
    }
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) {
        sqlite3_reset(stmt);
        return;
    }
    const QString message = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(stmt)));
    sqlite3_reset(stmt);
    throw EADDBEngineException(SqliteErrorText(message), 0, QString());
}

}  // namespace vt::db
