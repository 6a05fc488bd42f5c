// The field classes: each keeps its values in one stored form and converts with Delphi's rules.
// Here the text, boolean and variant kinds; numbers, dates and binary data have files of their own.

#include "platform/db/fieldclasses.h"

#include "platform/db/fields_p.h"
#include "platform/db/dbconsts.h"
#include "platform/rtl/sysutils.h"

namespace vt::db {

// --- TStringField ----------------------------------------------------------------------------

TStringField::TStringField() : TStringField(ftString, 20) {}

TStringField::TStringField(TFieldType dataType, int size) : TField(dataType)
{
    // Sets the size without the open check; TStringField's default is 20 characters.
    InitSize(size);
}

void TStringField::CheckSize(int size) const
{
    // Any size from 0 up is accepted. 0 sets no limit on length in SetAsString.
    if (size < 0)
        DatabaseError(QLatin1String(SInvalidFieldSize));
}

QString TStringField::AsString() const
{
    // A null value reads as "".
    return GetData().toString();
}

void TStringField::SetAsString(const QString& value)
{
    // Counts UTF-16 code units: with Size 20, a 25-unit text keeps its first 20.
    SetData(Size() > 0 && value.size() > Size() ? value.left(Size()) : value);
}

Variant TStringField::ToVariant(const QVariant& stored) const
{
    return stored.isNull() ? Null() : Variant(stored.toString());
}

void TStringField::SetAsVariant(const Variant& value)
{
    // Null or Unassigned clears the field. Other values take Variant's text form and the same cut
    // to Size.
    if (Empty(value))
        Clear();
    else
        SetAsString(value.ToString());
}

int TStringField::AsInteger() const
{
    // The text is parsed by StrToInt, so parsing errors are StrToInt's. The numeric readers below
    // work the same way with their own functions.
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
    // True when the text starts with T, t, Y or y: "Yes" gives true, while "No" and "" give false.
    return !s.isEmpty() && QStringLiteral("TtYy").contains(s.at(0));
}

void TStringField::SetAsBoolean(bool value)
{
    // Kept as "T" or "F", which AsBoolean reads back.
    SetAsString(value ? QStringLiteral("T") : QStringLiteral("F"));
}

QByteArray TStringField::AsBytes() const
{
    return AsString().toUtf8();
}

void TStringField::SetAsBytes(const QByteArray& value)
{
    // Bytes are read as UTF-8 and then cut to Size like any text.
    SetAsString(QString::fromUtf8(value));
}

QVariant TStringField::ToStored(const QVariant& driverValue) const
{
    if (driverValue.isNull())
        return QVariant();
    // Driver bytes are read as UTF-8; other types go through QVariant's text conversion, with no
    // cut to Size.
    if (driverValue.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(driverValue.toByteArray());
    return driverValue.toString();
}

QVariant TStringField::ToDriver(const QVariant& stored) const
{
    return stored.isNull() ? QVariant() : QVariant(stored.toString());
}

// Only the type differs from TStringField.
TWideStringField::TWideStringField() : TStringField(ftWideString, 20) {}

// A GUID field is 38 characters long, and CheckSize refuses any other size.
TGuidField::TGuidField() : TStringField(ftGuid, 38) {}

void TGuidField::CheckSize(int size) const
{
    if (size != 38)
        DatabaseError(QLatin1String(SInvalidFieldSize));
}

// --- TBooleanField ---------------------------------------------------------------------------

TBooleanField::TBooleanField() : TField(ftBoolean)
{
    // The texts of false (index 0) and true (index 1) used until SetDisplayValues changes them.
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
        // "Yes;No" makes "Yes" the true text and "No" the false text. Without ';', "Yes" becomes
        // the true text and the false text is empty.
        const int p = values.indexOf(QLatin1Char(';'));
        FTexts[1] = p < 0 ? values : values.left(p);
        FTexts[0] = p < 0 ? QString() : values.mid(p + 1);
    }
    // Only repaints the views, since the layout does not change.
    PropertyChanged(false);
}

QString TBooleanField::AsString() const
{
    const QVariant v = GetData();
    // A null value gives ""; otherwise the text of the value.
    return v.isNull() ? QString() : FTexts[v.toBool() ? 1 : 0];
}

void TBooleanField::SetAsString(const QString& value)
{
    if (value.isEmpty()) {
        // Empty text means false when the false text is empty, else true when the true text is
        // empty; otherwise it clears the field.
        if (FTexts[0].isEmpty())
            SetAsBoolean(false);
        else if (FTexts[1].isEmpty())
            SetAsBoolean(true);
        else
            Clear();
        return;
    }
    // A prefix match without case, with false checked first. With "True"/"False", "t" matches "T"
    // and sets true; "truer" matches neither and raises.
    if (AnsiSameText(value, FTexts[0].left(value.size())))
        SetAsBoolean(false);
    else if (AnsiSameText(value, FTexts[1].left(value.size())))
        SetAsBoolean(true);
    else
        DatabaseError(QString::fromLatin1(SInvalidBoolValue).arg(value, DisplayName()));
}

Variant TBooleanField::ToVariant(const QVariant& stored) const
{
    // A null value gives Null.
    return stored.isNull() ? Null() : Variant(stored.toBool());
}

void TBooleanField::SetAsVariant(const Variant& value)
{
    // Null or Unassigned clears the field; other values are converted by Variant's ToBoolean.
    if (Empty(value))
        Clear();
    else
        SetAsBoolean(value.ToBoolean());
}

bool TBooleanField::AsBoolean() const
{
    // A null value reads as false.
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
    // Text is first tried with TryStrToBool under the driver's settings. Then a leading T, t, Y or
    // y means true, and F, f, N or n means false. Anything else raises.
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
    // Other types must convert to a number: 2 gives true, 0 gives false.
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
    // Display texts come only from another TBooleanField. They are copied directly, not through
    // SetDisplayValues, so no repaint follows.
    if (const auto* b = dynamic_cast<const TBooleanField*>(&source)) {
        FDisplayValues = b->FDisplayValues;
        FTexts[0] = b->FTexts[0];
        FTexts[1] = b->FTexts[1];
    }
}

// --- TVariantField ---------------------------------------------------------------------------

TVariantField::TVariantField() : TField(ftVariant) {}

QString TVariantField::AsString() const
{
    // The text is VarToStr of the value.
    return VarToStr(AsVariant());
}

void TVariantField::SetAsString(const QString& value)
{
    // The text is kept as it is, not converted to any other type.
    SetData(value);
}

Variant TVariantField::ToVariant(const QVariant& stored) const
{
    if (stored.isNull())
        return Null();
    // A non-null stored value becomes a Variant of its own type.
    return Variant::FromQVariant(stored);
}

void TVariantField::SetAsVariant(const Variant& value)
{
    if (Empty(value))
        Clear();
    else
        SetData(value.ToQVariant());
}

// Each reader converts AsVariant with Variant's own rules. Each writer builds a Variant and passes
// it through SetAsVariant.
int TVariantField::AsInteger() const { return AsVariant().ToInteger(); }
void TVariantField::SetAsInteger(int value) { SetAsVariant(Variant(value)); }
qint64 TVariantField::AsLargeInt() const { return AsVariant().ToInt64(); }
void TVariantField::SetAsLargeInt(qint64 value) { SetAsVariant(Variant(value)); }
double TVariantField::AsFloat() const { return AsVariant().ToDouble(); }
void TVariantField::SetAsFloat(double value) { SetAsVariant(Variant(value)); }
vt::Currency TVariantField::AsCurrency() const { return AsVariant().ToCurrency(); }
void TVariantField::SetAsCurrency(vt::Currency value) { SetAsVariant(Variant(value)); }
TDateTime TVariantField::AsDateTime() const { return AsVariant().ToDateTime(); }
// FromDate makes a date Variant, so the value is a date and not a plain number.
void TVariantField::SetAsDateTime(TDateTime value) { SetAsVariant(Variant::FromDate(value)); }
bool TVariantField::AsBoolean() const { return AsVariant().ToBoolean(); }
void TVariantField::SetAsBoolean(bool value) { SetAsVariant(Variant(value)); }

}  // namespace vt::db
