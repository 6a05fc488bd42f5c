// Workbooks of the XLSX writer as LibreOffice reads them: values, number formats, fonts, fills,
// alignment, frozen rows, the used area, Turkish letters and characters beyond U+FFFF.
#include "vtlib/vtrapor/xlsxwriter.h"

#include "calcfixture.h"

#include "platform/rtl/datetime.h"
#include "platform/rtl/exception.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

using ole::TDispatchPtr;

// These helpers read a workbook back through Calc. UsedEnd gives the row and column, in that
// order, and Frozen asks the document's controller.
class XlsxCalcTest : public test::CalcTest {
protected:
    // The last used row and column of the first sheet, counted from 0.
    static std::pair<int, int> UsedEnd(const TDispatchPtr& ADocument)
    {
        TDispatchPtr sheet = Sheet(ADocument, 0);
        // A cursor on A1 is stretched to the end of the used area, with true to extend it. Its
        // range's end is then the last used cell.
        TDispatchPtr cursor = sheet->Call(QStringLiteral("createCursorByRange"), {CellAt(sheet, 0, 0)}).ToDispatch();
        cursor->Call(QStringLiteral("gotoEndOfUsedArea"), {true});
        TDispatchPtr address = cursor->Get(QStringLiteral("RangeAddress")).ToDispatch();
        return {address->Get(QStringLiteral("EndRow")).ToInt(), address->Get(QStringLiteral("EndColumn")).ToInt()};
    }
    static bool Frozen(const TDispatchPtr& ADocument)
    {
        // Frozen panes belong to the view, so this needs a document loaded with a controller.
        return ADocument->Call(QStringLiteral("getCurrentController")).ToDispatch()->Call(QStringLiteral("hasFrozenPanes")).ToBool();
    }
};

TEST_F(XlsxCalcTest, StyledWorkbook)
{
    const QString file = Path(QStringLiteral("styled.xlsx"));
    // The text mixes Turkish letters, a character beyond U+FFFF and the XML specials < & >. It
    // goes in the last data row to check encoding and escaping.
    const QString turkish = QString::fromUtf16(u"\u00C7a\u011Fr\u0131 \u015Eeker \u0130\u00D6\u00DC \U0001F600 <&>");
    {
        auto w = CreateXlsxWriter(file);
        // One frozen row keeps the header row in place.
        w->SheetName(QStringLiteral("Veri")).FreezeRows(1);
        TXlsxStyle head;
        head.Bold = true;
        head.FontColor = vcl::clRed;
        // clBtnFace is a system colour. It comes back as 0xF0F0F0, as the check on A1 shows.
        head.FillColor = vcl::clBtnFace;
        head.HAlign = xhaCenter;
        TXlsxStyle money;
        money.NumFmt = QStringLiteral("#,##0.00 \"TL\"");
        money.FontName = QStringLiteral("DejaVu Serif");
        money.FontSize = 9;
        money.HAlign = xhaRight;
        TXlsxStyle date;
        date.NumFmt = QStringLiteral("dd.mm.yyyy");
        // Colours are written in vcl's blue-green-red order. This value comes back from Calc as
        // 0xFFCC00, just as clRed comes back as 0xFF0000.
        date.FillColor = 0x00CCFF;
        w->BeginRow();
        w->WriteText(0, QStringLiteral("Ad"), head);
        w->WriteText(1, QStringLiteral("Tutar"), head);
        w->WriteText(2, QStringLiteral("Tarih"), head);
        // Each BeginRow starts the next sheet row, and the column indexes count from 0. Row 2
        // writes 2000.5, shown as "2,000.50 TL", and the date 2 January 2024, shown as
        // "02.01.2024".
        for (int row = 2; row <= 20; ++row) {
            w->BeginRow();
            w->WriteText(0, row == 20 ? turkish : QStringLiteral("Müşteri %1").arg(row), TXlsxStyle());
            w->WriteNumber(1, row * 1000.25, money);
            w->WriteDateTime(2, EncodeDate(2024, 1, row), date);
        }
        w->BeginRow();
        // Row 21 holds only a blank cell with a style, in column B.
        w->WriteBlank(1, money);
        w->Close();
    }
    TDispatchPtr doc = Load(file);
    TDispatchPtr sheet = Sheet(doc, 0);
    EXPECT_EQ(sheet->Call(QStringLiteral("getName")).ToString(), QStringLiteral("Veri"));
    EXPECT_TRUE(Frozen(doc));
    // (19, 2) is row 20, column C, counted from 0: the last data cell.
    EXPECT_EQ(UsedEnd(doc), std::make_pair(19, 2));  // Calc does not count the style-only cell B21

    TDispatchPtr a1 = CellAt(sheet, 0, 0);
    EXPECT_EQ(a1->Get(QStringLiteral("String")).ToString(), QStringLiteral("Ad"));
    EXPECT_EQ(a1->Get(QStringLiteral("CharWeight")).ToDouble(), 150);
    EXPECT_EQ(a1->Get(QStringLiteral("CharColor")).ToInt(), 0xFF0000);
    EXPECT_EQ(a1->Get(QStringLiteral("CellBackColor")).ToInt(), 0xF0F0F0);
    EXPECT_EQ(a1->Get(QStringLiteral("HoriJustify")).ToInt(), 2);
    // The header style sets no font, so the cell shows the writer's default, Calibri 11.
    EXPECT_EQ(a1->Get(QStringLiteral("CharFontName")).ToString(), QStringLiteral("Calibri"));
    EXPECT_EQ(a1->Get(QStringLiteral("CharHeight")).ToDouble(), 11);
    for (int row = 2; row <= 20; ++row) {
        SCOPED_TRACE(row);
        const QString name = row == 20 ? turkish : QStringLiteral("Müşteri %1").arg(row);
        EXPECT_EQ(CellAt(sheet, 0, row - 1)->Get(QStringLiteral("String")).ToString(), name);
        TDispatchPtr amount = CellAt(sheet, 1, row - 1);
        EXPECT_EQ(amount->Call(QStringLiteral("getValue")).ToDouble(), row * 1000.25);
        TDispatchPtr day = CellAt(sheet, 2, row - 1);
        EXPECT_EQ(day->Call(QStringLiteral("getValue")).ToDouble(), EncodeDate(2024, 1, row));
    }
    TDispatchPtr b2 = CellAt(sheet, 1, 1);
    // The format code and the number as the office's locale writes them.
    const test::TOfficeDisplay display = test::OfficeDisplayOrUs();
    EXPECT_EQ(FormatCode(doc, b2), display.Separators(QStringLiteral("#,##0.00 \"TL\"")));
    EXPECT_EQ(b2->Get(QStringLiteral("String")).ToString(), display.Separators(QStringLiteral("2,000.50 TL")));
    EXPECT_EQ(b2->Get(QStringLiteral("CharFontName")).ToString(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(b2->Get(QStringLiteral("CharHeight")).ToDouble(), 9);
    EXPECT_EQ(b2->Get(QStringLiteral("HoriJustify")).ToInt(), 3);
    TDispatchPtr c2 = CellAt(sheet, 2, 1);
    // Calc gives the date code back upper-cased.
    EXPECT_EQ(FormatCode(doc, c2), QStringLiteral("DD.MM.YYYY"));
    EXPECT_EQ(c2->Get(QStringLiteral("String")).ToString(), QStringLiteral("02.01.2024"));
    EXPECT_EQ(c2->Get(QStringLiteral("CellBackColor")).ToInt(), 0xFFCC00);
    TDispatchPtr b21 = CellAt(sheet, 1, 20);
    EXPECT_EQ(b21->Get(QStringLiteral("String")).ToString(), QString());
    EXPECT_EQ(b21->Get(QStringLiteral("CharFontName")).ToString(), QStringLiteral("DejaVu Serif"));
    Close(doc);
}

TEST_F(XlsxCalcTest, EmptyLimitsAndCancelledWorkbooks)
{
    const QString empty = Path(QStringLiteral("empty.xlsx"));
    // A writer closed without any row still gives one sheet named Sheet1, with A1 as its used end
    // and no frozen rows.
    CreateXlsxWriter(empty)->Close();
    TDispatchPtr doc = Load(empty);
    EXPECT_EQ(doc->Get(QStringLiteral("Sheets")).ToDispatch()->Call(QStringLiteral("getCount")).ToInt(), 1);
    EXPECT_EQ(Sheet(doc, 0)->Call(QStringLiteral("getName")).ToString(), QStringLiteral("Sheet1"));
    EXPECT_EQ(UsedEnd(doc), std::make_pair(0, 0));
    EXPECT_FALSE(Frozen(doc));
    Close(doc);

    // The last row a workbook can hold. Calc 7.4 keeps 1024 columns, so column XFD is read back
    // by openpyxl only.
    const QString limits = Path(QStringLiteral("limits.xlsx"));
    {
        auto w = CreateXlsxWriter(limits);
        w->BeginRow();
        w->WriteNumber(2, 7, TXlsxStyle());
        w->WriteNumber(16383, 1, TXlsxStyle());
        // BeginRow runs 1048575 more times after the first, so "son" lands on row 1048576, which
        // is index 1048575 in Calc.
        for (int row = 2; row <= 1048576; ++row)
            w->BeginRow();
        w->WriteText(0, QStringLiteral("son"), TXlsxStyle());
        w->Close();
    }
    doc = Load(limits);
    TDispatchPtr sheet = Sheet(doc, 0);
    EXPECT_EQ(CellAt(sheet, 2, 0)->Call(QStringLiteral("getValue")).ToDouble(), 7);
    EXPECT_EQ(CellAt(sheet, 0, 1048575)->Get(QStringLiteral("String")).ToString(), QStringLiteral("son"));
    Close(doc);

    const QString cancelled = Path(QStringLiteral("cancelled.xlsx"));
    {
        auto w = CreateXlsxWriter(cancelled);
        // The progress callback cancels when it reports row 500. The writer is then destroyed
        // without Close, yet the file loads with rows 1 to 499: the last used index is 498,
        // holding 499.
        w->SetOnProgress([](qint32 ARow, bool& ACancel) { ACancel = ARow == 500; });
        try {
            for (int row = 1; row <= 600; ++row) {
                w->BeginRow();
                w->WriteNumber(0, row, TXlsxStyle());
            }
        } catch (const EAbort&) {
        }
    }
    doc = Load(cancelled);
    sheet = Sheet(doc, 0);
    EXPECT_EQ(UsedEnd(doc), std::make_pair(498, 0));
    EXPECT_EQ(CellAt(sheet, 0, 498)->Call(QStringLiteral("getValue")).ToDouble(), 499);
    Close(doc);
}

TEST_F(XlsxCalcTest, TextsThatReadLikeEscapesAndLineBreaksComeBack)
{
    // Each row gives the text written and the text Calc must show. These texts look like the
    // _xHHHH_ escapes of the format, and they must come back as they were written, not decoded.
    struct Row {
        const char* Name;
        QString Text;
        QString Shown;
    };
    const Row rows[] = {
        {"LiteralEscape", QStringLiteral("_x0041_"), QStringLiteral("_x0041_")},
        {"EscapesOneAfterAnother", QStringLiteral("_x0041_x0042_"), QStringLiteral("_x0041_x0042_")},
        {"LowerCaseDigits", QStringLiteral("a_x00e9_b"), QStringLiteral("a_x00e9_b")},
        // Calc holds line breaks as line feeds, whatever ended the line.
        {"CarriageReturns", QStringLiteral("a\r\nb\rc"), QStringLiteral("a\nb\nc")},
    };
    const QString file = Path(QStringLiteral("texts.xlsx"));
    {
        auto w = CreateXlsxWriter(file);
        for (const Row& row : rows) {
            w->BeginRow();
            w->WriteText(0, row.Text, TXlsxStyle());
        }
        w->Close();
    }
    TDispatchPtr doc = Load(file);
    TDispatchPtr sheet = Sheet(doc, 0);
    // The rows were written in order from the first row, so rows[r] is in sheet row r, counted
    // from 0.
    for (int r = 0; r < int(std::size(rows)); ++r) {
        SCOPED_TRACE(rows[r].Name);
        EXPECT_EQ(CellAt(sheet, 0, r)->Get(QStringLiteral("String")).ToString(), rows[r].Shown);
    }
    Close(doc);
}

}  // namespace
}  // namespace vt
