#pragma once
// The interface of the settings caches: a lock-protected key-value store with change handlers per
// key and a file form. Caches are handed out as std::shared_ptr<ICache<K, V>>.

#include <QMap>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

namespace vt {

// The file form of a cache. Only the two JSON forms are written; with any other a save writes
// nothing.
enum TConfigFileType {
    cfJson = 0,       // flat: {"a.b":1}
    cfJsonHuman = 1,  // nested: {"a":{"b":1}}
    cfIni = 2,
    cfXMl = 3,
    cfBinary = 4,
};

template <typename K, typename V>
class ICache {
public:
    // A change handler: called with the new value before it is stored.
    using TCacheEvent = std::function<void(const V& AValue)>;
    // The entries, ordered by key.
    using TDictionary = QMap<K, V>;

    virtual ~ICache() = default;

    // The stored value, or ADefault when the key is absent.
    virtual V Get(const K& Key, const V& ADefault = V()) = 0;
    // The key is present.
    virtual bool ContainsKey(const K& Key) = 0;
    // Some entry holds an equal value.
    virtual bool ContainsValue(const V& Value) = 0;
    // The number of entries.
    virtual int Count() = 0;
    // Runs the key's handlers with Value, then stores it, replacing an earlier one; returns the cache.
    virtual std::shared_ptr<ICache> AddOrSet(const K& Key, const V& Value) = 0;
    // The stored value when the key is present; otherwise AddOrSet(Key, Value) and Value. The
    // test and the add are two separate locked steps.
    virtual V GetOrAdd(const K& Key, const V& Value) = 0;
    // Removes the entry, running no handler; an absent key is no error. Returns the cache.
    virtual std::shared_ptr<ICache> Remove(const K& Key) = 0;
    // Removes the entry and returns it; an absent key gives the key with an empty value.
    virtual std::pair<K, V> ExtractPair(const K& Key) = 0;
    // True and the value when the key is present; false and an empty value otherwise.
    virtual bool TryGetValue(const K& Key, V& Value) = 0;
    // Stores the value only when the key is absent, running no handler; true when it stored it.
    virtual bool TryAdd(const K& Key, const V& Value) = 0;
    // Removes every entry; an auto-saving cache then saves (still holding its write section).
    virtual std::shared_ptr<ICache> Clear() = 0;
    // Stores AProc as the handler named AName of the key AConfigName, replacing one of that name.
    virtual void RegisterEvent(const QString& AName, const K& AConfigName, TCacheEvent AProc) = 0;

    // The file form a save writes; cfJson at first.
    virtual TConfigFileType FileType() = 0;
    virtual void SetFileType(TConfigFileType AValue) = 0;
    // Writes the entries to AFileName, at the dotted path APath inside its JSON when not empty.
    virtual void SaveFile(const QString& AFileName, const QString& APath) = 0;
    // SaveFile(ConfigFile(), PathName()); EInvalidOperation when ConfigFile() is empty.
    virtual void SaveFile() = 0;
    // Reads entries from AFileName (at APath when not empty) into the cache; true when it read some.
    virtual bool LoadFile(const QString& AFileName, const QString& APath) = 0;
    // LoadFile(ConfigFile(), PathName()).
    virtual bool LoadFile() = 0;
    // The cache's file; the program's own path with ".json" at first.
    virtual void SetConfigFile(const QString& AValue) = 0;
    virtual QString ConfigFile() = 0;
    // The dotted path inside the file at which the entries live; empty (the root) at first.
    virtual void SetPathName(const QString& AValue) = 0;
    virtual QString PathName() = 0;
    // Whether the cache saves itself when freed and after Clear.
    virtual bool AutoSave() = 0;
    virtual void SetAutoSave(bool AValue) = 0;
    // The entries themselves, without any lock: callers must not race with changes.
    virtual TDictionary& Dic() = 0;
};

}  // namespace vt
