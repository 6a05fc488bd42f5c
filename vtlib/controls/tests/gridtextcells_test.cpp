// The cells of the grid's text export judged as Calc's text import reads them (tab-separated,
// quoted cells, Turkish numbers and dates, formulas evaluated): what it computes, what it reads as
// a value instead of a text, what it drops, and the cell a text or a value is written as. The
// readings of each case were taken from Calc 7.4 opening such a file with those options.

#include "vtlib/controls/vtgridtextcells_p.h"

#include <QList>
#include <QString>

#include <gtest/gtest.h>

namespace vt::gridtext {
namespace {

QString Nul(const QString& ABefore, const QString& AAfter)
{
    return ABefore + QChar(u'\0') + AAfter;
}

struct TCase {
    const char* Name;
    QString Cell;
    bool Formula;  // Calc computes it, or reads it as a quoted cell
    bool Value;    // else, Calc reads it as a number, date, time, percentage or truth value
};

const QList<TCase>& Cases()
{
    static const QList<TCase> cases = {
        // Texts Calc keeps as they are.
        {"TurkishText", QStringLiteral("Şükrü Öğütçü, IĞDIR"), false, false},
        {"TextWithNumbers", QStringLiteral("satır1 satır2"), false, false},
        {"Address", QStringLiteral("Tel: 0212 555 12 12"), false, false},
        {"Amount with a currency name", QStringLiteral("5,00 TL"), false, false},
        {"EnglishTruth", QStringLiteral("TRUE"), false, false},
        {"MonthAlone", QStringLiteral("Mayıs"), false, false},
        {"Empty", QString(), false, false},
        {"Blank", QStringLiteral(" "), false, false},
        {"BlankBeforeAt", QStringLiteral("a @x"), false, false},
        // Numbers, dates, times, percentages and truth values.
        {"Phone", QStringLiteral("+905321234567"), false, true},
        {"SignedLeadingZero", QStringLiteral("-0123"), false, true},
        {"SignedNumber", QStringLiteral("+5"), false, true},
        {"SignedExponent", QStringLiteral("-1e5"), false, true},
        {"Exponent with blanks", QStringLiteral("5 e 3"), false, true},
        {"LeadingZero", QStringLiteral("0123"), false, true},
        {"Code", QStringLiteral("12"), false, true},
        {"TurkishAmount", QStringLiteral("1.234,56"), false, true},
        {"NegativeAmount", QStringLiteral("-1.234,56"), false, true},
        {"InParentheses", QStringLiteral("(5,00)"), false, true},
        {"TrailingMinus", QStringLiteral("5-"), false, true},
        {"Percent", QStringLiteral("5 %"), false, true},
        {"Date", QStringLiteral("12.03.2024"), false, true},
        {"DayMonth", QStringLiteral("1.5"), false, true},
        {"DateWithDash", QStringLiteral("5-3"), false, true},
        {"MonthName", QStringLiteral("5 Ocak"), false, true},
        {"MonthNameInCapitals", QStringLiteral("5 MAYIS 2024"), false, true},
        {"ShortMonthName", QStringLiteral("Oca 5"), false, true},
        {"DayAndMonthNames", QStringLiteral("Pazartesi 5 Ocak 2024"), false, true},
        {"Time", QStringLiteral("12:30"), false, true},
        {"TimeOfDay", QStringLiteral("10:30 PM"), false, true},
        {"IsoStamp", QStringLiteral("2024-03-12T10:00"), false, true},
        {"NumberAfterBlanks", QStringLiteral("  +5"), false, true},
        {"NumberAfterNoBreakSpace", QStringLiteral("\u00A05"), false, true},
        {"Truth", QStringLiteral("DOĞRU"), false, true},
        {"TruthInSmallLetters", QStringLiteral(" yanlış "), false, true},
        // What Calc computes, or takes for a quoted cell.
        {"Formula", QStringLiteral("=1+1"), true, false},
        {"Plus", QStringLiteral("+A1"), true, false},
        {"Dash", QStringLiteral("-"), true, false},
        {"Dashes", QStringLiteral("--"), true, false},
        {"DashCell", QStringLiteral("-A1"), true, false},
        {"At", QStringLiteral("@SUM(1;2)"), true, false},
        {"Quoted", QStringLiteral("\"=1+1\""), true, false},
        {"QuotedNumber", QStringLiteral("\"5\""), true, false},
        {"QuotedAfterBlanks", QStringLiteral("  \"=1+1\""), true, false},
        // Calc itself keeps this one a text; a spreadsheet that trims blanks would compute it.
        {"FormulaAfterBlank", QStringLiteral(" =1+1"), true, false},
    };
    return cases;
}

TEST(GridTextCells, EachCellIsJudgedAsTheImportReadsIt)
{
    for (const TCase& c : Cases()) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ReadAsFormula(c.Cell), c.Formula);
        // What is computed is no value of its own.
        if (!c.Formula) {
            EXPECT_EQ(ReadAsValue(c.Cell), c.Value);
        }
        // A text shows its text; a value stays as it stands unless it would be computed.
        const QString textForm = QStringLiteral("=\"") + QString(c.Cell).replace(u'"', QStringLiteral("\"\"")) + u'"';
        EXPECT_EQ(TextCell(c.Cell), c.Formula || c.Value ? textForm : c.Cell);
        EXPECT_EQ(ValueCell(c.Cell), c.Formula ? textForm : c.Cell);
    }
}

TEST(GridTextCells, WhatTheImportDropsIsLeftOutBeforeTheCellIsJudged)
{
    const struct {
        QString Cell;
        QString Text;   // the cell of a text
        QString Value;  // the cell of a number or date field
    } rows[] = {
        {Nul(QString(), QStringLiteral("=HYPERLINK(\"http://evil.test/\";\"tikla\")")),
         QStringLiteral("=\"=HYPERLINK(\"\"http://evil.test/\"\";\"\"tikla\"\")\""),
         QStringLiteral("=\"=HYPERLINK(\"\"http://evil.test/\"\";\"\"tikla\"\")\"")},
        {Nul(QStringLiteral("  "), QStringLiteral("\"=1+1\"")), QStringLiteral("=\"  \"\"=1+1\"\"\""),
         QStringLiteral("=\"  \"\"=1+1\"\"\"")},
        {Nul(QStringLiteral("+9"), QStringLiteral("05")), QStringLiteral("=\"+905\""), QStringLiteral("+905")},
        {Nul(QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("ab"), QStringLiteral("ab")},
        // Other control characters stay: Calc keeps them and they keep "=" from starting a formula.
        {QStringLiteral("\u0001=SUM(A1)"), QStringLiteral("\u0001=SUM(A1)"), QStringLiteral("\u0001=SUM(A1)")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Cell.toStdString());
        EXPECT_EQ(Imported(row.Cell), QString(row.Cell).remove(QChar(u'\0')));
        EXPECT_EQ(TextCell(row.Cell), row.Text);
        EXPECT_EQ(ValueCell(row.Cell), row.Value);
    }
}

// One string of a Calc formula holds at most 1,022 characters (Calc 7.4 shows Err:513 for a
// longer one): a longer text is written in pieces of at most 1,000 joined with "&", which Calc
// joins back. A quote is one character of its piece however it is written; a character beyond
// the basic plane is not cut in two.
TEST(GridTextCells, ALongTextFormIsJoinedFromPiecesOfAtMostAThousandCharacters)
{
    const QString ones(1000, u'1');
    const QString quotes(1000, u'"');
    const QString smiley = QStringLiteral("\U0001F600");
    const struct {
        const char* Name;
        QString Cell;
        QStringList Pieces;
    } rows[] = {
        {"Empty", QString(), {QString()}},
        {"OnePiece", ones, {ones}},
        {"OneMore", ones + u'2', {ones, QStringLiteral("2")}},
        {"Three", ones + ones + QString(300, u'3'), {ones, ones, QString(300, u'3')}},
        {"Quotes", quotes + u'x', {quotes, QStringLiteral("x")}},
        {"PairAtTheEdge", QString(999, u'1') + smiley + u'2', {QString(999, u'1'), smiley + u'2'}},
        {"PairInside", QString(998, u'1') + smiley + u'2', {QString(998, u'1') + smiley, QStringLiteral("2")}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        QStringList literals;
        for (const QString& piece : row.Pieces)
            literals.append(u'"' + QString(piece).replace(u'"', QStringLiteral("\"\"")) + u'"');
        EXPECT_EQ(TextForm(row.Cell), u'=' + literals.join(u'&'));
    }
}

// Calc's text import keeps 65,535 characters of a cell and cuts the rest, a text form's closing
// quote too (#NAME?). The form of a longer text stays whole: 65,337 characters in 66 pieces,
// "=", the quotes and the "&" make 65,535.
TEST(GridTextCells, ATextFormTooLongForACellLeavesOutTheEndThatDoesNotFit)
{
    const QString text = QString(70000, u'7');
    const QString form = TextForm(text);
    EXPECT_EQ(form.size(), 65535);
    EXPECT_EQ(form, TextForm(text.left(65337)));
    EXPECT_EQ(form.count(u'&'), 65);
}

}  // namespace
}  // namespace vt::gridtext
