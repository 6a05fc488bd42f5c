#include "platform/script/types.h"

#include "platform/script/classes.h"
#include "platform/script/scriptref.h"
#include "platform/script/values.h"

#include "platform/rtl/variant.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

namespace vt::script {

namespace {

// Numbers handed out so far and those given back; never destroyed, as types may still go while
// the process exits.
struct TypeNumbers {
    std::mutex Lock;
    quint32 Next = 1;
    std::vector<quint32> Free;
};

TypeNumbers& Numbers()
{
    static TypeNumbers* numbers = new TypeNumbers;
    return *numbers;
}

}  // namespace

const TypeId* TypeId::FirstChunk[TypeId::kChunkSize];
const TypeId** TypeId::Chunks[TypeId::kChunks] = {FirstChunk};

TypeId::TypeId()
{
    TypeNumbers& n = Numbers();
    const std::lock_guard<std::mutex> lock(n.Lock);
    if (!n.Free.empty()) {
        FId = n.Free.back();
        n.Free.pop_back();
    } else {
        if (n.Next >= kChunks * kChunkSize)
            throw std::bad_alloc();
        // Room for every number handed out to come back, so that giving one back cannot fail.
        if (n.Free.capacity() < n.Next)
            n.Free.reserve(std::max<size_t>(64, size_t(n.Next) * 2));
        FId = n.Next++;
        const TypeId**& chunk = Chunks[FId >> kChunkBits];
        if (!chunk)
            chunk = new const TypeId* [kChunkSize] {};
    }
    Chunks[FId >> kChunkBits][FId & (kChunkSize - 1)] = this;
}

TypeId::~TypeId()
{
    TypeNumbers& n = Numbers();
    const std::lock_guard<std::mutex> lock(n.Lock);
    Chunks[FId >> kChunkBits][FId & (kChunkSize - 1)] = nullptr;
    n.Free.push_back(FId);
}

namespace {

int IntSize(IntKind k)
{
    switch (k) {
    case IntKind::S8:
    case IntKind::U8: return 1;
    case IntKind::S16:
    case IntKind::U16: return 2;
    case IntKind::S32:
    case IntKind::U32: return 4;
    case IntKind::S64:
    case IntKind::U64: return 8;
    }
    return 4;
}

TPSBaseType IntBase(IntKind k)
{
    switch (k) {
    case IntKind::S8: return btS8;
    case IntKind::U8: return btU8;
    case IntKind::S16: return btS16;
    case IntKind::U16: return btU16;
    case IntKind::S32: return btS32;
    case IntKind::U32: return btU32;
    case IntKind::S64: return btS64;
    case IntKind::U64: return btU64;
    }
    return btS32;
}

Type* MakeInt(TypeStore& s, const char* name, IntKind k, qint64 lo, qint64 hi)
{
    Type* t = s.New(TypeKind::Integer, QString::fromLatin1(name));
    t->Int = k;
    t->Size = t->Align = IntSize(k);
    t->Base = IntBase(k);
    t->Low = lo;
    t->High = hi;
    return t;
}

}  // namespace

QString Signature::ToString() const
{
    QStringList parts;
    for (const ParamInfo& p : Params) {
        QString s;
        switch (p.Mode) {
        case ParamMode::Var: s = QStringLiteral("var "); break;
        case ParamMode::Const: s = QStringLiteral("const "); break;
        case ParamMode::Out: s = QStringLiteral("out "); break;
        case ParamMode::Value: break;
        }
        s += p.Name;
        if (p.T)
            s += QStringLiteral(": ") + p.T->DisplayName();
        parts << s;
    }
    QString r = parts.isEmpty() ? QString() : QStringLiteral("(") + parts.join(QStringLiteral("; ")) + u')';
    if (Result)
        r += QStringLiteral(": ") + Result->DisplayName();
    return r;
}

QString Type::DisplayName() const
{
    if (!Name.isEmpty())
        return Name;
    switch (Kind) {
    case TypeKind::Set: return QStringLiteral("set of ") + (Elem ? Elem->DisplayName() : QStringLiteral("?"));
    case TypeKind::StaticArray:
        return QStringLiteral("array[%1..%2] of %3").arg(Low).arg(High).arg(Elem->DisplayName());
    case TypeKind::DynArray: return QStringLiteral("array of ") + Elem->DisplayName();
    case TypeKind::OpenArray:
        return ArrayOfConst ? QStringLiteral("array of const") : QStringLiteral("array of ") + Elem->DisplayName();
    case TypeKind::Record: return QStringLiteral("record");
    case TypeKind::Proc: return (Sig && Sig->Result ? QStringLiteral("function") : QStringLiteral("procedure")) + (Sig ? Sig->ToString() : QString());
    case TypeKind::Enum: return u'(' + EnumNames.join(QStringLiteral(", ")) + u')';
    case TypeKind::Nil: return QStringLiteral("nil");
    case TypeKind::Integer:
    case TypeKind::Char:
    case TypeKind::AnsiChar: return QStringLiteral("%1..%2").arg(Low).arg(High);
    default: return QStringLiteral("?");
    }
}

const Field* Type::FindField(const QString& name) const
{
    for (const Field& f : Fields)
        if (f.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

TypeStore::TypeStore()
{
    Type* t = New(TypeKind::Void);
    TVoid = t;
    t = New(TypeKind::Boolean, QStringLiteral("Boolean"));
    t->Size = t->Align = 1;
    t->Base = btU8;
    t->Low = 0;
    t->High = 1;
    t->Int = IntKind::U8;
    TBoolean = t;
    TByte = MakeInt(*this, "Byte", IntKind::U8, 0, 255);
    TShortInt = MakeInt(*this, "ShortInt", IntKind::S8, -128, 127);
    TWord = MakeInt(*this, "Word", IntKind::U16, 0, 65535);
    TSmallInt = MakeInt(*this, "SmallInt", IntKind::S16, -32768, 32767);
    TCardinal = MakeInt(*this, "Cardinal", IntKind::U32, 0, 4294967295LL);
    TInteger = MakeInt(*this, "Integer", IntKind::S32, -2147483648LL, 2147483647LL);
    TInt64 = MakeInt(*this, "Int64", IntKind::S64, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    TUInt64 = MakeInt(*this, "UInt64", IntKind::U64, 0, std::numeric_limits<qint64>::max());
    t = New(TypeKind::Char, QStringLiteral("Char"));
    t->Size = t->Align = 2;
    t->Base = btWideChar;
    t->High = 65535;
    t->Int = IntKind::U16;
    TChar = t;
    t = New(TypeKind::AnsiChar, QStringLiteral("AnsiChar"));
    t->Size = t->Align = 1;
    t->Base = btChar;
    t->High = 255;
    t->Int = IntKind::U8;
    TAnsiChar = t;
    t = New(TypeKind::Float, QStringLiteral("Single"));
    t->Size = t->Align = 4;
    t->Single = true;
    t->Base = btSingle;
    TSingle = t;
    t = New(TypeKind::Float, QStringLiteral("Double"));
    t->Size = t->Align = 8;
    t->Base = btDouble;
    TDouble = t;
    t = New(TypeKind::Float, QStringLiteral("Extended"));
    t->Size = t->Align = 8;
    t->Base = btExtended;
    TExtended = t;
    t = New(TypeKind::Float, QStringLiteral("TDateTime"));
    t->Size = t->Align = 8;
    t->Base = btDouble;
    TDateTime = t;
    t = New(TypeKind::Currency, QStringLiteral("Currency"));
    t->Size = t->Align = 8;
    t->Base = btCurrency;
    TCurrency = t;
    auto str = [this](const char* name, StrKind k, TPSBaseType b) {
        Type* s = New(TypeKind::String, QString::fromLatin1(name));
        s->Size = sizeof(QString);
        s->Align = alignof(QString);
        s->Managed = true;
        s->Str = k;
        s->Base = b;
        return s;
    };
    TString = str("String", StrKind::Unicode, btUnicodeString);
    TAnsiString = str("AnsiString", StrKind::Ansi, btString);
    TWideString = str("WideString", StrKind::Wide, btWideString);
    t = New(TypeKind::Variant, QStringLiteral("Variant"));
    t->Size = sizeof(Variant);
    t->Align = alignof(Variant);
    t->Managed = true;
    t->Base = btVariant;
    TVariant = t;
    t = New(TypeKind::Pointer, QStringLiteral("Pointer"));
    t->Size = t->Align = sizeof(void*);
    t->Base = btPointer;
    TPointer = t;
    t = New(TypeKind::Nil);
    t->Size = t->Align = sizeof(void*);
    t->Base = btNil;
    TNil = t;
    t = New(TypeKind::Set);
    t->Size = sizeof(SetVal);
    t->Align = 8;
    t->Base = btSet;
    TEmptySet = t;
    TObject = nullptr;
}

TypeStore::~TypeStore() = default;

Type* TypeStore::New(TypeKind kind, const QString& name)
{
    FTypes.push_back(std::make_unique<Type>());
    Type* t = FTypes.back().get();
    t->Kind = kind;
    t->Name = name;
    return t;
}

const Type* TypeStore::IntType(IntKind k) const
{
    switch (k) {
    case IntKind::S8: return TShortInt;
    case IntKind::U8: return TByte;
    case IntKind::S16: return TSmallInt;
    case IntKind::U16: return TWord;
    case IntKind::S32: return TInteger;
    case IntKind::U32: return TCardinal;
    case IntKind::S64: return TInt64;
    case IntKind::U64: return TUInt64;
    }
    return TInteger;
}

const Type* TypeStore::SetOf(const Type* elem)
{
    for (const auto& [e, s] : FSets)
        if (e == elem)
            return s;
    Type* t = New(TypeKind::Set);
    t->Size = sizeof(SetVal);
    t->Align = 8;
    t->Base = btSet;
    t->Elem = elem;
    FSets.emplace_back(elem, t);
    return t;
}

const Type* TypeStore::DynArrayOf(const Type* elem)
{
    for (const auto& [e, a] : FDynArrays)
        if (e == elem)
            return a;
    Type* t = New(TypeKind::DynArray);
    t->Size = t->Align = sizeof(DynArray*);
    t->Managed = true;
    t->Base = btArray;
    t->Elem = elem;
    FDynArrays.emplace_back(elem, t);
    return t;
}

const Type* TypeStore::OpenArrayOf(const Type* elem)
{
    for (const auto& [e, a] : FOpenArrays)
        if (e == elem)
            return a;
    Type* t = New(TypeKind::OpenArray);
    t->Size = sizeof(OpenArrayVal);
    t->Align = alignof(OpenArrayVal);
    t->Base = btOpenArray;
    t->Elem = elem;
    FOpenArrays.emplace_back(elem, t);
    return t;
}

void TypeStore::LayoutRecord(Type* t)
{
    int offset = 0;
    int align = 1;
    bool managed = false;
    for (Field& f : t->Fields) {
        const int a = std::max(1, f.T->Align);
        offset = (offset + a - 1) / a * a;
        f.Offset = offset;
        offset += f.T->Size;
        align = std::max(align, a);
        managed = managed || f.T->Managed;
    }
    t->Size = (offset + align - 1) / align * align;
    t->Align = align;
    t->Managed = managed;
    t->Base = btRecord;
}

Type* TypeStore::ClassType(TPSCompileTimeClass* cls)
{
    Type* t = New(TypeKind::Class, cls->Name);
    t->Size = sizeof(TScriptRef);
    t->Align = alignof(TScriptRef);
    t->Managed = true;
    t->Base = btClass;
    t->Class = cls;
    return t;
}

bool SameType(const Type* a, const Type* b)
{
    if (a == b)
        return true;
    if (!a || !b || a->Kind != b->Kind)
        return false;
    switch (a->Kind) {
    case TypeKind::Float: return a->Single == b->Single;
    case TypeKind::Integer: return a->Int == b->Int && a->Low == b->Low && a->High == b->High;
    case TypeKind::String: return a->Str == b->Str || (a->Str != StrKind::Ansi && b->Str != StrKind::Ansi);
    case TypeKind::Boolean:
    case TypeKind::Char:
    case TypeKind::AnsiChar:
    case TypeKind::Currency:
    case TypeKind::Variant:
    case TypeKind::Pointer: return true;
    case TypeKind::DynArray:
    case TypeKind::Set: return SameType(a->Elem, b->Elem);
    case TypeKind::Class: return a->Class == b->Class;
    default: return false;
    }
}

void InitValue(const Type* t, void* p)
{
    std::memset(p, 0, size_t(t->Size));
    if (!t->Managed)
        return;
    switch (t->Kind) {
    case TypeKind::String: new (p) QString(); break;
    case TypeKind::Variant: new (p) Variant(); break;
    case TypeKind::Class: new (p) TScriptRef(); break;
    case TypeKind::DynArray: break;
    case TypeKind::Record:
        for (const Field& f : t->Fields)
            if (f.T->Managed)
                InitValue(f.T, static_cast<char*>(p) + f.Offset);
        break;
    case TypeKind::StaticArray:
        for (qint64 i = 0; i < t->Count(); ++i)
            InitValue(t->Elem, static_cast<char*>(p) + i * t->Elem->Size);
        break;
    default: break;
    }
}

void FinalizeValue(const Type* t, void* p)
{
    if (!t->Managed)
        return;
    switch (t->Kind) {
    case TypeKind::String: static_cast<QString*>(p)->~QString(); break;
    case TypeKind::Variant: static_cast<Variant*>(p)->~Variant(); break;
    case TypeKind::Class: static_cast<TScriptRef*>(p)->~TScriptRef(); break;
    case TypeKind::DynArray: DynRelease(*static_cast<DynArray**>(p)); break;
    case TypeKind::Record:
        for (const Field& f : t->Fields)
            if (f.T->Managed)
                FinalizeValue(f.T, static_cast<char*>(p) + f.Offset);
        break;
    case TypeKind::StaticArray:
        for (qint64 i = 0; i < t->Count(); ++i)
            FinalizeValue(t->Elem, static_cast<char*>(p) + i * t->Elem->Size);
        break;
    default: break;
    }
}

bool OutClears(const Type* t)
{
    switch (t->Kind) {
    case TypeKind::String:
    case TypeKind::Variant:
    case TypeKind::DynArray: return true;
    case TypeKind::Record:
        for (const Field& f : t->Fields)
            if (OutClears(f.T))
                return true;
        return false;
    case TypeKind::StaticArray: return OutClears(t->Elem);
    default: return false;
    }
}

void ClearForOut(const Type* t, void* p)
{
    switch (t->Kind) {
    case TypeKind::String: static_cast<QString*>(p)->clear(); break;
    case TypeKind::Variant: *static_cast<Variant*>(p) = Variant(); break;
    case TypeKind::DynArray:
        DynRelease(*static_cast<DynArray**>(p));
        *static_cast<DynArray**>(p) = nullptr;
        break;
    case TypeKind::Record:
        for (const Field& f : t->Fields)
            ClearForOut(f.T, static_cast<char*>(p) + f.Offset);
        break;
    case TypeKind::StaticArray:
        if (OutClears(t->Elem))
            for (qint64 i = 0; i < t->Count(); ++i)
                ClearForOut(t->Elem, static_cast<char*>(p) + i * t->Elem->Size);
        break;
    default: break;
    }
}

void CopyValue(const Type* t, void* dst, const void* src)
{
    if (dst == src)
        return;
    if (!t->Managed) {
        std::memcpy(dst, src, size_t(t->Size));
        return;
    }
    switch (t->Kind) {
    case TypeKind::String: *static_cast<QString*>(dst) = *static_cast<const QString*>(src); break;
    case TypeKind::Variant: *static_cast<Variant*>(dst) = *static_cast<const Variant*>(src); break;
    case TypeKind::Class: *static_cast<TScriptRef*>(dst) = *static_cast<const TScriptRef*>(src); break;
    case TypeKind::DynArray: {
        DynArray* s = *static_cast<DynArray* const*>(src);
        DynAddRef(s);
        DynRelease(*static_cast<DynArray**>(dst));
        *static_cast<DynArray**>(dst) = s;
        break;
    }
    case TypeKind::Record: {
        // Unmanaged bytes between and around managed fields go in one copy of each run.
        for (const Field& f : t->Fields) {
            char* d = static_cast<char*>(dst) + f.Offset;
            const char* s = static_cast<const char*>(src) + f.Offset;
            if (f.T->Managed)
                CopyValue(f.T, d, s);
            else
                std::memcpy(d, s, size_t(f.T->Size));
        }
        break;
    }
    case TypeKind::StaticArray:
        for (qint64 i = 0; i < t->Count(); ++i)
            CopyValue(t->Elem, static_cast<char*>(dst) + i * t->Elem->Size,
                      static_cast<const char*>(src) + i * t->Elem->Size);
        break;
    default: std::memcpy(dst, src, size_t(t->Size)); break;
    }
}

TypedValue::TypedValue(const Type* t) : T(t), FBuf(new std::byte[size_t(std::max(t->Size, 1))])
{
    InitValue(T, FBuf.get());
}

TypedValue::TypedValue(const TypedValue& other) : TypedValue(other.T)
{
    CopyValue(T, FBuf.get(), other.FBuf.get());
}

TypedValue::~TypedValue()
{
    FinalizeValue(T, FBuf.get());
}

}  // namespace vt::script
