#pragma once
// Objects and raw pointers passed to scripts as integers. A script cannot hold a memory address
// as a number here: every such integer is a handle from a table of live entries, so a number that
// names nothing (or something already gone) is never taken for an object.

#include "platform/rtl/trackedobject.h"
#include "platform/rtti/objectref.h"
#include "platform/rtti/value.h"
#include "platform/script/scriptref.h"

namespace vt {

// What a box holds.
enum TAsCalcHelperDataType { achDTObject, achDTPointer };

// An object or a raw pointer boxed for passing through a Variant argument; made by the script
// host, unboxed (and freed) by the calls that take it.
class TToIntClass;
// The class registry reaches these objects as themselves.
TToIntClass* RttiRootOf(const TToIntClass*);

class TToIntClass : public TTrackedObject {
public:
    ~TToIntClass();
    TToIntClass(const TToIntClass&) = delete;
    TToIntClass& operator=(const TToIntClass&) = delete;

    // A new box of an object, or of a pointer; its handle is Handle().
    static TToIntClass* NewObject(const rtti::TObjectRef& AObject);
    static TToIntClass* NewPointer(void* APointer);
    // The live box with that handle; nullptr for any other number.
    static TToIntClass* FromHandle(qint64 AHandle);
    // When AHandle names a live box: its content as a typed value (the object, or the pointer as
    // a by-address Variant), the box freed, true. False for any other number.
    static bool Unbox(qint64 AHandle, rtti::TValue& AContent);

    qint32 Handle() const { return FHandle; }
    // The argument that stands for this box in ExecEvent, ExecEvent1 and THelperValue.Exec: the
    // call unboxes it and frees the box. The Integer handle does so too, whoever calls.
    Variant AsArgument() const;

    // The boxed object; nil once it is freed, through whichever reference a script freed it.
    rtti::TObjectRef ObjectData() const;
    void SetObjectData(const rtti::TObjectRef& AObject);

    TAsCalcHelperDataType DataType = achDTObject;
    void* PointerData = nullptr;

private:
    TToIntClass();
    qint32 FHandle = 0;
    // Held as scripts hold objects, so that a box never hands out an object freed since.
    script::TScriptRef FObjectData;
};

// An argument of ExecEvent, ExecEvent1 or THelperValue.Exec as a typed value: a box's argument
// (AsArgument) or the box itself as an object gives the box's content and frees the box; anything
// else its value, a by-address Variant of an object scripts hold being that object. Integers
// are integers here, even one equal to a live box's handle.
rtti::TValue UnboxedArgument(const Variant& AValue);

// A script, and an owner that got a handle from one, holds a box only as the Integer _Pobject gave
// it, so where their arguments reach those calls (ExecEvent, ExecEvent1 and THelperValue.Exec,
// whoever calls them) an integer naming a live box is that box: each such integer becomes the
// box's argument, every other value stays as it is.
QList<Variant> ScriptArguments(const QList<Variant>& AParams);

// A number no handle of scripts has had: boxes, object numbers and text cells draw from this one
// counter, so that no number names two of them.
qint32 NewScriptHandle();

// The handle scripts see as an object's number (THelper.ToInteger): the same for one object
// while it lives; 0 for nil.
qint32 ObjectHandle(const rtti::TObjectRef& AObject);
// The object of such a handle; nil for a number that names no object, or one that is gone.
rtti::TObjectRef ObjectOfHandle(qint64 AHandle);

}  // namespace vt
