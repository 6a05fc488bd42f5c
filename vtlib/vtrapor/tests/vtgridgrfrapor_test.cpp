// The grid chart report: its definition file, the grouping statements of both servers, grouping on
// the embedded Firebird database and in memory, the labels and the previews.

#include "vtlib/vtrapor/vtgridgrfrapor.h"

#include "platform/chart/chart.h"
#include "platform/chart/chartseries.h"
#include "platform/db/connection.h"
#include "platform/db/memtable.h"
#include "platform/db/recordingconnection.h"
#include "platform/db/script.h"
#include "platform/db/tests/dbtestutil.h"
#include "platform/rtl/dateutils.h"
#include "platform/rtl/inifiles.h"
#include "platform/rtl/stringlist.h"
#include "platform/vcl/column.h"
#include "platform/vcl/form.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/slabel.h"
#include "platform/vcl/tests/windowtest.h"
#include "tests/support/firebirddb.h"
#include "tests/support/modaldriver.h"
#include "vtlib/controls/vtrxdbgrid.h"
#include "vtlib/core/data/vtadquery.h"
#include "vtlib/genel/tests/genelfixture.h"
#include "vtlib/vtrapor/tests/invoicetable.h"
#include "vtlib/vtrapor/vtgrafikf.h"

#include <gtest/gtest.h>

#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QTimer>

namespace vt {
namespace {

// Exercises the grid chart report end to end: it parses report definitions from an ini file,
// builds grouping SQL for Firebird and SQL Server, groups rows in memory or on an embedded
// Firebird database, labels hours and weekdays, and opens chart previews and wait notices.
// GrfRaporTest gives each test an in-memory invoice table, a form named FaturaF owning a grid, and
// a fresh report. A test writes a definition file, passes it with the data set and grid to
// SetComponent, loads one report with IniFileYukle, then calls BuildResult or Onizleme.
// GrfRaporFirebirdTest reruns the grouping against a real database created once per suite.
const QString kExample = QStringLiteral("Ciro=Ciro=F.TARIH,F.TUTAR=1=255,F.ID=2=16711680,,[ANALIZGUN]=2");

// A stand-in for the rows behind a grid: invoices with a date, an amount and a customer.
class GrfRaporTest : public test::GenelTest {
protected:
    // Runs after the base setup so Genel exists before the report is used. The grid is created
    // with Owner as its parent component, so it is destroyed with the form and is held only as a
    // raw pointer.
    void SetUp() override
    {
        GenelTest::SetUp();
        Rows = test::InvoiceTable();
        Owner = std::make_unique<vcl::TForm>();
        Owner->setObjectName(QStringLiteral("FaturaF"));
        Grid = new TVTRXDBGrid(Owner.get());
        Grid->setObjectName(QStringLiteral("GridFatura"));
        Report = std::make_unique<TVtGridGrfRapor>();
    }

    // Releases members in reverse order of creation. The report is released before the form and
    // rows that it points into, and the base teardown comes last.
    void TearDown() override
    {
        Report.reset();
        Owner.reset();
        Rows.reset();
        GenelTest::TearDown();
    }

    // Appends one invoice in the table's column order: ID, TARIH, TUTAR, MUSTERI. AAmount is a
    // Variant, so a test can pass an empty Variant to store a null amount.
    void Row(int AId, TDateTime ADate, const Variant& AAmount, const QString& ACustomer)
    {
        Rows->AppendRecord({Variant(AId), Variant::FromDate(ADate), AAmount, Variant(ACustomer)});
    }

    // Prefixes the lines with an empty section header "[]" and writes them into the definition
    // file, returning the path that SetComponent expects. Each line reads name=name=group
    // field,value=operation=color,...,,[ANALIZGUN]=type.
    QString Definitions(const QString& ALines)
    {
        return WriteFile(QStringLiteral("Graphics/FaturaF_GridFatura.ini"), (QStringLiteral("[]\r\n") + ALines).toUtf8());
    }

    // The result's rows as "label: value, value".
    static QStringList Texts(db::TMemTable& AResult)
    {
        // Skips field 0 in the value loop because it holds the group key. The key is shown with
        // DisplayText so the report's own labels appear, while null values come out as empty text,
        // for example "2024-04: ".
        QStringList result;
        for (AResult.First(); !AResult.Eof(); AResult.Next()) {
            QStringList values;
            for (int i = 1; i < AResult.FieldCount(); ++i)
                values.append(AResult.Fields().Field(i)->AsString());
            result.append(AResult.Fields().Field(0)->DisplayText() + QStringLiteral(": ") + values.join(u','));
        }
        return result;
    }

    // Groups Rows by AGroup with the value fields given as stored names and operations.
    std::unique_ptr<db::TMemTable> Group(const QString& AGroup, int AType, const QList<QPair<QString, int>>& AValues)
    {
        // With AGroup "MUSTERI" and values {F.TUTAR,1},{ID,2}, the line becomes
        // "R=MUSTERI,F.TUTAR=1=255,ID=2=255,". The item list therefore ends with a comma before
        // the analysis item is added.
        QString line = QStringLiteral("R=") + AGroup + u',';
        for (const auto& value : AValues)
            line += value.first + u'=' + QString::number(value.second) + QStringLiteral("=255,");
        // The extra comma leaves an empty item between the value items and the analysis item,
        // matching the layout of kExample.
        line += QStringLiteral(",[ANALIZGUN]=") + QString::number(AType);
        // Adds the entry's key "R=" in front, giving "R=R=MUSTERI,...,,[ANALIZGUN]=-1". The report
        // named R is then reloaded on every call, so repeated Group calls in one test each start
        // from a fresh definition.
        const QString file = Definitions(QStringLiteral("R=") + line + QStringLiteral("\r\n"));
        Report->SetComponent(Genel.get(), Rows.get(), Grid, file);
        Report->IniFileYukle(QStringLiteral("R"));
        return Report->BuildResult();
    }

    std::unique_ptr<db::TMemTable> Rows;
    std::unique_ptr<vcl::TForm> Owner;
    TVTRXDBGrid* Grid = nullptr;
    std::unique_ptr<TVtGridGrfRapor> Report;
};

TEST_F(GrfRaporTest, LoadsTheExampleDefinition)
{
    // kExample.mid(5) drops "Ciro=" so that the key can be written explicitly. The "Bos=" line has
    // an empty definition, and "Adet" has no analysis item.
    const QString file = Definitions(QStringLiteral("Ciro=") + kExample.mid(5) + QStringLiteral("\r\nBos=\r\nAdet=Adet=MUSTERI,ID=2=0\r\n"));
    Report->SetComponent(Genel.get(), Rows.get(), Grid, file);
    // Only two reports are listed, so the empty "Bos" entry is not counted as a report.
    ASSERT_EQ(Report->RaporlarList.size(), 2);
    EXPECT_EQ(Report->RaporlarList.at(0).RaporAdi, QStringLiteral("Ciro"));
    EXPECT_EQ(Report->RaporlarList.at(1).RaporAdi, QStringLiteral("Adet"));
    TStringList names;
    names.Add(QStringLiteral("eski"));
    // RaporStringsYukle replaces what the list held ("eski" is gone) and lists the names sorted,
    // Adet before Ciro, although Ciro was written first.
    Report->RaporStringsYukle(&names);
    EXPECT_EQ(names.Text(), QStringLiteral("Adet\r\nCiro\r\n"));

    Report->IniFileYukle(QStringLiteral("Ciro"));
    EXPECT_EQ(Report->RaporAdi, QStringLiteral("Ciro"));
    EXPECT_EQ(Report->AnalizTipi, 2);
    EXPECT_EQ(Report->GroupField.GrupFieldName, QStringLiteral("F.TARIH"));
    EXPECT_EQ(Report->GroupField.SourceField, Rows->FieldByName(QStringLiteral("TARIH")));
    ASSERT_EQ(Report->VerilerList.size(), 2);
    EXPECT_EQ(Report->VerilerList.at(0).FieldName, QStringLiteral("F.TUTAR"));
    EXPECT_EQ(Report->VerilerList.at(0).Islem_Turu, 1);
    EXPECT_EQ(Report->VerilerList.at(0).Color, 255);
    EXPECT_EQ(Report->VerilerList.at(0).SourceField, Rows->FieldByName(QStringLiteral("TUTAR")));
    EXPECT_EQ(Report->VerilerList.at(1).FieldName, QStringLiteral("F.ID"));
    EXPECT_EQ(Report->VerilerList.at(1).Islem_Turu, 2);
    EXPECT_EQ(Report->VerilerList.at(1).Color, 16711680);
    EXPECT_EQ(Report->VerilerList.at(1).SourceField, Rows->FieldByName(QStringLiteral("ID")));

    // Without the analysis item the type stays as it was.
    Report->IniFileYukle(QStringLiteral("Adet"));
    EXPECT_EQ(Report->AnalizTipi, 2);
    EXPECT_EQ(Report->GroupField.SourceField, Rows->FieldByName(QStringLiteral("MUSTERI")));
    // StoredName gives back the name the definitions use. The qualified F.TARIH resolves to the
    // TARIH field, while MUSTERI is stored unqualified.
    EXPECT_EQ(Report->StoredName(Rows->FieldByName(QStringLiteral("TARIH"))), QStringLiteral("F.TARIH"));
    EXPECT_EQ(Report->StoredName(Rows->FieldByName(QStringLiteral("MUSTERI"))), QStringLiteral("MUSTERI"));
}

TEST_F(GrfRaporTest, NumbersThatDoNotParseReadAsTheirDefaults)
{
    // "TUTAR=a=b" has an operation and a color that do not parse, and "[ANALIZGUN]=z" is not a
    // number. The Y entry has a number, 9, that names no grouping.
    const QString file = Definitions(QStringLiteral("X=X=MUSTERI,TUTAR=a=b,,[ANALIZGUN]=z\r\nY=Y=MUSTERI,,[ANALIZGUN]=9\r\n"));
    Report->SetComponent(Genel.get(), Rows.get(), Grid, file);
    Report->AnalizTipi = 3;
    Report->IniFileYukle(QStringLiteral("X"));
    // AnalizTipi was set to 3 just before loading, so reading -1 shows that an item that does not
    // parse overwrites it, unlike an absent item.
    EXPECT_EQ(Report->AnalizTipi, -1);
    ASSERT_EQ(Report->VerilerList.size(), 1);
    // The defaults are operation 1, which is SUM in the server statements, and color 255.
    EXPECT_EQ(Report->VerilerList.at(0).Islem_Turu, 1);
    EXPECT_EQ(Report->VerilerList.at(0).Color, 255);
    Report->AnalizTipi = 3;
    Report->IniFileYukle(QStringLiteral("Y"));
    EXPECT_EQ(Report->AnalizTipi, -1) << "a type no design offers reads as none";
    Report->IniFileYukle(QStringLiteral("Yok"));
    // Loading a name that is not in the file leaves no value fields.
    EXPECT_TRUE(Report->VerilerList.isEmpty());
    // RaporSil removes the entry from the file itself; SetComponent rereads the file and lists
    // only Y.
    Report->RaporSil(QStringLiteral("X"));
    Report->SetComponent(Genel.get(), Rows.get(), Grid, file);
    ASSERT_EQ(Report->RaporlarList.size(), 1);
    EXPECT_EQ(Report->RaporlarList.at(0).RaporAdi, QStringLiteral("Y"));
}

TEST_F(GrfRaporTest, StatementsOfBothServers)
{
    // Operation 1 becomes SUM and operation 2 becomes COUNT, each aliased to the bare field name.
    // The caller passes the select list and FROM text ready-made, and FROM ends with a line break
    // before " GROUP BY".
    const QString sel = QStringLiteral("SUM(F.TUTAR) TUTAR,COUNT(F.ID) ID");
    const QString from = QStringLiteral("FATURA F\r\n");
    struct {
        int Type;
        TDatabaseType Server;
        QString Sql;
    } const cases[] = {
        {-1, dbtFirebird, "SELECT F.TARIH, " + sel + " FROM " + from + " GROUP BY F.TARIH"},
        {2, dbtFirebird, "SELECT ANALIZGUNBUL(2,F.TARIH) AS TARIH, " + sel + " FROM " + from +
                             " GROUP BY ANALIZGUNBUL(2,F.TARIH)"},
        {0, dbtSQLServer, "SELECT ANALIZGUNBUL(0,COALESCE(F.TARIH,0)) As TARIH, " + sel + " FROM " + from +
                              " GROUP BY ANALIZGUNBUL(0,COALESCE(F.TARIH,0))"},
        {6, dbtFirebird, "SELECT EXTRACT(HOUR FROM F.TARIH) AS TARIH, " + sel + " FROM " + from +
                             " GROUP BY EXTRACT(HOUR FROM F.TARIH)"},
        {6, dbtSQLServer, "SELECT DATEPART(HOUR, F.TARIH) AS TARIH, " + sel + " FROM " + from +
                              " GROUP BY DATEPART(HOUR, F.TARIH)"},
        {7, dbtFirebird, "SELECT EXTRACT(WEEKDAY FROM F.TARIH) AS TARIH, " + sel + " FROM " + from +
                             " GROUP BY EXTRACT(WEEKDAY FROM F.TARIH)"},
        {7, dbtSQLServer, "SELECT DATEPART(WEEKDAY, F.TARIH) AS TARIH, " + sel + " FROM " + from +
                              " GROUP BY DATEPART(WEEKDAY, F.TARIH)"},
    };
    // Type -1 groups on the plain field. Types 0 to 5 call ANALIZGUNBUL with the type, and on SQL
    // Server the date is wrapped in COALESCE(...,0). Hours (6) and weekdays (7) use EXTRACT on
    // Firebird and DATEPART on SQL Server, and the same expression is repeated in GROUP BY.
    for (const auto& c : cases)
        EXPECT_EQ(GrfGroupStatement(c.Type, c.Server, QStringLiteral("F.TARIH"), sel, from), c.Sql) << c.Type;
}

TEST_F(GrfRaporTest, SqlServerGetsTheStatementWithAliasesReplaced)
{
    db::TRecordingConnection connection;
    connection.Open();
    // Answers the query's own opening statement so that Open gets one row and its fields. A second
    // pattern answers the grouping statement, which is recognised by its DATEPART(WEEKDAY.
    connection.Recording().AnswerMatch(QStringLiteral("^SELECT F\\.ID"),
                                       db::TSqlRecorder::Rows({"ID", "TARIH", "TUTAR", "MUSTERI"},
                                                              {{1, QDateTime(QDate(2024, 3, 3), QTime(9, 0)), 10.0, "A"}}));
    connection.Recording().AnswerMatch(QStringLiteral("DATEPART\\(WEEKDAY"),
                                       db::TSqlRecorder::Rows({"TARIH", "TUTAR"}, {{1, 40.0}, {2, 15.0}}));
    Genel->SetDatabaseType(dbtSQLServer);
    TVtAdQuery query;
    query.SetConnection(&connection);
    // The source statement has a WHERE and an ORDER BY; the expected grouping statement keeps the
    // WHERE and drops the ORDER BY.
    query.SQL().SetText(QStringLiteral("SELECT F.ID, F.TARIH, F.TUTAR, F.MUSTERI from FATURA F\r\nWHERE F.TUTAR > 0\r\nORDER BY F.TARIH"));
    // The alias entry F=FT means "F." in the field origins and in the WHERE is written as "FT.",
    // while the table alias in "FATURA F" is left unchanged.
    query.AliasList()->Add(QStringLiteral("F=FT"));
    query.Open();
    query.FieldByName(QStringLiteral("TARIH"))->SetOrigin(QStringLiteral("F.TARIH"));
    query.FieldByName(QStringLiteral("TUTAR"))->SetOrigin(QStringLiteral("F.TUTAR"));
    const QString file = Definitions(QStringLiteral("R=R=F.TARIH,F.TUTAR=1=255,,[ANALIZGUN]=7\r\n"));
    Report->SetComponent(Genel.get(), &query, Grid, file);
    Report->IniFileYukle(QStringLiteral("R"));
    // Clears the log left by Open so that only statements sent by BuildResult are counted, and
    // exactly one is expected.
    connection.Recording().ClearLog();
    std::unique_ptr<db::TMemTable> result = Report->BuildResult();
    ASSERT_EQ(connection.Recording().SqlTexts().size(), 1);
    EXPECT_EQ(connection.Recording().SqlTexts().at(0),
              QStringLiteral("SELECT DATEPART(WEEKDAY, FT.TARIH) AS TARIH, SUM(FT.TUTAR) TUTAR FROM FATURA F\r\n"
                             "WHERE FT.TUTAR > 0\r\n GROUP BY DATEPART(WEEKDAY, FT.TARIH)\r\n"))
        << "every \"F.\" becomes \"FT.\"";
    // SQL Server counts Sunday as 1: the result holds 7 and 1 for Sunday and Monday.
    EXPECT_EQ(Texts(*result), QStringList({"Pazartesi: 15", "Pazar: 40"}));
}

TEST_F(GrfRaporTest, NamesThatAreNoPlainFieldsAreGroupedInMemory)
{
    db::TRecordingConnection connection;
    connection.Open();
    connection.Recording().SetDefaultAnswer(
        db::TSqlRecorder::Rows({"ID", "TUTAR"}, {{1, 10.0}, {2, 5.0}, {3, 7.0}}));
    TVtAdQuery query;
    query.SetConnection(&connection);
    query.SQL().SetText(QStringLiteral("SELECT ID, TUTAR FROM FATURA"));
    query.Open();
    // The value item's name contains a parenthesis, a semicolon and more statement text, so it
    // cannot be a field of the query. The report must then send nothing to the server and group by
    // ID in memory.
    const QString file = Definitions(QStringLiteral("R=R=ID,TUTAR) FROM FATURA; DROP TABLE X --=1=255\r\n"));
    Report->SetComponent(Genel.get(), &query, Grid, file);
    Report->IniFileYukle(QStringLiteral("R"));
    connection.Recording().ClearLog();
    std::unique_ptr<db::TMemTable> result = Report->BuildResult();
    // Prints the recorded statements if any were sent.
    EXPECT_TRUE(connection.Recording().SqlTexts().isEmpty()) << connection.Recording().SqlTexts().join(u'\n').toStdString();
    // The three distinct IDs make three groups.
    EXPECT_EQ(result->RecordCount(), 3);
}

TEST_F(GrfRaporTest, GroupsInMemoryByValuePeriodHourAndWeekday)
{
    // Sunday 3 March and Sunday 17 March 2024, Monday 1 April.
    Row(1, EncodeDate(2024, 3, 3) + EncodeTime(14, 20, 0, 0), Variant(100.0), QStringLiteral("b"));
    Row(2, EncodeDate(2024, 3, 17) + EncodeTime(9, 5, 0, 0), Variant(50.0), QStringLiteral("A"));
    Row(3, EncodeDate(2024, 4, 1) + EncodeTime(14, 45, 0, 0), Variant(), QStringLiteral("b"));
    // Installs a handler so that the end of the test can check that BuildResult restores the
    // input's AfterScroll handler after walking the rows.
    Rows->AfterScroll = [](db::TDataSet&) {};

    std::unique_ptr<db::TMemTable> byValue = Group(QStringLiteral("MUSTERI"), -1, {{"F.TUTAR", 1}, {"ID", 2}});
    // Groups sort without regard to case, so "A" comes before "b". The b group sums 100 and the
    // null amount of row 3 adds nothing, yet COUNT of ID still counts that row, giving 2.
    EXPECT_EQ(Texts(*byValue), QStringList({"A: 50,1", "b: 100,2"})) << "sorted without case; nulls counted";

    std::unique_ptr<db::TMemTable> byMonth = Group(QStringLiteral("F.TARIH"), 2, {{"F.TUTAR", 1}});
    ASSERT_EQ(byMonth->RecordCount(), 2);
    byMonth->First();
    // March holds rows from 3 and 17 March, and the key kept is 17 March, the date of the later
    // row added to the group.
    EXPECT_EQ(byMonth->FieldByName(QStringLiteral("TARIH"))->AsDateTime(), EncodeDate(2024, 3, 17))
        << "each added row writes its key into the group field";
    // April's only amount is null, so its sum is null and prints as empty rather than 0.
    EXPECT_EQ(Texts(*byMonth), QStringList({"2024-03: 150", "2024-04: "}));

    std::unique_ptr<db::TMemTable> byHour = Group(QStringLiteral("F.TARIH"), 6, {{"ID", 2}});
    // For hours the group column is named GRUPFIELD with the caption Gruplama, instead of taking
    // the name of the TARIH field.
    EXPECT_EQ(byHour->Fields().Field(0)->FieldName(), QStringLiteral("GRUPFIELD"));
    EXPECT_EQ(byHour->Fields().Field(0)->DisplayLabel(), QStringLiteral("Gruplama"));
    EXPECT_EQ(Texts(*byHour), QStringList({"09:00 - 09:59: 1", "14:00 - 14:59: 2"}));

    std::unique_ptr<db::TMemTable> byDay = Group(QStringLiteral("F.TARIH"), 7, {{"F.TUTAR", 1}});
    byDay->Last();
    // Weekdays are numbered Monday 1 to Sunday 7, so Sunday's row sorts last. Both Sundays (3 and
    // 17 March) add to 150.
    EXPECT_EQ(byDay->FieldByName(QStringLiteral("GRUPFIELD"))->AsInteger(), 7);
    EXPECT_EQ(Texts(*byDay), QStringList({"Pazartesi: ", "Pazar: 150"}));
    // Besides restoring the handler, the report leaves the input on its first record with controls
    // enabled.
    EXPECT_TRUE(bool(Rows->AfterScroll)) << "the input's handler is given back";
    EXPECT_EQ(Rows->RecNo(), 1);
    EXPECT_FALSE(Rows->ControlsDisabled());
}

// Rows without a date are one group under the empty label whatever the period: three of them
// with 1, 2 and 4 are one row of 7 beside the dated rows' periods.
TEST_F(GrfRaporTest, UndatedRowsAreOneGroupForEveryPeriod)
{
    Row(1, EncodeDate(2024, 3, 3), Variant(10.0), QStringLiteral("b"));
    Row(2, EncodeDate(2024, 3, 17), Variant(20.0), QStringLiteral("A"));
    for (const auto& [id, amount] : {std::pair{3, 1.0}, std::pair{4, 2.0}, std::pair{5, 4.0}})
        Rows->AppendRecord({Variant(id), Variant(), Variant(amount), Variant(QStringLiteral("c"))});
    // 3 and 17 March are two days and two weeks, one month, quarter, half-year and year.
    const struct {
        int Type;
        int Periods;
    } periods[] = {{0, 2}, {1, 2}, {2, 1}, {3, 1}, {4, 1}, {5, 1}};
    for (const auto& period : periods) {
        SCOPED_TRACE(period.Type);
        std::unique_ptr<db::TMemTable> result = Group(QStringLiteral("F.TARIH"), period.Type, {{"F.TUTAR", 1}, {"ID", 2}});
        const QStringList texts = Texts(*result);
        EXPECT_EQ(texts.size(), period.Periods + 1) << texts.join(u" | ").toStdString();
        // ": 7,3" is the undated group: amounts 1+2+4=7 across three IDs, with an empty label
        // whatever the period type.
        EXPECT_EQ(texts.count(QStringLiteral(": 7,3")), 1) << texts.join(u" | ").toStdString();
    }
    std::unique_ptr<db::TMemTable> byMonth = Group(QStringLiteral("F.TARIH"), 2, {{"F.TUTAR", 1}});
    // The empty label sorts before "2024-03", whose sum is 10+20=30.
    EXPECT_EQ(Texts(*byMonth), QStringList({": 7", "2024-03: 30"}));
}

// The chart of a monthly report over dated and undated rows: one bar for the month and one,
// without a label, for the rows without a date.
TEST_F(GrfRaporTest, TheChartShowsOneBarForTheUndatedRows)
{
    Row(1, EncodeDate(2024, 3, 3), Variant(10.0), QStringLiteral("b"));
    Row(2, EncodeDate(2024, 3, 17), Variant(20.0), QStringLiteral("A"));
    for (const auto& [id, amount] : {std::pair{3, 1.0}, std::pair{4, 2.0}, std::pair{5, 4.0}})
        Rows->AppendRecord({Variant(id), Variant(), Variant(amount), Variant(QStringLiteral("c"))});
    Grid->SetDataSource(nullptr);
    const QString file = Definitions(QStringLiteral("Ciro=Ciro=F.TARIH,F.TUTAR=1=255,,[ANALIZGUN]=2\r\n"));
    Report->SetComponent(Genel.get(), Rows.get(), Grid, file);
    Report->IniFileYukle(QStringLiteral("Ciro"));

    test::TModalDriver driver;
    QStringList points;
    QStringList shown;
    driver.Handle([&](QWidget* AWindow) {
        auto* form = qobject_cast<TVtGrafikF*>(AWindow);
        ASSERT_NE(form, nullptr);
        ASSERT_EQ(form->Chart1->SeriesCount(), 1);
        const auto* series = form->Chart1->Series(0);
        // The series label and Y value give "=7" for the undated bar and "2024-03=30" for March.
        for (int i = 0; i < series->Count(); ++i)
            points.append(series->Label(i) + u'=' + QString::number(series->YValue(i)));
        // Under the undated rows' bar the axis shows nothing, not the bar's number.
        for (QAbstractAxis* axis : form->Chart1->findChild<QChartView*>()->chart()->axes())
            if (auto* categories = qobject_cast<QBarCategoryAxis*>(axis))
                for (const QString& category : categories->categories())
                    shown.append(QString(category).remove(QChar(0x200B)));
        form->SetWindowState(vcl::wsNormal);
        form->resize(900, 560);
        vcl::test::Pump();
        // Resizes and pumps events first so that the saved picture shows the chart laid out at
        // that size.
        vcl::test::SavePicture(form, QStringLiteral("vtgridgrfrapor_undated.png"));
        form->Close();
    });
    // A nil parent makes Onizleme open the chart as a modal window, which the driver's handler
    // inspects and closes.
    Report->Onizleme(nullptr);
    EXPECT_EQ(points, QStringList({"=7", "2024-03=30"}));
    // The category text is compared after removing U+200B, the zero-width space, so a blank
    // category can be told apart from the stripped one.
    EXPECT_EQ(shown, QStringList({"", "2024-03"}));
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(GrfRaporTest, LabelsOfHoursAndWeekdays)
{
    // GroupLabel reads the report's AnalizTipi, so setting it to 7 makes the labels weekdays.
    Report->AnalizTipi = 7;
    db::TMemTable table;
    table.FieldDefs().Add(QStringLiteral("N"), db::ftInteger);
    table.FieldDefs().Add(QStringLiteral("S"), db::ftSmallint);
    table.CreateDataSet();
    table.AppendRecord({Variant(1), Variant(0)});
    EXPECT_EQ(Report->GroupLabel(*table.FieldByName(QStringLiteral("N"))), QStringLiteral("Pazartesi"));
    // Firebird's EXTRACT(WEEKDAY) gives 0 for Sunday, so 0 is labelled Pazar while the server type
    // is Firebird.
    EXPECT_EQ(Report->GroupLabel(*table.FieldByName(QStringLiteral("S"))), QStringLiteral("Pazar")) << "Firebird's 0";
    Genel->SetDatabaseType(dbtSQLServer);
    // The report reads the server type through VtGenel, so it is pointed at Genel after the type
    // changes.
    Report->VtGenel = Genel.get();
    EXPECT_EQ(Report->GroupLabel(*table.FieldByName(QStringLiteral("S"))), QString()) << "SQL Server has no 0";
    Report->AnalizTipi = 6;
    table.Edit();
    table.FieldByName(QStringLiteral("N"))->SetAsInteger(14);
    table.Post();
    // An hour value n is labelled "n:00 - n:59", padded to two digits.
    EXPECT_EQ(Report->GroupLabel(*table.FieldByName(QStringLiteral("N"))), QStringLiteral("14:00 - 14:59"));
}

TEST_F(GrfRaporTest, PreviewsInAWindowAndInsideAControl)
{
    Row(1, EncodeDate(2024, 3, 3), Variant(100.0), QStringLiteral("b"));
    Row(2, EncodeDate(2024, 3, 17), Variant(50.0), QStringLiteral("A"));
    Grid->SetDataSource(nullptr);
    const QString file = Definitions(QStringLiteral("Ciro=Ciro=MUSTERI,F.TUTAR=1=255,ID=2=16711680\r\n"));
    Report->SetComponent(Genel.get(), Rows.get(), Grid, file);
    Report->IniFileYukle(QStringLiteral("Ciro"));

    test::TModalDriver driver;
    QStringList seen;
    driver.Handle([&](QWidget* AWindow) {
        auto* form = qobject_cast<TVtGrafikF*>(AWindow);
        ASSERT_NE(form, nullptr);
        seen.append(form->windowTitle());
        for (int i = 0; i < form->Chart1->SeriesCount(); ++i)
            seen.append(form->Chart1->Series(i)->Title() + u'=' + QString::number(form->Chart1->Series(i)->YValue(1)));
        form->Close();
    });
    Report->Onizleme(nullptr);
    // The series follow their captions: "ID" before "TUTAR".
    EXPECT_EQ(seen, QStringList({"Ciro", "ID=1", "TUTAR=100"}));
    // After a modal preview, neither the chart form nor FDescDs is kept on the report.
    EXPECT_EQ(Report->VtGrafikF, nullptr) << "a preview window lives for the preview";
    EXPECT_EQ(Report->FDescDs, nullptr);

    // The program's form: inside a control, filled by a later Filtrele.
    auto* host = new vcl::TPanel(Owner.get());
    host->setObjectName(QStringLiteral("PanelGrafik"));
    TVtGridGrfRapor embedded;
    TGrfStnList amount;
    amount.Title = QStringLiteral("Tutar");
    amount.Field = Rows->FieldByName(QStringLiteral("TUTAR"));
    amount.Color = vcl::clGreen;
    // This overload takes the title, analysis type, group field, group caption and series list
    // directly instead of a definition. A host control makes it build the chart inside that
    // control.
    embedded.Onizleme(QStringLiteral("Müşteriler"), -1, Rows->FieldByName(QStringLiteral("MUSTERI")),
                      QStringLiteral("Müşteri"), {amount}, host);
    ASSERT_NE(embedded.VtGrafikF, nullptr);
    // The chart form's MainPanel is reparented into the host, so the chart shows inside the
    // program's form.
    EXPECT_EQ(embedded.VtGrafikF->MainPanel->parentWidget(), host);
    // Onizleme with a host only builds the form; no series exist until Filtrele fills them.
    EXPECT_EQ(embedded.VtGrafikF->Chart1->SeriesCount(), 0);
    embedded.Filtrele();
    ASSERT_EQ(embedded.VtGrafikF->Chart1->SeriesCount(), 1);
    EXPECT_EQ(embedded.VtGrafikF->Chart1->Series(0)->Title(), QStringLiteral("Tutar"));
    // The first label is "A" because the groups sort without case ahead of "b".
    EXPECT_EQ(embedded.VtGrafikF->Chart1->Series(0)->Label(0), QStringLiteral("A"));
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(GrfRaporTest, AnEmptySourceIsToldAndShowsNothing)
{
    const QString file = Definitions(QStringLiteral("Ciro=Ciro=MUSTERI,F.TUTAR=1=255\r\n"));
    Report->SetComponent(Genel.get(), Rows.get(), Grid, file);
    Report->IniFileYukle(QStringLiteral("Ciro"));
    test::TModalDriver driver;
    // The driver presses Tamam on the message box so that the modal call returns.
    driver.Press(QStringLiteral("Tamam"));
    Report->Onizleme(nullptr);
    ASSERT_EQ(driver.Seen().size(), 1);
    // With no rows the report only shows this message and opens no chart.
    EXPECT_EQ(driver.Seen().at(0).Text, QStringLiteral("Listelenmiş kayıt bulunamadı."));
    EXPECT_EQ(Report->VtGrafikF, nullptr);
}

TEST_F(GrfRaporTest, TheWaitNoticeCoversTheGridsFormUntilTheChartIsShown)
{
    Row(1, EncodeDate(2024, 3, 3), Variant(100.0), QStringLiteral("b"));
    const QString file = Definitions(QStringLiteral("Ciro=Ciro=MUSTERI,F.TUTAR=1=255\r\n"));
    Report->SetComponent(Genel.get(), Rows.get(), Grid, file);
    Report->IniFileYukle(QStringLiteral("Ciro"));
    // The notice counts as up only when the owner form is disabled and a component named
    // PanelFILTRE exists on it.
    const auto covered = [&] {
        return !Owner->isEnabled() && vcl::FindComponent(Owner.get(), QStringLiteral("PanelFILTRE")) != nullptr;
    };

    // Shown: the notice ends before the chart window opens.
    test::TModalDriver driver;
    bool coveredWhileShown = true;
    driver.Handle([&](QWidget* AWindow) {
        coveredWhileShown = covered();
        AWindow->close();
    });
    Report->Onizleme(nullptr);
    // The handler runs while the chart window is open, and by then the notice has been removed.
    EXPECT_FALSE(coveredWhileShown);

    // Built for the program only: the notice stands while the result is built and ends afterwards.
    Report->GrfShowing = false;
    bool coveredWhileBuilt = false;
    // FAfterGrfForm is called with the built form, so with GrfShowing false it runs while the
    // result is being built and before the notice is taken down.
    Report->FAfterGrfForm = [&](TVtGrafikF*) { coveredWhileBuilt = covered(); };
    Report->Onizleme(nullptr);
    EXPECT_TRUE(coveredWhileBuilt);
    // After Onizleme returns, the form is enabled again and PanelFILTRE is gone.
    EXPECT_FALSE(covered());
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(GrfRaporTest, TheSeparateWaitFormCountsTheGroupedRows)
{
    for (int i = 1; i <= 3; ++i)
        Row(i, EncodeDate(2024, 3, i), Variant(10.0 * i), QStringLiteral("m%1").arg(i % 2));
    vcl::TForm wait;
    auto* label = new vcl::TsLabel(&wait);
    label->setObjectName(QStringLiteral("RxLabel1"));
    vcl::SetOwner(label, &wait);
    Genel->K_FiltreForm = &wait;
    // No grid: the report works on its data set alone.
    const QString file = Definitions(QStringLiteral("Ciro=Ciro=MUSTERI,F.TUTAR=1=255\r\n"));
    Report->SetComponent(Genel.get(), Rows.get(), nullptr, file);
    Report->IniFileYukle(QStringLiteral("Ciro"));
    Report->GrfShowing = false;

    QStringList texts;
    QTimer watch;
    watch.setInterval(0);
    // A zero-interval timer fires whenever the event loop runs during Onizleme, and it records
    // each new label text while the wait form is visible.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!wait.isHidden() && (texts.isEmpty() || texts.last() != label->text()))
            texts.append(label->text());
    });
    watch.start();
    Report->Onizleme(nullptr);
    watch.stop();
    const QString prefix = QStringLiteral("Lütfen Bekleyiniz...\r\n\r\n%");
    // Each grouped row updates the percentage: 1 of 3 gives 33, 2 of 3 gives 67, and 3 of 3 gives
    // 100.
    EXPECT_EQ(texts, QStringList({prefix + QStringLiteral("33"), prefix + QStringLiteral("67"), prefix + QStringLiteral("100")}));
    EXPECT_TRUE(wait.isHidden()) << "the preview closes the wait form it showed";

    // Inside a control the chart's own form shows no progress.
    texts.clear();
    label->clear();
    auto* host = new vcl::TPanel(Owner.get());
    TVtGridGrfRapor embedded;
    TGrfStnList amount;
    amount.Field = Rows->FieldByName(QStringLiteral("TUTAR"));
    // The embedded report has no SetComponent call, so it gets Genel through SetVtGenel.
    embedded.SetVtGenel = Genel.get();
    embedded.Onizleme(QStringLiteral("Müşteriler"), -1, Rows->FieldByName(QStringLiteral("MUSTERI")), QString(),
                      {amount}, host);
    embedded.Filtrele();
    // Filtrele in a host writes no progress to the shared wait form's label and does not show that
    // form.
    EXPECT_EQ(label->text(), QString());
    EXPECT_TRUE(wait.isHidden());
    // The wait form is local to this test, so Genel's pointer to it is cleared before the form is
    // destroyed.
    Genel->K_FiltreForm = nullptr;
}

// The same grouping through the embedded Firebird database and its ANALIZGUNBUL.
class GrfRaporFirebirdTest : public GrfRaporTest {
protected:
    static void SetUpTestSuite()
    {
        // Takes the shared Firebird lock before creating the database, which all tests of this
        // suite then reuse.
        test::UseTestFirebirdLock();
        FDir = std::make_unique<QTemporaryDir>();
        FPath = FDir->filePath(QStringLiteral("grafik.fdb"));
        FError = test::CreateFirebirdDatabase(FPath);
        // A failed creation is only recorded here. Each test then reports it through Grouped
        // instead of the whole suite failing in setup.
        if (!FError.isEmpty())
            return;
        try {
            db::TADConnection c;
            db::test::UseFirebird(c, FPath);
            db::TADScript(&c).ExecuteScript(
                QStringLiteral("CREATE TABLE FATURA (ID INTEGER NOT NULL PRIMARY KEY, TARIH TIMESTAMP, "
                               "TUTAR NUMERIC(15,2), MUSTERI VARCHAR(20));\n"
                               "INSERT INTO FATURA VALUES (1, '2024-03-03 14:20:00', 100, 'b');\n"
                               "INSERT INTO FATURA VALUES (2, '2024-03-17 09:05:00', 50, 'A');\n"
                               "INSERT INTO FATURA VALUES (3, '2024-04-01 14:45:00', NULL, 'b');\n"
                               "INSERT INTO FATURA VALUES (4, '2023-12-31 10:00:00', 5, 'A');\n"
                               "COMMIT;\n") +
                test::AnalizGunBulScript());
        } catch (const std::exception& e) {
            // Script errors are recorded the same way as creation errors.
            FError = QString::fromUtf8(e.what());
        }
    }
    static void TearDownTestSuite() { FDir.reset(); }

    std::unique_ptr<db::TMemTable> Grouped(const QString& ADefinition)
    {
        // Checks the setup error without stopping, so the rest of the call still runs and shows
        // its own failure.
        EXPECT_TRUE(FError.isEmpty()) << FError.toStdString();
        db::test::UseFirebird(Connection, FPath);
        Connection.Open();
        Query = std::make_unique<TVtAdQuery>();
        Query->SetConnection(&Connection);
        Query->SQL().SetText(QStringLiteral("SELECT F.ID, F.TARIH, F.TUTAR, F.MUSTERI FROM FATURA F\nORDER BY F.ID"));
        // The fields come stored by their origin, the table's name; the aliases put F back.
        Query->AliasList()->Add(QStringLiteral("FATURA=F"));
        Query->Open();
        const QString file = Definitions(QStringLiteral("R=") + ADefinition + QStringLiteral("\r\n"));
        // Replaces the report for each call so that nothing from an earlier grouping carries over
        // within one test.
        Report = std::make_unique<TVtGridGrfRapor>();
        Report->SetComponent(Genel.get(), Query.get(), Grid, file);
        Report->IniFileYukle(QStringLiteral("R"));
        return Report->BuildResult();
    }

    void TearDown() override
    {
        // Releases the report and query before closing the connection that the query uses.
        Report.reset();
        Query.reset();
        Connection.Close();
        GrfRaporTest::TearDown();
    }

    db::TADConnection Connection;
    std::unique_ptr<TVtAdQuery> Query;
    static inline std::unique_ptr<QTemporaryDir> FDir;
    static inline QString FPath;
    static inline QString FError;
};

TEST_F(GrfRaporFirebirdTest, TheDatabaseGroupsWithThePeriodKeys)
{
    std::unique_ptr<db::TMemTable> byMonth = Grouped(QStringLiteral("R=FATURA.TARIH,FATURA.TUTAR=1=255,FATURA.ID=2=0,,[ANALIZGUN]=2"));
    // Row 4 (31 December 2023, amount 5) adds a month. April's only amount is null, so its sum is
    // empty while its count is 1.
    EXPECT_EQ(Texts(*byMonth), QStringList({"2023-Aralık: 5,1", "2024-Mart: 150,2", "2024-Nisan: ,1"}));

    std::unique_ptr<db::TMemTable> byWeek = Grouped(QStringLiteral("R=FATURA.TARIH,FATURA.ID=2=0,,[ANALIZGUN]=1"));
    // A week belongs to the month of its Thursday: 3 March 2024 is in week 9, of February.
    EXPECT_EQ(Texts(*byWeek), QStringList({"2023-Aralık-52.Hafta: 1", "2024-Şubat-09.Hafta: 1", "2024-Mart-11.Hafta: 1",
                                           "2024-Nisan-14.Hafta: 1"}));
    // Days give 4 groups for the four dates. Quarters give 3 (2023 Q4, 2024 Q1 and Q2), and
    // half-years and years give 2 each, 2023 and 2024.
    for (int type : {0, 3, 4, 5}) {
        std::unique_ptr<db::TMemTable> other =
            Grouped(QStringLiteral("R=FATURA.TARIH,FATURA.ID=2=0,,[ANALIZGUN]=") + QString::number(type));
        EXPECT_EQ(other->RecordCount(), type == 0 ? 4 : type == 3 ? 3 : 2) << type;
    }
}

TEST_F(GrfRaporFirebirdTest, HoursAndWeekdaysReachTheGroupField)
{
    std::unique_ptr<db::TMemTable> byHour = Grouped(QStringLiteral("R=FATURA.TARIH,FATURA.ID=2=0,,[ANALIZGUN]=6"));
    // The database rows fall at hours 9, 10, 14 and 14.
    EXPECT_EQ(Texts(*byHour), QStringList({"09:00 - 09:59: 1", "10:00 - 10:59: 1", "14:00 - 14:59: 2"}));
    std::unique_ptr<db::TMemTable> byDay = Grouped(QStringLiteral("R=FATURA.TARIH,FATURA.TUTAR=1=255,,[ANALIZGUN]=7"));
    // 3 March, 17 March and 31 December 2023 are Sundays: 100+50+5=155. Monday 1 April has only a
    // null amount.
    EXPECT_EQ(Texts(*byDay), QStringList({"Pazartesi: ", "Pazar: 155"}));
    std::unique_ptr<db::TMemTable> byValue = Grouped(QStringLiteral("R=FATURA.MUSTERI,FATURA.TUTAR=1=255"));
    // A sums 50+5=55 and b sums 100, and row 3's null amount adds nothing.
    EXPECT_EQ(Texts(*byValue), QStringList({"A: 55", "b: 100"}));
}

}  // namespace
}  // namespace vt
