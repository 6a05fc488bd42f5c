// The version record: parsing odd forms, display, float value and comparison.
#include "vtlib/core/base/versiyonrec.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(VersiyonRec, ParsesDottedText)
{
    struct Row {
        const char* name;
        QString text;
        quint32 versiyonInt, major, minor, release, beta;
    };
    // FVersiyonInt joins the groups' digits as written: 26.02.07 gives 260207, 26.2.7 gives 2627,
    // 26..07 gives 2607. Fewer than three groups leave all zero, though a last group of blanks
    // counts as 0 (26.02. with a trailing blank gives 2602). A fourth group is Beta and later ones
    // are dropped. A display suffix is not a beta: in s26.02.07 (Beta-5) the 5 joins the release
    // as 75, giving 2602075. A joined value too large for the field gives 0 with the groups kept;
    // a group too large is itself 0.
    const Row rows[] = {
        {"plain", "26.02.07", 260207, 26, 2, 7, 0},
        {"noLeadingZeros", "26.2.7", 2627, 26, 2, 7, 0},
        {"twoGroups", "26.02", 0, 0, 0, 0, 0},
        {"twoGroupsAndDot", "26.02.", 0, 0, 0, 0, 0},
        {"emptyMiddleGroup", "26..07", 2607, 26, 0, 7, 0},
        {"leadingZero", "026.02.07", 260207, 26, 2, 7, 0},
        {"beta", "26.02.07.5", 260207, 26, 2, 7, 5},
        {"piecesAfterBetaIgnored", "26.02.07.5.9", 260207, 26, 2, 7, 5},
        {"displayText", "s26.02.07", 260207, 26, 2, 7, 0},
        {"displayWithBetaSuffix", "s26.02.07 (Beta-5)", 2602075, 26, 2, 75, 0},
        {"joinedTooLarge", "99999.99999.99999", 0, 99999, 99999, 99999, 0},
        {"blanksTrimmed", " 26 . 02 . 07 ", 260207, 26, 2, 7, 0},
        {"blankLastGroupCounts", "26.02. ", 2602, 26, 2, 0, 0},
        {"lettersOnly", "a.b.c", 0, 0, 0, 0, 0},
        {"groupTooLarge", "99999999999.1.2", 0, 0, 1, 2, 0},
        {"empty", "", 0, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        TVersiyonRec v;
        v.Beta = 9;  // parsing starts from zero
        ParseVersiyon(v, r.text);
        EXPECT_EQ(v.FVersiyonInt, r.versiyonInt) << r.name;
        EXPECT_EQ(v.Major, r.major) << r.name;
        EXPECT_EQ(v.Minor, r.minor) << r.name;
        EXPECT_EQ(v.Release, r.release) << r.name;
        EXPECT_EQ(v.Beta, r.beta) << r.name;
    }
}

TEST(VersiyonRec, ShowsWithPrefixAndBeta)
{
    // VersiyonStr adds the prefix s and pads minor and release to two digits, so 26.2.7 and 1.2.16
    // show as s26.02.07 and s1.02.16.
    EXPECT_EQ(VersiyonStr(NewVersiyon("26.02.07")), "s26.02.07");
    EXPECT_EQ(VersiyonStr(NewVersiyon("26.2.7")), "s26.02.07");
    EXPECT_EQ(VersiyonStr(NewVersiyon("1.2.16")), "s1.02.16");
    // A beta adds (Beta-n); VersiyonToStr takes its own prefix and keeps a three-digit release
    // whole.
    EXPECT_EQ(VersiyonStr(NewVersiyon("26.02.07.3")), "s26.02.07 (Beta-3)");
    EXPECT_EQ(VersiyonToStr(NewVersiyon("26.02.107"), "v"), "v26.02.107");
    EXPECT_EQ(VersiyonStr(TVersiyonRec()), "s0.00.00");
}

TEST(VersiyonRec, FloatAndBetaFlag)
{
    const TVersiyonRec beta = NewVersiyon("26.02.07.5");
    EXPECT_TRUE(IsBetaVersiyon(beta));
    // The float is the joined value plus Beta/100: beta 5 gives 260207.05, and beta 150 carries
    // into 260208.5.
    EXPECT_EQ(VersiyonToFloat(beta), 260207.05);
    EXPECT_EQ(StrToVersiyonFloat("26.02.07.150"), 260208.5);
    EXPECT_EQ(StrToVersiyonFloat("26.02.07"), 260207.0);
    EXPECT_FALSE(IsBetaVersiyon(NewVersiyon("26.02.07")));
}

TEST(VersiyonRec, ComparesByJoinedDigits)
{
    const TVersiyonRec v = NewVersiyon("26.02.07");
    struct Row {
        const char* name;
        QString text;
        int expected;
    };
    // The result is the sign of the text's version against the record: older text gives -1, newer
    // 1. A beta below 100 in the text changes nothing, 100 makes it newer, and text that does not
    // parse gives -1.
    const Row rows[] = {
        {"sameWithBeta99", "26.02.07.99", 0},
        {"older", "26.02.06", -1},
        {"newer", "26.02.08", 1},
        {"betaOfHundredsCountsAsNewer", "26.02.07.100", 1},
        {"ownDisplayOfShortForm", "s26.02.07", 0},
        {"unparsable", "x", -1},
    };
    for (const Row& r : rows)
        EXPECT_EQ(CompareVersiyon(v, r.text), r.expected) << r.name;
    // 26.2.7 keys as 2627, its display text as 260207.
    const TVersiyonRec shortForm = NewVersiyon("26.2.7");
    EXPECT_EQ(CompareVersiyon(shortForm, VersiyonStr(shortForm)), 1);
    // The record's own beta takes no part.
    EXPECT_EQ(CompareVersiyon(NewVersiyon("26.02.07.50"), "26.02.07"), 0);
}

TEST(VersiyonRec, AddressKeptByParseReplacedBySet)
{
    TVersiyonRec v = NewVersiyon("26.02.07", "http://a/x.zip");
    EXPECT_EQ(v.FURL, "http://a/x.zip");
    // ParseVersiyon changes only the version fields, so the address stays.
    ParseVersiyon(v, "26.02.08");
    EXPECT_EQ(v.FURL, "http://a/x.zip");
    EXPECT_EQ(v.FVersiyonInt, 260208u);
    SetVersiyon(v, "26.02.09.1", "http://b/y.zip");
    EXPECT_EQ(v.FURL, "http://b/y.zip");
    EXPECT_EQ(v.Beta, 1u);
    // SetVersiyon replaces everything: a one-group text zeroes Beta and an empty address empties
    // FURL.
    SetVersiyon(v, "26", QString());
    EXPECT_EQ(v.FURL, "");
    EXPECT_EQ(v.Beta, 0u);
    ClearVersiyon(v);
    EXPECT_EQ(v.FVersiyonInt, 0u);
}

}  // namespace
}  // namespace vt
