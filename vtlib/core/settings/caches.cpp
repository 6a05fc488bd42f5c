#include "vtlib/core/settings/caches.h"

#include "vtlib/core/helpers/utils.h"

#include <mutex>

namespace vt {

namespace {

// Creation happens under the lock, so no accessor may be called from a cache's creation.
std::mutex CachesLock;
std::shared_ptr<ICacheVariant> FGlobalCache;
std::shared_ptr<ICacheVariant> FRuntimeCache;
std::shared_ptr<TCacheObject> FObjectCache;

}  // namespace

std::shared_ptr<ICacheVariant> GlobalCache()
{
    std::lock_guard lock(CachesLock);
    if (!FGlobalCache) {
        auto cache = TCacheVariant::Create(true);
        cache->LoadFile();
        FGlobalCache = std::move(cache);
    }
    return FGlobalCache;
}

std::shared_ptr<ICacheVariant> RuntimeCache()
{
    std::lock_guard lock(CachesLock);
    if (!FRuntimeCache) {
        auto cache = TCacheVariant::Create(false);
        cache->AddOrSet(QStringLiteral("sys.ExeVersion"),
                        Variant(static_cast<int>(ExeVersionRec().FVersiyonInt)));
        FRuntimeCache = std::move(cache);
    }
    return FRuntimeCache;
}

std::shared_ptr<TCacheObject> ObjectCache()
{
    std::lock_guard lock(CachesLock);
    if (!FObjectCache)
        FObjectCache = TCacheObject::Create(false);
    return FObjectCache;
}

void ReleaseCaches()
{
    std::shared_ptr<ICacheVariant> runtime, global;
    std::shared_ptr<TCacheObject> objects;
    {
        std::lock_guard lock(CachesLock);
        runtime = std::move(FRuntimeCache);
        global = std::move(FGlobalCache);
        objects = std::move(FObjectCache);
    }
    // Outside the lock: the persistent cache saves itself here and may log.
    runtime.reset();
    global.reset();
    objects.reset();
}

}  // namespace vt
