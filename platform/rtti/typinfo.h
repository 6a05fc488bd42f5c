#pragma once
// Delphi's TypInfo routines over the class registry: published properties read and written by
// name as Variants, and events read and set by name as handlers. One answer for widgets,
// non-visual components, data sets, fields and string lists alike.

#include "platform/rtti/classregistry.h"

#include "platform/rtl/variant.h"

namespace vt::rtti {

// The published property of that name of the object's class (without regard to ASCII case);
// nullptr when it has none.
const TRttiProperty* GetPropInfo(const TObjectRef& AObject, const QString& AName);
// The object's class publishes the property.
bool IsPublishedProp(const TObjectRef& AObject, const QString& AName);
// The names of the published properties (events included), inherited ones first.
QStringList GetPropNames(const TObjectRef& AObject);

// Delphi's GetPropValue: integers and floats as numbers (a date type as a date), Boolean as
// Boolean, other enumerations and sets by their names when APreferStrings (else their ordinal and
// bits), text as text, a Variant as itself, an object as a by-reference Variant of its root
// pointer. Raises EPropertyError "Property X does not exist", and EPropertyConvertError "Invalid
// property type: T" for an event.
Variant GetPropValue(const TObjectRef& AObject, const QString& AName, bool APreferStrings = true);
// Delphi's SetPropValue: the value converts to the property's type by Variant's rules; an
// enumeration takes a name or an ordinal, a set "[a,b]" or bits, an object property only nil.
// Raises EPropertyError for a property the object does not publish or cannot write,
// EPropertyConvertError for a value the type cannot take.
void SetPropValue(const TObjectRef& AObject, const QString& AName, const Variant& AValue);

// Any property of the object's class by name, published or public, as a typed value; raises
// EPropertyError "Property X does not exist".
TValue GetProp(const TObjectRef& AObject, const QString& AName);
// Writes a typed value (converted by TValue::Cast) to any property by name.
void SetProp(const TObjectRef& AObject, const QString& AName, const TValue& AValue);

// The handler of the object's event of that name (a published or public member of a method type,
// field events included); raises EPropertyError when the class has no such event.
TMethod GetMethodProp(const TObjectRef& AObject, const QString& AName);
// Puts a handler into the event of that name and gives back the one it replaces.
TMethod SetMethodProp(const TObjectRef& AObject, const QString& AName, const TMethod& AHandler);

}  // namespace vt::rtti
