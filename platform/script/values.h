#pragma once
// The in-memory forms of the values that have no C++ counterpart of their own: sets, dynamic
// arrays, open-array views and procedure values. (Strings are QString, variants vt::Variant,
// objects TScriptRef, currency a qint64 of ten-thousandths.)

#include <QtGlobal>

#include <cstring>

namespace vt::script {

class Type;
struct RoutineInfo;

// A set of ordinals 0..255.
struct SetVal {
    quint64 W[4] = {0, 0, 0, 0};

    bool Has(qint64 i) const { return i >= 0 && i < 256 && (W[i >> 6] >> (i & 63)) & 1; }
    void Add(qint64 i) { W[i >> 6] |= quint64(1) << (i & 63); }
    void Remove(qint64 i) { W[i >> 6] &= ~(quint64(1) << (i & 63)); }
    bool IsEmpty() const { return (W[0] | W[1] | W[2] | W[3]) == 0; }
    friend bool operator==(const SetVal& a, const SetVal& b) { return std::memcmp(a.W, b.W, sizeof a.W) == 0; }
};

// A dynamic array's block: shared by every variable that holds the array (Delphi's reference
// semantics); SetLength gives the variable a copy of its own.
struct DynArray {
    int Refs;
    qint64 Length;
    const Type* Elem;
    // The elements follow, aligned to 16 bytes.
    void* Data() { return reinterpret_cast<char*>(this) + HeaderSize; }
    static constexpr int HeaderSize = 32;
};

// Largest element count times element size of a dynamic array a script builds, and the longest
// text: beyond them a script gets an out-of-memory error instead of taking the process's memory.
constexpr qint64 kMaxArrayBytes = qint64(256) * 1024 * 1024;
constexpr qint64 kMaxStringChars = qint64(64) * 1024 * 1024;

// A new block of len initialised elements (null for 0); raises when too large.
DynArray* DynAlloc(const Type* elem, qint64 len);
void DynAddRef(DynArray* a);
// Drops one reference; the last one finalises the elements and frees the block.
void DynRelease(DynArray* a);
inline qint64 DynLength(const DynArray* a) { return a ? a->Length : 0; }
// Delphi's SetLength: *slot gets a block of its own with len elements, the first ones copied.
void DynSetLength(DynArray*& slot, const Type* elem, qint64 len);
// A new block holding count elements of src from index from (clamped as Copy clamps).
DynArray* DynCopyRange(const DynArray* src, const Type* elem, qint64 from, qint64 count);

// An open-array parameter: a view of elements owned by the caller.
struct OpenArrayVal {
    void* Data = nullptr;
    qint64 Count = 0;
    const Type* Elem = nullptr;
};

// A procedure value: a routine of the program (script or host), and for a method value the
// object it is bound to (not owned; the host's half).
struct ProcVal {
    const RoutineInfo* Code = nullptr;
    void* Data = nullptr;
};

}  // namespace vt::script
