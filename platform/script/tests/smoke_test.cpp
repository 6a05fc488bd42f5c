#include "platform/script/compiler.h"
#include "platform/script/exec.h"

#include <gtest/gtest.h>

using namespace vt::script;

TEST(ScriptSmoke, Runs)
{
    TPSPascalCompiler c;
    ASSERT_TRUE(c.Compile("var x: Integer; begin x := 1 + 2; end.")) << c.Msg(0).MessageToString().toStdString();
    TPSExec e;
    ASSERT_TRUE(e.LoadData(c.GetOutput()));
    ASSERT_TRUE(e.RunScript()) << e.LastErrorText().toStdString();
    EXPECT_EQ(e.GetVar("x").ToInt64(), 3);
}
