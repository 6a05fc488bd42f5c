/*
 * Connects the dataset layer to Firebird's C client API underneath Qt's QIBASE driver.
 * DescribeFirebirdStatement reads the statement type and result columns from a raw statement
 * handle held in a QVariant. TFirebirdMetadata looks up each column's relation in the system
 * tables, caching one TRelation per name, to mark blobs of persistent tables and to turn the
 * columns into TDbColumn types, sizes, precisions and key flags. CheckFirebirdParamValues refuses
 * numeric parameter values QIBASE would store out of range or inexactly, and
 * FirebirdExactFromDouble rebuilds an exact Currency from a scaled value read back as a double.
 */
#include "platform/db/firebird.h"

#include "platform/rtl/currencyvariant.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <ibase.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <mutex>
#include <unistd.h>

namespace vt::db {

namespace {

// Bytes per character of a Firebird character set id, for the multi-byte ones.
int BytesPerChar(int charset)
{
    // A character set not listed counts one byte per character. Columns divides a text column's
    // byte length by this value to get its size in characters.
    switch (charset) {
    case 3:   // UNICODE_FSS
        return 3;
    case 4:   // UTF8
    case 69:  // GB18030
        return 4;
    case 5: case 6: case 44: case 56: case 57: case 64: case 67: case 68:
        return 2;
    default:
        return 1;
    }
}

constexpr int kOctets = 1;

struct TSqldaDeleter {
    void operator()(XSQLDA* p) const { std::free(p); }
};
using TSqlda = std::unique_ptr<XSQLDA, TSqldaDeleter>;

TSqlda NewSqlda(int n)
{
    // XSQLDA_LENGTH(n) sizes the block for n XSQLVARs, and calloc zeroes it. A failed allocation
    // yields an empty pointer, which every caller tests before use; sqln tells the client library
    // how many slots there are.
    TSqlda da(static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n))));
    if (da) {
        da->version = SQLDA_VERSION1;
        da->sqln = short(n);
    }
    return da;
}

}  // namespace

void PrepareFirebirdEmbedded()
{
    // This runs once per process and only helps if it runs before the Firebird library reads
    // FIREBIRD_LOCK. A lock directory the user already chose is kept, and so is the shared one
    // when it is missing or usable. Only when it exists but is unusable does each user get a
    // private directory.
    static std::once_flag once;
    std::call_once(once, [] {
        if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
            return;
        const QByteArray standard = "/tmp/firebird";
        if (!QFileInfo::exists(QString::fromLatin1(standard))
            || ::access(standard.constData(), R_OK | W_OK | X_OK) == 0)
            return;
        const QString own = QDir::tempPath() + QStringLiteral("/firebird-%1").arg(::getuid());
        QDir().mkpath(own);
        QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("FIREBIRD_LOCK", QFile::encodeName(own));
    });
}

QString FirebirdStatusText(const intptr_t* AStatus)
{
    QString text;
    char buffer[512];
    const ISC_STATUS* p = AStatus;
    // Each call of fb_interpret writes one message into buffer and advances p along the status
    // vector, returning 0 at the end. The messages are joined with " - ".
    while (fb_interpret(buffer, sizeof buffer, &p)) {
        if (!text.isEmpty())
            text += QStringLiteral(" - ");
        text += QString::fromUtf8(buffer);
    }
    return text;
}

bool DescribeFirebirdStatement(const QVariant& handle, TFirebirdStatement& out)
{
    // The QVariant must hold a raw isc_stmt_handle, which is checked only by its size; a zero
    // handle means nothing is prepared.
    if (!handle.isValid() || handle.metaType().sizeOf() != int(sizeof(isc_stmt_handle)))
        return false;
    isc_stmt_handle stmt = *static_cast<const isc_stmt_handle*>(handle.constData());
    if (!stmt)
        return false;

    ISC_STATUS_ARRAY status;
    char item = isc_info_sql_stmt_type;
    char info[16] = {};
    // The info reply holds the item code, then a two-byte little-endian length, then a value of
    // that length.
    if (isc_dsql_sql_info(status, &stmt, 1, &item, sizeof info, info))
        return false;
    out.Type = fstUnknown;
    if (info[0] == isc_info_sql_stmt_type) {
        const short len = short(isc_vax_integer(info + 1, 2));
        out.Type = TFirebirdStatementType(isc_vax_integer(info + 3, len));
    }

    // The statement is first described with room for 16 columns. When sqld reports more, the
    // XSQLDA is reallocated at that size and described again.
    TSqlda da = NewSqlda(16);
    if (!da || isc_dsql_describe(status, &stmt, SQLDA_VERSION1, da.get()))
        return false;
    if (da->sqld > da->sqln) {
        const int n = da->sqld;
        da = NewSqlda(n);
        if (!da || isc_dsql_describe(status, &stmt, SQLDA_VERSION1, da.get()))
            return false;
    }
    out.Columns.clear();
    for (int i = 0; i < da->sqld; ++i) {
        const XSQLVAR& v = da->sqlvar[i];
        TFirebirdColumn c;
        c.Name = QString::fromUtf8(v.aliasname, v.aliasname_length);
        c.Relation = QString::fromUtf8(v.relname, v.relname_length);
        c.Field = QString::fromUtf8(v.sqlname, v.sqlname_length);
        // The low bit of sqltype is the nullable flag, so it is split off and the type is kept
        // without it.
        c.SqlType = v.sqltype & ~1;
        c.Nullable = (v.sqltype & 1) != 0;
        c.SubType = v.sqlsubtype;
        c.Scale = v.sqlscale;
        c.Length = v.sqllen;
        out.Columns.append(c);
    }
    return true;
}

namespace {

// QIBASE's own arithmetic for a number bound to an exact numeric parameter of scale (negative)
// decimals: the double times 10 to the -scale, plus one half, rounded down.
double QibaseScaled(const QVariant& value, int scale)
{
    // For example, the whole number 9007199254740993 at scale -2 becomes 900719925474099200 here,
    // because the double cannot hold the last digit.
    return std::floor(0.5 + value.toDouble() * std::pow(10.0, -scale));
}

// The integer an exact numeric parameter of scale (not positive) decimals should get for a whole
// number or a Currency, halves away from zero as the server rounds; false when it has none.
bool ExactScaled(const QVariant& value, int scale, qint64& result)
{
    // An __int128 leaves room to multiply and test before narrowing to qint64. A Currency already
    // carries four decimals, so its shift is four less. A negative shift divides and rounds halves
    // away from zero: Currency 1.2350 at scale -2 is 12350 with rest 50 of divisor 100, giving
    // 124, and -12350 gives -124.
    __int128 raw = 0;
    int shift = -scale;
    if (Currency c; QVariantToCurrency(value, c)) {
        raw = c.Scaled();
        shift -= 4;
    } else {
        raw = value.toLongLong();
    }
    for (; shift > 0; --shift) {
        raw *= 10;
        if (raw > std::numeric_limits<qint64>::max() || raw < std::numeric_limits<qint64>::min())
            return false;
    }
    if (shift < 0) {
        __int128 divisor = 1;
        for (; shift < 0; ++shift)
            divisor *= 10;
        const __int128 rest = raw % divisor;
        raw /= divisor;
        if (2 * rest >= divisor)
            ++raw;
        else if (2 * rest <= -divisor)
            --raw;
    }
    result = qint64(raw);
    return true;
}

QString NumberText(const QVariant& value)
{
    // This builds text for error messages: a Currency in full decimal form, and a double with 17
    // significant digits so its exact value shows.
    if (Currency c; QVariantToCurrency(value, c))
        return CurrencyToDecimalText(c);
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return QString::number(value.toDouble(), 'g', 17);
    return value.toString();
}

}  // namespace

int FirebirdDecimals(const TFirebirdColumn& column)
{
    // Only the integer storage types carry decimals, through a negative scale. An SQL_LONG column
    // with scale -2 gives 2, and floating types give 0.
    const bool exact = column.SqlType == SQL_SHORT || column.SqlType == SQL_LONG || column.SqlType == SQL_INT64;
    return exact && column.Scale < 0 ? -column.Scale : 0;
}

void CheckFirebirdParamValues(const QVariant& handle, const QVariantList& values)
{
    // The parameters are described only if at least one value is a number or a Currency.
    bool numbers = false;
    for (const QVariant& v : values) {
        switch (v.typeId()) {
        case QMetaType::Double: case QMetaType::Float: case QMetaType::LongLong: case QMetaType::ULongLong:
        case QMetaType::Int: case QMetaType::UInt:
            numbers = true;
            break;
        default:
            numbers = numbers || v.metaType() == QMetaType::fromType<Currency>();
            break;
        }
    }
    if (!numbers || !handle.isValid() || handle.metaType().sizeOf() != int(sizeof(isc_stmt_handle)))
        return;
    isc_stmt_handle stmt = *static_cast<const isc_stmt_handle*>(handle.constData());
    ISC_STATUS_ARRAY status;
    TSqlda da = NewSqlda(int(std::max<qsizetype>(1, values.size())));
    if (!stmt || !da || isc_dsql_describe_bind(status, &stmt, SQLDA_VERSION1, da.get()))
        return;
    // The number of parameters checked is the smallest of what the statement has, what the XSQLDA
    // has slots for, and how many values were given.
    const int n = std::min<int>(da->sqld, std::min<int>(da->sqln, int(values.size())));
    for (int i = 0; i < n; ++i) {
        const QVariant& value = values[i];
        const XSQLVAR& p = da->sqlvar[i];
        const int type = p.sqltype & ~1;
        const bool currency = value.metaType() == QMetaType::fromType<Currency>();
        const bool floating = value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
        const bool whole = value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::ULongLong ||
                           value.typeId() == QMetaType::Int || value.typeId() == QMetaType::UInt;
        if (value.isNull() || !(currency || floating || whole))
            continue;
        qint64 low = 0, high = 0;  // the integers the parameter's storage holds
        if (type == SQL_SHORT) {
            low = std::numeric_limits<qint16>::min();
            high = std::numeric_limits<qint16>::max();
        } else if (type == SQL_LONG && p.sqllen == 4) {
            low = std::numeric_limits<qint32>::min();
            high = std::numeric_limits<qint32>::max();
        } else if (type == SQL_INT64) {
            low = std::numeric_limits<qint64>::min();
            high = std::numeric_limits<qint64>::max();
        } else {
            continue;
        }
        // What QIBASE stores: for an exact numeric its double arithmetic (and for a whole number
        // or a Currency only when it is the exact value), for an integer Qt's rounding of the
        // number; an integer outside the storage's range would wrap.
        bool fits = false;
        bool exact = true;
        if (p.sqlscale < 0 || floating) {
            // A scaled parameter or a floating value is checked as the double QIBASE will produce.
            // For a whole number or a Currency at a scale, that double must also equal
            // ExactScaled's result, which fails in the 9007199254740993 example.
            const double stored = p.sqlscale < 0 ? QibaseScaled(value, p.sqlscale) : std::round(value.toDouble());
            // high + 1 is a power of two, exact as a double where high may not be.
            fits = std::isfinite(stored) && stored >= double(low) && stored < double(high) + 1.0;
            qint64 wanted = 0;
            if (fits && p.sqlscale < 0 && !floating)
                exact = ExactScaled(value, p.sqlscale, wanted) && qint64(stored) == wanted;
        } else {
            __int128 whole = 0;
            // A ULongLong is read unsigned into __int128, so 2^64 - 1 is compared as itself rather
            // than as -1.
            if (value.typeId() == QMetaType::ULongLong)
                whole = value.toULongLong();
            else
                whole = value.toLongLong();  // a Currency rounds half to even, as QIBASE takes it
            fits = whole >= low && whole <= high;
        }
        if (!fits)
            throw EDatabaseError(QStringLiteral("Value %1 is out of range for parameter %2 of the statement")
                                     .arg(NumberText(value)).arg(i + 1));
        if (!exact)
            throw EDatabaseError(QStringLiteral("Value %1 cannot be passed exactly to parameter %2 of the statement")
                                     .arg(NumberText(value)).arg(i + 1));
    }
}

QVariant FirebirdExactFromDouble(double d, int scale, const QString& column)
{
    // Here scale counts decimals. More than Currency's four cannot be exact, so the double is
    // passed on as it is.
    if (scale > 4)
        return QVariant(d);
    // The double is the engine's integer times 10^-scale in two roundings; the integer comes back
    // exactly while its error, a few parts in 10^16, stays below one half.
    const double raw = std::round(d * std::pow(10.0, scale));
    // For example, 12.34 at scale 2 rounds to 1234 and is then multiplied by 10 twice, giving the
    // Currency's scaled value 123400. A scaled value of 1e15 or more is refused.
    if (!std::isfinite(raw) || std::fabs(raw) >= 1e15)
        throw EDatabaseError(QStringLiteral("The value of column '%1' (about %2) has more digits than can be read "
                                            "exactly from this statement's rows")
                                 .arg(column, QString::number(d, 'g', 17)));
    qint64 scaled = qint64(raw);
    for (int i = scale; i < 4; ++i)
        scaled *= 10;
    return CurrencyToQVariant(Currency::FromScaled(scaled));
}

const TFirebirdMetadata::TRelation& TFirebirdMetadata::Relation(QSqlDatabase& db,
                                                                const QString& name)
{
    // Relations are cached by name for the life of this object, including those whose query
    // failed, which stay empty.
    auto it = FRelations.find(name);
    if (it != FRelations.end())
        return *it;
    TRelation relation;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The query returns, per column: the field name, the precision, the character length, the NOT
    // NULL flag of the column or its domain, how many primary key segments name the field, and the
    // relation type.
    if (q.prepare(QStringLiteral(
            "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_PRECISION, F.RDB$CHARACTER_LENGTH, "
            "COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0), "
            "(SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS RC "
            "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
            "WHERE RC.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
            "AND RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' AND S.RDB$FIELD_NAME = RF.RDB$FIELD_NAME), "
            "(SELECT R.RDB$RELATION_TYPE FROM RDB$RELATIONS R WHERE R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME) "
            "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
            "WHERE RF.RDB$RELATION_NAME = ?"))) {
        q.addBindValue(name);
        if (q.exec()) {
            while (q.next()) {
                TRelationColumn c;
                c.Precision = q.value(1).toInt();
                c.CharLength = q.value(2).toInt();
                c.NotNull = q.value(3).toInt() != 0;
                c.InKey = q.value(4).toInt() > 0;
                relation.Columns.insert(q.value(0).toString(), c);
                // Relation type 0 marks a persistent table. The type is the same on every row, and
                // a relation with no rows keeps TRelation's default.
                relation.Persistent = !q.value(5).isNull() && q.value(5).toInt() == 0;
            }
        }
    }
    // A table whose metadata cannot be read is described from the XSQLDA alone.
    return *FRelations.insert(name, relation);
}

void TFirebirdMetadata::MarkTableBlobs(QSqlDatabase& db, TFirebirdStatement& statement)
{
    for (TFirebirdColumn& fc : statement.Columns) {
        // A blob of a transaction's temporary table lives in pages of that transaction only.
        if (fc.SqlType == SQL_BLOB && !fc.Relation.isEmpty() && !fc.Field.isEmpty()) {
            const TRelation& rel = Relation(db, fc.Relation);
            // A blob counts as a table blob only when its relation is persistent and its field is
            // known there.
            fc.TableBlob = rel.Persistent && rel.Columns.contains(fc.Field);
        }
    }
}

QList<TDbColumn> TFirebirdMetadata::Columns(QSqlDatabase& db, const TFirebirdStatement& statement)
{
    QList<TDbColumn> columns;
    for (const TFirebirdColumn& fc : statement.Columns) {
        TDbColumn c;
        c.Name = fc.Name;
        const TRelationColumn* meta = nullptr;
        if (!fc.Relation.isEmpty()) {
            // Origin takes the form "RELATION.FIELD". Expression columns have no relation, so they
            // get no origin, no key flag and no metadata.
            c.Origin = fc.Relation + u'.' + fc.Field;
            const TRelation& rel = Relation(db, fc.Relation);
            auto it = rel.Columns.find(fc.Field);
            if (it != rel.Columns.end())
                meta = &*it;
        }
        // Required comes from NOT NULL in the metadata, or from a non-nullable column that belongs
        // to a table.
        c.Required = (meta && meta->NotNull) || (!fc.Nullable && !fc.Relation.isEmpty());
        c.InKey = meta && meta->InKey;
        // For text, the low byte of the subtype is the character set id.
        const int charset = fc.SubType & 0xFF;
        switch (fc.SqlType) {
        case SQL_TEXT:
        case SQL_VARYING:
            if (charset == kOctets) {
                c.DataType = fc.SqlType == SQL_TEXT ? ftBytes : ftVarBytes;
                c.Size = fc.Length;
            } else {
                c.DataType = fc.SqlType == SQL_TEXT ? ftFixedWideChar : ftWideString;
                // Size counts characters, so a UTF8 column with a byte length of 40 gets Size 10.
                c.Size = fc.Length / BytesPerChar(charset);
            }
            break;
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
            if (fc.Scale < 0) {
                c.DataType = ftBCD;
                c.Scale = -fc.Scale;
                c.Size = c.Scale;  // Delphi's TBCDField keeps the decimals in Size
                // Without metadata, the precision is the most digits every value of the storage
                // type can hold: 4, 9 or 18 for 16, 32 or 64 bits.
                c.Precision = meta && meta->Precision > 0
                                  ? meta->Precision
                                  : (fc.SqlType == SQL_SHORT ? 4 : fc.SqlType == SQL_LONG ? 9 : 18);
            } else {
                c.DataType = fc.SqlType == SQL_SHORT ? ftSmallint
                                                     : fc.SqlType == SQL_LONG ? ftInteger : ftLargeint;
                c.Size = fc.Length;
            }
            break;
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            c.DataType = ftFloat;
            c.Size = fc.Length;
            break;
        case SQL_TIMESTAMP:
            c.DataType = ftTimeStamp;
            break;
        case SQL_TYPE_DATE:
            c.DataType = ftDate;
            break;
        case SQL_TYPE_TIME:
            c.DataType = ftTime;
            break;
        case SQL_BLOB:
            // Subtype 1 is a text blob, read as a wide memo; any other subtype is treated as
            // binary.
            c.DataType = fc.SubType == 1 ? ftWideMemo : ftBlob;
            break;
        case SQL_BOOLEAN:
            c.DataType = ftBoolean;
            break;
        default:
            c.DataType = ftUnknown;
            c.Size = fc.Length;
            break;
        }
        columns.append(c);
    }
    return columns;
}

}  // namespace vt::db
