#pragma once
// TPSExec: runs a compiled program. The host binds the routines the script calls by name (to C++
// callables or to methods of one object), registers the run-time side of its classes in the class
// importer (property helper pairs, constructors, methods), hands variables their values or its own
// memory, runs the main block, and calls script procedures: by name with Variant arguments, or
// through a method value the way an event of a host object does (with the event rules: errors
// reach the caller prefixed, an abort ends quietly, an error without an exception object goes to
// OnExceptionAs). The host may stop a run from any thread, or give it a time limit.

#include "platform/script/callcontext.h"
#include "platform/script/engineglobals.h"
#include "platform/script/scripterror.h"

#include "platform/rtl/variant.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

namespace vt::script {

class Program;
class Runner;
struct RoutineInfo;

// The run-time side of one host class.
class TPSRuntimeClass {
public:
    explicit TPSRuntimeClass(const QString& AName) : FName(AName) {}
    const QString& ClassName() const { return FName; }

    void RegisterConstructor(const QString& AName, TPSNativeProc AProc);
    void RegisterMethod(const QString& AName, TPSNativeProc AProc);
    // A property's reader and writer (either may be empty); both are procedures whose context's
    // Result (read) or Param(0) (write) is the value, and whose further parameters are the index.
    void RegisterPropertyHelper(TPSNativeProc ARead, TPSNativeProc AWrite, const QString& AName);

    // The method or property reader of that name may be called on nil (it answers for a nil
    // object itself); every other member raises the engine's nil-object error first.
    void AllowNilSelf(const QString& AName);
    bool NilSelfAllowed(const QString& AName) const;

    const TPSNativeProc* FindConstructor(const QString& AName) const;
    const TPSNativeProc* FindMethod(const QString& AName) const;
    const TPSNativeProc* FindPropertyRead(const QString& AName) const;
    const TPSNativeProc* FindPropertyWrite(const QString& AName) const;

    // The C++ type of the class's objects that are not QObjects (how their class is told).
    const std::type_info* CppType = nullptr;

private:
    QString FName;
    QHash<QString, TPSNativeProc> FConstructors, FMethods, FReaders, FWriters;
    QSet<QString> FNilSelf;
};

class TPSRuntimeClassImporter {
public:
    // The class of that name, made when new.
    TPSRuntimeClass* Add(const QString& AClassName);
    template <typename T>
    TPSRuntimeClass* Add(const QString& AClassName)
    {
        TPSRuntimeClass* c = Add(AClassName);
        c->CppType = &typeid(T);
        return c;
    }
    TPSRuntimeClass* FindClass(const QString& AClassName) const;
    const TPSRuntimeClass* FindByCppType(const std::type_info& AType) const;
    void Clear();

private:
    std::vector<std::unique_ptr<TPSRuntimeClass>> FClasses;
    QHash<QString, TPSRuntimeClass*> FIndex;
};

// A script procedure as a method value: Code names the procedure, Data the executor. Both are
// null for none. It stays safe to call after the executor is gone or has loaded another program
// (nothing runs then).
struct TPSMethod {
    const RoutineInfo* Code = nullptr;
    class TPSExec* Data = nullptr;
    std::weak_ptr<void> Life;
    bool IsAssigned() const { return Code && Data; }
};

class TPSExec {
public:
    TPSExec();
    ~TPSExec();
    TPSExec(const TPSExec&) = delete;
    TPSExec& operator=(const TPSExec&) = delete;

    // ---- bindings, before LoadData ----
    // The host routine a script names AName (any case).
    void RegisterFunctionName(const QString& AName, TPSNativeProc AProc);
    TPSRuntimeClassImporter& ClassImporter() { return FImporter; }

    // Takes a compiled program and binds its calls; false when a binding is missing
    // (ExceptionString names it).
    bool LoadData(std::shared_ptr<Program> AProgram);
    // Runs the main block (the first run also sets typed constants and initialised variables);
    // false when it ends with an error, which the Exception* members then describe.
    bool RunScript();
    // Forgets the program and the last error.
    void Clear();

    // ---- variables ----
    bool SetVarInt(const QString& AName, qint64 AValue);
    bool SetVarFloat(const QString& AName, double AValue);
    bool SetVarString(const QString& AName, const QString& AValue);
    bool SetVarVariant(const QString& AName, const Variant& AValue);
    bool SetVarObject(const QString& AName, const TScriptRef& AValue);
    // A pointer variable on the host's memory: the base-type code must describe the memory
    // (btU8 bool, btS16 qint16, btS32 qint32, btSingle float, btDouble/btExtended double,
    // btString/btUnicodeString/btWideString QString, btPointer void*, btVariant Variant, btS64
    // qint64) and fit the variable's declared type.
    bool SetPointerToData(const QString& AName, void* AData, TPSBaseType ABase);
    // The global variable's value in place; invalid when there is none (or a pointer variable is
    // not bound).
    TPSValueRef GetVar(const QString& AName);

    // ---- calling script procedures ----
    // The script procedure as a method value; unassigned when there is none.
    TPSMethod GetProcAsMethod(const QString& AName);
    // Calls the procedure with the arguments converted to its parameter types; its result as a
    // Variant (Unassigned for a procedure). Errors are raised as they are.
    Variant RunProc(const QString& AName, const QList<Variant>& AArgs);
    // Calls a method value the way an event handler is called (see the class comment).
    static Variant CallMethod(const TPSMethod& AMethod, const QList<Variant>& AArgs);
    // The same, with the new values of the procedure's var parameters written back into AArgs.
    static Variant CallMethodVar(const TPSMethod& AMethod, QList<Variant>& AArgs);
    // A procedure value of this executor's script (an event property's value a script wrote)
    // as a method value; unassigned for nil or a routine that is not the script's.
    TPSMethod MethodOf(const TPSValueRef& AValue);
    // Stores a method value into a procedure value (an event property a script reads).
    void SetMethod(const TPSValueRef& AValue, const TPSMethod& AMethod);

    // The object that holds this executor (the script host): scripts may not free it, nor what
    // would free it, while any of its script runs. Null: none.
    void SetKeptWhileRunning(const QObject* AObject) { FKeptWhileRunning = AObject; }

    // Errors the event rules cannot raise: "Class.Member: text".
    std::function<void(const QString& AExceptText)> OnExceptionAs;

    // ---- stopping ----
    // Ends the run in progress at its next loop turn or call; from any thread.
    void Stop();
    // Runs that last longer end as if stopped (0: no limit).
    void SetTimeLimit(qint64 AMilliseconds);

    // ---- for test harnesses ----
    // From now on every object that a constructor called by the script makes is added to
    // AObjects (a reference each), so that a harness can tell what its runs made from what the
    // engine holds; null stops it. The engine itself never frees what a script leaves behind.
    void TrackConstructedObjects(std::vector<TScriptRef>* AObjects);

    // ---- the last error ----
    TPSError ExceptionCode() const { return FErrorCode; }
    QString ExceptionString() const { return FErrorText; }
    quint32 ExceptionRow() const { return quint32(FErrorPos.Row); }
    quint32 ExceptionCol() const { return quint32(FErrorPos.Col); }
    quint32 ExceptionPos() const { return quint32(FErrorPos.Pos); }
    QString ExceptionModule() const;
    // The exception the last run ended with (its own class); null for none.
    const Exception* ExceptionObject() const { return FErrorObject.get(); }
    // "[Runtime Error] Module(Row:Col): text"; empty without an error.
    QString LastErrorText() const;

    Runner& GetRunner() { return *FRunner; }
    const Program* GetProgram() const { return FProg.get(); }

private:
    std::unique_ptr<Runner> FRunner;
    std::shared_ptr<Program> FProg;
    TPSRuntimeClassImporter FImporter;
    QHash<QString, TPSNativeProc> FFunctions;
    std::vector<std::unique_ptr<TPSExternalProcRec>> FRecs;
    std::unique_ptr<quint8[]> FGlobals;
    std::shared_ptr<int> FLife;
    bool FInitDone = false;
    TPSError FErrorCode = erNoError;
    QString FErrorText;
    SrcPos FErrorPos;
    std::unique_ptr<Exception> FErrorObject;
    const QObject* FKeptWhileRunning = nullptr;

    void ReleaseGlobals();
    // Drops the bindings' records, and CurrentExternalProc when it names one of them.
    void ForgetRecords();
    void SetError(TPSError code, const QString& text, const SrcPos& pos);
    // Runs a script routine; with AVarOut, the var parameters' new values go back into it.
    Variant Invoke(const RoutineInfo* r, const QList<Variant>& args, QList<Variant>* AVarOut = nullptr);
};

// A Variant that carries a script-held object (by address), for RunProc and CallMethod.
Variant VariantOf(const TScriptRef& AObject);

}  // namespace vt::script
