#include "vtlib/core/settings/cacheobject.h"

namespace vt {

TCacheObject::TCacheObject(bool ASave) : TCacheBase(ASave) {}

std::shared_ptr<TCacheObject> TCacheObject::Create(bool ASave)
{
    return std::make_shared<TCacheObject>(ASave);
}

void TCacheObject::ExecRead(const QString& AKey, const std::function<void(void* AObject)>& AProc)
{
    void* object = nullptr;
    if (!TryGetValue(AKey, object))
        return;
    TReadGuard guard(*this);
    if (AProc)
        AProc(object);
}

void TCacheObject::ExecWrite(const QString& AKey, const std::function<void(void* AObject)>& AProc)
{
    void* object = nullptr;
    if (!TryGetValue(AKey, object))
        return;
    TWriteGuard guard(*this);
    if (AProc)
        AProc(object);
}

}  // namespace vt
