// The compiler's messages and preprocessor.
#include "scriptrun.h"

#include <gtest/gtest.h>

using namespace vt;
using namespace vt::script;
using namespace vt::script::test;

namespace {

// Keeps only mkError messages, in the compiler's order, so that hints cannot shift the indexes the
// tests check.
QList<TPSPascalCompilerMessage> ErrorsOf(TPSPascalCompiler& c)
{
    QList<TPSPascalCompilerMessage> out;
    for (const TPSPascalCompilerMessage& m : c.Messages())
        if (m.Kind == mkError)
            out << m;
    return out;
}

}  // namespace

TEST(ScriptCompiler, ErrorsNameTheirPlace)
{
    // Each row gives a script, the 1-based row and column of its first error, and a piece of that
    // error's text.
    struct Row {
        const char* Script;
        quint32 Row, Col;
        const char* Text;
    };
    // Example: in the first script, 'x' follows "begin", a line break and two spaces, so row 2,
    // column 3. In the unterminated string, the opening quote after "  s := " falls at column 8.
    const Row rows[] = {
        {"begin\n  x := 1;\nend.", 2, 3, "Unknown identifier 'x'"},
        {"var i: Integer;\nbegin\n  i := 'a' + 'bc';\nend.", 3, 12, "Incompatible types"},
        {"begin\n  if 1 then ;\nend.", 2, 6, "Type of expression must be BOOLEAN"},
        {"var b: Byte;\nbegin\n  b := 300;\nend.", 3, 8, "Constant expression violates subrange bounds"},
        {"begin\n  Break;\nend.", 2, 3, "BREAK or CONTINUE outside of a loop"},
        {"procedure P(var x: Integer); begin end;\nbegin\n  P(1);\nend.", 3, 5, "Variable required"},
        {"begin\n  Writeln('x')\nend", 3, 4, "'.' expected"},
        {"begin\n  s := 'open\nend.", 2, 8, "Unterminated string"},
        {"{ never closed\nbegin end.", 1, 1, "Unterminated comment"},
        {"procedure P; forward;\nbegin end.", 1, 11, "Unsatisfied forward declaration"},
        {"type T = class end;\nbegin end.", 1, 10, "Class declarations are not supported"},
        {"const A = 1 div 0;\nbegin end.", 1, 13, "Division by zero"},
    };
    // A new compiler for each row keeps one script's messages out of the next.
    for (const Row& row : rows) {
        TPSPascalCompiler c;
        EXPECT_FALSE(c.Compile(QString::fromUtf8(row.Script))) << row.Script;
        const auto errors = ErrorsOf(c);
        ASSERT_FALSE(errors.isEmpty()) << row.Script;
        EXPECT_TRUE(errors[0].Text.contains(QString::fromUtf8(row.Text))) << errors[0].MessageToString().toStdString();
        EXPECT_EQ(errors[0].Row, row.Row) << errors[0].MessageToString().toStdString();
        EXPECT_EQ(errors[0].Col, row.Col) << errors[0].MessageToString().toStdString();
    }
}

// Foo's 0-based offset is 8: "begin" takes 0 to 4, the line break 5 and the two spaces 6 and 7.
// The same place reads 2:3 as row and column.
TEST(ScriptCompiler, MessageTextHasKindPlaceAndText)
{
    TPSPascalCompiler c;
    EXPECT_FALSE(c.Compile(QStringLiteral("begin\n  Foo;\nend.")));
    ASSERT_EQ(c.MsgCount(), 1);
    EXPECT_EQ(c.Msg(0).MessageToString(), QStringLiteral("[Error] (2:3): Unknown identifier 'Foo'"));
    EXPECT_EQ(c.Msg(0).Pos, 8u);
}

// Each statement is checked on its own, so one compile reports every faulty statement.
TEST(ScriptCompiler, ReportsSeveralErrors)
{
    TPSPascalCompiler c;
    EXPECT_FALSE(c.Compile(QStringLiteral("begin\n  A := 1;\n  B := 2;\nend.")));
    const auto errors = ErrorsOf(c);
    // Both unknown identifiers are reported, the second on row 3, and a failed compile leaves no
    // output.
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors[1].Row, 3u);
    EXPECT_EQ(c.GetOutput(), nullptr);
}

// The checker looks at declarations while the rest of the text is still being read; a text that
// does not read as a program still reports only why it does not: the first unreadable token, or
// else the first syntax error, and nothing the checker found before it.
TEST(ScriptCompiler, UnreadableTextReportsOnlyWhy)
{
    // Example: in the first script, "end" on row 4 lacks its dot, so the error falls just after it
    // at column 4. The unknown X inside P goes unreported.
    struct Row {
        const char* Script;
        quint32 Row, Col;
        const char* Text;
    };
    const Row rows[] = {
        {"procedure P; begin X := 1; end;\nbegin\n  P\nend", 4, 4, "'.' expected"},
        {"procedure P; var unused: Integer; begin end;\nprocedure Q; begin Q(1) end;\nbegin end", 3, 10, "'.' expected"},
        {"procedure P; begin X := 1; end;\nbegin if then; end.\n'open", 3, 1, "Unterminated string"},
        {"procedure P; begin X := 1; end;\nbegin end.\n{ never closed", 3, 1, "Unterminated comment"},
        {"var A: Integer;\nvar A: Integer;\nbegin end\n", 4, 1, "'.' expected"},
    };
    for (const Row& row : rows) {
        TPSPascalCompiler c;
        EXPECT_FALSE(c.Compile(QString::fromUtf8(row.Script))) << row.Script;
        // Exactly one message may come out, so whatever the checker found first is dropped: the
        // unknown X, the wrong call Q(1), the duplicate A, and even the hint for the unused
        // variable.
        ASSERT_EQ(c.MsgCount(), 1) << row.Script << "\n" << c.Msg(0).MessageToString().toStdString();
        EXPECT_EQ(c.Msg(0).Kind, mkError);
        EXPECT_TRUE(c.Msg(0).Text.contains(QString::fromUtf8(row.Text))) << c.Msg(0).MessageToString().toStdString();
        EXPECT_EQ(c.Msg(0).Row, row.Row) << c.Msg(0).MessageToString().toStdString();
        EXPECT_EQ(c.Msg(0).Col, row.Col) << c.Msg(0).MessageToString().toStdString();
    }
}

// A large script compiles with its declarations read one after another: routines calling those
// declared before them, in any number.
TEST(ScriptCompiler, ManyRoutinesInOneScript)
{
    // Each of the 3000 functions adds its own number to its argument. G calls the first, the
    // middle and the last, so the expected sum shows each call reached the right one.
    QString text;
    for (int i = 0; i < 3000; ++i)
        text += QStringLiteral("function F%1(A: Integer): Integer; begin Result := A + %1; end;\n").arg(i);
    text += QStringLiteral("function G(A: Integer): Integer; begin Result := F0(A) + F1500(A) + F2999(A); end;\n");
    text += QStringLiteral("begin\nend.");
    TPSPascalCompiler c;
    ASSERT_TRUE(c.Compile(text)) << c.Msg(0).MessageToString().toStdString();
    TPSExec e;
    ASSERT_TRUE(e.LoadData(c.GetOutput()));
    EXPECT_EQ(e.RunProc(QStringLiteral("G"), {Variant(5)}).ToInt64(), 5 + 5 + 1500 + 5 + 2999);
}

TEST(ScriptCompiler, HintsDoNotStopTheCompile)
{
    TPSPascalCompiler c;
    // The unused local gives a hint, which MsgCount counts but which does not fail the compile.
    EXPECT_TRUE(c.Compile(QStringLiteral("procedure P; var unused: Integer; begin end; begin end.")));
    ASSERT_EQ(c.MsgCount(), 1);
    EXPECT_EQ(c.Msg(0).Kind, mkHint);
}

TEST(ScriptCompiler, Preprocessor)
{
    struct Row {
        const char* Name;
        const char* Script;
        const char* Printed;
    };
    // Each row gives a case name, a script, and what Print must have printed, joined by '|'. In
    // "nested", A is defined but B is not, so the inner ELSE prints 2. In "unknown directive in
    // dead text", {$R+} in skipped text raises no error, unlike in PreprocessorErrors.
    const Row rows[] = {
        {"define", "{$DEFINE DEBUG}\nbegin {$IFDEF DEBUG} Print('d'); {$ELSE} Print('r'); {$ENDIF} end.", "d"},
        {"undefined", "begin {$IFDEF DEBUG} Print('d'); {$ELSE} Print('r'); {$ENDIF} end.", "r"},
        {"ifndef and undef", "{$DEFINE A}{$UNDEF A}\nbegin {$IFNDEF A} Print('gone'); {$ENDIF} end.", "gone"},
        {"nested", "{$DEFINE A}\nbegin {$IFDEF A}{$IFDEF B} Print(1); {$ELSE} Print(2); {$ENDIF}{$ENDIF} end.", "2"},
        {"unknown directive in dead text", "begin {$IFDEF X}{$R+}{$ENDIF} Print(0); end.", "0"},
        {"include", "{$I lib.inc}\nbegin Print(Twice(4)); end.", "8"},
    };
    for (const Row& row : rows) {
        TPSPascalCompiler c;
        // Only lib.inc can be included; any other name fails.
        c.OnNeedFile = [](const QString& name, const QString&, QString& text) {
            if (name != QLatin1StringView("lib.inc"))
                return false;
            text = QStringLiteral("function Twice(x: Integer): Integer; begin Result := x * 2; end;");
            return true;
        };
        // Every compile asks the host for SYSTEM, as UsesClauseAsksTheHost shows, so Print is
        // declared although no script has a uses clause.
        c.OnUses = [](TPSPascalCompiler& comp, const QString&) {
            comp.AddFunction(QStringLiteral("procedure Print(const V: Variant);"));
            return true;
        };
        ASSERT_TRUE(c.Compile(QString::fromUtf8(row.Script))) << row.Name << ": " << c.Msg(0).MessageToString().toStdString();
        QStringList out;
        TPSExec e;
        // The runtime binds Print by name to the routine the compiler declared. Each call records
        // its first argument as a string.
        e.RegisterFunctionName(QStringLiteral("Print"), [&out](TPSCallContext& ctx) { out << ctx.Str(0); });
        ASSERT_TRUE(e.LoadData(c.GetOutput()));
        EXPECT_TRUE(e.RunScript()) << row.Name;
        EXPECT_EQ(out.join(u'|'), QString::fromUtf8(row.Printed)) << row.Name;
    }
}

TEST(ScriptCompiler, PreprocessorErrors)
{
    struct Row {
        const char* Script;
        quint32 Row, Col;
        const char* Text;
    };
    // Example: {$R+} sits at column 3 of row 2. The file that includes itself recurses until the
    // nesting limit, so that error lies inside self.inc and only its module name is checked.
    const Row rows[] = {
        {"begin\n  {$R+}\nend.", 2, 3, "Unknown directive '$R'"},
        {"{$IFDEF A}\nbegin end.", 1, 1, "Missing {$ENDIF}"},
        {"begin end.\n{$ENDIF}", 2, 1, "{$ENDIF} without {$IFDEF}"},
        {"{$I missing.inc}\nbegin end.", 1, 1, "Cannot include 'missing.inc'"},
        {"{$I self.inc}\nbegin end.", 1, 1, "Includes nested too deeply"},
    };
    for (const Row& row : rows) {
        TPSPascalCompiler c;
        c.OnNeedFile = [](const QString& name, const QString&, QString& text) {
            text = QStringLiteral("{$I self.inc}");
            return name == QLatin1StringView("self.inc");
        };
        EXPECT_FALSE(c.Compile(QString::fromUtf8(row.Script)));
        const auto errors = ErrorsOf(c);
        ASSERT_FALSE(errors.isEmpty()) << row.Script;
        EXPECT_TRUE(errors[0].Text.contains(QString::fromUtf8(row.Text))) << errors[0].MessageToString().toStdString();
        if (QByteArray(row.Text) != "Includes nested too deeply") {
            EXPECT_EQ(errors[0].Row, row.Row) << errors[0].MessageToString().toStdString();
            EXPECT_EQ(errors[0].Col, row.Col) << errors[0].MessageToString().toStdString();
        } else {
            EXPECT_EQ(errors[0].ModuleName, QStringLiteral("self.inc"));
        }
    }
}

TEST(ScriptCompiler, DirectivesAreCommentsWithoutThePreprocessor)
{
    TPSPascalCompiler c;
    // With the preprocessor off, {$...} is read as an ordinary brace comment, so neither an
    // unknown directive nor an unclosed IFDEF is an error.
    c.UsePreprocessor = false;
    EXPECT_TRUE(c.Compile(QStringLiteral("begin {$R+} {$IFDEF X} end.")));
}

TEST(ScriptCompiler, UsesClauseAsksTheHost)
{
    TPSPascalCompiler c;
    QStringList asked;
    // The host receives unit names in upper case, with SYSTEM asked before any named unit.
    // Returning false makes the unit unknown, and the message names it as the script wrote it.
    c.OnUses = [&asked](TPSPascalCompiler& comp, const QString& unit) {
        asked << unit;
        if (unit == QLatin1StringView("EXTRA"))
            comp.AddFunction(QStringLiteral("procedure FromExtra;"));
        return unit != QLatin1StringView("NOPE");
    };
    EXPECT_TRUE(c.Compile(QStringLiteral("program P; uses Extra; begin FromExtra; end.")));
    EXPECT_EQ(asked, (QStringList{QStringLiteral("SYSTEM"), QStringLiteral("EXTRA")}));
    EXPECT_FALSE(c.Compile(QStringLiteral("uses Nope; begin end.")));
    EXPECT_TRUE(c.Msg(0).Text.contains(QStringLiteral("Unknown unit 'Nope'")));
}

// Texts no script could be made of still end in messages, never in a crash or a hang.
TEST(ScriptCompiler, HostileTexts)
{
    // The texts are 5000 nested parentheses, a chain of 5000 additions, 3000 nested blocks, a lone
    // NUL character, a hex character literal, a bare dollar sign, and a program without its final
    // dot. Each must fail with at least one message.
    const QString deep = QString(5000, u'(') + QStringLiteral("1") + QString(5000, u')');
    const QString longChain = QStringLiteral("begin x := 1") + QStringLiteral(" + 1").repeated(5000) + QStringLiteral("; end.");
    const QString nested = QStringLiteral("begin ") + QStringLiteral("begin ").repeated(3000) + QStringLiteral("end;").repeated(3000) + QStringLiteral(" end.");
    for (const QString& text : {QStringLiteral("begin x := ") + deep + QStringLiteral("; end."), longChain, nested,
                                QString(QChar(0)), QStringLiteral("#$FFFFFFFF"), QStringLiteral("$"), QStringLiteral("begin end")}) {
        TPSPascalCompiler c;
        EXPECT_FALSE(c.Compile(text));
        EXPECT_GT(c.MsgCount(), 0);
    }
}
