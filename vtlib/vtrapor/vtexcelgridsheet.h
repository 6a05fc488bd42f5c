#pragma once
// The data grid's XLS export served by the spreadsheet automation: Excel's calls of the export
// made through TVtExcel on Calc, which saves the workbook in the Excel 97 format.

#include "vtlib/controls/ivtgridsheet.h"

#include <memory>

namespace vt {

class TVtExcel;

class TVtExcelGridSheet : public IVtGridSheet {
public:
    TVtExcelGridSheet();
    // Closes a workbook still open, unsaved.
    ~TVtExcelGridSheet() override;

    void AddWorkBook() override;
    void SetCellValue(int ARow, int ACol, const Variant& AValue) override;
    void SetCellBold(int ARow, int ACol, bool AValue) override;
    void SetCellHorizontalAlignment(int ARow, int ACol, int AValue) override;
    void SetColumnNumberFormat(int ACol, const QString& AFormat) override;
    void SetRangeValue(const QString& AFirst, const QString& ALast, const QList<QList<Variant>>& AValues) override;
    void AutoFitColumn(int ACol) override;
    void SaveAs(const QString& AFileName) override;
    // Ends the connection to the workbook.
    void Close() override;
    // Nothing more: the office ends with the last connection.
    void Quit() override {}

private:
    std::unique_ptr<TVtExcel> FExcel;
};

// The start-up routine of a program that offers grid exports: the grid's XLS export goes
// through TVtExcelGridSheet from now on.
void VtExcelGridSheetStartup();

}  // namespace vt
