#pragma once
// The syntax tree the parser builds: what was written, with positions, before any name or type is
// looked up. The checker turns it into the resolved tree the runner executes.

#include "platform/script/srcpos.h"
#include "platform/script/token.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace vt::script {

// Memory for the syntax tree's nodes. A script's tree lives one global declaration at a time and
// is made of many small nodes that die together, over and over: while a compile reads its script
// (AstPoolScope), the nodes its parser makes are cut from the compile's own blocks and their
// memory is kept for the next declaration's nodes, instead of each going through the heap. Nodes
// made otherwise (host declaration texts, which may be kept for later compiles) come from the
// heap.
struct AstMemory {
    static void* New(size_t size);
    static void Delete(void* p, size_t size) noexcept;
};

// The compile's blocks for its script's syntax tree, for the scope of the compile; every node
// made from them must be gone before the scope ends.
class AstPoolScope {
public:
    AstPoolScope();
    ~AstPoolScope();
    AstPoolScope(const AstPoolScope&) = delete;
    AstPoolScope& operator=(const AstPoolScope&) = delete;

    struct Pool;

    // Nodes made until Pause ends (the script's declarations are being checked, and host texts
    // may be parsed meanwhile) come from the heap.
    class Pause {
    public:
        Pause();
        ~Pause();
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;

    private:
        bool FSaved;
    };

private:
    std::unique_ptr<Pool> FPool;
    Pool* FOuter;
};
#define VT_AST_MEMORY                                                                              \
    static void* operator new(size_t size) { return AstMemory::New(size); }                        \
    static void operator delete(void* p, size_t size) noexcept { AstMemory::Delete(p, size); }

struct AType;
struct AExpr;
struct AStmt;
using ATypeP = std::unique_ptr<AType>;
using AExprP = std::unique_ptr<AExpr>;
using AStmtP = std::unique_ptr<AStmt>;

// A type as written.
struct AType {
    enum Kind {
        Named,       // Name
        Enum,        // (a, b, c)
        Subrange,    // Lo .. Hi
        Set,         // set of Elem
        StaticArray, // array[Ranges] of Elem
        DynArray,    // array of Elem
        ArrayOfConst,// array of const (open array parameters only)
        Record,      // record Fields end
        Proc,        // procedure(...) / function(...): R [of object]
    };
    VT_AST_MEMORY
    Kind K = Named;
    SrcPos Pos;
    QString Name;                   // Named
    QStringList Names;              // Enum values
    std::vector<SrcPos> NamePos;    // Enum value positions
    AExprP Lo, Hi;                  // Subrange
    std::vector<ATypeP> Ranges;     // StaticArray index types (Subrange or Named)
    ATypeP Elem;                    // Set, arrays
    struct Field {
        QStringList Names;
        std::vector<SrcPos> NamePos;
        ATypeP Type;
    };
    std::vector<Field> Fields;      // Record
    std::shared_ptr<struct AHeader> Sig;  // Proc
};

enum class ParamMode : quint8 { Value, Const, Var, Out };

struct AParam {
    QStringList Names;
    std::vector<SrcPos> NamePos;
    ParamMode Mode = ParamMode::Value;
    ATypeP Type;       // none for an untyped var/const parameter
    AExprP Default;    // default value
};

// A routine header: procedure, function, constructor or destructor, with its directives.
struct AHeader {
    enum Kind { Procedure, Function, Constructor, Destructor };
    Kind K = Procedure;
    SrcPos Pos;
    QString Name;
    SrcPos NamePos;
    std::vector<AParam> Params;
    ATypeP Result;
    bool OfObject = false;  // procedural types
    bool Overload = false;
    bool Forward = false;
    bool External = false;
    QString ExternalLib;     // external 'lib' or the part after '@' of 'name@lib'
    QString ExternalName;    // the library's name of the routine
    QString CallConv;        // stdcall, cdecl, register, pascal, safecall
};

struct AExpr {
    enum Kind {
        IntLit, RealLit, StrLit, Nil,
        Ident,      // identifier
        Member,     // Kids[0].Name
        Index,      // Kids[0][Kids[1..]]
        Call,       // Kids[0](Kids[1..]); HasParens for f()
        Unary,      // Op Kids[0]: Minus, Plus, KwNot, At
        Binary,     // Kids[0] Op Kids[1]
        SetCons,    // [Kids], elements may be Range
        Range,      // Kids[0] .. Kids[1] inside a set constructor or case label
        Deref,      // Kids[0]^
        ArrayConst, // (Kids) in a typed constant
        RecordConst,// (Name: Kids; ...) in a typed constant; field names in Names
        Inherited,  // inherited [Name]
    };
    VT_AST_MEMORY
    Kind K = Ident;
    SrcPos Pos;
    Tok Op = Tok::Eof;
    QString Name;
    QStringList Names;
    qint64 Int = 0;
    bool IntIsUnsigned = false;
    double Real = 0;
    QString Str;
    bool HasParens = false;
    int Depth = 1;  // height of this subtree, bounded by the parser
    std::vector<AExprP> Kids;
};

struct ACaseArm {
    std::vector<AExprP> Labels;  // values or Ranges
    AStmtP Body;
};

struct AHandler {
    QString VarName;   // on VarName: TypeName do
    QString TypeName;  // on TypeName do (VarName empty)
    SrcPos Pos;
    AStmtP Body;
};

struct AStmt {
    enum Kind {
        Empty, Compound, Assign, Expr, If, Case, For, While, Repeat, With, TryExcept, TryFinally,
        Raise, Break, Continue, Exit,
    };
    VT_AST_MEMORY
    Kind K = Empty;
    SrcPos Pos;
    std::vector<AStmtP> Body;     // Compound, Repeat, Try parts, handler else
    AExprP Target;                // Assign target, For variable
    AExprP Value;                 // Assign value, If/While/Repeat condition, Case selector, For start,
                                  // Raise object, Exit value, Expr statement
    AExprP Value2;                // For end; Raise "at"
    bool Downto = false;
    AStmtP Then, Else;            // If; For/While/With body in Then
    std::vector<ACaseArm> Arms;   // Case
    std::vector<AStmtP> ElseBody; // Case else; except-else
    std::vector<AExprP> WithObjs; // With
    std::vector<AHandler> Handlers;
    bool BareExcept = false;      // except without "on" handlers: Body2 is the handler
    std::vector<AStmtP> Body2;    // except or finally part
};

struct AConstDecl {
    QString Name;
    SrcPos Pos;
    ATypeP Type;   // typed constant
    AExprP Value;
};

struct ATypeDecl {
    QString Name;
    SrcPos Pos;
    ATypeP Type;
};

struct AVarDecl {
    QStringList Names;
    std::vector<SrcPos> NamePos;
    ATypeP Type;
    AExprP Init;
};

struct ARoutine;

// One declaration of a declaration part, in the order written.
struct ADecl {
    enum Kind { Const, Type, Var, Routine };
    Kind K = Const;
    std::unique_ptr<AConstDecl> ConstD;
    std::unique_ptr<ATypeDecl> TypeD;
    std::unique_ptr<AVarDecl> VarD;
    std::unique_ptr<ARoutine> RoutineD;
};

struct ARoutine {
    std::shared_ptr<AHeader> Header;
    std::vector<ADecl> Decls;  // local constants, types and variables
    AStmtP Body;               // begin ... end; none for forward and external declarations
};

#undef VT_AST_MEMORY

struct AProgram {
    QString Name;
    QStringList Uses;
    std::vector<SrcPos> UsesPos;
    std::vector<ADecl> Decls;
    AStmtP Main;
};

}  // namespace vt::script
