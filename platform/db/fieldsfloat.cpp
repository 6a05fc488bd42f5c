// The floating-point fields and the BCD field, which keeps its value exact as a scaled Currency.

#include "platform/db/fieldclasses.h"

#include "platform/db/fields_p.h"
#include "platform/db/dbconsts.h"
#include "platform/rtl/currencyvariant.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>
#include <limits>

namespace vt::db {

// --- TFloatField -----------------------------------------------------------------------------

TFloatField::TFloatField() : TFloatField(ftFloat, 15) {}

// FPrecision is the count of significant digits GetText uses when no format is set: 15 for the
// double kinds and 7 for TSingleField.
TFloatField::TFloatField(TFieldType dataType, int precision)
    : TNumericField(dataType), FPrecision(precision)
{
}

TCurrencyField::TCurrencyField() : TFloatField(ftCurrency, 15)
{
    // A currency field differs from a plain float field only in this flag, which switches GetText
    // to currency or fixed notation.
    SetCurrency(true);
}

TExtendedField::TExtendedField() : TFloatField(ftExtended, 15) {}

TSingleField::TSingleField() : TFloatField(ftSingle, 7) {}

TFMTBCDField::TFMTBCDField() : TFloatField(ftFMTBcd, 15)
{
    InitSize(8);
}

void TFloatField::SetCurrency(bool value)
{
    if (value == FCurrency)
        return;
    FCurrency = value;
    PropertyChanged(false);
}

void TFloatField::SetPrecision(int value)
{
    // A double carries 15 significant digits; more would show noise.
    FPrecision = std::clamp(value, 2, 15);
    PropertyChanged(false);
}

QString TFloatField::DefaultValidChars() const
{
    // Accepts digits, signs, exponent letters and the current decimal separator; a thousands
    // separator is not among them.
    return QStringLiteral("+-0123456789Ee") + FormatSettings().DecimalSeparator;
}

QString TFloatField::AsString() const
{
    const QVariant v = GetData();
    return v.isNull() ? QString() : FloatToStr(v.toDouble());
}

void TFloatField::SetAsString(const QString& value)
{
    // Empty text clears the field to null. Text that TryStrToFloat cannot read goes to
    // DatabaseError with the text and the field's display name.
    if (value.isEmpty()) {
        Clear();
        return;
    }
    double parsed = 0;
    if (!TryStrToFloat(value, parsed))
        DatabaseError(QString::fromLatin1(SInvalidFloatValue).arg(value, DisplayName()));
    SetAsFloat(parsed);
}

Variant TFloatField::ToVariant(const QVariant& stored) const
{
    return stored.isNull() ? Null() : Variant(stored.toDouble());
}

void TFloatField::SetAsVariant(const Variant& value)
{
    if (Empty(value))
        Clear();
    else
        SetAsFloat(value.ToDouble());
}

int TFloatField::AsInteger() const
{
    qint64 rounded = 0;
    // A null value reads as 0. The rounded value must fit a 32-bit int, so 3e9 ends in a range
    // error rather than wrapping.
    const double v = GetData().toDouble();
    if (!RoundToInt64(v, rounded) || rounded < std::numeric_limits<qint32>::min() ||
        rounded > std::numeric_limits<qint32>::max())
        RangeError(v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    return int(rounded);
}

void TFloatField::SetAsInteger(int value)
{
    SetAsFloat(value);
}

qint64 TFloatField::AsLargeInt() const
{
    qint64 rounded = 0;
    const double v = GetData().toDouble();
    // Only a value that RoundToInt64 cannot bring into a 64-bit integer fails, and the bounds
    // reported are those of qint64.
    if (!RoundToInt64(v, rounded))
        RangeError(v, -9223372036854775808.0, 9223372036854775807.0);
    return rounded;
}

void TFloatField::SetAsLargeInt(qint64 value)
{
    SetAsFloat(double(value));
}

double TFloatField::AsFloat() const
{
    return GetData().toDouble();
}

void TFloatField::SetAsFloat(double value)
{
    // MinValue and MaxValue both zero means the field has no bounds. With 0 and 100, a value of
    // 150 gives a range error. A range of exactly zero to zero therefore cannot be set.
    if ((FMinValue != 0 || FMaxValue != 0) && (value < FMinValue || value > FMaxValue))
        RangeError(value, FMinValue, FMaxValue);
    SetData(Normalize(value));
}

vt::Currency TFloatField::AsCurrency() const
{
    return FloatToCurr(GetData().toDouble());
}

void TFloatField::SetAsCurrency(vt::Currency value)
{
    SetAsFloat(value.ToDouble());
}

QString TFloatField::GetText(bool displayText) const
{
    const QVariant v = GetData();
    if (v.isNull())
        return QString();
    const double value = v.toDouble();
    // An explicit format wins. Without one, a currency field uses ffCurrency when displaying and
    // ffFixed when editing, both with CurrencyDecimals decimals, and other fields use ffGeneral
    // with FPrecision significant digits.
    const QString& format = FormatFor(displayText);
    if (!format.isEmpty())
        return FormatFloat(format, value);
    if (FCurrency)
        return FloatToStrF(value, displayText ? ffCurrency : ffFixed, FPrecision,
                           FormatSettings().CurrencyDecimals);
    return FloatToStrF(value, ffGeneral, FPrecision, 0);
}

QVariant TFloatField::ToStored(const QVariant& driverValue) const
{
    if (driverValue.isNull())
        return QVariant();
    bool ok = false;
    double value = 0;
    if (IsTextVariant(driverValue))
        ok = TryStrToFloat(driverValue.toString().trimmed(), value, DriverSettings());
    else
        value = driverValue.toDouble(&ok);
    // A driver value that cannot be read goes to DatabaseError instead of being stored as 0.
    if (!ok)
        DatabaseError(QString::fromLatin1(SInvalidFloatValue).arg(driverValue.toString(), DisplayName()));
    return Normalize(value);
}

QVariant TFloatField::ToDriver(const QVariant& stored) const
{
    return stored.isNull() ? QVariant() : QVariant(stored.toDouble());
}

void TFloatField::AssignProperties(const TField& source)
{
    TNumericField::AssignProperties(source);
    // From another float field all four settings are copied. From a BCD field only its Currency
    // flag is taken.
    if (const auto* f = dynamic_cast<const TFloatField*>(&source)) {
        FCurrency = f->FCurrency;
        FPrecision = f->FPrecision;
        FMinValue = f->FMinValue;
        FMaxValue = f->FMaxValue;
    } else if (const auto* bcd = dynamic_cast<const TBCDField*>(&source)) {
        FCurrency = bcd->Currency();
    }
}

// --- TBCDField -------------------------------------------------------------------------------

TBCDField::TBCDField() : TBCDField(ftBCD) {}

TBCDField::TBCDField(TFieldType dataType) : TNumericField(dataType)
{
    // A BCD field's Size is its count of decimals, which CheckSize limits to 0 through 4, the
    // decimals a Currency keeps. The default is 4.
    InitSize(4);
}

void TBCDField::CheckSize(int size) const
{
    if (size < 0 || size > 4)
        DatabaseError(QLatin1String(SInvalidFieldSize));
}

void TBCDField::SetCurrency(bool value)
{
    if (value == FCurrency)
        return;
    FCurrency = value;
    PropertyChanged(false);
}

QString TBCDField::DefaultValidChars() const
{
    return QStringLiteral("+-0123456789") + FormatSettings().DecimalSeparator;
}

QString TBCDField::AsString() const
{
    const QVariant v = GetData();
    // The stored form is a qlonglong holding the Currency's scaled integer (the amount times
    // 10000), so the getters rebuild it with FromScaled without loss.
    return v.isNull() ? QString() : CurrToStr(vt::Currency::FromScaled(v.toLongLong()));
}

void TBCDField::SetAsString(const QString& value)
{
    if (value.isEmpty()) {
        Clear();
        return;
    }
    vt::Currency parsed;
    // The text is parsed straight to a Currency, so no double rounding comes between the text and
    // the stored value.
    if (!TryStrToCurr(value, parsed))
        DatabaseError(QString::fromLatin1(SInvalidFloatValue).arg(value, DisplayName()));
    SetAsCurrency(parsed);
}

Variant TBCDField::ToVariant(const QVariant& stored) const
{
    return stored.isNull() ? Null() : Variant(vt::Currency::FromScaled(stored.toLongLong()));
}

void TBCDField::SetAsVariant(const Variant& value)
{
    if (Empty(value))
        Clear();
    else
        SetAsCurrency(value.ToCurrency());
}

int TBCDField::AsInteger() const
{
    // Unlike AsLargeInt, this goes through a double before rounding and checking the 32-bit range.
    const double v = AsFloat();
    qint64 rounded = 0;
    if (!RoundToInt64(v, rounded) || rounded < std::numeric_limits<qint32>::min() ||
        rounded > std::numeric_limits<qint32>::max())
        RangeError(v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    return int(rounded);
}

void TBCDField::SetAsInteger(int value)
{
    SetAsCurrency(vt::Currency::FromInt(value));
}

qint64 TBCDField::AsLargeInt() const
{
    // Exact: the scaled value rounded half to even at the decimal point.
    return Currency::FromScaled(GetData().toLongLong()).Rounded();
}

void TBCDField::SetAsLargeInt(qint64 value)
{
    // Exact: a whole number beyond 2^53 has no double of its own.
    constexpr qint64 limit = std::numeric_limits<qint64>::max() / 10000;
    if (value < -limit || value > limit)
        RangeError(double(value), MinCurrencyValue, MaxCurrencyValue);
    SetAsCurrency(vt::Currency::FromInt(value));
}

double TBCDField::AsFloat() const
{
    return vt::Currency::FromScaled(GetData().toLongLong()).ToDouble();
}

void TBCDField::SetAsFloat(double value)
{
    vt::Currency c;
    // TryFloatToCurr fails for a double that a Currency cannot hold, and that failure is reported
    // as a range error against Currency's bounds.
    if (!TryFloatToCurr(value, c))
        RangeError(value, MinCurrencyValue, MaxCurrencyValue);
    SetAsCurrency(c);
}

vt::Currency TBCDField::AsCurrency() const
{
    return vt::Currency::FromScaled(GetData().toLongLong());
}

void TBCDField::SetAsCurrency(vt::Currency value)
{
    // Every setter of this class ends in this store of the scaled integer.
    SetData(qlonglong(value.Scaled()));
}

QString TBCDField::GetText(bool displayText) const
{
    const QVariant v = GetData();
    if (v.isNull())
        return QString();
    const vt::Currency value = vt::Currency::FromScaled(v.toLongLong());
    const QString& format = FormatFor(displayText);
    if (!format.isEmpty())
        return FormatCurr(format, value);
    if (FCurrency)
        return CurrToStrF(value, displayText ? ffCurrency : ffFixed, FormatSettings().CurrencyDecimals);
    return CurrToStr(value);
}

QVariant TBCDField::ToStored(const QVariant& driverValue) const
{
    if (driverValue.isNull())
        return QVariant();
    vt::Currency value;
    bool ok = false;
    // The sources are tried in order: a Currency variant as it is, then text parsed with
    // DriverSettings, then a 32- or 64-bit integer limited to the same 922337203685477 as
    // SetAsLargeInt, and anything else through a double and TryFloatToCurr.
    if (QVariantToCurrency(driverValue, value)) {
        ok = true;
    } else if (IsTextVariant(driverValue)) {
        ok = TryStrToCurr(driverValue.toString().trimmed(), value, DriverSettings());
    } else if (driverValue.typeId() == QMetaType::LongLong || driverValue.typeId() == QMetaType::Int) {
        const qint64 whole = driverValue.toLongLong();
        ok = whole >= -922337203685477LL && whole <= 922337203685477LL;
        value = vt::Currency::FromInt(whole);
    } else {
        const double d = driverValue.toDouble(&ok);
        ok = ok && TryFloatToCurr(d, value);
    }
    if (!ok)
        DatabaseError(QString::fromLatin1(SInvalidFloatValue).arg(driverValue.toString(), DisplayName()));
    return qlonglong(value.Scaled());
}

QVariant TBCDField::ToDriver(const QVariant& stored) const
{
    // The Currency itself: a double keeps about 15 of its up to 19 digits.
    return stored.isNull() ? QVariant() : CurrencyToQVariant(vt::Currency::FromScaled(stored.toLongLong()));
}

void TBCDField::AssignProperties(const TField& source)
{
    TNumericField::AssignProperties(source);
    // This mirrors TFloatField::AssignProperties: from a float field only the Currency flag comes
    // across.
    if (const auto* bcd = dynamic_cast<const TBCDField*>(&source)) {
        FCurrency = bcd->FCurrency;
        FPrecision = bcd->FPrecision;
    } else if (const auto* f = dynamic_cast<const TFloatField*>(&source)) {
        FCurrency = f->Currency();
    }
}

}  // namespace vt::db
