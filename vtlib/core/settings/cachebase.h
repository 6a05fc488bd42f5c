#pragma once
// TCacheBase: the generic settings cache over a key type K and a value type V. Reads take the
// read section of its lock, changes the write section; change handlers run inside the write
// section, before the new value is stored. Values that are pointers are not owned.
//
// A cache lives in a std::shared_ptr (make it with std::make_shared or a class's New/Create):
// the operations that return the cache hand out that shared reference.

#include "platform/rtl/variant.h"
#include "vtlib/core/settings/cache.h"
#include "vtlib/core/base/lockable.h"

#include <QMap>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

namespace vt {

namespace detail {
// The program's own path with its extension replaced by ".json".
QString DefaultCacheFileName();
// Raises EAbstractError for a file operation that the cache class does not implement.
[[noreturn]] void RaiseCacheAbstractError();
// Raises EInvalidOperation "Dosya Adı Belirlenmemiş.".
[[noreturn]] void RaiseCacheFileNameMissing();
// Logs at exception level why a cache could not save itself while it was being freed.
void LogCacheDestroySaveFailure(const QString& AFileName, const std::exception& AError);
}  // namespace detail

// Whether two cached values are equal: operator== by default.
template <typename V>
bool CacheValueEquals(const V& a, const V& b)
{
    return a == b;
}
// Variants compare by value; values that cannot be compared (text against a number that is no
// number) count as different instead of raising.
bool CacheValueEquals(const Variant& a, const Variant& b);

template <typename K, typename V>
class TCacheBase : public TAbstractLockable, public ICache<K, V> {
public:
    using TCacheEvent = typename ICache<K, V>::TCacheEvent;
    using TDictionary = typename ICache<K, V>::TDictionary;

    // An empty cache of form cfJson on the program's path with ".json"; ASave makes it save
    // itself when freed and after Clear.
    explicit TCacheBase(bool ASave) : FFileName(detail::DefaultCacheFileName()), FAutoSave(ASave) {}
    // An auto-saving cache saves first; a failing save is logged, never raised, from here.
    ~TCacheBase() override
    {
        if (FAutoSave)
            SaveOnDestroy();
    }

    // A new plain cache that does not save itself; its file operations raise EAbstractError.
    static std::shared_ptr<ICache<K, V>> New() { return std::make_shared<TCacheBase>(false); }

    V Get(const K& Key, const V& ADefault = V()) override
    {
        TReadGuard guard(*this);
        auto it = FDic.constFind(Key);
        return it == FDic.cend() ? ADefault : it.value();
    }

    bool ContainsKey(const K& Key) override
    {
        TReadGuard guard(*this);
        return FDic.contains(Key);
    }

    bool ContainsValue(const V& Value) override
    {
        TReadGuard guard(*this);
        for (auto it = FDic.cbegin(); it != FDic.cend(); ++it) {
            if (CacheValueEquals(it.value(), Value))
                return true;
        }
        return false;
    }

    int Count() override
    {
        TReadGuard guard(*this);
        return int(FDic.size());
    }

    std::shared_ptr<ICache<K, V>> AddOrSet(const K& Key, const V& Value) override
    {
        {
            TWriteGuard guard(*this);
            auto handlers = FDicEvent.constFind(Key);
            if (handlers != FDicEvent.cend()) {
                // A copy: a handler may register further handlers meanwhile.
                const QMap<QString, TCacheEvent> calls = handlers.value();
                for (const TCacheEvent& call : calls) {
                    if (call)
                        call(Value);
                }
            }
            FDic.insert(Key, Value);
        }
        return Self();
    }

    V GetOrAdd(const K& Key, const V& Value) override
    {
        V found;
        if (TryGetValue(Key, found))
            return found;
        AddOrSet(Key, Value);
        return Value;
    }

    std::shared_ptr<ICache<K, V>> Remove(const K& Key) override
    {
        {
            TWriteGuard guard(*this);
            if (FDic.remove(Key) > 0)
                FEntriesRemoved = true;
        }
        return Self();
    }

    std::pair<K, V> ExtractPair(const K& Key) override
    {
        TWriteGuard guard(*this);
        auto it = FDic.find(Key);
        if (it == FDic.end())
            return {Key, V()};
        std::pair<K, V> pair{it.key(), it.value()};
        FDic.erase(it);
        FEntriesRemoved = true;
        return pair;
    }

    bool TryGetValue(const K& Key, V& Value) override
    {
        Value = V();
        TReadGuard guard(*this);
        auto it = FDic.constFind(Key);
        if (it == FDic.cend())
            return false;
        Value = it.value();
        return true;
    }

    bool TryAdd(const K& Key, const V& Value) override
    {
        TWriteGuard guard(*this);
        if (FDic.contains(Key))
            return false;
        FDic.insert(Key, Value);
        return true;
    }

    std::shared_ptr<ICache<K, V>> Clear() override
    {
        {
            TWriteGuard guard(*this);
            if (!FDic.isEmpty())
                FEntriesRemoved = true;
            FDic.clear();
            if (FAutoSave)
                SaveFile();
        }
        return Self();
    }

    void RegisterEvent(const QString& AName, const K& AConfigName, TCacheEvent AProc) override
    {
        TWriteGuard guard(*this);
        FDicEvent[AConfigName].insert(AName, std::move(AProc));
    }

    TConfigFileType FileType() override { return FFileType; }
    void SetFileType(TConfigFileType AValue) override { FFileType = AValue; }

    // Not implemented here: EAbstractError.
    void SaveFile(const QString& AFileName, const QString& APath) override
    {
        detail::RaiseCacheAbstractError();
    }

    void SaveFile() override
    {
        const QString file = ConfigFile();
        if (file.isEmpty())
            detail::RaiseCacheFileNameMissing();
        SaveFile(file, PathName());
    }

    // Not implemented here: EAbstractError.
    bool LoadFile(const QString& AFileName, const QString& APath) override
    {
        detail::RaiseCacheAbstractError();
    }

    bool LoadFile() override { return LoadFile(ConfigFile(), PathName()); }

    void SetConfigFile(const QString& AValue) override
    {
        std::lock_guard lock(FPropsLock);
        FFileName = AValue;
    }
    QString ConfigFile() override
    {
        std::lock_guard lock(FPropsLock);
        return FFileName;
    }
    void SetPathName(const QString& AValue) override
    {
        std::lock_guard lock(FPropsLock);
        FPathName = AValue;
    }
    QString PathName() override
    {
        std::lock_guard lock(FPropsLock);
        return FPathName;
    }
    bool AutoSave() override { return FAutoSave; }
    void SetAutoSave(bool AValue) override { FAutoSave = AValue; }

    TDictionary& Dic() override { return FDic; }

protected:
    // This cache as its shared interface.
    std::shared_ptr<ICache<K, V>> Self()
    {
        return std::static_pointer_cast<TCacheBase>(shared_from_this());
    }

    // The save of a cache being freed: a failure is logged, since a destructor cannot raise.
    void SaveOnDestroy()
    {
        try {
            SaveFile();
        } catch (const std::exception& e) {
            detail::LogCacheDestroySaveFailure(ConfigFile(), e);
        }
    }

    std::atomic<TConfigFileType> FFileType{cfJson};
    TDictionary FDic;
    QMap<K, QMap<QString, TCacheEvent>> FDicEvent;
    std::mutex FPropsLock;  // FFileName, FPathName
    QString FFileName;
    QString FPathName;
    std::atomic<bool> FAutoSave;
    // Entries went away since the cache was last written: an empty cache must then be written
    // as empty, or its file would bring the removed entries back at the next load.
    std::atomic<bool> FEntriesRemoved{false};
};

}  // namespace vt
