#pragma once
// The XLSX writer: one-sheet workbooks (Office Open XML, transitional) streamed row by row, so an
// export of a million rows needs little memory. Create a writer for a file name, change the
// settings, then for each row BeginRow, its cells in ascending column order and EndRow, and at
// last Close. Rows go to the temporary file "<target>.body.tmp" as they come; Close assembles the
// seven parts of the workbook into the target. Columns count from 0 (A), rows from 1.
//
// Every failure raises EVtXlsxError (xlsxerror.h), apart from file errors, which pass unchanged.
// A rejected cell or row changes nothing and the writer stays usable.

#include "platform/rtl/trackedobject.h"
#include "vtlib/vtrapor/xlsxerror.h"

#include "platform/rtl/datetime.h"
#include "platform/vcl/color.h"

#include <QString>

#include <functional>
#include <memory>

namespace vt {

enum TXlsxHAlign { xhaGeneral, xhaLeft, xhaCenter, xhaRight };

// The style a caller passes with every cell.
struct TXlsxStyle : TTrackedObject {
    QString FontName;          // "" means "Calibri"
    qint32 FontSize = 0;       // points; 0 or less means 11
    bool Bold = false;
    vcl::TColor FontColor = vcl::clNone; // clNone: none; a system colour is written as Windows shows it by default
    vcl::TColor FillColor = vcl::clNone;
    QString NumFmt;            // a SpreadsheetML number-format code; "" means General
    TXlsxHAlign HAlign = xhaGeneral;
};

// Called at every 500th row begun; setting ACancel (false on entry) aborts the export silently.
using TXlsxProgressEvent = std::function<void(qint32 ARow, bool& ACancel)>;

class IXlsxWriter {
public:
    virtual ~IXlsxWriter() = default;

    // The sheet's name; only before the first row. * / : ? [ \ ] become "_", "" becomes "Sheet1"
    // and a longer name is cut to 31 characters.
    virtual IXlsxWriter& SheetName(const QString& AName) = 0;
    // Top rows to freeze (negative counts as 0); only before the first row.
    virtual IXlsxWriter& FreezeRows(qint32 ACount) = 0;
    // Whether column widths are fitted to the contents (on at first); allowed at any time.
    virtual IXlsxWriter& AutoFitColumns(bool AValue) = 0;
    // Deflate level, 1 (the default, fastest) to 9; only before the first row.
    virtual IXlsxWriter& CompressionLevel(qint32 ALevel) = 0;
    // Sets or clears the progress handler; allowed at any time.
    virtual IXlsxWriter& SetOnProgress(const TXlsxProgressEvent& AHandler) = 0;
    // Ends an open row and begins the next; the first call creates the target and the
    // temporary file. At most 1,048,576 rows.
    virtual void BeginRow() = 0;
    // A text cell; an empty text is a styled empty cell.
    virtual void WriteText(qint32 ACol, const QString& AText, const TXlsxStyle& AStyle) = 0;
    // A number cell; NaN and the infinities are refused.
    virtual void WriteNumber(qint32 ACol, double AValue, const TXlsxStyle& AStyle) = 0;
    // A date-time (days since 1899-12-30): 0 is a styled empty cell, 61 or more a number, any
    // other value the regional date-time text.
    virtual void WriteDateTime(qint32 ACol, TDateTime AValue, const TXlsxStyle& AStyle) = 0;
    // A styled empty cell.
    virtual void WriteBlank(qint32 ACol, const TXlsxStyle& AStyle) = 0;
    // Writes the open row to the temporary file; nothing when no row is open.
    virtual void EndRow() = 0;
    // The number of rows begun so far (the current row's number).
    virtual qint32 CurrentRow() const = 0;
    virtual qint32 RowCount() const = 0;
    // Writes the workbook; nothing when already closed. Whatever happens the writer is closed
    // afterwards and the temporary file gone; on a failure the target stays as far as written.
    virtual void Close() = 0;
};

// A new writer for AFileName; nothing is written until the first BeginRow or Close. Dropping the
// last reference to a writer that was not closed closes it; when that fails, the failure is
// swallowed and the target file deleted.
std::shared_ptr<IXlsxWriter> CreateXlsxWriter(const QString& AFileName);

// Resets AStyle: Calibri 11, not bold, no colours, General format, general alignment.
void XlsxDefaultStyle(TXlsxStyle& AStyle);

}  // namespace vt
