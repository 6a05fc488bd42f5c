// Names are looked up without case in lists, INI files and plain comparisons. Lists agree with
// AnsiSameText (the Turkish collation, in which "İ" and "I" are capitals of "i"); INI files, like
// Delphi's and the Windows profile functions, match the AnsiUpperCase forms, in which "ı" and "i"
// are both "I" and "İ" is a letter of its own. Each INI reader agrees with the INI file itself.

#include "platform/rtl/inifiles.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

class NameMatchTest : public test::TempDirTest {};

TEST_F(NameMatchTest, ListsFollowAnsiSameTextIniFilesTheCapitals)
{
    struct Row {
        const char* name;
        QString stored, asked;
        bool same;     // in lists and AnsiSameText
        bool iniSame;  // in INI files
    } rows[] = {
        {"CapitalI", "KPIP", "kpip", true, true},
        {"LowerStoredCapitalAsked", "kpip", "KPIP", true, true},
        {"DottedCapitalAndSmallI", "İSTANBUL", "istanbul", true, false},
        {"DottedAndPlainCapital", "İSTANBUL", "ISTANBUL", true, false},
        {"DottedCapitalItself", "İSTANBUL", "İstanbul", true, true},
        {"DotlessIAndCapitalI", "IŞIK", "ışık", false, true},
        {"DotlessAndSmallI", "kpip", "kpıp", false, true},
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
        EXPECT_EQ(mem.ReadString(row.asked, row.stored, "-"), row.iniSame ? "v" : "-");
        EXPECT_EQ(mem.ReadString(row.stored, row.asked, "-"), row.iniSame ? "v" : "-");
        EXPECT_EQ(mem.SectionExists(row.asked), row.iniSame);
        EXPECT_EQ(TCustomIniFile::SameName(row.stored, row.asked), row.iniSame);
        mem.UpdateFile();

        const TIniFile disk(file);
        EXPECT_EQ(disk.ReadString(row.asked, row.asked, "-"), row.iniSame ? "v" : "-");
    }
}

}  // namespace
}  // namespace vt
