#pragma once
// THelper: any object seen through one class, so that a script reaches its members by name, walks
// a member path given as text, reads list items, and holds members as values. Everything goes
// through the class registry's description of the object's own class; nothing needs declaring in
// advance. TVtHelper gives every object the method AsHelper.

#include "platform/rtl/variant.h"
#include "platform/rtti/objectref.h"

#include <QString>

namespace vt {

namespace rtti {
class TRttiClass;
}
class THelperValue;

class THelper {
public:
    explicit THelper(const rtti::TObjectRef& AObject) : FObject(AObject) {}

    // The object's class name; whether it is Name (ASCII letters without case); its unit.
    QString ClassName() const;
    bool ClassNameIs(const QString& Name) const;
    QString UnitName() const;
    // The parent class of the object's class (nullptr for TObject, and for nil).
    const rtti::TRttiClass* ClassParent() const;
    // The object's number for scripts: a handle of the live-object table, not an address.
    qint32 ToInteger() const;
    // Item Index of a list or a collection, and their item count (their members Items and Count);
    // EInvalidOperation for an object that has neither.
    rtti::TObjectRef Items(int Index) const;
    int Count() const;
    // The named member as a new value the caller uses once.
    THelperValue* Fields(const QString& AFieldName) const;
    THelperValue* Propertys(const QString& APropertyName) const;
    THelperValue* Events(const QString& AEventName) const;
    THelperValue* Methods(const QString& AMethodName) const;
    // Evaluates the member path against the object (EvaluateMemberPath) and gives the result as
    // a Variant (MemberPathResult).
    Variant CallcPascal(const QString& ACallcStr) const;

private:
    rtti::TObjectRef FObject;
};

}  // namespace vt
