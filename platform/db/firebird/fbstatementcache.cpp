#include "platform/db/firebird/fbstatementcache_p.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace vt::db {

namespace {

// Every cache of the process, for MetadataChanged; its count of changes.
std::mutex gCachesLock;
std::vector<TFbStatementCache*> gCaches;
std::atomic<quint64> gGeneration{0};

}  // namespace

TFbStatementCache::TFbStatementCache()
{
    std::lock_guard<std::mutex> lock(gCachesLock);
    FGeneration = gGeneration.load();
    gCaches.push_back(this);
}

TFbStatementCache::~TFbStatementCache()
{
    {
        std::lock_guard<std::mutex> lock(gCachesLock);
        gCaches.erase(std::remove(gCaches.begin(), gCaches.end(), this), gCaches.end());
    }
    std::lock_guard<std::recursive_mutex> lock(FLock);
    FIndex.clear();
    FList.clear();
    FObsolete.clear();
}

TFbPrepared* TFbStatementCache::Find(quint64 owner, const QString& text, bool withParams)
{
    const auto found = FIndex.find(TKey{owner, text, withParams});
    if (found == FIndex.end())
        return nullptr;
    const TList::iterator it = found.value();
    // Prepared before DDL changed what it reads: a new statement of the text takes its place.
    if ((*it)->Generation != gGeneration.load()) {
        FIndex.erase(found);
        Drop(it);
        return nullptr;
    }
    if (it != FList.begin())
        FList.splice(FList.begin(), FList, it);
    return it->get();
}

TFbPrepared* TFbStatementCache::Keep(std::unique_ptr<TFbPrepared> prepared)
{
    if (int(FList.size()) >= kCapacity) {
        for (auto it = FList.end(); it != FList.begin();) {
            --it;
            if ((*it)->InUse)
                continue;
            FIndex.remove(KeyOf(**it));
            FList.erase(it);
            break;
        }
    }
    TKey key = KeyOf(*prepared);
    // A statement of the same key that DDL made stale is let go in its place.
    const auto old = FIndex.find(key);
    if (old != FIndex.end()) {
        const TList::iterator it = old.value();
        FIndex.erase(old);
        Drop(it);
    }
    FList.push_front(std::move(prepared));
    FIndex.insert(std::move(key), FList.begin());
    return FList.front().get();
}

void TFbStatementCache::Drop(TList::iterator it)
{
    if ((*it)->InUse) {
        (*it)->Obsolete = true;
        FObsolete.splice(FObsolete.end(), FList, it);
    } else {
        FList.erase(it);
    }
}

void TFbStatementCache::Release(quint64 owner)
{
    for (auto it = FList.begin(); it != FList.end();) {
        const auto next = std::next(it);
        if ((*it)->Owner == owner) {
            FIndex.remove(KeyOf(**it));
            Drop(it);
        }
        it = next;
    }
}

void TFbStatementCache::Clear()
{
    FIndex.clear();
    while (!FList.empty())
        Drop(FList.begin());
    FMeta.Clear();
}

void TFbStatementCache::Done(TFbPrepared& prepared)
{
    if (!prepared.Obsolete)
        return;
    FObsolete.remove_if([&](const std::unique_ptr<TFbPrepared>& p) { return p.get() == &prepared; });
}

quint64 TFbStatementCache::Generation()
{
    return gGeneration.load();
}

void TFbStatementCache::MetadataChanged()
{
    std::lock_guard<std::mutex> lock(gCachesLock);
    const quint64 generation = ++gGeneration;
    // A cache another thread is using now catches up when its use ends (Sync at its next one);
    // the statements it keeps are stale from now on all the same.
    for (TFbStatementCache* cache : gCaches) {
        std::unique_lock<std::recursive_mutex> use(cache->FLock, std::try_to_lock);
        if (!use.owns_lock())
            continue;
        cache->Clear();
        cache->FGeneration = generation;
    }
}

void TFbStatementCache::Sync()
{
    const quint64 generation = gGeneration.load();
    if (generation == FGeneration)
        return;
    Clear();
    FGeneration = generation;
}

TFbStatementCache::TUse::TUse(TFbStatementCache& cache, TFbPrepared& prepared) : FCache(cache), FPrepared(prepared)
{
    FPrepared.InUse = true;
}

TFbStatementCache::TUse::~TUse()
{
    FPrepared.Statement.CloseCursor();
    FPrepared.InUse = false;
    FCache.Done(FPrepared);
}

}  // namespace vt::db
