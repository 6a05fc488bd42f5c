/*
 * Compiles, loads and runs a script text, collecting every compiler message, the printed output
 * and the run's error text, code, row and column into a ScriptRun. Compiling stops the path early,
 * and so does a failed load. RunSnippetTable sends each row of a table through it and expects the
 * row to compile, run and print its text.
 */
#include "scriptrun.h"

#include "platform/script/program.h"

#include <gtest/gtest.h>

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
    // The lambda captures r by reference, so each Print call appends to the ScriptRun this
    // function returns.
    e.RegisterFunctionName(QStringLiteral("Print"), [&r](TPSCallContext& ctx) { r.Out << VarToStr(ctx.Var(0)); });
    if (bind)
        bind(e);
    // A load failure returns with Ran still unset and only the exception text filled in.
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

void RunSnippetTable(const std::vector<SnippetRow>& rows)
{
    for (const SnippetRow& row : rows) {
        const ScriptRun r = RunScriptText(QString::fromUtf8(row.Script));
        EXPECT_TRUE(r.Compiled) << row.Name << ": " << r.CompileErrors.toStdString();
        EXPECT_TRUE(r.Ran) << row.Name << ": " << r.Error.toStdString();
        EXPECT_EQ(r.Printed(), QString::fromUtf8(row.Printed)) << row.Name;
    }
}

}  // namespace vt::script::test
