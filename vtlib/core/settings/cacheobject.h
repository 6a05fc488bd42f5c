#pragma once
// TCacheObject: the cache of objects by text key (the application object's slots). The cache
// does not own the objects; it only hands them out, optionally inside its lock.

#include "vtlib/core/settings/cachebase.h"

#include <functional>
#include <memory>

namespace vt {

using ICacheObject = ICache<QString, void*>;

class TCacheObject : public TCacheBase<QString, void*> {
public:
    // See TCacheBase; its file operations raise EAbstractError.
    explicit TCacheObject(bool ASave);

    // A new cache in a shared reference.
    static std::shared_ptr<TCacheObject> Create(bool ASave);

    // Calls AProc with the object under AKey inside the read section; nothing when the key is absent.
    void ExecRead(const QString& AKey, const std::function<void(void* AObject)>& AProc);
    // Calls AProc with the object under AKey inside the write section; nothing when the key is absent.
    void ExecWrite(const QString& AKey, const std::function<void(void* AObject)>& AProc);
};

}  // namespace vt
