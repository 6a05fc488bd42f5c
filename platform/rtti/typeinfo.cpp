/*
 * Builds and queries the type descriptors that the class registry works with. The standard types
 * are made once each, in function-local statics. The Make* factories hand back a new heap
 * descriptor on each call. Set, array and subrange descriptors point at their element or base
 * descriptor rather than copying it. The free functions turn ordinals and set bit masks into names
 * and back, using EnumName and EnumValue of the element type, with names compared through
 * SameIdent.
 */
#include "platform/rtti/typeinfo.h"

#include <QHash>
#include <QMutex>

#include <limits>

namespace vt::rtti {

bool SameIdent(QStringView A, QStringView B)
{
    // Strings of different lengths can never match, so this returns before the per-character loop.
    if (A.size() != B.size())
        return false;
    for (qsizetype i = 0; i < A.size(); ++i) {
        char16_t a = A[i].unicode();
        char16_t b = B[i].unicode();
        // Only ASCII a..z is folded, by subtracting 32 to reach A..Z, so letters outside ASCII
        // must match exactly: "Width" equals "WIDTH", but "é" differs from "É".
        if (a >= u'a' && a <= u'z')
            a = char16_t(a - 32);
        if (b >= u'a' && b <= u'z')
            b = char16_t(b - 32);
        if (a != b)
            return false;
    }
    return true;
}

bool IsObjectParameter(const TRttiParameter& AParam)
{
    const TTypeInfo* type = AParam.ParamType;
    // Looks through exactly one level of tkDynArray, so an array of a class counts but an array of
    // such arrays does not.
    if (type && type->Kind() == tkDynArray)
        type = type->ElementType();
    return type && type->Kind() == tkClass;
}

QString TTypeInfo::EnumName(qint64 AOrdinal) const
{
    if (FKind == tkEnumeration) {
        // A name is given only when the ordinal is both inside FMin..FMax and inside the names
        // list. For a subrange 2..4 over five names, ordinal 1 gives an empty string even though
        // the list has a name for it.
        return AOrdinal >= FMin && AOrdinal <= FMax && AOrdinal < FEnumNames.size() ? FEnumNames[int(AOrdinal)]
                                                                                    : QString();
    }
    // Ordinal kinds without names answer with decimal text: Word gives "300" for 300 and an empty
    // string for 70000.
    if (IsOrdinal())
        return AOrdinal >= FMin && AOrdinal <= FMax ? QString::number(AOrdinal) : QString();
    return QString();
}

int TTypeInfo::EnumValue(const QString& AName) const
{
    const QString name = AName.trimmed();
    // Only this type's own range is searched, so a subrange ignores base names outside it. The
    // name is trimmed first, so " true " finds ordinal 1 of Boolean.
    for (int i = int(FMin); i <= FMax && i < FEnumNames.size(); ++i)
        if (SameIdent(FEnumNames[i], name))
            return i;
    return -1;
}

bool TTypeInfo::IsOrdinal() const
{
    return FKind == tkInteger || FKind == tkChar || FKind == tkWChar || FKind == tkEnumeration ||
           FKind == tkInt64;
}

bool TTypeInfo::IsText() const
{
    // The char kinds are in both IsOrdinal and IsText, so a Char type answers true to each.
    return FKind == tkString || FKind == tkLString || FKind == tkWString || FKind == tkUString ||
           FKind == tkChar || FKind == tkWChar;
}

// Sets only the range and leaves the names empty, so EnumName falls back to decimal text for these
// types.
TTypeInfo* TTypeInfo::Ordinal(TTypeKind AKind, const char* AName, qint64 AMin, qint64 AMax)
{
    auto* t = new TTypeInfo(AKind, QString::fromLatin1(AName));
    t->FMin = AMin;
    t->FMax = AMax;
    return t;
}

TTypeInfo* TTypeInfo::Float(const char* AName, TFloatKind AKind, bool ADate)
{
    auto* t = new TTypeInfo(tkFloat, QString::fromLatin1(AName));
    t->FFloatKind = AKind;
    t->FIsDate = ADate;
    return t;
}

TTypeInfo* TTypeInfo::Array(const char* AName, const TTypeInfo* AElement)
{
    auto* t = new TTypeInfo(tkDynArray, QString::fromLatin1(AName));
    t->FElement = AElement;
    return t;
}

// The standard types live as long as the process: function-local statics, made on first use.
#define VT_STANDARD_TYPE(Function, Make)             \
    const TTypeInfo* TTypeInfo::Function()           \
    {                                                \
        static const TTypeInfo* const type = Make;   \
        return type;                                 \
    }

// Each standard type is created on its first request. The array types call their element's
// function inside Make, so StringArray first makes String and then points at that same instance.
VT_STANDARD_TYPE(Integer, Ordinal(tkInteger, "Integer", std::numeric_limits<qint32>::min(),
                                  std::numeric_limits<qint32>::max()))
VT_STANDARD_TYPE(Cardinal, Ordinal(tkInteger, "Cardinal", 0, std::numeric_limits<quint32>::max()))
VT_STANDARD_TYPE(SmallInt, Ordinal(tkInteger, "SmallInt", -32768, 32767))
VT_STANDARD_TYPE(Word, Ordinal(tkInteger, "Word", 0, 65535))
VT_STANDARD_TYPE(ShortInt, Ordinal(tkInteger, "ShortInt", -128, 127))
VT_STANDARD_TYPE(Byte, Ordinal(tkInteger, "Byte", 0, 255))
VT_STANDARD_TYPE(Int64, Ordinal(tkInt64, "Int64", std::numeric_limits<qint64>::min(),
                                std::numeric_limits<qint64>::max()))
VT_STANDARD_TYPE(UInt64, Ordinal(tkInt64, "UInt64", 0, std::numeric_limits<qint64>::max()))
VT_STANDARD_TYPE(NativeInt, Ordinal(tkInt64, "NativeInt", std::numeric_limits<qint64>::min(),
                                    std::numeric_limits<qint64>::max()))
VT_STANDARD_TYPE(Char, Ordinal(tkWChar, "Char", 0, 65535))
VT_STANDARD_TYPE(String, new TTypeInfo(tkUString, QStringLiteral("string")))
VT_STANDARD_TYPE(Single, Float("Single", fkSingle, false))
VT_STANDARD_TYPE(Double, Float("Double", fkDouble, false))
VT_STANDARD_TYPE(Extended, Float("Extended", fkExtended, false))
VT_STANDARD_TYPE(Currency, Float("Currency", fkCurr, false))
VT_STANDARD_TYPE(DateTime, Float("TDateTime", fkDouble, true))
VT_STANDARD_TYPE(Variant, new TTypeInfo(tkVariant, QStringLiteral("Variant")))
VT_STANDARD_TYPE(Pointer, new TTypeInfo(tkPointer, QStringLiteral("Pointer")))
VT_STANDARD_TYPE(StringArray, Array("TStringDynArray", String()))
VT_STANDARD_TYPE(IntegerArray, Array("TIntegerDynArray", Integer()))
VT_STANDARD_TYPE(VariantArray, Array("TVariantArray", Variant()))
VT_STANDARD_TYPE(Bytes, Array("TBytes", Byte()))
VT_STANDARD_TYPE(ClassRef, new TTypeInfo(tkClassRef, QStringLiteral("TClass")))

#undef VT_STANDARD_TYPE

const TTypeInfo* TTypeInfo::Boolean()
{
    // Ordinals 0 and 1 name False and True. IsBoolean recognises this type by its kind and the
    // exact name "Boolean".
    static const TTypeInfo* const type = MakeEnumeration(QStringLiteral("Boolean"),
                                                         {QStringLiteral("False"), QStringLiteral("True")});
    return type;
}

const TTypeInfo* TTypeInfo::Point()
{
    static const TTypeInfo* const type = [] {
        auto* t = new TTypeInfo(tkRecord, QStringLiteral("TPoint"));
        // The fields are stored as parameters without flags or defaults, X before Y, both of the
        // standard Integer type.
        t->FParams = {TRttiParameter{QStringLiteral("X"), {}, Integer(), false, {}, false},
                      TRttiParameter{QStringLiteral("Y"), {}, Integer(), false, {}, false}};
        return t;
    }();
    return type;
}

const TTypeInfo* TTypeInfo::ArrayOf(const TTypeInfo* AElement)
{
    static QMutex lock;
    // The cache is allocated once and never freed, so the descriptors it hands out stay valid for
    // the rest of the process.
    static auto* made = new QHash<const TTypeInfo*, const TTypeInfo*>;
    // A null element is answered before the lock is taken and is never cached.
    if (!AElement)
        return nullptr;
    QMutexLocker locker(&lock);
    // operator[] inserts a null entry for a new element and returns a reference to it, so
    // assigning through 'type' also stores the descriptor in the hash. Under the mutex, concurrent
    // first requests for one element get one descriptor.
    const TTypeInfo*& type = (*made)[AElement];
    if (!type) {
        // For an element named "TField" the name becomes "array of TField".
        auto* t = new TTypeInfo(tkDynArray, QStringLiteral("array of ") + AElement->Name());
        t->FElement = AElement;
        type = t;
    }
    return type;
}

const QList<const TTypeInfo*>& TTypeInfo::StandardTypes()
{
    // ClassRef is the one standard type left out of this list.
    static const QList<const TTypeInfo*> types = {
        Integer(), Cardinal(), SmallInt(), Word(), ShortInt(), Byte(), Int64(), UInt64(), NativeInt(),
        Boolean(), Char(), String(), Single(), Double(), Extended(), Currency(), DateTime(), Variant(),
        Pointer(), StringArray(), IntegerArray(), VariantArray(), Bytes(), Point(),
    };
    return types;
}

TTypeInfo* TTypeInfo::MakeEnumeration(const QString& AName, const QStringList& ANames)
{
    auto* t = new TTypeInfo(tkEnumeration, AName);
    t->FEnumNames = ANames;
    t->FMin = 0;
    // An empty ANames gives the range 0..-1, which holds no ordinal, so EnumName returns empty and
    // EnumValue returns -1 for every name.
    t->FMax = ANames.size() - 1;
    return t;
}

TTypeInfo* TTypeInfo::MakeSet(const QString& AName, const TTypeInfo* AElement)
{
    auto* t = new TTypeInfo(tkSet, AName);
    t->FElement = AElement;
    return t;
}

TTypeInfo* TTypeInfo::MakeClass(const QString& AName, const TRttiClass* AClass)
{
    auto* t = new TTypeInfo(tkClass, AName);
    t->FClass = AClass;
    return t;
}

TTypeInfo* TTypeInfo::MakeMethod(const QString& AName, QList<TRttiParameter> AParams,
                                 const TTypeInfo* AResult)
{
    auto* t = new TTypeInfo(tkMethod, AName);
    t->FParams = std::move(AParams);
    t->FResult = AResult;
    return t;
}

TTypeInfo* TTypeInfo::MakeEnumSubrange(const QString& AName, const TTypeInfo* ABase, qint64 AMin, qint64 AMax)
{
    auto* t = new TTypeInfo(tkEnumeration, AName);
    // The base's full names list is copied, so ordinals keep the base's numbering. Only FMin..FMax
    // narrows what EnumName and EnumValue accept. ABase must not be null.
    t->FEnumNames = ABase->FEnumNames;
    t->FMin = AMin;
    t->FMax = AMax;
    return t;
}

TTypeInfo* TTypeInfo::MakeInteger(const QString& AName, qint64 AMin, qint64 AMax)
{
    auto* t = new TTypeInfo(tkInteger, AName);
    t->FMin = AMin;
    t->FMax = AMax;
    return t;
}

TTypeInfo* TTypeInfo::MakeDate(const QString& AName)
{
    auto* t = new TTypeInfo(tkFloat, AName);
    // The float kind keeps its default, fkDouble.
    t->FIsDate = true;
    return t;
}

QString GetEnumName(const TTypeInfo* AType, qint64 AValue)
{
    return AType ? AType->EnumName(AValue) : QString();
}

int GetEnumValue(const TTypeInfo* AType, const QString& AName)
{
    if (!AType)
        return -1;
    if (AType->Kind() == tkEnumeration)
        return AType->EnumValue(AName);
    // Types that are not enumerations fall back to parsing decimal text: "42" gives 42 with no
    // range check, and unparsable text gives -1.
    bool ok = false;
    const int n = AName.trimmed().toInt(&ok);
    return ok ? n : -1;
}

QString SetToString(const TTypeInfo* ASetType, quint64 ABits, bool ABrackets)
{
    QStringList names;
    const TTypeInfo* element = ASetType ? ASetType->ElementType() : nullptr;
    // Bit i stands for ordinal i, lowest first. With element names a, b, c and ABits 5 (bits 0 and
    // 2), the result is "a,c", or "[a,c]" with brackets. Without an element type the ordinals
    // themselves are written.
    for (int i = 0; i < 64; ++i)
        if (ABits & (quint64(1) << i))
            names.append(element ? element->EnumName(i) : QString::number(i));
    const QString text = names.join(QLatin1Char(','));
    return ABrackets ? QLatin1Char('[') + text + QLatin1Char(']') : text;
}

quint64 StringToSet(const TTypeInfo* ASetType, const QString& AValue)
{
    QString text = AValue.trimmed();
    // One bracket is stripped at each end independently, so "[a,b", "a,b]" and "a,b" are all
    // accepted.
    if (text.startsWith(QLatin1Char('[')))
        text.remove(0, 1);
    if (text.endsWith(QLatin1Char(']')))
        text.chop(1);
    const TTypeInfo* element = ASetType ? ASetType->ElementType() : nullptr;
    quint64 bits = 0;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Blanks around commas are allowed. A part made only of blanks survives SkipEmptyParts and
        // is skipped here.
        const QString name = part.trimmed();
        if (name.isEmpty())
            continue;
        // With no element type every name counts as unknown and throws. Ordinals above 63 cannot
        // fit the 64-bit mask. A repeated name just sets the same bit again.
        const int ordinal = element ? element->EnumValue(name) : -1;
        if (ordinal < 0 || ordinal > 63)
            throw EPropertyConvertError(QStringLiteral("Invalid property element: %1").arg(name));
        bits |= quint64(1) << ordinal;
    }
    return bits;
}

}  // namespace vt::rtti
