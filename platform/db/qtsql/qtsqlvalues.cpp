/*
 * Turns what Qt SQL drivers hand back into the values and errors the rest of the database layer
 * expects. ThrowEngineError turns a QSqlError into EADDBEngineException and marks SQLite failures
 * through SqliteErrorText. Normalise coerces each fetched QVariant to the Qt type of its column's
 * DataType, parsing texts with ParseDateTime and IsoDatePrefix. NormalType names that target type,
 * so a caller can skip Normalise for a value that already has it. OdbcCurrencyValue goes the other
 * way and picks the form in which a Currency parameter is bound.
 */
#include "platform/db/qtsql/qtsqlvalues_p.h"

#include "platform/db/dberror.h"
#include "platform/db/fields_p.h"
#include "platform/rtl/currencyvariant.h"
#include "platform/rtl/sysutils.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlError>

#include <limits>

namespace vt::db {

namespace {

// Accepts an ISO date and time with either 'T' or a blank between them, with or without
// milliseconds, and a bare date as its midnight; anything else gives an invalid QDateTime.
QDateTime ParseDateTime(const QString& text)
{
    QString t = text.trimmed();
    // Qt's ISO parsers want 'T' at index 10, so "2020-01-02 03:04:05" is read as
    // "2020-01-02T03:04:05".
    if (t.size() > 10 && t[10] == u' ')
        t[10] = u'T';
    QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(t, Qt::ISODate);
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
        // Only a text that is nothing but the date falls back to the start of its day;
        // "2020-01-02x" stays invalid.
        if (d.isValid() && t.size() <= 10)
            dt = d.startOfDay();
    }
    return dt;
}

}  // namespace

QString SqliteErrorText(const QString& AMessage)
{
    return QStringLiteral("[SQLite] ") + AMessage;
}

[[noreturn]] void ThrowEngineError(const QSqlError& e, const QString& fallback, bool ASqlite)
{
    // The first non-empty text after trimming wins: the database's, then the driver's, then
    // fallback.
    QString text = e.databaseText().trimmed();
    if (text.isEmpty())
        text = e.driverText().trimmed();
    if (text.isEmpty())
        text = fallback;
    if (ASqlite)
        text = SqliteErrorText(text);
    const QString native = e.nativeErrorCode().trimmed();
    bool ok = false;
    // A numeric native code becomes the code, so a five-digit state such as "23505" is taken as
    // code 23505; only a non-numeric match such as "42S02" becomes the state with code 0, and
    // other texts are dropped.
    const int code = native.toInt(&ok);
    static const QRegularExpression sqlState(QStringLiteral("^[0-9A-Z]{5}$"));
    QString state;
    if (!ok && sqlState.match(native).hasMatch())
        state = native;
    throw EADDBEngineException(text, ok ? code : 0, state);
}

QVariant OdbcCurrencyValue(Currency c)
{
    const double d = c.ToDouble();
    // The double is bound only when its 15-significant-digit text equals the exact decimal text;
    // otherwise the decimal text is bound.
    if (QString::number(d, 'g', 15) == CurrencyToDecimalText(c))
        return QVariant(d);
    return QVariant(CurrencyToDecimalText(c));
}

QDate IsoDatePrefix(QStringView text)
{
    return IsoDatePrefix(text.utf16(), text.size());
}

QVariant Normalise(const TDbColumn& c, QVariant v)
{
    // Null and invalid input both give an invalid QVariant before the column's type is consulted.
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
        // A value in int range is narrowed, so 42LL becomes int 42, while 5000000000 stays a
        // qlonglong; a failed conversion returns v unchanged.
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
        Currency exact;
        // A value that QVariantToCurrency accepts is returned as it is.
        if (QVariantToCurrency(v, exact))
            return v;
        // The exact text a driver gives for a decimal column (ODBC's, at the high precision the
        // back end asks of it for them) is kept exact where a Currency holds it.
        if (c.DataType == ftBCD && c.Scale <= 4 && type == QMetaType::QString &&
            TryStrToCurr(*static_cast<const QString*>(v.constData()), exact, DriverSettings()))
            return CurrencyToQVariant(exact);
        const double d = v.toDouble(&ok);
        return ok ? QVariant(d) : v;
    }
    case ftBoolean:
        // Texts are matched after trimming and lowering, so " TRUE " gives true; other texts fall
        // to QVariant's bool conversion.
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
            // The fast prefix parse comes first; Qt's parser then handles texts with leading
            // blanks, using the first ten characters after trimming.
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
            // Tried with milliseconds first, then without them.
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
        // Trailing blanks are stripped, so "AB  " becomes "AB" and an all-blank value becomes an
        // empty string.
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
        // Types not listed here are returned as the driver gave them.
        return v;
    }
}

// Must stay in step with Normalise's case groups; boolean and fixed-char columns fall to
// UnknownType, because Normalise rebuilds their values every time.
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

}  // namespace vt::db
