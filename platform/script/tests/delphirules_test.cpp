// Delphi's run-time rules that scripts rely on: what a re-raise hands on, the floating-point and
// Currency faults, out parameters, and the Integer form of IntToHex. Each row is a snippet and
// what Delphi prints for it (under the system's Turkish format settings).
#include "scriptrun.h"

#include <gtest/gtest.h>

using namespace vt::script;
using namespace vt::script::test;

namespace {

struct Row {
    const char* Name;
    const char* Script;
    const char* Printed;
};

void RunTable(const std::vector<Row>& rows)
{
    for (const Row& row : rows) {
        const ScriptRun r = RunScriptText(QString::fromUtf8(row.Script));
        EXPECT_TRUE(r.Compiled) << row.Name << ": " << r.CompileErrors.toStdString();
        EXPECT_TRUE(r.Ran) << row.Name << ": " << r.Error.toStdString();
        EXPECT_EQ(r.Printed(), QString::fromUtf8(row.Printed)) << row.Name;
    }
}

}  // namespace

TEST(ScriptDelphiRules, ReRaiseHandsOnTheHandlersObject)
{
    RunTable({
        {"changed message",
         "begin try try raise Exception.Create('m'); except on E: Exception do begin E.Message := E.Message + '+'; raise; end; end; "
         "except on E: Exception do Print(E.Message); end; end.",
         "m+"},
        {"class kept",
         "begin try try StrToInt('x'); except on E: EConvertError do begin E.Message := 'bad'; raise; end; end; "
         "except on E: EConvertError do Print(E.ClassName + ' ' + E.Message); end; end.",
         "EConvertError bad"},
        {"after a nested handler",
         "begin try try raise Exception.Create('a'); except on E: Exception do begin E.Message := 'b'; "
         "try raise Exception.Create('other'); except on X: Exception do Print(X.Message); end; raise; end; end; "
         "except on E: Exception do Print(E.Message); end; end.",
         "other|b"},
        {"from a routine the handler calls",
         "procedure Again; begin raise; end; "
         "begin try try raise Exception.Create('a'); except on E: Exception do begin E.Message := 'c'; Again; end; end; "
         "except on E: Exception do Print(E.Message); end; end.",
         "c"},
        {"handler without a name",
         "begin try try raise EAbort.Create('q'); except on EAbort do raise; end; "
         "except on E: EAbort do Print(E.Message); end; end.",
         "q"},
        {"twice outwards",
         "begin try try try raise Exception.Create('1'); except on E: Exception do begin E.Message := E.Message + '2'; raise; end; end; "
         "except on E: Exception do begin E.Message := E.Message + '3'; raise; end; end; "
         "except on E: Exception do Print(E.Message); end; end.",
         "123"},
    });
}
