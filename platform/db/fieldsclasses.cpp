// The field classes: each keeps its values in one stored form and converts with Delphi's rules.

#include "platform/db/fields.h"

#include "platform/db/dataset.h"
#include "platform/db/dbconsts.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/sysutils.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTime>

#include <cmath>
#include <limits>

namespace vt::db {

namespace {

// Drivers hand numbers over as text with a dot.
const TFormatSettings& DriverSettings()
{
    static const TFormatSettings settings = [] {
        TFormatSettings fs = TFormatSettings::EnglishUS();
        fs.DecimalSeparator = QLatin1Char('.');
        fs.ThousandSeparator = QLatin1Char(',');
        return fs;
    }();
    return settings;
}

bool IsTextVariant(const QVariant& v)
{
    return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray ||
           v.typeId() == QMetaType::QChar;
}

bool Empty(const Variant& v)
{
    return v.IsNull() || v.IsEmpty();
}

// Rounds half to even, as Delphi's Round; false when the result is no 64-bit integer.
bool RoundToInt64(double value, qint64& result)
{
    if (!std::isfinite(value))
        return false;
    const double r = std::nearbyint(value);
    if (r < -9223372036854775808.0 || r >= 9223372036854775808.0)
        return false;
    result = qint64(r);
    return true;
}

}  // namespace

// --- TStringField ----------------------------------------------------------------------------

TStringField::TStringField() : TStringField(ftString, 20) {}

TStringField::TStringField(TFieldType dataType, int size) : TField(dataType)
{
    InitSize(size);
}

void TStringField::CheckSize(int size) const
{
    if (size < 0)
        DatabaseError(QLatin1String(SInvalidFieldSize));
}

QString TStringField::AsString() const
{
    return GetData().toString();
}

void TStringField::SetAsString(const QString& value)
{
    SetData(Size() > 0 && value.size() > Size() ? value.left(Size()) : value);
}

Variant TStringField::ToVariant(const QVariant& stored) const
{
    return stored.isNull() ? Null() : Variant(stored.toString());
}

void TStringField::SetAsVariant(const Variant& value)
{
    if (Empty(value))
        Clear();
    else
        SetAsString(value.ToString());
}

int TStringField::AsInteger() const
{
    return StrToInt(AsString());
}

void TStringField::SetAsInteger(int value)
{
    SetAsString(IntToStr(value));
}

qint64 TStringField::AsLargeInt() const
{
    return StrToInt64(AsString());
}

void TStringField::SetAsLargeInt(qint64 value)
{
    SetAsString(IntToStr(value));
}

double TStringField::AsFloat() const
{
    return StrToFloat(AsString());
}

void TStringField::SetAsFloat(double value)
{
    SetAsString(FloatToStr(value));
}

Currency TStringField::AsCurrency() const
{
    return StrToCurr(AsString());
}

void TStringField::SetAsCurrency(Currency value)
{
    SetAsString(CurrToStr(value));
}

TDateTime TStringField::AsDateTime() const
{
    return StrToDateTime(AsString());
}

void TStringField::SetAsDateTime(TDateTime value)
{
    SetAsString(DateTimeToStr(value));
}

bool TStringField::AsBoolean() const
{
    const QString s = AsString();
    return !s.isEmpty() && QStringLiteral("TtYy").contains(s.at(0));
}

void TStringField::SetAsBoolean(bool value)
{
    SetAsString(value ? QStringLiteral("T") : QStringLiteral("F"));
}

QByteArray TStringField::AsBytes() const
{
    return AsString().toUtf8();
}

void TStringField::SetAsBytes(const QByteArray& value)
{
    SetAsString(QString::fromUtf8(value));
}

QVariant TStringField::ToStored(const QVariant& driverValue) const
{
    if (driverValue.isNull())
        return QVariant();
    if (driverValue.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(driverValue.toByteArray());
    return driverValue.toString();
}

QVariant TStringField::ToDriver(const QVariant& stored) const
{
    return stored.isNull() ? QVariant() : QVariant(stored.toString());
}

TWideStringField::TWideStringField() : TStringField(ftWideString, 20) {}

TGuidField::TGuidField() : TStringField(ftGuid, 38) {}

void TGuidField::CheckSize(int size) const
{
    if (size != 38)
        DatabaseError(QLatin1String(SInvalidFieldSize));
}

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

// --- TFloatField -----------------------------------------------------------------------------

TFloatField::TFloatField() : TFloatField(ftFloat, 15) {}

TFloatField::TFloatField(TFieldType dataType, int precision)
    : TNumericField(dataType), FPrecision(precision)
{
}

TCurrencyField::TCurrencyField() : TFloatField(ftCurrency, 15)
{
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
    return QStringLiteral("+-0123456789Ee") + FormatSettings().DecimalSeparator;
}

QString TFloatField::AsString() const
{
    const QVariant v = GetData();
    return v.isNull() ? QString() : FloatToStr(v.toDouble());
}

void TFloatField::SetAsString(const QString& value)
{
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
    return v.isNull() ? QString() : CurrToStr(vt::Currency::FromScaled(v.toLongLong()));
}

void TBCDField::SetAsString(const QString& value)
{
    if (value.isEmpty()) {
        Clear();
        return;
    }
    vt::Currency parsed;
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
    // Exact: round the scaled value half to even at the decimal point.
    const qint64 scaled = GetData().toLongLong();
    qint64 whole = scaled / 10000;
    const qint64 rest = scaled % 10000;
    if (rest > 5000 || (rest == 5000 && (whole & 1)))
        ++whole;
    else if (rest < -5000 || (rest == -5000 && (whole & 1)))
        --whole;
    return whole;
}

void TBCDField::SetAsLargeInt(qint64 value)
{
    SetAsFloat(double(value));
}

double TBCDField::AsFloat() const
{
    return vt::Currency::FromScaled(GetData().toLongLong()).ToDouble();
}

void TBCDField::SetAsFloat(double value)
{
    vt::Currency c;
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
    if (IsTextVariant(driverValue)) {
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
    return stored.isNull() ? QVariant()
                           : QVariant(vt::Currency::FromScaled(stored.toLongLong()).ToDouble());
}

void TBCDField::AssignProperties(const TField& source)
{
    TNumericField::AssignProperties(source);
    if (const auto* bcd = dynamic_cast<const TBCDField*>(&source)) {
        FCurrency = bcd->FCurrency;
        FPrecision = bcd->FPrecision;
    } else if (const auto* f = dynamic_cast<const TFloatField*>(&source)) {
        FCurrency = f->Currency();
    }
}

// --- TBooleanField ---------------------------------------------------------------------------

TBooleanField::TBooleanField() : TField(ftBoolean)
{
    FTexts[0] = QStringLiteral("False");
    FTexts[1] = QStringLiteral("True");
}

void TBooleanField::SetDisplayValues(const QString& values)
{
    FDisplayValues = values;
    if (values.isEmpty()) {
        FTexts[0] = QStringLiteral("False");
        FTexts[1] = QStringLiteral("True");
    } else {
        const int p = values.indexOf(QLatin1Char(';'));
        FTexts[1] = p < 0 ? values : values.left(p);
        FTexts[0] = p < 0 ? QString() : values.mid(p + 1);
    }
    PropertyChanged(false);
}

QString TBooleanField::AsString() const
{
    const QVariant v = GetData();
    return v.isNull() ? QString() : FTexts[v.toBool() ? 1 : 0];
}

void TBooleanField::SetAsString(const QString& value)
{
    if (value.isEmpty()) {
        if (FTexts[0].isEmpty())
            SetAsBoolean(false);
        else if (FTexts[1].isEmpty())
            SetAsBoolean(true);
        else
            Clear();
        return;
    }
    if (AnsiSameText(value, FTexts[0].left(value.size())))
        SetAsBoolean(false);
    else if (AnsiSameText(value, FTexts[1].left(value.size())))
        SetAsBoolean(true);
    else
        DatabaseError(QString::fromLatin1(SInvalidBoolValue).arg(value, DisplayName()));
}

Variant TBooleanField::ToVariant(const QVariant& stored) const
{
    return stored.isNull() ? Null() : Variant(stored.toBool());
}

void TBooleanField::SetAsVariant(const Variant& value)
{
    if (Empty(value))
        Clear();
    else
        SetAsBoolean(value.ToBoolean());
}

bool TBooleanField::AsBoolean() const
{
    return GetData().toBool();
}

void TBooleanField::SetAsBoolean(bool value)
{
    SetData(value);
}

QString TBooleanField::GetText(bool) const
{
    return AsString();
}

QVariant TBooleanField::ToStored(const QVariant& driverValue) const
{
    if (driverValue.isNull())
        return QVariant();
    if (IsTextVariant(driverValue)) {
        const QString text = driverValue.toString().trimmed();
        bool value = false;
        if (TryStrToBool(text, value, DriverSettings()))
            return value;
        if (!text.isEmpty() && QStringLiteral("TtYy").contains(text.at(0)))
            return true;
        if (!text.isEmpty() && QStringLiteral("FfNn").contains(text.at(0)))
            return false;
        DatabaseError(QString::fromLatin1(SInvalidBoolValue).arg(text, DisplayName()));
    }
    if (driverValue.typeId() == QMetaType::Bool)
        return driverValue.toBool();
    bool ok = false;
    const double d = driverValue.toDouble(&ok);
    if (!ok)
        DatabaseError(QString::fromLatin1(SInvalidBoolValue).arg(driverValue.toString(), DisplayName()));
    return d != 0;
}

QVariant TBooleanField::ToDriver(const QVariant& stored) const
{
    return stored.isNull() ? QVariant() : QVariant(stored.toBool());
}

void TBooleanField::AssignProperties(const TField& source)
{
    TField::AssignProperties(source);
    if (const auto* b = dynamic_cast<const TBooleanField*>(&source)) {
        FDisplayValues = b->FDisplayValues;
        FTexts[0] = b->FTexts[0];
        FTexts[1] = b->FTexts[1];
    }
}

// --- TDateTimeField --------------------------------------------------------------------------

TDateTimeField::TDateTimeField() : TDateTimeField(ftDateTime) {}

TDateTimeField::TDateTimeField(TFieldType dataType) : TField(dataType) {}

TDateField::TDateField() : TDateTimeField(ftDate) {}
TTimeField::TTimeField() : TDateTimeField(ftTime) {}
TSQLTimeStampField::TSQLTimeStampField() : TDateTimeField(ftTimeStamp) {}
TSQLTimeStampField::TSQLTimeStampField(TFieldType dataType) : TDateTimeField(dataType) {}
TSQLTimeStampOffsetField::TSQLTimeStampOffsetField() : TSQLTimeStampField(ftTimeStampOffset) {}

void TDateTimeField::SetDisplayFormat(const QString& format)
{
    if (format == FDisplayFormat)
        return;
    FDisplayFormat = format;
    PropertyChanged(false);
}

TDateTime TDateTimeField::Normalize(TDateTime value) const
{
    // Delphi keeps a date as a day number and a time as milliseconds of the day.
    TTimeStamp ts = DateTimeToTimeStamp(value);
    if (DataType() == ftDate)
        ts.Time = 0;
    else if (DataType() == ftTime)
        ts.Date = DateDelta;
    return TimeStampToDateTime(ts);
}

QString TDateTimeField::AsString() const
{
    return GetText(false);
}

void TDateTimeField::SetAsString(const QString& value)
{
    if (value.isEmpty()) {
        Clear();
        return;
    }
    if (DataType() == ftDate)
        SetAsDateTime(StrToDate(value));
    else if (DataType() == ftTime)
        SetAsDateTime(StrToTime(value));
    else
        SetAsDateTime(StrToDateTime(value));
}

Variant TDateTimeField::ToVariant(const QVariant& stored) const
{
    return stored.isNull() ? Null() : Variant::FromDate(stored.toDouble());
}

void TDateTimeField::SetAsVariant(const Variant& value)
{
    if (Empty(value))
        Clear();
    else
        SetAsDateTime(value.ToDateTime());
}

double TDateTimeField::AsFloat() const
{
    return GetData().toDouble();
}

void TDateTimeField::SetAsFloat(double value)
{
    SetAsDateTime(value);
}

TDateTime TDateTimeField::AsDateTime() const
{
    return GetData().toDouble();
}

void TDateTimeField::SetAsDateTime(TDateTime value)
{
    SetData(Normalize(value));
}

QString TDateTimeField::GetText(bool displayText) const
{
    const QVariant v = GetData();
    if (v.isNull())
        return QString();
    QString format;
    if (displayText && !FDisplayFormat.isEmpty())
        format = FDisplayFormat;
    else if (DataType() == ftDate)
        format = FormatSettings().ShortDateFormat;
    else if (DataType() == ftTime)
        format = FormatSettings().LongTimeFormat;
    return FormatDateTime(format, v.toDouble());
}

QVariant TDateTimeField::ToStored(const QVariant& driverValue) const
{
    if (driverValue.isNull())
        return QVariant();
    switch (driverValue.typeId()) {
    case QMetaType::QDateTime:
        return Normalize(QDateTimeToDateTime(driverValue.toDateTime()));
    case QMetaType::QDate: {
        // Straight from the calendar: a local QDateTime would ask the time zone for every value.
        const QDate date = driverValue.toDate();
        // A whole day is already in the form Normalize gives, but for a time field.
        TDateTime day = 0;
        if (TryQDateToDateTime(date, day))
            return DataType() == ftTime ? Normalize(day) : day;
        return Normalize(QDateTimeToDateTime(QDateTime(date, QTime(0, 0))));
    }
    case QMetaType::QTime:
        return Normalize(double(driverValue.toTime().msecsSinceStartOfDay()) / MSecsPerDay);
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        // Drivers that keep dates as text (SQLite) write them in ISO form.
        const QString text = driverValue.toString().trimmed();
        QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (dt.isValid())
            return Normalize(QDateTimeToDateTime(dt));
        const QDate d = QDate::fromString(text, Qt::ISODate);
        if (d.isValid())
            return Normalize(QDateTimeToDateTime(QDateTime(d, QTime(0, 0))));
        const QTime t = QTime::fromString(text, Qt::ISODateWithMs);
        if (t.isValid())
            return Normalize(double(t.msecsSinceStartOfDay()) / MSecsPerDay);
        return Normalize(StrToDateTime(text));
    }
    default: {
        bool ok = false;
        const double d = driverValue.toDouble(&ok);
        if (!ok)
            return Normalize(StrToDateTime(driverValue.toString()));
        return Normalize(d);
    }
    }
}

QVariant TDateTimeField::ToDriver(const QVariant& stored) const
{
    if (stored.isNull())
        return QVariant();
    const QDateTime dt = DateTimeToQDateTime(stored.toDouble());
    if (DataType() == ftDate)
        return dt.date();
    if (DataType() == ftTime)
        return dt.time();
    return dt;
}

void TDateTimeField::AssignProperties(const TField& source)
{
    TField::AssignProperties(source);
    if (const auto* d = dynamic_cast<const TDateTimeField*>(&source))
        FDisplayFormat = d->FDisplayFormat;
}

// --- TBinaryField ----------------------------------------------------------------------------

TBinaryField::TBinaryField(TFieldType dataType, int size) : TField(dataType)
{
    InitSize(size);
}

TBytesField::TBytesField() : TBytesField(ftBytes) {}
TBytesField::TBytesField(TFieldType dataType) : TBinaryField(dataType, 16) {}
TVarBytesField::TVarBytesField() : TBytesField(ftVarBytes) {}

QString TBinaryField::AsString() const
{
    return QString::fromUtf8(AsBytes());
}

void TBinaryField::SetAsString(const QString& value)
{
    SetAsBytes(value.toUtf8());
}

Variant TBinaryField::ToVariant(const QVariant& stored) const
{
    return stored.isNull() ? Null() : BytesToVariant(stored.toByteArray());
}

void TBinaryField::SetAsVariant(const Variant& value)
{
    if (Empty(value))
        Clear();
    else
        SetAsBytes(VariantToBytes(value));
}

QByteArray TBinaryField::AsBytes() const
{
    return GetData().toByteArray();
}

void TBinaryField::SetAsBytes(const QByteArray& value)
{
    SetData(Size() > 0 && value.size() > Size() ? value.left(Size()) : value);
}

QString TBinaryField::GetText(bool) const
{
    return AsString();
}

QVariant TBinaryField::ToStored(const QVariant& driverValue) const
{
    if (driverValue.isNull())
        return QVariant();
    if (driverValue.typeId() == QMetaType::QString)
        return driverValue.toString().toUtf8();
    return driverValue.toByteArray();
}

QVariant TBinaryField::ToDriver(const QVariant& stored) const
{
    return stored.isNull() ? QVariant() : QVariant(stored.toByteArray());
}

// --- TBlobField ------------------------------------------------------------------------------

TBlobField::TBlobField() : TBlobField(ftBlob) {}
TBlobField::TBlobField(TFieldType dataType) : TField(dataType) {}
TMemoField::TMemoField() : TMemoField(ftMemo) {}
TMemoField::TMemoField(TFieldType dataType) : TBlobField(dataType) {}
TWideMemoField::TWideMemoField() : TMemoField(ftWideMemo) {}
TGraphicField::TGraphicField() : TBlobField(ftGraphic) {}

int TBlobField::BlobSize() const
{
    return int(AsBytes().size());
}

QString TBlobField::AsString() const
{
    const QVariant v = GetData();
    return IsTextBlob() ? v.toString() : QString::fromUtf8(v.toByteArray());
}

void TBlobField::SetAsString(const QString& value)
{
    // An empty blob is a null one, as in Delphi.
    if (value.isEmpty())
        Clear();
    else if (IsTextBlob())
        SetData(value);
    else
        SetData(value.toUtf8());
}

Variant TBlobField::ToVariant(const QVariant& stored) const
{
    if (stored.isNull())
        return Null();
    return IsTextBlob() ? Variant(stored.toString()) : BytesToVariant(stored.toByteArray());
}

void TBlobField::SetAsVariant(const Variant& value)
{
    if (Empty(value))
        Clear();
    else if (value.IsArray() || !IsTextBlob())
        SetAsBytes(VariantToBytes(value));
    else
        SetAsString(value.ToString());
}

QByteArray TBlobField::AsBytes() const
{
    const QVariant v = GetData();
    return IsTextBlob() ? v.toString().toUtf8() : v.toByteArray();
}

void TBlobField::SetAsBytes(const QByteArray& value)
{
    if (value.isEmpty())
        Clear();
    else if (IsTextBlob())
        SetData(QString::fromUtf8(value));
    else
        SetData(value);
}

QString TBlobField::GetText(bool) const
{
    // Delphi's class tag: the class name without "T" and "Field", upper case when there is data.
    QString name = ClassName();
    if (name.startsWith(QLatin1Char('T')))
        name.remove(0, 1);
    if (name.endsWith(QLatin1String("Field"), Qt::CaseInsensitive))
        name.chop(5);
    const QString tag = QLatin1Char('(') + name + QLatin1Char(')');
    return IsNull() ? tag : tag.toUpper();
}

QVariant TBlobField::ToStored(const QVariant& driverValue) const
{
    if (driverValue.isNull())
        return QVariant();
    if (IsTextBlob()) {
        return driverValue.typeId() == QMetaType::QByteArray
                   ? QVariant(QString::fromUtf8(driverValue.toByteArray()))
                   : QVariant(driverValue.toString());
    }
    if (driverValue.typeId() == QMetaType::QString)
        return driverValue.toString().toUtf8();
    return driverValue.toByteArray();
}

QVariant TBlobField::ToDriver(const QVariant& stored) const
{
    if (stored.isNull())
        return QVariant();
    return IsTextBlob() ? QVariant(stored.toString()) : QVariant(stored.toByteArray());
}

std::unique_ptr<TBlobStream> TBlobField::CreateBlobStream(TBlobStreamMode mode)
{
    return std::make_unique<TBlobStream>(*this, mode);
}

void TBlobField::SaveToStream(QIODevice& stream) const
{
    const QByteArray bytes = AsBytes();
    if (stream.write(bytes) != bytes.size())
        throw EWriteError(QStringLiteral("Stream write error"));
}

void TBlobField::LoadFromStream(QIODevice& stream)
{
    SetAsBytes(stream.readAll());
}

void TBlobField::SaveToFile(const QString& fileName) const
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2")
                                .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    SaveToStream(file);
}

void TBlobField::LoadFromFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2")
                              .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    LoadFromStream(file);
}

// --- TBlobStream -----------------------------------------------------------------------------

TBlobStream::TBlobStream(TBlobField& field, TBlobStreamMode mode) : FField(field), FMode(mode)
{
    if (mode != bmWrite)
        setData(field.AsBytes());
    open(mode == bmRead ? QIODevice::ReadOnly : QIODevice::ReadWrite);
}

TBlobStream::~TBlobStream()
{
    try {
        Flush();
    } catch (const std::exception&) {
        // A destructor cannot report it; close() does.
    }
}

qint64 TBlobStream::writeData(const char* data, qint64 length)
{
    FWritten = true;
    return QBuffer::writeData(data, length);
}

void TBlobStream::close()
{
    Flush();
    QBuffer::close();
}

void TBlobStream::Flush()
{
    if (FMode == bmRead || !(FWritten || FMode == bmWrite))
        return;
    FWritten = false;
    FMode = bmRead;
    FField.SetAsBytes(data());
}

// --- TVariantField ---------------------------------------------------------------------------

TVariantField::TVariantField() : TField(ftVariant) {}

QString TVariantField::AsString() const
{
    return VarToStr(AsVariant());
}

void TVariantField::SetAsString(const QString& value)
{
    SetData(value);
}

Variant TVariantField::ToVariant(const QVariant& stored) const
{
    if (stored.isNull())
        return Null();
    return Variant::FromQVariant(stored);
}

void TVariantField::SetAsVariant(const Variant& value)
{
    if (Empty(value))
        Clear();
    else
        SetData(value.ToQVariant());
}

int TVariantField::AsInteger() const { return AsVariant().ToInteger(); }
void TVariantField::SetAsInteger(int value) { SetAsVariant(Variant(value)); }
qint64 TVariantField::AsLargeInt() const { return AsVariant().ToInt64(); }
void TVariantField::SetAsLargeInt(qint64 value) { SetAsVariant(Variant(value)); }
double TVariantField::AsFloat() const { return AsVariant().ToDouble(); }
void TVariantField::SetAsFloat(double value) { SetAsVariant(Variant(value)); }
vt::Currency TVariantField::AsCurrency() const { return AsVariant().ToCurrency(); }
void TVariantField::SetAsCurrency(vt::Currency value) { SetAsVariant(Variant(value)); }
TDateTime TVariantField::AsDateTime() const { return AsVariant().ToDateTime(); }
void TVariantField::SetAsDateTime(TDateTime value) { SetAsVariant(Variant::FromDate(value)); }
bool TVariantField::AsBoolean() const { return AsVariant().ToBoolean(); }
void TVariantField::SetAsBoolean(bool value) { SetAsVariant(Variant(value)); }

}  // namespace vt::db
