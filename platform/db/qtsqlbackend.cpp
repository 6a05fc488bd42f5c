// The Qt SQL back end of TADConnection: QIBASE, QSQLITE and QODBC.
#include "platform/db/connection_p.h"

#include "platform/db/dbcell_p.h"
#include "platform/db/dberror.h"
#include "platform/db/firebird.h"
#include "platform/db/firebirdrows_p.h"
#include "platform/db/sqltext.h"

#include <QRegularExpression>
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

[[noreturn]] void ThrowEngineError(const QSqlError& e, const QString& fallback)
{
    QString text = e.databaseText().trimmed();
    if (text.isEmpty())
        text = e.driverText().trimmed();
    if (text.isEmpty())
        text = fallback;
    const QString native = e.nativeErrorCode().trimmed();
    bool ok = false;
    const int code = native.toInt(&ok);
    static const QRegularExpression sqlState(QStringLiteral("^[0-9A-Z]{5}$"));
    QString state;
    if (!ok && sqlState.match(native).hasMatch())
        state = native;
    throw EADDBEngineException(text, ok ? code : 0, state);
}

// The type a Qt field reports, for drivers that say no more (ODBC, SQLite expressions).
void TypeFromQtField(const QSqlField& f, TDbColumn& c)
{
    switch (f.metaType().id()) {
    case QMetaType::QString:
        c.DataType = ftWideString;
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
        c.DataType = ftUnknown;
        break;
    }
}

TDbColumn ColumnFromQtField(const QSqlField& f)
{
    TDbColumn c;
    c.Name = f.name();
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
    const QString decl = declared.trimmed().toUpper();
    if (decl.isEmpty())
        return false;
    const int paren = int(decl.indexOf(u'('));
    const QString base = (paren < 0 ? decl : decl.left(paren)).trimmed();
    QList<int> args;
    if (paren >= 0) {
        const int close = int(decl.indexOf(u')', paren));
        for (const QString& a : decl.mid(paren + 1, close < 0 ? -1 : close - paren - 1).split(u','))
            args.append(a.trimmed().toInt());
    }
    auto has = [&](const char* word) { return base.contains(QLatin1String(word)); };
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
        auto it = FTypes.find(std::string_view(decl));
        if (it == FTypes.end()) {
            TDbColumn typed;
            TType type;
            type.Known = TypeFromSqliteDecl(QString::fromUtf8(decl), typed);
            type.DataType = typed.DataType;
            type.Size = typed.Size;
            type.Precision = typed.Precision;
            type.Scale = typed.Scale;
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
        FKey.assign(table);
        FKey.push_back('.');
        FKey.append(column);
        auto it = FOrigins.find(FKey);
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
    std::unordered_map<std::string, TType, THash, std::equal_to<>> FTypes;
    std::unordered_map<std::string, QString> FOrigins;
    std::string FKey;
};

QList<TDbColumn> SqliteColumns(const QSqlQuery& q, TSqliteColumnTexts& texts)
{
    const QSqlRecord rec = q.record();
    const QVariant handle = q.result()->handle();
    sqlite3_stmt* stmt = nullptr;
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
        if (stmt && i < sqlite3_column_count(stmt)) {
            const char* table = sqlite3_column_table_name(stmt, i);
            const char* origin = sqlite3_column_origin_name(stmt, i);
            const char* schema = sqlite3_column_database_name(stmt, i);
            if (table && origin) {
                c.Origin = texts.Origin(table, origin);
                int notNull = 0, primaryKey = 0, autoInc = 0;
                if (sqlite3_table_column_metadata(sqlite3_db_handle(stmt), schema, table, origin,
                                                  nullptr, nullptr, &notNull, &primaryKey, &autoInc)
                    == SQLITE_OK) {
                    c.Required = notNull != 0;
                    c.InKey = primaryKey != 0;
                }
            }
            if (const char* decl = sqlite3_column_decltype(stmt, i))
                texts.ApplyDecl(decl, c);
        }
        columns.append(c);
    }
    return columns;
}

QDateTime ParseDateTime(const QString& text)
{
    QString t = text.trimmed();
    if (t.size() > 10 && t[10] == u' ')
        t[10] = u'T';
    QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(t, Qt::ISODate);
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
        if (d.isValid() && t.size() <= 10)
            dt = d.startOfDay();
    }
    return dt;
}

// The date of text that starts with "yyyy-MM-dd" (SQLite keeps dates as such text); an invalid
// date when it does not. Char is a UTF-16 unit or a UTF-8 byte: the date's characters are ASCII.
template <typename Char>
QDate IsoDatePrefix(const Char* p, qsizetype size)
{
    if (size < 10)
        return QDate();
    int digits[8];
    for (int i = 0, d = 0; i < 10; ++i) {
        const auto c = static_cast<unsigned>(p[i]);
        if (i == 4 || i == 7) {
            if (c != '-')
                return QDate();
            continue;
        }
        if (c < '0' || c > '9')
            return QDate();
        digits[d++] = int(c - '0');
    }
    const int y = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
    const int m = digits[4] * 10 + digits[5];
    const int d = digits[6] * 10 + digits[7];
    if (!QDate::isValid(y, m, d))
        return QDate();
    // The Julian day of the proleptic Gregorian date, as QDate counts it, without QDate's
    // calendar machinery.
    const int a = (14 - m) / 12;
    const qint64 yy = qint64(y) + 4800 - a;
    const int mm = m + 12 * a - 3;
    return QDate::fromJulianDay(d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045);
}

QDate IsoDatePrefix(QStringView text)
{
    return IsoDatePrefix(text.utf16(), text.size());
}

// The value of a column in the Qt type its DataType stands for; NULL as an invalid QVariant.
// A value that does not convert is left as the driver gave it (SQLite stores what it is given).
// A value that already has its type is handed back as it is, without a copy.
QVariant Normalise(const TDbColumn& c, QVariant v)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    bool ok = false;
    const int type = v.typeId();
    switch (c.DataType) {
    case ftSmallint: case ftInteger: case ftWord: case ftShortint: case ftByte: case ftAutoInc: {
        if (type == QMetaType::Int)
            return v;
        const qlonglong n = type == QMetaType::LongLong ? *static_cast<const qlonglong*>(v.constData())
                                                        : v.toLongLong(&ok);
        if (type == QMetaType::LongLong)
            ok = true;
        if (!ok)
            return v;
        return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()
                   ? QVariant(int(n)) : QVariant(n);
    }
    case ftLargeint: case ftLongWord: {
        if (type == QMetaType::LongLong)
            return v;
        const qlonglong n = v.toLongLong(&ok);
        return ok ? QVariant(n) : v;
    }
    case ftFloat: case ftBCD: case ftFMTBcd: case ftCurrency: case ftSingle: case ftExtended: {
        if (type == QMetaType::Double)
            return v;
        const double d = v.toDouble(&ok);
        return ok ? QVariant(d) : v;
    }
    case ftBoolean:
        if (v.metaType().id() == QMetaType::QString) {
            const QString s = v.toString().trimmed().toLower();
            if (s == u"true" || s == u"false")
                return QVariant(s == u"true");
        }
        return v.canConvert<bool>() ? QVariant(v.toBool()) : v;
    case ftDate:
        if (v.metaType().id() == QMetaType::QDate)
            return v;
        if (v.metaType().id() == QMetaType::QDateTime)
            return v.toDateTime().date();
        if (v.metaType().id() == QMetaType::QString) {
            const QString& text = *static_cast<const QString*>(v.constData());
            QDate d = IsoDatePrefix(text);
            if (!d.isValid())
                d = QDate::fromString(text.trimmed().left(10), Qt::ISODate);
            return d.isValid() ? QVariant(d) : v;
        }
        return v;
    case ftTime:
        if (v.metaType().id() == QMetaType::QTime)
            return v;
        if (v.metaType().id() == QMetaType::QDateTime)
            return v.toDateTime().time();
        if (v.metaType().id() == QMetaType::QString) {
            QTime t = QTime::fromString(v.toString().trimmed(), Qt::ISODateWithMs);
            if (!t.isValid())
                t = QTime::fromString(v.toString().trimmed(), Qt::ISODate);
            return t.isValid() ? QVariant(t) : v;
        }
        return v;
    case ftDateTime: case ftTimeStamp:
        if (v.metaType().id() == QMetaType::QDateTime)
            return v;
        if (v.metaType().id() == QMetaType::QDate)
            return v.toDate().startOfDay();
        if (v.metaType().id() == QMetaType::QString) {
            const QDateTime dt = ParseDateTime(v.toString());
            return dt.isValid() ? QVariant(dt) : v;
        }
        return v;
    case ftString: case ftWideString: case ftMemo: case ftWideMemo: case ftFmtMemo:
        if (type == QMetaType::QByteArray)
            return QString::fromUtf8(v.toByteArray());
        if (type == QMetaType::QString)
            return v;
        return QVariant(v.toString());
    case ftFixedChar: case ftFixedWideChar: {
        // Firebird pads CHAR to its byte length; AnyDAC hands it over without trailing blanks.
        QString s = v.metaType().id() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray())
                                                               : v.toString();
        int end = int(s.size());
        while (end > 0 && s[end - 1] == u' ')
            --end;
        s.truncate(end);
        return s;
    }
    case ftBlob: case ftBytes: case ftVarBytes: case ftGraphic: case ftTypedBinary:
        if (type == QMetaType::QByteArray)
            return v;
        return QVariant(v.toByteArray());
    default:
        return v;
    }
}

// The Qt type a value of the column has after Normalise when it already had it (Normalise leaves
// it as it is); UnknownType when Normalise always converts.
int NormalType(const TDbColumn& c)
{
    switch (c.DataType) {
    case ftSmallint: case ftInteger: case ftWord: case ftShortint: case ftByte: case ftAutoInc:
        return QMetaType::Int;
    case ftLargeint: case ftLongWord:
        return QMetaType::LongLong;
    case ftFloat: case ftBCD: case ftFMTBcd: case ftCurrency: case ftSingle: case ftExtended:
        return QMetaType::Double;
    case ftDate:
        return QMetaType::QDate;
    case ftTime:
        return QMetaType::QTime;
    case ftDateTime: case ftTimeStamp:
        return QMetaType::QDateTime;
    case ftString: case ftWideString: case ftMemo: case ftWideMemo: case ftFmtMemo:
        return QMetaType::QString;
    case ftBlob: case ftBytes: case ftVarBytes: case ftGraphic: case ftTypedBinary:
        return QMetaType::QByteArray;
    default:
        return QMetaType::UnknownType;
    }
}

// The statement of a QSQLITE query; null for another driver.
sqlite3_stmt* SqliteStatement(const QSqlQuery& q)
{
    const QVariant handle = q.result()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3_stmt*") == 0)
        return *static_cast<sqlite3_stmt* const*>(handle.constData());
    return nullptr;
}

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
                         QStringLiteral("Cannot fetch the rows"));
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

// BEGIN, COMMIT and ROLLBACK of an SQLite connection, each prepared once on the engine's handle.
// The Qt driver prepares a new statement for each of them, which costs as much as the one-value
// look-up a commit retaining follows; the driver keeps no transaction state of its own, so the
// two paths are the same to it.
class TSqliteTxStatements {
public:
    TSqliteTxStatements() = default;
    TSqliteTxStatements(const TSqliteTxStatements&) = delete;
    TSqliteTxStatements& operator=(const TSqliteTxStatements&) = delete;
    ~TSqliteTxStatements() { Clear(); }

    // Takes the handle of an open connection (null: none).
    void Attach(sqlite3* db)
    {
        Clear();
        FDb = db;
    }
    // Finalizes the statements; the handle cannot close while one of them is left.
    void Clear()
    {
        for (sqlite3_stmt*& stmt : FStmt) {
            sqlite3_finalize(stmt);
            stmt = nullptr;
        }
        FDb = nullptr;
    }
    bool Attached() const { return FDb; }

    // Runs BEGIN (txStart), COMMIT (txCommit) or ROLLBACK (txRollback); raises
    // EADDBEngineException with the engine's message as the Qt driver reports it (no code).
    void Run(TDbTxOp op)
    {
        static const char* const texts[] = {"BEGIN", "COMMIT", "ROLLBACK"};
        const int k = op == txStart ? 0 : op == txCommit ? 1 : 2;
        sqlite3_stmt*& stmt = FStmt[k];
        int rc = stmt ? SQLITE_OK : sqlite3_prepare_v2(FDb, texts[k], -1, &stmt, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) {
            sqlite3_reset(stmt);
            return;
        }
        const QString message = QString::fromUtf8(sqlite3_errmsg(FDb));
        if (stmt)
            sqlite3_reset(stmt);
        throw EADDBEngineException(message, 0, QString());
    }

private:
    sqlite3* FDb = nullptr;
    sqlite3_stmt* FStmt[3] = {};
};

bool IsDmlKeyword(const QString& keyword)
{
    return keyword == u"INSERT" || keyword == u"UPDATE" || keyword == u"DELETE"
        || keyword == u"REPLACE" || keyword == u"MERGE" || keyword == u"UPSERT";
}

class TQtSqlBackend final : public TDbBackend {
public:
    explicit TQtSqlBackend(const TDbConnectSettings& settings)
        : FSettings(settings), FIsIB(settings.QtDriver == u"QIBASE"), FIsSQLite(settings.QtDriver == u"QSQLITE")
    {
    }
    ~TQtSqlBackend() override { Close(); }

    void Open() override
    {
        if (FIsIB)
            PrepareFirebirdEmbedded();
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
            if (FSettings.LoginTimeout > 0)
                db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(FSettings.LoginTimeout));
            if (!db.open()) {
                const QSqlError e = db.lastError();
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(FSettings.QtName);
                ThrowEngineError(e, QStringLiteral("Cannot connect to the database"));
            }
            FDb = db;
        }
        if (FIsSQLite) {
            QSqlQuery q(FDb);
            q.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
            const QVariant handle = FDb.driver()->handle();
            if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
                FSqliteTx.Attach(*static_cast<sqlite3* const*>(handle.constData()));
        }
    }

    void Close() override
    {
        FSqliteTx.Clear();
        FQuery.reset();
        if (!FDb.isValid())
            return;
        FDb.close();
        FDb = QSqlDatabase();
        QSqlDatabase::removeDatabase(FSettings.QtName);
        FInTransaction = false;
        FMeta.Clear();
    }

    bool Alive() const override { return FDb.isValid() && FDb.isOpen(); }
    bool InTransaction() const override { return FInTransaction; }

    void Transaction(TDbTxOp op) override
    {
        switch (op) {
        case txStart:
            if (FSqliteTx.Attached())
                FSqliteTx.Run(txStart);
            else if (!FDb.transaction())
                ThrowEngineError(FDb.lastError(), QStringLiteral("Cannot start a transaction"));
            FInTransaction = true;
            break;
        case txCommit:
            End(true);
            break;
        case txRollback:
            End(false);
            break;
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

    TDbResult Execute(const QString& sql, const QList<TDbParamValue>& params, IDbRowSink* sink) override
    {
        TStatement statement(*this);
        QSqlQuery& q = statement.Query();
        bool ok = false;
        if (params.isEmpty()) {
            ok = q.exec(sql);
        } else {
            const TPositionalSql positional = ToPositionalSql(sql, params, FIsIB);
            ok = q.prepare(positional.Sql);
            if (ok) {
                for (const QVariant& v : positional.Values)
                    q.addBindValue(v);
                ok = q.exec();
            }
        }
        if (!ok) {
            if (q.lastError().type() == QSqlError::NoError && !Alive())
                throw EDatabaseError(ConnectionLostText());
            ThrowEngineError(q.lastError(), QStringLiteral("The statement failed"));
        }

        TDbResult result;
        bool changesRows = false;
        bool singleRow = false;
        // A select whose rows are read from the client library, not through QIBASE.
        bool firebirdRows = false;
        TFirebirdStatement fbStatement;
        if (FIsIB) {
            if (DescribeFirebirdStatement(q.result()->handle(), fbStatement)) {
                if (fbStatement.Type == fstDDL)
                    FMeta.Clear();
                // EXECUTE PROCEDURE without outputs has no row: QIBASE must not be asked for one.
                if (q.isSelect() && !fbStatement.Columns.isEmpty())
                    result.Columns = FMeta.Columns(FDb, fbStatement);
                changesRows = fbStatement.Type == fstInsert || fbStatement.Type == fstUpdate
                           || fbStatement.Type == fstDelete || fbStatement.Type == fstExecProcedure;
                // An EXECUTE PROCEDURE kind (also INSERT ... RETURNING) gives one row; QIBASE
                // on a forward-only query would hand that row out for ever.
                singleRow = fbStatement.Type == fstExecProcedure;
                // The row of an EXECUTE PROCEDURE kind is in QIBASE's own buffers already.
                firebirdRows = sink && (fbStatement.Type == fstSelect || fbStatement.Type == fstSelectForUpdate)
                            && CanReadFirebirdRows(fbStatement, result.Columns);
            }
        } else {
            if (q.isSelect())
                result.Columns = FIsSQLite ? SqliteColumns(q, FColumnTexts) : RecordColumns(q.record());
            changesRows = IsDmlKeyword(SqlLeadingKeyword(sql));
        }
        if (!result.Columns.isEmpty()) {
            const int n = int(result.Columns.size());
            sqlite3_stmt* stmt = FIsSQLite && sink ? SqliteStatement(q) : nullptr;
            if (stmt) {
                // The driver's first row comes from its cache; then the engine is read directly.
                if (sink->Columns(result.Columns) && q.next())
                    TSqliteRowReader(stmt, result.Columns).Run(*sink);
            } else if (firebirdRows) {
                // QIBASE has fetched nothing yet: every row comes from the client library.
                if (sink->Columns(result.Columns))
                    ReadFirebirdRows(q.result()->handle(), fbStatement, result.Columns, *sink);
            } else if (sink) {
                // One row of values, reused: the sink keeps them in its own form.
                std::vector<QVariant> row(static_cast<size_t>(n));
                std::vector<int> types(static_cast<size_t>(n));
                for (int i = 0; i < n; ++i)
                    types[size_t(i)] = NormalType(result.Columns[i]);
                bool more = sink->Columns(result.Columns);
                while (more && q.next()) {
                    for (int i = 0; i < n; ++i) {
                        // Swapped in: the row's earlier value goes with the temporary.
                        QVariant& value = row[size_t(i)];
                        QVariant read = q.value(i);
                        value.swap(read);
                        const int type = value.typeId();
                        // An integer column's 64-bit values need no narrowing for a sink.
                        const bool normal = type == types[size_t(i)] ||
                                            (type == QMetaType::LongLong && types[size_t(i)] == QMetaType::Int);
                        if (!normal || value.isNull())
                            value = Normalise(result.Columns[i], std::move(value));
                    }
                    more = sink->Row(row.data(), n) && !singleRow;
                }
            } else {
                while (q.next()) {
                    QVariantList row;
                    row.reserve(n);
                    for (int i = 0; i < n; ++i)
                        row.append(Normalise(result.Columns[i], q.value(i)));
                    result.Rows.append(row);
                    if (singleRow)
                        break;
                }
            }
            if (q.lastError().type() != QSqlError::NoError)
                ThrowEngineError(q.lastError(), QStringLiteral("Cannot fetch the rows"));
        }
        if (changesRows)
            result.RowsAffected = q.numRowsAffected();
        return result;
    }

private:
    // The query object a statement runs in. On SQLite the connection's own one is taken again
    // by each statement that does not run inside another (making a Qt query and its driver
    // result costs a good part of a one-value look-up); finished, it holds no lock. Elsewhere
    // each statement has a new one: a Firebird statement left prepared would keep its tables
    // in use.
    class TStatement {
    public:
        explicit TStatement(TQtSqlBackend& backend) : FBackend(backend)
        {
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
                FSqliteTx.Run(commit ? txCommit : txRollback);
            } catch (...) {
                // A refused COMMIT leaves SQLite's transaction open.
                if (commit) {
                    try {
                        FSqliteTx.Run(txRollback);
                    } catch (...) {
                    }
                }
                FInTransaction = false;
                throw;
            }
            FInTransaction = false;
            return;
        }
        const bool ok = commit ? FDb.commit() : FDb.rollback();
        if (!ok) {
            const QSqlError e = FDb.lastError();
            if (commit)
                FDb.rollback();
            FInTransaction = false;
            ThrowEngineError(e, commit ? QStringLiteral("Cannot commit the transaction")
                                       : QStringLiteral("Cannot roll back the transaction"));
        }
        FInTransaction = false;
    }

    TDbConnectSettings FSettings;
    bool FIsIB = false;
    bool FIsSQLite = false;
    QSqlDatabase FDb;
    bool FInTransaction = false;
    TFirebirdMetadata FMeta;
    TSqliteTxStatements FSqliteTx;
    TSqliteColumnTexts FColumnTexts;
    std::unique_ptr<QSqlQuery> FQuery;
    bool FQueryBusy = false;
};

}  // namespace

std::unique_ptr<TDbBackend> MakeQtSqlBackend(const TDbConnectSettings& settings)
{
    return std::make_unique<TQtSqlBackend>(settings);
}

}  // namespace vt::db
