#pragma once
// How the class registry passes the arguments that the SQL families take as "any object" (Delphi's
// TObject): a connection or a database (TDBLink), or a connection or an IBX statement. Included by
// the registration blocks of those families only.

#include "vtlib/genel/vtgeneltypes.h"

#include "platform/db/dbrtti.h"
#include "platform/rtti/convert.h"

namespace vt {

namespace db {
class TIBSQL;
}

namespace genel {

// An AnyDAC connection or an IBX statement, the one DBIndexSetEnabled was given.
struct TBaglantiVeyaIBSQL {
    db::TADConnection* Connection = nullptr;
    db::TIBSQL* IBSQL = nullptr;
};

// Nil: an empty value or an object value holding none.
inline bool NesneYok(const rtti::TValue& AValue)
{
    return AValue.IsEmpty() || AValue.AsObject().IsNil();
}

// The object AValue holds as a T; nullptr for nil or an object of another kind.
template <class T>
T* NesneOlarak(const rtti::TValue& AValue)
{
    if (AValue.IsEmpty())
        return nullptr;
    const rtti::TObjectRef ref = AValue.AsObject();
    return ref.IsNil() ? nullptr : ref.As<T>();
}

// Delphi's TObject, the type these arguments are declared with.
inline const rtti::TTypeInfo* TObjectTipi()
{
    const rtti::TRttiClass* cls = rtti::FindRttiClass(u"TObject");
    return cls ? cls->TypeInfo() : nullptr;
}

}  // namespace genel

namespace rtti {

template <>
struct TConvert<TDBLink> {
    static constexpr bool IsArray = false;
    static const TTypeInfo* TypeInfo() { return genel::TObjectTipi(); }
    static TValue ToValue(const TDBLink& AValue)
    {
        if (AValue.Connection())
            return TValue::FromObject(TObjectRef::Of(AValue.Connection()));
        if (AValue.Database())
            return TValue::FromObject(TObjectRef::Of(AValue.Database()));
        return TValue::FromObject(TObjectRef(), TypeInfo());
    }
    // Nil, a connection or a database; EInvalidCast for any other object.
    static TDBLink FromValue(const TValue& AValue)
    {
        if (genel::NesneYok(AValue))
            return {};
        if (db::TADConnection* connection = genel::NesneOlarak<db::TADConnection>(AValue))
            return connection;
        if (db::TIBDatabase* database = genel::NesneOlarak<db::TIBDatabase>(AValue))
            return database;
        ThrowInvalidCast();
    }
};

template <>
struct TConvert<genel::TBaglantiVeyaIBSQL> {
    static constexpr bool IsArray = false;
    static const TTypeInfo* TypeInfo() { return genel::TObjectTipi(); }
    static TValue ToValue(const genel::TBaglantiVeyaIBSQL& AValue)
    {
        if (AValue.Connection)
            return TValue::FromObject(TObjectRef::Of(AValue.Connection));
        if (AValue.IBSQL)
            return TValue::FromObject(TObjectRef::Of(AValue.IBSQL));
        return TValue::FromObject(TObjectRef(), TypeInfo());
    }
    // Any other object leaves both empty: the routine then does nothing, as for any other object.
    static genel::TBaglantiVeyaIBSQL FromValue(const TValue& AValue)
    {
        return {genel::NesneOlarak<db::TADConnection>(AValue), genel::NesneOlarak<db::TIBSQL>(AValue)};
    }
};

}  // namespace rtti

}  // namespace vt
