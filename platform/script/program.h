#pragma once
// The compiled program: the resolved tree the checker builds and the runner executes. Every name
// is resolved, every conversion is explicit and every variable has its place in a frame or in the
// global area, so running it looks nothing up.

#include "platform/script/sizeddelete.h"
#include "platform/script/srcpos.h"
#include "platform/script/types.h"

#include <QHash>
#include <QString>

#include <deque>
#include <functional>
#include <algorithm>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace vt::script {

class Runner;
class TPSCallContext;
class TPSCompileTimeClass;
struct TPSMethodDecl;
struct TPSPropertyDecl;

// Memory for the nodes of one program. A program is tens of thousands of small nodes that all
// live as long as it does, so they are cut from large blocks rather than each taken from the
// heap: no per-node heap overhead, and the compile of a large script touches far fewer fresh
// pages (blocks of 2 MB ask the system for huge pages). The memory of a node destroyed while its
// program is still being compiled is kept for the next node of the same size; the blocks go
// with the program.
class NodeArena {
public:
    NodeArena() = default;
    ~NodeArena();
    NodeArena(const NodeArena&) = delete;
    NodeArena& operator=(const NodeArena&) = delete;

    // The arena of the program being compiled on this thread (the checker sets it); null
    // otherwise, and while a program destroys its nodes.
    static NodeArena*& Current();
    static void* New(size_t size);
    static void Delete(void* p, size_t size) noexcept;

private:
    static constexpr size_t kGrain = 8;
    static constexpr size_t kMaxReused = 512;
    struct Block {
        char* Mem;
        size_t Size;
        bool Mapped;
    };
    std::vector<Block> FBlocks;
    char* FNext = nullptr;
    char* FEnd = nullptr;
    void* FFree[kMaxReused / kGrain + 1] = {};

    void* Allocate(size_t size);
    void Grow(size_t need);
};

// A list a node or a routine keeps as long as its program: a block's statements, a call's
// arguments, a frame's managed slots. It grows on the heap while it is being built; once
// finished during a compile (made from a finished vector, or sealed) it lies in the program's
// node memory at its exact size, with no heap block or slack of its own. That memory is never
// handed back on its own: it goes with the program.
template <typename T>
class NodeList {
    static_assert(alignof(T) <= 8, "node memory is aligned to eight bytes");

public:
    NodeList() = default;
    NodeList(std::vector<T>&& v)  // NOLINT: taking a finished vector is what a node does
    {
        Place(v.data(), v.size(), NodeArena::Current() != nullptr);
        v.clear();
    }
    NodeList(const NodeList& o)
    {
        reserve(o.FSize);
        for (const T& x : o)
            new (FData + FSize++) T(x);
    }
    NodeList(NodeList&& o) noexcept : FData(o.FData), FSize(o.FSize), FCap(o.FCap)
    {
        o.FData = nullptr;
        o.FSize = o.FCap = 0;
    }
    NodeList& operator=(NodeList o) noexcept
    {
        std::swap(FData, o.FData);
        std::swap(FSize, o.FSize);
        std::swap(FCap, o.FCap);
        return *this;
    }
    ~NodeList() { Release(); }

    size_t size() const { return FSize; }
    bool empty() const { return FSize == 0; }
    T* data() { return FData; }
    const T* data() const { return FData; }
    T* begin() { return FData; }
    T* end() { return FData + FSize; }
    const T* begin() const { return FData; }
    const T* end() const { return FData + FSize; }
    T& operator[](size_t i) { return FData[i]; }
    const T& operator[](size_t i) const { return FData[i]; }
    T& back() { return FData[FSize - 1]; }

    void reserve(size_t n)
    {
        if (n > std::max(FCap, FSize))
            Regrow(n);
    }
    template <typename... A>
    T& emplace_back(A&&... a)
    {
        if (FCap == 0 || FSize == FCap)  // a sealed list is full: it grows on the heap again
            Regrow(FSize < 2 ? 2 : size_t(FSize) * 2);
        return *new (FData + FSize++) T(std::forward<A>(a)...);
    }
    void push_back(T v) { emplace_back(std::move(v)); }

    // Finished: moves into the node memory of the compile in progress, at its exact size.
    void Seal()
    {
        if (FCap == 0 || !NodeArena::Current())
            return;
        T* old = FData;
        const quint32 n = FSize;
        const quint32 cap = FCap;
        FData = nullptr;
        FSize = FCap = 0;
        Place(old, n, true);
        for (quint32 i = 0; i < n; ++i)
            old[i].~T();
        SizedDelete(old, size_t(cap) * sizeof(T));
    }

private:
    T* FData = nullptr;
    quint32 FSize = 0;
    quint32 FCap = 0;  // 0 with elements: they lie in node memory, which the list does not own

    // Moves n elements from src into fresh memory of exactly n (the program's when inArena).
    void Place(T* src, size_t n, bool inArena)
    {
        if (n == 0)
            return;
        if (inArena) {
            FData = static_cast<T*>(NodeArena::New(n * sizeof(T)));
        } else {
            FData = static_cast<T*>(::operator new(n * sizeof(T)));
            FCap = quint32(n);
        }
        for (size_t i = 0; i < n; ++i)
            new (FData + i) T(std::move(src[i]));
        FSize = quint32(n);
    }
    void Regrow(size_t cap)
    {
        T* p = static_cast<T*>(::operator new(cap * sizeof(T)));
        for (quint32 i = 0; i < FSize; ++i) {
            new (p + i) T(std::move(FData[i]));
            FData[i].~T();
        }
        if (FCap)
            SizedDelete(FData, size_t(FCap) * sizeof(T));
        FData = p;
        FCap = quint32(cap);
    }
    void Release()
    {
        for (quint32 i = 0; i < FSize; ++i)
            FData[i].~T();
        if (FCap)
            SizedDelete(FData, size_t(FCap) * sizeof(T));
    }
};

// What a node runs in: the frame of the routine that runs, the global area and the runner.
struct Ctx {
    quint8* L;
    quint8* G;
    Runner* R;
};

class Stmt;

// An expression of the resolved tree. Ordinal values (integers, Boolean, characters,
// enumerations) come out of EvalInt, reals out of EvalFloat, strings out of EvalStr; any value can
// be stored into memory holding a value of its type with EvalInto.
class Expr {
public:
    Expr(const Type* t, CodePos pos) : T(t), Pos(pos) {}
    virtual ~Expr();
    Expr(const Expr&) = delete;
    Expr& operator=(const Expr&) = delete;
    static void* operator new(size_t size) { return NodeArena::New(size); }
    static void operator delete(void* p, size_t size) noexcept { NodeArena::Delete(p, size); }

    TypeRef T;
    CodePos Pos;

    virtual qint64 EvalInt(Ctx& c) const;
    virtual double EvalFloat(Ctx& c) const;
    virtual QString EvalStr(Ctx& c) const;
    virtual void EvalInto(Ctx& c, void* dst) const;
    // The address of a variable (null for values that are not variables).
    virtual void* Address(Ctx& c) const;
    // Has an address (a variable, a field or element of one).
    virtual bool IsLValue() const { return false; }
    // Needs no frame or global area: can be evaluated while compiling.
    virtual bool IsConst() const { return false; }
    // A local variable (not a var parameter): its offset in the frame; -1 otherwise.
    virtual int LocalOffset() const { return -1; }
    // The expressions holding the dynamic arrays this variable lies in (a[i].x lies in a).
    virtual void DynBases(std::vector<const Expr*>& out) const { Q_UNUSED(out); }
    // Storing this value into the local Integer at off as one statement of its own, where the
    // node has a cheaper way than being evaluated and stored; null otherwise.
    virtual std::unique_ptr<Stmt> StoreToLocalInt32(int off, const SrcPos& pos) const;
};
static_assert(sizeof(Expr) == sizeof(void*) + 8, "an expression's base is its table, its type and its position");
using ExprP = std::unique_ptr<Expr>;

enum class Flow : quint8 { Normal, Break, Continue, Exit };

class Stmt {
public:
    explicit Stmt(CodePos pos) : Pos(pos) {}
    virtual ~Stmt();
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    static void* operator new(size_t size) { return NodeArena::New(size); }
    static void operator delete(void* p, size_t size) noexcept { NodeArena::Delete(p, size); }

    CodePos Pos;
    virtual Flow Exec(Ctx& c) const = 0;
};
using StmtP = std::unique_ptr<Stmt>;

// Where each parameter, the result and the locals of a routine lie in its frame.
struct FrameLayout {
    int Size = 0;
    int ResultOffset = -1;
    NodeList<int> ParamOffsets;
    // Managed values of the frame (by-value parameters, result, locals) to set up and release.
    NodeList<std::pair<int, TypeRef>> Managed;

    // Complete: its lists move into the program's node memory.
    void Seal()
    {
        ParamOffsets.Seal();
        Managed.Seal();
    }

    // Reserves room for a value of t; returns its offset.
    int Add(const Type* t);
    // Reserves room for a pointer (var parameters, const records).
    int AddPointer();
};

// How a parameter travels: by value, as a pointer to the caller's variable, or as an open-array
// view.
enum class PassKind : quint8 { Value, Pointer, OpenArray };
PassKind PassKindOf(const ParamInfo& p);
// The parameters and result of a signature, laid out as a frame or argument block starts.
FrameLayout LayoutFor(const Signature& sig);

// A call of the program to something outside it: a host routine, a host class's method,
// constructor or property helper.
struct ImportDecl {
    enum Kind { Routine, Method, Constructor, PropRead, PropWrite };
    Kind K = Routine;
    QString Name;             // routine or member name
    const TPSCompileTimeClass* Class = nullptr;
    std::shared_ptr<Signature> Sig;  // as the call site passes its arguments
    FrameLayout Layout;       // the argument block
    // Host procedures (no result) and property helpers pass exceptions on with the script error
    // prefix (ScriptErrorForwarding).
    bool Forward = false;
};

using NativeFn = void (*)(TPSCallContext&);

// A routine of the program: one for every routine of the script, of the host and of the
// engine, so they come from the program's node memory and carry nothing a kind does not use:
// what runs a routine of one kind shares its room with what runs the others.
struct RoutineInfo {
    enum Kind : quint8 { Script, Import, Engine, External };
    // Library: an external declaration.
    struct LibraryRef {
        QString Library;
        QString Name;  // the library's name of the routine
    };

    explicit RoutineInfo(Kind k);
    ~RoutineInfo();
    RoutineInfo(const RoutineInfo&) = delete;
    RoutineInfo& operator=(const RoutineInfo&) = delete;
    static void* operator new(size_t size) { return NodeArena::New(size); }
    static void operator delete(void* p, size_t size) noexcept { NodeArena::Delete(p, size); }

    QString Name;
    std::shared_ptr<Signature> Sig;
    CodePos Pos;
    const Kind K;
    bool Defined = false;    // Script: its body has been read
    bool NilSelfOk = false;  // Engine: a member that may be called on nil (Free)
    // Script; Engine and External: the argument block
    FrameLayout Layout;
    union {
        StmtP Body;                       // Script
        NativeFn Native;                  // Engine: the engine's own routine
        std::unique_ptr<LibraryRef> Lib;  // External
        int ImportIndex;                  // Import: index into the program's imports, -1 before a call
    };
};

// A global variable the host can reach by name.
struct GlobalVar {
    QString Name;
    const Type* T = nullptr;
    int Offset = -1;          // in the global area; -1 for a pointer variable
    int PointerIndex = -1;    // pointer variables: index of the host address
};

class Program {
public:
    Program();
    ~Program();

    // First, so that it outlives every node of the program.
    NodeArena Arena;
    // The rows of the program's text, for the positions its nodes keep.
    SourceMap Source;
    std::shared_ptr<TypeStore> Types;
    std::vector<std::unique_ptr<RoutineInfo>> Routines;
    std::deque<ImportDecl> Imports;  // nodes keep references: a deque does not move them
    FrameLayout Globals;
    std::vector<StmtP> Init;  // typed constants and initialised variables
    StmtP Main;
    FrameLayout MainLayout;   // the main block's temporaries
    std::vector<GlobalVar> Vars;
    int PointerVarCount = 0;
    QStringList Modules;

    // The script routine of that name (any case); null when none.
    const RoutineInfo* FindRoutine(const QString& name) const;
    const GlobalVar* FindVar(const QString& name) const;
    // The class of that name (any case); null when none.
    const TPSCompileTimeClass* FindClass(const QString& name) const;

private:
    mutable QHash<QString, const TPSCompileTimeClass*> FClassIndex;
};

}  // namespace vt::script
