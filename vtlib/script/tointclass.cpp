#include "vtlib/script/tointclass.h"

#include "vtlib/script/scriptobject.h"

#include "platform/rtl/variant.h"
#include "platform/script/scriptref.h"

#include <QHash>
#include <QSet>

#include <limits>

namespace vt {

namespace {

QHash<qint32, TToIntClass*>& Boxes()
{
    static auto* boxes = new QHash<qint32, TToIntClass*>;
    return *boxes;
}

// The live boxes by address, so that an argument's pointer is only ever read as a box it names.
QSet<const void*>& BoxAddresses()
{
    static auto* addresses = new QSet<const void*>;
    return *addresses;
}

bool IsIntegerKind(TVarType AType)
{
    return VarTypeIsInteger(AType);
}

// The box's content as a typed value; the box is freed.
rtti::TValue TakeContent(TToIntClass* ABox)
{
    rtti::TValue content = ABox->DataType == achDTObject ? ObjectValue(ABox->ObjectData())
                                                         : rtti::TValue::FromVariant(Variant::FromPointer(ABox->PointerData));
    delete ABox;
    return content;
}

struct TObjectHandles {
    QHash<qint32, script::TScriptRef> ByHandle;
    QHash<const void*, qint32> ByObject;
};

TObjectHandles& Handles()
{
    static auto* handles = new TObjectHandles;
    return *handles;
}

}  // namespace

// Handles start far above the numbers scripts count, number rows and pass as arguments with, as
// the addresses of the program's objects did: a script's integer that equals a live box's handle
// is taken for the box, so a handle should not be a number a script could mean as a number.
constexpr qint32 kFirstScriptHandle = 0x10000000;

qint32 NewScriptHandle()
{
    static qint32 next = kFirstScriptHandle - 1;
    if (next == std::numeric_limits<qint32>::max())
        next = kFirstScriptHandle - 1;
    return ++next;
}

TToIntClass::TToIntClass() : FHandle(NewScriptHandle())
{
    Boxes().insert(FHandle, this);
    BoxAddresses().insert(this);
}

TToIntClass::~TToIntClass()
{
    Boxes().remove(FHandle);
    BoxAddresses().remove(this);
    script::NotifyObjectFreed(this);
}

TToIntClass* TToIntClass::NewObject(const rtti::TObjectRef& AObject)
{
    auto* box = new TToIntClass;
    box->SetFreeable(true);
    box->DataType = achDTObject;
    box->SetObjectData(AObject);
    return box;
}

rtti::TObjectRef TToIntClass::ObjectData() const
{
    // An object freed since it was boxed comes back freed, not as nil.
    return FObjectData.IsFreed() ? rtti::TObjectRef::Gone(nullptr, FObjectData.Address()) : ObjectRefOf(FObjectData);
}

void TToIntClass::SetObjectData(const rtti::TObjectRef& AObject)
{
    FObjectData = AObject.IsNil() ? script::TScriptRef() : ScriptRefOf(AObject);
}

TToIntClass* TToIntClass::NewPointer(void* APointer)
{
    auto* box = new TToIntClass;
    box->SetFreeable(true);
    box->DataType = achDTPointer;
    box->PointerData = APointer;
    return box;
}

TToIntClass* TToIntClass::FromHandle(qint64 AHandle)
{
    if (AHandle <= 0 || AHandle > std::numeric_limits<qint32>::max())
        return nullptr;
    return Boxes().value(qint32(AHandle));
}

bool TToIntClass::Unbox(qint64 AHandle, rtti::TValue& AContent)
{
    TToIntClass* box = FromHandle(AHandle);
    if (!box)
        return false;
    AContent = TakeContent(box);
    return true;
}

Variant TToIntClass::AsArgument() const
{
    return Variant::FromPointer(const_cast<TToIntClass*>(this));
}

rtti::TValue UnboxedArgument(const Variant& AValue)
{
    if (AValue.IsByRef()) {
        void* p = AValue.ToPointer();
        if (BoxAddresses().contains(p))
            return TakeContent(static_cast<TToIntClass*>(p));
    }
    return ValueOfScriptVariant(AValue);
}

QList<Variant> ScriptArguments(const QList<Variant>& AParams)
{
    QList<Variant> result;
    result.reserve(AParams.size());
    for (const Variant& p : AParams) {
        TToIntClass* box = IsIntegerKind(p.VarType()) ? TToIntClass::FromHandle(p.ToInt64()) : nullptr;
        result.append(box ? box->AsArgument() : p);
    }
    return result;
}

qint32 ObjectHandle(const rtti::TObjectRef& AObject)
{
    if (AObject.IsNil())
        return 0;
    TObjectHandles& h = Handles();
    const qint32 known = h.ByObject.value(AObject.Root());
    if (known && h.ByHandle.value(known).Get() == AObject.Root())
        return known;
    const script::TScriptRef ref = ScriptRefOf(AObject);
    const qint32 handle = NewScriptHandle();
    h.ByHandle.insert(handle, ref);
    h.ByObject.insert(AObject.Root(), handle);
    return handle;
}

rtti::TObjectRef ObjectOfHandle(qint64 AHandle)
{
    if (AHandle <= 0 || AHandle > std::numeric_limits<qint32>::max())
        return rtti::TObjectRef();
    TObjectHandles& h = Handles();
    auto it = h.ByHandle.find(qint32(AHandle));
    if (it == h.ByHandle.end())
        return rtti::TObjectRef();
    const rtti::TObjectRef object = ObjectRefOf(it.value());
    if (object.IsNil())
        h.ByHandle.erase(it);  // gone: the handle names nothing from now on
    return object;
}

}  // namespace vt
