// nil where a method of the helper component needs an object, from a script: the error names the
// method and the parameter, reaches the script as other errors of host methods do (caught by its
// except, or reported at the call), and does not depend on what the method would have done.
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

// The rule looks at the argument, not at the way the method would go: nil is refused also where
// the method would have read it only in some states (a text that names a field, a target being
// inserted into) and in the states where it would not have read it at all.
TEST_F(NilArgumentsTest, NilIsRefusedWhateverStateTheMethodWouldFind)
{
    Compile(u"procedure Show(const AText: string);\nbegin\n  Print(AText);\nend;\n"
            "procedure Replace(const AText: string);\n"
            "var D: TDataSet;\n"
            "begin\n"
            "  try\n"
            "    Show(G.StringToDataSetReplace(AText, D));\n"
            "  except\n"
            "    on E: Exception do Print(E.ClassName + ': ' + E.Message);\n"
            "  end;\n"
            "end;\n"
            "procedure ReplaceNamed;\nbegin\n  Replace('[A] - [ YOK ]');\nend;\n"
            "procedure ReplacePlain;\nbegin\n  Replace('alan yok');\nend;\n"
            "procedure Assign;\n"
            "begin\n"
            "  try\n"
            "    G.AssignDsRecord(nil, Mem, []);\n"
            "  except\n"
            "    on E: Exception do Print(E.ClassName + ': ' + E.Message);\n"
            "  end;\n"
            "end;\n"
            "procedure AssignInserting;\n"
            "begin\n"
            "  Mem.Append;\n"
            "  Assign;\n"
            "  Print(Mem.FieldByName('A').AsString = '');\n"
            "  Mem.Cancel;\n"
            "end;\n"
            "procedure AssignBrowsing;\nbegin\n  Assign;\nend;\n"_s);
    // A function's error reaches the script as it is, a procedure's with the engine's prefix.
    const QString replace = u"EArgumentNilException: TVtGenelCmp.StringToDataSetReplace: argument ADataSet must not be nil"_s;
    const QString assign =
        u"EArgumentNilException: Script Hatası :\r\nTVtGenelCmp.AssignDsRecord: argument SourceDs must not be nil"_s;
    EXPECT_EQ(Run(u"ReplaceNamed"_s), QStringList{replace});
    EXPECT_EQ(Run(u"ReplacePlain"_s), QStringList{replace});
    EXPECT_EQ(Run(u"AssignInserting"_s), (QStringList{assign, u"True"_s}));
    EXPECT_EQ(Run(u"AssignBrowsing"_s), QStringList{assign});
    EXPECT_EQ(Mem.RecordCount(), 2);
}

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
