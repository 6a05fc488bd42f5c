#pragma once
// The three process-wide caches of unit HelperVt, created on first use and released by the unit's
// shutdown: the persistent settings cache beside the program, the run-time cache that is never
// saved, and the object cache.

#include "vtlib/core/settings/cacheobject.h"
#include "vtlib/core/settings/cachevariant.h"

#include <memory>

namespace vt {

// The persistent settings cache: saves itself when freed, on the program's path with ".json";
// created on the first call, which loads that file.
std::shared_ptr<ICacheVariant> GlobalCache();
// The run-time cache, never saved; created on the first call, which stores "sys.ExeVersion",
// the program's own version number (its version record's integer form) as a 32-bit integer.
std::shared_ptr<ICacheVariant> RuntimeCache();
// The object cache, never saved; created empty on the first call.
std::shared_ptr<TCacheObject> ObjectCache();

// Drops the process-wide references: the run-time cache, then the persistent cache (which saves
// itself when no other reference keeps it), then the object cache. A later accessor call makes a
// new cache.
void ReleaseCaches();

}  // namespace vt
