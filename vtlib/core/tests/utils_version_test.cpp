// TUtils.ExeVersion over PE fixtures, and the program's own version read from this test binary,
// which the build gives the version 26.02.07 as it gives the installer its own.
#include "vtlib/core/helpers/utils_version.h"

#include "tests/support/pewriter.h"
#include "tests/support/tempdir.h"
#include "vtlib/core/helpers/utils.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace vt {
namespace {

// Each test runs in its own temporary folder, and Path names a file inside it.
class ExeVersionTest : public test::TempDirTest {};

TEST_F(ExeVersionTest, TrimmedValueOfTheFirstLanguage)
{
    // Adds a second string table holding ProductVersion; the row using it expects an empty string,
    // so only the first table is searched.
    test::TPeOptions secondTable;
    secondTable.MoreTables = {{"040904B0", {{"ProductVersion", "26.02.07"}}}};
    test::TPeOptions noResources;
    // A file built without a version resource has nothing to read, and the last row expects an
    // empty string from it.
    noResources.WithResources = false;

    struct Row {
        const char* name;
        test::TVersionStrings strings;
        test::TPeOptions options;
        const char* key;
        QString expected;
    };
    const Row rows[] = {
        {"plain", {{"ProductVersion", "26.02.07"}}, {}, "ProductVersion", "26.02.07"},
        {"padded with blanks", {{"ProductVersion", "  26.02.07   "}}, {}, "ProductVersion", "26.02.07"},
        {"padded with controls", {{"ProductVersion", "\t26.02.07\r\n"}}, {}, "ProductVersion", "26.02.07"},
        {"another string", {{"CompanyName", " VELTROSA "}}, {}, "CompanyName", "VELTROSA"},
        {"no such string", {{"CompanyName", "VELTROSA"}}, {}, "ProductVersion", ""},
        {"only in the second language", {{"CompanyName", "VELTROSA"}}, secondTable, "ProductVersion", ""},
        {"no version resource", {{"ProductVersion", "26.02.07"}}, noResources, "ProductVersion", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString file = Path("program.exe");
        // program.exe is written afresh for each row before it is read, and a failed write stops
        // the test.
        ASSERT_TRUE(test::WritePeWithVersion(file, row.strings, row.options));
        EXPECT_EQ(TUtils::ExeVersion(file, row.key), row.expected);
    }
    // A file that does not exist gives an empty string rather than an error.
    EXPECT_EQ(TUtils::ExeVersion(Path("missing.exe"), "ProductVersion"), "");
}

TEST(ExeVersionReader, ReadsTheRunningProgramsOwnVersion)
{
    EXPECT_EQ(TUtils::ExeVersion(QCoreApplication::applicationFilePath(), "ProductVersion"), "26.02.07");
    // The reader is installed before ExeProductVersion is asked: index 0 must give this program's
    // version, index 1 an empty string.
    InstallExeVersionReader();
    const QString own = ExeProductVersion(0);
    const QString other = ExeProductVersion(1);
    // The record holds the same text parsed, so 26.02.07 joins to 260207.
    const TVersiyonRec rec = ExeVersionRec();
    // The values are read before the provider is set empty, so the checks below run with no reader
    // left installed.
    SetExeVersionProvider({});
    EXPECT_EQ(own, "26.02.07");
    EXPECT_EQ(other, "");
    EXPECT_EQ(rec.FVersiyonInt, 260207u);
}

}  // namespace
}  // namespace vt
