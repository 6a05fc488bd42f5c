#pragma once
// The compiled program: the resolved tree the checker builds and the runner executes. Every name
// is resolved, every conversion is explicit and every variable has its place in a frame or in the
// global area, so running it looks nothing up.

#include "platform/script/srcpos.h"
#include "platform/script/types.h"

#include <QHash>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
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

// What a node runs in: the frame of the routine that runs, the global area and the runner.
struct Ctx {
    quint8* L;
    quint8* G;
    Runner* R;
};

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

    const Type* T;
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
};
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
    std::vector<int> ParamOffsets;
    int ResultOffset = -1;
    // Managed values of the frame (by-value parameters, result, locals) to set up and release.
    std::vector<std::pair<int, const Type*>> Managed;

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
// engine, so they come from the program's node memory and carry nothing a kind does not use.
struct RoutineInfo {
    enum Kind : quint8 { Script, Import, Engine, External };
    // Library: an external declaration.
    struct LibraryRef {
        QString Library;
        QString Name;  // the library's name of the routine
    };

    RoutineInfo() = default;
    RoutineInfo(const RoutineInfo&) = delete;
    RoutineInfo& operator=(const RoutineInfo&) = delete;
    static void* operator new(size_t size) { return NodeArena::New(size); }
    static void operator delete(void* p, size_t size) noexcept { NodeArena::Delete(p, size); }

    QString Name;
    std::shared_ptr<Signature> Sig;
    CodePos Pos;
    // Script
    FrameLayout Layout;
    StmtP Body;
    // Native: the engine's own routine
    NativeFn Native = nullptr;
    std::unique_ptr<LibraryRef> Lib;
    // Import: index into the program's imports
    int ImportIndex = -1;
    Kind K = Script;
    bool Defined = false;
    bool NilSelfOk = false;  // a native member that may be called on nil (Free)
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
