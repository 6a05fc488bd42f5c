#pragma once
// TPSScript: the script component a host owns. It keeps the script text as lines, the compiler
// and the executor, and calls the host at the fixed points of a compile and a run: the run-time
// registration (OnExecImport), the compile-time registration (OnCompImport), the declaration of
// variables (OnCompile) and the setting of their values just before the main block runs
// (OnExecute).

#include "platform/script/compiler.h"
#include "platform/script/exec.h"

#include "platform/rtl/stringlist.h"

#include <functional>
#include <memory>

namespace vt::script {

class TPSScript {
public:
    TPSScript();
    ~TPSScript();
    TPSScript(const TPSScript&) = delete;
    TPSScript& operator=(const TPSScript&) = delete;

    // The script text, one line an item.
    TStringList Script;
    // Directives are read; without it they are comments and debug mode is off.
    bool UsePreProcessor = true;

    std::function<void(TPSScript& Sender, TPSPascalCompiler& x)> OnCompImport;
    std::function<void(TPSScript& Sender, TPSExec& se, TPSRuntimeClassImporter& x)> OnExecImport;
    std::function<void(TPSScript& Sender)> OnCompile;
    std::function<void(TPSScript& Sender)> OnExecute;
    // Passed on to the executor (see TPSExec::OnExceptionAs).
    std::function<void(const QString& AExceptText)> OnExceptionAs;

    // Resets the executor, registers the run-time side, compiles (registering the compile-time
    // side) and loads the program; true when all of it succeeded.
    bool Compile(bool ADebugMode = false, TStringList* AUsedClassListHash = nullptr);
    // Runs the main block after OnExecute; false on a run-time error.
    bool Execute();

    TPSPascalCompiler& Comp() { return *FComp; }
    TPSExec& Exec() { return *FExec; }
    int CompilerMessageCount() const { return FComp->MsgCount(); }
    const TPSPascalCompilerMessage& CompilerMessages(int i) const { return FComp->Msg(i); }
    // The executor's last error as text.
    QString ExecErrorToString() const { return FExec->LastErrorText(); }

    // The script procedure as a method value; unassigned when none.
    TPSMethod GetProcMethod(const QString& AName) { return FExec->GetProcAsMethod(AName); }
    bool SetVarToInstance(const QString& AName, const TScriptRef& AObject) { return FExec->SetVarObject(AName, AObject); }
    bool SetPointerToData(const QString& AName, void* AData, TPSBaseType ABase)
    {
        return FExec->SetPointerToData(AName, AData, ABase);
    }
    // Declares (inside OnCompile) a variable the host sets, or one on the host's memory.
    bool AddRegisteredVariable(const QString& AName, const QString& AType) { return FComp->AddUsedVariable(AName, AType); }
    bool AddRegisteredPTRVariable(const QString& AName, const QString& AType)
    {
        return FComp->AddUsedPtrVariable(AName, AType);
    }

private:
    std::unique_ptr<TPSPascalCompiler> FComp;
    std::unique_ptr<TPSExec> FExec;
};

}  // namespace vt::script
