#pragma once
// The spreadsheet program that the data grid's XLS export fills and saves: one member for each
// automation call the export makes (Excel's names), in the order it makes them. The grid cannot
// reach the spreadsheet automation (it lies above the controls); the program plugs a maker in at
// start (see SetVtGridSheetFactory), and tests plug in one that records the calls.
//
// Rows and columns are counted from 1; ranges are named in the spreadsheet's notation ("A2").

#include "platform/rtl/variant.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace vt {

class IVtGridSheet {
public:
    virtual ~IVtGridSheet() = default;

    // WorkBooks.Add: a new workbook, whose active sheet the other calls work on.
    virtual void AddWorkBook() = 0;
    // Cells(ARow, ACol).Value.
    virtual void SetCellValue(int ARow, int ACol, const Variant& AValue) = 0;
    // Cells(ARow, ACol).Font.Bold.
    virtual void SetCellBold(int ARow, int ACol, bool AValue) = 0;
    // Cells(ARow, ACol).HorizontalAlignment, in Excel's constants (-4108 centred).
    virtual void SetCellHorizontalAlignment(int ARow, int ACol, int AValue) = 0;
    // Columns(ACol).NumberFormat, in Excel's notation.
    virtual void SetColumnNumberFormat(int ACol, const QString& AFormat) = 0;
    // Range(AFirst, ALast).Value: one list per row, one value per column; an empty Variant leaves
    // its cell empty.
    virtual void SetRangeValue(const QString& AFirst, const QString& ALast, const QList<QList<Variant>>& AValues) = 0;
    // Columns(ACol).AutoFit.
    virtual void AutoFitColumn(int ACol) = 0;
    // SaveAs: the workbook in the Excel 97 format under AFileName (overwritten).
    virtual void SaveAs(const QString& AFileName) = 0;
    // Close of the workbook (its changes are saved already).
    virtual void Close() = 0;
    // Quit of the spreadsheet program.
    virtual void Quit() = 0;
};

using TVtGridSheetFactory = std::function<std::unique_ptr<IVtGridSheet>()>;

// Puts AFactory in place (an empty one: none) and returns the one it replaces.
TVtGridSheetFactory SetVtGridSheetFactory(TVtGridSheetFactory AFactory);
// A new sheet program from the factory in place; EVtException when no automation is plugged in.
std::unique_ptr<IVtGridSheet> CreateVtGridSheet();

}  // namespace vt
