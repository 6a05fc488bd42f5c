#include "scriptrun.h"

#include "platform/script/program.h"

namespace vt::script::test {

ScriptRun RunScriptText(const QString& text, const Declare& declare, const Binder& bind)
{
    ScriptRun r;
    TPSPascalCompiler c;
    c.OnUses = [&](TPSPascalCompiler& comp, const QString& unit) {
        if (unit != QLatin1StringView("SYSTEM"))
            return false;
        comp.AddFunction(QStringLiteral("procedure Print(const V: Variant);"));
        if (declare)
            declare(comp);
        return true;
    };
    r.Compiled = c.Compile(text);
    QStringList msgs;
    for (const TPSPascalCompilerMessage& m : c.Messages())
        msgs << m.MessageToString();
    r.CompileErrors = msgs.join(u'\n');
    if (!r.Compiled)
        return r;
    TPSExec e;
    e.RegisterFunctionName(QStringLiteral("Print"), [&r](TPSCallContext& ctx) { r.Out << VarToStr(ctx.Var(0)); });
    if (bind)
        bind(e);
    if (!e.LoadData(c.GetOutput())) {
        r.Error = e.ExceptionString();
        return r;
    }
    r.Ran = e.RunScript();
    r.Error = e.LastErrorText();
    r.Code = e.ExceptionCode();
    r.Row = e.ExceptionRow();
    r.Col = e.ExceptionCol();
    return r;
}

}  // namespace vt::script::test
