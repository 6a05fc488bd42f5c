// The integer field classes and what every numeric field shares: display and edit formats.

#include "platform/db/fieldclasses.h"

#include "platform/db/fields_p.h"
#include "platform/db/dbconsts.h"
#include "platform/rtl/sysutils.h"

#include <limits>

namespace vt::db {

// --- TNumericField ---------------------------------------------------------------------------

TNumericField::TNumericField(TFieldType dataType) : TField(dataType)
{
    // Every numeric kind is right-justified by default.
    SetAlignment(taRightJustify);
}

void TNumericField::SetDisplayFormat(const QString& format)
{
    // An unchanged format returns early, so no PropertyChanged is sent; SetEditFormat does the
    // same.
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
    // The edit format is used only for edit text, and only when it is set. Display text, and edit
    // text with no edit format, use DisplayFormat. The returned reference lives as long as the
    // field.
    return displayText || FEditFormat.isEmpty() ? FDisplayFormat : FEditFormat;
}

void TNumericField::AssignProperties(const TField& source)
{
    TField::AssignProperties(source);
    // Formats are copied only from another numeric field.
    if (const auto* numeric = dynamic_cast<const TNumericField*>(&source)) {
        FDisplayFormat = numeric->FDisplayFormat;
        FEditFormat = numeric->FEditFormat;
    }
}

// --- the integer fields ----------------------------------------------------------------------

TIntegerFieldBase::TIntegerFieldBase(TFieldType dataType, qint64 low, qint64 high)
    : TNumericField(dataType), FLow(low), FHigh(high)
{
}

// FLow and FHigh are the bounds of the storage kind, and each constructor below gives its kind a
// range, such as -128 to 127 for TShortintField.
TIntegerField::TIntegerField()
    : TIntegerField(ftInteger, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max())
{
}

TIntegerField::TIntegerField(TFieldType dataType, qint64 low, qint64 high) : TIntegerFieldBase(dataType, low, high) {}

TSmallintField::TSmallintField() : TIntegerField(ftSmallint, -32768, 32767) {}
TShortintField::TShortintField() : TIntegerField(ftShortint, -128, 127) {}
TByteField::TByteField() : TIntegerField(ftByte, 0, 255) {}
TWordField::TWordField() : TIntegerField(ftWord, 0, 65535) {}
TAutoIncField::TAutoIncField()
    : TIntegerField(ftAutoInc, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max())
{
}

TLargeintField::TLargeintField()
    : TLargeintField(ftLargeint, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max())
{
}

TLargeintField::TLargeintField(TFieldType dataType, qint64 low, qint64 high)
    : TIntegerFieldBase(dataType, low, high)
{
}

// This range reaches past int32, which makes the kind wide although it holds no negative values.
TLongWordField::TLongWordField() : TLargeintField(ftLongWord, 0, 4294967295LL) {}

bool TIntegerFieldBase::Wide() const
{
    // A kind is wide when its bounds leave the 32-bit range; among those here, that means
    // TLargeintField and TLongWordField.
    return FLow < std::numeric_limits<qint32>::min() || FHigh > std::numeric_limits<qint32>::max();
}

QString TIntegerFieldBase::DefaultValidChars() const
{
    return QStringLiteral("+-0123456789");
}

void TIntegerFieldBase::StoreInteger(qint64 value)
{
    // If either MinValue or MaxValue is non-zero, both replace the kind's bounds. For example, a
    // byte field with MinValue 10 and MaxValue 20 rejects 25 with RangeError(25, 10, 20).
    const bool own = FMinValue != 0 || FMaxValue != 0;
    const qint64 low = own ? FMinValue : FLow;
    const qint64 high = own ? FMaxValue : FHigh;
    if (value < low || value > high)
        RangeError(double(value), double(low), double(high));
    SetData(qlonglong(value));
}

QString TIntegerFieldBase::AsString() const
{
    const QVariant v = GetData();
    return v.isNull() ? QString() : IntToStr(v.toLongLong());
}

void TIntegerFieldBase::SetAsString(const QString& value)
{
    if (value.isEmpty()) {
        Clear();
        return;
    }
    // Text too long for a 32-bit kind is no integer to it, not a value out of range.
    qint64 parsed = 0;
    bool ok = false;
    // For example, "3000000000" fails TryStrToInt in an integer field and reports
    // SInvalidIntegerValue. In a long word field, TryStrToInt64 reads it and StoreInteger accepts
    // it under 4294967295.
    if (Wide()) {
        ok = TryStrToInt64(value, parsed);
    } else {
        int narrow = 0;
        ok = TryStrToInt(value, narrow);
        parsed = narrow;
    }
    if (!ok)
        DatabaseError(QString::fromLatin1(SInvalidIntegerValue).arg(value, DisplayName()));
    StoreInteger(parsed);
}

Variant TIntegerFieldBase::ToVariant(const QVariant& stored) const
{
    return stored.isNull() ? Null() : MakeVariant(stored.toLongLong());
}

void TIntegerFieldBase::SetAsVariant(const Variant& value)
{
    if (Empty(value))
        Clear();
    else
        StoreInteger(value.ToInt64());
}

int TIntegerFieldBase::AsInteger() const
{
    const qint64 v = GetData().toLongLong();
    // Only wide kinds are checked; for a narrow kind the value is returned as int directly.
    if (Wide() && (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max()))
        RangeError(double(v), std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    return int(v);
}

void TIntegerFieldBase::SetAsInteger(int value)
{
    StoreInteger(value);
}

qint64 TIntegerFieldBase::AsLargeInt() const
{
    // Null reads as 0, as in the other getters, because QVariant::toLongLong gives 0 for a null
    // variant.
    return GetData().toLongLong();
}

void TIntegerFieldBase::SetAsLargeInt(qint64 value)
{
    StoreInteger(value);
}

double TIntegerFieldBase::AsFloat() const
{
    return double(GetData().toLongLong());
}

void TIntegerFieldBase::SetAsFloat(double value)
{
    qint64 rounded = 0;
    // The value is rounded first and then checked by StoreInteger. Only a value that RoundToInt64
    // cannot turn into a qint64 is reported here, against the kind's bounds.
    if (!RoundToInt64(value, rounded))
        RangeError(value, double(FLow), double(FHigh));
    StoreInteger(rounded);
}

Currency TIntegerFieldBase::AsCurrency() const
{
    // Scaling the integer keeps every digit; a detour through floating point is exact only
    // where the scaled amount fits the mantissa (a double holds 2^53, not 2^63).
    constexpr qint64 whole = std::numeric_limits<qint64>::max() / 10000;
    const qint64 v = GetData().toLongLong();
    if (v < -whole || v > whole)
        return FloatToCurr(double(v));  // raises: Currency cannot hold it
    return Currency::FromInt(v);
}

void TIntegerFieldBase::SetAsCurrency(Currency value)
{
    // This goes through SetAsFloat, so the Currency is rounded to a whole number and checked as
    // any double would be.
    SetAsFloat(value.ToDouble());
}

QString TIntegerFieldBase::GetText(bool displayText) const
{
    const QVariant v = GetData();
    if (v.isNull())
        return QString();
    const QString& format = FormatFor(displayText);
    // Without a format, IntToStr prints every digit. With a format, the value goes through
    // FormatFloat as a double.
    return format.isEmpty() ? IntToStr(v.toLongLong()) : FormatFloat(format, double(v.toLongLong()));
}

QVariant TIntegerFieldBase::ToStored(const QVariant& driverValue) const
{
    if (driverValue.isNull())
        return QVariant();
    bool ok = false;
    // Integer conversion is tried first. If it fails, as for the text "12.6", the value is read as
    // a double and rounded by RoundToInt64.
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

QVariant TIntegerFieldBase::ToDriver(const QVariant& stored) const
{
    return stored.isNull() ? QVariant() : QVariant(stored.toLongLong());
}

void TIntegerFieldBase::AssignProperties(const TField& source)
{
    TNumericField::AssignProperties(source);
    // Only MinValue and MaxValue are copied; the kind bounds FLow and FHigh belong to the class
    // and stay as they are.
    if (const auto* integer = dynamic_cast<const TIntegerFieldBase*>(&source)) {
        FMinValue = integer->FMinValue;
        FMaxValue = integer->FMaxValue;
    }
}

}  // namespace vt::db
