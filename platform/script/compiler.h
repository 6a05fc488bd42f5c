#pragma once
// TPSPascalCompiler: compiles a script to a program an executor runs. The host declares what
// scripts may use inside OnUses (called for the System unit and for each unit a script names):
// routines from header texts, types, classes, constants and variables. Messages (errors, warnings,
// hints) say what went wrong and where.

#include "platform/script/classes.h"
#include "platform/script/lexer.h"
#include "platform/script/messages.h"
#include "platform/script/types.h"

#include "platform/rtl/exception.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace vt {
class TStringList;
}

namespace vt::script {

class Checker;
class Program;
struct RoutineInfo;

// A declaration asked for outside OnUses, or a header text the compiler cannot read.
VT_DECLARE_EXCEPTION(EPSCompilerException, Exception);

// A constant the host declared; its value is set afterwards.
class TPSConstant {
public:
    TPSConstant(const Type* t, std::shared_ptr<TypedValue> v) : FType(t), FValue(std::move(v)) {}
    void SetInt(qint64 v);
    void SetUInt(quint64 v) { SetInt(qint64(v)); }
    void SetString(const QString& v);
    void SetExtended(double v);
    // A set constant from the names of its elements ("mbYes", "mbNo").
    bool SetSet(const QStringList& AElements);
    const Type* GetType() const { return FType; }

private:
    friend class TPSPascalCompiler;
    const Type* FType;
    std::shared_ptr<TypedValue> FValue;
    class TPSPascalCompiler* FCompiler = nullptr;
};

// What the host declared, for a script editor's list (debug mode).
struct TPSDeclaration {
    enum Kind { Routine, Constant, Variable, TypeDecl };
    Kind K = Routine;
    QString Name;
    QString TypeName;     // constant's, variable's or result type
    QStringList Params;   // "Name: Type" (or the bare name of an untyped parameter)
};

class TPSPascalCompiler {
public:
    TPSPascalCompiler();
    ~TPSPascalCompiler();
    TPSPascalCompiler(const TPSPascalCompiler&) = delete;
    TPSPascalCompiler& operator=(const TPSPascalCompiler&) = delete;

    // Called with "SYSTEM" before the script is read, then with each unit of its uses clause;
    // returning false makes the unit unknown.
    std::function<bool(TPSPascalCompiler& Sender, const QString& AUnitName)> OnUses;

    // Directives are read (on) or are comments (off).
    bool UsePreprocessor = true;
    QStringList Defines;
    // Reads the text of an {$I} directive; without it every include fails.
    TIncludeLoader OnNeedFile;
    // Routines of outside libraries ("external") may be declared; calling one is a run-time error.
    bool AllowExternalDeclarations = false;

    // Debug mode: the names of the types a script uses are collected in UsedClassListHash.
    bool DebugMode = false;
    TStringList* UsedClassListHash = nullptr;

    // Stores the debug flag and list, then compiles; true when the script compiled.
    bool Compile(const QString& AScript, bool ADebugMode = false, TStringList* AUsedClassListHash = nullptr);
    // Adds a type name to UsedClassListHash in debug mode (once; blank names are ignored).
    void AddDebugClassList(const QString& AClassName);

    // The compiled program (null until a compile succeeds).
    std::shared_ptr<Program> GetOutput() const { return FOutput; }
    int MsgCount() const;
    const TPSPascalCompilerMessage& Msg(int i) const;
    const QList<TPSPascalCompilerMessage>& Messages() const;

    // ---- declarations, inside OnUses only ----
    // A host routine from its header text; the second variant is for headers with open-array
    // parameters (both read the full header grammar).
    const RoutineInfo* AddFunction(const QString& AHeader);
    const RoutineInfo* AddDelphiFunction(const QString& AHeader);
    // A type of a base kind, or from a declaration text ("(a, b, c)", "set of TAlign", "String").
    const Type* AddType(const QString& AName, TPSBaseType ABase);
    const Type* AddTypeS(const QString& AName, const QString& ADecl);
    const Type* FindType(const QString& AName) const;
    // A class under a parent (null: under TObject); the existing class when the name is known.
    TPSCompileTimeClass* AddClassN(TPSCompileTimeClass* AParent, const QString& AName);
    TPSCompileTimeClass* FindClass(const QString& AName) const;
    // A constant of a named type; null for an unknown type.
    TPSConstant* AddConstant(const QString& AName, const QString& AType);
    // A global variable the host sets at run time (TPSExec::SetVar...).
    bool AddUsedVariable(const QString& AName, const QString& AType);
    // A global variable on the host's memory (TPSExec::SetPointerToData).
    bool AddUsedPtrVariable(const QString& AName, const QString& AType);
    // A plain global variable.
    bool AddVariable(const QString& AName, const QString& AType) { return AddUsedVariable(AName, AType); }

    // The host's declarations of the last compile, in the order made.
    const QList<TPSDeclaration>& Declarations() const { return FDeclarations; }

    // Internal: the checker while a compile runs.
    Checker* CurrentChecker() const { return FChecker; }
    bool InDeclarationPhase() const { return FDeclaring; }
    // Reads a header text (for class methods); null and the reason when it cannot.
    std::shared_ptr<Signature> ParseHeader(const QString& AText, QString* AName, QString* AError, bool* AIsConstructor);
    // Calls OnUses for a unit while declarations are allowed.
    bool CallUses(const QString& AUnit);

private:
    Checker* FChecker = nullptr;
    std::shared_ptr<Program> FOutput;
    MessageList FMsgs;
    bool FDeclaring = false;
    QList<TPSDeclaration> FDeclarations;
    std::vector<std::unique_ptr<TPSConstant>> FConstants;
    // The names added to UsedClassListHash since the script began to be read.
    QStringList* FDebugAdded = nullptr;

    void RequireDeclaring() const;
    bool CompileScript(const QString& AScript, Checker& checker);
    const RoutineInfo* DeclareFunction(const QString& AText);
};

}  // namespace vt::script
