// The tools form against a real Calc: the spreadsheet import through the panel (with and
// without headings, a blank cell, a sheet of headings only, a failing conversion with its row and
// column) and the formatted workbook as Calc reads it.
#include "calcfixture.h"

#include "../gridtoolsfixture.h"

#include "vtlib/vtrapor/vtexcel.h"
#include "vtlib/vtrapor/xlsxwriter.h"

#include "platform/ole/oleobject.h"
#include "platform/ole/uno/unoautomation.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/sfilenameedit.h"
#include "platform/vcl/scheckbox.h"
#include "tests/support/modaldriver.h"
#include "tests/support/recordingshell.h"

namespace vt {
namespace {

class GridToolsCalcTest : public test::GridToolsTest {
protected:
    static void SetUpTestSuite()
    {
        if (!test::OfficeInstalled())
            return;
        // One office for the suite: the component's own connections find it running.
        ole::uno::RegisterUnoAutomation();
        Office = ole::CreateOleObject(QString::fromLatin1(ole::uno::ServiceManagerClass));
    }
    static void TearDownTestSuite() { Office.reset(); }

    void SetUp() override
    {
        if (!test::OfficeInstalled())
            GTEST_SKIP() << "LibreOffice (soffice) is not installed: the import is not tested";
        GridToolsTest::SetUp();
        // The import fills the code, the name and the count.
        for (const char* readOnly : {"TUTAR", "TARIH", "NOTLAR", "DURUM"})
            Column(readOnly)->SetReadOnly(true);
    }

    // A workbook of rows; an empty text leaves its cell blank, a text of digits is a number.
    QString Workbook(const QString& AName, const QList<QStringList>& ARows)
    {
        const QString file = Path(AName);
        std::shared_ptr<IXlsxWriter> writer = CreateXlsxWriter(file);
        TXlsxStyle style;
        for (const QStringList& row : ARows) {
            writer->BeginRow();
            for (int col = 0; col < row.size(); ++col) {
                bool number = false;
                const int value = row.at(col).toInt(&number);
                if (number)
                    writer->WriteNumber(col, value, style);
                else if (!row.at(col).isEmpty())
                    writer->WriteText(col, row.at(col), style);
            }
            writer->EndRow();
        }
        writer->Close();
        return file;
    }

    // Opens the panel for the grid and presses "Tamam" with AFile and AHeadings; true when that
    // closed the panel with OK.
    bool Import(const QString& AFile, bool AHeadings)
    {
        test::TModalDriver driver;
        bool closed = true;
        driver.Handle([&](QWidget* AWindow) {
            Tools->FilenameEditExcel->SetFileName(AFile);
            Tools->CheckBASLIK->SetChecked(AHeadings);
            test::TModalDriver::PressButton(AWindow, QStringLiteral("Tamam"));
            if (qobject_cast<vcl::TForm*>(AWindow)->ModalResult() != vcl::mrOk) {
                closed = false;
                test::TModalDriver::PressButton(AWindow, QStringLiteral("İptal"));
            }
        });
        Tools->PopupGrid->SetPopupComponent(Grid);
        Tools->ExceldenAktar1->Click();
        EXPECT_EQ(driver.Seen().size(), 1);
        EXPECT_EQ(driver.UnexpectedCount(), 0);
        return closed;
    }

    QStringList Records()
    {
        QStringList rows;
        for (Table->First(); !Table->Eof(); Table->Next())
            rows.append(Table->FieldByName(QStringLiteral("KOD"))->AsString() + u'|'
                        + Table->FieldByName(QStringLiteral("ADI"))->AsString() + u'|'
                        + (Table->FieldByName(QStringLiteral("ADET"))->IsNull()
                               ? QStringLiteral("null")
                               : Table->FieldByName(QStringLiteral("ADET"))->AsString()));
        return rows;
    }

    static ole::TDispatchPtr Office;
};

ole::TDispatchPtr GridToolsCalcTest::Office;

TEST_F(GridToolsCalcTest, ImportAppendsOneRecordPerSheetRow)
{
    const QString file = Workbook(QStringLiteral("giris.xlsx"), {{"Kod", "Ad", "Adet"},
                                                                  {"K1", "Kalem", "3"},
                                                                  {"K2", "  Silgi", "7"},
                                                                  {"K3", "Defter", ""},  // C4 blank
                                                                  {"K4", " ", "2"}});
    EXPECT_TRUE(Import(file, true));
    // The blank cell keeps the appended record's value; a cell of blanks is blank too; a text
    // goes in untrimmed.
    EXPECT_EQ(Records(), QStringList({"K1|Kalem|3", "K2|  Silgi|7", "K3|Defter|null", "K4||2"}));
    EXPECT_EQ(Messages, QStringList({"İşlem tamamlandı."}));
    EXPECT_FALSE(Table->ControlsDisabled());
    EXPECT_FALSE(Tools->VtExcel1->Active());

    // Without headings the first row is a record as well.
    Table->EmptyTable();
    Messages.clear();
    EXPECT_TRUE(Import(Workbook(QStringLiteral("basliksiz.xlsx"), {{"K9", "Cetvel", "4"}, {"K8", "Boya", "1"}}), false));
    EXPECT_EQ(Records(), QStringList({"K9|Cetvel|4", "K8|Boya|1"}));
}

TEST_F(GridToolsCalcTest, SheetOfHeadingsOnlyAppendsNothing)
{
    EXPECT_TRUE(Import(Workbook(QStringLiteral("bos.xlsx"), {{"Kod", "Ad", "Adet"}}), true));
    EXPECT_EQ(Table->RecordCount(), 0);
    EXPECT_EQ(Messages, QStringList({"İşlem tamamlandı."}));
}

TEST_F(GridToolsCalcTest, FailingConversionNamesItsRowAndColumnAndKeepsEarlierRows)
{
    const QString file = Workbook(QStringLiteral("hatali.xlsx"),
                                  {{"Kod", "Ad", "Adet"}, {"K1", "Kalem", "3"}, {"K2", "Silgi", "çok"}, {"K3", "X", "1"}});
    EXPECT_FALSE(Import(file, true));
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages.first().startsWith(QStringLiteral("Programda bir hatayla karşılaşıldı!..\r\n")));
    EXPECT_TRUE(Messages.first().endsWith(QStringLiteral("\r\nSatır : 3 - Sütun : 3"))) << Messages.first().toStdString();
    // The row before the failure stays; the failing one is not kept half filled.
    EXPECT_EQ(Records(), QStringList({"K1|Kalem|3"}));
    EXPECT_FALSE(Table->ControlsDisabled());
    EXPECT_FALSE(Tools->VtExcel1->Active());
}

TEST_F(GridToolsCalcTest, CalcReadsTheFormattedWorkbook)
{
    Fill();
    test::TRecordingShell shell;
    Tools->PopupGrid->SetPopupComponent(Grid);
    Tools->ExceleAktar2->Click();
    ASSERT_EQ(shell.Calls.size(), 1);
    // Read back through the system's own spreadsheet automation, as Calc shows the cells.
    TVtExcel excel;
    excel.SetDosyaAdi(shell.Calls.first().File);
    excel.SetActive(true);
    EXPECT_EQ(excel.UsedRows(), 4);
    EXPECT_EQ(excel.GetStrValue(1, 1), "kod");
    EXPECT_EQ(excel.GetStrValue(2, 2), "Kalem");
    // Numbers as the office's locale writes them.
    const test::TOfficeDisplay display = test::OfficeDisplayOrUs();
    EXPECT_EQ(excel.GetStrValue(3, 2), display.Separators(QStringLiteral("1,234.50")));
    EXPECT_EQ(excel.GetStrValue(3, 3), display.Separators(QStringLiteral("-2.25")));
    EXPECT_EQ(excel.GetStrValue(4, 3), "10");
    EXPECT_EQ(excel.GetStrValue(5, 2), "15.03.2024");
    EXPECT_EQ(excel.GetStrValue(7, 2), "Açık");
    excel.SetActive(false);
}

}  // namespace
}  // namespace vt
