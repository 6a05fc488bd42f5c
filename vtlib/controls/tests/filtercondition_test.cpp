// The conditions of the text and combo filters as pure functions: every operator for both field
// kinds, the value splitting and joining, the case mode, empty inputs, what a typed value can and
// cannot do to the statement, the criterion form and the number test.
#include "vtlib/controls/filtercondition.h"
#include "vtlib/controls/vtfilterservicecriteria.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

// One expected condition. Name labels a failure through SCOPED_TRACE, Kind chooses how the value
// is quoted, and Expected is compared text for text.
struct ConditionRow {
    const char* Name;
    TFilterType Operator;
    TVtFFieldType Kind;
    const char* Text;
    const char* Expected;
};

// Text fields quote the value and leave one blank after it. Integer fields put the value in bare
// with no trailing blank for comparisons, but still quote it inside LIKE patterns: ftLike1 on 5
// gives LIKE '5%'.
TEST(BuildEditFilterCondition, GivesEachOperatorsConditionForBothFieldKinds)
{
    // On text fields the "does not start with" and "does not contain" rows add OR KOD IS NULL, so
    // NULL rows pass; the integer forms add nothing and use NOT LIKE for both.
    const ConditionRow rows[] = {
        {"equal", ftEsit, FtString, "ab", " AND KOD='ab' "},
        {"less", ftKucuk, FtString, "ab", " AND KOD<'ab' "},
        {"greater", ftBuyuk, FtString, "ab", " AND KOD>'ab' "},
        {"not equal", ftEsitDegil, FtString, "ab", " AND KOD<>'ab' "},
        {"less or equal", ftKucukEsit, FtString, "ab", " AND KOD<='ab' "},
        {"greater or equal", ftBuyukEsit, FtString, "ab", " AND KOD>='ab' "},
        {"starts with", ftLike1, FtString, "ab", " AND KOD LIKE 'ab%#004 #004' "},
        {"does not start with", ftNotLike1, FtString, "ab",
         " AND (KOD NOT STARTING WITH 'ab#004 #004'  OR KOD IS NULL)"},
        {"contains", ftLike2, FtString, "ab", " AND KOD LIKE '%ab%' "},
        {"does not contain", ftNotLike2, FtString, "ab", " AND (KOD NOT LIKE '%ab%'  OR KOD IS NULL)"},
        {"null", ftIsNull, FtString, "whatever", " AND KOD IS NULL"},
        {"not null", ftIsNotNull, FtString, "", " AND KOD IS NOT NULL"},
        {"null or empty", ftEmpty, FtString, "", " AND COALESCE(KOD,'') = ''"},
        {"sql code without a template", ftSQLCode, FtString, "ab", ""},
        {"int equal", ftEsit, ftInteger, "5", " AND KOD=5"},
        {"int less", ftKucuk, ftInteger, "5", " AND KOD<5"},
        {"int greater", ftBuyuk, ftInteger, "5", " AND KOD>5"},
        {"int not equal", ftEsitDegil, ftInteger, "5", " AND KOD<>5"},
        {"int less or equal", ftKucukEsit, ftInteger, "5", " AND KOD<=5"},
        {"int greater or equal", ftBuyukEsit, ftInteger, "5", " AND KOD>=5"},
        {"int starts with", ftLike1, ftInteger, "5", " AND KOD LIKE '5%'"},
        {"int does not start with", ftNotLike1, ftInteger, "5", " AND KOD NOT LIKE '5%'"},
        {"int contains", ftLike2, ftInteger, "5", " AND KOD LIKE '%5%'"},
        {"int does not contain", ftNotLike2, ftInteger, "5", " AND KOD NOT LIKE '%5%'"},
        {"int null", ftIsNull, ftInteger, "", " AND KOD IS NULL"},
        {"int sql code", ftSQLCode, ftInteger, "5", ""},
    };
    // Every row uses the comma separator and sutVTSART. ftIsNull ignores its "whatever" text, and
    // ftSQLCode with no template gives nothing for either kind.
    for (const ConditionRow& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(BuildEditFilterCondition(QStringLiteral("KOD"), QString::fromUtf8(row.Text), QStringLiteral(","),
                                           sutVTSART, row.Operator, row.Kind),
                  QString::fromUtf8(row.Expected));
    }
}

TEST(BuildEditFilterCondition, SplitsTrimsAndJoinsSeveralValues)
{
    // Only the operator, case mode and separator change between calls; the field stays KOD and the
    // kind stays text.
    const auto build = [](const char* AText, TFilterType AOperator, TVTFSQLUpperType AMode = sutVTSART,
                          const char* ASeparator = ",") {
        return BuildEditFilterCondition(QStringLiteral("KOD"), QString::fromUtf8(AText), QString::fromUtf8(ASeparator),
                                        AMode, AOperator, FtString);
    };
    // Several values are wrapped in one pair of parentheses. Each value's own condition keeps its
    // trailing blank, which is why two blanks come before OR and one before the closing
    // parenthesis.
    EXPECT_EQ(build("ab,cd", ftLike2), " AND (KOD LIKE '%ab%'  OR KOD LIKE '%cd%' )");
    EXPECT_EQ(build("ab,cd", ftEsit), " AND (KOD='ab'  OR KOD='cd' )");
    // The negative operators exclude every value.
    EXPECT_EQ(build("ab,cd", ftEsitDegil), " AND (KOD<>'ab'  AND KOD<>'cd' )");
    // The negative operators join with AND, and each value keeps its own NULL clause inside its
    // own parentheses.
    EXPECT_EQ(build("ab,cd", ftNotLike2),
              " AND ((KOD NOT LIKE '%ab%'  OR KOD IS NULL) AND (KOD NOT LIKE '%cd%'  OR KOD IS NULL))");
    // Blanks around each value are trimmed before it is quoted.
    EXPECT_EQ(build("ab , cd", ftEsit), build("ab,cd", ftEsit));
    // An empty piece between two separators is dropped, but a repeated value is kept twice rather
    // than merged.
    EXPECT_EQ(build("ab,,ab", ftEsit), " AND (KOD='ab'  OR KOD='ab' )");
    // A longer separator is found whole, and only its first character is taken away.
    EXPECT_EQ(build("ab;cd", ftEsit, sutVTSART, ";x"), " AND KOD='ab;cd' ");
    // The separator ";x" is searched for whole, so "ab;cd" contains no separator. In "ab;xcd" it
    // is found at position 2: the text before it is "ab", and the rest, with only ";" removed, is
    // "xcd".
    EXPECT_EQ(build("ab;xcd", ftEsit, sutVTSART, ";x"), " AND (KOD='ab'  OR KOD='xcd' )");
    // sutYok and sutVT leave no blank after a value; no mode changes letter case.
    EXPECT_EQ(build("aB,Cd", ftEsit, sutYok), " AND (KOD='aB' OR KOD='Cd')");
    EXPECT_EQ(build("aB", ftLike2, sutVT), " AND KOD LIKE '%aB%'");
    EXPECT_EQ(build("aB", ftEsit, sutSART), " AND KOD='aB' ");
}

// Every operator in the enum range from ftEsit to ftSQLCode is tried against five texts that hold
// nothing but blanks and commas.
TEST(BuildEditFilterCondition, EmptyInputsGiveNoCondition)
{
    for (int op = ftEsit; op <= ftSQLCode; ++op) {
        SCOPED_TRACE(op);
        const TFilterType filterType = TFilterType(op);
        // Only the three null tests need no text. For them, blanks and bare commas still produce
        // their condition; every other operator produces nothing.
        const bool textFree = filterType == ftIsNull || filterType == ftIsNotNull || filterType == ftEmpty;
        for (const char* text : {"", "   ", ",", ", ,", " , , "})
            EXPECT_EQ(BuildEditFilterCondition(QStringLiteral("KOD"), QString::fromUtf8(text), QStringLiteral(","),
                                               sutVTSART, filterType, FtString)
                          .isEmpty(),
                      !textFree)
                << text;
        // A blank field name gives an empty result for every operator, the text-free ones
        // included.
        EXPECT_EQ(BuildEditFilterCondition(QStringLiteral("  "), QStringLiteral("ab"), QStringLiteral(","), sutVTSART,
                                           filterType, FtString),
                  QString());
    }
}

// Each value must end up inside a literal, or bare only when it is a number, so it cannot add SQL
// of its own.
TEST(BuildEditFilterCondition, TypedValuesNeverChangeTheStatement)
{
    const auto build = [](const QString& AText, TFilterType AOperator, TVtFFieldType AKind) {
        return BuildEditFilterCondition(QStringLiteral("KOD"), AText, QStringLiteral(","), sutVTSART, AOperator, AKind);
    };
    // An apostrophe in a value is doubled, so O'Neil stays inside one literal.
    EXPECT_EQ(build(QStringLiteral("O'Neil"), ftEsit, FtString), " AND KOD='O''Neil' ");
    EXPECT_EQ(build(QStringLiteral("x' OR '1'='1"), ftLike2, FtString), " AND KOD LIKE '%x'' OR ''1''=''1%' ");
    // On an integer field, a value that is not a number becomes a quoted literal instead of going
    // in bare.
    EXPECT_EQ(build(QStringLiteral("1 OR 1=1"), ftEsit, ftInteger), " AND KOD='1 OR 1=1'");
    EXPECT_EQ(build(QStringLiteral("1;DROP TABLE T"), ftBuyuk, ftInteger), " AND KOD>'1;DROP TABLE T'");
    // A number such as -12 still goes in bare, so ordinary integer filters keep their form.
    EXPECT_EQ(build(QStringLiteral("-12"), ftBuyuk, ftInteger), " AND KOD>-12");
    // Integer LIKE patterns double apostrophes just as text fields do.
    EXPECT_EQ(build(QStringLiteral("O'1"), ftLike1, ftInteger), " AND KOD LIKE 'O''1%'");
    // The query classes would act on markers and on a temporary table's prefix: the literal is cut
    // where a value holds them, so that it reaches the server as typed.
    EXPECT_EQ(build(QStringLiteral("a#004b#005c#001"), ftEsit, FtString), " AND KOD='a#'||'004b#'||'005c#'||'001' ");
    // The literal is closed after every # and reopened with ||, so "#00#0044" splits into '#',
    // '00#' and '0044'.
    EXPECT_EQ(build(QStringLiteral("#00#0044"), ftEsit, FtString), " AND KOD='#'||'00#'||'0044' ");
    // PTMP_1 is cut between PTMP and _1. The ftLike1 tail comes after the last piece, just as it
    // does for uncut text.
    EXPECT_EQ(build(QStringLiteral("PTMP_1"), ftLike1, FtString), " AND KOD LIKE 'PTMP'||'_1%#004 #004' ");
    EXPECT_EQ(build(QStringLiteral("x#003"), ftLike2, ftInteger), " AND KOD LIKE '%x#'||'003%'");
    // FilterSqlTemplate fills in the collation, then cuts and doubles the text the same way, and
    // puts one blank in front of the template.
    EXPECT_EQ(FilterSqlTemplate(QStringLiteral(" AND UPPER(AD%c) LIKE '%%V%'"), QStringLiteral("PXW_TRK"),
                                QStringLiteral("a'b#003")),
              "  AND UPPER(AD COLLATE PXW_TRK) LIKE '%a''b#'||'003%'");
}

// Placeholders are matched regardless of case: %c and %C both become COLLATE plus the collation,
// and %v and %V both become the text. An empty collation still leaves the word COLLATE; the blanks
// around " x " are kept.
TEST(FilterSqlTemplate, FillsCollationAndTextIgnoringCase)
{
    // The collation goes in before the text, so a "%c" inside the text is never treated as a
    // placeholder.
    EXPECT_EQ(FilterSqlTemplate(QStringLiteral(" AND AD%C='%v' OR SOYAD%c='%V'"), QString(), QStringLiteral(" x ")),
              "  AND AD COLLATE =' x ' OR SOYAD COLLATE =' x '");
    // A "%c" typed by the user is text, not a place holder.
    EXPECT_EQ(FilterSqlTemplate(QStringLiteral("A='%v'"), QStringLiteral("C"), QStringLiteral("%c")), " A='%c'");
}

// One template case; Kind decides whether a value that looks like a number may go in bare.
struct TemplateRow {
    const char* Name;
    const char* Template;
    TVtFFieldType Kind;
    const char* Text;
    const char* Expected;
};

// Each template has one or more %v, and the result shows how the text was placed at each of them.
TEST(FillTemplateValue, TypedTextIsOnlyEverAValue)
{
    // A bare position takes numbers and number lists as typed. A quoted position takes text with
    // its apostrophes doubled. A typed value that is already one whole literal is kept as it is;
    // any other text in a bare position becomes a quoted literal. Inside double quotes the text is
    // a name: double quotes are doubled and markers dropped, so A#001B gives AB.
    const TemplateRow rows[] = {
        // Honest input gives what the template always gave: the text as typed.
        {"number", " AND ID=%v", FtString, "12", " AND ID=12"},
        {"signed decimal", " AND TUTAR>%V", FtString, "-1.5", " AND TUTAR>-1.5"},
        {"number list", " AND ID IN (%v)", FtString, "1, 2,3", " AND ID IN (1, 2,3)"},
        {"whole number, integer field", " AND ID=%v", ftInteger, "12", " AND ID=12"},
        {"inside quotes", " AND KOD LIKE '%v%'", FtString, "ab", " AND KOD LIKE 'ab%'"},
        {"inside quotes, integer field", " AND KOD='%v'", ftInteger, "ab", " AND KOD='ab'"},
        {"a typed literal", " AND KOD=%v", FtString, "'ab''c'", " AND KOD='ab''c'"},
        {"after a doubled apostrophe", " AND KOD='x''%v'", FtString, "a'b", " AND KOD='x''a''b'"},
        // Anything else stays a value, quoted where the template has no quotes.
        {"or", " AND ID=%v", FtString, "1 OR 1=1", " AND ID='1 OR 1=1'"},
        {"or, integer field", " AND ID=%v", ftInteger, "1 OR 1=1", " AND ID='1 OR 1=1'"},
        {"decimal, integer field", " AND ID=%v", ftInteger, "1.5", " AND ID='1.5'"},
        {"a list that runs on", " AND ID IN (%v)", FtString, "1) OR (1=1", " AND ID IN ('1) OR (1=1')"},
        {"comment", " AND ID=%v AND 1=1", FtString, "1 --", " AND ID='1 --' AND 1=1"},
        {"a literal that runs on", " AND KOD=%v", FtString, "'a' OR 'b'='b'", " AND KOD='''a'' OR ''b''=''b'''"},
        {"a literal, integer field", " AND ID=%v", ftInteger, "'1'", " AND ID='''1'''"},
        {"quote in quotes", " AND KOD='%v'", FtString, "x' OR '1'='1", " AND KOD='x'' OR ''1''=''1'"},
        {"markers", " AND KOD=%v", FtString, "'a#004b'", " AND KOD='a#'||'004b'"},
        {"markers in quotes", " AND KOD='%v'", FtString, "PTMP_1#001", " AND KOD='PTMP'||'_1#'||'001'"},
        {"markers in a name", " AND \"%v\"=1", FtString, "A#001B", " AND \"AB\"=1"},
        {"parameter", " AND ID=%v", FtString, ":P", " AND ID=':P'"},
        {"identifier", " AND \"%v\"=1", FtString, "A\"=1 OR \"B", " AND \"A\"\"=1 OR \"\"B\"=1"},
        // "-" before a negative number would start a comment.
        {"minus minus", " AND ADET>0-%v AND 1=0", FtString, "-5", " AND ADET>0- -5 AND 1=0"},
        // A comment needs no value, and a line break would end it.
        {"line comment", " AND ID=%v -- %v\n AND 1=1", FtString, "1", " AND ID=1 -- \n AND 1=1"},
        {"block comment", " /* %v */ AND ID=%v", FtString, "2", " /*  */ AND ID=2"},
    };
    // Templates with two %v show that each position is judged on its own, and inside a comment the
    // value is left out.
    for (const TemplateRow& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(FillTemplateValue(QString::fromUtf8(row.Template), QString::fromUtf8(row.Text), row.Kind),
                  QString::fromUtf8(row.Expected));
    }
    // The collation goes in first; the text fills the template as the kind allows.
    EXPECT_EQ(FilterSqlTemplate(QStringLiteral(" AND KOD%c=%v"), QStringLiteral("PXW_TRK"), QStringLiteral("x y"),
                                ftInteger),
              "  AND KOD COLLATE PXW_TRK='x y'");
}

// Dates print as day, month abbreviation and year without padding, and the time part is dropped:
// 23:59 on 31 December 1999 still gives 31.Dec.1999.
TEST(FilterTexts, DatesTimesNumbersAndOperators)
{
    EXPECT_EQ(FilterDateText(EncodeDate(2024, 1, 5)), "5.Jan.2024");
    EXPECT_EQ(FilterDateText(EncodeDateTime(1999, 12, 31, 23, 59, 0, 0)), "31.Dec.1999");
    const TDateTime time = EncodeTime(9, 5, 0, 0);
    // Hour, minute and second are printed unpadded. The separator is ':' only for mode 1, and '.'
    // for 0 and for any other mode such as 7.
    EXPECT_EQ(FilterTimeText(time, 0), "9.5.0");
    EXPECT_EQ(FilterTimeText(time, 1), "9:5:0");
    EXPECT_EQ(FilterTimeText(time, 7), "9.5.0");
    // 1.0 in mode 0 gives no text, while 0.0 in mode 1 prints as midnight.
    EXPECT_EQ(FilterTimeText(1.0, 0), "");
    EXPECT_EQ(FilterTimeText(0.0, 1), "0:0:0");
    EXPECT_EQ(FilterNumberText(1234.5), "1234.5");
    EXPECT_EQ(FilterNumberText(-0.25), "-0.25");
    EXPECT_EQ(FilterNumberText(3), "3");
    // The table is indexed by the enum's numeric value, so the loop assumes dftEsit is 0 and the
    // operators follow in this order. The three tests that compare nothing get an empty operator.
    const char* const ops[] = {"=", "<", ">", "<>", "<=", ">=", "", "", ""};
    for (int op = dftEsit; op <= dftEmpty; ++op)
        EXPECT_EQ(FilterCompareOperator(TDateFilterType(op)), QString::fromLatin1(ops[op]));
    EXPECT_EQ(FilterNullCondition(QStringLiteral("F"), dftIsNull), " AND F IS NULL");
    EXPECT_EQ(FilterNullCondition(QStringLiteral("F"), dftIsNotNull), " AND F IS NOT NULL");
    // For these kinds the empty test compares with 0, not with an empty string.
    EXPECT_EQ(FilterNullCondition(QStringLiteral("F"), dftEmpty), " AND COALESCE(F,0)=0");
    // A comparison operator is not a null test, so it gets no condition here.
    EXPECT_EQ(FilterNullCondition(QStringLiteral("F"), dftEsit), "");
}

TEST(IsNumericText, FollowsTheValueConversion)
{
    const struct {
        const char* Text;
        bool Numeric;
    } rows[] = {
        {"12", true},    {"  12", true},  {"-1.5", true}, {"+3", true},     {"1.5e3", true}, {"1E-2", true},
        {"12 ", false},  {"1,5", false},  {"", false},    {"abc", false},   {"1.2.3", false}, {"12a", false},
        {"1 2", false},
    };
    // Leading blanks are accepted but trailing ones are not, a comma is not taken as a decimal
    // point, exponents are read, and empty text is not a number.
    for (const auto& row : rows)
        EXPECT_EQ(IsNumericText(QString::fromUtf8(row.Text)), row.Numeric) << row.Text;
}

TEST(BuildFilterServiceCriteria, SplitsValuesAndMapsTheOperator)
{
    // Values are split at the separator, and empty or blank-only pieces are dropped. Unlike the
    // condition builder, the kept pieces are not trimmed, so " cd" keeps its blank.
    auto c = BuildFilterServiceCriteria(QStringLiteral("KOD"), QStringLiteral("ab, cd,,  "), QStringLiteral(","),
                                        ftNotLike1);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->FieldName, "KOD");
    EXPECT_EQ(c->CompOperator, afcoNotLike1);
    EXPECT_EQ(c->Values, QStringList({"ab", " cd"}));

    // Each remaining operator maps one to one; ftNotLike1 was checked above, and the null tests
    // follow.
    const struct {
        TFilterType From;
        TVtFilterServiceCompOperator To;
    } map[] = {{ftEsit, afcoEqual},         {ftKucuk, afcoLess},          {ftBuyuk, afcoGreater},
               {ftEsitDegil, afcoNotEqual}, {ftKucukEsit, afcoLessAndEqual}, {ftBuyukEsit, afcoGreaterAndEqual},
               {ftLike1, afcoLike1},        {ftLike2, afcoLike2},         {ftNotLike2, afcoNotLike2},
               {ftEmpty, afcoEmpty},        {ftSQLCode, afcoSQLCode}};
    for (const auto& row : map) {
        auto criterion = BuildFilterServiceCriteria(QStringLiteral("K"), QStringLiteral("x"), QStringLiteral(","), row.From);
        ASSERT_TRUE(criterion);
        EXPECT_EQ(criterion->CompOperator, row.To);
    }
    // Null tests take no values and need none; other operators need one.
    auto isNull = BuildFilterServiceCriteria(QStringLiteral("K"), QStringLiteral("x,y"), QStringLiteral(","), ftIsNull);
    ASSERT_TRUE(isNull);
    EXPECT_EQ(isNull->CompOperator, afcoIsNull);
    // ftIsNull throws away the values it was given, and ftIsNotNull answers even when the text is
    // empty.
    EXPECT_TRUE(isNull->Values.isEmpty());
    EXPECT_TRUE(BuildFilterServiceCriteria(QStringLiteral("K"), QString(), QStringLiteral(","), ftIsNotNull));
    // ftEmpty does not count as a null test here: with only blank values it gives no criterion,
    // unlike BuildEditFilterCondition.
    EXPECT_FALSE(BuildFilterServiceCriteria(QStringLiteral("K"), QStringLiteral(" , "), QStringLiteral(","), ftEmpty));
    // A blank field name gives no criterion for an ordinary operator.
    EXPECT_FALSE(BuildFilterServiceCriteria(QStringLiteral(" "), QStringLiteral("x"), QStringLiteral(","), ftEsit));
    // SQL code needs no field; an empty separator splits at line breaks only.
    auto sql = BuildFilterServiceCriteria(QString(), QStringLiteral("A=1\r\nB=2,3"), QString(), ftSQLCode);
    ASSERT_TRUE(sql);
    // With no separator the text splits at CRLF only, so the comma in B=2,3 stays inside its
    // value.
    EXPECT_EQ(sql->Values, QStringList({"A=1", "B=2,3"}));
    // The leading AND is removed while the blank after it stays, which leaves the single value "
    // T>5".
    auto condition = SqlFilterServiceCriteria(QStringLiteral(" AND T>5"));
    ASSERT_TRUE(condition);
    EXPECT_EQ(condition->CompOperator, afcoSQLCode);
    EXPECT_EQ(condition->Values, QStringList({" T>5"}));
    // An empty condition gives no criterion at all.
    EXPECT_FALSE(SqlFilterServiceCriteria(QString()));
}

}  // namespace
}  // namespace vt
