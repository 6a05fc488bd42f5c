#pragma once
// The script's types and how their values lie in memory. Values live in plain memory as the host
// lays them out (Integer is qint32, String a QString, Variant a vt::Variant, Boolean one byte), so
// that a script variable can sit on the host's own variable. Types that own resources (strings,
// variants, object references, dynamic arrays and what contains them) are "managed": their memory
// is set up, copied and released through InitValue, CopyValue and FinalizeValue.

#include "platform/script/ast.h"

#include <QString>
#include <QStringList>

#include <cstddef>

#include <deque>
#include <memory>
#include <vector>

namespace vt::script {

// The engine's base type codes; hosts name the type of a pointer variable by them.
enum TPSBaseType : quint8 {
    btReturnAddress = 0, btU8 = 1, btS8 = 2, btU16 = 3, btS16 = 4, btU32 = 5, btS32 = 6, btSingle = 7,
    btDouble = 8, btExtended = 9, btString = 10, btRecord = 11, btArray = 12, btPointer = 13,
    btPChar = 14, btVariant = 16, btS64 = 17, btChar = 18, btWideString = 19, btWideChar = 20,
    btProcPtr = 21, btStaticArray = 22, btSet = 23, btCurrency = 24, btClass = 25,
    btUnicodeString = 28, btEnum = 129, btU64 = 132, btOpenArray = 133, btNil = 134, btVoid = 135,
};

enum class TypeKind : quint8 {
    Void, Boolean, Integer, Char, AnsiChar, Enum, Float, Currency, String, Variant, Pointer, Nil, Set,
    StaticArray, DynArray, OpenArray, Record, Class, Proc,
};
enum class IntKind : quint8 { S8, U8, S16, U16, S32, U32, S64, U64 };
enum class StrKind : quint8 { Unicode, Ansi, Wide };

class Type;
class TPSCompileTimeClass;

struct Field {
    QString Name;
    const Type* T = nullptr;
    int Offset = 0;
};

struct ParamInfo {
    QString Name;
    ParamMode Mode = ParamMode::Value;
    const Type* T = nullptr;  // none for an untyped var or const parameter
    std::shared_ptr<struct TypedValue> Default;
};

struct Signature {
    std::vector<ParamInfo> Params;
    const Type* Result = nullptr;  // none for a procedure
    bool OfObject = false;
    // The signature as a header would write it: "(A: Integer; var B: String): Boolean".
    QString ToString() const;
};

// The number a type is known by while it lives, so that what refers to a type from the many
// nodes of a compiled program (TypeRef) takes four bytes rather than a pointer's eight. Numbers
// are process-wide and handed out again once their type is gone; 0 is no type. A copy of a type
// is a type of its own with a number of its own.
class TypeId {
public:
    TypeId();
    TypeId(const TypeId&) : TypeId() {}
    TypeId& operator=(const TypeId&) { return *this; }
    ~TypeId();

    quint32 Id() const { return FId; }

private:
    quint32 FId;

    friend class TypeRef;
    // The live types by number: a fixed table of chunks, each made when the first of its
    // numbers is handed out and kept for good. A number is written before its type can be
    // reached and reused only after it is gone, so reading needs no lock. The first chunk is
    // there from the start, its entry 0 null.
    static constexpr int kChunkBits = 12;
    static constexpr quint32 kChunkSize = 1u << kChunkBits;
    static constexpr quint32 kChunks = 1u << 12;  // types alive at once: 16.7 million
    static const TypeId** Chunks[kChunks];
    static const TypeId* FirstChunk[kChunkSize];
};

class Type : public TypeId {
public:
    TypeKind Kind = TypeKind::Void;
    QString Name;          // as declared; empty for an anonymous type
    int Size = 0;
    int Align = 1;
    bool Managed = false;
    TPSBaseType Base = btVoid;
    IntKind Int = IntKind::S32;  // Integer, and the storage of Enum values
    bool Single = false;   // Float: 4-byte
    StrKind Str = StrKind::Unicode;
    qint64 Low = 0, High = 0;     // ordinal range; StaticArray index range
    const Type* Elem = nullptr;   // Set element, array element
    const Type* Index = nullptr;  // StaticArray index type
    const Type* Ordinal = nullptr;// the enumeration a subrange of it belongs to
    QStringList EnumNames;
    std::vector<Field> Fields;
    std::shared_ptr<Signature> Sig;
    TPSCompileTimeClass* Class = nullptr;
    bool ArrayOfConst = false;    // OpenArray of const

    bool IsOrdinal() const
    {
        return Kind == TypeKind::Boolean || Kind == TypeKind::Integer || Kind == TypeKind::Char ||
               Kind == TypeKind::AnsiChar || Kind == TypeKind::Enum;
    }
    bool IsInteger() const { return Kind == TypeKind::Integer; }
    bool IsReal() const { return Kind == TypeKind::Float; }
    bool IsNumeric() const { return Kind == TypeKind::Integer || Kind == TypeKind::Float || Kind == TypeKind::Currency; }
    bool IsString() const { return Kind == TypeKind::String; }
    bool IsCharLike() const { return Kind == TypeKind::Char || Kind == TypeKind::AnsiChar; }
    bool Is64() const { return Kind == TypeKind::Integer && (Int == IntKind::S64 || Int == IntKind::U64); }
    bool IsUnsigned() const
    {
        return Kind == TypeKind::Integer && (Int == IntKind::U8 || Int == IntKind::U16 || Int == IntKind::U32 || Int == IntKind::U64);
    }
    qint64 Count() const { return High - Low + 1; }
    // The name for messages: the declared name, or a description of an anonymous type.
    QString DisplayName() const;
    // The field of a record by name (case folded); null when none.
    const Field* FindField(const QString& name) const;
};

// A type as the nodes of a compiled program and the frames' lists keep it: its number. It reads
// as the type's pointer would.
class TypeRef {
public:
    TypeRef() = default;
    TypeRef(std::nullptr_t) {}  // NOLINT: as a null pointer does
    TypeRef(const Type* t) : FId(t ? t->Id() : 0) {}  // NOLINT: stands in for the pointer
    const Type* get() const
    {
        // Type's only base is TypeId: the cast moves nothing and needs no test for null.
        return static_cast<const Type*>(TypeId::Chunks[FId >> TypeId::kChunkBits][FId & (TypeId::kChunkSize - 1)]);
    }
    operator const Type*() const { return get(); }  // NOLINT: stands in for the pointer
    const Type* operator->() const { return get(); }

private:
    quint32 FId = 0;
};

// Owns the types, classes and signatures of one compile; the compiled program keeps it alive.
class TypeStore {
public:
    TypeStore();
    ~TypeStore();

    Type* New(TypeKind kind, const QString& name = QString());
    // The predefined types of this store.
    const Type* TVoid;
    const Type* TBoolean;
    const Type* TByte;
    const Type* TShortInt;
    const Type* TWord;
    const Type* TSmallInt;
    const Type* TCardinal;
    const Type* TInteger;
    const Type* TInt64;
    const Type* TUInt64;
    const Type* TChar;
    const Type* TAnsiChar;
    const Type* TSingle;
    const Type* TDouble;
    const Type* TExtended;
    const Type* TCurrency;
    const Type* TDateTime;
    const Type* TString;
    const Type* TAnsiString;
    const Type* TWideString;
    const Type* TVariant;
    const Type* TPointer;
    const Type* TNil;
    const Type* TObject;       // set once the TObject class exists
    const Type* TEmptySet;     // the type of []

    // An integer type of the kind; a set of the element; a dynamic array, open array of the element.
    const Type* IntType(IntKind k) const;
    const Type* SetOf(const Type* elem);
    const Type* DynArrayOf(const Type* elem);
    const Type* OpenArrayOf(const Type* elem);
    // Lays out a record from its fields (offsets filled in).
    void LayoutRecord(Type* t);
    // A class type for a compile-time class.
    Type* ClassType(TPSCompileTimeClass* cls);

    std::vector<std::unique_ptr<TPSCompileTimeClass>> Classes;

private:
    std::deque<std::unique_ptr<Type>> FTypes;
    std::vector<std::pair<const Type*, const Type*>> FSets, FDynArrays, FOpenArrays;
};

// Same type, or two names of one type (aliases share the Type object; TDateTime and Double are
// distinct but equal in shape).
bool SameType(const Type* a, const Type* b);

// Sets up, copies and releases values of a type in raw memory. Unmanaged types need none of it
// (InitValue zero-fills them).
void InitValue(const Type* t, void* p);
void FinalizeValue(const Type* t, void* p);
void CopyValue(const Type* t, void* dst, const void* src);  // dst holds a value already
// What an "out" parameter starts with: strings empty, dynamic arrays nil, Variants Unassigned,
// and so the fields and elements of records and static arrays; other values (numbers, objects)
// stay as the caller left them. OutClears says whether a type has anything to clear.
bool OutClears(const Type* t);
void ClearForOut(const Type* t, void* p);

// Ordinals and reals in their storage.
inline qint64 ReadOrd(const Type* t, const void* p)
{
    switch (t->Int) {
    case IntKind::S8: return *static_cast<const qint8*>(p);
    case IntKind::U8: return *static_cast<const quint8*>(p);
    case IntKind::S16: return *static_cast<const qint16*>(p);
    case IntKind::U16: return *static_cast<const quint16*>(p);
    case IntKind::S32: return *static_cast<const qint32*>(p);
    case IntKind::U32: return *static_cast<const quint32*>(p);
    case IntKind::S64:
    case IntKind::U64: return *static_cast<const qint64*>(p);
    }
    return 0;
}

inline void WriteOrd(const Type* t, void* p, qint64 v)
{
    switch (t->Int) {
    case IntKind::S8:
    case IntKind::U8: *static_cast<quint8*>(p) = quint8(v); break;
    case IntKind::S16:
    case IntKind::U16: *static_cast<quint16*>(p) = quint16(v); break;
    case IntKind::S32:
    case IntKind::U32: *static_cast<quint32*>(p) = quint32(v); break;
    case IntKind::S64:
    case IntKind::U64: *static_cast<qint64*>(p) = v; break;
    }
}

// An ordinal kept to a type's storage, as storing and reading it back would give.
inline qint64 FitOrd(const Type* t, qint64 v)
{
    switch (t->Int) {
    case IntKind::S8: return qint8(v);
    case IntKind::U8: return quint8(v);
    case IntKind::S16: return qint16(v);
    case IntKind::U16: return quint16(v);
    case IntKind::S32: return qint32(v);
    case IntKind::U32: return quint32(v);
    default: return v;
    }
}

inline double ReadFloat(const Type* t, const void* p)
{
    return t->Single ? double(*static_cast<const float*>(p)) : *static_cast<const double*>(p);
}

inline void WriteFloat(const Type* t, void* p, double v)
{
    if (t->Single)
        *static_cast<float*>(p) = float(v);
    else
        *static_cast<double*>(p) = v;
}

// A value of a type in memory of its own: constants, default parameter values, host-set values.
struct TypedValue {
    explicit TypedValue(const Type* t);
    TypedValue(const TypedValue& other);
    ~TypedValue();
    TypedValue& operator=(const TypedValue&) = delete;

    const Type* T;
    void* Data() { return FBuf.get(); }
    const void* Data() const { return FBuf.get(); }

private:
    std::unique_ptr<std::byte[]> FBuf;
};

}  // namespace vt::script
