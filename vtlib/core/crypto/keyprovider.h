#pragma once
// The key provider of unit HelperVt: the framework's built-in keys, handed out by index.
//
//   index 0        line messages over TCP (the four pieces of the key-material record joined)
//   index 1 (-1)   the maker's web API and the JSON cipher helpers (36 characters)
//   index 2        built at start-up: the cache key that TUtils::MD5 appends on request
//                  (36 characters)
//   index 3        container files, legacy and list files, the byte-cipher helpers
//                  (18 characters plus one appended control character)
//
// The key texts are never kept in the clear: the start-up builds each one from pieces held in
// the program, enciphers it with EncryptTextToHex under a password of its own and stores it in
// the key store (the run-time cache, once the start-up connects it) under a name made of a
// per-process prefix and the three-digit index. KeyByIndex deciphers the entry on every call.
//
// Each built-in value can be replaced by a setting, read when the key is built: the environment
// variable TAMRIX_KEY_<index> first, then the persistent settings entry "Key<index>". An empty
// setting counts as none; a setting is trimmed, as the deciphering would trim it anyway. No key
// text is ever logged.

#include "vtlib/core/helpers/utils.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace vt {

// Where the enciphered key entries live. Get returns "" for a name it does not hold.
struct TKeyStore {
    std::function<QString(const QString& AName)> Get;
    std::function<void(const QString& AName, const QString& AValue)> Set;
};

// Connects the key store (the start-up passes the run-time cache). A store without both
// functions brings back the in-process table, which starts empty. Entries already stored
// elsewhere are not carried over: build the keys after connecting.
void SetKeyStore(TKeyStore AStore);

// Reads a persistent setting by name ("" when absent); used for the "Key<index>" replacements.
using TKeySettingReader = std::function<QString(const QString& AName)>;
// Connects the persistent settings cache; an empty function reads no setting.
void SetKeySettingReader(TKeySettingReader AReader);

// Fills the key-material record's fixed first part and the per-process random value (the
// start-up passes the UTF-8 text of a new GUID; an empty value makes one).
void InitKeyMaterial(const QByteArray& ARandom = QByteArray());
// The key-material record as built so far.
Rec_Sig KeyMaterial();
// The per-process random value of the key material ("" before InitKeyMaterial).
QByteArray KeyMaterialRandom();
// Forgets the key material and the prefix; stored entries stay in their store.
void ClearKeyMaterial();

// The three key-building routines of the start-up, to be run in this order; each makes the key
// material first when InitKeyMaterial has not run.
void BuildKey1();
void BuildKey2();
void BuildKeys0And3();
// The three routines in their order.
void BuildBuiltInKeys();

// The key of AIndex (-1 is key 1), deciphered from its entry; index 3 gets its control
// character appended. A missing entry, or an index outside -1 to 3, gives "".
QString KeyByIndex(int AIndex);

// The cache key that TUtils::MD5 appends with IncludeChacheKey: key 2; "" before it is built.
QString CacheKey();

}  // namespace vt
