/*
 * Adapts the grid's export interface onto a TVtExcel that this object owns for its whole life.
 * Each override forwards to a single TVtExcel call and swaps the grid's (row, column) order into
 * TVtExcel's (column, row). AddWorkBook opens the document through OpenFile, and the cell, range
 * and column calls then act on that connection. VtExcelGridSheetStartup registers a factory that
 * builds a new instance on each request.
 */
#include "vtlib/vtrapor/vtexcelgridsheet.h"

#include "vtlib/vtrapor/vtexcel.h"

namespace vt {

namespace {

// Excel's horizontal alignments.
constexpr int xlLeft = -4131;
constexpr int xlCenter = -4108;
constexpr int xlRight = -4152;

}  // namespace

TVtExcelGridSheet::TVtExcelGridSheet() : FExcel(std::make_unique<TVtExcel>()) {}

TVtExcelGridSheet::~TVtExcelGridSheet() = default;

void TVtExcelGridSheet::AddWorkBook()
{
    FExcel->OpenFile(QString(), QString(), 1, nullptr, OOExcel);
}

void TVtExcelGridSheet::SetCellValue(int ARow, int ACol, const Variant& AValue)
{
    // The value goes in as text through ToString, with the column first.
    FExcel->SetDeger3(ACol, ARow, AValue.ToString());
}

void TVtExcelGridSheet::SetCellBold(int ARow, int ACol, bool AValue)
{
    FExcel->SetFontBold(ACol, ARow, AValue);
}

void TVtExcelGridSheet::SetCellHorizontalAlignment(int ARow, int ACol, int AValue)
{
    // Only the three Excel constants map to an alignment, e.g. xlCenter (-4108) becomes hhCenter.
    // Any other value leaves the cell's alignment unchanged.
    switch (AValue) {
    case xlCenter:
        FExcel->SetHucreHiza(ACol, ARow, hhCenter);
        break;
    case xlRight:
        FExcel->SetHucreHiza(ACol, ARow, hhRight);
        break;
    case xlLeft:
        FExcel->SetHucreHiza(ACol, ARow, hhLeft);
        break;
    default:
        break;
    }
}

void TVtExcelGridSheet::SetColumnNumberFormat(int ACol, const QString& AFormat)
{
    FExcel->SetColumsNumberFormat(ACol, AFormat);
}

void TVtExcelGridSheet::SetRangeValue(const QString& AFirst, const QString& ALast, const QList<QList<Variant>>& AValues)
{
    FExcel->SetRangeValues(AFirst, ALast, AValues);
}

void TVtExcelGridSheet::AutoFitColumn(int ACol)
{
    FExcel->SetColumsAutoWidth(ACol);
}

void TVtExcelGridSheet::SaveAs(const QString& AFileName)
{
    // The file is written with the "MS Excel 97" filter whatever extension AFileName has.
    FExcel->SaveAsFormat(AFileName, QStringLiteral("MS Excel 97"));
}

void TVtExcelGridSheet::Close()
{
    // The connection is only deactivated here; the TVtExcel object lives on until the sheet itself
    // is destroyed.
    FExcel->SetActive(false);
}

void VtExcelGridSheetStartup()
{
    SetVtGridSheetFactory([] { return std::make_unique<TVtExcelGridSheet>(); });
}

}  // namespace vt
