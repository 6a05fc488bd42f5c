#pragma once
// The semantic pass: resolves every name of the syntax tree, checks and converts types, lays out
// frames and the global area, and builds the resolved tree (through the factories of nodes.h).
// The host's declarations go through it too, so that host routines, types and classes are read
// with the same rules as the script.

#include "platform/script/ast.h"
#include "platform/script/classes.h"
#include "platform/script/messages.h"
#include "platform/script/nodes.h"
#include "platform/script/program.h"

#include <QHash>

#include <deque>
#include <functional>
#include <unordered_map>
#include <memory>
#include <vector>

namespace vt::script {

class TPSPascalCompiler;

// The same parameter types and modes.
bool SameParams(const Signature& a, const Signature& b);
// A name as the tables of names keep it: in upper case.
QString FoldName(const QString& name);

// A script declares a name for every parameter and variable: the members are ordered to leave
// no padding.
struct Symbol {
    enum Kind : quint8 { Const, TypeName, Var, RoutineSet, Builtin };
    QString Name;
    union {
        const Type* T = nullptr;  // Const, TypeName, Var
        // RoutineSet: the routines of the name in the order declared, kept by the scope (the
        // name of one routine usually needs no symbol: see NameRef)
        std::vector<RoutineInfo*>* Routines;
    };
    std::shared_ptr<TypedValue> Value;  // Const
    CodePos Pos;
    int Offset = -1;
    bool Used = false;  // Var
    Kind K = Const;
    VarWhere Where = VarWhere::Global;  // Var
    bool ReadOnly = false;
    bool IsResult = false;
    bool Local = false;
    Intrinsic Intr = Intrinsic::Length;
};

// The routines of one name, in the order declared.
class RoutineSpan {
public:
    explicit RoutineSpan(RoutineInfo* one) : FOne(one) {}
    explicit RoutineSpan(const std::vector<RoutineInfo*>& more) : FMore(&more) {}
    RoutineInfo* const* begin() const { return FMore ? FMore->data() : &FOne; }
    RoutineInfo* const* end() const { return FMore ? FMore->data() + FMore->size() : &FOne + 1; }
    size_t size() const { return FMore ? FMore->size() : 1; }

private:
    RoutineInfo* FOne = nullptr;
    const std::vector<RoutineInfo*>* FMore = nullptr;
};

// What a name of a scope stands for: a symbol, or the routine itself when a routine is the only
// one of its name. A script of thousands of routines has as many global names, nearly all of
// one routine each: the routine carries its name and position, so they need no symbol.
class NameRef {
public:
    NameRef() = default;
    NameRef(Symbol* s) : FBits(quintptr(s)) {}  // NOLINT: a symbol is what a name usually is
    explicit NameRef(RoutineInfo* r) : FBits(quintptr(r) | kRoutine) {}
    static NameRef FromBits(quintptr bits)
    {
        NameRef n;
        n.FBits = bits;
        return n;
    }

    explicit operator bool() const { return FBits != 0; }
    quintptr Bits() const { return FBits; }
    // Null for a routine.
    Symbol* Sym() const { return FBits & kRoutine ? nullptr : reinterpret_cast<Symbol*>(FBits); }
    // The routine of a name of one routine; null otherwise.
    RoutineInfo* Routine() const { return FBits & kRoutine ? reinterpret_cast<RoutineInfo*>(FBits & ~kRoutine) : nullptr; }
    Symbol::Kind Kind() const { return FBits & kRoutine ? Symbol::RoutineSet : Sym()->K; }
    const QString& Name() const { return FBits & kRoutine ? Routine()->Name : Sym()->Name; }
    // Kind() == RoutineSet.
    RoutineSpan Routines() const
    {
        if (RoutineInfo* r = Routine())
            return RoutineSpan(r);
        return RoutineSpan(*Sym()->Routines);
    }

private:
    static constexpr quintptr kRoutine = 1;  // symbols and routines are aligned to eight bytes
    quintptr FBits = 0;
};

// Names to what they stand for, by the name folded to upper case (Checker::Key). A script of
// thousands of routines has as many global names, so the table is one array of slots of one
// word each, the key being each entry's own name: no entry of its own on the heap, no copy of
// the name. The keys are short, so a plain FNV hash beats the general one of QHash; a name is
// looked up in several scopes in turn, by a view of the folded name. The hash is not kept: its
// top bits ride in the bits of the slot's address that are always zero (where the addresses
// leave them so), which settles nearly every other name without comparing, and a larger table
// computes it again from the names.
class SymbolMap {
public:
    NameRef value(QStringView key) const;
    bool contains(QStringView key) const { return bool(value(key)); }
    // key: the folded name of n; an entry of that key is replaced.
    void insert(QStringView key, NameRef n);
    // Empties the table and keeps its room for the next routine's names.
    void clear();

private:
    // The bits of an address in user space on 64-bit systems.
    static constexpr quintptr kAddressMask = quintptr(0x0000FFFFFFFFFFFFULL);
    std::vector<quintptr> FSlots;  // a power of two of them, or none
    size_t FCount = 0;
    bool FWide = false;  // an address needs the top bits: no hash in them then

    static size_t HashOf(QStringView key);
    // HashOf(the folded name).
    static size_t HashOfName(const QString& name);
    quintptr Tag(size_t hash) const { return FWide ? 0 : quintptr(hash) & ~kAddressMask; }
    NameRef At(quintptr slot) const { return NameRef::FromBits(FWide ? slot : slot & kAddressMask); }
    void Grow();
};

// The symbols of one scope, made in blocks that stay put: none of them moves, and emptied
// blocks are used again (one scope serves every routine's locals in turn).
class SymbolStore {
public:
    SymbolStore() = default;
    SymbolStore(const SymbolStore&) = delete;
    SymbolStore& operator=(const SymbolStore&) = delete;

    // A symbol in its first state.
    Symbol& emplace_back();
    // Every symbol gone; the blocks are kept.
    void clear();
    // In the order made.
    template <typename F>
    void ForEach(F&& f) const
    {
        for (size_t i = 0; i < FUsed; ++i)
            f(FBlocks[i / kBlock][i % kBlock]);
    }

private:
    static constexpr size_t kBlock = 64;
    std::vector<std::unique_ptr<Symbol[]>> FBlocks;
    size_t FUsed = 0;
};

// One level of names: the System unit, the host's declarations, the script's globals, a
// routine's locals, or the members a with statement opens.
struct Scope {
    Scope* Parent = nullptr;
    SymbolMap Map;
    SymbolStore Owned;
    std::deque<std::vector<RoutineInfo*>> RoutineLists;  // of the names of several routines
    // A with scope: the record or object at a frame slot whose members are names here.
    const Type* WithType = nullptr;
    VarWhere WithWhere = VarWhere::Local;
    int WithOffset = -1;
    bool WithIsPointer = false;  // the slot holds the record's address
};

// What an expression turned out to be before it is used as a value.
struct Operand {
    enum Kind { None, Value, TypeRef, RoutineSet, Builtin, MethodSet, Property, Automation };
    Kind K = None;
    ExprP E;  // the value; for Methods and Property the object (null for TClass.Create)
    const Type* T = nullptr;
    std::vector<RoutineInfo*> Routines;
    Intrinsic Intr = Intrinsic::Length;
    std::vector<const TPSMethodDecl*> Methods;
    const TPSCompileTimeClass* Class = nullptr;
    const TPSPropertyDecl* Prop = nullptr;
    QString Name;
    SrcPos Pos;
};

class Checker {
public:
    Checker(TPSPascalCompiler& ACompiler, Program& AProgram, MessageList& AMessages);
    ~Checker();

    TypeStore& Types() { return *FProg.Types; }

    // Host declarations. Each returns null (and adds a message when report is set) on failure.
    RoutineInfo* DeclareHostRoutine(const AHeader& h);
    // hostTypes: the header is a host routine's, whose types count for the used-class list.
    std::shared_ptr<Signature> SignatureOf(const AHeader& h, bool hostTypes);
    // An earlier routine's signature equal to sig in every part (names too), or sig itself.
    std::shared_ptr<Signature> SharedSignature(std::shared_ptr<Signature> sig);
    const Type* ResolveTypeText(const AType& t, const QString& name);
    const Type* FindType(const QString& name) const;
    TPSCompileTimeClass* FindClass(const QString& name) const;
    TPSCompileTimeClass* AddClass(const QString& name, TPSCompileTimeClass* parent);
    Symbol* AddHostConst(const QString& name, const Type* t);
    // A global variable the host sets (by value, or through a pointer to its own memory).
    bool AddHostVar(const QString& name, const Type* t, bool pointer);
    void AddType(const QString& name, const Type* t);

    // The script; false after errors (in the message list).
    bool CheckProgram(const AProgram& prog);
    // The same in steps, as the parser reads the script: the units it uses, each global
    // declaration in turn, then the main block. Each is false after an error, and after an error
    // the later steps must not be taken.
    bool BeginProgram(const QStringList& uses, const std::vector<SrcPos>& usesPos);
    bool CheckGlobalDecl(const ADecl& d);
    bool EndProgram(const AStmt& main);
    // The engine's own declarations (System unit).
    void DeclareSystem();

    // Used by the System unit's declarations.
    RoutineInfo* AddNative(const QString& header, NativeFn fn);
    // A member implemented by the engine (not a name of its own).
    RoutineInfo* AddNativeMember(const QString& header, NativeFn fn);
    void AddBuiltin(const char* name, Intrinsic i);
    void AddConstInt(const QString& name, const Type* t, qint64 v);
    void AddConstStr(const QString& name, const QString& v);
    void AddAlias(const char* name, const Type* t);
    std::shared_ptr<Signature> ParseSignature(const QString& header, QString* name);
    // A System unit type from a declaration text ("(rfReplaceAll, rfIgnoreCase)").
    const Type* AddSystemType(const QString& name, const QString& text);

private:
    friend struct ScopeGuard;
    TPSPascalCompiler& FComp;
    Program& FProg;
    TypeStore& TS;
    MessageList& FMsgs;
    Scope FSystem, FHost, FGlobal, FLocals;
    Scope* FScope;
    RoutineInfo* FRoutine = nullptr;  // the routine being checked; null in the main block
    FrameLayout* FFrame = nullptr;    // where temporaries of the code being checked go
    int FLoops = 0;
    QHash<QString, int> FImportIndex;
    const Type* FArrayOfConst = nullptr;
    NodeArena* FOuterArena = nullptr;
    SourceMapScope FSourceScope;  // the nodes' positions go to the program's map
    // The parameter lists of the script's routines, one of each shape (see SharedSignature).
    std::unordered_multimap<size_t, std::shared_ptr<Signature>> FSignatures;

    // ---- messages ----
    [[noreturn]] void Fail(const SrcPos& pos, const QString& text);
    void Hint(const SrcPos& pos, const QString& text);
    void DebugClass(const QString& name);

    // ---- names ----
    static QString Key(const QString& name);
    NameRef Lookup(const QString& name, Scope** where = nullptr) const;
    Symbol* Declare(Scope& s, const QString& name, Symbol::Kind k, const SrcPos& pos, bool allowRedeclare = false);
    // Adds r to the routines of its name in s, where the name is declared for routines or not
    // at all. replaceSame: a routine of the same parameters is replaced by r (and true returned).
    bool AddRoutineName(Scope& s, RoutineInfo* r, bool replaceSame = false);

    // ---- types and constants ----
    const Type* ResolveType(const AType& t, const QString& name = QString());
    const Type* ResolveTypeName(const QString& name, const SrcPos& pos);
    const Type* ResolveParamType(const AType& t);
    std::shared_ptr<TypedValue> ConstValue(const AExpr& e, const Type* expected);
    qint64 ConstOrd(const AExpr& e, const Type** t = nullptr);
    ExprP Fold(ExprP e);

    // ---- declarations ----
    void CheckDecls(const std::vector<ADecl>& decls, bool global);
    void CheckDecls(const ADecl& d, bool global);
    void CheckConst(const AConstDecl& c, bool global);
    void CheckVar(const AVarDecl& v, bool global);
    void CheckRoutine(const ARoutine& r);
    RoutineInfo* DeclareScriptRoutine(const AHeader& h, std::shared_ptr<Signature> sig);
    int AddTemp(const Type* t);
    int AddBlock(const FrameLayout& layout);

    // ---- expressions ----
    Operand CheckOperand(const AExpr& e);
    ExprP CheckExpr(const AExpr& e, const Type* expected = nullptr);
    ExprP ToValue(Operand op, const Type* expected = nullptr);
    ExprP Coerce(ExprP e, const Type* target, const SrcPos& pos);
    // The cost of converting from to target (0 same type, higher for wider conversions); -1 when
    // impossible. Used to choose between overloads.
    int ConvertCost(const Expr& e, const Type* target) const;
    ExprP CheckBinary(const AExpr& e, const Type* expected);
    ExprP CheckUnary(const AExpr& e);
    ExprP CheckSetCons(const AExpr& e, const Type* expected);
    ExprP CheckCompare(Tok op, ExprP a, ExprP b, const SrcPos& pos);
    ExprP CheckArith(Tok op, ExprP a, ExprP b, const SrcPos& pos);
    ExprP CastTo(ExprP e, const Type* target, const SrcPos& pos);
    ExprP Addressable(ExprP e);
    std::vector<const Expr*> PinsOf(const Expr& e) const;
    const Type* IntResultType(const Type* a, const Type* b) const;

    // ---- members and calls ----
    Operand MemberOf(Operand base, const QString& name, const SrcPos& pos);
    Operand IndexOf(Operand base, const AExpr& e);
    ExprP CallOperand(Operand callee, const std::vector<const AExpr*>& args, const SrcPos& pos, StmtP* asStmt);
    ExprP CallRoutines(const std::vector<RoutineInfo*>& cands, const std::vector<const AExpr*>& args, const SrcPos& pos);
    ExprP CallMethod(Operand m, const std::vector<const AExpr*>& args, const SrcPos& pos);
    ExprP CallBuiltin(Intrinsic i, const std::vector<const AExpr*>& args, const SrcPos& pos, StmtP* asStmt);
    ExprP ReadProperty(Operand p, std::vector<const AExpr*> index, const SrcPos& pos);
    StmtP WriteProperty(Operand p, std::vector<const AExpr*> index, ExprP value, const SrcPos& pos);
    bool BuildArgs(const Signature& sig, const std::vector<const AExpr*>& args, std::vector<ArgSpec>& out,
                   const SrcPos& pos, bool report, int* cost);
    int ImportFor(ImportDecl::Kind k, const TPSCompileTimeClass* cls, const QString& name,
                  std::shared_ptr<Signature> sig, const void* key);
    ExprP CallOf(RoutineInfo* r, std::vector<ArgSpec> args, const SrcPos& pos);

    // ---- statements ----
    StmtP CheckStmt(const AStmt& s);
    StmtP CheckStmtList(const std::vector<AStmtP>& list, const SrcPos& pos);
    StmtP CheckAssign(const AStmt& s);
    StmtP CheckFor(const AStmt& s);
    StmtP CheckCase(const AStmt& s);
    StmtP CheckWith(const AStmt& s);
    StmtP CheckTry(const AStmt& s);
    StmtP CheckExprStmt(const AStmt& s);
    ExprP Condition(const AExpr& e);
};

}  // namespace vt::script
