#pragma once
// TVtPascalScript: the component through which a form or module runs a user script. It owns a
// script engine, declares the framework's classes and the host's libraries to its compiler and
// binds them at run time, compiles a script made of declarations and procedures after rewriting
// its own directives ({$FilePath}, {$fileexists(...)}, {$CompFinder ...}), hands the owner's
// variables to it, and runs its procedures as event handlers, one-shot timers or deferred calls.
// The hosts of a process find each other to exchange messages and share one key-value store.
//
// Deferred work goes through the host's hidden window, which receives window message 5142
// (LParam 1: free the base component; 2: run the posted procedure WParam names; 3: WMessage with
// WParam). The window and the timers belong to the host: what is still pending when the host is
// destroyed is dropped, so nothing ever reaches a destroyed host. Main thread only.

#include "platform/rtl/stringlist.h"
#include "platform/rtl/variant.h"
#include "platform/rtti/objectref.h"
#include "platform/script/scriptref.h"
#include "platform/vcl/timer.h"
#include "platform/vcl/windowhandle.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace vt::rtti {
class TRttiClass;
}

namespace vt::script {
class TPSExec;
class TPSPascalCompiler;
class TPSRuntimeClassImporter;
class TPSScript;
}  // namespace vt::script

namespace vt {

class TVtCalcHelperEvent;
class TVtGenelCmp;
class TVtPascalScript;

// The kind of value a variable hands to scripts.
enum TVType { VtObject, VtString, VtInteger, VtInt64, VtExtended, VtPointer };

// What a compile gave: Compile is set when the script compiled and its main block ran; HataMsg
// holds the error texts, and Pos, Row and Col place the last compiler error.
struct TCompileResult {
    bool Compile = false;
    QString HataMsg;
    quint32 Pos = 0;
    quint32 Row = 0;
    quint32 Col = 0;
};

// One variable the owner hands to its scripts.
class TVariable {
public:
    QString Name;
    TVType VariableType = VtString;
    Variant DefValue;
    // The object of a VtObject variable (not owned).
    rtti::TObjectRef DefValueObject;
    QString ObjectClassName;
    // The owner's memory a VtPointer variable reads and writes, of the engine's base type
    // PointerDataType.
    void* Data = nullptr;
    quint8 PointerDataType = 0;
};

// One form-variable directive of the last compile; the names are lower case.
class TVtFormVariable {
public:
    QString FullText;
    QString FormName;
    QString CompName;
    QString VarName;
    QString CompClassName;
    // The directive's place among the script's directives, from 1.
    int ID = 0;
};

enum TPSOpT { opConst, opVar, opProcedure, opFunction, opType };

// One declaration the compiler knew, for a script editor (debug mode).
class TPSOperation {
public:
    TPSOpT OpType = opConst;
    QString ConstName;
    QString ConstType;
    QString FClassName;
    QString VarName;
    QString VarType;
    QString MethodName;
    QString MethodParams;
    QString ResultType;
};

// One entry of the store all hosts share. The object is not owned; held as scripts hold objects,
// so that one freed since reads as nil.
class TGlobalStore {
public:
    Variant StoreKey;
    Variant StoreValue;
    script::TScriptRef StoreObject;
};

// A one-shot timer of ExecTimerEvent: it runs the script procedure EventName once.
class TMyTimer : public vcl::TTimer {
    Q_OBJECT
public:
    using vcl::TTimer::TTimer;
    QString EventName;
};

using TScriptCompImport = std::function<void(script::TPSScript& Sender, script::TPSPascalCompiler& x)>;
using TScriptExecImport =
    std::function<void(script::TPSScript& Sender, script::TPSExec& se, script::TPSRuntimeClassImporter& x)>;
using TPSOnExceptionAs = std::function<void(const QString& AExceptText)>;
using TWMessageEvent = std::function<void(int AValue)>;
using TScriptMessage = std::function<void(const QString& ASenderClassName, const QString& AMessage, qint64 AParam,
                                          const rtti::TObjectRef& AObject)>;

class TVtPascalScript : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool RegisterAllClass READ RegisterAllClass WRITE SetRegisterAllClass)
    Q_PROPERTY(bool DebugMode READ DebugMode WRITE SetDebugMode)
    Q_PROPERTY(QString UniqueID READ UniqueID WRITE SetUniqueID)

public:
    // The message of the hidden window.
    enum : quint32 { WM_VT_SCRIPTHOST = 5142 };

    // A host with its engine and hidden window, known to the other hosts of the process.
    explicit TVtPascalScript(QObject* AOwner = nullptr);
    // Drops pending timers and posted calls, leaves the hosts' list, frees the engine.
    ~TVtPascalScript() override;

    // --- published properties -----------------------------------------------------------------
    // Called after the host's own compile-time and run-time registration.
    TScriptCompImport OnScriptCompImport;
    TScriptExecImport OnScriptExecImport;
    // Errors of script event handlers that have no exception object ("Class.Member: text").
    TPSOnExceptionAs OnException;
    // Declare and import every global class of the script generator.
    bool RegisterAllClass() const { return FRegisterAllClass; }
    void SetRegisterAllClass(bool AValue) { FRegisterAllClass = AValue; }
    // Collect the classes a script uses and the declarations the compiler knew.
    bool DebugMode() const { return FDebugMode; }
    void SetDebugMode(bool AValue) { FDebugMode = AValue; }
    // The used-class list: names after a debug compile's run, then their name hashes; given to
    // later compiles, it limits the global classes to those listed. Writing copies the lines.
    TStringList* AllClassListHash() { return &FAllClassListHash; }
    void SetAllClassListHash(const TStringList* AValue);
    // The host's name for messages between hosts, kept upper case (ASCII letters, after the text
    // passed the ANSI code page).
    QString UniqueID() const { return FUniqueID; }
    void SetUniqueID(const QString& AValue);

    // --- public fields ------------------------------------------------------------------------
    // The hidden window's handle.
    vcl::HWND FHWnd = 0;
    // Called for message 5142 with LParam 3, with its WParam.
    TWMessageEvent WMessage;
    // The script's procedure "ScriptMessage", bound after each successful compile.
    TScriptMessage ScriptMessage;
    // Variables handed to scripts: the defaults (emptied at every compile) and the owner's.
    std::vector<std::unique_ptr<TVariable>> FDefVariableList;
    std::vector<std::unique_ptr<TVariable>> FVariableList;
    // Declarations the compiler knew (debug mode).
    std::vector<std::unique_ptr<TPSOperation>> FOperationList;
    // The form-variable directives of the last compile.
    std::vector<std::unique_ptr<TVtFormVariable>> FVtFormVariableList;
    // Classes declared and imported one by one.
    QList<const rtti::TRttiClass*> RegisterClassList;

    // --- the owner's operations ---------------------------------------------------------------
    // The helper component the host works with (nullptr: the process-wide one), and a component
    // FreeMessageBaseComponent frees.
    void SetComponent(TVtGenelCmp* AVtGenel, QObject* ABaseComponent);
    // Compiles the script (declarations and procedures; the host adds the empty main block) and
    // runs its main block. With "notcompile.txt" in the program folder nothing happens and the
    // result says not compiled.
    TCompileResult Compile(const QString& AScript);
    // A variable of a simple kind (VtString, VtInteger, VtInt64, VtExtended) with its value.
    TVariable* AddVariable(const QString& AName, TVType AType, const Variant& ADefValue);
    // An object variable of the class AObjectClassName (skipped when scripts do not know it).
    TVariable* AddVariableObject(const QString& AName, const QString& AObjectClassName, const rtti::TObjectRef& ADefValue);
    // A variable on the owner's memory; the script reads and writes AData directly. The type
    // follows the pointer: Boolean, SmallInt, Integer, Single, Double (Extended with btExtended),
    // String (WideString with btWideString), Pointer, Variant, Int64.
    TVariable* AddVariablePointer(const QString& AName, bool* AData);
    TVariable* AddVariablePointer(const QString& AName, qint16* AData);
    TVariable* AddVariablePointer(const QString& AName, qint32* AData);
    TVariable* AddVariablePointer(const QString& AName, float* AData);
    TVariable* AddVariablePointer(const QString& AName, double* AData, bool AExtended = false);
    TVariable* AddVariablePointer(const QString& AName, QString* AData, bool AWideString = false);
    TVariable* AddVariablePointer(const QString& AName, void** AData);
    TVariable* AddVariablePointer(const QString& AName, Variant* AData);
    TVariable* AddVariablePointer(const QString& AName, qint64* AData);
    // Forgets the owner's variables, or the default ones.
    void ClearVariable();
    void DefaultVaraibleYukle();
    // Gives the script's form variables the components AComponent owns: for each directive whose
    // form is AComponent (by name or class name) or ACompName. Returns AComponent.
    QObject* ComponentToGlobalVariable(QObject* AComponent, const QString& ACompName);
    // The script engine (for the function library's bindings).
    script::TPSScript& PSScript() { return *FPSScript; }
    // The helper component in use: the one given to SetComponent, else the process-wide one.
    TVtGenelCmp* VtGenel() const;

    // --- events, timers and deferred calls ----------------------------------------------------
    // Stores the script procedure AMethod in AObject's published event AEventName; every failure
    // is logged and swallowed.
    void SetEventMethod(rtti::TObjectRef AObject, const QString& AEventName, const QString& AMethod);
    // The handler in AObject's published event AMethodName, or without an object the script
    // procedure of that name, as a new event record the caller owns; nullptr when there is none.
    TVtCalcHelperEvent* GetEvent(rtti::TObjectRef AObject, const QString& AMethodName);
    // Puts the record's handler back into its object's event.
    void RestoreEvent(TVtCalcHelperEvent* AVtCalcHelperEvent);
    // Runs a handler or method (AObject an event record, or an object's event or method of that
    // name) or, without an object, the script procedure. An Integer that is a live _Pobject box's
    // handle, or the box's argument (TToIntClass::AsArgument), stands for its content and the box
    // is freed; any other number stays a number. Errors are logged and give an unassigned result.
    Variant ExecEvent(rtti::TObjectRef AObject, const QString& AMethodName, const QList<Variant>& AParams);
    // ExecEvent with the script function's result read as the type kind AReturnTypeKind (22 and
    // the enumeration kind give a Boolean).
    Variant ExecEvent1(rtti::TObjectRef AObject, const QString& AMethodName, const QList<Variant>& AParams,
                       int AReturnTypeKind);
    // True when AObject publishes a property of that name; its handler, when one is set, runs with
    // the host as Sender.
    bool ExecNotifyEvent(rtti::TObjectRef AObject, const QString& AMethodName);
    // Runs the script procedure later, from the hidden window, with ASender as its Sender.
    void PostMessageCalcEvent(const QString& AEventName, rtti::TObjectRef ASender);
    // Runs the script procedure once, AInterval milliseconds from now.
    void ExecTimerEvent(int AInterval, const QString& AEventName);
    // Frees the base component later, from the hidden window.
    void FreeMessageBaseComponent();
    // The hidden window's handle.
    int Handle() const { return int(FHWnd); }

    // --- between hosts ------------------------------------------------------------------------
    // Calls ScriptMessage of every other host (of those whose UniqueID is AReceiverClassName,
    // unless it is blank) with this host's UniqueID; the number of hosts called.
    int SendScriptMessage(const QString& AReceiverClassName, const QString& AMessage, int AParam,
                          rtti::TObjectRef AObject);
    // The store all hosts share. Keys match by Variant equality; a key that cannot be compared
    // with an entry's key (a number and a text that is none) raises EVariantError, and the store
    // stays as it was. Add replaces the first match or appends; its index.
    int GlobalStoreAdd(const Variant& AKey, const Variant& AValue, rtti::TObjectRef AObject);
    bool GlobalStoreExists(const Variant& AKey) const;
    Variant GlobalStoreGetValue(const Variant& AKey) const;
    rtti::TObjectRef GlobalStoreGetObject(const Variant& AKey) const;
    bool GlobalStoreDelete(const Variant& AKey);
    void GlobalStoreClear();
    // The entries, in the order added.
    static const std::vector<std::unique_ptr<TGlobalStore>>& GlobalStore();

    // The rights check scripts ask: this system keeps no named rights, so every right is held.
    bool YetkiKontrol(const QString& YetkiAdi, bool YetkiliyiDahilEt) const;

private:
    class TScriptWindow;
    struct TPostedCall;

    // Compile steps.
    QString PreprocessDirectives(const QString& AText) const;
    QString ScanFormVariables(const QString& AText);
    void CollectCompileErrors(TCompileResult& AResult) const;
    void ReduceUsedClassList();
    void CollectDeclarations(const script::TPSPascalCompiler& AComp);
    // Engine events.
    void RegisterCompilerLibrary(script::TPSPascalCompiler& x);
    void RegisterRuntimeLibrary(script::TPSExec& se, script::TPSRuntimeClassImporter& x);
    void DeclareVariables(script::TPSScript& AScript);
    void SetVariables(script::TPSScript& AScript);
    void BindScriptMessage();
    TVariable* AddPointer(const QString& AName, void* AData, quint8 ABaseType);
    // The shared part of ExecEvent and ExecEvent1.
    Variant InvokeScriptEvent(const rtti::TObjectRef& AObject, const QString& AMethodName, const QList<Variant>& AParams,
                              int AReturnTypeKind);
    // Message 5142 of the hidden window.
    void WndProc(quintptr AWParam, qintptr ALParam);
    QString ProgramFolder() const;

    std::unique_ptr<script::TPSScript> FPSScript;
    QPointer<TVtGenelCmp> FVtGenel;
    bool FRegisterAllClass = false;
    bool FDebugMode = false;
    TStringList FAllClassListHash;
    QString FUniqueID;
    QPointer<QObject> FBaseComponent;
    TScriptWindow* FWindow = nullptr;
    QHash<quintptr, std::shared_ptr<TPostedCall>> FPostedCalls;
    quintptr FLastPostedCall = 0;
};

}  // namespace vt
