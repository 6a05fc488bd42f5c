// The Qt SQL back end of TADConnection: QSQLITE and QODBC.
#include "platform/db/connection_p.h"

#include "platform/db/dberror.h"
#include "platform/db/qtsql/qtsqlvalues_p.h"
#include "platform/db/sqlite/sqliterows_p.h"
#include "platform/db/sqltext.h"
#include "platform/rtl/currencyvariant.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vt::db {

namespace {

// The type a Qt field reports, for drivers that say no more (ODBC, SQLite expressions).
void TypeFromQtField(const QSqlField& f, TDbColumn& c)
{
    // Maps the Qt value type to a field type; the length and precision Qt gives are read only for
    // strings and floating types.
    switch (f.metaType().id()) {
    case QMetaType::QString:
        c.DataType = ftWideString;
        // A length Qt does not know is negative, so it is clamped to 0.
        c.Size = qMax(0, f.length());
        break;
    case QMetaType::Int: case QMetaType::Short: case QMetaType::UShort: case QMetaType::Char:
    case QMetaType::UChar: case QMetaType::SChar:
        c.DataType = ftInteger;
        break;
    case QMetaType::UInt:
        c.DataType = ftLongWord;
        break;
    case QMetaType::LongLong: case QMetaType::ULongLong:
        c.DataType = ftLargeint;
        break;
    case QMetaType::Double: case QMetaType::Float:
        // A floating column with a precision is read as a decimal: length 10 and precision 2 give
        // ftBCD with Precision 10, Scale 2 and Size 2. Size holds the scale, as it also does in
        // TypeFromSqliteDecl.
        if (f.precision() > 0) {
            c.DataType = ftBCD;
            c.Precision = qMax(0, f.length());
            c.Scale = f.precision();
            c.Size = c.Scale;
        } else {
            c.DataType = ftFloat;
        }
        break;
    case QMetaType::Bool:
        c.DataType = ftBoolean;
        break;
    case QMetaType::QDate:
        c.DataType = ftDate;
        break;
    case QMetaType::QTime:
        c.DataType = ftTime;
        break;
    case QMetaType::QDateTime:
        c.DataType = ftTimeStamp;
        break;
    case QMetaType::QByteArray:
        c.DataType = ftBlob;
        break;
    default:
        // Any other Qt type leaves the column ftUnknown.
        c.DataType = ftUnknown;
        break;
    }
}

TDbColumn ColumnFromQtField(const QSqlField& f)
{
    TDbColumn c;
    c.Name = f.name();
    // An origin is set only when the driver names the table.
    if (!f.tableName().isEmpty())
        c.Origin = f.tableName() + u'.' + f.name();
    c.Required = f.requiredStatus() == QSqlField::Required;
    TypeFromQtField(f, c);
    return c;
}

// SQLite keeps the declared type of a column as text; this reads it the way AnyDAC's SQLite
// driver names its types. False when the declaration says nothing known.
bool TypeFromSqliteDecl(const QString& declared, TDbColumn& c)
{
    // The text is trimmed and upper-cased, so matching ignores case and outer blanks.
    const QString decl = declared.trimmed().toUpper();
    if (decl.isEmpty())
        return false;
    // The numbers in parentheses become args, so "DECIMAL(10,2)" gives the base DECIMAL and args
    // 10 and 2. A missing ")" takes the rest of the text, and a part that is not a number reads as
    // 0.
    const int paren = int(decl.indexOf(u'('));
    const QString base = (paren < 0 ? decl : decl.left(paren)).trimmed();
    QList<int> args;
    if (paren >= 0) {
        const int close = int(decl.indexOf(u')', paren));
        for (const QString& a : decl.mid(paren + 1, close < 0 ? -1 : close - paren - 1).split(u','))
            args.append(a.trimmed().toInt());
    }
    auto has = [&](const char* word) { return base.contains(QLatin1String(word)); };
    // The order of the tests matters: they check whether the base contains a word, so BIGINT and
    // SMALLINT must be caught before the plain INT test, which would also match them.
    if (has("BIGINT") || has("INT64") || base == u"INT8") {
        c.DataType = ftLargeint;
    } else if (has("SMALLINT") || has("TINYINT") || base == u"INT2") {
        c.DataType = ftSmallint;
    } else if (has("INT")) {
        c.DataType = ftInteger;
    } else if (has("BOOL")) {
        c.DataType = ftBoolean;
    } else if (has("DATETIME")) {
        c.DataType = ftDateTime;
    } else if (has("TIMESTAMP")) {
        c.DataType = ftTimeStamp;
    } else if (base == u"DATE") {
        c.DataType = ftDate;
    } else if (base == u"TIME") {
        c.DataType = ftTime;
    } else if (has("CHAR") || has("CLOB") || has("TEXT") || has("STRING")) {
        // With a positive length, VARCHAR(40) gives ftWideString of 40 and CHAR(10) gives
        // ftFixedWideChar of 10. Without one, CHAR alone is one fixed character, and VARCHAR or
        // TEXT is ftWideMemo.
        if (!args.isEmpty() && args.first() > 0) {
            c.DataType = has("VAR") || has("TEXT") || has("STRING") ? ftWideString : ftFixedWideChar;
            c.Size = args.first();
        } else if (has("CHAR") && !has("VAR")) {
            c.DataType = ftFixedWideChar;
            c.Size = 1;
        } else {
            c.DataType = ftWideMemo;
        }
    } else if (has("BLOB") || has("BINARY") || has("IMAGE")) {
        c.DataType = ftBlob;
    } else if (has("REAL") || has("FLOA") || has("DOUB")) {
        c.DataType = ftFloat;
    } else if (has("NUMERIC") || has("DECIMAL")) {
        // NUMERIC alone is a float; NUMERIC(10) gives ftBCD with Precision 10 and Scale 0, because
        // args.value returns 0 for the missing second number.
        if (args.isEmpty()) {
            c.DataType = ftFloat;
        } else {
            c.DataType = ftBCD;
            c.Precision = args.value(0);
            c.Scale = args.value(1);
            c.Size = c.Scale;
        }
    } else if (has("MONEY") || has("CURRENCY")) {
        c.DataType = ftCurrency;
    } else {
        // A declaration such as JSON matches nothing, and the caller keeps the type Qt gave.
        return false;
    }
    return true;
}

// What the column descriptions make of the engine's texts, kept per connection: the same few
// declared types and origins come back with every statement.
class TSqliteColumnTexts {
public:
    // c typed by the declaration decl (see TypeFromSqliteDecl); c stays as it is when the
    // declaration says nothing known.
    void ApplyDecl(const char* decl, TDbColumn& c)
    {
        // The transparent hash and equal_to<> let the const char* be looked up as a string_view,
        // without building a std::string for each column.
        auto it = FTypes.find(std::string_view(decl));
        if (it == FTypes.end()) {
            TDbColumn typed;
            TType type;
            type.Known = TypeFromSqliteDecl(QString::fromUtf8(decl), typed);
            type.DataType = typed.DataType;
            type.Size = typed.Size;
            type.Precision = typed.Precision;
            type.Scale = typed.Scale;
            // Unknown declarations are cached too, with Known false, so each distinct text is
            // parsed only once.
            it = FTypes.emplace(decl, type).first;
        }
        const TType& type = it->second;
        if (!type.Known)
            return;
        c.DataType = type.DataType;
        c.Size = type.Size;
        c.Precision = type.Precision;
        c.Scale = type.Scale;
    }

    // "TABLE.COLUMN".
    QString Origin(const char* table, const char* column)
    {
        // FKey is one reused buffer, so a look-up allocates only when the key grows beyond its
        // capacity.
        FKey.assign(table);
        FKey.push_back('.');
        FKey.append(column);
        auto it = FOrigins.find(FKey);
        // The QString is made once per distinct origin; callers get copies of the cached one.
        if (it == FOrigins.end())
            it = FOrigins.emplace(FKey, QString::fromUtf8(FKey)).first;
        return it->second;
    }

private:
    struct TType {
        bool Known = false;
        TFieldType DataType = ftUnknown;
        int Size = 0;
        int Precision = 0;
        int Scale = 0;
    };
    struct THash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    // Both caches grow with each distinct text for the life of the backend and are never cleared.
    std::unordered_map<std::string, TType, THash, std::equal_to<>> FTypes;
    std::unordered_map<std::string, QString> FOrigins;
    std::string FKey;
};

QList<TDbColumn> SqliteColumns(const QSqlQuery& q, TSqliteColumnTexts& texts)
{
    const QSqlRecord rec = q.record();
    const QVariant handle = q.result()->handle();
    sqlite3_stmt* stmt = nullptr;
    // The native handle is cast only when Qt reports it as sqlite3_stmt*; otherwise stmt stays
    // null and every column keeps what Qt says.
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3_stmt*") == 0)
        stmt = *static_cast<sqlite3_stmt* const*>(handle.constData());
    QList<TDbColumn> columns;
    for (int i = 0; i < rec.count(); ++i) {
        // The origin comes from the engine below, with the column's own name rather than its alias.
        const QSqlField field = rec.field(i);
        TDbColumn c;
        c.Name = field.name();
        c.Required = field.requiredStatus() == QSqlField::Required;
        TypeFromQtField(field, c);
        // The index is checked against the engine's own column count before any sqlite3_column
        // call.
        if (stmt && i < sqlite3_column_count(stmt)) {
            const char* table = sqlite3_column_table_name(stmt, i);
            const char* origin = sqlite3_column_origin_name(stmt, i);
            const char* schema = sqlite3_column_database_name(stmt, i);
            // Expressions have no table or origin, so such a column gets no Origin and keeps Qt's
            // required flag.
            if (table && origin) {
                c.Origin = texts.Origin(table, origin);
                int notNull = 0, primaryKey = 0, autoInc = 0;
                // When the engine finds the column's metadata, its NOT NULL and primary-key flags
                // replace what Qt reported.
                if (sqlite3_table_column_metadata(sqlite3_db_handle(stmt), schema, table, origin,
                                                  nullptr, nullptr, &notNull, &primaryKey, &autoInc)
                    == SQLITE_OK) {
                    c.Required = notNull != 0;
                    c.InKey = primaryKey != 0;
                }
            }
            // A known declared type replaces the type Qt inferred from the value.
            if (const char* decl = sqlite3_column_decltype(stmt, i))
                texts.ApplyDecl(decl, c);
        }
        columns.append(c);
    }
    return columns;
}

// Decides from the leading keyword whether Execute reports RowsAffected.
bool IsDmlKeyword(const QString& keyword)
{
    return keyword == u"INSERT" || keyword == u"UPDATE" || keyword == u"DELETE"
        || keyword == u"REPLACE" || keyword == u"MERGE" || keyword == u"UPSERT";
}

class TQtSqlBackend final : public TDbBackend {
public:
    // The driver kind is read once from the settings; these flags steer type reading, binding and
    // transactions.
    explicit TQtSqlBackend(const TDbConnectSettings& settings)
        : FSettings(settings), FIsSQLite(settings.QtDriver == u"QSQLITE"), FIsOdbc(settings.QtDriver == u"QODBC")
    {
    }
    ~TQtSqlBackend() override { Close(); }

    void Open() override
    {
        // This is checked before addDatabase, so a missing driver plugin gets its own message.
        if (!QSqlDatabase::isDriverAvailable(FSettings.QtDriver))
            throw EDatabaseError(QStringLiteral("The Qt SQL driver %1 is not installed").arg(FSettings.QtDriver));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(FSettings.QtDriver, FSettings.QtName);
            db.setDatabaseName(FSettings.Database);
            if (!FSettings.Host.isEmpty())
                db.setHostName(FSettings.Host);
            if (FSettings.Port > 0)
                db.setPort(FSettings.Port);
            if (!FSettings.User.isEmpty())
                db.setUserName(FSettings.User);
            if (!FSettings.Password.isEmpty())
                db.setPassword(FSettings.Password);
            // The login timeout is passed as an ODBC connection attribute.
            if (FSettings.LoginTimeout > 0)
                db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(FSettings.LoginTimeout));
            if (!db.open()) {
                const QSqlError e = db.lastError();
                // The local handle is dropped before removeDatabase, which Qt expects to find with
                // no copies still in use. FDb is set only after a successful open.
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(FSettings.QtName);
                ThrowEngineError(e, QStringLiteral("Cannot connect to the database"), FIsSQLite);
            }
            FDb = db;
        }
        if (FIsSQLite) {
            QSqlQuery q(FDb);
            // SQLite enforces foreign keys only when a connection turns them on.
            q.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
            const QVariant handle = FDb.driver()->handle();
            // FSqliteTx is attached only when the native handle really is sqlite3*; without it,
            // transactions go through QSqlDatabase.
            if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
                FSqliteTx.Attach(FDb);
        }
    }

    void Close() override
    {
        // The transaction statements and the reused query are released before the database they
        // belong to is closed.
        FSqliteTx.Clear();
        FQuery.reset();
        // Without a valid database there is nothing more to close, so a second Close, such as the
        // one from the destructor, stops here.
        if (!FDb.isValid())
            return;
        FDb.close();
        FDb = QSqlDatabase();
        QSqlDatabase::removeDatabase(FSettings.QtName);
        FInTransaction = false;
    }

    bool Alive() const override { return FDb.isValid() && FDb.isOpen(); }
    bool InTransaction() const override { return FInTransaction; }

    void Transaction(TDbTxOp op) override
    {
        switch (op) {
        case txStart:
            // FInTransaction is set after the start call; a failed QSqlDatabase start goes to
            // ThrowEngineError before that.
            if (FSqliteTx.Attached())
                FSqliteTx.Run(txStart);
            else if (!FDb.transaction())
                ThrowEngineError(FDb.lastError(), QStringLiteral("Cannot start a transaction"), FIsSQLite);
            FInTransaction = true;
            break;
        case txCommit:
            End(true);
            break;
        case txRollback:
            End(false);
            break;
        // The retaining forms end the transaction and start a new one; nothing of the old
        // transaction is kept.
        case txCommitRetaining:
            End(true);
            Transaction(txStart);
            break;
        case txRollbackRetaining:
            End(false);
            Transaction(txStart);
            break;
        }
    }

    TDbResult Execute(const QString& sql, const QList<TDbParamValue>& params, IDbRowSink* sink,
                      quint64 /*owner*/) override
    {
        // The TStatement destructor finishes the query on every way out, exceptions included.
        TStatement statement(*this);
        QSqlQuery& q = statement.Query();
        bool ok = false;
        if (params.isEmpty()) {
            ok = q.exec(sql);
        } else {
            // Named parameters are turned into positional ones using the driver's quoting, then
            // bound in that order.
            const TPositionalSql positional = ToPositionalSql(sql, params, SqlQuotingOfDriver(FSettings.DriverID));
            ok = q.prepare(positional.Sql);
            if (ok) {
                for (const QVariant& v : positional.Values)
                    q.addBindValue(DriverValue(v));
                ok = q.exec();
            }
        }
        if (!ok) {
            // A failure with no error type while the connection is gone is reported as a lost
            // connection.
            if (q.lastError().type() == QSqlError::NoError && !Alive())
                throw EDatabaseError(ConnectionLostText());
            ThrowEngineError(q.lastError(), QStringLiteral("The statement failed"), FIsSQLite);
        }

        TDbResult result;
        // SQLite columns get the engine's declared types and origins; other drivers get only what
        // the Qt record says.
        if (q.isSelect())
            result.Columns = FIsSQLite ? SqliteColumns(q, FColumnTexts) : RecordColumns(q.record());
        // Worked out from the text before the rows are read; only such statements report
        // RowsAffected.
        const bool changesRows = IsDmlKeyword(SqlLeadingKeyword(sql));
        if (!result.Columns.isEmpty()) {
            const int n = int(result.Columns.size());
            // Rows are read straight from the engine only on SQLite, and only for a sink.
            sqlite3_stmt* stmt = FIsSQLite && sink ? SqliteStatement(q) : nullptr;
            // On ODBC a decimal column's values come as their exact text.
            const auto read = [&](int i) {
                // The policy is set per column before that column is read, so only ftBCD columns
                // come at high precision.
                if (FIsOdbc)
                    q.setNumericalPrecisionPolicy(result.Columns[i].DataType == ftBCD ? QSql::HighPrecision
                                                                                      : QSql::LowPrecisionDouble);
                return q.value(i);
            };
            // A sink that refuses the columns gets no rows.
            if (stmt) {
                // The driver's first row comes from its cache; then the engine is read directly.
                if (sink->Columns(result.Columns) && q.next())
                    ReadSqliteRows(stmt, result.Columns, *sink);
            } else if (sink) {
                // One row of values, reused: the sink keeps them in its own form.
                std::vector<QVariant> row(static_cast<size_t>(n));
                // The type each column should carry is worked out once, not once per row.
                std::vector<int> types(static_cast<size_t>(n));
                for (int i = 0; i < n; ++i)
                    types[size_t(i)] = NormalType(result.Columns[i]);
                bool more = sink->Columns(result.Columns);
                while (more && q.next()) {
                    for (int i = 0; i < n; ++i) {
                        // Swapped in: the row's earlier value goes with the temporary.
                        QVariant& value = row[size_t(i)];
                        QVariant fresh = read(i);
                        value.swap(fresh);
                        const int type = value.typeId();
                        // An integer column's 64-bit values need no narrowing for a sink.
                        const bool normal = type == types[size_t(i)] ||
                                            (type == QMetaType::LongLong && types[size_t(i)] == QMetaType::Int);
                        // Normalise runs only for nulls and unexpected types: an Int column
                        // returning 42 as Int or LongLong is passed on as it is.
                        if (!normal || value.isNull())
                            value = Normalise(result.Columns[i], std::move(value));
                    }
                    // The sink returns false to stop the reading early.
                    more = sink->Row(row.data(), n);
                }
            } else {
                // Without a sink, every row is copied into result.Rows.
                while (q.next()) {
                    QVariantList row;
                    row.reserve(n);
                    for (int i = 0; i < n; ++i)
                        row.append(Normalise(result.Columns[i], read(i)));
                    result.Rows.append(row);
                }
            }
            // An error while fetching ends the loop just like the last row does, so it is checked
            // here afterwards.
            if (q.lastError().type() != QSqlError::NoError)
                ThrowEngineError(q.lastError(), QStringLiteral("Cannot fetch the rows"), FIsSQLite);
        }
        // Other statements leave RowsAffected as TDbResult sets it.
        if (changesRows)
            result.RowsAffected = q.numRowsAffected();
        return result;
    }

private:
    // A value as the driver binds it. A Currency goes to SQLite as the double it keeps in a
    // NUMERIC column, to ODBC as OdbcCurrencyValue makes it.
    QVariant DriverValue(const QVariant& value) const
    {
        Currency c;
        // Values that are not a Currency are bound as given.
        if (!QVariantToCurrency(value, c))
            return value;
        if (FIsSQLite)
            return QVariant(c.ToDouble());
        return OdbcCurrencyValue(c);
    }

    // The query object a statement runs in. On SQLite the connection's own one is taken again
    // by each statement that does not run inside another (making a Qt query and its driver
    // result costs a good part of a one-value look-up); finished, it holds no lock. Elsewhere
    // each statement has a new one.
    class TStatement {
    public:
        explicit TStatement(TQtSqlBackend& backend) : FBackend(backend)
        {
            // The shared query is taken only when it is free: a statement started while another is
            // still reading, as from a sink, gets its own query.
            if (backend.FIsSQLite && !backend.FQueryBusy) {
                if (!backend.FQuery)
                    backend.FQuery = NewQuery(backend.FDb);
                FQuery = backend.FQuery.get();
                backend.FQueryBusy = true;
            } else {
                FOwn = NewQuery(backend.FDb);
                FQuery = FOwn.get();
            }
        }
        ~TStatement()
        {
            // finish releases the result, so a kept query holds no lock; only the shared query
            // clears the busy flag.
            FQuery->finish();
            if (FQuery == FBackend.FQuery.get())
                FBackend.FQueryBusy = false;
        }
        TStatement(const TStatement&) = delete;
        TStatement& operator=(const TStatement&) = delete;
        QSqlQuery& Query() { return *FQuery; }

    private:
        static std::unique_ptr<QSqlQuery> NewQuery(const QSqlDatabase& db)
        {
            auto q = std::make_unique<QSqlQuery>(db);
            // Every query is forward only and reads decimals as doubles unless Execute changes the
            // policy.
            q->setForwardOnly(true);
            q->setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
            return q;
        }

        TQtSqlBackend& FBackend;
        std::unique_ptr<QSqlQuery> FOwn;
        QSqlQuery* FQuery = nullptr;
    };

    static QList<TDbColumn> RecordColumns(const QSqlRecord& rec)
    {
        QList<TDbColumn> columns;
        for (int i = 0; i < rec.count(); ++i)
            columns.append(ColumnFromQtField(rec.field(i)));
        return columns;
    }

    void End(bool commit)
    {
        if (FSqliteTx.Attached()) {
            try {
                // On SQLite, COMMIT or ROLLBACK runs through the attached transaction statements.
                FSqliteTx.Run(commit ? txCommit : txRollback);
            } catch (...) {
                // A refused COMMIT leaves SQLite's transaction open.
                if (commit) {
                    try {
                        // A rollback that fails after a refused commit is swallowed, so the
                        // commit's error is the one thrown.
                        FSqliteTx.Run(txRollback);
                    } catch (...) {
                    }
                }
                // The flag is cleared before the error goes on.
                FInTransaction = false;
                throw;
            }
            FInTransaction = false;
            return;
        }
        const bool ok = commit ? FDb.commit() : FDb.rollback();
        if (!ok) {
            // The error is saved before the rollback, which would replace lastError.
            const QSqlError e = FDb.lastError();
            if (commit)
                FDb.rollback();
            FInTransaction = false;
            ThrowEngineError(e,
                             commit ? QStringLiteral("Cannot commit the transaction")
                                    : QStringLiteral("Cannot roll back the transaction"),
                             FIsSQLite);
        }
        FInTransaction = false;
    }

    TDbConnectSettings FSettings;
    bool FIsSQLite = false;
    bool FIsOdbc = false;
    QSqlDatabase FDb;
    bool FInTransaction = false;
    TSqliteTxStatements FSqliteTx;
    TSqliteColumnTexts FColumnTexts;
    std::unique_ptr<QSqlQuery> FQuery;
    // True while a statement is using FQuery; TStatement sets and clears it.
    bool FQueryBusy = false;
};

}  // namespace

// The back end is created closed; Open makes the connection.
std::unique_ptr<TDbBackend> MakeQtSqlBackend(const TDbConnectSettings& settings)
{
    return std::make_unique<TQtSqlBackend>(settings);
}

}  // namespace vt::db
