#include "platform/rtl/variant.h"

#include "platform/rtl/currencyvariant.h"
#include "platform/rtl/exception.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>
#include <limits>

namespace vt {

namespace {

[[noreturn]] void CastError(TVarType from, TVarType to)
{
    throw EVariantError(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                            .arg(VarTypeAsText(from), VarTypeAsText(to)));
}

[[noreturn]] void OverflowError(TVarType from, TVarType to)
{
    throw EVariantError(
        QStringLiteral("Arithmetic overflow converting variant of type (%1) into type (%2)")
            .arg(VarTypeAsText(from), VarTypeAsText(to)));
}

[[noreturn]] void InvalidOperation()
{
    throw EVariantError(QStringLiteral("Invalid variant operation"));
}

bool IsIntegerType(TVarType t)
{
    return VarTypeIsInteger(t) || t == varBoolean;
}

bool IsFloatType(TVarType t)
{
    return t == varSingle || t == varDouble || t == varCurrency;
}

bool IsStringType(TVarType t)
{
    return t == varUString || t == varString || t == varOleStr;
}

// Rounds half to even, as the FPU's integer store did; false when outside [lo, hi].
bool RoundToRange(double d, double lo, double hi, qint64& out)
{
    if (!std::isfinite(d))
        return false;
    const double r = std::nearbyint(d);
    if (r < lo || r > hi)
        return false;
    out = qint64(r);
    return true;
}

}  // namespace

// --- construction --------------------------------------------------------------------------

Variant::Variant(const QList<Variant>& items)
    : FType(varArray | varVariant), FInt(0), FArray(std::make_shared<QList<Variant>>(items))
{
}

Variant Variant::Null()
{
    Variant v;
    v.FType = varNull;
    return v;
}

Variant Variant::FromPointer(void* value)
{
    Variant v;
    v.FType = varByRef;
    v.FPointer = value;
    return v;
}

void* Variant::ToPointer() const
{
    if (FType != varByRef)
        CastError(FType, varByRef);
    return FPointer;
}

Variant Variant::FromDate(TDateTime value)
{
    Variant v(value);
    v.FType = varDate;
    return v;
}

Variant Variant::FromQVariant(const QVariant& value)
{
    if (!value.isValid())
        return Variant();
    if (value.isNull())
        return Null();
    if (Currency c; QVariantToCurrency(value, c))
        return Variant(c);
    switch (value.typeId()) {
    case QMetaType::Bool: return Variant(value.toBool());
    case QMetaType::Int: return Variant(value.toInt());
    case QMetaType::UInt: return Variant(quint32(value.toUInt()));
    case QMetaType::Long:
    case QMetaType::LongLong: return Variant(qint64(value.toLongLong()));
    case QMetaType::ULong:
    case QMetaType::ULongLong: return Variant(quint64(value.toULongLong()));
    case QMetaType::Short: return Variant(qint16(value.toInt()));
    case QMetaType::UShort: return Variant(quint16(value.toUInt()));
    case QMetaType::SChar:
    case QMetaType::Char: return Variant(qint8(value.toInt()));
    case QMetaType::UChar: return Variant(quint8(value.toUInt()));
    case QMetaType::Float: return Variant(value.toFloat());
    case QMetaType::Double: return Variant(value.toDouble());
    case QMetaType::QString: return Variant(value.toString());
    case QMetaType::QChar: return Variant(value.toChar());
    case QMetaType::QByteArray: return Variant(QString::fromUtf8(value.toByteArray()));
    case QMetaType::QDateTime: return FromDate(QDateTimeToDateTime(value.toDateTime()));
    case QMetaType::QDate:
        return FromDate(QDateTimeToDateTime(QDateTime(value.toDate(), QTime(0, 0))));
    case QMetaType::QTime:
        return FromDate(double(value.toTime().msecsSinceStartOfDay()) / MSecsPerDay);
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QList<Variant> items;
        for (const QVariant& item : value.toList())
            items.append(FromQVariant(item));
        return Variant(items);
    }
    default:
        throw EVariantError(QStringLiteral("Could not convert variant of type (%1) into type (Variant)")
                                .arg(QString::fromLatin1(value.typeName())));
    }
}

// --- conversions ---------------------------------------------------------------------------

qint64 Variant::ToInt64() const
{
    switch (FType) {
    case varEmpty: return 0;
    case varBoolean: return FBool ? -1 : 0;
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
    case varCurrency:
        if (FType == varCurrency)
            return Currency::FromScaled(FInt).Rounded();
        return FInt;
    case varUInt64:
        if (FUInt > quint64(std::numeric_limits<qint64>::max()))
            OverflowError(FType, varInt64);
        return qint64(FUInt);
    case varSingle:
    case varDouble:
    case varDate: {
        const double d = FType == varSingle ? double(FSingle) : FDouble;
        qint64 r = 0;
        // 2^63 is the first double beyond the range.
        if (!RoundToRange(d, -9223372036854775808.0, 9223372036854774784.0, r))
            OverflowError(FType, varInt64);
        return r;
    }
    case varUString:
    case varString:
    case varOleStr: {
        qint64 r = 0;
        if (TryStrToInt64(FString, r))
            return r;
        double d = 0;
        if (!TryStrToFloat(FString, d))
            CastError(FType, varInt64);
        if (!RoundToRange(d, -9223372036854775808.0, 9223372036854774784.0, r))
            OverflowError(FType, varInt64);
        return r;
    }
    default:
        CastError(FType, varInt64);
    }
}

int Variant::ToInteger() const
{
    if (FType == varNull || FType == varByRef || IsArray())
        CastError(FType, varInteger);
    qint64 v = 0;
    try {
        v = ToInt64();
    } catch (const EVariantError&) {
        if (IsStringType(FType))
            CastError(FType, varInteger);
        OverflowError(FType, varInteger);
    }
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        OverflowError(FType, varInteger);
    return int(v);
}

double Variant::ToDouble() const
{
    switch (FType) {
    case varEmpty: return 0;
    case varBoolean: return FBool ? -1 : 0;
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64: return double(FInt);
    case varUInt64: return double(FUInt);
    case varCurrency: return Currency::FromScaled(FInt).ToDouble();
    case varSingle: return FSingle;
    case varDouble:
    case varDate: return FDouble;
    case varUString:
    case varString:
    case varOleStr: {
        double d = 0;
        if (!TryStrToFloat(FString, d))
            CastError(FType, varDouble);
        return d;
    }
    default:
        CastError(FType, varDouble);
    }
}

Currency Variant::ToCurrency() const
{
    switch (FType) {
    case varCurrency: return Currency::FromScaled(FInt);
    case varUString:
    case varString:
    case varOleStr: {
        Currency c;
        if (!TryStrToCurr(FString, c))
            CastError(FType, varCurrency);
        return c;
    }
    case varNull:
        CastError(FType, varCurrency);
    default: {
        if (IsArray())
            CastError(FType, varCurrency);
        Currency c;
        if (!TryFloatToCurr(ToDouble(), c))
            OverflowError(FType, varCurrency);
        return c;
    }
    }
}

bool Variant::ToBoolean() const
{
    switch (FType) {
    case varEmpty: return false;
    case varBoolean: return FBool;
    case varUString:
    case varString:
    case varOleStr: {
        bool b = false;
        if (!TryStrToBool(FString, b))
            CastError(FType, varBoolean);
        return b;
    }
    case varUInt64: return FUInt != 0;
    case varCurrency: return FInt != 0;
    default:
        if (IsIntegerType(FType))
            return FInt != 0;
        if (FType == varSingle)
            return FSingle != 0;
        if (FType == varDouble || FType == varDate)
            return FDouble != 0;
        CastError(FType, varBoolean);
    }
}

QString Variant::ToString() const
{
    switch (FType) {
    case varEmpty: return QString();
    case varBoolean: return BoolToStr(FBool, true);
    case varUInt64: return IntToStr(FUInt);
    case varSingle: return FloatToStrF(FSingle, ffGeneral, 7, 0);
    case varDouble: return FloatToStr(FDouble);
    case varCurrency: return CurrToStr(Currency::FromScaled(FInt));
    case varDate: return DateTimeToStr(FDouble);
    case varUString:
    case varString:
    case varOleStr: return FString;
    default:
        if (IsIntegerType(FType))
            return IntToStr(FInt);
        CastError(FType, varUString);
    }
}

TDateTime Variant::ToDateTime() const
{
    if (IsStringType(FType)) {
        TDateTime d = 0;
        if (!TryStrToDateTime(FString, d))
            CastError(FType, varDate);
        return d;
    }
    if (FType == varNull || IsArray())
        CastError(FType, varDate);
    return ToDouble();
}

// --- arrays --------------------------------------------------------------------------------

int Variant::ArrayCount() const
{
    return IsArray() && FArray ? int(FArray->size()) : 0;
}

const Variant& Variant::At(int index) const
{
    if (!IsArray())
        InvalidOperation();
    if (index < 0 || index >= ArrayCount())
        throw EVariantError(QStringLiteral("Variant or safe array index out of bounds"));
    return FArray->at(index);
}

void Variant::SetAt(int index, const Variant& value)
{
    if (!IsArray())
        InvalidOperation();
    if (index < 0 || index >= ArrayCount())
        throw EVariantError(QStringLiteral("Variant or safe array index out of bounds"));
    // Copies share the items until one of them writes.
    if (FArray.use_count() > 1)
        FArray = std::make_shared<QList<Variant>>(*FArray);
    (*FArray)[index] = value;
}

QList<Variant> Variant::Items() const
{
    return IsArray() && FArray ? *FArray : QList<Variant>();
}

QVariant Variant::ToQVariant() const
{
    switch (FType) {
    case varEmpty: return QVariant();
    case varNull: return QVariant::fromValue(nullptr);
    case varBoolean: return QVariant(FBool);
    case varSmallint:
    case varInteger:
    case varShortInt: return QVariant(int(FInt));
    case varByte:
    case varWord:
    case varLongWord: return QVariant(uint(FInt));
    case varInt64: return QVariant(qlonglong(FInt));
    case varUInt64: return QVariant(qulonglong(FUInt));
    case varSingle: return QVariant(FSingle);
    case varDouble: return QVariant(FDouble);
    case varCurrency: return QVariant(Currency::FromScaled(FInt).ToDouble());
    case varDate: return QVariant(DateTimeToQDateTime(FDouble));
    case varUString:
    case varString:
    case varOleStr: return QVariant(FString);
    default:
        if (IsArray()) {
            QVariantList list;
            for (const Variant& item : Items())
                list.append(item.ToQVariant());
            return list;
        }
        return QVariant();
    }
}

// --- comparison ----------------------------------------------------------------------------

namespace {

int Sign(double a, double b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

template <typename T>
int Sign3(T a, T b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

// The zero of a type, standing for Unassigned against a value of that type.
Variant ZeroLike(const Variant& v)
{
    if (VarIsStr(v))
        return Variant(QString());
    if (v.VarType() == varBoolean)
        return Variant(false);
    if (v.VarType() == varDate)
        return Variant::FromDate(0);
    return Variant(0);
}

}  // namespace

int VarCompareOrdered(const Variant& a, const Variant& b)
{
    const TVarType ta = a.FType;
    const TVarType tb = b.FType;
    auto wide = [](const Variant& v) {
        return v.FType == varUInt64 ? __int128(v.FUInt) : __int128(v.ToInt64());
    };
    if (ta == varNull || tb == varNull)
        return (ta == varNull ? 0 : 1) - (tb == varNull ? 0 : 1);
    if (a.IsArray() || b.IsArray())
        InvalidOperation();
    if (ta == varByRef || tb == varByRef) {
        if (ta != tb || a.FPointer != b.FPointer)
            InvalidOperation();
        return 0;
    }
    if (ta == varEmpty && tb == varEmpty)
        return 0;
    if (ta == varEmpty)
        return VarCompareOrdered(ZeroLike(b), b);
    if (tb == varEmpty)
        return VarCompareOrdered(a, ZeroLike(a));

    const bool sa = IsStringType(ta);
    const bool sb = IsStringType(tb);
    if (sa && sb)
        return AnsiCompareStr(a.FString, b.FString);
    if (sa || sb) {
        // Text meets a typed value: it is read as that type.
        const Variant& typed = sa ? b : a;
        const Variant& text = sa ? a : b;
        Variant converted;
        if (typed.FType == varBoolean)
            converted = Variant(text.ToBoolean());
        else if (typed.FType == varDate)
            converted = Variant::FromDate(text.ToDateTime());
        else
            converted = Variant(text.ToDouble());
        return sa ? VarCompareOrdered(converted, typed) : VarCompareOrdered(typed, converted);
    }
    if (ta == varBoolean && tb == varBoolean)
        return Sign3(int(a.FBool), int(b.FBool));
    if (IsIntegerType(ta) && IsIntegerType(tb))
        return Sign3(wide(a), wide(b));
    const bool ca = ta == varCurrency || IsIntegerType(ta);
    const bool cb = tb == varCurrency || IsIntegerType(tb);
    if (ca && cb) {
        auto scaled = [&](const Variant& v) {
            return v.FType == varCurrency ? __int128(v.FInt) : wide(v) * 10000;
        };
        return Sign3(scaled(a), scaled(b));
    }
    return Sign(a.ToDouble(), b.ToDouble());
}

bool operator==(const Variant& a, const Variant& b)
{
    if (a.FType == varByRef || b.FType == varByRef)
        return a.FType == b.FType && a.FPointer == b.FPointer;
    return VarCompareOrdered(a, b) == 0;
}

bool operator<(const Variant& a, const Variant& b)
{
    return VarCompareOrdered(a, b) < 0;
}

// --- free functions ------------------------------------------------------------------------

Variant Null()
{
    return Variant::Null();
}

Variant Unassigned()
{
    return Variant();
}

Variant VarArrayOf(const QList<Variant>& items)
{
    return Variant(items);
}

TVarType VarType(const Variant& v)
{
    return v.VarType();
}

bool VarIsNull(const Variant& v)
{
    return v.IsNull();
}

bool VarIsEmpty(const Variant& v)
{
    return v.IsEmpty();
}

bool VarIsClear(const Variant& v)
{
    return v.IsEmpty();
}

bool VarTypeIsInteger(TVarType t)
{
    switch (t) {
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
    case varUInt64:
        return true;
    default:
        return false;
    }
}

bool VarIsNumeric(const Variant& v)
{
    return IsIntegerType(v.VarType()) || IsFloatType(v.VarType());
}

bool VarIsStr(const Variant& v)
{
    return IsStringType(v.VarType());
}

bool VarIsArray(const Variant& v)
{
    return v.IsArray();
}

int VarArrayHighBound(const Variant& v, int dim)
{
    if (!v.IsArray() || dim != 1)
        throw EVariantError(QStringLiteral("Invalid argument"));
    return v.ArrayCount() - 1;
}

int VarArrayLowBound(const Variant& v, int dim)
{
    if (!v.IsArray() || dim != 1)
        throw EVariantError(QStringLiteral("Invalid argument"));
    return 0;
}

QString VarTypeAsText(TVarType type)
{
    static const char* const names[] = {
        "Empty", "Null", "Smallint", "Integer", "Single", "Double", "Currency", "Date",
        "OleStr", "Dispatch", "Error", "Boolean", "Variant", "Unknown", "Decimal", "$000F",
        "ShortInt", "Byte", "Word", "LongWord", "Int64", "UInt64"};
    if (type == varByRef)
        return QStringLiteral("ByRef");
    const TVarType base = type & varTypeMask;
    QString text;
    if (base < std::size(names))
        text = QString::fromLatin1(names[base]);
    else if (base == varString)
        text = QStringLiteral("String");
    else if (base == varUString)
        text = QStringLiteral("UnicodeString");
    else
        text = u'$' + IntToHex(int(base), 4);
    if (type & varArray)
        text = QStringLiteral("Array ") + text;
    return text;
}

QString VarToStr(const Variant& v)
{
    return VarToStrDef(v, QString());
}

QString VarToStrDef(const Variant& v, const QString& def)
{
    return v.IsNull() ? def : v.ToString();
}

Variant VarAsType(const Variant& v, TVarType type)
{
    if (v.VarType() == type)
        return v;
    auto ranged = [&](qint64 lo, qint64 hi) {
        const qint64 x = v.ToInt64();
        if (x < lo || x > hi)
            OverflowError(v.VarType(), type);
        return x;
    };
    if (v.IsNull() && type != varNull)
        CastError(varNull, type);
    switch (type) {
    case varEmpty: return Variant();
    case varNull: return Null();
    case varSmallint: return Variant(qint16(ranged(-32768, 32767)));
    case varInteger: return Variant(v.ToInteger());
    case varShortInt: return Variant(qint8(ranged(-128, 127)));
    case varByte: return Variant(quint8(ranged(0, 255)));
    case varWord: return Variant(quint16(ranged(0, 65535)));
    case varLongWord: return Variant(quint32(ranged(0, 4294967295LL)));
    case varInt64: return Variant(qint64(v.ToInt64()));
    case varUInt64: {
        if (v.VarType() == varUInt64)
            return v;
        return Variant(quint64(ranged(0, std::numeric_limits<qint64>::max())));
    }
    case varSingle: return Variant(float(v.ToDouble()));
    case varDouble: return Variant(v.ToDouble());
    case varCurrency: return Variant(v.ToCurrency());
    case varDate: return Variant::FromDate(v.ToDateTime());
    case varBoolean: return Variant(v.ToBoolean());
    case varString:
    case varOleStr:
    case varUString: return Variant(v.ToString());
    default:
        CastError(v.VarType(), type);
    }
}

TVariantRelationship VarCompareValue(const Variant& a, const Variant& b)
{
    if (a.IsEmpty() || b.IsEmpty())
        return a.IsEmpty() && b.IsEmpty() ? vrEqual : vrNotEqual;
    if (a.IsNull() || b.IsNull())
        return a.IsNull() && b.IsNull() ? vrEqual : vrNotEqual;
    if (a.IsByRef() || b.IsByRef())
        return a == b ? vrEqual : vrNotEqual;
    const int c = VarCompareOrdered(a, b);
    return c == 0 ? vrEqual : (c < 0 ? vrLessThan : vrGreaterThan);
}

bool VarSameValue(const Variant& a, const Variant& b)
{
    return VarCompareValue(a, b) == vrEqual;
}

}  // namespace vt
