// Types, constants and declarations, the script's and the host's.
#include "platform/script/checker.h"

#include "platform/script/compiler.h"
#include "platform/script/runner.h"
#include "platform/script/values.h"
#include "platform/script/lexer.h"
#include "platform/script/parser.h"
#include "platform/script/scripterror.h"

namespace vt::script {

namespace {

// Caps a static array or record at 64 MiB; the array check divides the cap by the element size
// instead of multiplying, so a huge count cannot overflow.
constexpr qint64 kMaxStaticBytes = 64LL * 1024 * 1024;
}  // namespace

// Parameters match by position on count, mode and type only; names, defaults and the result type
// are not compared, so callers check the result separately.
bool SameParams(const Signature& a, const Signature& b)
{
    if (a.Params.size() != b.Params.size())
        return false;
    for (size_t i = 0; i < a.Params.size(); ++i)
        if (a.Params[i].Mode != b.Params[i].Mode || !SameType(a.Params[i].T, b.Params[i].T))
            return false;
    return true;
}

// Sets up the lookup chain global, then host, then system, starting in the host scope. It makes
// the program's arena the current NodeArena so every node built while checking lands in the
// program, saving the previous arena for the destructor.
Checker::Checker(TPSPascalCompiler& ACompiler, Program& AProgram, MessageList& AMessages)
    : FComp(ACompiler), FProg(AProgram), TS(*AProgram.Types), FMsgs(AMessages), FSourceScope(AProgram.Source)
{
    FHost.Parent = &FSystem;
    FGlobal.Parent = &FHost;
    FScope = &FHost;
    FFrame = &FProg.MainLayout;
    FOuterArena = NodeArena::Current();
    NodeArena::Current() = &FProg.Arena;
}

Checker::~Checker()
{
    NodeArena::Current() = FOuterArena;
}

// Records the error and then always throws CompileAbort, which BeginProgram, CheckGlobalDecl and
// EndProgram catch and turn into a false result; code after a Fail call is never reached.
void Checker::Fail(const SrcPos& pos, const QString& text)
{
    FMsgs.Add(mkError, pos, text);
    throw CompileAbort{};
}

void Checker::Hint(const SrcPos& pos, const QString& text)
{
    // A hint is only recorded; checking carries on.
    FMsgs.Add(mkHint, pos, text);
}

void Checker::DebugClass(const QString& name)
{
    FComp.AddDebugClassList(name);
}

// ---- types ----

const Type* Checker::FindType(const QString& name) const
{
    const NameRef n = Lookup(name);
    // Null when the name is unknown or names anything other than a type.
    return n && n.Kind() == Symbol::TypeName ? n.Sym()->T : nullptr;
}

TPSCompileTimeClass* Checker::FindClass(const QString& name) const
{
    const Type* t = FindType(name);
    return t && t->Kind == TypeKind::Class ? t->Class : nullptr;
}

const Type* Checker::ResolveTypeName(const QString& name, const SrcPos& pos)
{
    // Two distinct errors: the name is unknown, or it exists but is not a type.
    const NameRef n = Lookup(name);
    if (!n)
        Fail(pos, QStringLiteral("Unknown type '%1'").arg(name));
    if (n.Kind() != Symbol::TypeName)
        Fail(pos, QStringLiteral("Type expected but '%1' found").arg(name));
    return n.Sym()->T;
}

const Type* Checker::ResolveType(const AType& a, const QString& name)
{
    switch (a.K) {
    case AType::Named: return ResolveTypeName(a.Name, a.Pos);
    case AType::Enum: {
        // The storage width follows the number of names: 3 names give U8 and one byte, 300 give
        // U16 and two bytes. Each name becomes a constant of the new type in the current scope,
        // holding its index 0..n-1.
        Type* t = TS.New(TypeKind::Enum, name);
        const qsizetype n = a.Names.size();
        t->Int = n <= 256 ? IntKind::U8 : n <= 65536 ? IntKind::U16 : IntKind::U32;
        t->Size = t->Align = n <= 256 ? 1 : n <= 65536 ? 2 : 4;
        t->Base = btEnum;
        t->Low = 0;
        t->High = n - 1;
        t->EnumNames = a.Names;
        for (qsizetype i = 0; i < n; ++i) {
            Symbol* s = Declare(*FScope, a.Names[i], Symbol::Const, a.NamePos[size_t(i)]);
            s->T = t;
            s->Value = std::make_shared<TypedValue>(t);
            WriteOrd(t, s->Value->Data(), i);
        }
        return t;
    }
    case AType::Subrange: {
        const Type* lt = nullptr;
        const Type* ht = nullptr;
        // Both bounds must be constant ordinals; the low bound's type decides what kind of
        // subrange is built.
        const qint64 lo = ConstOrd(*a.Lo, &lt);
        const qint64 hi = ConstOrd(*a.Hi, &ht);
        if (lo > hi)
            Fail(a.Pos, QStringLiteral("Lower bound greater than upper bound"));
        Type* t;
        if (lt->Kind == TypeKind::Enum) {
            t = TS.New(TypeKind::Enum, name);
            *t = *lt;
            t->Name = name;
            // The copy keeps the enum's names; Ordinal points at the root enum, so a subrange of a
            // subrange still refers to the first enum.
            t->Ordinal = lt->Ordinal ? lt->Ordinal : lt;
        } else if (lt->IsCharLike() || lt->Kind == TypeKind::Boolean) {
            t = TS.New(lt->Kind, name);
            *t = *lt;
            t->Name = name;
        } else {
            t = TS.New(TypeKind::Integer, name);
            // The smallest integer kind that holds both bounds, with unsigned preferred at each
            // width: 0..200 gives U8, -5..100 gives S8, 0..1000 gives U16, and -1..300 gives S16.
            const IntKind k = lo >= 0 && hi <= 255           ? IntKind::U8
                              : lo >= -128 && hi <= 127      ? IntKind::S8
                              : lo >= 0 && hi <= 65535       ? IntKind::U16
                              : lo >= -32768 && hi <= 32767  ? IntKind::S16
                              : lo >= 0 && hi <= 4294967295LL ? IntKind::U32
                              : lo >= -2147483648LL && hi <= 2147483647LL ? IntKind::S32
                                                                          : IntKind::S64;
            const Type* base = TS.IntType(k);
            t->Int = k;
            t->Size = t->Align = base->Size;
            t->Base = base->Base;
        }
        t->Low = lo;
        t->High = hi;
        return t;
    }
    case AType::Set: {
        const Type* e = ResolveType(*a.Elem);
        if (!e->IsOrdinal())
            Fail(a.Pos, QStringLiteral("Ordinal type required"));
        // Integer elements are limited to 0..255, so element ordinal i fits bit i of the set.
        if (e->Kind == TypeKind::Integer && (e->Low < 0 || e->High > 255))
            Fail(a.Pos, QStringLiteral("Sets may have at most 256 elements"));
        const Type* s = TS.SetOf(e);
        // SetOf returns a shared unnamed type, so a named declaration gets its own copy and the
        // shared type is never renamed.
        if (!name.isEmpty() && s->Name.isEmpty()) {
            Type* named = TS.New(TypeKind::Set, name);
            *named = *s;
            named->Name = name;
            return named;
        }
        return s;
    }
    case AType::StaticArray: {
        const Type* elem = ResolveType(*a.Elem);
        // Dimensions are built from the last range outward. For array[1..2, 0..9] of Byte, the
        // inner type is [0..9] of Byte with size 10, then the outer is [1..2] of that with size
        // 20; only the outermost type gets the name.
        for (size_t i = a.Ranges.size(); i-- > 0;) {
            const Type* idx = ResolveType(*a.Ranges[i]);
            if (!idx->IsOrdinal())
                Fail(a.Ranges[i]->Pos, QStringLiteral("Ordinal type required"));
            // Count times element size must stay within the cap, with an element size of 0 treated
            // as 1.
            if (idx->High - idx->Low + 1 > kMaxStaticBytes / std::max(1, elem->Size))
                Fail(a.Ranges[i]->Pos, QStringLiteral("Array type too large"));
            Type* t = TS.New(TypeKind::StaticArray, i == 0 ? name : QString());
            t->Low = idx->Low;
            t->High = idx->High;
            t->Index = idx;
            t->Elem = elem;
            t->Size = int(t->Count() * elem->Size);
            t->Align = elem->Align;
            t->Managed = elem->Managed;
            t->Base = btStaticArray;
            elem = t;
        }
        return elem;
    }
    case AType::DynArray: {
        const Type* d = TS.DynArrayOf(ResolveType(*a.Elem));
        // As with sets, a named dynamic array is a renamed copy of the shared type.
        if (!name.isEmpty()) {
            Type* named = TS.New(TypeKind::DynArray, name);
            *named = *d;
            named->Name = name;
            return named;
        }
        return d;
    }
    // Fail throws, so control never falls into the Record case.
    case AType::ArrayOfConst: Fail(a.Pos, QStringLiteral("ARRAY OF CONST is only allowed for parameters"));
    case AType::Record: {
        // Fields keep declaration order and start at offset 0; LayoutRecord assigns the real
        // offsets and the size that is checked next.
        Type* t = TS.New(TypeKind::Record, name);
        for (const AType::Field& f : a.Fields) {
            const Type* ft = ResolveType(*f.Type);
            for (qsizetype i = 0; i < f.Names.size(); ++i) {
                if (t->FindField(f.Names[i]))
                    Fail(f.NamePos[size_t(i)], QStringLiteral("Duplicate identifier '%1'").arg(f.Names[i]));
                t->Fields.push_back(Field{f.Names[i], ft, 0});
            }
        }
        TS.LayoutRecord(t);
        if (t->Size > kMaxStaticBytes)
            Fail(a.Pos, QStringLiteral("Record type too large"));
        return t;
    }
    case AType::Proc: {
        // A procedural type stores a ProcVal, and its signature is resolved without host-type
        // tracking.
        Type* t = TS.New(TypeKind::Proc, name);
        t->Sig = SignatureOf(*a.Sig, false);
        t->Size = sizeof(ProcVal);
        t->Align = alignof(ProcVal);
        t->Base = btProcPtr;
        return t;
    }
    }
    // Reached only for an AType kind that none of the cases handle.
    Fail(a.Pos, QStringLiteral("Type expected"));
}

const Type* Checker::ResolveParamType(const AType& a)
{
    // In a parameter, "array of X" is an open array rather than a dynamic one, recursively, so
    // "array of array of Integer" is an open array of open arrays.
    if (a.K == AType::DynArray)
        return TS.OpenArrayOf(ResolveParamType(*a.Elem));
    if (a.K == AType::ArrayOfConst) {
        // Its items travel as Variants.
        if (!FArrayOfConst) {
            Type* t = TS.New(TypeKind::OpenArray);
            t->Size = sizeof(OpenArrayVal);
            t->Align = alignof(OpenArrayVal);
            t->Base = btOpenArray;
            t->Elem = TS.TVariant;
            t->ArrayOfConst = true;
            FArrayOfConst = t;
        }
        return FArrayOfConst;
    }
    return ResolveType(a);
}

std::shared_ptr<Signature> Checker::SignatureOf(const AHeader& h, bool hostTypes)
{
    auto sig = std::make_shared<Signature>();
    sig->OfObject = h.OfObject;
    for (const AParam& p : h.Params) {
        if (!p.Type)
            Fail(p.NamePos[0], QStringLiteral("Untyped parameters are not supported"));
        const Type* t = ResolveParamType(*p.Type);
        // For host declarations, each named type that exists in the host scope is reported through
        // DebugClass.
        if (hostTypes && p.Type->K == AType::Named && FHost.Map.contains(Key(p.Type->Name)))
            DebugClass(p.Type->Name);
        std::shared_ptr<TypedValue> def;
        if (p.Default)
            def = ConstValue(*p.Default, t);
        for (const QString& n : p.Names)
            sig->Params.push_back(ParamInfo{n, p.Mode, t, def});
    }
    if (h.Result) {
        sig->Result = ResolveParamType(*h.Result);
        // Open arrays are allowed only as parameters.
        if (sig->Result->Kind == TypeKind::OpenArray)
            Fail(h.Result->Pos, QStringLiteral("Open arrays cannot be returned"));
        if (hostTypes && h.Result->K == AType::Named && FHost.Map.contains(Key(h.Result->Name)))
            DebugClass(h.Result->Name);
    }
    if (h.K == AHeader::Function && !sig->Result)
        Fail(h.Pos, QStringLiteral("Function needs a result type"));
    return sig;
}

std::shared_ptr<Signature> Checker::SharedSignature(std::shared_ptr<Signature> sig)
{
    // A script's routines come in few shapes (event handlers, helpers of one kind), and a
    // signature is never changed once made: routines of one shape share one.
    size_t h = std::hash<const void*>()(sig->Result) ^ (sig->OfObject ? 0x9e3779b97f4a7c15ULL : 0);
    for (const ParamInfo& p : sig->Params) {
        if (p.Default)
            return sig;  // a default value is its own object: no two are equal
        h = (h ^ std::hash<const void*>()(p.T)) * 1099511628211ULL;
        h = (h ^ size_t(p.Mode)) * 1099511628211ULL;
        for (QChar c : p.Name)
            h = (h ^ c.unicode()) * 1099511628211ULL;
    }
    const auto [from, to] = FSignatures.equal_range(h);
    // Hashes can collide, so every candidate in the bucket is compared field by field before it is
    // reused.
    for (auto it = from; it != to; ++it) {
        const Signature& o = *it->second;
        if (o.Result != sig->Result || o.OfObject != sig->OfObject || o.Params.size() != sig->Params.size())
            continue;
        bool same = true;
        for (size_t i = 0; same && i < o.Params.size(); ++i) {
            const ParamInfo& a = o.Params[i];
            const ParamInfo& b = sig->Params[i];
            same = a.T == b.T && a.Mode == b.Mode && a.Name == b.Name;
        }
        if (same)
            return it->second;
    }
    // A new shape is stored so that later routines with the same shape reuse it.
    FSignatures.emplace(h, sig);
    return sig;
}

// ---- constants ----

std::shared_ptr<TypedValue> Checker::ConstValue(const AExpr& e, const Type* expected)
{
    if (expected && e.K == AExpr::ArrayConst) {
        if (expected->Kind != TypeKind::StaticArray) {
            // A one-item parenthesised group for a non-array type is unwrapped, so (5) for an
            // Integer gives 5.
            if (e.Kids.size() == 1)
                return ConstValue(*e.Kids[0], expected);
            Fail(e.Pos, QStringLiteral("Array constant needs an array type"));
        }
        // The item count must equal the declared count exactly; each item is converted against the
        // element type and copied into its slot.
        if (qint64(e.Kids.size()) != expected->Count())
            Fail(e.Pos, QStringLiteral("Number of elements (%1) differs from declaration (%2)").arg(e.Kids.size()).arg(expected->Count()));
        auto v = std::make_shared<TypedValue>(expected);
        for (size_t i = 0; i < e.Kids.size(); ++i) {
            auto item = ConstValue(*e.Kids[i], expected->Elem);
            CopyValue(expected->Elem, static_cast<char*>(v->Data()) + qint64(i) * expected->Elem->Size, item->Data());
        }
        return v;
    }
    if (expected && e.K == AExpr::RecordConst) {
        if (expected->Kind != TypeKind::Record)
            Fail(e.Pos, QStringLiteral("Record constant needs a record type"));
        auto v = std::make_shared<TypedValue>(expected);
        // Only the named fields are written, each converted to its field's type and copied at its
        // offset.
        for (qsizetype i = 0; i < e.Names.size(); ++i) {
            const Field* f = expected->FindField(e.Names[i]);
            if (!f)
                Fail(e.Kids[size_t(i)]->Pos, QStringLiteral("Unknown field '%1'").arg(e.Names[i]));
            auto item = ConstValue(*e.Kids[size_t(i)], f->T);
            CopyValue(f->T, static_cast<char*>(v->Data()) + f->Offset, item->Data());
        }
        return v;
    }
    if (e.K == AExpr::ArrayConst || e.K == AExpr::RecordConst) {
        // Without an expected type, only a one-item parenthesised group is accepted.
        if (e.K == AExpr::ArrayConst && e.Kids.size() == 1)
            return ConstValue(*e.Kids[0], expected);
        Fail(e.Pos, QStringLiteral("Typed constant expected"));
    }
    // The expression is checked, coerced to the expected type, required to be constant, and then
    // evaluated. An evaluation failure becomes a compile error at the expression's position.
    ExprP x = CheckExpr(e, expected);
    if (expected)
        x = Coerce(std::move(x), expected, e.Pos);
    if (!x->IsConst())
        Fail(e.Pos, QStringLiteral("Constant expression expected"));
    try {
        return EvalConst(*x);
    } catch (const Exception& ex) {
        Fail(e.Pos, ex.Message());
    }
}

qint64 Checker::ConstOrd(const AExpr& e, const Type** t)
{
    ExprP x = CheckExpr(e);
    if (!x->T->IsOrdinal())
        Fail(e.Pos, QStringLiteral("Ordinal type required"));
    if (!x->IsConst())
        Fail(e.Pos, QStringLiteral("Constant expression expected"));
    // The type goes back to the caller so a subrange can choose its kind from its low bound.
    if (t)
        *t = x->T;
    try {
        Runner r;
        // A constant needs no frame, so it is evaluated with a throwaway Runner and null frame
        // pointers.
        Ctx c{nullptr, nullptr, &r};
        return x->EvalInt(c);
    } catch (const Exception& ex) {
        Fail(e.Pos, ex.Message());
    }
}

ExprP Checker::Fold(ExprP e)
{
    // Constant expressions are replaced by literal nodes of the same type; sets and currency go
    // through EvalConst, and other kinds stay as they are.
    if (!e->IsConst())
        return e;
    try {
        Runner r;
        Ctx c{nullptr, nullptr, &r};
        switch (e->T->Kind) {
        case TypeKind::Boolean:
        case TypeKind::Integer:
        case TypeKind::Char:
        case TypeKind::AnsiChar:
        case TypeKind::Enum: return MakeConstInt(e->T, e->EvalInt(c), e->Pos);
        case TypeKind::Float: return MakeConstFloat(e->T, e->EvalFloat(c), e->Pos);
        case TypeKind::String: return MakeConstStr(e->T, e->EvalStr(c), e->Pos);
        case TypeKind::Set:
        case TypeKind::Currency: return MakeConstValue(EvalConst(*e), e->Pos);
        default: return e;
        }
    } catch (const Exception&) {
        // Left to fail when it runs, where a script can handle it.
        return e;
    }
}

// ---- declarations ----

int Checker::AddTemp(const Type* t)
{
    return FFrame->Add(t);
}

int Checker::AddBlock(const FrameLayout& layout)
{
    // A nested block starts at the next 16-byte boundary: a frame of size 20 puts it at 32. At
    // least one byte is reserved even for an empty layout, and its managed slots are rebased by
    // the block offset into the frame's list.
    const int off = (FFrame->Size + 15) / 16 * 16;
    FFrame->Size = off + std::max(layout.Size, 1);
    for (const auto& [o, t] : layout.Managed)
        FFrame->Managed.emplace_back(off + o, t);
    return off;
}

void Checker::CheckDecls(const std::vector<ADecl>& decls, bool global)
{
    for (const ADecl& d : decls)
        CheckDecls(d, global);
}

void Checker::CheckDecls(const ADecl& d, bool global)
{
    switch (d.K) {
    case ADecl::Const: CheckConst(*d.ConstD, global); break;
    case ADecl::Type: {
        const ATypeDecl& td = *d.TypeD;
        // The type is resolved before its name is declared, so a type cannot refer to itself by
        // its own name.
        const Type* t = ResolveType(*td.Type, td.Name);
        Symbol* s = Declare(*FScope, td.Name, Symbol::TypeName, td.Pos);
        s->T = t;
        break;
    }
    case ADecl::Var: CheckVar(*d.VarD, global); break;
    case ADecl::Routine: CheckRoutine(*d.RoutineD); break;
    }
}

void Checker::CheckConst(const AConstDecl& c, bool global)
{
    if (!c.Type) {
        // An untyped constant takes the type of its value.
        auto v = ConstValue(*c.Value, nullptr);
        Symbol* s = Declare(*FScope, c.Name, Symbol::Const, c.Pos);
        s->T = v->T;
        s->Value = std::move(v);
        return;
    }
    // A typed constant: a read-only variable kept for the whole run, set before the main block.
    const Type* t = ResolveType(*c.Type);
    auto v = ConstValue(*c.Value, t);
    Symbol* s = Declare(*FScope, c.Name, Symbol::Var, c.Pos);
    s->T = t;
    s->Where = VarWhere::Global;
    // The typed constant gets a global slot, and its value is stored by an assignment in Init;
    // marking it used suppresses the unused hint.
    s->Offset = FProg.Globals.Add(t);
    s->ReadOnly = true;
    s->Used = true;
    FProg.Init.push_back(MakeAssign(MakeVar(VarWhere::Global, s->Offset, t, c.Pos), MakeConstValue(v, c.Pos), c.Pos));
    Q_UNUSED(global);
}

void Checker::CheckVar(const AVarDecl& v, bool global)
{
    const Type* t = ResolveType(*v.Type);
    DebugClass(v.Type->K == AType::Named ? v.Type->Name : t->Name);
    // Only global variables may have an initializer, so the assignment built below always targets
    // a global slot.
    if (v.Init && !global)
        Fail(v.NamePos[0], QStringLiteral("Cannot initialize local variables"));
    for (qsizetype i = 0; i < v.Names.size(); ++i) {
        Symbol* s = Declare(*FScope, v.Names[i], Symbol::Var, v.NamePos[size_t(i)]);
        s->T = t;
        s->Local = !global;
        if (global) {
            s->Where = VarWhere::Global;
            s->Offset = FProg.Globals.Add(t);
            s->Used = true;  // globals may be the host's business
            FProg.Vars.push_back(GlobalVar{v.Names[i], t, s->Offset, -1});
        } else {
            s->Where = VarWhere::Local;
            // Locals are placed in the current routine's frame layout.
            s->Offset = FFrame->Add(t);
        }
        if (v.Init) {
            auto val = ConstValue(*v.Init, t);
            FProg.Init.push_back(MakeAssign(MakeVar(VarWhere::Global, s->Offset, t, v.NamePos[0]), MakeConstValue(val, v.NamePos[0]), v.NamePos[0]));
        }
    }
}

RoutineInfo* Checker::DeclareScriptRoutine(const AHeader& h, std::shared_ptr<Signature> sig)
{
    auto r = std::make_unique<RoutineInfo>(h.External ? RoutineInfo::External : RoutineInfo::Script);
    r->Name = h.Name;
    r->Sig = std::move(sig);
    r->Pos = h.NamePos;
    // External routines record the library and entry names; the program owns each RoutineInfo, and
    // the returned raw pointer stays valid as long as the program holds it.
    if (h.External)
        r->Lib.reset(new RoutineInfo::LibraryRef{h.ExternalLib, h.ExternalName});
    r->Layout = LayoutFor(*r->Sig);
    RoutineInfo* p = r.get();
    FProg.Routines.push_back(std::move(r));
    return p;
}

void Checker::CheckRoutine(const ARoutine& ar)
{
    const AHeader& h = *ar.Header;
    if (h.K == AHeader::Constructor || h.K == AHeader::Destructor)
        Fail(h.Pos, QStringLiteral("Constructors and destructors cannot be declared in scripts"));
    if (h.External && !FComp.AllowExternalDeclarations)
        Fail(h.Pos, QStringLiteral("External declarations are not allowed"));
    // Class types in the result and parameters are reported by their upper-case names.
    std::shared_ptr<Signature> sig = SharedSignature(SignatureOf(h, false));
    if (sig->Result && sig->Result->Kind == TypeKind::Class)
        DebugClass(sig->Result->Name.toUpper());
    for (const ParamInfo& p : sig->Params)
        if (p.T->Kind == TypeKind::Class)
            DebugClass(p.T->Name.toUpper());

    // A body for an earlier forward declaration, an overload, or a new routine.
    RoutineInfo* ri = nullptr;
    // Only the global scope is searched. An undefined earlier forward with the same parameters and
    // result receives this body, unless this header is itself forward.
    const NameRef name = FGlobal.Map.value(Key(h.Name));
    if (name && name.Kind() == Symbol::RoutineSet) {
        for (RoutineInfo* old : name.Routines()) {
            if (old->K == RoutineInfo::Script && !old->Defined && SameParams(*old->Sig, *sig) &&
                SameType(old->Sig->Result, sig->Result) && !h.Forward) {
                ri = old;
                break;
            }
        }
        if (!ri) {
            // A new routine under an existing name needs the overload directive and parameters
            // that differ from every earlier one.
            if (!h.Overload)
                Fail(h.NamePos, QStringLiteral("Duplicate identifier '%1'").arg(h.Name));
            for (RoutineInfo* old : name.Routines())
                if (SameParams(*old->Sig, *sig))
                    Fail(h.NamePos, QStringLiteral("Overloaded routine '%1' with the same parameters").arg(h.Name));
            ri = DeclareScriptRoutine(h, sig);
            AddRoutineName(FGlobal, ri);
        }
    } else {
        // A name already used for something other than routines is a duplicate.
        if (name)
            Fail(h.NamePos, QStringLiteral("Duplicate identifier '%1'").arg(h.Name));
        ri = DeclareScriptRoutine(h, sig);
        AddRoutineName(FGlobal, ri);
    }
    // Forward and external headers declare the routine but check no body.
    if (h.Forward || h.External)
        return;

    // One scope serves every routine in turn: its table and blocks are kept, emptied.
    Scope& locals = FLocals;
    locals.Map.clear();
    locals.Owned.clear();
    locals.RoutineLists.clear();
    locals.Parent = &FGlobal;
    Scope* savedScope = FScope;
    FrameLayout* savedFrame = FFrame;
    FScope = &locals;
    FRoutine = ri;
    FFrame = &ri->Layout;
    // The guard restores scope and frame and clears the current routine even when Fail throws out
    // of the body.
    struct Restore {
        Checker& C;
        Scope* S;
        FrameLayout* F;
        ~Restore()
        {
            C.FScope = S;
            C.FFrame = F;
            C.FRoutine = nullptr;
        }
    } restore{*this, savedScope, savedFrame};

    // Parameters take their offsets from the routine's layout. Those passed by pointer become
    // LocalRef, reached through the stored address; const parameters are read-only, and all are
    // marked used.
    for (size_t i = 0; i < ri->Sig->Params.size(); ++i) {
        const ParamInfo& p = ri->Sig->Params[i];
        Symbol* s = Declare(locals, p.Name, Symbol::Var, h.Pos);
        s->T = p.T;
        s->Local = true;
        s->Used = true;
        s->Offset = ri->Layout.ParamOffsets[i];
        s->Where = PassKindOf(p) == PassKind::Pointer ? VarWhere::LocalRef : VarWhere::Local;
        s->ReadOnly = p.Mode == ParamMode::Const;
    }
    if (ri->Sig->Result) {
        Symbol* s = Declare(locals, QStringLiteral("Result"), Symbol::Var, h.Pos, true);
        s->T = ri->Sig->Result;
        s->Local = true;
        s->Used = true;
        s->IsResult = true;
        s->Where = VarWhere::Local;
        s->Offset = ri->Layout.ResultOffset;
    }
    CheckDecls(ar.Decls, false);
    ri->Body = CheckStmt(*ar.Body);
    // Sealing must wait until the local declarations and the body have been checked, because
    // checking them adds frame slots.
    ri->Layout.Seal();  // the body's temporaries and call blocks are all in it now
    ri->Defined = true;
    // Only unused variables declared in this routine are hinted; parameters and Result are marked
    // used, so they never are.
    locals.Owned.ForEach([this](const Symbol& s) {
        if (s.K == Symbol::Var && !s.Used)
            Hint(FProg.Source.Unpack(s.Pos), QStringLiteral("Variable '%1' never used").arg(s.Name));
    });
}

bool Checker::CheckProgram(const AProgram& prog)
{
    // Stops at the first phase that fails; each phase catches its own CompileAbort.
    if (!BeginProgram(prog.Uses, prog.UsesPos))
        return false;
    for (const ADecl& d : prog.Decls)
        if (!CheckGlobalDecl(d))
            return false;
    return EndProgram(*prog.Main);
}

bool Checker::BeginProgram(const QStringList& uses, const std::vector<SrcPos>& usesPos)
{
    try {
        for (qsizetype i = 0; i < uses.size(); ++i) {
            // SYSTEM is skipped. Every other unit name is passed to CallUses in upper case with
            // the host scope current, so whatever it declares lands in the host scope.
            if (uses[i].compare(QLatin1StringView("SYSTEM"), Qt::CaseInsensitive) == 0)
                continue;
            FScope = &FHost;
            const bool known = FComp.CallUses(uses[i].toUpper());
            if (!known)
                Fail(usesPos[size_t(i)], QStringLiteral("Unknown unit '%1'").arg(uses[i]));
        }
    } catch (const CompileAbort&) {
        return false;
    }
    return true;
}

bool Checker::CheckGlobalDecl(const ADecl& d)
{
    // Scope and frame are reset for each declaration because checking a routine swaps them.
    FScope = &FGlobal;
    FFrame = &FProg.MainLayout;
    try {
        CheckDecls(d, true);
    } catch (const CompileAbort&) {
        return false;
    }
    return true;
}

bool Checker::EndProgram(const AStmt& main)
{
    try {
        FScope = &FGlobal;
        FFrame = &FProg.MainLayout;
        FProg.Main = CheckStmt(main);
        // Once the main block has been checked, any script routine that still has no body is an
        // error.
        for (const auto& r : FProg.Routines)
            if (r->K == RoutineInfo::Script && !r->Defined)
                Fail(FProg.Source.Unpack(r->Pos), QStringLiteral("Unsatisfied forward declaration: '%1'").arg(r->Name));
    } catch (const CompileAbort&) {
        return false;
    }
    // Also false when errors were recorded without an abort.
    return FMsgs.ErrorCount() == 0;
}

// ---- host declarations ----

RoutineInfo* Checker::DeclareHostRoutine(const AHeader& h)
{
    Scope* saved = FScope;
    // Host routines always go into the host scope whatever scope is current, and the guard
    // restores it even if Fail throws. An existing host name is allowed only if it already names
    // routines.
    FScope = &FHost;
    struct Restore {
        Checker& C;
        Scope* S;
        ~Restore() { C.FScope = S; }
    } restore{*this, saved};
    std::shared_ptr<Signature> sig = SignatureOf(h, true);
    const NameRef name = FHost.Map.value(Key(h.Name));
    if (name && name.Kind() != Symbol::RoutineSet)
        Fail(h.NamePos, QStringLiteral("Duplicate identifier '%1'").arg(h.Name));
    auto r = std::make_unique<RoutineInfo>(RoutineInfo::Import);
    r->Name = h.Name;
    r->Sig = sig;
    r->Pos = h.NamePos;
    RoutineInfo* p = r.get();
    FProg.Routines.push_back(std::move(r));
    // The same parameters declared again replace the earlier declaration.
    AddRoutineName(FHost, p, true);
    return p;
}

const Type* Checker::ResolveTypeText(const AType& t, const QString& name)
{
    Scope* saved = FScope;
    FScope = &FHost;
    struct Restore {
        Checker& C;
        Scope* S;
        ~Restore() { C.FScope = S; }
    } restore{*this, saved};
    return ResolveType(t, name);
}

TPSCompileTimeClass* Checker::AddClass(const QString& name, TPSCompileTimeClass* parent)
{
    // Adding a class twice returns the existing class, and the parent argument is then ignored.
    if (TPSCompileTimeClass* c = FindClass(name))
        return c;
    auto cls = std::make_unique<TPSCompileTimeClass>(&FComp, name, parent);
    TPSCompileTimeClass* c = cls.get();
    c->ClassT = TS.ClassType(c);
    TS.Classes.push_back(std::move(cls));
    // While the system scope is current, the class goes there; otherwise it goes to the host
    // scope.
    Scope& s = FScope == &FSystem ? FSystem : FHost;
    Symbol* sym = Declare(s, name, Symbol::TypeName, SrcPos(), true);
    sym->T = c->ClassT;
    return c;
}

Symbol* Checker::AddHostConst(const QString& name, const Type* t)
{
    Symbol* s = Declare(FHost, name, Symbol::Const, SrcPos(), true);
    s->T = t;
    s->Value = std::make_shared<TypedValue>(t);
    return s;
}

bool Checker::AddHostVar(const QString& name, const Type* t, bool pointer)
{
    // Fails quietly with false when the host scope already has the name.
    if (FHost.Map.contains(Key(name)))
        return false;
    Symbol* s = Declare(FHost, name, Symbol::Var, SrcPos());
    s->T = t;
    s->Used = true;
    // Pointer variables are numbered in order from PointerVarCount and keep -1 as their global
    // offset; other variables get a global slot and -1 as their pointer index.
    if (pointer) {
        s->Where = VarWhere::HostPointer;
        s->Offset = FProg.PointerVarCount++;
        FProg.Vars.push_back(GlobalVar{name, t, -1, s->Offset});
    } else {
        s->Where = VarWhere::Global;
        s->Offset = FProg.Globals.Add(t);
        FProg.Vars.push_back(GlobalVar{name, t, s->Offset, -1});
    }
    return true;
}

void Checker::AddType(const QString& name, const Type* t)
{
    // Like AddClass, the type goes to the system scope while that scope is current and to the host
    // scope otherwise.
    Scope& s = FScope == &FSystem ? FSystem : FHost;
    Symbol* sym = Declare(s, name, Symbol::TypeName, SrcPos(), true);
    sym->T = t;
}

}  // namespace vt::script
