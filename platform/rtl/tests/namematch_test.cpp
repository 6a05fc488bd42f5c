// Names of settings are looked up without case in lists, INI files and plain comparisons alike;
// all of them must agree on which spellings are the same name.

#include "platform/rtl/inifiles.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

class NameMatchTest : public test::TempDirTest {};

TEST_F(NameMatchTest, ListsIniFilesAndAnsiSameTextAgree)
{
    struct Row {
        const char* name;
        QString stored, asked;
        bool same;
    } rows[] = {
        {"CapitalI", "KPIP", "kpip", true},
        {"LowerStoredCapitalAsked", "kpip", "KPIP", true},
        {"DottedCapitalI", "İSTANBUL", "istanbul", true},
        {"DottedAndPlainCapital", "İSTANBUL", "ISTANBUL", true},
        {"DotlessIIsAnotherLetter", "IŞIK", "ışık", false},
        {"DotlessInsideName", "kpip", "kpıp", false},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(AnsiSameText(row.stored, row.asked), row.same);

        TStringList values;
        values.AddStrings(QStringList{"a=1", row.stored + "=v", "z=2"});
        EXPECT_EQ(values.IndexOfName(row.asked), row.same ? 1 : -1);
        EXPECT_EQ(values.Values(row.asked), row.same ? "v" : "");

        // A sorted list finds by binary search, so its order must agree with its equality.
        TStringList sorted;
        sorted.AddStrings(QStringList{"ı", "i", "h", "j", "z", row.stored, "a"});
        sorted.SetSorted(true);
        EXPECT_EQ(sorted.IndexOf(row.asked) >= 0, row.same);

        const QString file = Path(QStringLiteral("%1.ini").arg(++n));
        TMemIniFile mem(file);
        mem.WriteString(row.stored, row.stored, QStringLiteral("v"));
        EXPECT_EQ(mem.ReadString(row.asked, row.stored, "-"), row.same ? "v" : "-");
        EXPECT_EQ(mem.ReadString(row.stored, row.asked, "-"), row.same ? "v" : "-");
        EXPECT_EQ(mem.SectionExists(row.asked), row.same);
        mem.UpdateFile();

        const TIniFile disk(file);
        EXPECT_EQ(disk.ReadString(row.asked, row.asked, "-"), row.same ? "v" : "-");
    }
}

}  // namespace
}  // namespace vt
