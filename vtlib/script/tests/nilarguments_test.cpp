// nil where a method of the helper component needs an object, from a script: the error names the
// method and the parameter and reaches the script as other errors of host methods do.
#include "libraryfixture.h"
#include "scripttest.h"

#include "platform/rtl/stringlist.h"

#include <gtest/gtest.h>

namespace vt::test {
namespace {

using namespace Qt::StringLiterals;

class NilArgumentsTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        T->Host->AddVariableObject(u"G"_s, u"TVtGenelCmp"_s, rtti::TObjectRef::Of(Genel.get()));
        Strings.SetText(u"bir\niki"_s);
    }

    TStringList Strings;
};

// A script that does not catch the error ends with it at the call, as with any other error a
// host method raises.
TEST_F(NilArgumentsTest, AnUncaughtNilErrorIsReportedAtTheCall)
{
    TTestScript s;
    s.AddObject(u"G"_s, u"TVtGenelCmp"_s, rtti::TObjectRef::Of(Genel.get()));
    s.AddObject(u"L"_s, u"TStringList"_s, rtti::TObjectRef::Of(&Strings));
    // The list's lines are no numbers: the sort raises the conversion error.
    ASSERT_FALSE(s.Run(u"begin\n  Print(1);\n  G.StringListExtendedSort(L);\nend.\n"_s));
    const quint32 row = s.Script.Exec().ExceptionRow();
    const quint32 col = s.Script.Exec().ExceptionCol();
    EXPECT_EQ(row, 3u);
    ASSERT_FALSE(s.Run(u"begin\n  Print(1);\n  G.StringListExtendedSort(nil);\nend.\n"_s));
    EXPECT_TRUE(s.Errors.contains(u"TVtGenelCmp.StringListExtendedSort: argument SList must not be nil"))
        << s.Errors.toStdString();
    EXPECT_EQ(s.Script.Exec().ExceptionRow(), row);
    EXPECT_EQ(s.Script.Exec().ExceptionCol(), col);
}

}  // namespace
}  // namespace vt::test
