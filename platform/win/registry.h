#pragma once
// The Windows registry, kept in files. Setup programs and tests write into it as the Windows
// setups write into the real one, so its form on disk is fixed here:
//
//   <root>                        TAMRIX_REGISTRY_ROOT, or <generic data>/tamrix/registry
//     registry.lock               taken (flock) by every writer, so that changes never cross
//     HKEY_LOCAL_MACHINE/         one folder per root key
//       SOFTWARE/                 one folder per key, the key's name as its folder name, except
//         WOW6432Node/            that "%" is written "%25" and "/" is written "%2F"
//         ...
//           %values.json          the key's values, when it has any
//     HKEY_CURRENT_USER/
//
// Key names are matched without case, as Windows does; a new key takes the spelling of its
// creator. The 32-bit view is no special case: "SOFTWARE\WOW6432Node\..." is an ordinary path.
//
// "%values.json" is one JSON object, a member per value; "" is the key's default value. A string
// stands for REG_SZ; every other type is an object with the type's Windows name and its data:
//
//   { "DisplayVersion": "9.2.0.1",
//     "InstallLocation": {"type": "REG_EXPAND_SZ", "data": "%ProgramFiles%\\Tamrix"},
//     "EstimatedSize": {"type": "REG_DWORD", "data": 2048},
//     "Stamp": {"type": "REG_QWORD", "data": "18446744073709551615"},
//     "Blob": {"type": "REG_BINARY", "data": "00ff10"},
//     "Names": {"type": "REG_MULTI_SZ", "data": ["a", "b"]} }
//
// REG_SZ may be written as an object too. DWORD data is a number from -2147483648 to 4294967295
// (a negative one is its two's complement); QWORD data is a decimal text (a number is read too
// while it is exact); binary data is hexadecimal. Value names are matched without case. The file
// is replaced whole (a temporary file renamed over it), so a reader never sees half of it.

#include "platform/rtl/exception.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace vt {

// Delphi's registry failure: "Failed to get data for 'X'", "Invalid data type for 'X'", ...
VT_DECLARE_EXCEPTION(ERegistryException, Exception);

}  // namespace vt

namespace vt::win {

// A root key, with the numbers Windows gives them.
using HKEY = quint32;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;

// The Windows value types the store keeps, with their Windows numbers.
enum TRegValueType {
    REG_NONE = 0,
    REG_SZ = 1,
    REG_EXPAND_SZ = 2,
    REG_BINARY = 3,
    REG_DWORD = 4,
    REG_MULTI_SZ = 7,
    REG_QWORD = 11,
};

// One value: its type and the field of that type.
struct TRegValue {
    TRegValueType Type = REG_NONE;
    QString Text;         // REG_SZ, REG_EXPAND_SZ
    QStringList Strings;  // REG_MULTI_SZ
    quint64 Number = 0;   // REG_DWORD (the low 32 bits), REG_QWORD
    QByteArray Bytes;     // REG_BINARY

    static TRegValue String(const QString& AText);
    static TRegValue ExpandString(const QString& AText);
    static TRegValue Dword(quint32 ANumber);
    static TRegValue Qword(quint64 ANumber);
    static TRegValue Binary(const QByteArray& ABytes);
    static TRegValue MultiString(const QStringList& AStrings);

    bool operator==(const TRegValue&) const = default;
};

// The folder that holds the store: TAMRIX_REGISTRY_ROOT when set, else a per-user folder.
QString RegistryRoot();
// The folder name of a root key ("HKEY_LOCAL_MACHINE"); "" for a root key the store lacks.
QString RootKeyName(HKEY ARootKey);

// Delphi's TRegistry over the store. Key paths use "\"; one that starts with "\" is taken from
// the root key, any other from the open key (from the root key when none is open). A path with
// an empty, "." or ".." part, or a part longer than 255 characters, names no key. Operations on
// values act on the open key, or on the root key when none is open. Not shared between threads.
class TRegistry {
public:
    // Root key HKEY_CURRENT_USER, no key open.
    TRegistry();
    ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    HKEY RootKey() const { return FRootKey; }
    // Closes the open key and changes the root key.
    void SetRootKey(HKEY Value);
    // The open key's path below the root key, without a leading "\"; "" when none is open.
    QString CurrentPath() const { return FCurrentPath; }
    // True while a key is open.
    bool HasCurrentKey() const { return FOpen; }

    // Opens Key for reading and writing, creating it and missing parents when CanCreate is set.
    // False when it does not exist (and may not be made), or the path names no key.
    bool OpenKey(const QString& Key, bool CanCreate);
    // Opens an existing Key for reading only: value writes raise until another key is opened.
    bool OpenKeyReadOnly(const QString& Key);
    // Whether Key exists; the open key stays as it is.
    bool KeyExists(const QString& Key) const;
    // Forgets the open key.
    void CloseKey();
    // Deletes Key with all its sub-keys and values; false when it does not exist or cannot be
    // removed whole. The root key itself is never deleted.
    bool DeleteKey(const QString& Key);

    // Whether the value exists (name without case; "" is the default value).
    bool ValueExists(const QString& Name) const;
    // The value, or nothing when it does not exist.
    std::optional<TRegValue> ReadValue(const QString& Name) const;
    // The value's type; REG_NONE when it does not exist.
    TRegValueType GetDataType(const QString& Name) const;
    // Creates or replaces the value; an existing value keeps its name's spelling. Raises
    // ERegistryException "Failed to set data for 'Name'" when the key is read-only, is gone, or its
    // values file cannot be read back (it is then left alone) or written.
    void WriteValue(const QString& Name, const TRegValue& Value);
    // Removes the value; false when it does not exist or the key is read-only.
    bool DeleteValue(const QString& Name);

    // A REG_SZ or REG_EXPAND_SZ value as stored (not expanded); "" when the value does not exist.
    // ERegistryException "Invalid data type for 'Name'" for a value of another type.
    QString ReadString(const QString& Name) const;
    // Writes a REG_SZ value.
    void WriteString(const QString& Name, const QString& Value);
    // Writes a REG_EXPAND_SZ value.
    void WriteExpandString(const QString& Name, const QString& Value);
    // A REG_DWORD value. ERegistryException "Failed to get data for 'Name'" when it does not
    // exist, "Invalid data type for 'Name'" when it has another type.
    int ReadInteger(const QString& Name) const;
    // Writes a REG_DWORD value.
    void WriteInteger(const QString& Name, int Value);

    // The names of the sub-keys of the open key (or of the root key), sorted without case.
    QStringList GetKeyNames() const;
    // The names of the values of the open key (or of the root key).
    QStringList GetValueNames() const;

private:
    struct TResolved {
        QString Dir;
        QString Path;
    };
    std::optional<TResolved> Resolve(const QString& Key, bool ACreate) const;
    QString BaseDir() const;

    HKEY FRootKey = HKEY_CURRENT_USER;
    bool FOpen = false;
    bool FReadOnly = false;
    QString FCurrentPath;
    QString FCurrentDir;
};

}  // namespace vt::win
