#include "platform/zip/zipnames.h"

#include <gtest/gtest.h>

namespace vt::zip {
namespace {

TEST(SafeEntryPathTest, KeepsPlainNamesBelowTheTarget)
{
    struct Row {
        const char* name;
        QString entry;
        QString expected;
    };
    const Row rows[] = {
        {"file", QStringLiteral("a.txt"), QStringLiteral("a.txt")},
        {"nested", QStringLiteral("a/b/c.txt"), QStringLiteral("a/b/c.txt")},
        {"windows separators", QStringLiteral("a\\b\\c.txt"), QStringLiteral("a/b/c.txt")},
        {"folder entry", QStringLiteral("a/b/"), QStringLiteral("a/b")},
        {"dot parts", QStringLiteral("./a//./b.txt"), QStringLiteral("a/b.txt")},
        {"dots inside a name", QStringLiteral("a..b/..c"), QStringLiteral("a..b/..c")},
        {"colon later", QStringLiteral("a/C:x"), QStringLiteral("a/C:x")},
        {"turkish", QStringLiteral("Şirket/ğüç.txt"), QStringLiteral("Şirket/ğüç.txt")},
    };
    for (const Row& row : rows) {
        QString rel, reason;
        EXPECT_TRUE(SafeEntryPath(row.entry, &rel, &reason)) << row.name << ": " << reason.toStdString();
        EXPECT_EQ(rel, row.expected) << row.name;
    }
}

TEST(SafeEntryPathTest, RefusesNamesThatLeaveTheTarget)
{
    struct Row {
        const char* name;
        QString entry;
    };
    const Row rows[] = {
        {"parent", QStringLiteral("../x.txt")},
        {"parent deeper", QStringLiteral("a/../../x.txt")},
        {"parent only", QStringLiteral("..")},
        {"backslash parent", QStringLiteral("a\\..\\..\\x.txt")},
        {"absolute", QStringLiteral("/etc/x")},
        {"backslash absolute", QStringLiteral("\\etc\\x")},
        {"drive", QStringLiteral("C:/x.txt")},
        {"drive backslash", QStringLiteral("d:\\x.txt")},
        {"drive relative", QStringLiteral("c:x.txt")},
        {"drive after dot", QStringLiteral("./C:/x.txt")},
        {"empty", QString()},
        {"only dots", QStringLiteral("./.")},
    };
    for (const Row& row : rows) {
        QString rel, reason;
        EXPECT_FALSE(SafeEntryPath(row.entry, &rel, &reason)) << row.name;
        EXPECT_FALSE(reason.isEmpty()) << row.name;
    }
}

TEST(MaskTest, MatchesWindowsWildcardsWithoutCase)
{
    struct Row {
        const char* name;
        QString path;
        QString masks;
        bool expected;
    };
    const Row rows[] = {
        {"no masks", QStringLiteral("a/b.txt"), QString(), true},
        {"star dot star", QStringLiteral("noext"), QStringLiteral("*.*"), true},
        {"extension", QStringLiteral("bin/Setup.EXE"), QStringLiteral("*.exe"), true},
        {"other extension", QStringLiteral("bin/setup.dll"), QStringLiteral("*.exe"), false},
        {"second of list", QStringLiteral("x.dll"), QStringLiteral("*.exe, *.DLL"), true},
        {"question mark", QStringLiteral("a1.txt"), QStringLiteral("a?.txt"), true},
        {"question needs one", QStringLiteral("a.txt"), QStringLiteral("a?.txt"), false},
        {"name dot star without extension", QStringLiteral("readme"), QStringLiteral("readme.*"), true},
        {"whole path mask", QStringLiteral("bin\\x.exe"), QStringLiteral("BIN/*.exe"), true},
        {"whole path mask other folder", QStringLiteral("lib/x.exe"), QStringLiteral("bin/*.exe"), false},
        {"star in middle", QStringLiteral("setup_v2.exe"), QStringLiteral("set*2.exe"), true},
        {"turkish letters", QStringLiteral("ĞÜÇ.txt"), QStringLiteral("ğüç.*"), true},
        {"folder entry", QStringLiteral("docs/"), QStringLiteral("docs"), true},
    };
    for (const Row& row : rows)
        EXPECT_EQ(MatchesAnyMask(row.path, SplitMasks(row.masks)), row.expected) << row.name;
}

TEST(MaskTest, SplitsAtCommasAndDropsEmptyItems)
{
    EXPECT_EQ(SplitMasks(QStringLiteral(" *.exe ,,*.dll, ")),
              (QStringList{QStringLiteral("*.exe"), QStringLiteral("*.dll")}));
    EXPECT_TRUE(SplitMasks(QString()).isEmpty());
}

}  // namespace
}  // namespace vt::zip
