/*
 * Sets up a script whose compile and run hooks declare and bind the global classes, the standard
 * units, Print and any test-supplied Declare or Bind. Variables that AddObject collected are
 * declared at compile time and get their objects at execution time. Run compiles with UsedClasses
 * and DebugMode, then executes, and leaves the failing step's text in Errors. Objects must be
 * added before Run, because the hooks read FVars only then.
 */
#include "scripttest.h"

#include "vtlib/script/declareclass.h"
#include "vtlib/script/importclass.h"
#include "vtlib/script/scriptclassregistry.h"
#include "vtlib/script/scriptobject.h"
#include "vtlib/script/standardunits.h"

#include "platform/script/callcontext.h"

namespace vt::test {

TTestScript::TTestScript()
{
    InitScriptClassModel();
    Script.OnCompImport = [this](script::TPSScript&, script::TPSPascalCompiler& x) {
        DeclareGlobalClasses(x, &UsedClasses, DebugMode);
        DeclareStandardUnits(x);
        DeclareDataTypes(x);
        x.AddFunction(QStringLiteral("procedure Print(const V: Variant);"));
        if (Declare)
            Declare(x);
    };
    // Only the name and type are registered here; OnExecute binds the objects by the same names.
    Script.OnCompile = [this](script::TPSScript& s) {
        for (const auto& [name, type, object] : FVars)
            s.AddRegisteredVariable(name, type);
    };
    Script.OnExecImport = [this](script::TPSScript&, script::TPSExec& se, script::TPSRuntimeClassImporter& x) {
        ImportGlobalClasses(se, x, &UsedClasses, DebugMode);
        ImportStandardUnits(se);
        // Each Print call appends its first argument, as a string, as one item of Out.
        se.RegisterFunctionName(QStringLiteral("Print"), [this](script::TPSCallContext& c) { Out << c.Str(0); });
        if (Bind)
            Bind(se);
    };
    Script.OnExecute = [this](script::TPSScript& s) {
        for (const auto& [name, type, object] : FVars)
            s.SetVarToInstance(name, ScriptRefOf(object));
    };
}

void TTestScript::AddObject(const QString& AName, const QString& AType, const rtti::TObjectRef& AObject)
{
    FVars.append({AName, AType, AObject});
}

bool TTestScript::Run(const QString& AText)
{
    // Cleared first so that a successful run keeps no text from an earlier failure.
    Errors.clear();
    Script.Script.SetText(AText);
    if (!Script.Compile(DebugMode, &UsedClasses)) {
        QStringList messages;
        for (int i = 0; i < Script.CompilerMessageCount(); ++i)
            messages << Script.CompilerMessages(i).MessageToString();
        // A failed compile that left no compiler message falls back to the executor's exception
        // text.
        if (messages.isEmpty())
            messages << Script.Exec().ExceptionString();
        Errors = messages.join(u'\n');
        return false;
    }
    if (!Script.Execute()) {
        Errors = Script.ExecErrorToString();
        return false;
    }
    return true;
}

}  // namespace vt::test
