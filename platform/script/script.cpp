#include "platform/script/script.h"

namespace vt::script {

TPSScript::TPSScript() : FComp(std::make_unique<TPSPascalCompiler>()), FExec(std::make_unique<TPSExec>()) {}

TPSScript::~TPSScript() = default;

bool TPSScript::Compile(bool ADebugMode, TStringList* AUsedClassListHash)
{
    FExec = std::make_unique<TPSExec>();
    FExec->OnExceptionAs = [this](const QString& text) {
        if (OnExceptionAs)
            OnExceptionAs(text);
    };
    if (OnExecImport)
        OnExecImport(*this, *FExec, FExec->ClassImporter());
    FComp->OnUses = [this](TPSPascalCompiler& comp, const QString& unit) {
        if (unit != QLatin1StringView("SYSTEM"))
            return false;
        if (OnCompImport)
            OnCompImport(*this, comp);
        if (OnCompile)
            OnCompile(*this);
        return true;
    };
    FComp->UsePreprocessor = UsePreProcessor;
    const bool compiled = UsePreProcessor ? FComp->Compile(Script.Text(), ADebugMode, AUsedClassListHash)
                                          : FComp->Compile(Script.Text(), false, nullptr);
    return compiled && FExec->LoadData(FComp->GetOutput());
}

bool TPSScript::Execute()
{
    if (OnExecute)
        OnExecute(*this);
    return FExec->RunScript();
}

}  // namespace vt::script
