// No script takes the program down: deep recursion, runaway loops, huge allocations and calls to
// what this platform does not have all end as script errors with a position.
#include "scriptrun.h"

#include "platform/script/runner.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace vt;
using namespace vt::script;
using namespace vt::script::test;

// Each script compiles but fails at run time. Its error code and the 1-based row of the failing
// statement are checked, and the row must also lead the error text.
TEST(ScriptSafety, RunTimeErrorsNameTheirPlace)
{
    struct Row {
        const char* Name;
        const char* Script;
        TPSError Code;
        quint32 Row;
    };
    const Row rows[] = {
        {"deep recursion", "procedure P(n: Integer);\nbegin\n  P(n + 1);\nend;\nbegin\n  P(0);\nend.", erOutOfStackRange, 3},
        {"division by zero", "var a, b: Integer;\nbegin\n  b := 0;\n  a := 10 div b;\nend.", ErDivideByZero, 4},
        {"static index", "var a: array[1..3] of Integer; i: Integer;\nbegin\n  i := 4;\n  a[i] := 0;\nend.", ErOutOfRange, 4},
        {"dynamic index read", "var a: array of Integer; i: Integer;\nbegin\n  SetLength(a, 2); i := 2;\n  i := a[i];\nend.", ErOutOfRange, 4},
        {"dynamic index write", "var a: array of Integer; i: Integer;\nbegin\n  SetLength(a, 2); i := -1;\n  a[i] := 0;\nend.", ErOutOfRange, 4},
        {"local dynamic index", "procedure P;\nvar a: array of Integer; i: Integer;\nbegin\n  i := 0;\n  if a[i] < 1 then i := 1;\nend;\nbegin\n  P;\nend.", ErOutOfRange, 5},
        {"element in a loop condition", "var a: array of Integer; i: Integer;\nbegin\n  SetLength(a, 2); i := 0;\n  while a[i] < 5 do\n    Inc(i);\nend.", ErOutOfRange, 4},
        {"element copied to an element", "var a: array of Integer; i, j: Integer;\nbegin\n  SetLength(a, 2); i := 0; j := 2;\n  a[i] := a[j];\nend.", ErOutOfRange, 4},
        {"element as a for bound", "procedure P;\nvar a: array of Integer; i, k: Integer;\nbegin\n  SetLength(a, 1); k := 1;\n  for i := 0 to a[k] do\n    k := i;\nend;\nbegin\n  P;\nend.", ErOutOfRange, 5},
        {"element in an until", "procedure P;\nvar a: array of Integer; i: Integer;\nbegin\n  SetLength(a, 1); i := 0;\n  repeat\n    Inc(i)\n  until a[i] > 0;\nend;\nbegin\n  P;\nend.", ErOutOfRange, 7},
        {"element of a nil local array", "procedure P;\nvar a: array of Integer; i, t: Integer;\nbegin\n  i := 0;\n  t := a[i];\nend;\nbegin\n  P;\nend.", ErOutOfRange, 5},
        {"string index", "var s: String;\nbegin\n  s := 'ab';\n  s[3] := 'c';\nend.", ErOutOfRange, 4},
        {"huge array", "var a: array of Integer;\nbegin\n  SetLength(a, 2000000000);\nend.", erOutOfMemory, 3},
        {"huge string", "var s: String;\nbegin\n  s := 'ab';\n  while True do s := s + s;\nend.", erOutOfMemory, 4},
        {"nil procedure value", "type TP = procedure;\nvar p: TP;\nbegin\n  p;\nend.", erNullPointerException, 4},
        {"bad conversion", "var i: Integer;\nbegin\n  i := StrToInt('x');\nend.", erException, 3},
        {"automation", "var v: Variant;\nbegin\n  v := CreateOleObject('Excel.Application');\nend.", erCouldNotCallProc, 3},
        {"automation member", "var v: Variant;\nbegin\n  v.Visible := True;\nend.", erCouldNotCallProc, 3},
    };
    // Every row goes through RunScriptText, which declares only Print. The ASSERT ends the whole
    // test at the first row that does not compile.
    for (const Row& row : rows) {
        const ScriptRun r = RunScriptText(QString::fromUtf8(row.Script));
        ASSERT_TRUE(r.Compiled) << row.Name << ": " << r.CompileErrors.toStdString();
        EXPECT_FALSE(r.Ran) << row.Name;
        EXPECT_EQ(r.Code, row.Code) << row.Name << ": " << r.Error.toStdString();
        EXPECT_EQ(r.Row, row.Row) << row.Name << ": " << r.Error.toStdString();
        // For a failure on row 4 the text must begin with "[Runtime Error] (4:", so the row is
        // checked in the message as well as in the field.
        EXPECT_TRUE(r.Error.startsWith(QStringLiteral("[Runtime Error] (%1:").arg(row.Row))) << r.Error.toStdString();
    }
}

// Routines of outside libraries compile when the host allows them; calling one names the library.
TEST(ScriptSafety, ExternalDeclarations)
{
    // The first declaration puts the routine, library and calling convention in one string; the
    // second uses a name clause. Only MessageBox is called, on row 4.
    const char* script =
        "function MessageBox(hWnd: Integer; lpText, lpCaption: String; uType: Cardinal): Integer; external 'MessageBoxW@user32.dll stdcall';\n"
        "function GetTick: Cardinal; external 'kernel32.dll' name 'GetTickCount';\n"
        "begin\n  MessageBox(0, 'a', 'b', 0);\nend.";
    // RunScriptText uses a compiler with default settings, and that compiler refuses the
    // declarations with this message.
    const ScriptRun refused = RunScriptText(QString::fromUtf8(script));
    EXPECT_FALSE(refused.Compiled);
    EXPECT_TRUE(refused.CompileErrors.contains(QStringLiteral("External declarations are not allowed")));

    // With external declarations allowed, compiling succeeds. The run still fails at the call,
    // with erCouldNotCallProc, a message naming both the library and the routine, and row 4.
    TPSPascalCompiler c;
    c.AllowExternalDeclarations = true;
    ASSERT_TRUE(c.Compile(QString::fromUtf8(script))) << c.Msg(0).MessageToString().toStdString();
    TPSExec e;
    ASSERT_TRUE(e.LoadData(c.GetOutput()));
    EXPECT_FALSE(e.RunScript());
    EXPECT_EQ(e.ExceptionCode(), erCouldNotCallProc);
    EXPECT_TRUE(e.ExceptionString().contains(QStringLiteral("user32.dll"))) << e.ExceptionString().toStdString();
    EXPECT_TRUE(e.ExceptionString().contains(QStringLiteral("MessageBoxW")));
    EXPECT_EQ(e.ExceptionRow(), 4u);
}

TEST(ScriptSafety, HostStopsARunningScript)
{
    TPSPascalCompiler c;
    ASSERT_TRUE(c.Compile(QStringLiteral("var i: Integer; begin while True do Inc(i); end.")));
    TPSExec e;
    ASSERT_TRUE(e.LoadData(c.GetOutput()));
    // The stopper spins until this flag is set and then calls Stop from its own thread while
    // RunScript loops on this one.
    std::atomic<bool> started{false};
    std::thread stopper([&] {
        // The loop runs until told; the stop comes from another thread, as a host's watchdog would.
        while (!started.load())
            std::this_thread::yield();
        e.Stop();
    });
    started.store(true);
    EXPECT_FALSE(e.RunScript());
    // The thread captures e and started by reference, so it must be joined before they go out of
    // scope; destroying a joinable std::thread would also terminate the program.
    stopper.join();
    EXPECT_EQ(e.ExceptionCode(), erStopped);
}

TEST(ScriptSafety, TimeLimitEndsARun)
{
    TPSPascalCompiler c;
    // P calls itself but is never called. Only the endless repeat loop in the main block runs, so
    // only the time limit can end it.
    ASSERT_TRUE(c.Compile(QStringLiteral("procedure P; begin P; end; var i: Integer; begin repeat Inc(i) until False; end.")));
    TPSExec e;
    ASSERT_TRUE(e.LoadData(c.GetOutput()));
    e.SetTimeLimit(1);
    EXPECT_FALSE(e.RunScript());
    EXPECT_EQ(e.ExceptionCode(), erStopped);
    // A stopped run does not stop the next one.
    e.SetTimeLimit(0);
    ASSERT_TRUE(c.Compile(QStringLiteral("var i: Integer; begin i := 1; end.")));
    ASSERT_TRUE(e.LoadData(c.GetOutput()));
    EXPECT_TRUE(e.RunScript()) << e.LastErrorText().toStdString();
}

// Loops over Integer comparisons of locals look at the time limit on every turn as any loop does.
TEST(ScriptSafety, TimeLimitEndsLoopsOverIntegerComparisons)
{
    // None of these loops ends on its own. n stays 1, i only falls from 0 in the second loop so i
    // < n stays true, and n < 0 is never true in the fourth. Every loop runs in P over locals.
    const char* const scripts[] = {
        "procedure P; var i, n: Integer; begin n := 1; while n > 0 do Inc(i); end; begin P; end.",
        "procedure P; var i, n: Integer; begin n := 1; while i < n do Dec(i); end; begin P; end.",
        "procedure P; var i, n: Integer; begin n := 1; while n > 0 do i := i + 1; end; begin P; end.",
        "procedure P; var i, n: Integer; begin n := 1; repeat Inc(i) until n < 0; end; begin P; end.",
    };
    // A new compiler and executor for each script, so a stop in one run cannot affect the next.
    for (const char* script : scripts) {
        TPSPascalCompiler c;
        ASSERT_TRUE(c.Compile(QString::fromUtf8(script))) << script;
        TPSExec e;
        ASSERT_TRUE(e.LoadData(c.GetOutput()));
        e.SetTimeLimit(1);
        EXPECT_FALSE(e.RunScript()) << script;
        EXPECT_EQ(e.ExceptionCode(), erStopped) << script;
    }
}

// A script cannot catch the host's stop request: its handlers do not see it.
TEST(ScriptSafety, StopIsNotCatchable)
{
    TPSPascalCompiler c;
    // The endless while sits inside try..except, and the repeat loop enters the try again forever.
    // If the handler took the stop, i := 0 would run and the loop would go on, so the run ends
    // with erStopped only if the handler never sees it.
    ASSERT_TRUE(c.Compile(QStringLiteral("var i: Integer; begin repeat try while True do Inc(i); except i := 0; end; until False; end.")));
    TPSExec e;
    ASSERT_TRUE(e.LoadData(c.GetOutput()));
    e.SetTimeLimit(1);
    EXPECT_FALSE(e.RunScript());
    EXPECT_EQ(e.ExceptionCode(), erStopped);
}

// An element passed as a var parameter stays valid when the callee shrinks the array.
TEST(ScriptSafety, VarParameterOutlivesItsArray)
{
    // P empties the global array while holding a var reference to its element a[1]. It then writes
    // through that reference and prints it, and the main block prints the length, which is 0 after
    // SetLength(a, 0).
    const ScriptRun r = RunScriptText(QStringLiteral(
        "var a: array of String;\n"
        "procedure P(var s: String); begin SetLength(a, 0); s := 'still here'; Print(s); end;\n"
        "begin SetLength(a, 3); P(a[1]); Print(Length(a)); end."));
    ASSERT_TRUE(r.Compiled) << r.CompileErrors.toStdString();
    EXPECT_TRUE(r.Ran) << r.Error.toStdString();
    EXPECT_EQ(r.Printed(), QStringLiteral("still here|0"));
}
