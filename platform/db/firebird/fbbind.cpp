#include "platform/db/firebird/fbbind_p.h"

#include "platform/db/dbtypes.h"
#include "platform/db/firebird/fbattachment_p.h"
#include "platform/db/firebird/fbcharset_p.h"
#include "platform/db/firebird/fbvalues_p.h"
#include "platform/db/firebird/firebird.h"
#include "platform/db/dberror.h"
#include "platform/rtl/currencyvariant.h"

#include <QDateTime>

#include <cmath>
#include <cstring>
#include <limits>

namespace vt::db {

namespace {

constexpr qint64 kFbBindDay0 = 2400001;

template <typename T>
void FbStore(QByteArray& data, T value)
{
    data.resize(sizeof value);
    std::memcpy(data.data(), &value, sizeof value);
}

ISC_DATE FbDate(const QDate& d)
{
    return ISC_DATE(d.toJulianDay() - kFbBindDay0);
}

ISC_TIME FbTime(const QTime& t)
{
    return ISC_TIME(QTime(0, 0).msecsTo(t)) * 10;
}

// A place of a number, date, time, Boolean or array, where an empty text stands for no value.
bool FbValuePlace(int type)
{
    switch (type) {
    case SQL_SHORT: case SQL_LONG: case SQL_INT64: case SQL_FLOAT: case SQL_DOUBLE: case SQL_D_FLOAT:
    case SQL_TYPE_DATE: case SQL_TYPE_TIME: case SQL_TIMESTAMP: case SQL_BOOLEAN: case SQL_ARRAY:
        return true;
    default:
        return false;
    }
}

bool IsFbNumber(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Currency>())
        return true;
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Short: case QMetaType::Long:
    case QMetaType::SChar: case QMetaType::Char: case QMetaType::UInt: case QMetaType::ULongLong:
    case QMetaType::UShort: case QMetaType::ULong: case QMetaType::UChar: case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// The text a value that is no text stands for at a text place.
QString FbValueText(const QVariant& v)
{
    if (Currency c; QVariantToCurrency(v, c))
        return CurrencyToDecimalText(c);
    return v.toString();
}

// The text of the conversion error in status (the engine's "conversion error from string"),
// with found true; found false when status holds none.
QString FbConvertErrorText(const ISC_STATUS* status, const TDbTextCodec& codec, bool& found)
{
    found = false;
    for (const ISC_STATUS* p = status; p[0] != isc_arg_end;) {
        if (p[0] == isc_arg_gds && p[1] == isc_convert_error) {
            if (p[2] == isc_arg_string) {
                found = true;
                const char* text = reinterpret_cast<const char*>(p[3]);
                return codec.Decode(text, qsizetype(std::strlen(text)));
            }
            if (p[2] == isc_arg_cstring) {
                found = true;
                return codec.Decode(reinterpret_cast<const char*>(p[4]), qsizetype(p[3]));
            }
        }
        p += p[0] == isc_arg_cstring ? 3 : 2;
    }
    return QString();
}

}  // namespace

void TFbParamBinder::Bind(TFbTransaction& tx, XSQLDA& input, const QVariantList& values, const QStringList& names)
{
    FTx = &tx;
    const int n = input.sqld;
    if (values.size() != n)
        throw EDatabaseError(QStringLiteral("The statement has %1 parameters but %2 values were given")
                                 .arg(n).arg(values.size()));
    FPlaces.clear();
    FPlaces.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        TPlace& place = FPlaces[size_t(i)];
        place.Name = names.value(i);
        if (place.Name.isEmpty())
            place.Name = QString::number(i + 1);
        BindOne(input.sqlvar[i], place, values[i]);
    }
}

void TFbParamBinder::SetText(XSQLVAR& var, TPlace& place, const QByteArray& bytes, int charset)
{
    // A VARCHAR of the text's own length: the server converts it to the place's type, and
    // refuses a text longer than the place takes as it refuses it in SQL.
    if (bytes.size() > std::numeric_limits<short>::max() - 2)
        throw EDatabaseError(QStringLiteral("The value of parameter %1 is too long (%2 bytes)")
                                 .arg(place.Name).arg(bytes.size()));
    const short length = short(bytes.size());
    place.Data.resize(qsizetype(sizeof length) + bytes.size());
    std::memcpy(place.Data.data(), &length, sizeof length);
    std::memcpy(place.Data.data() + sizeof length, bytes.constData(), size_t(bytes.size()));
    var.sqltype = SQL_VARYING | 1;
    var.sqlsubtype = short(charset);
    var.sqlscale = 0;
    var.sqllen = length;
    var.sqldata = place.Data.data();
}

QByteArray TFbParamBinder::Encode(const TPlace& place, const QString& text) const
{
    const TDbTextCodec& codec = FAttachment.Codec();
    const QString missing = codec.Missing(text);
    if (!missing.isEmpty())
        throw EDatabaseError(QStringLiteral("The value of parameter %1 holds a character that the connection's "
                                            "character set %2 cannot hold: \"%3\"")
                                 .arg(place.Name, codec.Name(), missing));
    return codec.Encode(text);
}

void TFbParamBinder::Refuse(const TPlace& place, const QVariant& value) const
{
    throw EDatabaseError(QStringLiteral("Value %1 is out of range for parameter %2").arg(FbNumberText(value), place.Name));
}

void TFbParamBinder::BindOne(XSQLVAR& var, TPlace& place, const QVariant& value)
{
    const int type = var.sqltype & ~1;
    var.sqltype = short(type | 1);
    var.sqlind = &place.Null;
    const auto null = [&] {
        place.Null = -1;
        // The engine reads no value, but the message keeps the place's length.
        place.Data.fill('\0', std::max<qsizetype>(0, var.sqllen) + qsizetype(sizeof(short)));
        var.sqldata = place.Data.data();
    };
    if (!value.isValid() || value.isNull()) {
        null();
        return;
    }
    const int charset = var.sqlsubtype & 0xFF;
    const TDbTextCodec& codec = FAttachment.Codec();
    // Text goes in the attachment's set: the server takes it as it is at a place of character set
    // NONE or OCTETS, and transliterates it to any other place's set.
    const int textSet = charset == fcsNone || charset == fcsOctets ? charset : int(FbCharSetId(codec));
    if (type == SQL_TEXT || type == SQL_VARYING) {
        QByteArray bytes;
        if (value.typeId() == QMetaType::QByteArray) {
            bytes = value.toByteArray();
            // UTF-8 the server would refuse as malformed is made well formed.
            if (textSet == fcsUtf8)
                bytes = QString::fromUtf8(bytes).toUtf8();
        } else {
            bytes = Encode(place, FbValueText(value));
        }
        SetText(var, place, bytes, textSet);
        return;
    }
    const auto asText = [&](const QString& text) {
        place.Text = true;
        place.Value = text;
        SetText(var, place, Encode(place, text), FbCharSetId(codec));
    };
    // A text at a place of another type is the server's to read; an empty one is NULL where the
    // place is a number, a date, a time or a Boolean, and stays a text at a place of no type of
    // its own ("? IS NULL").
    if (value.typeId() == QMetaType::QString && type != SQL_BLOB) {
        const QString text = value.toString();
        if (text.isEmpty() && FbValuePlace(type))
            null();
        else if (type == SQL_ARRAY)
            throw EDatabaseError(QStringLiteral("Parameter %1 takes an array").arg(place.Name));
        else
            asText(text);
        return;
    }
    switch (type) {
    case SQL_SHORT: case SQL_LONG: case SQL_INT64: {
        if (!IsFbNumber(value) && value.typeId() != QMetaType::Bool) {
            asText(value.toString());
            return;
        }
        const QVariant number = value.typeId() == QMetaType::Bool ? QVariant(value.toBool() ? 1 : 0) : value;
        qint64 low = std::numeric_limits<qint64>::min();
        qint64 high = std::numeric_limits<qint64>::max();
        if (type == SQL_SHORT) {
            low = std::numeric_limits<ISC_SHORT>::min();
            high = std::numeric_limits<ISC_SHORT>::max();
        } else if (type == SQL_LONG) {
            low = std::numeric_limits<ISC_LONG>::min();
            high = std::numeric_limits<ISC_LONG>::max();
        }
        qint64 exact = 0;
        if (!FbExactInteger(number, var.sqlscale < 0 ? -var.sqlscale : 0, low, high, exact))
            Refuse(place, value);
        if (type == SQL_SHORT)
            FbStore(place.Data, ISC_SHORT(exact));
        else if (type == SQL_LONG)
            FbStore(place.Data, ISC_LONG(exact));
        else
            FbStore(place.Data, ISC_INT64(exact));
        var.sqllen = short(place.Data.size());
        break;
    }
    case SQL_FLOAT: case SQL_DOUBLE: case SQL_D_FLOAT:
        if (!IsFbNumber(value) && value.typeId() != QMetaType::Bool) {
            asText(value.toString());
            return;
        }
        if (type == SQL_FLOAT) {
            // The server refuses a literal beyond the float range; a value is refused the same.
            const double d = value.toDouble();
            if (std::isfinite(d) && std::fabs(d) > double(std::numeric_limits<float>::max()))
                Refuse(place, value);
            FbStore(place.Data, float(d));
        } else {
            FbStore(place.Data, value.toDouble());
            var.sqltype = SQL_DOUBLE | 1;
        }
        var.sqllen = short(place.Data.size());
        var.sqlscale = 0;
        break;
    case SQL_TYPE_DATE:
        if (value.typeId() == QMetaType::QDate)
            FbStore(place.Data, FbDate(value.toDate()));
        else if (value.typeId() == QMetaType::QDateTime)
            FbStore(place.Data, FbDate(value.toDateTime().date()));
        else {
            asText(FbValueText(value));
            return;
        }
        break;
    case SQL_TYPE_TIME:
        if (value.typeId() == QMetaType::QTime)
            FbStore(place.Data, FbTime(value.toTime()));
        else if (value.typeId() == QMetaType::QDateTime)
            FbStore(place.Data, FbTime(value.toDateTime().time()));
        else {
            asText(FbValueText(value));
            return;
        }
        break;
    case SQL_TIMESTAMP: {
        QDateTime dt;
        if (value.typeId() == QMetaType::QDateTime) {
            dt = value.toDateTime();
        } else if (value.typeId() == QMetaType::QDate) {
            dt = value.toDate().startOfDay();
        } else if (value.typeId() == QMetaType::QTime) {
            // A time where a time stamp stands: the server makes it one by its own rule (today's
            // date at that time).
            FbStore(place.Data, FbTime(value.toTime()));
            var.sqltype = SQL_TYPE_TIME | 1;
            var.sqllen = short(place.Data.size());
            var.sqldata = place.Data.data();
            return;
        } else {
            asText(FbValueText(value));
            return;
        }
        ISC_TIMESTAMP ts;
        ts.timestamp_date = FbDate(dt.date());
        ts.timestamp_time = FbTime(dt.time());
        FbStore(place.Data, ts);
        break;
    }
    case SQL_BOOLEAN:
        if (value.typeId() == QMetaType::Bool || IsFbNumber(value)) {
            FbStore(place.Data, char(value.toBool() ? 1 : 0));
        } else {
            asText(value.toString());
            return;
        }
        break;
    case SQL_BLOB: {
        // A text goes in the attachment's set, to a binary blob as to a text blob, as the Windows
        // program's AnsiString went.
        const QByteArray bytes =
            value.typeId() == QMetaType::QByteArray ? value.toByteArray() : Encode(place, FbValueText(value));
        FbStore(place.Data, WriteFbBlob(*FTx, bytes));
        break;
    }
    case SQL_ARRAY: {
        if (value.typeId() != QMetaType::QVariantList)
            throw EDatabaseError(QStringLiteral("Parameter %1 takes an array").arg(place.Name));
        FbStore(place.Data, WriteFbArray(*FTx, QByteArray(var.relname, var.relname_length),
                                         QByteArray(var.sqlname, var.sqlname_length), value.toList(), place.Name));
        break;
    }
    default:
        // A place of no type of its own ("? IS NULL"): the value's text.
        asText(FbValueText(value));
        return;
    }
    var.sqldata = place.Data.data();
}

void TFbParamBinder::FailExecute(const ISC_STATUS* status)
{
    bool found = false;
    const QString text = FbConvertErrorText(status, FAttachment.Codec(), found);
    if (found && TFbAttachment::Failed(status)) {
        for (const TPlace& place : FPlaces) {
            if (place.Text && place.Value == text) {
                const ISC_LONG sqlcode = isc_sqlcode(status);
                throw EADDBEngineException(FirebirdStatusText(status, FAttachment.Codec()).trimmed()
                                               + QStringLiteral(" - parameter %1").arg(place.Name),
                                           sqlcode == -1 ? 0 : int(sqlcode), QString());
            }
        }
    }
    FAttachment.Fail(status, QStringLiteral("Unable to execute query"));
}

}  // namespace vt::db
