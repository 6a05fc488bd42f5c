/*
 * Converts between Qt values and the registry's TValue. A QDateTime becomes a Delphi date-time
 * float, while QStringList, QList<int> and QByteArray become arrays of Variant items under their
 * TypeInfo(). Each FromValue first casts the value to its own type, then reads the items back.
 */
#include "platform/rtti/convert.h"

#include "platform/rtl/datetime.h"

namespace vt::rtti {

void ThrowInvalidCast()
{
    throw EInvalidCast(QStringLiteral("Invalid class typecast"));
}

TValue TConvert<QDateTime>::ToValue(const QDateTime& AValue)
{
    // An invalid QDateTime becomes 0.0 rather than being passed to QDateTimeToDateTime.
    return TValue::FromFloat(TTypeInfo::DateTime(), AValue.isValid() ? QDateTimeToDateTime(AValue) : 0.0);
}

QDateTime TConvert<QDateTime>::FromValue(const TValue& AValue)
{
    return DateTimeToQDateTime(AValue.Cast(TTypeInfo::DateTime()).AsExtended());
}

TValue TConvert<QStringList>::ToValue(const QStringList& AValue)
{
    QList<Variant> items;
    for (const QString& s : AValue)
        items.append(Variant(s));
    return TValue::FromArray(TypeInfo(), items);
}

QStringList TConvert<QStringList>::FromValue(const TValue& AValue)
{
    QStringList result;
    for (const Variant& item : AValue.Cast(TypeInfo()).AsArray())
        result.append(item.ToString());
    return result;
}

TValue TConvert<QList<int>>::ToValue(const QList<int>& AValue)
{
    QList<Variant> items;
    for (int n : AValue)
        items.append(Variant(n));
    return TValue::FromArray(TypeInfo(), items);
}

QList<int> TConvert<QList<int>>::FromValue(const TValue& AValue)
{
    QList<int> result;
    for (const Variant& item : AValue.Cast(TypeInfo()).AsArray())
        result.append(item.ToInteger());
    return result;
}

TValue TConvert<QByteArray>::ToValue(const QByteArray& AValue)
{
    QList<Variant> items;
    // Going through quint8 keeps bytes above 127 positive, so char -1 is stored as 255.
    for (char c : AValue)
        items.append(Variant(quint8(c)));
    return TValue::FromArray(TypeInfo(), items);
}

QByteArray TConvert<QByteArray>::FromValue(const TValue& AValue)
{
    QByteArray result;
    for (const Variant& item : AValue.Cast(TypeInfo()).AsArray())
        result.append(char(item.ToInteger()));
    return result;
}

}  // namespace vt::rtti
