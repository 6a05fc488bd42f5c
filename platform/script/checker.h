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

// The routines of one name, in the order declared: nearly always one, which is kept in place.
class RoutineList {
public:
    RoutineList() = default;
    RoutineList(const RoutineList&) = delete;
    RoutineList& operator=(const RoutineList&) = delete;
    RoutineList(RoutineList&& o) noexcept : FOne(o.FOne), FMore(std::move(o.FMore)) { o.FOne = nullptr; }
    RoutineList& operator=(RoutineList&& o) noexcept
    {
        FOne = o.FOne;
        FMore = std::move(o.FMore);
        o.FOne = nullptr;
        return *this;
    }

    void push_back(RoutineInfo* r)
    {
        if (!FOne && !FMore) {
            FOne = r;
            return;
        }
        if (!FMore) {
            FMore = std::make_unique<std::vector<RoutineInfo*>>(1, FOne);
            FOne = nullptr;
        }
        FMore->push_back(r);
    }
    RoutineInfo** begin() { return FMore ? FMore->data() : &FOne; }
    RoutineInfo** end() { return FMore ? FMore->data() + FMore->size() : &FOne + (FOne ? 1 : 0); }
    RoutineInfo* const* begin() const { return FMore ? FMore->data() : &FOne; }
    RoutineInfo* const* end() const { return FMore ? FMore->data() + FMore->size() : &FOne + (FOne ? 1 : 0); }

private:
    RoutineInfo* FOne = nullptr;
    std::unique_ptr<std::vector<RoutineInfo*>> FMore;  // two or more
};

// A script declares a name for every routine, parameter and variable: the members are ordered
// to leave no padding.
struct Symbol {
    enum Kind : quint8 { Const, TypeName, Var, RoutineSet, Builtin };
    QString Name;
    const Type* T = nullptr;
    std::shared_ptr<TypedValue> Value;  // Const
    RoutineList Routines;
    SrcPos Pos;
    int Offset = -1;
    int Uses = 0;
    Kind K = Const;
    VarWhere Where = VarWhere::Global;  // Var
    bool ReadOnly = false;
    bool IsResult = false;
    bool Local = false;
    Intrinsic Intr = Intrinsic::Length;
};

// Names to symbols, by the name folded to upper case (Checker::Key). A script of thousands of
// routines has as many global names, so the table is one array of slots with the symbols in
// it, the key being each symbol's own name: no entry of its own on the heap, no copy of the name.
// The keys are short, so a plain FNV hash beats the general one of QHash; a name is looked up
// in several scopes in turn, by a view of the folded name.
class SymbolMap {
public:
    Symbol* value(QStringView key) const;
    bool contains(QStringView key) const { return value(key) != nullptr; }
    // key: the folded name of s.
    void insert(QStringView key, Symbol* s);
    // Empties the table and keeps its room for the next routine's names.
    void clear();

private:
    struct Slot {
        Symbol* S;
        size_t Hash;
    };
    std::vector<Slot> FSlots;  // a power of two of them, or none
    size_t FCount = 0;

    static size_t HashOf(QStringView key);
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
    Symbol* Lookup(const QString& name, Scope** where = nullptr) const;
    Symbol* Declare(Scope& s, const QString& name, Symbol::Kind k, const SrcPos& pos, bool allowRedeclare = false);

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
