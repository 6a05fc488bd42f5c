// Where a run-time error is reported: the row, column and offset of the failing call in the text
// it was written in, whatever the line ends, in the script or in an included file.
#include "platform/script/compiler.h"
#include "platform/script/exec.h"

#include "platform/rtl/sysutils.h"

#include <gtest/gtest.h>

using namespace vt;
using namespace vt::script;

namespace {

struct PosRow {
    const char* Name;
    const char* Script;
    const char* Include;  // the text of "lib.inc"
    quint32 Row;
    quint32 Col;
    quint32 Pos;          // 0-based character offset in its module
    const char* Module;   // "" for the script itself
};

TEST(ScriptPositions, RunTimeErrorsReportTheFailingCall)
{
    const PosRow rows[] = {
        {"line feeds", "begin\n  Print(1);\n  Boom;\nend.", "", 3, 3, 20, ""},
        {"carriage return and line feed", "begin\r\n  Print(1);\r\n  Boom;\r\nend.", "", 3, 3, 22, ""},
        {"carriage returns alone", "begin\r  Print(1);\r  Boom;\rend.", "", 3, 3, 20, ""},
        {"last line without a line end", "begin\n  Print(1); Boom; end.", "", 2, 13, 18, ""},
        {"on the first line", "begin Boom; end.", "", 1, 7, 6, ""},
        {"after a blank line", "begin\n\n\n    Boom;\nend.", "", 4, 5, 12, ""},
        {"in an included file",
         "{$I lib.inc}\nbegin\n  Print(1);\n  Fire;\nend.", "procedure Fire;\nbegin\n  Print(2);\n  Boom;\nend;", 4, 3, 36,
         "lib.inc"},
        {"after an include", "{$I lib.inc}\nbegin\n  Fire;\n  Boom;\nend.", "procedure Fire;\nbegin\nend;", 4, 3, 29, ""},
        {"in a routine far down", "procedure P;\nbegin\n  Print(1);\n  Print(2);\n  Boom\nend;\nbegin\n  P;\nend.", "", 5, 3,
         45, ""},
    };
    for (const PosRow& row : rows) {
        TPSPascalCompiler c;
        const QString include = QString::fromUtf8(row.Include);
        c.OnNeedFile = [include](const QString& name, const QString&, QString& text) {
            if (name != QLatin1StringView("lib.inc"))
                return false;
            text = include;
            return true;
        };
        c.OnUses = [](TPSPascalCompiler& comp, const QString&) {
            comp.AddFunction(QStringLiteral("procedure Print(const V: Variant);"));
            comp.AddFunction(QStringLiteral("procedure Boom;"));
            return true;
        };
        ASSERT_TRUE(c.Compile(QString::fromUtf8(row.Script))) << row.Name << ": " << c.Msg(0).MessageToString().toStdString();
        TPSExec e;
        e.RegisterFunctionName(QStringLiteral("Print"), [](TPSCallContext&) {});
        e.RegisterFunctionName(QStringLiteral("Boom"), [](TPSCallContext&) { throw Exception(QStringLiteral("boom")); });
        ASSERT_TRUE(e.LoadData(c.GetOutput())) << row.Name;
        EXPECT_FALSE(e.RunScript()) << row.Name;
        EXPECT_TRUE(e.ExceptionString().endsWith(QStringLiteral("boom"))) << row.Name;
        EXPECT_EQ(e.ExceptionRow(), row.Row) << row.Name;
        EXPECT_EQ(e.ExceptionCol(), row.Col) << row.Name;
        EXPECT_EQ(e.ExceptionPos(), row.Pos) << row.Name;
        EXPECT_EQ(e.ExceptionModule(), QString::fromUtf8(row.Module)) << row.Name;
    }
}

}  // namespace
