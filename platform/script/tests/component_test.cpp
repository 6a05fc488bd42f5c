// The script component: the order of the host's hooks and what reaches the compiler.
#include "platform/script/script.h"

#include <gtest/gtest.h>

using namespace vt;
using namespace vt::script;

// The hook lambdas capture order and seen by reference, so what they record is checked only after
// Compile and Execute have returned.
TEST(ScriptComponent, HooksRunInOrderAndVariablesReachTheScript)
{
    TPSScript s;
    QStringList order;
    QString seen;
    // Show's handler copies its first argument, read as a string, into seen; the compiler learns
    // Show's signature from the comp-import hook below.
    s.OnExecImport = [&](TPSScript&, TPSExec& e, TPSRuntimeClassImporter&) {
        order << "exec import";
        e.RegisterFunctionName(QStringLiteral("Show"), [&seen](TPSCallContext& c) { seen = c.Str(0); });
    };
    s.OnCompImport = [&](TPSScript&, TPSPascalCompiler& c) {
        order << "comp import";
        c.AddFunction(QStringLiteral("procedure Show(const S: String);"));
    };
    s.OnCompile = [&](TPSScript& sender) {
        order << "compile";
        // Greeting is registered while compiling so that Hello can name it; its value is given
        // only in the execute hook.
        EXPECT_TRUE(sender.AddRegisteredVariable(QStringLiteral("Greeting"), QStringLiteral("String")));
    };
    s.OnExecute = [&](TPSScript& sender) {
        order << "execute";
        // The value is set before the main block runs, and it is still there when Hello is called
        // after Execute returns.
        sender.Exec().SetVarString(QStringLiteral("Greeting"), QStringLiteral("merhaba"));
    };
    s.Script.Add(QStringLiteral("procedure Hello; begin Show(Greeting + '!'); end;"));
    s.Script.Add(QStringLiteral("BEGIN"));
    s.Script.Add(QStringLiteral("END."));
    ASSERT_TRUE(s.Compile());
    ASSERT_TRUE(s.Execute()) << s.ExecErrorToString().toStdString();
    // The exec-side import hook is expected to fire before the compiler-side one, although
    // compiling comes before executing.
    EXPECT_EQ(order, (QStringList{"exec import", "comp import", "compile", "execute"}));
    const TPSMethod hello = s.GetProcMethod(QStringLiteral("Hello"));
    ASSERT_TRUE(hello.IsAssigned());
    // Hello is called after Execute has finished, so the executor and Greeting outlive the run:
    // Greeting + '!' gives 'merhaba!'.
    TPSExec::CallMethod(hello, {});
    EXPECT_EQ(seen, QStringLiteral("merhaba!"));
}

// The debug flag and the used-class list reach the compiler only through the preprocessor path.
TEST(ScriptComponent, DebugModeOnlyWithThePreprocessor)
{
    TPSScript s;
    s.OnCompImport = [](TPSScript&, TPSPascalCompiler& c) { c.AddClassN(nullptr, QStringLiteral("TThing")); };
    s.Script.SetText(QStringLiteral("var t: TThing; begin end."));
    TStringList used;
    // With the preprocessor on, the class named in the var declaration is reported in used.
    ASSERT_TRUE(s.Compile(true, &used));
    EXPECT_GE(used.IndexOf(QStringLiteral("TThing")), 0);

    s.UsePreProcessor = false;
    TStringList none;
    ASSERT_TRUE(s.Compile(true, &none));
    EXPECT_EQ(none.Count(), 0);
    // The true passed to Compile did not reach the compiler on this path.
    EXPECT_FALSE(s.Comp().DebugMode);
}

TEST(ScriptComponent, CompileErrorsAndRunErrorsAreKept)
{
    TPSScript s;
    s.Script.SetText(QStringLiteral("begin\n  x := 1;\nend."));
    EXPECT_FALSE(s.Compile());
    ASSERT_EQ(s.CompilerMessageCount(), 1);
    // The undeclared x is on the second line of the text, so the single message points at row 2.
    EXPECT_EQ(s.CompilerMessages(0).Row, 2u);

    s.Script.SetText(QStringLiteral("var i: Integer;\nbegin\n  i := 0;\n  i := 1 div i;\nend."));
    ASSERT_TRUE(s.Compile());
    EXPECT_FALSE(s.Execute());
    // Row 4 is the div line. In '  i := 1 div i;' the two-space indent, 'i', ' :=', ' 1' and a
    // space take nine columns, so column 10 is where div starts.
    EXPECT_EQ(s.ExecErrorToString(), QStringLiteral("[Runtime Error] (4:10): Division by zero"));
}
