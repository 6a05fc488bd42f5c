// The integer field classes and what every numeric field shares: display and edit formats.

#include "platform/db/fields.h"

#include "platform/db/fields_p.h"
#include "platform/db/dbconsts.h"
#include "platform/rtl/sysutils.h"

#include <limits>

namespace vt::db {

// --- TNumericField ---------------------------------------------------------------------------

TNumericField::TNumericField(TFieldType dataType) : TField(dataType)
{
    SetAlignment(taRightJustify);
}

void TNumericField::SetDisplayFormat(const QString& format)
{
    if (format == FDisplayFormat)
        return;
    FDisplayFormat = format;
    PropertyChanged(false);
}

void TNumericField::SetEditFormat(const QString& format)
{
    if (format == FEditFormat)
        return;
    FEditFormat = format;
    PropertyChanged(false);
}

const QString& TNumericField::FormatFor(bool displayText) const
{
    return displayText || FEditFormat.isEmpty() ? FDisplayFormat : FEditFormat;
}

void TNumericField::AssignProperties(const TField& source)
{
    TField::AssignProperties(source);
    if (const auto* numeric = dynamic_cast<const TNumericField*>(&source)) {
        FDisplayFormat = numeric->FDisplayFormat;
        FEditFormat = numeric->FEditFormat;
    }
}

// --- TIntegerField ---------------------------------------------------------------------------

TIntegerField::TIntegerField()
    : TIntegerField(ftInteger, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max())
{
}

TIntegerField::TIntegerField(TFieldType dataType, qint64 low, qint64 high)
    : TNumericField(dataType), FLow(low), FHigh(high)
{
}

TSmallintField::TSmallintField() : TIntegerField(ftSmallint, -32768, 32767) {}
TShortintField::TShortintField() : TIntegerField(ftShortint, -128, 127) {}
TByteField::TByteField() : TIntegerField(ftByte, 0, 255) {}
TWordField::TWordField() : TIntegerField(ftWord, 0, 65535) {}
TAutoIncField::TAutoIncField()
    : TIntegerField(ftAutoInc, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max())
{
}

QString TIntegerField::DefaultValidChars() const
{
    return QStringLiteral("+-0123456789");
}

void TIntegerField::StoreInteger(qint64 value)
{
    const bool own = FMinValue != 0 || FMaxValue != 0;
    const qint64 low = own ? FMinValue : FLow;
    const qint64 high = own ? FMaxValue : FHigh;
    if (value < low || value > high)
        RangeError(double(value), double(low), double(high));
    SetData(qlonglong(value));
}

QString TIntegerField::AsString() const
{
    const QVariant v = GetData();
    return v.isNull() ? QString() : IntToStr(v.toLongLong());
}

void TIntegerField::SetAsString(const QString& value)
{
    if (value.isEmpty()) {
        Clear();
        return;
    }
    int parsed = 0;
    if (!TryStrToInt(value, parsed))
        DatabaseError(QString::fromLatin1(SInvalidIntegerValue).arg(value, DisplayName()));
    StoreInteger(parsed);
}

Variant TIntegerField::ToVariant(const QVariant& stored) const
{
    return stored.isNull() ? Null() : MakeVariant(stored.toLongLong());
}

void TIntegerField::SetAsVariant(const Variant& value)
{
    if (Empty(value))
        Clear();
    else
        StoreInteger(value.ToInt64());
}

int TIntegerField::AsInteger() const
{
    return int(GetData().toLongLong());
}

void TIntegerField::SetAsInteger(int value)
{
    StoreInteger(value);
}

qint64 TIntegerField::AsLargeInt() const
{
    return GetData().toLongLong();
}

void TIntegerField::SetAsLargeInt(qint64 value)
{
    StoreInteger(value);
}

double TIntegerField::AsFloat() const
{
    return double(GetData().toLongLong());
}

void TIntegerField::SetAsFloat(double value)
{
    qint64 rounded = 0;
    if (!RoundToInt64(value, rounded))
        RangeError(value, double(FLow), double(FHigh));
    StoreInteger(rounded);
}

Currency TIntegerField::AsCurrency() const
{
    return Currency::FromInt(GetData().toLongLong());
}

void TIntegerField::SetAsCurrency(Currency value)
{
    SetAsFloat(value.ToDouble());
}

QString TIntegerField::GetText(bool displayText) const
{
    const QVariant v = GetData();
    if (v.isNull())
        return QString();
    const QString& format = FormatFor(displayText);
    return format.isEmpty() ? IntToStr(v.toLongLong()) : FormatFloat(format, double(v.toLongLong()));
}

QVariant TIntegerField::ToStored(const QVariant& driverValue) const
{
    if (driverValue.isNull())
        return QVariant();
    bool ok = false;
    qlonglong value = driverValue.toLongLong(&ok);
    if (!ok) {
        const double d = driverValue.toDouble(&ok);
        qint64 rounded = 0;
        ok = ok && RoundToInt64(d, rounded);
        value = rounded;
    }
    if (!ok)
        DatabaseError(QString::fromLatin1(SInvalidIntegerValue).arg(driverValue.toString(), DisplayName()));
    return value;
}

QVariant TIntegerField::ToDriver(const QVariant& stored) const
{
    return stored.isNull() ? QVariant() : QVariant(stored.toLongLong());
}

void TIntegerField::AssignProperties(const TField& source)
{
    TNumericField::AssignProperties(source);
    if (const auto* integer = dynamic_cast<const TIntegerField*>(&source)) {
        FMinValue = integer->FMinValue;
        FMaxValue = integer->FMaxValue;
    }
}

// --- TLargeintField --------------------------------------------------------------------------

TLargeintField::TLargeintField()
    : TLargeintField(ftLargeint, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max())
{
}

TLargeintField::TLargeintField(TFieldType dataType, qint64 low, qint64 high)
    : TNumericField(dataType), FLow(low), FHigh(high)
{
}

TLongWordField::TLongWordField() : TLargeintField(ftLongWord, 0, 4294967295LL) {}

QString TLargeintField::DefaultValidChars() const
{
    return QStringLiteral("+-0123456789");
}

void TLargeintField::StoreLarge(qint64 value)
{
    const bool own = FMinValue != 0 || FMaxValue != 0;
    const qint64 low = own ? FMinValue : FLow;
    const qint64 high = own ? FMaxValue : FHigh;
    if (value < low || value > high)
        RangeError(double(value), double(low), double(high));
    SetData(qlonglong(value));
}

QString TLargeintField::AsString() const
{
    const QVariant v = GetData();
    return v.isNull() ? QString() : IntToStr(v.toLongLong());
}

void TLargeintField::SetAsString(const QString& value)
{
    if (value.isEmpty()) {
        Clear();
        return;
    }
    qint64 parsed = 0;
    if (!TryStrToInt64(value, parsed))
        DatabaseError(QString::fromLatin1(SInvalidIntegerValue).arg(value, DisplayName()));
    StoreLarge(parsed);
}

Variant TLargeintField::ToVariant(const QVariant& stored) const
{
    return stored.isNull() ? Null() : MakeVariant(stored.toLongLong());
}

void TLargeintField::SetAsVariant(const Variant& value)
{
    if (Empty(value))
        Clear();
    else
        StoreLarge(value.ToInt64());
}

int TLargeintField::AsInteger() const
{
    const qint64 v = GetData().toLongLong();
    if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        RangeError(double(v), std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    return int(v);
}

void TLargeintField::SetAsInteger(int value)
{
    StoreLarge(value);
}

qint64 TLargeintField::AsLargeInt() const
{
    return GetData().toLongLong();
}

void TLargeintField::SetAsLargeInt(qint64 value)
{
    StoreLarge(value);
}

double TLargeintField::AsFloat() const
{
    return double(GetData().toLongLong());
}

void TLargeintField::SetAsFloat(double value)
{
    qint64 rounded = 0;
    if (!RoundToInt64(value, rounded))
        RangeError(value, double(FLow), double(FHigh));
    StoreLarge(rounded);
}

Currency TLargeintField::AsCurrency() const
{
    return FloatToCurr(double(GetData().toLongLong()));
}

void TLargeintField::SetAsCurrency(Currency value)
{
    SetAsFloat(value.ToDouble());
}

QString TLargeintField::GetText(bool displayText) const
{
    const QVariant v = GetData();
    if (v.isNull())
        return QString();
    const QString& format = FormatFor(displayText);
    return format.isEmpty() ? IntToStr(v.toLongLong()) : FormatFloat(format, double(v.toLongLong()));
}

QVariant TLargeintField::ToStored(const QVariant& driverValue) const
{
    if (driverValue.isNull())
        return QVariant();
    bool ok = false;
    qlonglong value = driverValue.toLongLong(&ok);
    if (!ok) {
        const double d = driverValue.toDouble(&ok);
        qint64 rounded = 0;
        ok = ok && RoundToInt64(d, rounded);
        value = rounded;
    }
    if (!ok)
        DatabaseError(QString::fromLatin1(SInvalidIntegerValue).arg(driverValue.toString(), DisplayName()));
    return value;
}

QVariant TLargeintField::ToDriver(const QVariant& stored) const
{
    return stored.isNull() ? QVariant() : QVariant(stored.toLongLong());
}

}  // namespace vt::db
