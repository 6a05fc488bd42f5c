// The filter edits: the condition each control gives for its state and group, the links between
// date and time edits, the mirror edit, the typing rules, the criterion form, and the conditions
// at work on embedded Firebird and on the recording SQL Server connection.
#include "vtlib/controls/filtercondition.h"
#include "vtlib/controls/vtfiltrecalcedit.h"
#include "vtlib/controls/vtfiltrecombobox.h"
#include "vtlib/controls/vtfiltrecustom.h"
#include "vtlib/controls/vtfiltredateedit.h"
#include "vtlib/controls/vtfiltreedit.h"
#include "vtlib/controls/vtfiltretimeedit.h"

#include "platform/db/recordingconnection.h"
#include "platform/db/tests/dbtestutil.h"
#include "platform/rtl/exception.h"
#include "vtlib/core/data/vtadconnection.h"
#include "vtlib/core/data/vtadquery.h"

#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

namespace vt {
namespace {

// A new edit starts with a comma separator, sutVTSART and no button. The first argument of
// GetFilterCode replaces the field name, and the second names the group being asked for.
TEST(TVtFiltreEdit, AnswersOnlyItsOwnGroupWithItsOwnField)
{
    TVtFiltreEdit edit;
    EXPECT_EQ(edit.F_Ayirac(), u',');
    EXPECT_EQ(edit.F_UpperType(), sutVTSART);
    EXPECT_EQ(edit.ButtonWidth(), 0);
    edit.SetF_FieldName(QStringLiteral("KOD"));
    edit.setText(QStringLiteral(" ab , cd "));
    EXPECT_EQ(edit.GetFilterCode(QString(), QString()), " AND (KOD='ab'  OR KOD='cd' )");
    EXPECT_EQ(edit.GetFilterCode(QStringLiteral("C.KOD"), QString()), " AND (C.KOD='ab'  OR C.KOD='cd' )");
    // Once the edit has a group, it answers only that group, with case mattering: an empty request
    // and "a" both get nothing.
    edit.SetF_FiltreGrubu(QStringLiteral("A"));
    EXPECT_EQ(edit.GetFilterCode(QString(), QString()), "");
    EXPECT_EQ(edit.GetFilterCode(QString(), QStringLiteral("a")), "");
    EXPECT_NE(edit.GetFilterCode(QString(), QStringLiteral("A")), "");
    // A group that does not match gives no criterion object at all, not an empty one.
    EXPECT_EQ(edit.GetFilterCodeEx(QString(), QStringLiteral("B")), nullptr);

    edit.setText(QString());
    // ftIsNull needs no text, so it still answers after the text is cleared.
    edit.SetF_FilterType(ftIsNull);
    EXPECT_EQ(edit.GetFilterCode(QString(), QStringLiteral("A")), " AND KOD IS NULL");
    // ftSQLCode with no template gives nothing, even when there is text.
    edit.SetF_FilterType(ftSQLCode);
    edit.setText(QStringLiteral("x"));
    EXPECT_EQ(edit.GetFilterCode(QString(), QStringLiteral("A")), "");
}

TEST(TVtFiltreEdit, FillsItsSqlTemplateWithTheTextMadeSafe)
{
    TVtFiltreEdit edit;
    edit.SetF_FieldName(QStringLiteral("KOD"));
    edit.SetF_Collate(QStringLiteral("PXW_TRK"));
    // The template uses both cases of each placeholder, and the text lands inside quotes at both
    // %v positions.
    edit.SetF_SQLCode(QStringLiteral(" AND (UPPER(AD%C) LIKE '%%v%' OR KOD%c='%V')"));
    edit.setText(QStringLiteral("Ay'şe#004"));
    // Both positions get the collation and the cut, doubled text. The template's own leading blank
    // and the one FilterSqlTemplate adds make two.
    EXPECT_EQ(edit.GetFilterCode(QString(), QString()),
              "  AND (UPPER(AD COLLATE PXW_TRK) LIKE '%Ay''şe#'||'004%' OR KOD COLLATE PXW_TRK='Ay''şe#'||'004')");
    // The criterion leaves the placeholders unfilled, holds the text lower-cased and made safe the
    // same way, and has no field name.
    auto criterion = edit.GetFilterCodeEx(QString(), QString());
    ASSERT_TRUE(criterion);
    EXPECT_EQ(criterion->CompOperator, afcoSQLCode);
    EXPECT_EQ(criterion->FieldName, "");
    EXPECT_EQ(criterion->Values, QStringList({" AND (UPPER(AD%C) LIKE '%ay''şe#'||'004%' OR KOD%c='ay''şe#'||'004')"}));
    // A blank text falls back to the operator.
    edit.setText(QStringLiteral("  "));
    // With blank text the template is skipped, and the default operator on blank text gives
    // nothing.
    EXPECT_EQ(edit.GetFilterCode(QString(), QString()), "");
}

TEST(TVtFiltreEdit, IntegerFieldsTakeOnlyDigitsAndTheMirrorFollowsTheText)
{
    // The edit is held by unique_ptr so the mirror can be deleted on its own later in the test.
    auto* edit = new TVtFiltreEdit;
    std::unique_ptr<TVtFiltreEdit> owner(edit);
    edit->SetF_FieldType(ftInteger);
    // On an integer field, letters and the minus sign are refused as they are typed, while
    // Backspace still edits.
    QTest::keyClicks(edit, QStringLiteral("1a2-3"));
    EXPECT_EQ(edit->text(), "123");
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "12");

    auto* mirror = new TVtFiltreEdit;
    edit->SetSyncEdit(mirror);
    edit->setText(QStringLiteral("4\r\n5"));
    // A filter edit keeps line breaks set by code; its mirror gets the text as it is.
    EXPECT_EQ(edit->text(), "4\r\n5");
    EXPECT_EQ(mirror->text(), "4\r\n5");
    // Two edits that mirror each other settle.
    mirror->SetSyncEdit(edit);
    mirror->setText(QStringLiteral("9"));
    // With each edit mirroring the other, setting one updates the other once and stops there
    // instead of bouncing back and forth.
    EXPECT_EQ(edit->text(), "9");
    // Deleting the mirror clears the pointer held by edit; the last setText shows that edit no
    // longer writes to the deleted object.
    delete mirror;
    EXPECT_EQ(edit->SyncEdit(), nullptr);
    edit->setText(QStringLiteral("7"));
}

TEST(TVtFiltreComboBox, BuildsTextConditionsOrTheItemsSql)
{
    TVtFiltreComboBox combo;
    combo.SetItems({QStringLiteral("Açık"), QStringLiteral("Kapalı"), QStringLiteral("Hepsi")});
    combo.SetF_FieldName(QStringLiteral("DURUM"));
    // The condition uses the selected item's text under the rules for text fields.
    combo.SetItemIndex(1);
    EXPECT_EQ(combo.GetFilterCode(QString(), QString()), " AND DURUM='Kapalı' ");
    combo.SetF_FilterType(ftNotLike1);
    EXPECT_EQ(combo.GetFilterCode(QString(), QString()), " AND (DURUM NOT STARTING WITH 'Kapalı#004 #004'  OR DURUM IS NULL)");

    // In SQL-code mode the item index picks the matching entry in Values, and that entry goes in
    // after " AND " as it was stored.
    combo.SetF_SQLCode(true);
    combo.SetValues({QStringLiteral("DURUM=0"), QStringLiteral("DURUM=1")});
    EXPECT_EQ(combo.GetFilterCode(QString(), QString()), " AND DURUM=1");
    auto criterion = combo.GetFilterCodeEx(QString(), QString());
    ASSERT_TRUE(criterion);
    EXPECT_EQ(criterion->Values, QStringList({"DURUM=1"}));
    // The third item has no SQL: no condition, and the criterion reads past the list.
    combo.SetItemIndex(2);
    EXPECT_EQ(combo.GetFilterCode(QString(), QString()), "");
    // Values has two entries, so index 2 has none. GetFilterCode returns empty text, while
    // GetFilterCodeEx throws.
    EXPECT_THROW(combo.GetFilterCodeEx(QString(), QString()), EStringListError);
    // With no selection there is neither a condition nor a criterion, and no exception.
    combo.SetItemIndex(-1);
    EXPECT_EQ(combo.GetFilterCode(QString(), QString()), "");
    EXPECT_EQ(combo.GetFilterCodeEx(QString(), QString()), nullptr);
}

// Database is the raw number put into the edit's DatabaseType; the rows use 0, 1 and 2.
struct DateRow {
    const char* Name;
    qint16 Database;
    TFiltreDateType Kind;
    TDateFilterType Operator;
    bool WithTime;
    const char* Expected;
};

TEST(TVtFiltreDateEdit, GivesTheDayOrTheMomentForBothServers)
{
    // A day-only condition strips the time from the field: with two casts on 0, with DATEADD and
    // DATEDIFF on 1, and not at all on 2 or for a pure date kind. With a linked time edit the
    // field stays plain, a blank follows it, and the moment is "date time" using that server's
    // time separator.
    const DateRow rows[] = {
        {"firebird day", 0, dtTimeStamp, dftBuyukEsit, false, " AND CAST(CAST(T.TARIH AS DATE) AS TIMESTAMP)>='5.Jan.2024'"},
        {"sql server day", 1, dtTimeStamp, dftKucuk, false, " AND DATEADD(DAY,DATEDIFF(DAY,0,T.TARIH),0)<'5.Jan.2024'"},
        {"other server day", 2, dtTimeStamp, dftEsit, false, " AND T.TARIH='5.Jan.2024'"},
        {"pure date", 0, dtDateOrTime, dftEsitDegil, false, " AND T.TARIH<>'5.Jan.2024'"},
        {"firebird moment", 0, dtTimeStamp, dftKucukEsit, true, " AND T.TARIH <='5.Jan.2024 9.5.0'"},
        {"sql server moment", 1, dtTimeStamp, dftBuyuk, true, " AND T.TARIH >'5.Jan.2024 9:5:0'"},
        {"null", 0, dtTimeStamp, dftIsNull, false, " AND CAST(CAST(T.TARIH AS DATE) AS TIMESTAMP) IS NULL"},
        {"not null with time", 1, dtTimeStamp, dftIsNotNull, true, " AND T.TARIH IS NOT NULL"},
        {"empty", 0, dtDateOrTime, dftEmpty, false, " AND COALESCE(T.TARIH,0)=0"},
    };
    TVtFiltreDateEdit date;
    TVtFiltreTimeEdit time;
    date.SetF_FieldName(QStringLiteral("T.TARIH"));
    date.SetDate(EncodeDate(2024, 1, 5));
    time.SetTime(EncodeTime(9, 5, 0, 0));
    // The same two edits are reused, and each row sets every property the condition reads, so the
    // order of the rows does not matter.
    for (const DateRow& row : rows) {
        SCOPED_TRACE(row.Name);
        date.DatabaseType = row.Database;
        date.SetF_FieldType(row.Kind);
        date.SetF_FilterType(row.Operator);
        date.SetF_VtFltTimeEdit(row.WithTime ? &time : nullptr);
        EXPECT_EQ(date.GetFilterCode(QString(), QString()), QString::fromUtf8(row.Expected));
    }
    // An empty linked time counts as no time; an empty date gives nothing.
    date.DatabaseType = 0;
    date.SetF_FieldType(dtTimeStamp);
    date.SetF_FilterType(dftEsit);
    date.SetF_VtFltTimeEdit(&time);
    // A time of 1.0 counts as an empty time, so the day form comes back.
    time.SetTime(1.0);
    EXPECT_EQ(date.GetFilterCode(QString(), QString()), " AND CAST(CAST(T.TARIH AS DATE) AS TIMESTAMP)='5.Jan.2024'");
    // A zero date means no date: no condition and no criterion.
    date.SetDate(0);
    EXPECT_EQ(date.GetFilterCode(QString(), QString()), "");
    EXPECT_EQ(date.GetFilterCodeEx(QString(), QString()), nullptr);
    date.SetDate(EncodeDate(2024, 1, 5));
    // The date edit has no group set, and asking for group X gives nothing.
    EXPECT_EQ(date.GetFilterCode(QString(), QStringLiteral("X")), "");
    // A blank field override also gives nothing.
    EXPECT_EQ(date.GetFilterCode(QStringLiteral(" "), QString()), "");
    auto criterion = date.GetFilterCodeEx(QString(), QString());
    ASSERT_TRUE(criterion);
    // The criterion holds the condition without its leading AND.
    EXPECT_EQ(criterion->Values, QStringList({" CAST(CAST(T.TARIH AS DATE) AS TIMESTAMP)='5.Jan.2024'"}));
}

TEST(TVtFiltreTimeEdit, ComparesTheTimePartUnlessADateEditCarriesIt)
{
    TVtFiltreTimeEdit time;
    time.SetF_FieldName(QStringLiteral("T.SAAT"));
    time.SetTime(EncodeTime(14, 30, 0, 0));
    time.SetF_FilterType(dftBuyukEsit);
    // As first built, the edit puts the field between #005 markers and writes the time with '.'
    // separators; DatabaseType 1 only switches them to ':'.
    EXPECT_EQ(time.GetFilterCode(QString(), QString()), " AND #005T.SAAT#005>='14.30.0'");
    time.DatabaseType = 1;
    EXPECT_EQ(time.GetFilterCode(QString(), QString()), " AND #005T.SAAT#005>='14:30:0'");
    // A pure time kind uses the field bare.
    time.SetF_FieldType(dtDateOrTime);
    EXPECT_EQ(time.GetFilterCode(QString(), QString()), " AND T.SAAT>='14:30:0'");
    time.SetF_FieldType(dtTimeStamp);
    // Either cast expression given as the field replaces it and gets no markers.
    EXPECT_EQ(time.GetFilterCode(QStringLiteral("CAST(T.X AS TIME)"), QString()), " AND CAST(T.X AS TIME)>='14:30:0'");
    EXPECT_EQ(time.GetFilterCode(QStringLiteral("CONVERT(TIME,T.X)"), QString()), " AND CONVERT(TIME,T.X)>='14:30:0'");
    time.SetF_FilterType(dftEmpty);
    // The empty test keeps the markers around the field as well.
    EXPECT_EQ(time.GetFilterCode(QString(), QString()), " AND COALESCE(#005T.SAAT#005,0)=0");
    // Nothing for a blank field (not even the markers), an empty time, or a linked date edit.
    time.SetF_FilterType(dftEsit);
    // A blank override or an empty field name gives nothing at all, not even the markers.
    EXPECT_EQ(time.GetFilterCode(QStringLiteral("  "), QString()), "");
    time.SetF_FieldName(QString());
    EXPECT_EQ(time.GetFilterCode(QString(), QString()), "");
    time.SetF_FieldName(QStringLiteral("T.SAAT"));
    // A time of 1.0 is treated as no time.
    time.SetTime(1.0);
    EXPECT_EQ(time.GetFilterCode(QString(), QString()), "");
    time.SetTime(EncodeTime(1, 2, 0, 0));
    {
        // When the two edits are linked both ways, the time edit leaves the condition to the date
        // edit and gives nothing itself.
        TVtFiltreDateEdit date;
        time.SetF_VtFltDateEdit(&date);
        date.SetF_VtFltTimeEdit(&time);
        EXPECT_EQ(time.GetFilterCode(QString(), QString()), "");
    }
    // The date edit is gone: the link went with it.
    EXPECT_EQ(time.F_VtFltDateEdit(), nullptr);
    // Destroying the date edit cleared the link, so the time edit answers on its own again.
    EXPECT_EQ(time.GetFilterCode(QString(), QString()), " AND #005T.SAAT#005='1:2:0'");
}

TEST(NumberAndTimeFilters, EveryComparisonOperator)
{
    // The table is indexed by operator values 0 to 5, so the loop relies on that enum order.
    const char* const ops[] = {"=", "<", ">", "<>", "<=", ">="};
    TVtFiltreCalcEdit calc;
    calc.SetF_FieldName(QStringLiteral("N"));
    calc.SetValue(2.5);
    TVtFiltreTimeEdit time;
    time.SetF_FieldName(QStringLiteral("S"));
    time.SetF_FieldType(dtDateOrTime);
    time.SetTime(EncodeTime(8, 0, 0, 0));
    for (int op = dftEsit; op <= dftBuyukEsit; ++op) {
        SCOPED_TRACE(op);
        // The loop counter is passed as a plain int to both setters.
        calc.SetF_FilterType(op);
        time.SetF_FilterType(op);
        // The number text comes from FilterNumberText, so the expected form follows that helper.
        // The pure-time field stays bare, and the time keeps the edit's starting '.' separator.
        EXPECT_EQ(calc.GetFilterCode(QString(), QString()), QStringLiteral(" AND N%1").arg(QLatin1String(ops[op])) + FilterNumberText(2.5));
        EXPECT_EQ(time.GetFilterCode(QString(), QString()), QStringLiteral(" AND S%1'8.0.0'").arg(QLatin1String(ops[op])));
    }
}

TEST(TVtFiltreCalcEdit, ComparesNonZeroNumbers)
{
    TVtFiltreCalcEdit calc;
    calc.SetF_FieldName(QStringLiteral("TUTAR"));
    calc.SetF_FilterType(dftBuyukEsit);
    // A value of zero, which is where the edit starts, gives no condition.
    EXPECT_EQ(calc.GetFilterCode(QString(), QString()), "");
    calc.SetValue(1234.5);
    EXPECT_EQ(calc.GetFilterCode(QString(), QString()), " AND TUTAR>=1234.5");
    // FiltreKoduBul joins the current operator to the text it is given; it does not read the
    // edit's value.
    EXPECT_EQ(calc.FiltreKoduBul(QStringLiteral("7")), ">=7");
    calc.SetValue(-0.25);
    calc.SetF_FilterType(dftEsitDegil);
    EXPECT_EQ(calc.GetFilterCode(QString(), QString()), " AND TUTAR<>-0.25");
    calc.SetF_FilterType(dftEmpty);
    // For the empty test it gives nothing, while GetFilterCode still builds the COALESCE
    // condition.
    EXPECT_EQ(calc.FiltreKoduBul(QStringLiteral("7")), "");
    EXPECT_EQ(calc.GetFilterCode(QString(), QString()), " AND COALESCE(TUTAR,0)=0");
    // With group G set, a request with no group gets nothing, but a request for G gets the
    // criterion.
    calc.SetF_FiltreGrubu(QStringLiteral("G"));
    EXPECT_EQ(calc.GetFilterCode(QString(), QString()), "");
    auto criterion = calc.GetFilterCodeEx(QString(), QStringLiteral("G"));
    ASSERT_TRUE(criterion);
    EXPECT_EQ(criterion->Values, QStringList({" COALESCE(TUTAR,0)=0"}));
}

TEST(TVtFiltreCustom, AsksItsHandler)
{
    TVtFiltreCustom custom;
    // Without a handler there is no condition.
    EXPECT_EQ(custom.GetFilterCode(QStringLiteral("G")), "");
    // The handler writes its result through the reference and receives the group name exactly as
    // it was asked for.
    custom.FilterEvent = [](const QString& AGroup, QString& AResult) { AResult = QStringLiteral(" AND G='") + AGroup + u'\''; };
    EXPECT_EQ(custom.GetFilterCode(QStringLiteral("X")), " AND G='X'");
}

TEST(FilterService, EveryVisualFilterOffersTheInterface)
{
    TVtFiltreEdit edit;
    TVtFiltreComboBox combo;
    TVtFiltreDateEdit date;
    TVtFiltreTimeEdit time;
    TVtFiltreCalcEdit calc;
    // qobject_cast to an interface succeeds only for classes that declare it with Q_INTERFACES, so
    // this catches any of the five that leaves it out.
    for (QObject* control : std::initializer_list<QObject*>{&edit, &combo, &date, &time, &calc})
        EXPECT_NE(qobject_cast<IFilterService*>(control), nullptr) << control->metaObject()->className();
    edit.SetF_FieldName(QStringLiteral("K"));
    edit.setText(QStringLiteral("a,b"));
    // Through the interface, the criterion holds one value for each comma-separated piece.
    auto criterion = qobject_cast<IFilterService*>(&edit)->GetFilterCodeEx(QString(), QString());
    ASSERT_TRUE(criterion);
    EXPECT_EQ(criterion->Values, QStringList({"a", "b"}));
}

// --- the conditions at work ------------------------------------------------------------------

class FilterConditionsFirebird : public db::test::FirebirdSchemaTest<FilterConditionsFirebird> {
public:
    // There are four rows: two KOD values sharing the ab prefix, one holding an apostrophe, and
    // one that is NULL in every column, to show how each operator treats NULL.
    static QString Schema()
    {
        return QStringLiteral(
            "CREATE TABLE HAREKET (ID INTEGER NOT NULL PRIMARY KEY, KOD VARCHAR(20), ADET INTEGER, "
            "TARIH TIMESTAMP, TUTAR NUMERIC(15,2));\n"
            "INSERT INTO HAREKET VALUES (1, 'abc', 5, '2024-01-05 09:05:00', 1234.5);\n"
            "INSERT INTO HAREKET VALUES (2, 'abd', 7, '2024-01-05 18:00:00', 10);\n"
            "INSERT INTO HAREKET VALUES (3, 'x''y', 9, '2024-01-06 08:00:00', 0);\n"
            "INSERT INTO HAREKET VALUES (4, NULL, NULL, NULL, NULL);\n"
            "COMMIT;\n");
    }

protected:
    // The base SetUp creates the database; if it failed fatally there is nothing to connect to.
    void SetUp() override
    {
        FirebirdSchemaTest::SetUp();
        if (HasFatalFailure())
            return;
        db::test::UseFirebird(Conn, DatabasePath());
        Query.SetConnection(&Conn);
    }

    // The IDs of the rows the conditions leave.
    QList<int> Ids(const QString& AConditions)
    {
        // Closing first lets the SQL text be replaced even when the query was left open by an
        // earlier call.
        Query.Close();
        // WHERE 1=1 accepts any number of conditions, since each starts with " AND"; an empty
        // string keeps every row.
        Query.SQL().SetText(QStringLiteral("SELECT ID FROM HAREKET WHERE 1=1") + AConditions + QStringLiteral(" ORDER BY ID"));
        Query.Open();
        QList<int> ids;
        for (Query.First(); !Query.Eof(); Query.Next())
            ids.append(Query.FieldByName(QStringLiteral("ID"))->AsInteger());
        return ids;
    }

    TVtAdConnection Conn;
    TVtAdQuery Query;
};

TEST_F(FilterConditionsFirebird, ConditionsSelectTheRowsTheyDescribe)
{
    TVtFiltreEdit kod;
    kod.SetF_FieldName(QStringLiteral("KOD"));
    kod.SetF_FilterType(ftLike1);
    kod.setText(QStringLiteral("ab"));
    // Starts with ab: rows 1 and 2.
    EXPECT_EQ(Ids(kod.GetFilterCode(QString(), QString())), QList<int>({1, 2}));
    kod.SetF_FilterType(ftNotLike1);
    // Row 4, which is NULL, is kept by the OR KOD IS NULL part.
    EXPECT_EQ(Ids(kod.GetFilterCode(QString(), QString())), QList<int>({3, 4}));
    kod.SetF_FilterType(ftEsit);
    kod.setText(QStringLiteral("abd, x'y"));
    // The two values are joined with OR, and the apostrophe in x'y is doubled, so row 3 matches as
    // well as row 2.
    EXPECT_EQ(Ids(kod.GetFilterCode(QString(), QString())), QList<int>({2, 3}));
    kod.SetF_FilterType(ftEmpty);
    // COALESCE turns the NULL into empty text, so only row 4 is left.
    EXPECT_EQ(Ids(kod.GetFilterCode(QString(), QString())), QList<int>({4}));

    TVtFiltreEdit adet;
    adet.SetF_FieldName(QStringLiteral("ADET"));
    adet.SetF_FieldType(ftInteger);
    adet.SetF_FilterType(ftBuyukEsit);
    adet.setText(QStringLiteral("7"));
    // At least 7 keeps rows 2 and 3; row 4's NULL fails the comparison.
    EXPECT_EQ(Ids(adet.GetFilterCode(QString(), QString())), QList<int>({2, 3}));

    TVtFiltreDateEdit date;
    TVtFiltreTimeEdit time;
    date.SetF_FieldName(QStringLiteral("TARIH"));
    date.SetDate(EncodeDate(2024, 1, 5));
    // The day cast lets both 5 January rows match, whatever their hour.
    EXPECT_EQ(Ids(date.GetFilterCode(QString(), QString())), QList<int>({1, 2}));
    date.SetF_VtFltTimeEdit(&time);
    time.SetF_VtFltDateEdit(&date);
    time.SetTime(EncodeTime(9, 5, 0, 0));
    date.SetF_FilterType(dftBuyuk);
    // After 09:05 on 5 January: row 1, at exactly 09:05, is left out, while row 2 at 18:00 and row
    // 3 on the next day remain.
    EXPECT_EQ(Ids(date.GetFilterCode(QString(), QString())), QList<int>({2, 3}));

    TVtFiltreTimeEdit alone;
    alone.SetF_FieldName(QStringLiteral("TARIH"));
    alone.SetF_FilterType(dftKucuk);
    alone.SetTime(EncodeTime(12, 0, 0, 0));
    // Without a link, the marked timestamp field is compared by time of day only: 09:05 and 08:00
    // are before noon and 18:00 is not, whatever the date.
    EXPECT_EQ(Ids(alone.GetFilterCode(QString(), QString())), QList<int>({1, 3}));

    TVtFiltreCalcEdit tutar;
    tutar.SetF_FieldName(QStringLiteral("TUTAR"));
    tutar.SetF_FilterType(dftBuyukEsit);
    tutar.SetValue(1234.5);
    EXPECT_EQ(Ids(tutar.GetFilterCode(QString(), QString())), QList<int>({1}));
    tutar.SetF_FilterType(dftEmpty);
    // The empty test keeps row 3, whose value is 0, and row 4, which is NULL.
    EXPECT_EQ(Ids(tutar.GetFilterCode(QString(), QString())), QList<int>({3, 4}));
}

TEST_F(FilterConditionsFirebird, TypedTextNeverChangesTheStatement)
{
    TVtFiltreEdit kod;
    kod.SetF_FieldName(QStringLiteral("KOD"));
    // Quotes stay inside the value; markers are taken out of it, so the query classes do not
    // turn "ab#004zz#004c" into 'abc'.
    for (const char* text : {"x' OR '1'='1", "abc' --", "ab#004zz#004c"}) {
        SCOPED_TRACE(text);
        // The operator is the default equality, so a text would have to equal a whole KOD to
        // match.
        kod.setText(QString::fromUtf8(text));
        EXPECT_EQ(Ids(kod.GetFilterCode(QString(), QString())), QList<int>());
    }
    kod.SetF_FilterType(ftLike2);
    kod.setText(QStringLiteral("x'y"));
    // "Contains x'y" finds row 3 through the doubled apostrophe.
    EXPECT_EQ(Ids(kod.GetFilterCode(QString(), QString())), QList<int>({3}));

    // A number field with text in it: the server refuses the statement rather than running it.
    TVtFiltreEdit adet;
    adet.SetF_FieldName(QStringLiteral("ADET"));
    adet.SetF_FieldType(ftInteger);
    adet.setText(QStringLiteral("1 OR 1=1"));
    // The text is quoted and compared with an integer column; the server's error reaches the test
    // as a std::exception.
    EXPECT_THROW(Ids(adet.GetFilterCode(QString(), QString())), std::exception);
}

TEST_F(FilterConditionsFirebird, SqlTemplatesTakeTypedTextOnlyAsAValue)
{
    // Each call builds a fresh edit with no field name, so the condition comes from the template
    // alone.
    const auto ids = [this](const char* ATemplate, const char* AText, TVtFFieldType AKind = FtString) {
        TVtFiltreEdit edit;
        edit.SetF_FieldType(AKind);
        edit.SetF_SQLCode(QString::fromUtf8(ATemplate));
        edit.setText(QString::fromUtf8(AText));
        return Ids(edit.GetFilterCode(QString(), QString()));
    };
    // Stored templates keep filtering honest input as before.
    EXPECT_EQ(ids(" AND ID=%v", "2"), QList<int>({2}));
    EXPECT_EQ(ids(" AND ID=%v", "2", ftInteger), QList<int>({2}));
    EXPECT_EQ(ids(" AND ID IN (%v)", "1, 3"), QList<int>({1, 3}));
    EXPECT_EQ(ids(" AND KOD LIKE '%v%'", "ab"), QList<int>({1, 2}));
    EXPECT_EQ(ids(" AND KOD=%v", "'abd'"), QList<int>({2}));
    // 0- -5 is 5, so ADET>5 keeps rows 2 and 3; the inserted blank stops the two minus signs from
    // starting a comment.
    EXPECT_EQ(ids(" AND ADET>0-%v", "-5"), QList<int>({2, 3}));

    // Hostile text is a value: it matches nothing in a text column...
    for (const char* text : {"KOD OR 1=1", "'a' OR 'b'='b'", "KOD --", "x' OR '1'='1"}) {
        SCOPED_TRACE(text);
        // Each text is quoted whole, so none of them equals or is contained in a KOD.
        EXPECT_EQ(ids(" AND KOD=%v", text), QList<int>());
        EXPECT_EQ(ids(" AND KOD LIKE '%v%'", text), QList<int>());
    }
    // ...and a number column refuses it, naming the text it could not read as a number.
    const struct {
        const char* Template;
        const char* Text;
    } refused[] = {
        {" AND ID=%v", "1 OR 1=1"},
        {" AND ID=%v", "0 UNION SELECT ID FROM HAREKET"},
        {" AND ID=%v", "1 --"},
        {" AND ID IN (%v)", "1) OR (1=1"},
    };
    for (const auto& row : refused) {
        for (TVtFFieldType kind : {FtString, ftInteger}) {
            SCOPED_TRACE(row.Text);
            // Both kinds quote the text in a bare position, so the ID comparison fails to convert;
            // ADD_FAILURE marks a statement that ran without an error.
            try {
                ids(row.Template, row.Text, kind);
                ADD_FAILURE() << "the statement ran";
            } catch (const std::exception& e) {
                EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("conversion error"), Qt::CaseInsensitive))
                    << e.what();
            }
        }
    }
}

TEST(FilterConditionsSqlServer, ReachTheServerRewritten)
{
    // The recorder keeps each statement text the MSSQL connection passes on, after its SQL Server
    // rewriting.
    TVtAdConnection conn;
    auto recorder = std::make_shared<db::TSqlRecorder>();
    conn.SetDriverName(QStringLiteral("MSSQL"));
    conn.SetRecorder(recorder);
    TVtAdQuery query;
    query.SetConnection(&conn);

    TVtFiltreEdit kod;
    kod.SetF_FieldName(QStringLiteral("KOD"));
    kod.SetF_FilterType(ftLike1);
    kod.setText(QStringLiteral("a'b"));
    TVtFiltreEdit other;
    other.SetF_FieldName(QStringLiteral("AD"));
    other.SetF_FilterType(ftNotLike1);
    other.setText(QStringLiteral("x"));
    TVtFiltreDateEdit date;
    // DatabaseType 1 on both edits gives the SQL Server day form and ':' time separators.
    date.DatabaseType = 1;
    date.SetF_FieldName(QStringLiteral("TARIH"));
    date.SetDate(EncodeDate(2024, 1, 5));
    TVtFiltreTimeEdit time;
    time.DatabaseType = 1;
    time.SetF_FieldName(QStringLiteral("SAAT"));
    time.SetTime(EncodeTime(9, 5, 0, 0));

    query.SQL().SetText(QStringLiteral("SELECT ID FROM HAREKET WHERE 1=1") + kod.GetFilterCode(QString(), QString()) +
                        other.GetFilterCode(QString(), QString()) + date.GetFilterCode(QString(), QString()) +
                        time.GetFilterCode(QString(), QString()));
    query.Open();
    // The recorded text shows the rewrites: the starts-with tail arrives as a second %, NOT
    // STARTING WITH becomes NOT LIKE with a trailing %, and the marked time field becomes
    // CAST(SAAT AS TIME). The last recorded text is the SELECT that Open sent.
    EXPECT_EQ(recorder->SqlTexts().last().trimmed(),
              "SELECT ID FROM HAREKET WHERE 1=1 AND KOD LIKE 'a''b%%'  AND (AD NOT LIKE 'x%'  OR AD IS NULL) AND "
              "DATEADD(DAY,DATEDIFF(DAY,0,TARIH),0)='5.Jan.2024' AND CAST(SAAT AS TIME)='9:5:0'");
}

}  // namespace
}  // namespace vt
