// TVtExcel against a real Calc: files created and stored, cells written and read back, formats,
// layout and sheets as Calc holds them, and the office's own lifetime.
#include "vtlib/vtrapor/vtexcel.h"

#include "calcfixture.h"
#include "vtlib/vtrapor/tests/ziptestimage.h"

#include "platform/ole/oleobject.h"
#include "platform/ole/uno/unoautomation.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/formatsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace vt {
namespace {

using ole::TDispatchPtr;
using test::CalcTest;

// Runs before any suite keeps an office, so it sees offices start and end.
class VtExcelOfficeTest : public ::testing::Test {
protected:
    // Without an office every test here is skipped. The temporary folder must exist because each
    // test writes into it.
    void SetUp() override
    {
        if (!test::OfficeInstalled())
            GTEST_SKIP() << "LibreOffice (soffice) is not installed: nothing is tested against Calc";
        ASSERT_TRUE(Dir.isValid());
    }
    // Puts back the default program folder that UnreachableOffice changes, so later tests start
    // the real office even if that test stopped early.
    void TearDown() override { ole::uno::SetOfficeProgramFolder(QString()); }
    QTemporaryDir Dir;
};

TEST_F(VtExcelOfficeTest, OfficeEndsOnDisconnect)
{
    TVtExcel excel;
    // a.ods does not exist yet. Opening it starts an office, so a nonzero process id is expected
    // right after.
    excel.OpenFile(Dir.filePath(QStringLiteral("a.ods")), QString(), 1, nullptr, OOExcel);
    const qint64 pid = ole::uno::OfficeProcessId();
    EXPECT_NE(pid, 0);
    excel.SetActive(false);
    EXPECT_EQ(ole::uno::OfficeProcessId(), 0);
    // The /proc entry of the old process id disappears only once that process has ended. This
    // proves the office really quit, not just that the id was forgotten.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/proc/%1/cmdline").arg(pid)));
}

// Builds a fake office folder: the real registry files are linked in, and soffice.bin is replaced
// by a script that exits with 1 at once. OpenFile must then fail quickly instead of waiting for a
// connection.
TEST_F(VtExcelOfficeTest, UnreachableOffice)
{
    const QDir real(ole::uno::OfficeProgramFolder());
    const QDir fake(Dir.filePath(QStringLiteral("office")));
    ASSERT_TRUE(fake.mkpath(QStringLiteral("types")));
    for (const char* name : {"types.rdb", "services.rdb", "types/offapi.rdb"})
        ASSERT_TRUE(QFile::link(real.filePath(QString::fromLatin1(name)), fake.filePath(QString::fromLatin1(name))));
    QFile program(fake.filePath(QStringLiteral("soffice.bin")));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write("#!/bin/sh\nexit 1\n");
    program.close();
    // The script must be executable by its owner, or the start would fail differently and the exit
    // code 1 would never show.
    program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ole::uno::SetOfficeProgramFolder(fake.absolutePath());

    TVtExcel excel;
    try {
        excel.OpenFile(Dir.filePath(QStringLiteral("b.ods")), QString(), 1, nullptr, MSExcel);
        FAIL() << "connected to an office that cannot start";
    } catch (const Exception& e) {
        // The class name must be exactly Exception, not a subclass. The message must start with
        // the reported exit code.
        EXPECT_EQ(e.ClassName(), QStringLiteral("Exception"));
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("LibreOffice ended before it could be reached (exit code 1)")))
            << e.Message().toStdString();
    }
    // After a failed start the object stays inactive, and no file is created at the target path.
    EXPECT_FALSE(excel.Active());
    EXPECT_FALSE(QFileInfo::exists(Dir.filePath(QStringLiteral("b.ods"))));
}

class VtExcelCalcTest : public CalcTest {};

// The path has a space and Turkish letters, and the global format settings are Turkish. This makes
// "-1.234,5" below read as minus one thousand two hundred thirty-four and a half.
TEST_F(VtExcelCalcTest, MissingFileIsCreatedStoredAndReadBack)
{
    QDir().mkpath(Path(QStringLiteral("Yeni Klasör")));
    const QString file = Path(QStringLiteral("Yeni Klasör/Satış Özeti.ods"));
    // FormatSettings is shared by the whole program, so it is saved here and restored at the end
    // of the test.
    TFormatSettings saved = FormatSettings();
    FormatSettings() = TFormatSettings::Turkish();
    {
        TVtExcel excel;
        excel.OpenFile(file, QStringLiteral("gizli"), 1, nullptr, OOExcel);
        // Stored before anything was written.
        EXPECT_TRUE(QFileInfo(file).size() > 0);
        // A freshly created workbook reports one used row and one used column, not zero.
        EXPECT_EQ(excel.UsedRows(), 1);
        EXPECT_EQ(excel.UsedColums(), 1);
        // The data password enciphers the text's Windows-1254 form.
        excel.SetDeger2(1, 1, QString::fromUtf16(u"\u015Eifreli \u0130\u011F"));
        // SetDeger3 takes text. GetExtValue later reads it back as -1234.5 and GetIntValue as
        // -1234.
        excel.SetDeger3(2, 1, QStringLiteral("-1.234,5"));
        excel.SetDegerExt(3, 2, 12.25, QStringLiteral("0.00"));
        // The farthest cell written is column 5, row 7 (column first). That is why the used area
        // grows to 7 rows and 5 columns.
        excel.SetDeger3(5, 7, QStringLiteral("-3"));
        excel.Save();
        excel.SetActive(false);
    }
    TVtExcel excel;
    // Reopened with MSExcel instead of OOExcel but the same password. The enciphered text written
    // before comes back as it was.
    excel.OpenFile(file, QStringLiteral("gizli"), 1, nullptr, MSExcel);
    EXPECT_EQ(excel.GetStrValue(1, 1), QString::fromUtf16(u"\u015Eifreli \u0130\u011F"));
    // Texts written without enciphering are read without the password.
    excel.SetVeriSifre(QString());
    EXPECT_NE(excel.GetStrValue(1, 1), QString::fromUtf16(u"\u015Eifreli \u0130\u011F"));
    EXPECT_EQ(excel.GetStrValue(2, 1), QStringLiteral("-1.234,5"));
    EXPECT_EQ(excel.GetExtValue(2, 1), -1234.5);
    EXPECT_EQ(excel.GetIntValue(2, 1), -1234);
    EXPECT_EQ(excel.GetIntValue(5, 7), -3);
    EXPECT_EQ(excel.UsedRows(), 7);
    EXPECT_EQ(excel.UsedColums(), 5);
    // The number's format "0.00", with the office locale's decimal separator.
    EXPECT_EQ(excel.GetStrValue(3, 2), test::OfficeDisplayOrUs().Separators(QStringLiteral("12.25")));
    FormatSettings() = saved;
}

// GetValue returns a Variant typed by the cell's content: a number, a formula's result, a text, an
// error's shown text, a date for a date format, a Boolean for a Boolean format, or empty for an
// untouched cell.
TEST_F(VtExcelCalcTest, GetValueGivesWhatTheCellHolds)
{
    TVtExcel excel;
    excel.OpenFile(Path(QStringLiteral("degerler.ods")), QString(), 1, nullptr, OOExcel);
    const auto cell = [&](int ACol, int ARow) {
        // Converts the test's 1-based column and row to the 0-based position that
        // getCellByPosition expects.
        return excel.WorkSheet()->Call(QStringLiteral("getCellByPosition"), {ACol - 1, ARow - 1}).ToDispatch();
    };
    excel.SetDegerExt(1, 1, 1234.5, QString());
    cell(2, 1)->Call(QStringLiteral("setFormula"), {"=A1*2"});
    cell(3, 1)->Call(QStringLiteral("setFormula"), {"=\"ab\"&\"c\""});
    cell(4, 1)->Call(QStringLiteral("setFormula"), {"=1/0"});
    // The password is set only around this one write, so E1 is the only enciphered cell.
    excel.SetVeriSifre(QStringLiteral("gizli"));
    excel.SetDeger2(5, 1, QStringLiteral("Şifreli"));
    excel.SetVeriSifre(QString());
    // Column F in a date and time format, G in a Boolean one.
    excel.SetColumsNumberFormat(6, QStringLiteral("DD.MM.YYYY HH:MM"));
    // This serial number is expected back as 15 March 2024, 12:30 in the case list below.
    excel.SetDegerExt(6, 1, 45366.5208333333333, QString());
    excel.SetDegerExt(6, 2, -1.25, QString());
    // With a Boolean format the stored 1 and 0 come back as true and false, not as numbers.
    excel.SetColumsNumberFormat(7, QStringLiteral("BOOLEAN"));
    excel.SetDegerExt(7, 1, 1, QString());
    excel.SetDegerExt(7, 2, 0, QString());

    // Each case names a cell and the value expected from it. The Variant type is compared first,
    // then dates within 1e-9 and every other value as text.
    struct Case {
        int Col, Row;
        Variant Expected;
    };
    const Case cases[] = {
        {1, 1, 1234.5},
        {2, 1, 2469.0},
        {3, 1, QStringLiteral("abc")},
        // An error is what the sheet shows of it.
        {4, 1, QStringLiteral("#DIV/0!")},
        {6, 1, Variant::FromDate(EncodeDateTime(2024, 3, 15, 12, 30, 0, 0))},
        // 28 December 1899, 18:00: before day 0 the date-time counts the day back and the time on.
        {6, 2, Variant::FromDate(EncodeDateTime(1899, 12, 28, 18, 0, 0, 0))},
        {7, 1, true},
        {7, 2, false},
        {8, 1, Variant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.Col << ", row " << c.Row);
        const Variant value = excel.GetValue(c.Col, c.Row);
        EXPECT_EQ(value.VarType(), c.Expected.VarType());
        // A date's fraction of a day, such as 12:30, is not exact in binary. So dates are compared
        // numerically with a small tolerance instead of as text.
        if (c.Expected.VarType() == varDate)
            EXPECT_NEAR(value.ToDouble(), c.Expected.ToDouble(), 1e-9);
        else
            EXPECT_EQ(value.ToString(), c.Expected.ToString());
    }
    // A text is deciphered as GetStrValue deciphers it.
    EXPECT_NE(excel.GetValue(5, 1).ToString(), QStringLiteral("Şifreli"));
    excel.SetVeriSifre(QStringLiteral("gizli"));
    EXPECT_EQ(excel.GetValue(5, 1).ToString(), QStringLiteral("Şifreli"));
    excel.SetActive(false);
    // Once the object is inactive, GetValue throws instead of returning an empty value.
    EXPECT_THROW(excel.GetValue(1, 1), Exception);
}

TEST_F(VtExcelCalcTest, FormatsAsCalcHoldsThem)
{
    const QString file = Path(QStringLiteral("format.ods"));
    TVtExcel excel;
    excel.OpenFile(file, QString(), 1, nullptr, OOExcel);
    excel.SetDeger(1, 1, QStringLiteral("kalın"), hfSayi, 14, QStringLiteral("DejaVu Serif"), vcl::clRed, vcl::clYellow, hhCenter, 1, 1, 1);
    excel.SetDeger(1, 2, QStringLiteral("düz"), hfNone, -1, QString(), 0, 0, hhRight, 2, 0, 0);
    excel.HucreOzellik()->SetColor(vcl::clBtnFace);
    excel.SetHucreOzellikleri(2, 1, excel.HucreOzellik());
    excel.Save();
    TDispatchPtr sheet = excel.WorkSheet();
    TDispatchPtr a1 = CalcTest::CellAt(sheet, 0, 0);
    // These are UNO values: weight 150 is bold, posture 2 is italic and underline 1 is a single
    // line.
    EXPECT_EQ(a1->Get(QStringLiteral("CharWeight")).ToDouble(), 150);
    EXPECT_EQ(a1->Get(QStringLiteral("CharPosture")).ToInt(), 2);
    EXPECT_EQ(a1->Get(QStringLiteral("CharUnderline")).ToInt(), 1);
    EXPECT_EQ(a1->Get(QStringLiteral("CharHeight")).ToDouble(), 14);
    EXPECT_EQ(a1->Get(QStringLiteral("CharFontName")).ToString(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(a1->Get(QStringLiteral("CharColor")).ToInt(), 0xFF0000);
    EXPECT_EQ(a1->Get(QStringLiteral("CellBackColor")).ToInt(), 0xFFFF00);
    // Number format key 0 is Calc's standard format.
    EXPECT_EQ(a1->Get(QStringLiteral("NumberFormat")).ToInt(), 0);
    EXPECT_EQ(a1->Get(QStringLiteral("HoriJustify")).ToInt(), 2);  // centre
    TDispatchPtr a2 = CalcTest::CellAt(sheet, 0, 1);
    EXPECT_EQ(a2->Get(QStringLiteral("CharWeight")).ToDouble(), 0);  // "off" is weight 0, which Calc shows as normal
    EXPECT_EQ(a2->Get(QStringLiteral("CharPosture")).ToInt(), 0);
    EXPECT_EQ(a2->Get(QStringLiteral("HoriJustify")).ToInt(), 3);  // right
    TDispatchPtr b1 = CalcTest::CellAt(sheet, 1, 0);
    EXPECT_EQ(b1->Get(QStringLiteral("CellBackColor")).ToInt(), 0xF0F0F0);  // the system colour's default
    // B1 takes the whole HucreOzellik set. Besides the colour set here, that set brings a Tahoma
    // font the test never chose.
    EXPECT_EQ(b1->Get(QStringLiteral("CharFontName")).ToString(), QStringLiteral("Tahoma"));
}

TEST_F(VtExcelCalcTest, LayoutAndSheets)
{
    const QString file = Path(QStringLiteral("layout.ods"));
    TVtExcel excel;
    excel.OpenFile(file, QString(), 1, nullptr, OOExcel);
    for (int row = 1; row <= 6; ++row)
        excel.SetDeger3(1, row, QStringLiteral("satır %1").arg(row));
    // Column and row numbers here are 1-based. Calc reports sizes in hundredths of a millimetre,
    // checked below with a tolerance of 2 for rounding.
    excel.SetColumsWidth(2, 100);
    excel.SetRowsHeight(2, 20);
    excel.SetHucreBirlestir(QStringLiteral("B2"), QStringLiteral("C3"));
    excel.SatirGruplandir(QStringLiteral("3"), QStringLiteral("5"));
    // After this, column A is in optimal width while column B keeps the width set above.
    excel.SetAutoWidth();
    TDispatchPtr sheet = excel.WorkSheet();
    const auto column = [&](int AIndex) {
        return sheet->Call(QStringLiteral("getColumns")).ToDispatch()->Call(QStringLiteral("getByIndex"), {AIndex}).ToDispatch();
    };
    // getByIndex counts from 0, so index 1 is column B, the one given width 100.
    EXPECT_NEAR(column(1)->Get(QStringLiteral("Width")).ToDouble(), 2837, 2);
    EXPECT_TRUE(column(0)->Get(QStringLiteral("OptimalWidth")).ToBool());
    EXPECT_NEAR(sheet->Call(QStringLiteral("getRows")).ToDispatch()->Call(QStringLiteral("getByIndex"), {1}).ToDispatch()
                    ->Get(QStringLiteral("Height")).ToDouble(), 567, 2);
    EXPECT_TRUE(sheet->Call(QStringLiteral("getCellRangeByName"), {"B2:C3"}).ToDispatch()->Call(QStringLiteral("getIsMerged")).ToBool());
    excel.Save();

    // The rows 3 to 5 form a group in the stored file.
    const QByteArray content = test::ReadZipFile(file).Entry("content.xml");
    ASSERT_FALSE(content.isEmpty());
    EXPECT_TRUE(content.contains("<table:table-row-group>")) << "rows were not grouped";

    // Sheets: one added at the end becomes current, one chosen by name, one deleted.
    const QString first = sheet->Call(QStringLiteral("getName")).ToString();
    // The new sheet becomes current, so the SetDeger3 that follows writes to it and not to the
    // first sheet.
    excel.AddSheet(QStringLiteral("Özet"));
    EXPECT_EQ(excel.WorkSheet()->Call(QStringLiteral("getName")).ToString(), QStringLiteral("Özet"));
    excel.SetDeger3(1, 1, QStringLiteral("özet hücresi"));
    excel.SayfaSec(first);
    EXPECT_EQ(excel.WorkSheet()->Call(QStringLiteral("getName")).ToString(), first);
    excel.Save();
    // TVtExcel lets go of the file before the fixture loads it separately to count sheets.
    excel.SetActive(false);
    TDispatchPtr doc = Load(file);
    ASSERT_EQ(doc->Get(QStringLiteral("Sheets")).ToDispatch()->Call(QStringLiteral("getCount")).ToInt(), 2);
    EXPECT_EQ(CellAt(Sheet(doc, 1), 0, 0)->Get(QStringLiteral("String")).ToString(), QStringLiteral("özet hücresi"));
    Close(doc);

    // Reopening connects to the same file again. Only the sheet count is checked after
    // DeleteSheet(1).
    excel.SetActive(true);
    excel.DeleteSheet(1);
    excel.Save();
    excel.SetActive(false);
    doc = Load(file);
    EXPECT_EQ(doc->Get(QStringLiteral("Sheets")).ToDispatch()->Call(QStringLiteral("getCount")).ToInt(), 1);
    Close(doc);
}

}  // namespace
}  // namespace vt
