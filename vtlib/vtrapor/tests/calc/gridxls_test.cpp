// The data grid's XLS export on a real Calc through TVtExcel: the workbook is saved in the Excel
// 97 format and holds the titles, the values (zero empty, negative numbers kept, dates as dates)
// and the columns' number formats.
#include "vtlib/vtrapor/vtexcelgridsheet.h"

#include "calcfixture.h"

#include "platform/db/datasource.h"
#include "platform/db/fieldclasses.h"
#include "platform/db/memtable.h"
#include "platform/rtl/datetime.h"
#include "platform/vcl/column.h"
#include "platform/win/spreadsheetlauncher.h"
#include "vtlib/controls/vtrxdbgrid.h"

#include <QFile>
#include <gtest/gtest.h>

namespace vt {
namespace {

// Each test gets a launcher that only records what it is asked to start, plus whatever
// VtExcelGridSheetStartup sets up. TearDown undoes both: it empties the grid sheet factory, then
// puts the earlier launcher back.
class GridXlsCalcTest : public test::CalcTest {
protected:
    struct TLauncher : win::TSpreadsheetLauncher {
        // Records the program and its parameters joined by one space and reports success, so no
        // spreadsheet program is really started.
        bool Launch(const QString& AProgram, const QString& AParams) override
        {
            Calls.append(AProgram + u' ' + AParams);
            return true;
        }
        QStringList Calls;
    };
    void SetUp() override
    {
        test::CalcTest::SetUp();
        // Keeps the launcher that was in place before this test, which may be null, so TearDown
        // can restore it for the tests that follow.
        FPrevious = win::SetSpreadsheetLauncher(&Launcher);
        VtExcelGridSheetStartup();
    }
    void TearDown() override
    {
        // Leaves the grid sheet factory empty, so later tests do not export through what SetUp
        // installed.
        SetVtGridSheetFactory({});
        win::SetSpreadsheetLauncher(FPrevious);
    }
    TLauncher Launcher;

private:
    win::TSpreadsheetLauncher* FPrevious = nullptr;
};

TEST_F(GridXlsCalcTest, TheWorkbookIsAnExcel97FileWithTheRecords)
{
    db::TMemTable table;
    const auto add = [&](std::unique_ptr<db::TField> field, const char* name) {
        field->SetFieldName(QString::fromLatin1(name));
        return table.AddField(std::move(field));
    };
    // Three columns: a text of size 10, a float with separate formats for positive and negative
    // values, and a timestamp. The records cover a leading zero ("007"), a Turkish letter, a
    // negative amount, a zero amount and a plain one.
    add(std::make_unique<db::TStringField>(), "KOD")->SetSize(10);
    static_cast<db::TFloatField*>(add(std::make_unique<db::TFloatField>(), "TUTAR"))
        ->SetDisplayFormat(QStringLiteral("#,##0.00;-#,##0.00"));
    add(std::make_unique<db::TSQLTimeStampField>(), "ZAMAN");
    table.CreateDataSet();
    // Every record is appended with a null ZAMAN. Only the first record gets a date, through the
    // Edit and Post below, so rows 2 and 3 must export an empty date cell.
    table.AppendRecord({QStringLiteral("007"), -5.5, Variant()});
    table.AppendRecord({QStringLiteral("Çay"), 0.0, Variant()});
    table.AppendRecord({QStringLiteral("x"), 3.0, Variant()});
    table.First();
    table.Edit();
    table.FieldByName(QStringLiteral("ZAMAN"))->SetAsDateTime(EncodeDateTime(2024, 3, 5, 14, 30, 0, 0));
    table.Post();
    db::TDataSource source;
    source.SetDataSet(&table);
    // The grid's columns are added in this order, so KOD, TUTAR and ZAMAN become sheet columns 0,
    // 1 and 2.
    TVTRXDBGrid grid;
    for (const char* name : {"KOD", "TUTAR", "ZAMAN"})
        grid.Columns()->Add()->SetFieldName(QString::fromLatin1(name));
    grid.SetDataSource(&source);

    const QString base = Path(QStringLiteral("Aktarım/Rapor"));
    // The workbook is expected at the base path followed by "0.XLS". The export opens it with
    // exactly one launch, with the quoted path as the parameter.
    grid.ExcelAktar(base, 0, 2, QString());
    const QString file = base + QStringLiteral("0.XLS");
    EXPECT_EQ(Launcher.Calls, QStringList{QStringLiteral("Excel.exe \"%1\"").arg(file)});
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // An OLE compound file: the Excel 97 workbook, not the office's own format.
    EXPECT_EQ(written.read(8), QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    written.close();

    // CellAt counts the column first and the row second, both from 0. Row 0 holds the titles, so
    // the records start at row 1.
    const ole::TDispatchPtr document = Load(file);
    ASSERT_TRUE(document);
    const ole::TDispatchPtr sheet = Sheet(document, 0);
    const auto text = [&](int col, int row) { return CellAt(sheet, col, row)->Get(QStringLiteral("String")).ToString(); };
    const auto value = [&](int col, int row) { return CellAt(sheet, col, row)->Get(QStringLiteral("Value")).ToDouble(); };
    EXPECT_EQ(text(0, 0), QStringLiteral("KOD"));
    EXPECT_EQ(text(1, 0), QStringLiteral("TUTAR"));
    // 150 is the UNO bold weight, so the titles are written bold.
    EXPECT_EQ(CellAt(sheet, 0, 0)->Get(QStringLiteral("CharWeight")).ToDouble(), 150);
    EXPECT_EQ(text(0, 1), QStringLiteral("007"));
    EXPECT_EQ(text(0, 2), QStringLiteral("Çay"));
    EXPECT_EQ(value(1, 1), -5.5);
    // Zero leaves the cell empty (com.sun.star.table.CellContentType EMPTY).
    EXPECT_EQ(CellAt(sheet, 1, 2)->Call(QStringLiteral("getType")).ToInt(), 0);
    EXPECT_EQ(value(1, 3), 3);
    // The cell holds the date-time number itself, not a text, and the next line checks how Calc
    // shows it.
    EXPECT_DOUBLE_EQ(value(2, 1), EncodeDateTime(2024, 3, 5, 14, 30, 0, 0));
    EXPECT_EQ(text(2, 1), QStringLiteral("05.03.2024 14:30"));
    EXPECT_EQ(text(2, 2), QString());
    // Only checks that the TUTAR display format reached the cells as some number format. The exact
    // code it becomes is not compared.
    EXPECT_NE(FormatCode(document, CellAt(sheet, 1, 3)), QStringLiteral("General"));
    Close(document);
}

}  // namespace
}  // namespace vt
