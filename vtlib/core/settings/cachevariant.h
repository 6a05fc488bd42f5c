#pragma once
// TCacheVariant: the settings cache of text keys and variant values, kept in a JSON file. A key
// is a dotted name ("ABK.FINServer"); the file holds it as one member named by the whole key
// (cfJson) or as nested objects (cfJsonHuman). Both forms load into the same keys.
//
// Files are written in the escaped compact JSON of the settings files (pure ASCII, "/" as "\/"),
// UTF-8 with a byte-order mark, on one line ended by CR LF, through a temporary file that
// replaces the old one only once it is complete.

#include "platform/json/json.h"
#include "platform/rtl/variant.h"
#include "vtlib/core/settings/cachebase.h"

#include <memory>

namespace vt {

using ICacheVariant = ICache<QString, Variant>;

class TCacheVariant : public TCacheBase<QString, Variant> {
public:
    // See TCacheBase: empty, cfJson, on the program's path with ".json".
    explicit TCacheVariant(bool ASave);
    // An auto-saving cache saves itself first (a failure is logged).
    ~TCacheVariant() override;

    // A new cache in a shared reference.
    static std::shared_ptr<TCacheVariant> Create(bool ASave);

    using TCacheBase::LoadFile;
    using TCacheBase::SaveFile;

    // Writes the entries in the cache's JSON form; with APath the file's other content stays and
    // the entries replace what was at that dotted path. A file that holds something but no JSON
    // object is first copied beside it as "<name>.damaged-<yyyyMMdd-HHmmss>" and logged, then
    // replaced. In the nested form the first 127 parts of a key become objects and the rest stays
    // one member name, so that the file can always be read back. An empty cache writes nothing, unless entries were removed since the last write:
    // then it writes an empty object, so the removed entries cannot come back. The other file
    // forms write nothing. EVariantError for a value with no JSON form (no file is written);
    // EInOutError, EFCreateError or EWriteError when the file cannot be written.
    void SaveFile(const QString& AFileName, const QString& APath) override;
    // Adds the leaves of the file's JSON object (of the object at APath) through AddOrSet, so
    // their handlers run; entries already held stay unless a loaded key replaces them. A missing
    // file or one that holds no JSON object gives false and changes nothing; a failure on the
    // way is logged at exception level and gives false. True when an object was read.
    bool LoadFile(const QString& AFileName, const QString& APath) override;
};

// Stores the leaves of the JSON object AObject in ACache through AddOrSet, the keys being the
// member names joined by "." behind APrefix: Booleans, doubles, 64-bit integers and texts;
// nested objects recursively; null, arrays and other kinds skipped.
void FlattenJsonToCache(const QString& APrefix, const json::TJson& AObject, ICacheVariant& ACache);

// The JSON form of a cached value: Empty and Null as null, Booleans, integer kinds as integers,
// Single, Double and Currency as numbers, text as strings; EVariantError for any other kind.
json::TJson CacheValueToJson(const Variant& AValue);

}  // namespace vt
