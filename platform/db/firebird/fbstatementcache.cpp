#include "platform/db/firebird/fbstatementcache_p.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace vt::db {

namespace {

// Every cache of the process, for MetadataChanged; its count of changes.
std::mutex gCachesLock;
std::vector<TFbStatementCache*> gCaches;
std::atomic<quint64> gGeneration{0};

}  // namespace

TFbStatementCache::TFbStatementCache() : FThread(std::this_thread::get_id())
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
    FIndex.clear();
    FList.clear();
    FObsolete.clear();
}

TFbPrepared* TFbStatementCache::Find(const QString& text, bool withParams)
{
    const auto found = FIndex.constFind(TKey{text, withParams});
    if (found == FIndex.constEnd())
        return nullptr;
    const TList::iterator it = found.value();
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
            FIndex.remove(TKey{(*it)->Text, (*it)->WithParams});
            FList.erase(it);
            break;
        }
    }
    TKey key{prepared->Text, prepared->WithParams};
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

void TFbStatementCache::Release(const QString& text)
{
    for (const bool withParams : {false, true}) {
        const auto found = FIndex.find(TKey{text, withParams});
        if (found == FIndex.end())
            continue;
        const TList::iterator it = found.value();
        FIndex.erase(found);
        Drop(it);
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

void TFbStatementCache::MetadataChanged()
{
    std::lock_guard<std::mutex> lock(gCachesLock);
    const quint64 generation = ++gGeneration;
    // A cache of another thread is in that thread's use: it catches up at its next use (Sync).
    for (TFbStatementCache* cache : gCaches) {
        if (cache->FThread != std::this_thread::get_id())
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
