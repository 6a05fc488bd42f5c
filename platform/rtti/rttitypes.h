#pragma once
// The enumerations of Delphi's run-time type information and the exceptions of its class registry
// and property access, shared by every header of this library.

#include "platform/rtl/exception.h"

#include <QFlags>

class QMetaObject;

namespace vt::rtti {

// Delphi's TTypeKind, in its order.
enum TTypeKind {
    tkUnknown, tkInteger, tkChar, tkEnumeration, tkFloat, tkString, tkSet, tkClass, tkMethod,
    tkWChar, tkLString, tkWString, tkVariant, tkArray, tkRecord, tkInterface, tkInt64, tkDynArray,
    tkUString, tkClassRef, tkPointer, tkProcedure
};

// Delphi's TMemberVisibility.
enum TMemberVisibility { mvPrivate, mvProtected, mvPublic, mvPublished };

// Delphi's TMethodKind, in its order.
enum TMethodKind {
    mkProcedure, mkFunction, mkConstructor, mkDestructor, mkClassProcedure, mkClassFunction,
    mkClassConstructor, mkClassDestructor, mkOperatorOverload, mkSafeProcedure, mkSafeFunction
};

// Delphi's TParamFlag: how a parameter is passed. An object parameter is passed by address.
enum TParamFlag {
    pfVar = 0x01, pfConst = 0x02, pfArray = 0x04, pfAddress = 0x08, pfReference = 0x10, pfOut = 0x20,
    pfResult = 0x40
};
Q_DECLARE_FLAGS(TParamFlags, TParamFlag)

// A property that does not exist or cannot be read or written ("Property X does not exist").
VT_DECLARE_EXCEPTION(EPropertyError, Exception);
// A property value that cannot be converted ("Invalid property type: X").
VT_DECLARE_EXCEPTION(EPropertyConvertError, Exception);
// A class name that FindClass does not know ("Class X not found").
VT_DECLARE_EXCEPTION(EClassNotFound, EFilerError);
// A method or handler called with arguments that do not fit it.
VT_DECLARE_EXCEPTION(EInvocationError, Exception);

// The registry's own functions, which fill the descriptions of classes, properties and methods.
class TRegistrar;
class TRttiClass;

namespace detail {
struct TRegistryState;
void ResolvePending(TRegistryState& AState);
QString MetaParentName(TRegistryState& AState, TRttiClass& AClass);
void SeedProperties(TRegistryState& AState, TRttiClass& AClass, const QMetaObject* AMeta);
TRttiClass* ClassOfMetaLocked(TRegistryState& AState, const QMetaObject* AMeta);
}  // namespace detail

#define VT_RTTI_REGISTRY_FRIENDS                                                                   \
    friend class TRegistrar;                                                                        \
    friend void detail::ResolvePending(detail::TRegistryState&);                                   \
    friend QString detail::MetaParentName(detail::TRegistryState&, TRttiClass&);                   \
    friend void detail::SeedProperties(detail::TRegistryState&, TRttiClass&, const QMetaObject*);   \
    friend TRttiClass* detail::ClassOfMetaLocked(detail::TRegistryState&, const QMetaObject*)

}  // namespace vt::rtti

Q_DECLARE_OPERATORS_FOR_FLAGS(vt::rtti::TParamFlags)
